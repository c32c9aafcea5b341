// Finds counted over the whole album, in a real play of Reed Bridge, which buries the reed flute: the save holds
// the other finds as earlier plays would have left them; "Treasure Hunter" (more than nine found) and the level the
// flute's album row opens once complete are read back from it afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/IO/DatabaseManager.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

namespace
{
    const int SAVE_DATABASE = 1000;
    const char* const LEVEL = "river_09";
    const char* const ITS_FIND = "reed_flute";
    const char* const TREASURE_HUNTER = "ACH_TREASURE_HUNTER";
    /// The level the album row of the reed flute opens once all three of its finds are in.
    const char* const ROW_REWARD = "/Pondle/Levels/Pondle/bonus_03";

    class AlbumFindsLevel : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// Marks `finds` found, as earlier plays would have.
        static void findBefore(const std::vector<std::string>& finds)
        {
            for (const std::string& find : finds)
                ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(SAVE_DATABASE, "CollectibleInfo", "Unlocked = 1",
                                                                  "BaseName = ?", {Kelvane::DatabaseValue(find)}));
        }

        static int found(const std::string& condition = "1")
        {
            return Kelvane::DatabaseManager::numResults(SAVE_DATABASE, "ID", "CollectibleInfo",
                                                        "Unlocked = 1 AND " + condition);
        }

        static bool rewardUnlocked()
        {
            return Kelvane::DatabaseManager::sumColAsInt(SAVE_DATABASE, "Unlocked", "LevelInfo", "Filename = ?",
                                                         {Kelvane::DatabaseValue(ROW_REWARD)}) == 1;
        }
    };
}

// Nine found before, among them the flute's two row-mates: the flute is the tenth, and completes its row.
TEST_F(AlbumFindsLevel, TheTenthFindEarnsTreasureHunterAndItsFullRowOpensItsLevel)
{
    findBefore({"starfish_red", "leaf_maple", "acorn_brown", "feather_blue", "col_brellin", "pine_cone",
                "arrowhead_flint", "scale_trout", "col_pondle_shorts"});
    ASSERT_EQ(9, found());
    ASSERT_FALSE(rewardUnlocked());
    EXPECT_TRUE(PondleTest::earnsByItsScript(LEVEL, TREASURE_HUNTER));
    EXPECT_EQ(1, found("BaseName = '" + std::string(ITS_FIND) + "'"));
    EXPECT_EQ(10, found());
    EXPECT_TRUE(rewardUnlocked());
}

// Eight found before, one of them of the flute's row: the ninth find earns nothing, and its row stays one short.
TEST_F(AlbumFindsLevel, TheNinthFindEarnsNothingAndAnIncompleteRowOpensNothing)
{
    findBefore({"shell_spiral", "pebble_blue", "starfish_red", "leaf_maple", "acorn_brown", "col_brellin",
                "pine_cone", "scale_trout"});
    EXPECT_FALSE(PondleTest::earnsByItsScript(LEVEL, TREASURE_HUNTER));
    EXPECT_EQ(9, found());
    EXPECT_EQ(0.0f, PondleTest::savedAchievementPercent(TREASURE_HUNTER));
    EXPECT_FALSE(rewardUnlocked());
}
