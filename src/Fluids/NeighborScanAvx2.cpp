// The neighbour scan eight rows at a time, built for processors with AVX2 (the scan is chosen at run time, so
// the rest of the program stays plain x86-64).

#include <immintrin.h>

#include <Pondle/Fluids/NeighborScanLanes.h>

namespace Pondle
{
    namespace NeighborScanLanes
    {
        namespace
        {
            struct Avx2Lanes : LaneWidth<8>
            {
                // The mask's lanes, widened from the table, pick the offsets with one shuffle each.
                static uint32_t pack(unsigned mask, uint32_t j, Floats dx, Floats dy, const HitRows& out)
                {
                    const uint8_t* lanes = lanesOfMask<WIDTH>(mask);
                    const __m256i picked =
                        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lanes)));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.hits),
                                        _mm256_add_epi32(picked, _mm256_set1_epi32(static_cast<int>(j))));
                    _mm256_storeu_ps(out.dx, _mm256_permutevar8x32_ps(reinterpret_cast<__m256>(dx), picked));
                    _mm256_storeu_ps(out.dy, _mm256_permutevar8x32_ps(reinterpret_cast<__m256>(dy), picked));
                    return lanes[WIDTH];
                }

                static unsigned bits(Ints lanes)
                {
                    return static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(lanes)));
                }
            };
        }

        uint32_t scanRows8(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff)
        {
            return scanRows<Avx2Lanes>(rows, sx, sy, selfKey, cutOff);
        }
    }
}
