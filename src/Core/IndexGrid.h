#pragma once

#include <vector>

#include <Pondle/Core/Grid.h>

namespace Pondle
{
    /// One value of T for every cell of a columns x rows grid, stored row-major. Accessors do not check their
    /// cell: callers pass cells inside the grid (Grid::getCellForPos and the clamping walks guarantee it).
    template <typename T>
    class IndexGrid
    {
    public:
        /// columns x rows value-initialised elements.
        IndexGrid(int columns, int rows)
            : mColumns(columns), mRows(rows), mCount(columns > 0 && rows > 0 ? columns * rows : 0),
              mData(static_cast<size_t>(mCount))
        {
        }

        /// Copies value into every element, in index order.
        void setValueForEntireGrid(const T& value)
        {
            for (T& element : mData)
                element = value;
        }

        T& at(int x, int y) { return mData[static_cast<size_t>(y * mColumns + x)]; }
        const T& at(int x, int y) const { return mData[static_cast<size_t>(y * mColumns + x)]; }
        T& at(const GridCell& cell) { return at(cell.x, cell.y); }
        const T& at(const GridCell& cell) const { return at(cell.x, cell.y); }
        T& operator[](int index) { return mData[static_cast<size_t>(index)]; }
        const T& operator[](int index) const { return mData[static_cast<size_t>(index)]; }

        int getColumns() const { return mColumns; }
        int getRows() const { return mRows; }
        int getCount() const { return mCount; }
        /// True when the cell lies inside the grid.
        bool contains(const GridCell& cell) const
        {
            return cell.x >= 0 && cell.y >= 0 && cell.x < mColumns && cell.y < mRows;
        }

    private:
        int mColumns;
        int mRows;
        int mCount;
        std::vector<T> mData;
    };
}
