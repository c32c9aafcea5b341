// The neighbour scan sixteen rows at a time, built for processors with AVX-512 (the scan is chosen at run time,
// so the rest of the program stays plain x86-64).

#include <immintrin.h>

#include <Pondle/Fluids/NeighborScanLanes.h>

namespace Pondle
{
    namespace NeighborScanLanes
    {
        namespace
        {
            struct Avx512Lanes : LaneWidth<16>
            {
                // The processor packs the mask's lanes itself.
                static uint32_t pack(unsigned mask, uint32_t j, Floats dx, Floats dy, const HitRows& out)
                {
                    const __mmask16 lanes = static_cast<__mmask16>(mask);
                    const __m512i rows = _mm512_add_epi32(
                        _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                        _mm512_set1_epi32(static_cast<int>(j)));
                    _mm512_storeu_si512(out.hits, _mm512_maskz_compress_epi32(lanes, rows));
                    _mm512_storeu_ps(out.dx, _mm512_maskz_compress_ps(lanes, reinterpret_cast<__m512>(dx)));
                    _mm512_storeu_ps(out.dy, _mm512_maskz_compress_ps(lanes, reinterpret_cast<__m512>(dy)));
                    return static_cast<uint32_t>(_mm_popcnt_u32(mask));
                }

                // A comparison's lanes are -1 or 0: the sign bit tells them apart.
                static unsigned bits(Ints lanes)
                {
                    return _mm512_cmplt_epi32_mask(reinterpret_cast<__m512i>(lanes), _mm512_setzero_si512());
                }
            };
        }

        uint32_t scanRows16(const NeighborScan::Rows& rows, float sx, float sy, int selfKey, float cutOff)
        {
            return scanRows<Avx512Lanes>(rows, sx, sy, selfKey, cutOff);
        }
    }
}
