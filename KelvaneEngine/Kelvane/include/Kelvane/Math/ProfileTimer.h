#pragma once

namespace Kelvane
{
    /// Placeholder kept for callers that reserve timing slots; profiling is not collected.
    class ProfileTimer
    {
    public:
        /// Does nothing.
        static void reserve(unsigned int) {}
    };
}
