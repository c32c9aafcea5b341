// The neighbour scan four rows at a time, in the SSE2 registers every x86-64 processor has.

#include <emmintrin.h>

#include <Pondle/Fluids/NeighborScanLanes.h>

namespace Pondle
{
    namespace NeighborScanLanes
    {
        namespace
        {
            struct Sse2Lanes : LaneWidth<4>
            {
                static unsigned bits(Ints lanes)
                {
                    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(lanes)));
                }

                // SSE2 has no shuffle by lanes chosen at run time: the lanes are copied one by one.
                static uint32_t pack(unsigned mask, uint32_t j, Floats dx, Floats dy, const HitRows& out)
                {
                    const uint8_t* lanes = lanesOfMask<WIDTH>(mask);
                    for (unsigned k = 0; k < WIDTH; ++k)
                    {
                        out.hits[k] = j + lanes[k];
                        out.dx[k] = dx[lanes[k]];
                        out.dy[k] = dy[lanes[k]];
                    }
                    return lanes[WIDTH];
                }
            };
        }

        uint32_t scanRows4(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff)
        {
            return scanRows<Sse2Lanes>(rows, sx, sy, selfKey, cutOff);
        }
    }
}
