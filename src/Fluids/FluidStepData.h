#pragma once

// The solver's scratch storage, shared by its two source files only.

#include <cstdint>
#include <cstring>
#include <vector>

#include <Pondle/Fluids/FluidSimulation.h>

namespace Pondle
{
    /// The IEEE single-precision bit pattern of value, read as a signed integer.
    inline int32_t floatBits(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    /// The bit-level square root: never below the true root, at most about 6 % above, exact at powers of four.
    /// It halves the bits' distance from one's, ((bits - one) >> 1) + one; one is even, so that is
    /// (bits >> 1) + one / 2 exactly, one operation fewer.
    inline float fastSqrt(float value)
    {
        constexpr int32_t HALF_ONE = 0x3F800000 / 2;
        const int32_t bits = (floatBits(value) >> 1) + HALF_ONE;
        float root;
        std::memcpy(&root, &bits, sizeof root);
        return root;
    }

    /// Orders particles as the density pass scans them: by fluid type, then by slot id.
    inline int scanKey(int type, int id) { return (type << 20) + id; }
    /// The fluid type of a scan key.
    inline int typeOfKey(int key) { return key >> 20; }

    /// A step row's two density sums side by side: a hit adds to both, and the pressure reads both.
    struct RowDensities
    {
        float density;
        float nearDensity;
    };

    /// One particle of a step per row, rows in the order of the neighbour grid's cells and their lists; the
    /// density, pressure and viscosity passes work on these rows and the results go back to the particles.
    struct FluidSimulation::StepParticles
    {
        /// The widest group of rows the scan reads at once.
        static constexpr size_t SCAN_WIDTH = NeighborScan::WIDEST;

        StepParticles(int gridColumns, int gridRows, int slotsPerFluid)
            : columns(gridColumns), rows(gridRows), columnStart(static_cast<size_t>(gridColumns * gridRows) + 1),
              // One word more than the cells fill: the cell past the last (the end of the last column) has a word.
              occupied(static_cast<size_t>(gridColumns * gridRows) / 64 + 1), wordStart(occupied.size() + 1),
              decorationVisited(DECORATION_SET_SIZE)
        {
            const size_t rows = static_cast<size_t>(slotsPerFluid) * PondleConstants::FT_Count;
            // The scan reads whole groups of rows; the padding keeps the last group inside the arrays.
            px.resize(rows + SCAN_WIDTH);
            py.resize(rows + SCAN_WIDTH);
            key.resize(rows + SCAN_WIDTH);
            position.resize(rows);
            velocity.resize(rows);
            speed2.resize(rows);
            force.resize(rows);
            mass.resize(rows);
            viscosity.resize(rows);
            radius.resize(rows);
            invSize.resize(rows);
            cell.resize(rows);
            hitDx.resize(rows + SCAN_WIDTH);
            hitDy.resize(rows + SCAN_WIDTH);
            hitSplash.resize((rows + SCAN_WIDTH) / 64 + 1);
            densities.resize(rows);
            particle.resize(rows);
            for (std::vector<uint32_t>& slots : rowOfSlot)
                slots.assign(static_cast<size_t>(slotsPerFluid), NOT_SCANNED);
        }

        /// The cell at (column x, row y) of the neighbour grid, counted column by column.
        uint32_t columnMajor(uint32_t gridIndex) const
        {
            const uint32_t x = gridIndex % static_cast<uint32_t>(columns);
            return x * static_cast<uint32_t>(rows) + gridIndex / static_cast<uint32_t>(columns);
        }
        /// Marks the cell (an index of the neighbour grid) as holding particles, or as empty.
        void setOccupied(uint32_t gridIndex, bool holds)
        {
            const uint32_t cell = columnMajor(gridIndex);
            const uint64_t bit = uint64_t(1) << (cell % 64);
            occupied[cell / 64] = holds ? occupied[cell / 64] | bit : occupied[cell / 64] & ~bit;
        }
        /// The rows before the cell `cell` (counted column by column) once the rows are gathered: the first row
        /// of the first cell from there on that holds particles, or all rows when none does.
        uint32_t rowsBefore(uint32_t cell) const
        {
            const uint64_t later = occupied[cell / 64] & (~uint64_t(0) << (cell % 64));
            return later ? columnStart[(cell & ~63u) + static_cast<uint32_t>(__builtin_ctzll(later))]
                         : wordStart[cell / 64 + 1];
        }

        int columns;
        int rows;
        int count = 0;
        unsigned types = 0;                  ///< bit t: some row is of fluid type t
        /// Cells column by column: the rows of the cell at (column x, row y) start at columnStart[x * rows + y].
        /// Written each step only where a scan reads it: at the cells that hold particles and at the ends of the
        /// column runs of their 3 x 3 blocks.
        std::vector<uint32_t> columnStart;
        /// One bit a cell, column by column: its particle list is not empty. Kept by every change to the lists,
        /// so that a step walks the cells that hold particles, not the grid.
        std::vector<uint64_t> occupied;
        /// The rows before the first cell of each word of `occupied`, and after the last.
        std::vector<uint32_t> wordStart;
        std::vector<float> px, py;           ///< positions at the density pass
        std::vector<Kelvane::Vector2> position; ///< the positions the constraint passes move
        std::vector<int> key;                ///< scanKey of each row
        std::vector<Kelvane::Vector2> velocity;
        std::vector<float> speed2;           ///< squared speeds, for the splash test
        std::vector<Kelvane::Vector2> force;   ///< force accumulators, x and y side by side
        std::vector<float> mass;
        std::vector<float> viscosity;        ///< of each row's fluid
        std::vector<float> radius;           ///< kernel radii, for the constraint passes
        std::vector<float> invSize;          ///< inverse kernel radii, for the density pass
        std::vector<uint32_t> cell;          ///< the neighbour-grid cell whose list holds the row's particle
        std::vector<RowDensities> densities;
        std::vector<FluidParticle*> particle;
        // Per hit of one particle's scan (its rows and measures are kept in the pairs, see StepPairs):
        std::vector<float> hitDx, hitDy;     ///< the offset to it, as the scan measured it
        std::vector<uint64_t> hitSplash;     ///< one bit a hit: fast and meeting head on, so a splash may be drawn
        /// The row of each slot of each fluid, or NOT_SCANNED for one the density pass skips (parked for
        /// deletion). Slots not listed this step keep a row of an earlier step: rowToScan tells them apart.
        std::vector<uint32_t> rowOfSlot[PondleConstants::FT_Count];
        static constexpr uint32_t NOT_SCANNED = ~0u;

        /// The row of slot `slot` of fluid `type` if the density pass scans it this step, else NOT_SCANNED. A
        /// row of an earlier step is told by its key, which is this slot's only in the row that holds it now.
        uint32_t rowToScan(int type, int slot) const
        {
            const uint32_t row = rowOfSlot[type][static_cast<size_t>(slot)];
            return row < static_cast<uint32_t>(count) && key[row] == scanKey(type, slot) ? row : NOT_SCANNED;
        }
        std::vector<char> decorationVisited;
    };

    /// The step's pairs by step rows, one array for each field: a pass reads only the fields it needs. A scan
    /// puts its hits after the last pair, where the scan, the measure and the visit work on them in place: the
    /// hits that make pairs stay there (or move down over those that make none). The stiffness values come from
    /// the description of a's fluid.
    struct FluidSimulation::StepPairs
    {
        StepPairs(size_t capacity, int slotsPerFluid)
        {
            // Room for the hits of one more scan, at most every row, and the last group the scan writes whole.
            const size_t rows = static_cast<size_t>(slotsPerFluid) * PondleConstants::FT_Count;
            const size_t padded = capacity + rows + StepParticles::SCAN_WIDTH;
            a.resize(padded);
            b.resize(padded);
            distance.resize(padded);
            weight.resize(padded);
            direction.resize(padded);
        }

        std::vector<uint32_t> a;
        std::vector<uint32_t> b;
        std::vector<float> distance;
        std::vector<float> weight;
        std::vector<Kelvane::Vector2> direction; ///< unit vector from a toward b (the offset when they nearly coincide)
    };
}
