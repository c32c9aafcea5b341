/*
 * Holds the sign-in flag and a map of achievement percents, and mirrors the map to a JSON file.
 * The constructor fills the map from that file once; from then on memory leads, and an accepted
 * report or a reset rewrites the whole file. Reports and resets need authenticateLocalPlayer
 * first, while percents can be read at any time. The base class's handler runs after the flag has
 * changed, so a handler that asks for the state sees the new one.
 */
#include <Pondle/Platform/Services/GameCentreRecord.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "GameCentre";
        // Far more than every achievement of the game needs; a larger file is not ours.
        const std::streamoff kMaximumRecordBytes = 1 << 20;

        // Gate for percents from the file and from reports alike: 0 and 100 pass, while -0.5,
        // 100.5, NaN and infinity do not.
        bool validPercent(double percent)
        {
            return std::isfinite(percent) && percent >= 0.0 && percent <= 100.0;
        }
    }

    const char* const GameCentreRecord::LOCAL_PLAYER_ALIAS = "Local Player";

    GameCentreRecord::GameCentreRecord(const std::string& path) : mPath(path)
    {
        if (!mPath.empty())
            _load();
    }

    void GameCentreRecord::authenticateLocalPlayer()
    {
        // Taken before the flag is set, so a repeated sign-in does not call the handler again.
        const bool changed = !mAuthenticated;
        mAuthenticated = true;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "local player signed in\n");
        if (changed)
            _authenticationChanged();
    }

    void GameCentreRecord::signOut()
    {
        const bool changed = mAuthenticated;
        mAuthenticated = false;
        if (changed)
            _authenticationChanged();
    }

    std::string GameCentreRecord::playerAlias() const
    {
        return mAuthenticated ? LOCAL_PLAYER_ALIAS : "";
    }

    bool GameCentreRecord::resetAchievements()
    {
        if (!mAuthenticated)
            return false;
        // The keys stay, so getPercent answers 0 for a reset achievement and not the -1 of one
        // never reported.
        for (auto& achievement : mAchievements)
            achievement.second = 0.0f;
        return _save();
    }

    bool GameCentreRecord::reportAchievement(const std::string& identifier, float percent)
    {
        if (!mAuthenticated || !validPercent(percent))
            return false;
        // emplace leaves an existing entry alone and otherwise adds one at 0, so the maximum
        // serves both cases: a report of 25 keeps a stored 40, and a first report of 25 stores 25.
        float& stored = mAchievements.emplace(identifier, 0.0f).first->second;
        stored = std::max(stored, percent);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "achievement %s at %.1f%%\n", identifier.c_str(),
                                static_cast<double>(stored));
        // The map keeps the new percent even when this returns false; a later successful save
        // writes it.
        return _save();
    }

    float GameCentreRecord::getPercent(const std::string& identifier) const
    {
        const auto found = mAchievements.find(identifier);
        return found == mAchievements.end() ? -1.0f : found->second;
    }

    void GameCentreRecord::_load()
    {
        // Opened at its end so that tellg gives the size before anything is read.
        std::ifstream file(mPath, std::ios::binary | std::ios::ate);
        if (!file)
            return; // no record yet
        const std::streamoff size = file.tellg();
        if (size < 0 || size > kMaximumRecordBytes)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "record %s is not readable or too large; starting empty\n",
                                    mPath.c_str());
            return;
        }
        file.seekg(0);
        std::ostringstream text;
        text << file.rdbuf();
        // The last argument turns parse exceptions off: malformed or empty text gives a discarded
        // value, which the next check catches.
        const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        // The order matters: the const operator[] may only be used on an object that has the key.
        const bool wellFormed = !record.is_discarded() && record.is_object() && record.contains("achievements") &&
                                record["achievements"].is_object();
        if (!wellFormed)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "record %s is not a game-centre record; starting empty\n",
                                    mPath.c_str());
            return;
        }
        for (const auto& entry : record["achievements"].items())
        {
            // A bad entry is skipped alone and the rest still load. As it never enters the map,
            // the next save drops it from the file.
            if (entry.value().is_number() && validPercent(entry.value().get<double>()))
                mAchievements[entry.key()] = entry.value().get<float>();
            else
                Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "record %s: achievement %s has no valid percent\n",
                                        mPath.c_str(), entry.key().c_str());
        }
    }

    bool GameCentreRecord::_save() const
    {
        // Without a path there is nothing to write, which counts as success so that reports kept
        // in memory return true.
        if (mPath.empty())
            return true;
        const nlohmann::json record = {{"achievements", mAchievements}};
        // Written beside the record and renamed over it, so a failed write never leaves half a record.
        const std::string temporary = mPath + ".tmp";
        {
            // The enclosing block closes the stream before the rename below.
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            // The replace handler substitutes bytes that are not valid UTF-8 in an identifier,
            // where dump would otherwise throw.
            if (!(file << record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'))
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "cannot write record %s\n", temporary.c_str());
                std::remove(temporary.c_str());
                return false;
            }
        }
        if (std::rename(temporary.c_str(), mPath.c_str()) != 0)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "cannot replace record %s\n", mPath.c_str());
            std::remove(temporary.c_str());
            return false;
        }
        return true;
    }
}
