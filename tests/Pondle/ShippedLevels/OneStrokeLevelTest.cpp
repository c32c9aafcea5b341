// The tenth level of the main storyline's first pack is the one the one-stroke achievement is decided on: its
// winning script is a single stroke, and played on the gameplay screen it earns the achievement, read back from the
// save database.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <Pondle/Core/GameConstants.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

namespace
{
    class OneStrokeLevel : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// The level at the achievement's place: the main storyline's first level pack, its tenth level.
        static PondleTest::ShippedLevel achievementLevel()
        {
            const std::string firstPack = PondleTest::firstLevel().pack;
            for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
                if (level.storyline == PondleConstants::ST_Pondle && level.pack == firstPack &&
                    level.indexInPack == PondleConstants::SINGLECUT_ACHIEVEMENT_LEVEL_INDEX)
                    return level;
            return PondleTest::ShippedLevel();
        }
    };
}

TEST_F(OneStrokeLevel, IsWonByOneStrokeThatEarnsTheAchievement)
{
    const PondleTest::ShippedLevel level = achievementLevel();
    ASSERT_FALSE(level.name.empty()) << "the first pack has no tenth level";
    std::set<int> fingers;
    for (const PondleTest::ScriptedTouch& touch : PondleTest::winningScript(level))
        fingers.insert(touch.finger);
    EXPECT_EQ(1u, fingers.size()) << "strokes in " << level.name << "'s winning script";
    EXPECT_TRUE(PondleTest::earnsByItsScript(level.name, "ACH_CONFIDENCE"));
}
