// Every level the game ships, played on the gameplay screen from its load to its end by its own recorded touch
// script and by its own rules: won with every star, its results in the save database; its water stays in the
// level while nobody touches it, and the same script started ten seconds late still wins. Its hint shows the
// winning strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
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

// The hint is the winning play: a step for each finger of the script, in order, each starting where that finger
// goes down (the level's 80 x 120 cells of 0.8 units fill the view, centred, y up).
TEST_P(ShippedLevels, HintsShowTheirWinningStrokes)
{
    std::ifstream file(std::string(PONDLE_CONTENT_DIR) + GetParam().file + "_hints.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string hint = text.str();
    std::vector<Kelvane::Vector2> stepStarts;
    const std::regex firstTouch("<Step>[\\s\\S]*?PrevPos=\"([-0-9.e]+) ([-0-9.e]+)\"");
    for (auto match = std::sregex_iterator(hint.begin(), hint.end(), firstTouch); match != std::sregex_iterator();
         ++match)
        stepStarts.emplace_back(std::stof((*match)[1]) / 0.8f / 80.0f + 0.5f,
                                0.5f - std::stof((*match)[2]) / 0.8f / 120.0f);
    std::vector<Kelvane::Vector2> fingerDowns;
    for (const PondleTest::ScriptedTouch& touch : PondleTest::winningScript(GetParam()))
        if (touch.phase == 'd')
        {
            fingerDowns.resize(std::max<size_t>(fingerDowns.size(), size_t(touch.finger)));
            fingerDowns[size_t(touch.finger - 1)] = touch.fraction;
        }
    ASSERT_FALSE(fingerDowns.empty());
    ASSERT_EQ(stepStarts.size(), fingerDowns.size()) << "a step for each finger";
    for (size_t i = 0; i < stepStarts.size(); ++i)
    {
        EXPECT_NEAR(stepStarts[i].x, fingerDowns[i].x, 1e-3f) << "step " << i + 1;
        EXPECT_NEAR(stepStarts[i].y, fingerDowns[i].y, 1e-3f) << "step " << i + 1;
    }
}

TEST_P(ShippedLevels, WaterStaysForAScriptStartedLate)
{
    expectWon(LATE);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevels, ::testing::ValuesIn(PondleTest::shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });
