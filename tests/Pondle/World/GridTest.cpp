/*
 * Checks the two grid classes apart from any level: Grid, which maps between world positions and
 * cells, and IndexGrid, which stores one value per cell. The Grid tests share a layout with a
 * negative height, so rows grow as y falls, and go from single positions to cell centres, then to
 * lines walked between cells. The same GridCell type links the parts: its order makes it usable as
 * a map key, and IndexGrid takes it as an index. Most tests are tables of input and expected
 * result, and the output operators added to the checks name the failing row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>

#include "GridCellPrinter.h"

using Kelvane::Vector2;
using Pondle::Grid;
using Pondle::GridCell;
using Pondle::IndexGrid;

namespace
{
    // The world's layout: 10 x 8 cells of 0.8 units, origin at the top-left corner, rows growing downward.
    Grid worldLikeGrid() { return Grid(Vector2(-4.0f, 3.2f), 8.0f, -6.4f, 10, 8); }
}

struct GridCellForPosCase
{
    Vector2 position;
    GridCell expected;
};

// A position becomes a cell by dividing its offset from the origin by the signed cell size. For
// (-3.1, 2.3) that is 0.9 / 0.8 and -0.9 / -0.8, both 1.125, so cell (1, 1). Results beyond the
// last cell are limited to it: (4.4, -3.6) gives 10.5 and 8.5, which become 9 and 7. The huge,
// infinite and NaN rows need care, since converting a float that does not fit into an int is
// undefined in C++.
TEST(GridTest, CellForPositionTruncatesAndClampsOnANegativeHeightGrid)
{
    const Grid grid = worldLikeGrid();
    const GridCellForPosCase cases[] = {
        {Vector2(-4.0f, 3.2f), GridCell(0, 0)},         // the origin
        {Vector2(-3.9f, 3.1f), GridCell(0, 0)},
        {Vector2(-3.1f, 2.3f), GridCell(1, 1)},
        {Vector2(4.4f, -3.6f), GridCell(9, 7)},         // half a cell beyond the far corner
        {Vector2(-100.0f, 0.0f), GridCell(0, 4)},       // left of the grid
        {Vector2(0.0f, 3.3f), GridCell(5, 0)},          // slightly above the origin truncates to row 0
        {Vector2(0.0f, 50.0f), GridCell(5, 0)},         // far above
        {Vector2(0.0f, -1e30f), GridCell(5, 7)},        // flung far below: still a valid cell
        {Vector2(1e30f, -1e30f), GridCell(9, 7)},
        {Vector2(INFINITY, -INFINITY), GridCell(9, 7)},
        {Vector2(-INFINITY, INFINITY), GridCell(0, 0)},
        {Vector2(NAN, NAN), GridCell(0, 0)},            // not a number: the first cell
    };
    for (const GridCellForPosCase& c : cases)
        EXPECT_EQ(grid.getCellForPos(c.position), c.expected) << c.position.x << ", " << c.position.y;
}

// A centre is the origin plus half a cell: -4 + 0.4 = -3.6 across and 3.2 - 0.4 = 2.8 down. The
// last one is -4 + 9.5 * 0.8 = 3.6 and 3.2 - 7.5 * 0.8 = -2.8.
TEST(GridTest, CellCentresLieHalfACellFromTheCornerInTheGridsDirection)
{
    const Grid grid = worldLikeGrid();
    const Vector2 first = grid.getCellPos(GridCell(0, 0));
    EXPECT_FLOAT_EQ(first.x, -3.6f);
    EXPECT_FLOAT_EQ(first.y, 2.8f); // below the origin: the height is negative
    const Vector2 last = grid.getCellPos(GridCell(9, 7));
    EXPECT_FLOAT_EQ(last.x, 3.6f);
    EXPECT_FLOAT_EQ(last.y, -2.8f);
    EXPECT_FLOAT_EQ(grid.getCellHeight(), -0.8f);
    EXPECT_FLOAT_EQ(grid.getAbsCellHeight(), 0.8f);
    // Going from cell to centre and back must return the same cell; a centre lies half a cell from
    // each edge, so rounding cannot tip it over.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(grid.getCellForPos(grid.getCellPos(GridCell(x, y))), GridCell(x, y));
}

struct GridLineCase
{
    GridCell from;
    GridCell to;
    std::vector<GridCell> expected;
};

// The walk never moves diagonally, so it has dx + dy + 1 cells: (0, 0) to (2, 1) gives 2 + 1 + 1 =
// 4. A start outside is moved onto the grid but the step count still comes from the cells as
// given, so (-2, 0) to (0, 0) takes two steps from (0, 0) and ends at (2, 0).
TEST(GridTest, LineWalkStepsOneEdgeAtATimeAndPrefersYAtCorners)
{
    const Grid grid = worldLikeGrid();
    const GridLineCase cases[] = {
        {GridCell(3, 3), GridCell(3, 3), {GridCell(3, 3)}},
        {GridCell(0, 0), GridCell(2, 1), {GridCell(0, 0), GridCell(1, 0), GridCell(1, 1), GridCell(2, 1)}},
        {GridCell(0, 0), GridCell(1, 1), {GridCell(0, 0), GridCell(0, 1), GridCell(1, 1)}},
        {GridCell(0, 0), GridCell(0, 3), {GridCell(0, 0), GridCell(0, 1), GridCell(0, 2), GridCell(0, 3)}},
        {GridCell(2, 1), GridCell(0, 0), {GridCell(2, 1), GridCell(1, 1), GridCell(1, 0), GridCell(0, 0)}},
        // Leaving the grid: still dx + dy + 1 cells, the last ones pressing against the border.
        {GridCell(8, 6), GridCell(11, 6),
         {GridCell(8, 6), GridCell(9, 6), GridCell(9, 6), GridCell(9, 6)}},
        {GridCell(-2, 0), GridCell(0, 0), {GridCell(0, 0), GridCell(1, 0), GridCell(2, 0)}},
    };
    for (const GridLineCase& c : cases)
    {
        const std::vector<GridCell> cells = grid.getCellsIntersectingLine(c.from, c.to);
        EXPECT_EQ(cells, c.expected) << "from (" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", "
                                     << c.to.y << ")";
    }
}

TEST(GridTest, LongWalksStayConnectedAndInside)
{
    const Grid grid = worldLikeGrid();
    const GridCell ends[] = {GridCell(0, 0), GridCell(9, 2), GridCell(4, 7), GridCell(-5, 12), GridCell(14, -3)};
    for (const GridCell& from : ends)
        for (const GridCell& to : ends)
        {
            const std::vector<GridCell> cells = grid.getCellsIntersectingLine(from, to);
            // The length comes from the unclamped ends: (-5, 12) to (14, -3) needs 19 + 15 + 1 =
            // 35 cells.
            ASSERT_EQ(static_cast<int>(cells.size()), std::abs(to.x - from.x) + std::abs(to.y - from.y) + 1);
            for (size_t i = 0; i < cells.size(); ++i)
            {
                EXPECT_EQ(grid.clampCell(cells[i]), cells[i]);
                if (i > 0)
                {
                    // At most 1 rather than exactly 1, because a walk pressed against the border
                    // repeats its cell.
                    EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x) + std::abs(cells[i].y - cells[i - 1].y), 1);
                }
            }
        }
}

TEST(GridTest, CellsOrderRowFirstThenColumn)
{
    const GridCell ordered[] = {GridCell(0, 0), GridCell(5, 0), GridCell(-3, 1), GridCell(0, 1), GridCell(9, 1),
                                GridCell(0, 2)};
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = 0; j < 6; ++j)
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " vs " << j;

    std::map<GridCell, int> byCell{{GridCell(3, 2), 1}, {GridCell(7, 0), 2}, {GridCell(0, 2), 3}};
    std::vector<int> scan;
    for (const auto& entry : byCell)
        scan.push_back(entry.second);
    // Row 0 comes first although its column is 7, then row 2 by column: values 2, 3, 1.
    EXPECT_EQ(scan, (std::vector<int>{2, 3, 1}));
}

struct IndexGridSizeCase
{
    int columns;
    int rows;
    int count;
};

TEST(IndexGridTest, StoresOneValuePerCellRowMajor)
{
    const IndexGridSizeCase cases[] = {{3, 2, 6}, {1, 1, 1}, {0, 5, 0}, {4, 0, 0}};
    for (const IndexGridSizeCase& c : cases)
    {
        IndexGrid<int> grid(c.columns, c.rows);
        EXPECT_EQ(grid.getCount(), c.count);
        for (int i = 0; i < grid.getCount(); ++i)
            EXPECT_EQ(grid[i], 0) << "value-initialised";
        grid.setValueForEntireGrid(7); // nothing to do on an empty grid
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x)
            {
                EXPECT_EQ(grid.at(x, y), 7);
                grid.at(x, y) = y * 10 + x;
            }
        // Index i is row i / columns, column i % columns. With no columns the count is 0, so the
        // loop never divides by zero.
        for (int i = 0; i < grid.getCount(); ++i)
            EXPECT_EQ(grid[i], (i / c.columns) * 10 + i % c.columns);
    }

    IndexGrid<std::vector<int>> lists(2, 2);
    // Cell (1, 1) of a 2 x 2 grid is index 1 * 2 + 1 = 3; the others must stay untouched.
    lists.at(GridCell(1, 1)).push_back(4);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(lists[3], std::vector<int>{4});
}
