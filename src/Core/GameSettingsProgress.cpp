/*
 * Answers questions about the player's progress from the save database: stars and levels per
 * storyline or chapter, the score of a level, and the state of challenges. The storyline counts
 * take two queries: packCondition selects rows of the pack table, storylineLevelCondition turns
 * their names into a condition on the level table, and that condition is then summed or counted
 * over. The placeholders in a condition and the bindings passed with it must agree in number and
 * order.
 */
#include <Pondle/Core/GameSettings.h>

#include <algorithm>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/PlatformManager.h>

namespace Pondle
{
    using namespace PondleConstants;
    using Kelvane::DatabaseIterator;
    using Kelvane::DatabaseManager;
    using Kelvane::DatabaseValue;
    using Kelvane::DatabaseValues;

    namespace
    {
        const char* kLevelInfo = "LevelInfo";
        const char* kLevelPackInfo = "LevelPackInfo";
        const char* kChallengeInfo = "VexoChallengeInfo";
        // The tablet-only pack, and the pack whose stars count but whose levels do not.
        const int kTabletOnlyPackID = 13;
        const int kUncountedLevelsPackID = 9999;

        std::string col(LevelInfoColumn column) { return LevelInfoColumns[column]; }
        std::string col(LevelPackInfoColumn column) { return LevelPackInfoColumns[column]; }
        std::string col(ChallengeInfoColumn column) { return ChallengeInfoColumns[column]; }

        bool isTablet()
        {
            return Kelvane::PlatformManager::getInstancePtr()->mDeviceType == Kelvane::PlatformManager::DEVICE_TYPE_TABLET;
        }

        /// The LevelInfo condition of the level packs chosen by `packCondition`: counted levels only, and a
        /// filter of placeholders for the pack names (which come out of the database). Without any level pack the
        /// filter is left out, so the count covers every counted level.
        std::string storylineLevelCondition(const std::string& packCondition, const DatabaseValues& packBindings,
                                            DatabaseValues& bindings)
        {
            DatabaseIterator packs(SaveDatabaseKey, col(LPI_PackName) + ", " + col(LPI_IsLevelPack), kLevelPackInfo,
                                   packCondition, std::string(), packBindings);
            std::string filter;
            while (packs.next())
            {
                // Column 1 is the level pack flag, the second name in the select list above. Rows
                // without it add neither a placeholder nor a binding.
                if (!packs.getBoolAtIndex(1))
                    continue;
                // The first pack opens the bracket and later ones join with OR, so two packs give
                // " AND (name = ? OR name = ?)". Without the bracket, OR would let levels of the
                // second pack past the star count condition.
                filter += filter.empty() ? " AND (" : " OR ";
                filter += col(LI_PackName) + " = ?";
                bindings.push_back(DatabaseValue(packs.getStringAtIndex(0)));
            }
            if (!filter.empty())
                filter += ")";
            return col(LI_IgnoreInStarCount) + " = 0" + filter;
        }

        // The result has one placeholder, the storyline, which the caller must bind. Bonus packs
        // are told apart by a negative id, and the two special packs are excluded by their id
        // constants.
        std::string packCondition(bool withBonusPacks, bool withUncountedPack)
        {
            std::string condition = col(LPI_Storyline) + " = ?";
            if (!withBonusPacks)
                condition += " AND " + col(LPI_ID) + " >= 0";
            if (!withUncountedPack)
                condition += " AND " + col(LPI_ID) + " != " + Kelvane::StringHelper::intToStr(kUncountedLevelsPackID);
            if (!isTablet())
                condition += " AND " + col(LPI_ID) + " != " + Kelvane::StringHelper::intToStr(kTabletOnlyPackID);
            return condition;
        }

        std::string chapterCondition()
        {
            return col(LI_PackName) + " = ? AND " + col(LI_IgnoreInStarCount) + " = 0";
        }

        /// The challenge row of `challengeID`, or of `levelName` when the id is -1; false when neither names one.
        std::string challengeCondition(int challengeID, const std::string& levelName, DatabaseValues& bindings)
        {
            // Either branch adds one binding for its one placeholder. An empty name is not
            // rejected here; the callers test for it before the call.
            if (challengeID == -1)
            {
                bindings.push_back(DatabaseValue(levelName));
                return col(CH_LevelName) + " = ?";
            }
            bindings.push_back(DatabaseValue(challengeID));
            return col(CH_ID) + " = ?";
        }
    }

    int GameSettings::getStarCount(StorylineType storyline)
    {
        DatabaseValues bindings;
        // Bonus packs are left out but the uncounted pack is kept, so its stars add to this sum
        // while getTotalStarCount does not raise the maximum for it.
        const std::string where =
            storylineLevelCondition(packCondition(false, true), {DatabaseValue(static_cast<int>(storyline))}, bindings);
        return DatabaseManager::sumColAsInt(SaveDatabaseKey, col(LI_Stars), kLevelInfo, where, bindings);
    }

    int GameSettings::getTotalLevelCount(StorylineType storyline, bool includeBonusPacks)
    {
        DatabaseValues bindings;
        const std::string where = storylineLevelCondition(packCondition(includeBonusPacks, false),
                                                          {DatabaseValue(static_cast<int>(storyline))}, bindings);
        return DatabaseManager::numResults(SaveDatabaseKey, col(LI_ID), kLevelInfo, where, bindings);
    }

    int GameSettings::getTotalStarCount(StorylineType storyline)
    {
        // Each counted level is worth up to three stars: 20 levels give 60.
        return 3 * getTotalLevelCount(storyline, false);
    }

    int GameSettings::getStarCountForChapter(const std::string& packName)
    {
        return DatabaseManager::sumColAsInt(SaveDatabaseKey, col(LI_Stars), kLevelInfo, chapterCondition(),
                                            {DatabaseValue(packName)});
    }

    int GameSettings::getLevelCountForChapter(const std::string& packName)
    {
        return DatabaseManager::numResults(SaveDatabaseKey, col(LI_ID), kLevelInfo, chapterCondition(),
                                           {DatabaseValue(packName)});
    }

    int GameSettings::getTotalStarCountForChapter(const std::string& packName)
    {
        return 3 * getLevelCountForChapter(packName);
    }

    std::vector<int> GameSettings::calculateScores(int playTime, int parTime, int stars, int overflow)
    {
        // Time over par gives 0 rather than a penalty, and time under par is capped. Playing 50
        // against a par of 80 gives 30, unless the cap is lower.
        const int underPar = std::min(std::max(parTime - playTime, 0), MAX_SCORE_UNDER_PAR_TIME);
        const int timeScore = underPar * (MAX_SCORE_TIME_BONUS / MAX_SCORE_UNDER_PAR_TIME);
        const int starScore = stars * 1000;
        // No lower bound: a negative overflow count costs points.
        const int overflowScore = std::min(overflow, MAX_SCORE_OVERFLOW_DROPS) * 100;
        // Callers read the result by index: time, stars, overflow, sum. With no time bonus, 3
        // stars and an overflow of -2 give 0, 3000, -200 and 2800.
        return {timeScore, starScore, overflowScore, timeScore + starScore + overflowScore};
    }

    int GameSettings::getStarsEarnedForLevel(std::string& levelName)
    {
        // The lookup uses the name without its extension, so a file name can be passed in. A level
        // without a row gives 0, the same as one with no stars.
        DatabaseIterator level(SaveDatabaseKey, col(LI_Stars), kLevelInfo, col(LI_Name) + " = ?",
                               {DatabaseValue(Kelvane::StringHelper::removeExtension(levelName))});
        return level.next() ? level.getIntAtIndex(0) : 0;
    }

    bool GameSettings::hintsUnlockedOnLevel(std::string& levelName)
    {
        DatabaseIterator level(SaveDatabaseKey, col(LI_HintsUnlocked), kLevelInfo, col(LI_Name) + " = ?",
                               {DatabaseValue(Kelvane::StringHelper::removeExtension(levelName))});
        return level.next() && level.getBoolAtIndex(0);
    }

    bool GameSettings::getChallengeAvailability(int challengeID, std::string levelName)
    {
        if (challengeID == -1 && levelName.empty())
            return false;
        DatabaseValues bindings;
        const std::string where = challengeCondition(challengeID, levelName, bindings);
        DatabaseIterator challenge(SaveDatabaseKey, col(CH_Available) + ", " + col(CH_ID), kChallengeInfo, where,
                                   std::string(), bindings);
        if (!challenge.next())
            return false;
        // A lookup by name also records the id it found, whether or not the challenge is
        // available. A lookup by id, or one that finds no row, leaves the member unchanged.
        if (challengeID == -1)
            currentLevelChallengeID = challenge.getIntAtIndex(1);
        return challenge.getBoolAtIndex(0);
    }

    std::string GameSettings::getChallengeRequirements(int challengeID, std::string levelName)
    {
        if (challengeID == -1 && levelName.empty())
            return std::string();
        DatabaseValues bindings;
        const std::string where = challengeCondition(challengeID, levelName, bindings);
        DatabaseIterator challenge(SaveDatabaseKey, col(CH_LevelRequirements), kChallengeInfo, where, std::string(),
                                   bindings);
        return challenge.next() ? challenge.getStringAtIndex(0) : std::string();
    }

    void GameSettings::getChallengeInfo(int challengeID, bool& available, std::string& levelName,
                                        std::string& requirements)
    {
        DatabaseIterator challenge(SaveDatabaseKey,
                                   col(CH_Available) + ", " + col(CH_LevelName) + ", " + col(CH_LevelRequirements),
                                   kChallengeInfo, col(CH_ID) + " = ?", {DatabaseValue(challengeID)});
        // Without a row the three outputs keep the caller's values, so set them before the call.
        if (!challenge.next())
            return;
        available = challenge.getBoolAtIndex(0);
        levelName = challenge.getStringAtIndex(1);
        requirements = challenge.getStringAtIndex(2);
    }

    std::string GameSettings::getChallengeDescription(int challengeID, bool& available)
    {
        // Set before the lookup, so an unknown id returns "ERR" with available true.
        available = true;
        DatabaseIterator challenge(SaveDatabaseKey, col(CH_Desc) + ", " + col(CH_Available), kChallengeInfo,
                                   col(CH_ID) + " = ?", {DatabaseValue(challengeID)});
        if (!challenge.next())
            return "ERR";
        available = challenge.getBoolAtIndex(1);
        // The stored value is passed to the text manager as a key; the caller gets the text found
        // for it.
        return Kelvane::TextManager::getString(challenge.getStringAtIndex(0));
    }
}
