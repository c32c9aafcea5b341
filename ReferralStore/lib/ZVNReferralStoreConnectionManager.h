#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <VANTlib/URLTypes.h>

namespace ZVN
{
    class ZVNReferralStoreConnectionManager;

    /// What a configuration fetch tells; both callbacks are optional, on the main thread.
    class ZVNReferralStoreConnectionDelegate
    {
    public:
        virtual ~ZVNReferralStoreConnectionDelegate() = default;
        /// The configuration body, at least one byte.
        virtual void didSucceedWithData(ZVNReferralStoreConnectionManager&, const std::vector<char>& /*data*/) {}
        /// The fetch failed: a network error, or code 200 with the bytes received so far under "empty".
        virtual void didFailWithError(ZVNReferralStoreConnectionManager&, const VANT::URLError& /*error*/) {}
    };

    /// The referral store's configuration: who asks and where, and the service's credential. Settings, never
    /// built in; the credential goes only to the configured service (gcsUrl), on HTTPS or on this machine.
    struct ReferralStoreSettings
    {
        std::string gcsUrl;            ///< the configuration service, ".../mobilenetwork/referralstore/v1/config"
        std::string bootStrapUrl;      ///< the store page loaded after a good configuration
        std::string defaultStoreUrl;   ///< the page shown when the configuration fails
        std::string credentialID;
        std::string credentialSecret;
        std::string bundleID;          ///< the product id when the caller gives none
        bool openLinksInBrowser = false; ///< links to other sites open in the system's browser

        /// From PONDLE_REFERRAL_CONFIG_URL, _BOOTSTRAP_URL, _DEFAULT_STORE_URL, _CREDENTIAL_ID,
        /// _CREDENTIAL_SECRET and PONDLE_OPEN_LINKS_IN_BROWSER=1.
        static ReferralStoreSettings fromEnvironment(const std::string& bundleID);
    };

    /// One fetch of the store's configuration (a GET with a one-second time-out), reporting to a delegate that
    /// may go away meanwhile.
    class ZVNReferralStoreConnectionManager : public std::enable_shared_from_this<ZVNReferralStoreConnectionManager>
    {
    public:
        static const char* const kErrorDomain;
        static const char* const kVersion;

        explicit ZVNReferralStoreConnectionManager(const ReferralStoreSettings& settings);

        /// The full configuration address: the service, "?", then "&key=value" per device fact.
        static std::optional<std::string> generateUrlForGcsUrl(const std::string& service, const std::string& userID,
                                                               const std::string& appID, const std::string& bundleID);
        /// Starts the fetch; nothing without a delegate, an address, or a trusted service. The credential goes
        /// only with a service of the configured one's scheme, host and port.
        void fetchConfigDetailForUrl(const std::string& service, const std::string& userID, const std::string& appID,
                                     std::weak_ptr<ZVNReferralStoreConnectionDelegate> delegate);

        std::string userAgent;

    private:
        void _finished(long status, bool completed, const std::vector<char>& body, const VANT::URLError& error);

        ReferralStoreSettings mSettings;
        std::weak_ptr<ZVNReferralStoreConnectionDelegate> mDelegate;
    };

    /// Whether the Internet can be reached now, from the default route's flags.
    class NetworkAvailability
    {
    public:
        static bool hasConnectivity();
    };
}
