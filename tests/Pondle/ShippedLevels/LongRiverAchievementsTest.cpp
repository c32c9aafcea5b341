// The achievements Long River, the main storyline's fourth pack of twenty levels, is there for, each earned in a
// real play of a level's own winning script on the gameplay screen and read back from the save database: the
// nineteenth level is won within the quick finish's 25 s, the twentieth different level of the pack won within the
// hour completes a speed run, and the nineteenth, whose winning stream falls through a narrow hole straight onto the
// goal's intake, is won without a drop over the goal's quota.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/SaveKeys.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

using namespace PondleConstants;

namespace
{
    const char* const QUICK_FINISH = "ACH_QUICK_FINISH";
    const char* const SPEED_DEMON = "ACH_SPEED_DEMON";
    const char* const WATER_WISE = "ACH_VUDAD_WISE";
    const int SECONDS = 60;
    const int MAX_FRAMES = 70 * SECONDS;
    /// A player who looks this long before the first stroke no longer finishes inside the quick finish's time.
    const int LOOKING_AROUND = 15 * SECONDS;
    const int SPEED_RUN_LEVELS = 20;

    class LongRiverAchievements : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// The level of the quick finish: its storyline's pack and place in the pack.
        static PondleTest::ShippedLevel quickFinishLevel()
        {
            for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
                if (level.storyline == QUICKFINISH_ACHIEVEMENT_STORYLINE &&
                    level.packIndex == QUICKFINISH_ACHIEVEMENT_LEVEL_PACK_INDEX &&
                    level.indexInPack == QUICKFINISH_ACHIEVEMENT_LEVEL_INDEX)
                    return level;
            return PondleTest::ShippedLevel();
        }

        /// A run of wins that started a minute ago in `level`'s pack and has won every other of the pack's first
        /// twenty levels, as nineteen earlier plays would have left it.
        static void nineteenWonBefore(const PondleTest::ShippedLevel& level)
        {
            std::string listed;
            for (int index = 0; index < SPEED_RUN_LEVELS; ++index)
                if (index != level.indexInPack)
                    listed += std::to_string(index) + ",";
            const std::string started = std::to_string(static_cast<long>(std::time(nullptr)) - SECONDS);
            ASSERT_TRUE(Pondle::SaveKeys::setEventValue(PDE_SpeedDemon_PreviousLevelPack, level.packIndex));
            ASSERT_TRUE(Pondle::SaveKeys::setEventString(PDE_SpeedDemon_TimeStamp, started));
            ASSERT_TRUE(Pondle::SaveKeys::setEventString(PDE_SpeedDemon_LevelsCompleted, listed));
        }
    };
}

TEST_F(LongRiverAchievements, TheNineteenthLevelWonOnTimeIsAQuickFinishAndWonLateIsNot)
{
    const PondleTest::ShippedLevel level = quickFinishLevel();
    ASSERT_FALSE(level.name.empty()) << "the main storyline's fourth pack has no nineteenth level";
    const PondleTest::LevelOutcome late =
        PondleTest::playLevel(level, PondleTest::winningScript(level), LOOKING_AROUND, MAX_FRAMES, MAX_FRAMES);
    EXPECT_TRUE(late.won);
    EXPECT_EQ(0.0f, PondleTest::savedAchievementPercent(QUICK_FINISH)) << "won after " << late.endFrame << " frames";
    EXPECT_TRUE(PondleTest::earnsByItsScript(level.name, QUICK_FINISH));
}

TEST_F(LongRiverAchievements, TheTwentiethDifferentLevelOfThePackWonWithinTheHourIsASpeedRun)
{
    const PondleTest::ShippedLevel level = PondleTest::shippedLevel("river_20");
    ASSERT_EQ(SPEED_RUN_LEVELS - 1, level.indexInPack);
    nineteenWonBefore(level);
    EXPECT_TRUE(PondleTest::earnsByItsScript(level.name, SPEED_DEMON));
}

TEST_F(LongRiverAchievements, TheNineteenthLevelsStreamFillsTheGoalWithoutOverflowForWaterWise)
{
    EXPECT_TRUE(PondleTest::earnsByItsScript(quickFinishLevel().name, WATER_WISE));
}
