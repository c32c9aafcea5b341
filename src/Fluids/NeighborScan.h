#pragma once

#include <cstdint>

namespace Pondle
{
    /// The density pass's search for a particle's neighbours among the step's rows, testing a group of rows at
    /// once in the processor's vector unit. Every width finds the same rows in the same order with the same
    /// single-precision arithmetic, so the choice changes only the speed; the wider ones need vector extensions
    /// that not every x86-64 processor has.
    class NeighborScan
    {
    public:
        /// Rows tested at once.
        enum Width
        {
            LANES_4 = 4,  ///< SSE2, which every x86-64 processor has
            LANES_8 = 8,  ///< AVX2
            LANES_16 = 16 ///< AVX-512
        };
        /// The most rows a scan reads at once: every array it reads or writes has this many past its last row.
        static constexpr int WIDEST = LANES_16;

        /// The rows of one scan: positions and scan keys, where the hits and their offsets from the scanning
        /// particle go, and the runs of rows to read (one for each column of the 3 x 3 block of cells, in order).
        struct Rows
        {
            const float* px;
            const float* py;
            const int* key;
            uint32_t* hits;
            float* hitDx;
            float* hitDy;
            uint32_t runFirst[3];
            uint32_t runEnd[3];
            int runCount;
        };

        /// Whether this processor can run the scan of `width`.
        static bool runsHere(Width width);
        /// The widest scan this processor runs.
        static Width widest();

        /// The scan of `width`, which must run here.
        explicit NeighborScan(Width width);

        Width width() const { return mWidth; }

        /// Writes to rows.hits the rows of its runs that lie within the cut-off of (sx, sy) and come after
        /// selfKey in scan order, in row order, and their offsets from (sx, sy) to hitDx and hitDy; returns
        /// their count.
        uint32_t operator()(const Rows& rows, float sx, float sy, int selfKey, float cutOff) const
        {
            return mScan(rows, sx, sy, selfKey, cutOff);
        }

    private:
        using Scan = uint32_t (*)(const Rows&, float, float, int, float);

        Width mWidth;
        Scan mScan;
    };
}
