/*
 * Keeps the player's progress in static maps and merges it between two sources: the tables of the
 * save database and the compact texts kept in the cloud. A local read or a cloud text first goes
 * into the maps, where values are raised and not lowered, and the merged record is then compared
 * with its database row, which is updated where it holds less. The serialize methods turn the maps
 * back into texts of the same format that the deserialize methods read. Rows are updated but not
 * inserted here, so a record without a row lives in memory until a later local read finds its row.
 */
#include <Pondle/Core/PlayerDataSerializer.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/AchievementManager.h>

#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    using namespace PondleConstants;
    using Kelvane::DatabaseIterator;
    using Kelvane::DatabaseValue;
    using Kelvane::DatabaseValues;

    // The maps are the shared state of all the methods below. Being ordered by key, they make
    // equal contents serialize to equal texts.
    std::map<std::string, PlayerDataSerializer::LevelPackInfo> PlayerDataSerializer::mLevelPackInfo;
    std::map<std::string, PlayerDataSerializer::LevelInfo> PlayerDataSerializer::mLevelInfo;
    std::map<std::string, PlayerDataSerializer::AchievementInfo> PlayerDataSerializer::mAchievementInfo;
    std::map<std::string, PlayerDataSerializer::CollectibleInfo> PlayerDataSerializer::mCollectibleInfo;
    std::map<uint32_t, PlayerDataSerializer::ChallengeInfo> PlayerDataSerializer::mChallengeInfo;

    namespace
    {
        const char* kChannel = "PlayerData";
        const char* kLevelInfo = "LevelInfo";
        const char* kLevelPackInfo = "LevelPackInfo";
        const char* kAchievements = "Achievements";
        const char* kCollectibleInfo = "CollectibleInfo";
        const char* kChallengeInfo = "VexoChallengeInfo";
        // Achievements are stored as a percentage but merged as one byte: 100 percent becomes 255,
        // and 255 turns back into about 100. The two factors are reciprocals and must change
        // together.
        const float kPercentToProgress = 2.55f;
        const float kProgressToPercent = 0.3921569f;

        // The enum type of the argument picks the table's column list. The result is a std::string
        // so that callers can join names with +.
        std::string col(LevelInfoColumn c) { return LevelInfoColumns[c]; }
        std::string col(LevelPackInfoColumn c) { return LevelPackInfoColumns[c]; }
        std::string col(AchievementInfoColumn c) { return AchievementInfoColumns[c]; }
        std::string col(CollectibleInfoColumn c) { return CollectibleInfoColumns[c]; }
        std::string col(ChallengeInfoColumn c) { return ChallengeInfoColumns[c]; }

        // Decides a level's weekly flag, which is derived from its pack name on each local read.
        bool isWeeklyPack(const std::string& pack)
        {
            return pack == "LP_LOTW_PONDLE" || pack == "LP_LOTW_TARBO";
        }

        // Truncates to a byte, so 50 percent gives 127.5 and then 127. The range is checked before
        // the cast because converting a float outside 0 to 255 to uint8_t is undefined.
        uint8_t percentToProgress(float percent)
        {
            // The negated comparison also sends NaN to 0, which "progress <= 0" would let through.
            const float progress = percent * kPercentToProgress;
            if (!(progress > 0.0f))
                return 0;
            return progress >= 255.0f ? 255 : static_cast<uint8_t>(progress);
        }

        /// Raises `stored` to a set `incoming` flag; true when it changed.
        bool raiseFlag(uint8_t& stored, uint8_t incoming)
        {
            // A flag that is already set stays set whatever comes in, so a source that lags behind
            // cannot lock something again.
            if (incoming == 1 && stored == 0)
            {
                stored = 1;
                return true;
            }
            return false;
        }

        // Keeps the larger of two values. Equal values report no change, so merging the same data
        // twice reports a change at most the first time.
        template <typename T>
        bool raiseNumber(T& stored, T incoming)
        {
            if (incoming > stored)
            {
                stored = incoming;
                return true;
            }
            return false;
        }

        /// A C integer (decimal, "0x" hexadecimal or "0" octal) that fills the whole text, from 0 to the largest
        /// signed 32-bit value (the save tables hold signed 32-bit counts).
        bool parseNumber(const std::string& text, uint32_t& out)
        {
            if (text.empty())
                return false;
            // strtoll sets errno on overflow but does not clear it on success, so a value left by
            // an earlier call would make a good number look bad.
            errno = 0;
            char* end = nullptr;
            // Base 0 picks the base from the prefix: "31" and "0x1F" both give 31, while "010"
            // gives 8.
            const long long value = std::strtoll(text.c_str(), &end, 0);
            // The character at end must be the terminator, so "12a" is refused instead of being
            // read as 12.
            if (errno != 0 || end == nullptr || *end != '\0' || value < 0 || value > INT32_MAX)
                return false;
            out = static_cast<uint32_t>(value);
            return true;
        }

        /// Reads a flag letter at `position` of `text`: `set` or `clear`; a missing letter is clear when optional.
        bool parseFlag(const std::string& text, size_t position, char set, char clear, bool optional, uint8_t& out)
        {
            // With optional set, a pack field of just "U" is accepted and its second flag reads as
            // 0. Without it, the missing letter makes the whole record malformed.
            if (position >= text.size())
            {
                out = 0;
                return optional;
            }
            if (text[position] != set && text[position] != clear)
                return false;
            out = text[position] == set ? 1 : 0;
            return true;
        }

        /// A count read from a save table; a negative value counts as none.
        uint32_t count(int value)
        {
            return value < 0 ? 0u : static_cast<uint32_t>(value);
        }

        char letter(uint8_t flag, char set, char clear)
        {
            return flag ? set : clear;
        }

        // The cast to a signed type keeps the value for numbers that came through count or
        // parseNumber, as both stay within 0 to INT32_MAX.
        std::string number(uint32_t value)
        {
            return Kelvane::StringHelper::intToStr(static_cast<int32_t>(value));
        }

        /// Walks the records of a cloud text, handing each key and field part to `parse`, which returns false for
        /// a malformed record. Skipped records are counted into one log line.
        template <typename Parser>
        void forEachRecord(const std::string& text, const char* kind, Parser parse)
        {
            int skipped = 0;
            // The serializers end every record with ';', so an empty piece after the last one is
            // normal and is not counted as malformed.
            for (const std::string& piece : Kelvane::StringHelper::split(text, ';'))
            {
                if (piece.empty())
                    continue;
                // Exactly one ':' is expected, which is why keys holding one are kept out of the
                // texts. The size test must stand first, because the later tests index both parts.
                // One bad record does not stop those after it.
                const std::vector<std::string> parts = Kelvane::StringHelper::split(piece, ':');
                if (parts.size() != 2 || parts[0].empty() || !parse(parts[0], parts[1]))
                    ++skipped;
            }
            if (skipped > 0)
                Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN, "skipped %d malformed %s records\n", skipped, kind);
        }

        /// Logs and refuses a key or text read from a save table that the cloud text cannot carry.
        bool refuseUnwritable(const std::string& text, const char* kind)
        {
            // The result is the reverse of isWritableText: true tells the caller to skip the row.
            // Such a row stays in the database but gets no record in memory.
            if (PlayerDataSerializer::isWritableText(text))
                return false;
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN, "a %s holding a separator is not mirrored\n", kind);
            return true;
        }

        /// Appends "column = ?" to the assignments and its value to the bindings.
        void assign(std::string& assignments, DatabaseValues& bindings, const std::string& column, DatabaseValue value)
        {
            // Each call adds one placeholder and one binding, so the two stay in the same order:
            // two calls give "a = ?,b = ?" with the values of a and b.
            if (!assignments.empty())
                assignments += ",";
            assignments += column + " = ?";
            bindings.push_back(value);
        }

        // Writes the collected assignments to the row with the given key, or does nothing when
        // there are none. The bindings are taken by value because the key is added to them here.
        void updateRow(const char* table, const std::string& keyColumn, DatabaseValue key, const std::string& assignments,
                       DatabaseValues bindings)
        {
            if (assignments.empty())
                return;
            // The key goes last because the placeholder of the WHERE condition follows those of
            // the assignments.
            bindings.push_back(key);
            Kelvane::DatabaseManager::updateEntry(SaveDatabaseKey, table, assignments, keyColumn + " = ?", bindings);
        }

        /// Raises flag columns of one row; shared by the packs, collectibles and challenges.
        void raiseFlagColumns(const char* table, const std::string& keyColumn, DatabaseValue key,
                              const std::vector<std::pair<std::string, uint8_t>>& flags)
        {
            // The columns are selected in the order of the flags, so that index i below means the
            // same flag in both.
            std::string columns;
            for (const auto& flag : flags)
                columns += (columns.empty() ? "" : ", ") + flag.first;
            DatabaseIterator row(SaveDatabaseKey, columns, table, keyColumn + " = ?", {key});
            // No row means that this device does not hold the item. Nothing is inserted; the value
            // stays in memory.
            if (!row.next())
                return;
            std::string assignments;
            DatabaseValues bindings;
            for (size_t i = 0; i < flags.size(); ++i)
            {
                // Writes only a change from 0 to 1. A flag set in the row but clear in the record
                // is left alone.
                if (!row.getBoolAtIndex(static_cast<int>(i)) && flags[i].second == 1)
                    assign(assignments, bindings, flags[i].first, DatabaseValue(1));
            }
            updateRow(table, keyColumn, key, assignments, bindings);
        }
    }

    // Combines two states of a level field by field, so the result can be better than either one.
    // Held values of 2 stars and 5 finishes merged with 3 stars and 4 finishes give 3 stars and 5
    // finishes, and the return value is true because the stars rose.
    bool PlayerDataSerializer::LevelInfo::merge(uint8_t inStars, uint8_t inUnlocked, uint32_t inTimesFinished,
                                                uint32_t inBestScore, const std::string& inCollectibleFound,
                                                uint32_t inHintsUnlocked, uint8_t inIsWeekly)
    {
        bool changed = raiseNumber(stars, inStars);
        // The raise call stands before "|| changed" on purpose: in the other order, a change
        // already found would skip the call and leave the field unmerged.
        changed = raiseFlag(unlocked, inUnlocked) || changed;
        changed = raiseNumber(timesFinished, inTimesFinished) || changed;
        changed = raiseNumber(bestScore, inBestScore) || changed;
        // A found collectible stays found: the text is taken only while none is held.
        if (collectibleFound.empty() && !inCollectibleFound.empty())
        {
            collectibleFound = inCollectibleFound;
            changed = true;
        }
        changed = raiseNumber(hintsUnlocked, inHintsUnlocked) || changed;
        changed = raiseFlag(isWeekly, inIsWeekly) || changed;
        return changed;
    }

    // Tells whether a text can stand in a cloud record, where ';' ends a record, ':' follows the
    // key and ',' parts the fields of a level. There is no escaping, so a separator inside a name
    // would shift everything after it. An empty text passes.
    bool PlayerDataSerializer::isWritableText(const std::string& text)
    {
        return text.find_first_of(";:,") == std::string::npos;
    }

    // ---- Local reads ---------------------------------------------------------------------------------------

    bool PlayerDataSerializer::initAndMergeLocalInfo()
    {
        // Each read stands before "|| changed" so that it runs even when an earlier table already
        // reported a change.
        bool changed = initAndMergeLocalLevelPackInfo();
        changed = initAndMergeLocalLevelInfo() || changed;
        changed = initAndMergeLocalAchievementInfo() || changed;
        changed = initAndMergeLocalCollectibleInfo() || changed;
        changed = initAndMergeLocalChallengeInfo() || changed;
        return changed;
    }

    bool PlayerDataSerializer::initAndMergeLocalLevelPackInfo()
    {
        // The table supplies the unlocked flag only. pFlag is not read here; in this code it
        // enters a record from the cloud text.
        DatabaseIterator rows(SaveDatabaseKey, col(LPI_PackName) + ", " + col(LPI_Unlocked), kLevelPackInfo);
        bool changed = false;
        while (rows.next())
        {
            const std::string key = rows.getStringAtIndex(0);
            if (refuseUnwritable(key, "pack name"))
                continue;
            const uint8_t unlocked = rows.getBoolAtIndex(1) ? 1 : 0;
            auto found = mLevelPackInfo.find(key);
            if (found == mLevelPackInfo.end())
            {
                // A record made from the row already equals it, so there is nothing to write back
                // and the loop moves on.
                LevelPackInfo record;
                record.unlocked = unlocked;
                mLevelPackInfo[key] = record;
                changed = true;
                continue;
            }
            changed = raiseFlag(found->second.unlocked, unlocked) || changed;
            // The held record may be ahead of the row, for instance after a cloud merge, so the
            // merged state is compared with the row once more.
            _updateLocalLevelPackInfo(key, found->second);
        }
        return changed;
    }

    bool PlayerDataSerializer::initAndMergeLocalLevelInfo()
    {
        // The getters below address these columns by position, from 0 for the name to 7 for the
        // pack name. A column added in the middle shifts the indexes after it.
        DatabaseIterator rows(SaveDatabaseKey,
                              col(LI_Name) + ", " + col(LI_Stars) + ", " + col(LI_Unlocked) + ", " + col(LI_TimesFinished) +
                                  ", " + col(LI_BestScore) + ", " + col(LI_CollectibleFound) + ", " +
                                  col(LI_HintsUnlocked) + ", " + col(LI_PackName),
                              kLevelInfo);
        bool changed = false;
        while (rows.next())
        {
            const std::string key = rows.getStringAtIndex(0);
            const std::string collectible = rows.getStringAtIndex(5);
            if (refuseUnwritable(key, "level name") || refuseUnwritable(collectible, "collectible text"))
                continue;
            // Negative counts from the table are taken as 0 before they are compared, since a
            // plain cast to unsigned would turn -1 into a huge value that wins every merge.
            const uint8_t stars = static_cast<uint8_t>(count(rows.getIntAtIndex(1)));
            const uint8_t unlocked = rows.getBoolAtIndex(2) ? 1 : 0;
            const uint32_t timesFinished = count(rows.getIntAtIndex(3));
            const uint32_t bestScore = count(rows.getIntAtIndex(4));
            const uint32_t hints = count(rows.getIntAtIndex(6));
            const uint8_t weekly = isWeeklyPack(rows.getStringAtIndex(7)) ? 1 : 0;

            auto found = mLevelInfo.find(key);
            if (found == mLevelInfo.end())
            {
                LevelInfo record;
                // Filling the new record through merge applies the same rules to a first read as
                // to later ones. The result is ignored because a new record counts as a change
                // anyway.
                record.merge(stars, unlocked, timesFinished, bestScore, collectible, hints, weekly);
                mLevelInfo[key] = record;
                changed = true;
                continue;
            }
            changed = found->second.merge(stars, unlocked, timesFinished, bestScore, collectible, hints, weekly) || changed;
            // Progress that came from the cloud before this level arrived reaches its row now.
            _updateLocalLevelInfo(key, found->second);
        }
        return changed;
    }

    bool PlayerDataSerializer::initAndMergeLocalAchievementInfo()
    {
        DatabaseIterator rows(SaveDatabaseKey, col(ACH_ID) + ", " + col(ACH_PercentComplete), kAchievements);
        bool changed = false;
        while (rows.next())
        {
            const std::string key = rows.getStringAtIndex(0);
            if (refuseUnwritable(key, "achievement id"))
                continue;
            // The percentage is brought to the byte scale before comparing, so that local and
            // cloud progress are measured in the same steps.
            const uint8_t progress = percentToProgress(rows.getFloatAtIndex(1));
            auto found = mAchievementInfo.find(key);
            if (found == mAchievementInfo.end())
            {
                AchievementInfo record;
                record.progress = progress;
                mAchievementInfo[key] = record;
                changed = true;
                continue;
            }
            changed = raiseNumber(found->second.progress, progress) || changed;
            // Does nothing when the row already reaches the held progress; otherwise it raises the
            // row and reports the achievement.
            _updateLocalAchievementInfo(key, found->second);
        }
        return changed;
    }

    bool PlayerDataSerializer::initAndMergeLocalCollectibleInfo()
    {
        DatabaseIterator rows(SaveDatabaseKey, col(CI_BaseName) + ", " + col(CI_Unlocked) + ", " + col(CI_HasViewed),
                              kCollectibleInfo);
        bool changed = false;
        while (rows.next())
        {
            const std::string key = rows.getStringAtIndex(0);
            if (refuseUnwritable(key, "collectible name"))
                continue;
            const uint8_t unlocked = rows.getBoolAtIndex(1) ? 1 : 0;
            const uint8_t viewed = rows.getBoolAtIndex(2) ? 1 : 0;
            auto found = mCollectibleInfo.find(key);
            if (found == mCollectibleInfo.end())
            {
                CollectibleInfo record;
                record.unlocked = unlocked;
                record.viewed = viewed;
                mCollectibleInfo[key] = record;
                changed = true;
                continue;
            }
            // Two separate statements, so that the viewed flag is merged even when the unlocked
            // flag has just changed.
            changed = raiseFlag(found->second.unlocked, unlocked) || changed;
            changed = raiseFlag(found->second.viewed, viewed) || changed;
            _updateLocalCollectibleInfo(key, found->second);
        }
        return changed;
    }

    bool PlayerDataSerializer::initAndMergeLocalChallengeInfo()
    {
        DatabaseIterator rows(SaveDatabaseKey, col(CH_ID) + ", " + col(CH_Completed), kChallengeInfo);
        bool changed = false;
        while (rows.next())
        {
            // Challenges are keyed by number, so this read needs no check for separators in the
            // key.
            const uint32_t id = static_cast<uint32_t>(rows.getIntAtIndex(0));
            const uint8_t completed = rows.getBoolAtIndex(1) ? 1 : 0;
            auto found = mChallengeInfo.find(id);
            if (found == mChallengeInfo.end())
            {
                ChallengeInfo record;
                record.completed = completed;
                mChallengeInfo[id] = record;
                changed = true;
                continue;
            }
            changed = raiseFlag(found->second.completed, completed) || changed;
            _updateLocalChallengeInfo(id, found->second);
        }
        return changed;
    }

    // ---- Cloud texts -----------------------------------------------------------------------------------------

    bool PlayerDataSerializer::mergeRemoteInfo(const std::string& packs, const std::string& levels,
                                               const std::string& achievements, const std::string& collectibles,
                                               const std::string& challenges)
    {
        // True means that memory gained something from the texts. False does not mean that both
        // sides are equal: a cloud text with 1 star for a level held with 3 changes nothing and
        // still lags behind.
        bool changed = deserializeAndMergeLevelPackInfo(packs);
        changed = deserializeAndMergeLevelInfo(levels) || changed;
        changed = deserializeAndMergeAchievementInfo(achievements) || changed;
        changed = deserializeAndMergeCollectibleInfo(collectibles) || changed;
        changed = deserializeAndMergeChallengeInfo(challenges) || changed;
        return changed;
    }

    // Reads records such as "P1:Up", which means that pack P1 is unlocked and its pFlag is clear.
    // A record is checked in full before the map is touched, so a malformed one leaves no trace.
    bool PlayerDataSerializer::deserializeAndMergeLevelPackInfo(const std::string& text)
    {
        bool changed = false;
        forEachRecord(text, "pack", [&changed](const std::string& key, const std::string& fields) {
            LevelPackInfo parsed;
            if (fields.size() > 2 || !parseFlag(fields, 0, 'U', 'u', false, parsed.unlocked) ||
                !parseFlag(fields, 1, 'P', 'p', true, parsed.pFlag))
                return false;
            // emplace leaves an existing record as it is and returns it, so one lookup serves both
            // the insert and the merge.
            auto inserted = mLevelPackInfo.emplace(key, parsed);
            LevelPackInfo& record = inserted.first->second;
            if (inserted.second)
                changed = true;
            else
            {
                // Both results are stored first, because joining the two calls directly with ||
                // would skip the second flag whenever the first one rose.
                const bool unlockedRaised = raiseFlag(record.unlocked, parsed.unlocked);
                const bool pFlagRaised = raiseFlag(record.pFlag, parsed.pFlag);
                changed = unlockedRaised || pFlagRaised || changed;
            }
            // Passes the merged record and not the parsed one, so the row also receives what
            // memory already knew.
            _updateLocalLevelPackInfo(key, record);
            return true;
        });
        return changed;
    }

    bool PlayerDataSerializer::deserializeAndMergeLevelInfo(const std::string& text)
    {
        bool changed = false;
        // A full record looks like "L1:3,U,5,1200,C1,2,w": 3 stars, unlocked, finished 5 times,
        // best score 1200, collectible text C1, 2 hints unlocked, not weekly.
        forEachRecord(text, "level", [&changed](const std::string& key, const std::string& fieldText) {
            const std::vector<std::string> fields = Kelvane::StringHelper::split(fieldText, ',');
            // The first four fields are required. Collectible, hints and weekly flag may be left
            // off from the end, and then keep the defaults of a new record.
            if (fields.size() < 4 || fields.size() > 7)
                return false;
            uint32_t stars = 0;
            LevelInfo parsed;
            // The stars are parsed into a wider number and checked against 255 before they are
            // narrowed to a byte; without the check, 256 would turn into 0. The unlocked field
            // must be exactly one letter, so "Ux" makes the record malformed.
            if (!parseNumber(fields[0], stars) || stars > 255 || !parseFlag(fields[1], 0, 'U', 'u', false, parsed.unlocked) ||
                fields[1].size() != 1 || !parseNumber(fields[2], parsed.timesFinished) ||
                !parseNumber(fields[3], parsed.bestScore))
                return false;
            parsed.stars = static_cast<uint8_t>(stars);
            if (fields.size() > 4)
                parsed.collectibleFound = fields[4];
            if (fields.size() > 5 && !parseNumber(fields[5], parsed.hintsUnlocked))
                return false;
            if (fields.size() > 6 && (fields[6].size() != 1 || !parseFlag(fields[6], 0, 'W', 'w', false, parsed.isWeekly)))
                return false;

            // A level this device does not hold yet (a weekly level not downloaded here) keeps its record in
            // memory; the next local read writes it into the level's row once the level arrives.
            auto inserted = mLevelInfo.emplace(key, parsed);
            LevelInfo& record = inserted.first->second;
            if (inserted.second)
                changed = true;
            else
                changed = record.merge(parsed.stars, parsed.unlocked, parsed.timesFinished, parsed.bestScore,
                                       parsed.collectibleFound, parsed.hintsUnlocked, parsed.isWeekly) ||
                          changed;
            // Returns without a write when the level has no row here.
            _updateLocalLevelInfo(key, record);
            return true;
        });
        return changed;
    }

    bool PlayerDataSerializer::deserializeAndMergeAchievementInfo(const std::string& text)
    {
        bool changed = false;
        // The field is a single number from 0 to 255, not a percentage: "A1:127" stands for a
        // little under 50 percent.
        forEachRecord(text, "achievement", [&changed](const std::string& key, const std::string& field) {
            uint32_t progress = 0;
            if (!parseNumber(field, progress) || progress > 255)
                return false;
            AchievementInfo parsed;
            parsed.progress = static_cast<uint8_t>(progress);
            auto inserted = mAchievementInfo.emplace(key, parsed);
            if (inserted.second)
                changed = true;
            else
                changed = raiseNumber(inserted.first->second.progress, parsed.progress) || changed;
            _updateLocalAchievementInfo(key, inserted.first->second);
            return true;
        });
        return changed;
    }

    bool PlayerDataSerializer::deserializeAndMergeCollectibleInfo(const std::string& text)
    {
        bool changed = false;
        // Works like the pack records, with 'V' or 'v' as the optional second letter for the
        // viewed flag. "C1:U" is therefore unlocked and not viewed.
        forEachRecord(text, "collectible", [&changed](const std::string& key, const std::string& fields) {
            CollectibleInfo parsed;
            if (fields.size() > 2 || !parseFlag(fields, 0, 'U', 'u', false, parsed.unlocked) ||
                !parseFlag(fields, 1, 'V', 'v', true, parsed.viewed))
                return false;
            auto inserted = mCollectibleInfo.emplace(key, parsed);
            CollectibleInfo& record = inserted.first->second;
            if (inserted.second)
                changed = true;
            else
            {
                const bool unlockedRaised = raiseFlag(record.unlocked, parsed.unlocked);
                const bool viewedRaised = raiseFlag(record.viewed, parsed.viewed);
                changed = unlockedRaised || viewedRaised || changed;
            }
            _updateLocalCollectibleInfo(key, record);
            return true;
        });
        return changed;
    }

    bool PlayerDataSerializer::deserializeAndMergeChallengeInfo(const std::string& text)
    {
        bool changed = false;
        // The key must itself parse as a number, and the map is keyed by its value and not by its
        // spelling, so "16" and "0x10" name the same challenge.
        forEachRecord(text, "challenge", [&changed](const std::string& key, const std::string& field) {
            uint32_t id = 0;
            ChallengeInfo parsed;
            if (!parseNumber(key, id) || field.size() != 1 || !parseFlag(field, 0, 'C', 'c', false, parsed.completed))
                return false;
            auto inserted = mChallengeInfo.emplace(id, parsed);
            if (inserted.second)
                changed = true;
            else
                changed = raiseFlag(inserted.first->second.completed, parsed.completed) || changed;
            _updateLocalChallengeInfo(id, inserted.first->second);
            return true;
        });
        return changed;
    }

    std::string PlayerDataSerializer::serializeLevelPackInfo()
    {
        std::string text;
        // The chain begins with a std::string, so each letter is appended as a character. Two
        // letters joined on their own would be added as integers. Both letters are written every
        // time, although the reader accepts the first one alone.
        for (const auto& entry : mLevelPackInfo)
            text += entry.first + ":" + letter(entry.second.unlocked, 'U', 'u') + letter(entry.second.pFlag, 'P', 'p') + ";";
        return text;
    }

    std::string PlayerDataSerializer::serializeLevelInfo()
    {
        std::string text;
        for (const auto& entry : mLevelInfo)
        {
            const LevelInfo& r = entry.second;
            // All seven fields are written, and an empty collectible still gets its commas, so
            // each later field keeps its position. The order must match the one that
            // deserializeAndMergeLevelInfo reads.
            text += entry.first + ":" + number(r.stars) + "," + letter(r.unlocked, 'U', 'u') + "," +
                    number(r.timesFinished) + "," + number(r.bestScore) + "," + r.collectibleFound + "," +
                    number(r.hintsUnlocked) + "," + letter(r.isWeekly, 'W', 'w') + ";";
        }
        return text;
    }

    std::string PlayerDataSerializer::serializeAchievementInfo()
    {
        std::string text;
        // Writes the raw byte, so progress passes through the cloud text without another rounding.
        for (const auto& entry : mAchievementInfo)
            text += entry.first + ":" + number(entry.second.progress) + ";";
        return text;
    }

    std::string PlayerDataSerializer::serializeCollectibleInfo()
    {
        std::string text;
        for (const auto& entry : mCollectibleInfo)
            text += entry.first + ":" + letter(entry.second.unlocked, 'U', 'u') + letter(entry.second.viewed, 'V', 'v') + ";";
        return text;
    }

    std::string PlayerDataSerializer::serializeChallengeInfo()
    {
        std::string text;
        // The id is unsigned and takes the unsigned conversion, unlike the counts that go through
        // number.
        for (const auto& entry : mChallengeInfo)
            text += Kelvane::StringHelper::uIntToStr(entry.first) + ":" + letter(entry.second.completed, 'C', 'c') + ";";
        return text;
    }

    // Empties memory only; the save tables keep their rows. A later local read rebuilds the
    // records that have rows, but pFlag values and records without a row have to come from a cloud
    // text again.
    void PlayerDataSerializer::resetAll()
    {
        mLevelPackInfo.clear();
        mLevelInfo.clear();
        mAchievementInfo.clear();
        mCollectibleInfo.clear();
        mChallengeInfo.clear();
    }

    // ---- Writing back ----------------------------------------------------------------------------------------

    void PlayerDataSerializer::_updateLocalLevelPackInfo(const std::string& key, const LevelPackInfo& record)
    {
        // pFlag is not written to the save table, so it survives through memory and the cloud text
        // alone.
        raiseFlagColumns(kLevelPackInfo, col(LPI_PackName), DatabaseValue(key), {{col(LPI_Unlocked), record.unlocked}});
    }

    // Raises the fields of one level's row that are behind the record, in a single update. Fields
    // where the row is equal or ahead are left out, and when none is behind no update is sent.
    void PlayerDataSerializer::_updateLocalLevelInfo(const std::string& key, const LevelInfo& record)
    {
        // The column order differs from the one in initAndMergeLocalLevelInfo: here the hints are
        // at index 4 and the collectible at 5.
        DatabaseIterator row(SaveDatabaseKey,
                             col(LI_Stars) + ", " + col(LI_Unlocked) + ", " + col(LI_TimesFinished) + ", " +
                                 col(LI_BestScore) + ", " + col(LI_HintsUnlocked) + ", " + col(LI_CollectibleFound),
                             kLevelInfo, col(LI_Name) + " = ?", {DatabaseValue(key)});
        if (!row.next())
            return;
        std::string assignments;
        DatabaseValues bindings;
        if (count(row.getIntAtIndex(0)) < record.stars)
            assign(assignments, bindings, col(LI_Stars), DatabaseValue(static_cast<int>(record.stars)));
        if (!row.getBoolAtIndex(1) && record.unlocked == 1)
            assign(assignments, bindings, col(LI_Unlocked), DatabaseValue(1));
        const std::pair<LevelInfoColumn, uint32_t> counts[] = {
            {LI_TimesFinished, record.timesFinished}, {LI_BestScore, record.bestScore}, {LI_HintsUnlocked, record.hintsUnlocked}};
        // Entry i of this list is the selected column that belongs to entry i of counts, so the
        // two lists and the SELECT above must change together.
        const int countIndex[] = {2, 3, 4};
        for (int i = 0; i < 3; ++i)
        {
            // The row's value passes through count first, so a negative one is treated as 0 and
            // gets replaced by any positive count. The value is bound as long long, which holds
            // every uint32_t.
            if (counts[i].second > count(row.getIntAtIndex(countIndex[i])))
                assign(assignments, bindings, col(counts[i].first), DatabaseValue(static_cast<long long>(counts[i].second)));
        }
        // The same rule as in LevelInfo::merge: a collectible text already in the row is kept,
        // even if the record holds a different one.
        if (row.getStringAtIndex(5).empty() && !record.collectibleFound.empty())
            assign(assignments, bindings, col(LI_CollectibleFound), DatabaseValue(record.collectibleFound));
        updateRow(kLevelInfo, col(LI_Name), DatabaseValue(key), assignments, bindings);
    }

    void PlayerDataSerializer::_updateLocalAchievementInfo(const std::string& key, const AchievementInfo& record)
    {
        DatabaseIterator row(SaveDatabaseKey, col(ACH_PercentComplete), kAchievements, col(ACH_ID) + " = ?",
                             {DatabaseValue(key)});
        // The comparison is made on the byte scale because a byte turned back into a percentage
        // can come out lower. A row at 50 percent gives 127, and 127 gives about 49.8, so
        // comparing 127 with 127 stops here and keeps the 50.
        if (!row.next() || percentToProgress(row.getFloatAtIndex(0)) >= record.progress)
            return;
        // A record of 200 gives about 78.4 percent.
        const float percent = record.progress * kProgressToPercent;
        updateRow(kAchievements, col(ACH_ID), DatabaseValue(key), col(ACH_PercentComplete) + " = ?",
                  {DatabaseValue(Kelvane::StringHelper::floatToStr(percent, Kelvane::StringHelper::mDefaultFloatToStrPrecision))});
        // Reached only when the row was behind the record, so progress that the row already had is
        // not reported from here.
        Kelvane::AchievementManager::getInstancePtr()->reportAchievement(key, -1, percent, true);
    }

    void PlayerDataSerializer::_updateLocalCollectibleInfo(const std::string& key, const CollectibleInfo& record)
    {
        // Either flag can be behind on its own; only the columns that are clear in the row and set
        // in the record are written.
        raiseFlagColumns(kCollectibleInfo, col(CI_BaseName), DatabaseValue(key),
                         {{col(CI_Unlocked), record.unlocked}, {col(CI_HasViewed), record.viewed}});
    }

    void PlayerDataSerializer::_updateLocalChallengeInfo(uint32_t id, const ChallengeInfo& record)
    {
        // The id is widened to long long so that an unsigned value keeps its size as a key.
        raiseFlagColumns(kChallengeInfo, col(CH_ID), DatabaseValue(static_cast<long long>(id)),
                         {{col(CH_Completed), record.completed}});
    }
}
