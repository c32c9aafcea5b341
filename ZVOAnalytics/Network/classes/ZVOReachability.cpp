/*
 * Answers whether the Internet, the local link or one host can be reached, and announces the
 * status in a notification. Each question reads a flag word from a provider's target, tests it for
 * a usable connection and, where a status is wanted, maps it to carrier data, Wi-Fi or not
 * reachable. Targets behind the status requests are wrapped in queries and kept in one map by
 * their text, so that later requests reuse them. The shared monitor is made on first use from the
 * provider installed at that moment.
 */
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/URLTypes.h>
#include <ZVOAnalytics/Network/classes/LinuxReachabilityProvider.h>
#include <ZVOAnalytics/Network/classes/ZVOReachabilityQuery.h>

namespace ZVO
{
    const char* const ZVOReachabilityChangedNotification = "ZVOReachabilityChangedNotification";
    // Both statuses travel in the notification's userInfo under these keys, as the integers the
    // status methods return.
    const char* const ZVOReachabilityPreviousStatusKey = "previousStatus";
    const char* const ZVOReachabilityCurrentStatusKey = "currentStatus";

    namespace
    {
        const char* const kDefaultRouteKey = "0.0.0.0";
        const char* const kLinkLocalKey = "169.254.0.0";

        // The format must take exactly one string argument.
        void report(const char* format, const std::string& value)
        {
            Kelvane::Logger::printf("ZVOReachability", Kelvane::Logger::ERROR, format, value.c_str());
        }

        // The environment is read once, when the slot is first used; changing the variable later
        // has no effect. Only the exact value "1" means metered.
        std::shared_ptr<ReachabilityProvider>& providerSlot()
        {
            // A metered link cannot be told apart on Linux: the environment says so.
            static std::shared_ptr<ReachabilityProvider> provider = std::make_shared<LinuxReachabilityProvider>(
                std::getenv("PONDLE_NETWORK_METERED") != nullptr &&
                std::strcmp(std::getenv("PONDLE_NETWORK_METERED"), "1") == 0);
            return provider;
        }

        std::unique_ptr<ZVOReachability>& sharedSlot()
        {
            static std::unique_ptr<ZVOReachability> shared;
            return shared;
        }


        // Only for flags already found reachable: a word of 0 would come out as Wi-Fi. For example
        // 0x2 gives Wi-Fi and 0x40003 carrier data.
        int statusOf(std::uint32_t flags)
        {
            return (flags & kReachabilityFlagsTransientConnection) ? ReachableViaCarrierDataNetwork
                                                                   : ReachableViaWiFiNetwork;
        }
    }

    ZVOReachability& ZVOReachability::sharedReachability()
    {
        std::unique_ptr<ZVOReachability>& shared = sharedSlot();
        if (!shared)
        {
            shared.reset(new ZVOReachability(providerSlot()));
        }
        return *shared;
    }

    // Affects monitors made afterwards. An existing shared monitor keeps the provider it was built
    // with until resetSharedReachability is called.
    void ZVOReachability::setProvider(std::shared_ptr<ReachabilityProvider> provider)
    {
        providerSlot() = std::move(provider);
    }

    // Destroys the monitor, so references from sharedReachability become invalid; the next call
    // there makes a new one.
    void ZVOReachability::resetSharedReachability()
    {
        sharedSlot().reset();
    }

    ZVOReachability::ZVOReachability(std::shared_ptr<ReachabilityProvider> provider) : mProvider(std::move(provider))
    {
        // The query map does not exist yet while the monitor is made, so this first default-route query is
        // not kept.
        mPreviousNetworkStatus = internetConnectionStatus();
        mHasQueryMap = true;
    }

    ZVOReachability::~ZVOReachability()
    {
        stopListeningForReachabilityChanges();
    }

    // A link that still needs a connection counts only on WWAN: 0x2 passes, 0x6 (reachable,
    // connection required) fails, and 0x40006 passes because of the WWAN bit.
    bool ZVOReachability::isReachableWithoutRequiringConnection(std::uint32_t flags)
    {
        return (flags & kReachabilityFlagsReachable) &&
               (!(flags & kReachabilityFlagsConnectionRequired) || (flags & kReachabilityFlagsIsWWAN));
    }

    // Accepts dotted IPv4 text only and leaves the port at 0. On failure the structure is zeroed
    // except for its family.
    bool ZVOReachability::addressFromString(const std::string& text, sockaddr_in& out)
    {
        std::memset(&out, 0, sizeof(out));
        out.sin_family = AF_INET;
        return ::inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
    }

    std::shared_ptr<ReachabilityTarget> ZVOReachability::reachabilityRefForHostName(const std::string& host)
    {
        return _targetFor(host, false);
    }

    std::shared_ptr<ReachabilityTarget> ZVOReachability::reachabilityRefForAddress(const std::string& address)
    {
        return _targetFor(address, true);
    }

    std::shared_ptr<ReachabilityTarget> ZVOReachability::_targetFor(const std::string& text, bool isAddress)
    {
        if (text.empty())
            return nullptr;
        auto found = mQueries.find(text);
        if (found != mQueries.end())
            return found->second->reachabilityRef();
        std::shared_ptr<ReachabilityTarget> target;
        if (isAddress)
        {
            sockaddr_in address;
            if (!addressFromString(text, address))
            {
                report("Failed to convert an IP address string to a sockaddr_in: %s\n", text);
                return nullptr;
            }
            target = mProvider->targetForAddress(address);
            if (!target)
                report("Failed to create SCNetworkReachabilityRef for address: %s\n", text);
        }
        else
        {
            target = mProvider->targetForHostName(text);
            if (!target)
                report("Failed to create SCNetworkReachabilityRef for host: %s\n", text);
        }
        if (!target)
            return nullptr;
        // Only a target that was really made is stored, so a failed attempt is tried again at the
        // next request. The loop is that of the thread asking first.
        auto query = std::make_shared<ZVOReachabilityQuery>(target, text);
        query->scheduleOnRunLoop(ReachabilityProvider::currentRunLoop());
        mQueries[text] = query;
        return target;
    }

    int ZVOReachability::remoteHostStatus()
    {
        std::shared_ptr<ReachabilityTarget> target;
        // A host name takes precedence over an address when both are set.
        if (!mHostName.empty())
            target = reachabilityRefForHostName(mHostName);
        else if (!mAddress.empty())
            target = reachabilityRefForAddress(mAddress);
        else
        {
            report("%sNo hostName or address specified. Cannot determine reachability.\n", "");
            return NotReachable;
        }
        std::uint32_t flags = 0;
        // Unreadable flags count as not reachable.
        if (!target || !target->getFlags(flags))
            return NotReachable;
        return isReachableWithoutRequiringConnection(flags) ? statusOf(flags) : NotReachable;
    }

    std::shared_ptr<ZVOReachabilityQuery> ZVOReachability::_fixedQuery(const char* key, bool scheduleNew)
    {
        auto found = mQueries.find(key);
        std::shared_ptr<ZVOReachabilityQuery> query = found == mQueries.end() ? nullptr : found->second;
        if (!query)
        {
            sockaddr_in address;
            // The result needs no check, as both callers pass a constant that is a valid dotted
            // address.
            addressFromString(key, address);
            std::shared_ptr<ReachabilityTarget> target = mProvider->targetForAddress(address);
            if (!target)
                return nullptr;
            auto made = std::make_shared<ZVOReachabilityQuery>(target, key);
            // False only while the constructor takes its first status; the query made then is
            // released with the caller's pointer.
            if (mHasQueryMap)
                mQueries[key] = made;
            if (scheduleNew)
                made->scheduleOnRunLoop(ReachabilityProvider::currentRunLoop());
            return made;
        }
        // The query that was found, not a newly made one, goes on the loop: the default route takes part in
        // change callbacks from the second status request on.
        query->scheduleOnRunLoop(ReachabilityProvider::currentRunLoop());
        return query;
    }

    bool ZVOReachability::isNetworkAvailableFlags(std::uint32_t* outFlags)
    {
        // A newly made default-route query is stored but not scheduled, unlike the link-local one
        // below.
        std::shared_ptr<ZVOReachabilityQuery> query = _fixedQuery(kDefaultRouteKey, false);
        std::uint32_t flags = 0;
        if (!query || !query->reachabilityRef()->getFlags(flags))
            return false;
        // Filled in whenever the flags could be read, even if the result is false; on a failed
        // read the caller's value is left alone.
        if (outFlags)
            *outFlags = flags;
        return isReachableWithoutRequiringConnection(flags);
    }

    bool ZVOReachability::isAdHocWiFiNetworkAvailableFlags(std::uint32_t* outFlags)
    {
        std::shared_ptr<ZVOReachabilityQuery> query = _fixedQuery(kLinkLocalKey, true);
        std::uint32_t flags = 0;
        if (!query || !query->reachabilityRef()->getFlags(flags))
            return false;
        if (outFlags)
            *outFlags = flags;
        // The direct bit is required as well, so a link-local address that is merely reachable
        // through a router does not count.
        return isReachableWithoutRequiringConnection(flags) && (flags & kReachabilityFlagsIsDirect);
    }

    int ZVOReachability::internetConnectionStatus()
    {
        // Set to 0 first, though the flags are used only after a true result, which implies they
        // were written.
        std::uint32_t flags = 0;
        if (!isNetworkAvailableFlags(&flags))
            return NotReachable;
        // A direct route is an ad-hoc network without the Internet behind it.
        if (flags & kReachabilityFlagsIsDirect)
            return NotReachable;
        return statusOf(flags);
    }

    int ZVOReachability::localWiFiConnectionStatus()
    {
        return isAdHocWiFiNetworkAvailableFlags(nullptr) ? ReachableViaWiFiNetwork : NotReachable;
    }

    int ZVOReachability::internetConnectionStatusForURL(const std::string& url)
    {
        const std::string host = VANT::hostOfURL(url);
        if (host.empty())
            return NotReachable;
        // This replaces the monitor's own host and address, so later remoteHostStatus calls ask
        // about this URL's host too. A URL without a host returns earlier and leaves them
        // unchanged.
        mHostName = host;
        mAddress.clear();
        return remoteHostStatus();
    }

    bool ZVOReachability::isHostReachable(const std::string& host)
    {
        if (host.empty())
            return false;
        // Asks the provider directly and bypasses the map: the target is neither scheduled nor
        // kept, and mHostName stays as it was.
        std::shared_ptr<ReachabilityTarget> target = mProvider->targetForHostName(host);
        std::uint32_t flags = 0;
        return target && target->getFlags(flags) && isReachableWithoutRequiringConnection(flags);
    }

    void ZVOReachability::stopListeningForReachabilityChanges()
    {
        // The queries stay in the map, and a later request for the same text finds them there.
        for (auto& query : mQueries)
            query.second->stopListening();
    }

    // Posts each time it is called, even when the two statuses are equal; observers compare them
    // if they care. After losing Wi-Fi they see ReachableViaWiFiNetwork as previous and
    // NotReachable as current.
    void ZVOReachability::reachabilityChanged()
    {
        const int current = internetConnectionStatus();
        VANT::Notification notification;
        notification.name = ZVOReachabilityChangedNotification;
        notification.object = this;
        notification.userInfo.setValueForKey(ZVOReachabilityPreviousStatusKey, Kelvane::Property(mPreviousNetworkStatus));
        notification.userInfo.setValueForKey(ZVOReachabilityCurrentStatusKey, Kelvane::Property(current));
        VANT::NotificationCenter::defaultCenter().post(notification);
        // Updated after the notification has been filled and posted, so that the old status is
        // what goes out as the previous one.
        mPreviousNetworkStatus = current;
    }
}
