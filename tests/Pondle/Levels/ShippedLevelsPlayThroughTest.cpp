// Every level the game ships played on the gameplay screen from its load to its end by the level's own recorded
// touch script, given to the screen's finger input frame by frame at the fixed step, and won by the level's own
// rules; the save database then holds the level's stars, best score and finish count. A script's stroke passes
// through every star seed's hollow, so each seed fills and the level earns a star for it.
#include <gtest/gtest.h>

#include <DatabaseBuilder.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

#include "ShippedLevelPlay.h"

namespace
{
    /// No shipped level needs longer than this to be won.
    const int MAX_FRAMES = 60 * 45;

    class ShippedLevelsPlayThroughTest : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// How a played level ended.
        struct Outcome
        {
            int frames = -1; ///< -1: it never ended
            bool won = false;
            int stars = 0;   ///< the stars the screen counted at the end
            int seeds = 0;   ///< the star seeds the level holds
        };

        /// Plays `level` by its script.
        Outcome play(const PondleTest::ShippedLevel& level)
        {
            Outcome outcome;
            PondleTest::ScriptedLevelPlay play;
            const bool started = play.start(level);
            EXPECT_TRUE(started) << "no touch script, or the level did not load";
            if (!started)
                return outcome;
            // Counted at the start: a full seed fades out and leaves the world.
            outcome.seeds = static_cast<int>(play.screen().getWorld()->mStarSeeds.size());
            while (play.frames() < MAX_FRAMES)
            {
                play.frame();
                if (play.screen().mGameEnded)
                {
                    Pondle::GameState* rules = play.screen().getWorld()->getGameState();
                    outcome.won = rules && rules->isGameWon() && !rules->isGameOver();
                    outcome.frames = play.frames() - 1;
                    outcome.stars = play.screen().mStars;
                    return outcome;
                }
            }
            return outcome;
        }
    };
}

TEST_F(ShippedLevelsPlayThroughTest, EveryShippedLevelIsWonByItsTouchScriptAndItsProgressIsSaved)
{
    const std::vector<PondleTest::ShippedLevel> levels = PondleTest::shippedLevels();
    ASSERT_GE(levels.size(), 17u);
    for (const PondleTest::ShippedLevel& level : levels)
    {
        SCOPED_TRACE(level.file);
        const Outcome outcome = play(level);
        ASSERT_GE(outcome.frames, 0) << "the script did not end the level";
        EXPECT_TRUE(outcome.won) << "ended after " << outcome.frames << " frames, but lost";
        EXPECT_GT(outcome.seeds, 0);
        EXPECT_EQ(outcome.stars, outcome.seeds) << "a star for each seed the script waters";
        const std::string row = PondleTest::queryText(
            save(), "SELECT Stars || '|' || (BestScore > 0) || '|' || TimesFinished FROM LevelInfo WHERE Filename = '" +
                        level.file + "'");
        EXPECT_EQ(std::to_string(outcome.stars) + "|1|1", row) << "stars, a best score and one finish";
    }
}
