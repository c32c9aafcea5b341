/*
 * Converts host ticks to seconds by each clock's own timebase and supplies a hand-driven and an
 * SDL-backed clock.
 */
#include <Pondle/Platform/Shell/HostClock.h>

#include <cmath>

#include <SDL.h>

namespace Pondle
{
    double HostClock::ticksToSeconds(std::uint64_t ticks) const
    {
        const double factor =
            static_cast<double>(timebaseNumerator()) * 1e-9 / static_cast<double>(timebaseDenominator());
        return static_cast<double>(ticks) * factor;
    }

    void VirtualClock::advance(double seconds)
    {
        // Negative and NaN steps fail this test too and leave the time unchanged.
        if (seconds > 0.0)
            mNow += static_cast<std::uint64_t>(std::llround(seconds * 1e9));
    }

    PerformanceClock::PerformanceClock() : mFrequency(SDL_GetPerformanceFrequency())
    {
        // The frequency is the timebase's denominator, so it must not be zero.
        if (mFrequency == 0)
            mFrequency = 1;
    }

    std::uint64_t PerformanceClock::absoluteTime()
    {
        return SDL_GetPerformanceCounter();
    }
}
