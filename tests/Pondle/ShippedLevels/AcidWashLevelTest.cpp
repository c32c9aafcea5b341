// Kettle, Bramble Hollow's ninth level, is where a player can break a goal with the wrong fluid on purpose: its
// steam goal's kettle stands under the pool, and a dig through the kettle's lid lets the acid in it onto the goal,
// which breaks it. The twentieth goal so broken earns "Acid Wash", read back from the save database; the level's
// own winning script breaks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/IO/DatabaseManager.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

namespace
{
    const int SAVE_DATABASE = 1000;
    const char* const LEVEL = "bramble_09";
    const char* const ACID_WASH = "ACH_ACID_WASH";
    const float EARNED = 100.0f;
    const int MAX_FRAMES = 30 * 60;

    class AcidWashLevel : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// Sets the count of goals broken by a wrong fluid, as earlier plays would have left it.
        static void setProgress(int progress)
        {
            ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(SAVE_DATABASE, "Achievements",
                                                              "Progress = " + std::to_string(progress), "ID = ?",
                                                              {Kelvane::DatabaseValue(ACID_WASH)}));
        }

        static int progress()
        {
            return Kelvane::DatabaseManager::sumColAsInt(SAVE_DATABASE, "Progress", "Achievements", "ID = ?",
                                                         {Kelvane::DatabaseValue(ACID_WASH)});
        }

        /// One finger digging straight down from under the middle of the pool through the kettle's lid of dirt onto
        /// the intake (the map's columns 22 to 23, rows 12 to 20, as fractions of the view).
        static std::vector<PondleTest::ScriptedTouch> digThroughTheLid()
        {
            const float x = 45.5f / 80.0f;
            std::vector<PondleTest::ScriptedTouch> script;
            for (int cell = 25; cell <= 41; ++cell)
                script.push_back({70 + cell - 25, 1, cell == 25 ? 'd' : 'm', {x, (cell + 0.5f) / 120.0f}});
            script.push_back({70 + 17, 1, 'u', {x, 41.5f / 120.0f}});
            return script;
        }
    };
}

TEST_F(AcidWashLevel, DiggingThroughTheKettlesLidLetsItsAcidBreakTheGoalForTheTwentiethWash)
{
    setProgress(19);
    const PondleTest::LevelOutcome outcome =
        PondleTest::playLevel(PondleTest::shippedLevel(LEVEL), digThroughTheLid(), 0, MAX_FRAMES, MAX_FRAMES);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_GE(outcome.endFrame, 0) << "the broken goal ends the level";
    EXPECT_FALSE(outcome.won);
    EXPECT_EQ(20, progress());
    EXPECT_FLOAT_EQ(EARNED, PondleTest::savedAchievementPercent(ACID_WASH));
}

TEST_F(AcidWashLevel, ItsWinningScriptBreaksNoGoal)
{
    setProgress(19);
    EXPECT_FALSE(PondleTest::earnsByItsScript(LEVEL, ACID_WASH));
    EXPECT_EQ(19, progress());
}
