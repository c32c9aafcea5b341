#pragma once

#include <cstdint>

namespace Pondle
{
    /// The platform's absolute time in host ticks and the timebase that turns ticks into nanoseconds:
    /// seconds = ticks x (numerator x 1e-9 / denominator).
    class HostClock
    {
    public:
        virtual ~HostClock() = default;

        /// Host ticks now.
        virtual std::uint64_t absoluteTime() = 0;
        virtual std::uint64_t timebaseNumerator() const = 0;
        virtual std::uint64_t timebaseDenominator() const = 0;

        /// `ticks` in seconds by the timebase.
        double ticksToSeconds(std::uint64_t ticks) const;
    };

    /// A clock that moves only when told: ticks are nanoseconds. Headless runs and tests use it so that every
    /// frame's step is known in advance.
    class VirtualClock : public HostClock
    {
    public:
        std::uint64_t absoluteTime() override { return mNow; }
        std::uint64_t timebaseNumerator() const override { return 1; }
        std::uint64_t timebaseDenominator() const override { return 1; }

        /// Moves the clock on by `seconds` (not negative).
        void advance(double seconds);
        /// Sets the clock to `nanoseconds`.
        void setNow(std::uint64_t nanoseconds) { mNow = nanoseconds; }

    private:
        std::uint64_t mNow = 0;
    };

    /// The system's performance counter (through SDL2).
    class PerformanceClock : public HostClock
    {
    public:
        PerformanceClock();
        std::uint64_t absoluteTime() override;
        std::uint64_t timebaseNumerator() const override { return 1000000000ull; }
        std::uint64_t timebaseDenominator() const override { return mFrequency; }

    private:
        std::uint64_t mFrequency;
    };
}
