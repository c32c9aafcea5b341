// Every level the game ships, played on the gameplay screen from its load to its end by its own recorded touch
// script and by its own rules: won with every star, its results in the save database; its water stays in the
// level while nobody touches it, and the same script started ten seconds late still wins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <DatabaseBuilder.h>

#include "LevelPlay.h"

using PondleTest::LevelOutcome;
using PondleTest::ShippedLevel;

namespace
{
    const int SECONDS = 60;
    /// No shipped level needs longer than this to be won, even with its script ten seconds late.
    const int MAX_FRAMES = 70 * SECONDS;
    /// How late the late script starts: a player who looks around before digging.
    const int LATE = 10 * SECONDS;
    /// How long the untouched level's water is watched, and how long it must then go on without being won.
    const int WATER_CHECK = 30 * SECONDS;
    const int UNTOUCHED = 60 * SECONDS;
    /// Water may splash this high over its highest source, a spout's mouth or the starting water.
    const float SPLASH = 2.0f;

    class ShippedLevels : public PondleTest::ShippedLevelFixture,
                          public ::testing::WithParamInterface<ShippedLevel>
    {
    protected:
        /// The level played by its script `delay` frames late; expects a win with every seed and collectible.
        LevelOutcome expectWon(int delay)
        {
            const std::vector<PondleTest::ScriptedTouch> script = PondleTest::winningScript(GetParam());
            EXPECT_FALSE(script.empty()) << "no touch script";
            const LevelOutcome outcome = PondleTest::playLevel(GetParam(), script, delay, MAX_FRAMES, MAX_FRAMES);
            EXPECT_TRUE(outcome.loaded);
            EXPECT_GE(outcome.endFrame, 0) << "the script did not end the level";
            EXPECT_TRUE(outcome.won) << "ended after " << outcome.endFrame << " frames, but lost";
            EXPECT_EQ(outcome.stars, 3) << "of " << outcome.seeds << " seeds";
            EXPECT_EQ(outcome.found, outcome.collectibles) << "collectibles found";
            return outcome;
        }

    };
}

TEST_P(ShippedLevels, AreWonWithEveryStarByTheirScripts)
{
    expectWon(0);
    if (GetParam().pack.empty())
        return; // a hidden level keeps no progress
    const std::string row = PondleTest::queryText(
        save(), "SELECT Stars || '|' || (BestScore > 0) || '|' || TimesFinished FROM LevelInfo WHERE Filename = '" +
                    GetParam().file + "'");
    EXPECT_EQ("3|1|1", row) << "stars, a best score and one finish";
}

TEST_P(ShippedLevels, WaterStaysInTheLevelUntouched)
{
    const LevelOutcome outcome = PondleTest::playLevel(GetParam(), {}, 0, UNTOUCHED, WATER_CHECK);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_FALSE(outcome.won) << "untouched, the level was won after " << outcome.endFrame << " frames";
    EXPECT_GE(outcome.waterKept * 100, outcome.waterSupply * 95)
        << outcome.waterKept << " of " << outcome.waterSupply << " water particles are still in the level after 30 s";
    if (outcome.waterSupply > 0)
    {
        EXPECT_LE(outcome.waterHighest, outcome.waterSource + SPLASH)
            << "water rose " << outcome.waterHighest - outcome.waterSource << " units above its highest source";
    }
}

TEST_P(ShippedLevels, WaterStaysForAScriptStartedLate)
{
    expectWon(LATE);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevels, ::testing::ValuesIn(PondleTest::shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });
