// Every level the game ships, played on the gameplay screen from its load to its end by its own recorded touch
// script and by its own rules: won with every star, its results in the save database; won too by a player who
// starts late or draws slower; not won with every star by the plans a player tries before thinking; its water
// stays in the level while nobody touches it. Its hint shows the winning strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <DatabaseBuilder.h>
#include <Pondle/Core/GameSettings.h>

#include "LevelContent.h"
#include "LevelPlay.h"
#include "NaivePlans.h"

using PondleTest::LevelOutcome;
using PondleTest::ShippedLevel;

namespace
{
    const int SECONDS = 60;
    /// No shipped level needs longer than this to be won, even with its script ten seconds late or played slower.
    const int MAX_FRAMES = 70 * SECONDS;
    /// The latest a player starts the winning play, looking around first: every whole second up to it.
    const int LATEST_START = 10;
    /// How much slower than its script a player's hand may draw the winning strokes.
    const float SLOWER_HAND = 1.5f;
    /// How long the untouched level's water is watched, and how long it must then go on without being won.
    const int WATER_CHECK = 30 * SECONDS;
    const int UNTOUCHED = 60 * SECONDS;
    /// How long a naive plan is given to win: as long as the untouched level.
    const int NAIVE_FRAMES = 60 * SECONDS;
    /// Water may splash this high over its highest source, a spout's mouth or the starting water.
    const float SPLASH = 2.0f;
    /// The first levels of each storyline's first pack may be won by the obvious move: any of them can be a
    /// player's first level.
    const int EASY_FIRST_LEVELS = 3;

    class ShippedLevels : public PondleTest::ShippedLevelFixture,
                          public ::testing::WithParamInterface<ShippedLevel>
    {
    protected:
        /// The level played by `script`; expects a win with every seed and collectible.
        LevelOutcome expectWon(const std::vector<PondleTest::ScriptedTouch>& script, int delay)
        {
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
    expectWon(PondleTest::winningScript(GetParam()), 0);
    EXPECT_EQ(PondleTest::storylineOf(GetParam()), Pondle::GameSettings::currentStoryline)
        << "the storyline the results were written under";
    if (GetParam().pack.empty())
        return; // a hidden level keeps no progress
    const std::string row = PondleTest::queryText(
        save(), "SELECT Stars || '|' || (BestScore > 0) || '|' || TimesFinished FROM LevelInfo WHERE Filename = '" +
                    GetParam().file + "'");
    EXPECT_EQ("3|1|1", row) << "stars, a best score and one finish";
}

TEST_P(ShippedLevels, AreWonWhenStartedAnyWholeSecondUpToTenSecondsLate)
{
    const std::vector<PondleTest::ScriptedTouch> script = PondleTest::winningScript(GetParam());
    for (int late = 1; late <= LATEST_START; ++late)
    {
        SCOPED_TRACE("started " + std::to_string(late) + " s late");
        expectWon(script, late * SECONDS);
    }
}

TEST_P(ShippedLevels, AreWonByAHandOneAndAHalfTimesSlower)
{
    expectWon(PondleTest::slowed(PondleTest::winningScript(GetParam()), SLOWER_HAND), 0);
}

TEST_P(ShippedLevels, AreNotWonWithEveryStarByANaivePlan)
{
    const ShippedLevel& level = GetParam();
    const bool firstPack = level.packIndex == 0;
    if (firstPack && level.indexInPack < EASY_FIRST_LEVELS)
        GTEST_SKIP() << "one of the first levels of its storyline's first pack, which may be won by the obvious move";
    for (const PondleTest::NaivePlan& plan : PondleTest::naivePlans())
    {
        const LevelOutcome outcome = PondleTest::playLevelForEveryStar(
            level, [&](PondleTest::PlayedScreen& screen) { return plan.make(PondleTest::levelFeatures(screen)); },
            NAIVE_FRAMES);
        ASSERT_TRUE(outcome.loaded);
        EXPECT_FALSE(outcome.won && outcome.stars == 3)
            << "won with every star after " << outcome.endFrame << " frames by " << plan.name;
    }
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
    std::ifstream file(PondleTest::levelContentFile(GetParam().file + "_hints.xml"));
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

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevels, ::testing::ValuesIn(PondleTest::shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });
