// The shipped levels' achievement cases read what a real play wrote to the save: finding a collectible earns
// "How'd that get there?", and a level without one earns nothing of the kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <Pondle/Core/GameConstants.h>

#include "LevelAchievements.h"
#include "LevelMap.h"
#include "LevelPlay.h"

namespace
{
    const char* const FOUND_ONE = "ACH_HOWD_THAT_GET_THERE";

    /// The first level of a main or second storyline's level pack (the storylines that report achievements)
    /// that does or does not hold a collectible.
    PondleTest::ShippedLevel levelWithCollectible(bool holdsOne)
    {
        std::vector<std::string> problems;
        const std::vector<PondleTest::LevelMap> maps = PondleTest::contentLevelMaps(problems);
        for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
        {
            if (!level.inLevelPack || level.storyline == PondleConstants::ST_Vexo)
                continue;
            const auto map = std::find_if(maps.begin(), maps.end(),
                                          [&](const PondleTest::LevelMap& m) { return m.path == level.file; });
            if (map == maps.end())
                continue;
            const bool holds = std::any_of(map->features.begin(), map->features.end(),
                                           [](const PondleTest::MapFeature& f) { return f.kind == "collectible"; });
            if (holds == holdsOne)
                return level;
        }
        return PondleTest::ShippedLevel();
    }

    class ShippedLevelAchievements : public PondleTest::ShippedLevelFixture
    {
    };
}

TEST_F(ShippedLevelAchievements, AreReadBackFromTheSaveAfterALevelsWinningPlay)
{
    const PondleTest::ShippedLevel with = levelWithCollectible(true);
    ASSERT_FALSE(with.file.empty()) << "no level of the first two storylines holds a collectible";
    EXPECT_TRUE(PondleTest::earnsByItsScript(with.name, FOUND_ONE));
    EXPECT_FALSE(PondleTest::earnsByItsScript(with.name, FOUND_ONE)) << "earned before the second play";
}

TEST_F(ShippedLevelAchievements, AreNotEarnedByALevelThatDoesNotMeetTheirCondition)
{
    const PondleTest::ShippedLevel without = levelWithCollectible(false);
    ASSERT_FALSE(without.file.empty());
    EXPECT_FALSE(PondleTest::earnsByItsScript(without.name, FOUND_ONE));
    EXPECT_EQ(0.0f, PondleTest::savedAchievementPercent(FOUND_ONE));
    EXPECT_FALSE(PondleTest::earnsByItsScript("no_such_level", FOUND_ONE));
    EXPECT_FALSE(PondleTest::earnsByItsScript(without.name, "ACH_NO_SUCH_ACHIEVEMENT"));
}
