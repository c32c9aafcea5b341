#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <ZVOAnalytics/Network/classes/ReachabilityProvider.h>

namespace ZVO
{
    class ZVOReachabilityQuery;

    /// Network statuses.
    enum NetworkStatus
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1, ///< a transient link, such as a metered data link
        ReachableViaWiFiNetwork = 2
    };

    /// Posted on every change the platform reports, with the default route's statuses before and after.
    extern const char* const ZVOReachabilityChangedNotification;
    extern const char* const ZVOReachabilityPreviousStatusKey;
    extern const char* const ZVOReachabilityCurrentStatusKey;

    /// Whether the network can be reached, and how: for a chosen host or IPv4 address, for the default route and
    /// for the link-local network. Used on the main thread; change callbacks arrive on the loop their query was
    /// scheduled on, once notifications are on.
    class ZVOReachability
    {
    public:
        /// The process-wide monitor, made on first use on the provider installed by then.
        static ZVOReachability& sharedReachability();
        /// The platform service the shared monitor is made on (the Linux provider unless a test gives another).
        static void setProvider(std::shared_ptr<ReachabilityProvider> provider);
        /// Forgets the shared monitor, so that the next call makes it again (tests only).
        static void resetSharedReachability();

        /// Reads the default route's status into previousNetworkStatus.
        explicit ZVOReachability(std::shared_ptr<ReachabilityProvider> provider);
        ~ZVOReachability();

        const std::string& hostName() const { return mHostName; }
        void setHostName(const std::string& name) { mHostName = name; }
        const std::string& address() const { return mAddress; }
        void setAddress(const std::string& text) { mAddress = text; }
        bool networkStatusNotificationsEnabled() const { return mNotificationsEnabled; }
        void setNetworkStatusNotificationsEnabled(bool enabled) { mNotificationsEnabled = enabled; }
        int previousNetworkStatus() const { return mPreviousNetworkStatus; }
        void setPreviousNetworkStatus(int status) { mPreviousNetworkStatus = status; }
        const std::map<std::string, std::shared_ptr<ZVOReachabilityQuery>>& reachabilityQueries() const
        {
            return mQueries;
        }

        /// Status of the host name, else of the address.
        int remoteHostStatus();
        /// Status of the default route.
        int internetConnectionStatus();
        /// 2 when the link-local network is reachable directly, else 0.
        int localWiFiConnectionStatus();
        /// Tests the URL's host from now on; a URL without a host gives 0 and changes nothing.
        int internetConnectionStatusForURL(const std::string& url);
        /// A one-off answer from a fresh target, neither kept nor scheduled.
        bool isHostReachable(const std::string& host);

        static bool isReachableWithoutRequiringConnection(std::uint32_t flags);
        bool isNetworkAvailableFlags(std::uint32_t* outFlags);
        bool isAdHocWiFiNetworkAvailableFlags(std::uint32_t* outFlags);
        std::shared_ptr<ReachabilityTarget> reachabilityRefForHostName(const std::string& host);
        std::shared_ptr<ReachabilityTarget> reachabilityRefForAddress(const std::string& address);
        static bool addressFromString(const std::string& text, sockaddr_in& out);
        void stopListeningForReachabilityChanges();

        /// A scheduled target changed: posts the notification and remembers the status.
        void reachabilityChanged();

    private:
        std::shared_ptr<ReachabilityTarget> _targetFor(const std::string& text, bool isAddress);
        std::shared_ptr<ZVOReachabilityQuery> _fixedQuery(const char* key, bool scheduleNew);

        std::shared_ptr<ReachabilityProvider> mProvider;
        bool mNotificationsEnabled = false;
        std::string mHostName;
        std::string mAddress;
        std::map<std::string, std::shared_ptr<ZVOReachabilityQuery>> mQueries;
        bool mHasQueryMap = false;
        int mPreviousNetworkStatus = NotReachable;
    };
}
