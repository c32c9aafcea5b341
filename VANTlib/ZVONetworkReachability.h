#pragma once

#include <functional>

namespace VANT
{
    /// The download pipeline's network test: the reachability status (0 none, 1 transient link, 2 other) of the
    /// configured probe host. The shell wires the reachability monitor in; without it the network counts as
    /// reachable over Wi-Fi.
    class ZVONetworkReachability
    {
    public:
        /// Mode 1 (Wi-Fi only) passes with status 2; any other set mode with any status but 0. Mode -1 (never
        /// set) is a caller's mistake: it logs and fails.
        static bool isNetworkReachable(int mode);
        static void setProbeStatusProvider(std::function<int()> provider);
    };
}
