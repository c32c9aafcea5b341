/*
 * Maps cells of a uniform grid to world positions and walks the cells along a line. The cell sizes
 * are derived once, when the geometry is set, and the lookups then reuse them. Signs are kept in
 * the cell sizes, so the same formulas serve a grid that grows downwards.
 */
#include <Pondle/Core/Grid.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Pondle
{
    Grid::Grid(const Kelvane::Vector2& origin, float width, float height, int columns, int rows)
    {
        _setGridResolution(origin, width, height, columns, rows);
    }

    void Grid::_setGridResolution(const Kelvane::Vector2& origin, float width, float height, int columns, int rows)
    {
        mOrigin = origin;
        mWidth = width;
        mHeight = height;
        mColumns = columns;
        mRows = rows;
        // Columns, rows and both extents must be nonzero, because the cell sizes are inverted
        // below.
        mCellWidth = width / static_cast<float>(columns);
        mCellHeight = height / static_cast<float>(rows);
        mInvCellWidth = 1.0f / mCellWidth;
        mInvCellHeight = 1.0f / mCellHeight;
        mAbsCellWidth = std::fabs(mCellWidth);
        mAbsCellHeight = std::fabs(mCellHeight);
        mHalfCellWidth = 0.5f * mCellWidth;
        mHalfCellHeight = 0.5f * mCellHeight;
    }

    GridCell Grid::clampCell(const GridCell& cell) const
    {
        return GridCell(std::max(0, std::min(cell.x, mColumns - 1)), std::max(0, std::min(cell.y, mRows - 1)));
    }

    Kelvane::Vector2 Grid::getCellPos(const GridCell& cell) const
    {
        // With origin y 0, height -100 and 10 rows, row 2 is centred at 2 * -10 + (0 - 5) = -25.
        return Kelvane::Vector2(static_cast<float>(cell.x) * mCellWidth + (mOrigin.x + mHalfCellWidth),
                                static_cast<float>(cell.y) * mCellHeight + (mOrigin.y + mHalfCellHeight));
    }

    std::vector<GridCell> Grid::getCellsIntersectingLine(GridCell from, GridCell to) const
    {
        const int dx = std::abs(to.x - from.x);
        const int dy = std::abs(to.y - from.y);
        const int count = dx + dy + 1;
        const int stepX = to.x > from.x ? 1 : -1;
        const int stepY = to.y > from.y ? 1 : -1;
        // The sign picks the axis of the next step. From (0, 0) to (2, 1) the values 1, -1, 3 give
        // (0, 0), (1, 0), (1, 1), (2, 1).
        int error = dx - dy;
        GridCell current = clampCell(from);

        std::vector<GridCell> cells;
        cells.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            // A step past the border is undone here, so the same cell can be listed again.
            current = clampCell(current);
            cells.push_back(current);
            // Through a cell corner (error 0) the walk steps in y first.
            if (error > 0)
            {
                current.x += stepX;
                error -= 2 * dy;
            }
            else
            {
                current.y += stepY;
                error += 2 * dx;
            }
        }
        return cells;
    }
}
