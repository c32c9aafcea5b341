#pragma once

#include <vector>

#include <ZVOAnalytics/Network/classes/ReachabilityProvider.h>

namespace ZVO
{
    /// Reachability on Linux: an address is reachable when a default route exists or it lies on an interface's
    /// own network (loopback included), a host when the resolver gives such an address. The link-local network
    /// counts as direct. There is no way to tell a metered link here, so a setting says it: every reachable
    /// target is then a transient connection. Changes are found by poll(), which the program's loop calls.
    class LinuxReachabilityProvider : public ReachabilityProvider
    {
    public:
        explicit LinuxReachabilityProvider(bool metered);

        std::shared_ptr<ReachabilityTarget> targetForHostName(const std::string& host) override;
        std::shared_ptr<ReachabilityTarget> targetForAddress(const sockaddr_in& address) override;
        /// Reads every scheduled target again and tells those whose flags changed.
        void poll();

        /// The flags of one IPv4 address now.
        std::uint32_t flagsForAddress(const in_addr& address) const;

    private:
        class Target;
        bool mMetered;
        std::vector<std::weak_ptr<Target>> mTargets;
    };
}
