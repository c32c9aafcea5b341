/*
 * Draws small levels as rows of letters, one letter a cell, runs erosion, edge finding and cell
 * search over them, and compares the grid with results written out by hand. Cells are named
 * (column, row) with row 0 at the top, and each DrawnLevel brings a world of its own, so no case
 * inherits cells from another. Edge masks are read after fillEdges(); the cloud grid is reset,
 * opened, given its masks and then smoothed, in that order. The last test reads a world through
 * its ObjectWorld services and checks that they end with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Pondle/World/WorldObjectServices.h>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

// Both drawings list the rows from the top, with '.' for an empty cell. They are compared whole,
// so a cell changed anywhere in the level fails the case, not just one near the interesting spot.
struct ErosionCase
{
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST(WorldCollisionGridTest, ErosionClearsLoneAndThinMaterialAndOpensEnclosedHoles)
{
    // The 2 x 2 block goes completely even though each of its cells touches the other three. The
    // hole at (3, 3) clears columns and rows 2 to 4, which leaves a layer of dirt one cell thick
    // between the opening and the rock frame. That layer and the cells on the grid's border stay.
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
    // Entered by hand so that the check below has something to lose: erosion must erase the key
    // itself, as count() would still give 1 for an entry merely set to 0.
    level.world.terrain().mDirtCells[GridCell(2, 2)] = 1;
    level.erodeAll();
    EXPECT_EQ(level.world.terrain().mDirtCells.count(GridCell(2, 2)), 0u);
    EXPECT_EQ(level.world.terrain().getBlockRedrawMarks()->at(0, 0), 1);
    EXPECT_EQ(level.grid().at(2, 2).collisionStatus, Pondle::CS_Open);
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
    // A side neighbour wins over a corner: (5, 4) beats (3, 5), and (4, 3) beats (5, 3). Among
    // equals the order is fixed too: the upper right corner comes before the upper left, and left
    // before below. The radius is exclusive, so radius 3 reaches the cells two steps away, such as
    // (6, 6), and radius 2 does not. The centre comes back when nothing is found.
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
        // Solid dirt, 8 columns by 9 rows. The edge status is written straight into the listed
        // cells and no edge pass runs, so these are the only matches the search can meet.
        DrawnLevel level(std::vector<std::string>(9, "dddddddd"));
        for (const GridCell& edge : c.edges)
            level.grid().at(edge).collisionStatus = Pondle::CS_Edge;
        EXPECT_EQ(level.world.terrain().getClosestGridCellFromColStatus(level.grid(), centre, c.radius, Pondle::CS_Edge),
                  c.found)
            << c.edges.size() << " edges, radius " << c.radius;
    }
    DrawnLevel level({"rd", ".."});
    EXPECT_EQ(level.world.getMaterialForPosition(level.grid(), level.world.getGrid()->getCellPos(GridCell(1, 0))),
              MT_Dirt);
    // A position outside the grid counts as rock, so callers get a solid material there and not an
    // empty one.
    EXPECT_EQ(level.world.getMaterialForPosition(level.grid(), Kelvane::Vector2(-100.0f, 100.0f)), MT_Rock);
}

TEST(WorldCollisionGridTest, EachMaterialsThreeEdgeMasksSayWhichNeighboursItMeets)
{
    struct MaskCase
    {
        char cell;
        char neighbour; // above the cell; the other three sides are the cell's own material
        int smoothing;
        int outline;
        int collision;
    };
    // The bit for the side above is 1, so a mask is 1 if the cell has an edge towards that
    // neighbour and 0 if not. The relation is not symmetric: rock under dirt has a smoothing edge
    // and an outline, dirt under rock has neither, so one side of the border draws it. Collision
    // edges appear only towards empty cells and algae, and algae has none of its own.
    const MaskCase cases[] = {
        {'d', '.', 1, 1, 1}, {'d', 'a', 1, 1, 1}, {'d', 'c', 1, 1, 0}, {'d', 'r', 0, 0, 0},
        {'r', '.', 1, 1, 1}, {'r', 'd', 1, 1, 0}, {'r', 'i', 1, 0, 0}, {'r', 's', 1, 0, 0},
        {'i', '.', 1, 1, 1}, {'i', 'd', 1, 1, 0}, {'i', 'r', 1, 1, 0}, {'i', 's', 0, 0, 0},
        {'a', '.', 0, 1, 0}, {'a', 'd', 0, 0, 0},
        {'c', '.', 1, 1, 1}, {'c', 'r', 1, 1, 0},
        {'s', '.', 1, 1, 1}, {'s', 'd', 1, 1, 0},
        {'.', 'd', 0, 0, 0},
    };
    for (const MaskCase& c : cases)
    {
        // Three columns and four rows keep the cell under test away from the border: left, right
        // and below it lies its own material, so just the neighbour above can set a bit.
        const std::string own(3, c.cell);
        DrawnLevel level({own, std::string{c.cell, c.neighbour, c.cell}, own, own});
        // The cell under test is (1, 2), its neighbour above (1, 1).
        level.fillEdges();
        const World::MaterialInfo& info = level.grid().at(1, 2);
        const std::string name = std::string(1, c.cell) + " under " + c.neighbour;
        EXPECT_EQ(info.smoothingEdges, c.smoothing) << name;
        EXPECT_EQ(info.outlineEdges, c.outline) << name;
        EXPECT_EQ(info.collisionEdges, c.collision) << name;
    }
    // Neighbours outside the grid never count: a lone cell of a one-cell grid faces nothing.
    DrawnLevel lone({"d"});
    lone.fillEdges();
    EXPECT_EQ(lone.grid().at(0, 0).smoothingEdges, 0);
}

TEST(WorldCollisionGridTest, TheCloudGridIsRockButWhereCloudsOpenIt)
{
    // The drawing only supplies a world. The cloud grid has its own dimensions, which is why cells
    // up to (40, 40) can be used with a level of 4 x 2.
    DrawnLevel level({"....", "...."});
    Pondle::IndexGrid<World::MaterialInfo>& cloud = *level.world.terrain().getCloudCollisionGrid();
    level.world.terrain().resetCollisionCloudGrid(cloud, GridCell(20, 20), GridCell(40, 40));
    EXPECT_EQ(cloud.at(15, 15).material, MT_Rock) << "the region grows by five cells";
    EXPECT_EQ(cloud.at(15, 15).cloudFlag, 1);
    EXPECT_EQ(cloud.at(14, 15).material, MT_Empty) << "and no further";
    // Opens columns and rows 28 to 33, as a cloud would. Cell (27, 30) is then rock with rock
    // above, below and to its left, and open space only at (28, 30), hence the single D_Right bit
    // expected below.
    for (int y = 28; y < 34; ++y)
        for (int x = 28; x < 34; ++x)
        {
            World::MaterialInfo& info = cloud.at(x, y);
            info.material = MT_Empty;
            info.collisionStatus = Pondle::CS_Open;
            info.dirty = true;
        }
    level.world.terrain().calculateCollisionCloudGrid(cloud, GridCell(20, 20), GridCell(40, 40));
    EXPECT_EQ(cloud.at(27, 30).collisionEdges, Pondle::Terrain::D_Right) << "rock beside the opening faces it";
    std::vector<Pondle::Terrain::Vertex> fill;
    std::vector<Pondle::Terrain::Vertex> edge;
    // Works on the same region as the two calls before it. The rim cell must end as an edge, while
    // (30, 30), surrounded by open cells, keeps the status written above.
    level.world.terrain().processSmoothingStripsForCloudGrid(cloud, GridCell(20, 20), GridCell(40, 40), MT_Rock,
                                                    Pondle::Terrain::ConsiderSameAll(), Pondle::Terrain::ET_Collision, fill, edge,
                                                    Pondle::Terrain::SP_Collision, -1);
    EXPECT_EQ(cloud.at(27, 30).collisionStatus, Pondle::CS_Edge);
    EXPECT_EQ(cloud.at(27, 30).edgeMaterial, MT_Rock);
    EXPECT_EQ(cloud.at(30, 30).collisionStatus, Pondle::CS_Open);
    EXPECT_TRUE(fill.empty() && edge.empty()) << "the cloud outline only collides";
}

TEST(WorldObjectServicesTest, LevelObjectsReachTheRunningWorldThroughTheirSeam)
{
    {
        // The inner block ends the world's life before the final check, which needs current() to
        // be asked again after the destructor has run.
        DrawnLevel level({"rd", ".."});
        Pondle::ObjectWorld* services = Pondle::ObjectWorld::current();
        ASSERT_EQ(services, level.world.getObjectServices());
        const Pondle::Grid& geometry = *level.world.getGrid();
        EXPECT_EQ(services->materialAt(geometry.getCellPos(GridCell(0, 0))), MT_Rock);
        EXPECT_EQ(services->materialAt(geometry.getCellPos(GridCell(1, 0))), MT_Dirt);
        EXPECT_EQ(services->materialAt(geometry.getCellPos(GridCell(0, 1))), MT_Empty);
        EXPECT_EQ(services->cellSize(), Kelvane::Vector2(1.0f, 1.0f));
        // Addresses are compared, because the services must hand out the world's own list and not
        // a copy.
        EXPECT_EQ(&services->levelObjects(), &level.world.levelObjects().mObjects);
        EXPECT_EQ(services->spoutFluids(true), level.world.levelObjects().mTouchSpoutFluids);
        EXPECT_EQ(services->spoutFluids(false), level.world.levelObjects().mInfiniteSpoutFluids);
        EXPECT_EQ(services->fluidSimulation(), level.world.getFluidSimulation());
        EXPECT_FALSE(services->debugDrawing());
        // Changed after the services were fetched: they read the flag at each call and do not keep
        // its value from construction.
        level.world.mDebugDrawing = true;
        EXPECT_TRUE(services->debugDrawing());
        EXPECT_EQ(services->particleTextures(), &level.world.effects().textures());
        EXPECT_TRUE(services->toadstoolAchievementPending());
        services->clearToadstoolAchievementPending();
        EXPECT_FALSE(services->toadstoolAchievementPending()) << "once per level play";
    }
    EXPECT_EQ(Pondle::ObjectWorld::current(), nullptr) << "a world leaves no services behind";
}
