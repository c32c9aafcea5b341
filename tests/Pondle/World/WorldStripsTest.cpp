#include <gtest/gtest.h>

#include <LogCapture.h>

#include "WorldTestSupport.h"

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // What one strips pass over a whole drawn grid made; the world's last strip holds its final boundary.
    struct StripRun
    {
        std::vector<Pondle::Terrain::Vertex> fill;
        std::vector<Pondle::Terrain::Vertex> edge;
        std::vector<GridCell> cells;
        std::vector<Vector2> points;
        std::vector<int> corners;
    };

    template <typename Policy>
    StripRun walkAll(DrawnLevel& level, int material, Policy policy, Pondle::Terrain::EdgeTypeFlag edges, int flags)
    {
        StripRun run;
        level.fillEdges();
        level.world.terrain().processSmoothingStrips(level.grid(), GridCell(0, 0), GridCell(1000, 1000), material, policy,
                                            edges, run.fill, run.edge, flags, -1);
        for (const Pondle::Terrain::StripEntry& entry : level.world.terrain().lastStrip())
        {
            run.cells.push_back(entry.cell);
            run.corners.push_back(entry.cornerState);
        }
        run.points = level.world.terrain().lastStripPoints();
        return run;
    }

    std::vector<GridCell> row(int y, int x0, int x1)
    {
        std::vector<GridCell> cells;
        for (int x = x0; x <= x1; ++x)
            cells.emplace_back(x, y);
        return cells;
    }

    const int TRIANGLES_AND_OUTLINE = Pondle::Terrain::SP_Triangles | Pondle::Terrain::SP_Outline;
}

// Cell size 1 and the level centred on the origin: in a grid W wide and H tall, cell (x, y) spans x - W/2 to
// x + 1 - W/2 and H/2 - y - 1 to H/2 - y.

TEST(WorldStripsTest, AStraightOpenEdgeRunsLeftToRightWithoutCorners)
{
    DrawnLevel level({"........", "........", "rrrrrrrr", "rrrrrrrr"});
    const StripRun run = walkAll(level, MT_Rock, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing,
                                 Pondle::Terrain::SP_Triangles);
    EXPECT_EQ(run.cells, row(2, 0, 7));
    EXPECT_EQ(run.corners, std::vector<int>(8, Pondle::Terrain::SC_Recorded));
    EXPECT_EQ(run.points, (std::vector<Vector2>{Vector2(-4.0f, 0.0f), Vector2(4.0f, 0.0f)}));
    EXPECT_TRUE(run.fill.empty());
}

TEST(WorldStripsTest, AStepIsCutDiagonallyOverTheMaterialsSpan)
{
    struct StepCase
    {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Vector2> points;
    };
    const StepCase cases[] = {
        // The corner's run goes on along the lower surface: the cut ends five cells after the step.
        {"dirt, stepping down", {"................", "................", "dddddddd........", "dddddddddddddddd"},
         {Vector2(-8, 0), Vector2(0, 0), Vector2(5, -1), Vector2(8, -1)}},
        // Walking up to the step, the cut starts four cells before it and ends on the top's corner.
        {"dirt, stepping up", {"................", "................", "........dddddddd", "dddddddddddddddd"},
         {Vector2(-8, -1), Vector2(-5, -1), Vector2(0, 0), Vector2(8, 0)}},
        // Ice smooths over one cell only: the cut joins the step's corner to the next cell's.
        {"ice, stepping down", {"................", "................", "iiiiiiii........", "iiiiiiiiiiiiiiii"},
         {Vector2(-8, 0), Vector2(0, 0), Vector2(1, -1), Vector2(8, -1)}},
    };
    for (const StepCase& c : cases)
    {
        DrawnLevel level(c.rows);
        const int material = c.rows[3][0] == 'd' ? MT_Dirt : MT_Ice;
        const StripRun run =
            walkAll(level, material, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing, TRIANGLES_AND_OUTLINE);
        EXPECT_EQ(run.points, c.points) << c.name;
        ASSERT_EQ(run.fill.size(), 5u) << c.name << ": one triangle, its ends doubled";
        EXPECT_EQ(run.edge.size(), 2 * run.points.size() + 2) << c.name << ": a band with doubled ends";
        EXPECT_EQ(std::count(run.corners.begin(), run.corners.end(), Pondle::Terrain::SC_Corner), 1) << c.name;
    }
}

TEST(WorldStripsTest, AnIslandIsWalkedOnceAndItsPolylineCloses)
{
    DrawnLevel level({"........", "........", "..rrrr..", "..rrrr..", "..rrrr..", "........", "........"});
    const StripRun run = walkAll(level, MT_Rock, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing,
                                 Pondle::Terrain::SP_Triangles);
    const std::vector<GridCell> ring = {GridCell(2, 2), GridCell(3, 2), GridCell(4, 2), GridCell(5, 2),
                                        GridCell(5, 3), GridCell(5, 4), GridCell(4, 4), GridCell(3, 4),
                                        GridCell(2, 4), GridCell(2, 3)};
    EXPECT_EQ(run.cells, ring);
    // Round the rectangle and on past its start by the span, so the outline meets itself.
    const std::vector<Vector2> points = {Vector2(-2, 1.5f),  Vector2(2, 1.5f), Vector2(2, -1.5f), Vector2(-2, -1.5f),
                                         Vector2(-2, 1.5f), Vector2(2, 1.5f), Vector2(2, -0.5f)};
    EXPECT_EQ(run.points, points);
}

TEST(WorldStripsTest, OnlyADirtBoundaryGetsAnEndCapWhereItMeetsAnotherMaterial)
{
    DrawnLevel dirt({"..........", "..........", "dddddrrrrr", "dddddrrrrr"});
    const StripRun dirtRun =
        walkAll(dirt, MT_Dirt, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing, TRIANGLES_AND_OUTLINE);
    EXPECT_EQ(dirtRun.cells, row(2, 0, 5)) << "the rock cell where the dirt stops is the cap";
    EXPECT_EQ(dirtRun.points, (std::vector<Vector2>{Vector2(-5, 0), Vector2(1, 0)}));

    DrawnLevel rock({"..........", "..........", "rrrrrddddd", "rrrrrddddd"});
    const StripRun rockRun =
        walkAll(rock, MT_Rock, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing, Pondle::Terrain::SP_Triangles);
    std::vector<GridCell> rockCells = row(2, 0, 4);
    rockCells.emplace_back(4, 3); // rock's boundary goes on down the side it shares with dirt
    EXPECT_EQ(rockRun.cells, rockCells);

    // The collision pass never caps, even for dirt.
    DrawnLevel collision({"..........", "..........", "dddddrrrrr", "dddddrrrrr"});
    const StripRun collisionRun =
        walkAll(collision, MT_Dirt, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Collision, Pondle::Terrain::SP_Collision);
    EXPECT_EQ(collisionRun.cells, row(2, 0, 4));
}

TEST(WorldStripsTest, TheCollisionPassWritesTheSmoothedSurfaceIntoTheBoundaryCells)
{
    DrawnLevel level({"................", "................", "dddddddd........", "dddddddddddddddd"});
    level.fillEdges();
    level.world.terrain().createCollisionForGrid(level.grid(), GridCell(0, 0));
    // A flat stretch: each cell holds a piece of its own top edge.
    const World::MaterialInfo& flat = level.grid().at(2, 2);
    EXPECT_EQ(flat.collisionStatus, Pondle::CS_Edge);
    EXPECT_EQ(flat.edgeMaterial, MT_Dirt);
    EXPECT_FLOAT_EQ(flat.position.y, 0.0f);
    EXPECT_FLOAT_EQ(flat.offset.y, 0.0f);
    EXPECT_LT(flat.position.x, flat.offset.x) << "segments run with the material on their right";
    // Past the step the cells take the diagonal cut, descending from (0, 0) to (5, -1).
    const World::MaterialInfo& ramp = level.grid().at(10, 3);
    EXPECT_EQ(ramp.collisionStatus, Pondle::CS_Edge);
    EXPECT_EQ(ramp.position, Vector2(0, 0));
    EXPECT_EQ(ramp.offset, Vector2(5, -1));
    EXPECT_EQ(level.grid().at(2, 3).collisionStatus, Pondle::CS_Filled) << "cells below the surface stay filled";
}

TEST(WorldStripsTest, ABoundaryLongerThanThePoolIsCutWithALogLine)
{
    // A rock frame whose boundary is longer than the pool.
    std::vector<std::string> rows(600, std::string(90, '.'));
    for (int y = 1; y < 599; ++y)
        for (int x = 1; x < 89; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'r';
    DrawnLevel level(rows);
    StripRun run;
    const std::string log = PondleTest::loggedDuring([&] {
        run = walkAll(level, MT_Rock, Pondle::Terrain::ConsiderSameDefault(), Pondle::Terrain::ET_Smoothing, TRIANGLES_AND_OUTLINE);
    });
    EXPECT_NE(log.find("longer than 1024 cells"), std::string::npos) << log;
    EXPECT_LE(run.cells.size(), static_cast<size_t>(Pondle::Terrain::STRIP_POOL_SIZE));
}
