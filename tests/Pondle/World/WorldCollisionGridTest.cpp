#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

struct ErosionCase
{
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST(WorldCollisionGridTest, ErosionClearsLoneAndThinMaterialAndOpensEnclosedHoles)
{
    const ErosionCase cases[] = {
        {"a lone dirt cell", {".....", ".....", "..d..", ".....", "....."},
         {".....", ".....", ".....", ".....", "....."}},
        {"a lone rock cell", {".....", ".....", "..r..", ".....", "....."},
         {".....", ".....", ".....", ".....", "....."}},
        {"lone coal and algae; coal beside coal stays", {"......", ".c....", "...cc.", ".a....", "......"},
         {"......", "......", "...cc.", "......", "......"}},
        {"an isolated 2 x 2 dirt block", {"......", "......", "..dd..", "..dd..", "......", "......"},
         {"......", "......", "......", "......", "......", "......"}},
        {"an enclosed one-cell hole opens to 3 x 3",
         {"rrrrrrr", "rdddddr", "rdddddr", "rdd.ddr", "rdddddr", "rdddddr", "rrrrrrr"},
         {"rrrrrrr", "rdddddr", "rd...dr", "rd...dr", "rd...dr", "rdddddr", "rrrrrrr"}},
        {"a solid mass is left alone", {"rrrrr", "rdddr", "rdddr", "rdddr", "rrrrr"},
         {"rrrrr", "rdddr", "rdddr", "rdddr", "rrrrr"}},
    };
    for (const ErosionCase& c : cases)
    {
        DrawnLevel level(c.before);
        level.erodeAll();
        EXPECT_EQ(level.drawn(), c.after) << c.name;
    }
}

TEST(WorldCollisionGridTest, ErodedCellsLeaveTheirCollectionsAndMarkTheirBlock)
{
    DrawnLevel level({"......", "......", "..dd..", "..dd..", "......", "......"});
    level.world.mDirtCells[GridCell(2, 2)] = 1;
    level.erodeAll();
    EXPECT_EQ(level.world.mDirtCells.count(GridCell(2, 2)), 0u);
    EXPECT_EQ(level.world.getBlockRedrawMarks()->at(0, 0), 1);
    EXPECT_EQ(level.grid().at(2, 2).collisionStatus, World::CS_Open);
}

TEST(WorldCollisionGridTest, TheNearestCellOfAStatusIsSoughtRingByRingInAFixedOrder)
{
    struct SearchCase
    {
        std::vector<GridCell> edges;
        int radius;
        GridCell found;
    };
    const GridCell centre(4, 4);
    const SearchCase cases[] = {
        {{GridCell(3, 5), GridCell(5, 4)}, 2, GridCell(5, 4)},
        {{GridCell(3, 3), GridCell(5, 3)}, 2, GridCell(5, 3)},
        {{GridCell(4, 3), GridCell(5, 3)}, 2, GridCell(4, 3)},
        {{GridCell(3, 4), GridCell(4, 5)}, 2, GridCell(3, 4)},
        {{GridCell(6, 6)}, 2, centre},                 // only the eight neighbours at radius 2
        {{GridCell(6, 6)}, 3, GridCell(6, 6)},
        {{GridCell(5, 4)}, 1, centre},                 // below radius 2: the cell itself
        {{}, 4, centre},
    };
    for (const SearchCase& c : cases)
    {
        DrawnLevel level(std::vector<std::string>(9, "dddddddd"));
        for (const GridCell& edge : c.edges)
            level.grid().at(edge).collisionStatus = World::CS_Edge;
        EXPECT_EQ(level.world._getClosestGridCellFromColStatus(level.grid(), centre, c.radius, World::CS_Edge),
                  c.found)
            << c.edges.size() << " edges, radius " << c.radius;
    }
    DrawnLevel level({"rd", ".."});
    EXPECT_EQ(level.world.getMaterialForPosition(level.grid(), level.world.getGrid()->getCellPos(GridCell(1, 0))),
              MT_Dirt);
    EXPECT_EQ(level.world.getMaterialForPosition(level.grid(), Kelvane::Vector2(-100.0f, 100.0f)), MT_Rock);
}
