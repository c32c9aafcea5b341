#pragma once

#include <algorithm>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    /// An integer cell coordinate: x the column, y the row.
    struct GridCell
    {
        int x = 0;
        int y = 0;

        constexpr GridCell() = default;
        constexpr GridCell(int x_, int y_) : x(x_), y(y_) {}

        constexpr bool operator==(const GridCell& o) const { return x == o.x && y == o.y; }
        constexpr bool operator!=(const GridCell& o) const { return !(*this == o); }
        /// Row first, then column: the order of a row-major scan, used where a cell keys an ordered map.
        constexpr bool operator<(const GridCell& o) const { return y < o.y || (y == o.y && x < o.x); }
    };

    /// The geometry of a uniform grid over a rectangle of world space. The extents are signed: the world's grids
    /// have a positive width and a negative height, so the origin is the top-left corner and row 0 the top row.
    class Grid
    {
    public:
        /// A grid of columns x rows cells whose cell (0, 0) has its corner at origin; extents in world units.
        Grid(const Kelvane::Vector2& origin, float width, float height, int columns, int rows);

        /// Replaces the geometry and derives the cell quantities from the signed cell size.
        void _setGridResolution(const Kelvane::Vector2& origin, float width, float height, int columns, int rows);

        /// The cell holding position; a position outside the grid gives the nearest border cell. Inline: the
        /// fluid step calls it for every particle.
        GridCell getCellForPos(const Kelvane::Vector2& position) const
        {
            return GridCell(cellAlong((position.x - mOrigin.x) * mInvCellWidth, mColumns),
                            cellAlong((position.y - mOrigin.y) * mInvCellHeight, mRows));
        }
        /// The centre of cell in world units (the cell is not clamped).
        Kelvane::Vector2 getCellPos(const GridCell& cell) const;
        /// The edge-connected chain of cells from `from` to `to`, both included, clamped into the grid:
        /// always |dx| + |dy| + 1 cells.
        std::vector<GridCell> getCellsIntersectingLine(GridCell from, GridCell to) const;
        /// `cell` moved into the grid.
        GridCell clampCell(const GridCell& cell) const;
        /// Row-major index of an in-grid cell.
        int indexOf(const GridCell& cell) const { return cell.y * mColumns + cell.x; }

        const Kelvane::Vector2& getOrigin() const { return mOrigin; }
        float getWidth() const { return mWidth; }
        float getHeight() const { return mHeight; }
        int getColumns() const { return mColumns; }
        int getRows() const { return mRows; }
        float getCellWidth() const { return mCellWidth; }
        float getCellHeight() const { return mCellHeight; }
        float getAbsCellWidth() const { return mAbsCellWidth; }
        float getAbsCellHeight() const { return mAbsCellHeight; }

    private:
        /// The cell 0 .. count - 1 that lies `cells` cells along an axis from the origin. Clamped before the
        /// truncation toward zero: the cell that clamping after it gives, in fewer steps, and a particle flung
        /// far away (or not a number, which gives 0) never leaves int's range.
        static int cellAlong(float cells, int count)
        {
            return static_cast<int>(std::min(std::max(0.0f, cells), static_cast<float>(count - 1)));
        }

        Kelvane::Vector2 mOrigin;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
        int mColumns = 0;
        int mRows = 0;
        float mCellWidth = 0.0f;
        float mCellHeight = 0.0f;
        float mInvCellWidth = 0.0f;
        float mInvCellHeight = 0.0f;
        float mAbsCellWidth = 0.0f;
        float mAbsCellHeight = 0.0f;
        float mHalfCellWidth = 0.0f;
        float mHalfCellHeight = 0.0f;
    };
}
