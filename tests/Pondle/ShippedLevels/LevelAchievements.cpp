/*
 * Tells whether playing a shipped level earns an achievement, judged by the save database's row
 * and not by the manager's memory. earnsByItsScript reads the row, plays the level by its script
 * and reads the row again. It relies on the fixture having opened the save and called
 * loadSaveAchievements first; forgetAchievements runs before that save is closed.
 */
#include "LevelAchievements.h"

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Screens/Boot/BootSteps.h>

#include "LevelPlay.h"

namespace PondleTest
{
    namespace
    {
        const int SAVE_DATABASE = 1000;
        const float EARNED = 100.0f;
        /// Long enough for any winning script, as the shipped levels' own cases play them.
        const int MAX_FRAMES = 70 * 60;
    }

    void loadSaveAchievements()
    {
        Pondle::BootSteps::loadAchievements();
        Kelvane::AchievementManager::getInstancePtr()->clearCompletedAchievementsToPublishToFacebook();
    }

    void forgetAchievements()
    {
        Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
        achievements->clearCompletedAchievementsToPublishToFacebook();
        achievements->mAchievementMap.clear();
        achievements->mAchievements.clear();
    }

    float savedAchievementPercent(const std::string& achievement)
    {
        Kelvane::DatabaseIterator row(SAVE_DATABASE, "SELECT PercentComplete FROM Achievements WHERE ID = ?",
                                      {Kelvane::DatabaseValue(achievement)});
        // The -1 tells a missing row from an achievement that stands at 0, which is merely
        // unearned.
        return row.next() ? row.getFloatAtIndex(0) : -1.0f;
    }

    ::testing::AssertionResult earnsByItsScript(const std::string& levelName, const std::string& achievement)
    {
        const ShippedLevel level = shippedLevel(levelName);
        if (level.file.empty())
            return ::testing::AssertionFailure() << "no shipped level " << levelName;
        const float before = savedAchievementPercent(achievement);
        if (before < 0.0f)
            return ::testing::AssertionFailure() << "the save database has no achievement " << achievement;
        // An achievement already at 100 would pass whatever the play did, so it is turned down
        // before playing.
        if (before >= EARNED)
            return ::testing::AssertionFailure() << achievement << " was earned before " << levelName << " was played";
        const LevelOutcome outcome = playLevel(level, winningScript(level), 0, MAX_FRAMES, MAX_FRAMES);
        const float after = savedAchievementPercent(achievement);
        // Only the saved row decides: a play that did not win still succeeds if the row reached
        // 100. The outcome serves the failure message alone.
        if (after >= EARNED)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << levelName << (outcome.won ? " won" : " not won") << " with "
                                             << outcome.stars << " stars, and " << achievement << " stands at "
                                             << after << " %";
    }
}
