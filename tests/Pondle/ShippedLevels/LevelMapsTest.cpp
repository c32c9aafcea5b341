// Every level is its own map: no two level maps of the content tree are near-copies of each other, and no two
// place their goal alike (the measure is described in MapLikeness.h). The maps are read from the generated grid
// images and level files, so downloadable packs' levels in the content tree are compared too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <Pondle/World/Materials.h>

#include "LevelPlay.h"
#include "MapLikeness.h"

using PondleTest::LevelMap;
using PondleTest::MapFeature;

namespace
{
    /// A level drawn as the content draws them: a frame of rock around dirt, an empty room of `room` cells
    /// square with its top left at (x, y), and its objects.
    LevelMap drawnLevel(int x, int y, int room, std::vector<MapFeature> features)
    {
        LevelMap map;
        map.columns = 80;
        map.rows = 120;
        map.cells.assign(80 * 120, PondleConstants::PE_Dirt);
        for (int row = 0; row < map.rows; ++row)
            for (int column = 0; column < map.columns; ++column)
            {
                unsigned char& cell = map.cells[static_cast<size_t>(row * map.columns + column)];
                if (column < 4 || column >= 76 || row >= 116)
                    cell = PondleConstants::PE_Rock;
                else if (column >= x && column < x + room && row >= y && row < y + room)
                    cell = PondleConstants::PE_Empty;
            }
        map.features = std::move(features);
        return map;
    }

    MapFeature feature(const std::string& kind, int column, int row, bool goal = false)
    {
        MapFeature placed;
        placed.kind = kind;
        placed.column = column;
        placed.row = row;
        placed.goal = goal;
        return placed;
    }

    std::vector<MapFeature> goalAt(int column, int row)
    {
        return {feature("spout intake.hs", column, row, true), feature("generator", column - 20, row - 4),
                feature("portal", column + 20, row - 6)};
    }

    std::vector<MapFeature> with(std::vector<MapFeature> features, const std::vector<MapFeature>& more)
    {
        features.insert(features.end(), more.begin(), more.end());
        return features;
    }

    std::string shortName(const LevelMap& map) { return map.path.substr(map.path.find_last_of('/') + 1); }
}

TEST(MapLikeness, ARetouchedCopyIsANearCopyAndANewDrawingIsNot)
{
    const std::vector<MapFeature> seeds = {feature("star", 20, 40), feature("star", 40, 60), feature("star", 60, 80)};
    const LevelMap level = drawnLevel(10, 10, 30, with(goalAt(40, 110), seeds));
    // Two seeds moved, and a few cells of the room dug further.
    LevelMap retouched = drawnLevel(10, 10, 30, with(goalAt(40, 110), {seeds[0], feature("star", 30, 50),
                                                                      feature("star", 50, 90)}));
    for (int column = 40; column < 44; ++column)
        retouched.cells[static_cast<size_t>(20 * 80 + column)] = PondleConstants::PE_Empty;
    // The same kinds of thing drawn anew: another room, the seeds and the goal elsewhere.
    const LevelMap redrawn =
        drawnLevel(40, 50, 30, with(goalAt(30, 100), {feature("star", 60, 20), feature("star", 15, 70),
                                                      feature("star", 50, 30)}));
    // Only the goal where the first level has it.
    const LevelMap sameGoal = drawnLevel(45, 60, 20, with(goalAt(41, 109), {feature("star", 70, 20)}));
    const std::vector<LevelMap> maps = {level, retouched, redrawn, sameGoal, drawnLevel(0, 0, 0, {}),
                                        drawnLevel(0, 0, 0, {})};
    const std::vector<unsigned char> usual = PondleTest::usualCells(maps);

    const PondleTest::MapLikeness copy = PondleTest::likeness(level, retouched, usual);
    EXPECT_TRUE(PondleTest::nearCopies(copy)) << copy.drawn << " drawn alike, " << copy.features << " features";
    EXPECT_TRUE(copy.goalAlike);
    const PondleTest::MapLikeness fresh = PondleTest::likeness(level, redrawn, usual);
    EXPECT_FALSE(PondleTest::nearCopies(fresh)) << fresh.drawn << " drawn alike, " << fresh.features << " features";
    EXPECT_FALSE(fresh.goalAlike);
    const PondleTest::MapLikeness goal = PondleTest::likeness(level, sameGoal, usual);
    EXPECT_FALSE(PondleTest::nearCopies(goal));
    EXPECT_TRUE(goal.goalAlike) << "the goal one cell away";
}

class ShippedLevelMaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::string> problems;
        maps = PondleTest::contentLevelMaps(problems);
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
        usual = PondleTest::usualCells(maps);
    }

    std::vector<LevelMap> maps;
    std::vector<unsigned char> usual;
};

TEST_F(ShippedLevelMaps, AreReadForEveryShippedLevel)
{
    for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
        EXPECT_TRUE(std::any_of(maps.begin(), maps.end(), [&](const LevelMap& map) { return map.path == level.file; }))
            << level.name;
}

TEST_F(ShippedLevelMaps, AreNoNearCopiesOfEachOther)
{
    for (size_t i = 0; i < maps.size(); ++i)
        for (size_t j = i + 1; j < maps.size(); ++j)
        {
            const PondleTest::MapLikeness alike = PondleTest::likeness(maps[i], maps[j], usual);
            EXPECT_FALSE(PondleTest::nearCopies(alike))
                << shortName(maps[i]) << " and " << shortName(maps[j]) << " are drawn "
                << static_cast<int>(alike.drawn * 100) << " % alike, with " << static_cast<int>(alike.features * 100)
                << " % of their features alike";
        }
}

TEST_F(ShippedLevelMaps, PlaceNoTwoGoalsAlike)
{
    for (size_t i = 0; i < maps.size(); ++i)
        for (size_t j = i + 1; j < maps.size(); ++j)
            EXPECT_FALSE(PondleTest::likeness(maps[i], maps[j], usual).goalAlike)
                << shortName(maps[i]) << " and " << shortName(maps[j])
                << " have their goal intake, generator and portal at the same cells";
}
