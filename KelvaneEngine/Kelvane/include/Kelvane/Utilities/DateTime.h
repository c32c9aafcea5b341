#pragma once

namespace Kelvane
{
    /// Wall-clock helpers for deadlines stored as local Unix times (seconds).
    class DateTime
    {
    public:
        /// The current Unix time shifted by the local zone's offset from UTC, in seconds.
        static long getCurrentUnixLocalTime();
        /// True when `unixTime` (local, seconds) is earlier than getCurrentUnixLocalTime().
        static bool hasDatePassedUnixTime(long unixTime);
    };
}
