#pragma once

// The neighbour scan, written once for every lane width. Each width has a source file of its own that is built
// for the vector unit the width needs (see src/CMakeLists.txt) and instantiates the scan with its lanes: built
// together with code for any processor, the wider instructions could end up in functions that run everywhere.
// So this header holds declarations, and templates in an unnamed namespace that each of those files builds for
// itself; the files include nothing else but the intrinsics.

#include <cstdint>

#include <Pondle/Fluids/NeighborScan.h>

namespace Pondle
{
    namespace NeighborScanLanes
    {
        /// The scan of each width, from NeighborScanSse2.cpp, NeighborScanAvx2.cpp and NeighborScanAvx512.cpp.
        uint32_t scanRows4(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff);
        uint32_t scanRows8(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff);
        uint32_t scanRows16(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff);

        /// Where a group's rows within reach go: their rows and their offsets from the scanning particle. Each
        /// array has room for a whole group past its last hit.
        struct HitRows
        {
            uint32_t* hits;
            float* dx;
            float* dy;
        };

        // Everything below is built anew by each width's file, for its own vector unit, and stays in it.
        namespace
        {
            /// The vector types of LANES floats and of LANES 32-bit integers, whose arithmetic and comparisons
            /// work lane by lane (a comparison gives -1 in the lanes where it holds, 0 elsewhere).
            template <unsigned LANES>
            struct LaneWidth
            {
                static constexpr unsigned WIDTH = LANES;
                typedef float Floats __attribute__((vector_size(LANES * sizeof(float))));
                typedef int32_t Ints __attribute__((vector_size(LANES * sizeof(int32_t))));
            };

            /// Every lane of a Vector holding `value`.
            template <typename Vector, typename Value>
            Vector allLanes(Value value)
            {
                Vector lanes;
                for (unsigned lane = 0; lane < sizeof(Vector) / sizeof(Value); ++lane)
                    lanes[lane] = value;
                return lanes;
            }

            /// The rows from `row` on, one a lane, wherever they lie in memory.
            template <typename Vector, typename Value>
            Vector loadLanes(const Value* row)
            {
                Vector lanes;
                __builtin_memcpy(&lanes, row, sizeof lanes);
                return lanes;
            }

            /// For each mask of WIDTH lanes, its set lanes in order (then zeros) and, last, their count: the rows
            /// within reach are packed without a branch.
            template <unsigned WIDTH>
            struct LanesOfMask
            {
                uint8_t lanes[1u << WIDTH][WIDTH + 1];

                constexpr LanesOfMask() : lanes()
                {
                    for (unsigned mask = 0; mask < (1u << WIDTH); ++mask)
                    {
                        uint8_t count = 0;
                        for (uint8_t lane = 0; lane < WIDTH; ++lane)
                            if (mask & (1u << lane))
                                lanes[mask][count++] = lane;
                        lanes[mask][WIDTH] = count;
                    }
                }
            };

            /// The lanes of `mask` in LanesOfMask's form. The table is made by the compiler, so that no code runs
            /// for it when the program starts.
            template <unsigned WIDTH>
            const uint8_t* lanesOfMask(unsigned mask)
            {
                static constexpr LanesOfMask<WIDTH> TABLE{};
                return TABLE.lanes[mask];
            }

            /// NeighborScan's scan, Lanes::WIDTH rows at a time. Lanes, a LaneWidth, brings what the vector types
            /// leave to the processor's own instructions: bits, one bit a lane of a comparison's result, and pack,
            /// which writes the rows of a mask with their offsets and returns their count. Each lane takes the
            /// operations of the plain walk over the particles, in its order, so the bits come out the same at
            /// every width.
            template <typename Lanes>
            uint32_t scanRows(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff)
            {
                using Floats = typename Lanes::Floats;
                using Ints = typename Lanes::Ints;
                const Floats selfX = allLanes<Floats>(sx);
                const Floats selfY = allLanes<Floats>(sy);
                const Floats limit = allLanes<Floats>(cutOff);
                const Ints self = allLanes<Ints>(static_cast<int32_t>(selfKey));
                // Local copies: the stores of hits cannot move them, so they stay in registers.
                const float* px = rows.px;
                const float* py = rows.py;
                const int32_t* key = rows.key;
                const HitRows out{rows.hits, rows.hitDx, rows.hitDy};
                uint32_t count = 0;
                for (int run = 0; run < rows.runCount; ++run)
                {
                    const uint32_t end = rows.runEnd[run];
                    for (uint32_t j = rows.runFirst[run]; j < end; j += Lanes::WIDTH)
                    {
                        const Floats dx = loadLanes<Floats>(px + j) - selfX;
                        const Floats dy = loadLanes<Floats>(py + j) - selfY;
                        const Ints near = dx * dx + dy * dy < limit;
                        const Ints later = loadLanes<Ints>(key + j) > self;
                        // A group's last lanes may lie past the run: they read rows of the next run or the padding.
                        const unsigned inRun = end - j < Lanes::WIDTH ? (1u << (end - j)) - 1u : ~0u;
                        const unsigned mask = Lanes::bits(near & later) & inRun;
                        count += Lanes::pack(mask, j, dx, dy, HitRows{out.hits + count, out.dx + count, out.dy + count});
                    }
                }
                return count;
            }
        }
    }
}
