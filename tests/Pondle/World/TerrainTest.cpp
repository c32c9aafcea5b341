// The terrain on its own, without a world: a grid of cells read in, dug, and read back; and a drawing block's
// collision pass over what the dig left.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <Pondle/World/Terrain.h>

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::Terrain;
using namespace PondleConstants;

namespace
{
    // A terrain of columns x rows cells of one unit: dirt, with a rock floor in the last two rows.
    struct DirtField
    {
        Terrain terrain{1.0f, 90};
        int columns;
        int rows;

        DirtField(int columns_, int rows_) : columns(columns_), rows(rows_)
        {
            terrain.createGrids(columns, rows);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    terrain.readCell(GridCell(x, y), y >= rows - 2 ? MT_Rock : MT_Dirt);
        }

        Vector2 centre(int x, int y) const { return terrain.getGrid()->getCellPos(GridCell(x, y)); }
        MaterialType at(int x, int y) { return terrain.getMaterialGrid()->at(x, y).material; }
    };

    float distanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b)
    {
        const Vector2 ab = b - a;
        const float t = std::max(0.0f, std::min(1.0f, (p - a).dot(ab) / ab.dot(ab)));
        return (p - (a + ab * t)).length();
    }
}

// The stroke clears exactly the dirt whose centres lie inside its capsule; the dig tells the cells in the order it
// cleared them with their centres, the materials once each, and what the scan covered; the dirt map and the
// redraw marks follow.
TEST(TerrainTest, ADiggedTerrainReadsBackWhatTheStrokeCleared)
{
    DirtField field(40, 20);
    ASSERT_EQ(field.terrain.mDirtCells.size(), 240u) << "one dirt cell in three, on every third diagonal";
    const Vector2 from = field.centre(5, 10);
    const Vector2 to = field.centre(30, 10);
    const Terrain::Dig dig = field.terrain.clearMaterialInCapsule(*field.terrain.getMaterialGrid(), from, to, 3.0f,
                                                                  {MT_Dirt});

    std::vector<std::pair<int, int>> expected; // the scan's order: column by column, each top to bottom
    for (int x = 0; x < field.columns; ++x)
        for (int y = 0; y < field.rows - 2; ++y)
            if (distanceToSegment(field.centre(x, y), from, to) < 3.0f)
                expected.emplace_back(x, y);
    std::vector<std::pair<int, int>> reported;
    for (const Terrain::DugCell& cell : dig.cells)
    {
        const GridCell at = field.terrain.getGrid()->getCellForPos(cell.centre);
        reported.emplace_back(at.x, at.y);
        EXPECT_EQ(cell.material, MT_Dirt);
    }
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(dig.materials, std::vector<MaterialType>{MT_Dirt});
    EXPECT_TRUE(dig.box.contains(from) && dig.box.contains(to));

    const std::set<std::pair<int, int>> dug(expected.begin(), expected.end());
    for (int y = 0; y < field.rows; ++y)
        for (int x = 0; x < field.columns; ++x)
        {
            const bool cleared = dug.count({x, y}) != 0;
            EXPECT_EQ(field.at(x, y) == MT_Empty, cleared) << x << ", " << y;
            EXPECT_FALSE(cleared && field.terrain.mDirtCells.count(GridCell(x, y))) << x << ", " << y;
            EXPECT_EQ(field.terrain.getMaterialForPosition(*field.terrain.getMaterialGrid(), field.centre(x, y)),
                      field.at(x, y));
        }
    // Both drawing blocks the stroke touches (the second starts at column 32) are marked for rebuilding.
    EXPECT_EQ(field.terrain.getBlockRedrawMarks()->at(0, 0), 1);
    EXPECT_EQ(field.terrain.getBlockRedrawMarks()->at(1, 0), 1);

    // Down through the floor with rock allowed: what is left of the dirt first, then the rock.
    const Terrain::Dig deeper = field.terrain.clearMaterialInCapsule(
        *field.terrain.getMaterialGrid(), field.centre(20, 2), field.centre(20, 19), 1.0f, {MT_Rock, MT_Dirt});
    EXPECT_EQ(deeper.materials, (std::vector<MaterialType>{MT_Dirt, MT_Rock}));
    EXPECT_EQ(field.at(20, 19), MT_Empty);
    EXPECT_EQ(field.at(19, 19), MT_Rock);
}

// A block's collision pass over a dug hole puts collision segments only around the hole, each along its rim.
TEST(TerrainTest, TheCollisionPassEdgesTheDugHoleAndNothingElse)
{
    DirtField field(32, 20);
    Pondle::IndexGrid<Pondle::MaterialInfo>& grid = *field.terrain.getMaterialGrid();
    const Vector2 hole = field.centre(12, 9);
    field.terrain.clearMaterialInCapsule(grid, hole, hole, 3.0f, {MT_Dirt});
    field.terrain.calculateCollisionForGrid(grid, GridCell(0, 0));
    field.terrain.createCollisionForGrid(grid, GridCell(0, 0));

    int edges = 0;
    for (int y = 0; y < field.rows; ++y)
        for (int x = 0; x < field.columns; ++x)
        {
            const Pondle::MaterialInfo& cell = grid.at(x, y);
            if (cell.collisionStatus != Pondle::CS_Edge)
                continue;
            ++edges;
            for (const Vector2& end : {cell.position, cell.offset})
            {
                const float fromCentre = (end - hole).length();
                EXPECT_GT(fromCentre, 1.5f) << x << ", " << y;
                EXPECT_LT(fromCentre, 4.5f) << x << ", " << y;
            }
        }
    EXPECT_GE(edges, 8) << "the hole's rim is closed all round";
    EXPECT_EQ(grid.at(12, 9).collisionStatus, Pondle::CS_Open);
    EXPECT_EQ(grid.at(25, 9).collisionStatus, Pondle::CS_Filled);
}
