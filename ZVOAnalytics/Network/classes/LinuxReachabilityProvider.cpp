/*
 * Works out reachability flags for IPv4 addresses from the interface list and the kernel's routing
 * table, without sending anything to the target itself. A target holds either a host name,
 * resolved anew at each look, or a fixed address, and passes each address to the provider's flag
 * calculation. Scheduling a target records its flags as a baseline; the provider's poll later
 * compares against it and runs the callback on a difference. The provider keeps only weak
 * pointers, so a target lives as long as its user holds it.
 */
#include <ZVOAnalytics/Network/classes/LinuxReachabilityProvider.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

namespace ZVO
{
    namespace
    {
        const std::uint32_t kLinkLocalNetwork = 0xA9FE0000u; // 169.254.0.0/16
        // Both constants are in host byte order, so addresses go through ntohl before they are
        // compared.
        const std::uint32_t kLinkLocalMask = 0xFFFF0000u;

        // Whether /proc/net/route has an IPv4 default route that is up.
        bool hasDefaultRoute()
        {
            FILE* routes = std::fopen("/proc/net/route", "r");
            if (routes == nullptr)
                return false;
            char line[256];
            bool found = false;
            std::fgets(line, sizeof(line), routes); // the heading
            while (!found && std::fgets(line, sizeof(line), routes) != nullptr)
            {
                char name[64];
                unsigned destination = 0, gateway = 0, flags = 0;
                // The columns are interface, destination, gateway and flags, in hexadecimal. A
                // line starting "eth0 00000000 0102A8C0 0003" gives destination 0 and flags 3,
                // whose lowest bit means the route is up.
                if (std::sscanf(line, "%63s %x %x %x", name, &destination, &gateway, &flags) == 4)
                    found = destination == 0 && (flags & 0x1u) != 0;
            }
            std::fclose(routes);
            return found;
        }

        // Whether an interface that is up has `address` on its own network.
        bool onLocalNetwork(std::uint32_t address, bool& linkLocal)
        {
            linkLocal = false;
            ifaddrs* interfaces = nullptr;
            if (::getifaddrs(&interfaces) != 0)
                return false;
            bool found = false;
            for (ifaddrs* it = interfaces; it != nullptr && !found; it = it->ifa_next)
            {
                // An interface may come without an address or netmask, and the casts below hold
                // only for AF_INET entries.
                if (it->ifa_addr == nullptr || it->ifa_netmask == nullptr || it->ifa_addr->sa_family != AF_INET ||
                    (it->ifa_flags & IFF_UP) == 0)
                    continue;
                const std::uint32_t own = ntohl(reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
                const std::uint32_t mask = ntohl(reinterpret_cast<sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr);
                found = (own & mask) == (address & mask);
                linkLocal = found && (own & kLinkLocalMask) == kLinkLocalNetwork;
            }
            ::freeifaddrs(interfaces);
            return found;
        }
    }

    // An empty host name marks an address target. The provider is held by reference and must
    // outlive its targets.
    class LinuxReachabilityProvider::Target : public ReachabilityTarget
    {
    public:
        Target(const LinuxReachabilityProvider& provider, std::string host, in_addr address)
            : mProvider(provider), mHost(std::move(host)), mAddress(address)
        {
        }

        bool getFlags(std::uint32_t& flags) override
        {
            flags = 0;
            if (mHost.empty())
            {
                flags = mProvider.flagsForAddress(mAddress);
                return true;
            }
            addrinfo hints{};
            hints.ai_family = AF_INET;
            addrinfo* found = nullptr;
            // A name that does not resolve is an answer, not a read error: the flags stay 0 and
            // the result is true.
            if (::getaddrinfo(mHost.c_str(), nullptr, &hints, &found) != 0)
                return true;
            // Stops at the first address with any flags. The AF_INET hint is what makes the cast
            // valid.
            for (addrinfo* it = found; it != nullptr && flags == 0; it = it->ai_next)
                flags = mProvider.flagsForAddress(reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr);
            ::freeaddrinfo(found);
            return true;
        }

        void scheduleWithRunLoop(RunLoop loop) override
        {
            if (std::find(mLoops.begin(), mLoops.end(), loop) == mLoops.end())
                mLoops.push_back(loop);
            // Sets the baseline for poll, also when the loop was already listed, so changes before
            // this call are not reported.
            getFlags(mLastFlags);
        }

        void unscheduleFromRunLoop(RunLoop loop) override
        {
            mLoops.erase(std::remove(mLoops.begin(), mLoops.end(), loop), mLoops.end());
        }

        // Tells the callback when the flags changed since the last look, on a loop it is scheduled on.
        void poll()
        {
            if (mLoops.empty() || !mCallback)
                return;
            std::uint32_t flags = 0;
            getFlags(flags);
            if (flags == mLastFlags)
                return;
            // Stored before the callback runs, so a poll from inside it does not report the same
            // change again.
            mLastFlags = flags;
            mCallback();
        }

    private:
        const LinuxReachabilityProvider& mProvider;
        std::string mHost;
        in_addr mAddress;
        std::vector<RunLoop> mLoops;
        std::uint32_t mLastFlags = 0;
    };

    LinuxReachabilityProvider::LinuxReachabilityProvider(bool metered) : mMetered(metered) {}

    std::shared_ptr<ReachabilityTarget> LinuxReachabilityProvider::targetForHostName(const std::string& host)
    {
        if (host.empty())
            return nullptr;
        auto target = std::make_shared<Target>(*this, host, in_addr{});
        mTargets.push_back(target);
        return target;
    }

    std::shared_ptr<ReachabilityTarget> LinuxReachabilityProvider::targetForAddress(const sockaddr_in& address)
    {
        auto target = std::make_shared<Target>(*this, std::string(), address.sin_addr);
        mTargets.push_back(target);
        return target;
    }

    void LinuxReachabilityProvider::poll()
    {
        // Targets their users have released are dropped here.
        mTargets.erase(std::remove_if(mTargets.begin(), mTargets.end(), [](const auto& t) { return t.expired(); }),
                       mTargets.end());
        // Iterates over a copy, because a callback may ask for a new target and so grow mTargets.
        for (const std::weak_ptr<Target>& weak : std::vector<std::weak_ptr<Target>>(mTargets))
        {
            if (std::shared_ptr<Target> target = weak.lock())
                target->poll();
        }
    }

    std::uint32_t LinuxReachabilityProvider::flagsForAddress(const in_addr& address) const
    {
        const std::uint32_t host = ntohl(address.s_addr);
        bool linkLocal = false;
        const bool loopback = (host >> 24) == 127;
        const bool local = loopback || onLocalNetwork(host, linkLocal);
        const bool linkLocalNetwork = (host & kLinkLocalMask) == kLinkLocalNetwork;
        std::uint32_t flags = 0;
        // Link-local addresses never fall back to the default route: they need an interface that
        // has a link-local address itself.
        if (linkLocalNetwork)
            flags = linkLocal ? (kReachabilityFlagsReachable | kReachabilityFlagsIsDirect) : 0;
        else if (local || hasDefaultRoute())
            flags = kReachabilityFlagsReachable;
        // Reachable alone is 0x2 and becomes 0x40003 on a metered link; unreachable stays 0.
        if (flags != 0 && mMetered)
            flags |= kReachabilityFlagsTransientConnection | kReachabilityFlagsIsWWAN;
        return flags;
    }
}
