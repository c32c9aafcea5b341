/*
 * Picks the neighbour scan's width by asking the processor at run time, then binds that width's
 * function once, so a scan itself repeats no check.
 */
#include <Pondle/Fluids/NeighborScan.h>

#include <Kelvane/Core/Assert.h>
#include <Pondle/Fluids/NeighborScanLanes.h>

namespace Pondle
{
    bool NeighborScan::runsHere(Width width)
    {
        __builtin_cpu_init();
        switch (width)
        {
            case LANES_4:
                return true;
            case LANES_8:
                return __builtin_cpu_supports("avx2");
            // The sixteen-lane pack counts its hits with the popcnt instruction, so AVX-512F alone
            // is not enough.
            case LANES_16:
                return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt");
        }
        return false;
    }

    NeighborScan::Width NeighborScan::widest()
    {
        if (runsHere(LANES_16))
            return LANES_16;
        return runsHere(LANES_8) ? LANES_8 : LANES_4;
    }

    // The four-lane scan set here stays unless a wider width replaces it below.
    NeighborScan::NeighborScan(Width width) : mWidth(width), mScan(NeighborScanLanes::scanRows4)
    {
        KELVANE_ASSERT(runsHere(width));
        if (width == LANES_8)
            mScan = NeighborScanLanes::scanRows8;
        else if (width == LANES_16)
            mScan = NeighborScanLanes::scanRows16;
    }
}
