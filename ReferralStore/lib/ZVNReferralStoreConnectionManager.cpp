/*
 * Fetches the referral store's configuration and reports the outcome to a delegate.
 * fetchConfigDetailForUrl checks the service, builds the address from device facts and runs the
 * transfer on its own thread; the result is posted to the main thread's queue, where _finished
 * sorts it into success or failure. The manager must be owned by a shared_ptr, because the thread
 * and the posted task hold references to it, while the delegate is held weakly and may vanish
 * meanwhile. A request turned down before the transfer starts brings no callback.
 */
#include <ReferralStore/lib/ZVNReferralStoreConnectionManager.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <Kelvane/Core/Logger.h>
#include <ReferralStore/lib/ZVNReferralStoreDeviceInfo.h>
#include <ReferralStore/lib/ZVNReferralStoreUtility.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/AnalyticsSettings.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace ZVN
{
    const char* const ZVNReferralStoreConnectionManager::kErrorDomain = "ReferralStoreConfigurationService";
    const char* const ZVNReferralStoreConnectionManager::kVersion = "01.02.03";

    namespace
    {
        // Serves as the error code both for a status above 200 and for an empty body, so it does
        // not tell the two apart.
        const long kEmptyOrRefused = 200;

        // The format may hold at most one %s, as text is the only argument passed on.
        void log(const char* format, const std::string& text = "")
        {
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::DEBUG, format, text.c_str());
        }

        std::string setting(const char* name)
        {
            // getenv returns null for an unset name, and a std::string must not be built from
            // null; such a setting becomes an empty string.
            const char* value = std::getenv(name);
            return value != nullptr ? value : "";
        }
    }

    ReferralStoreSettings ReferralStoreSettings::fromEnvironment(const std::string& bundleID)
    {
        ReferralStoreSettings settings;
        settings.gcsUrl = setting("PONDLE_REFERRAL_CONFIG_URL");
        settings.bootStrapUrl = setting("PONDLE_REFERRAL_BOOTSTRAP_URL");
        settings.defaultStoreUrl = setting("PONDLE_REFERRAL_DEFAULT_STORE_URL");
        settings.credentialID = setting("PONDLE_REFERRAL_CREDENTIAL_ID");
        settings.credentialSecret = setting("PONDLE_REFERRAL_CREDENTIAL_SECRET");
        settings.bundleID = bundleID;
        // Exactly "1" switches this on; "true" or an unset variable leaves it off.
        settings.openLinksInBrowser = setting("PONDLE_OPEN_LINKS_IN_BROWSER") == "1";
        return settings;
    }

    ZVNReferralStoreConnectionManager::ZVNReferralStoreConnectionManager(const ReferralStoreSettings& settings)
        : mSettings(settings)
    {
    }

    std::optional<std::string> ZVNReferralStoreConnectionManager::generateUrlForGcsUrl(const std::string& service,
                                                                                        const std::string& userID,
                                                                                        const std::string& appID,
                                                                                        const std::string& bundleID)
    {
        const ZVNReferralStoreDeviceInfo info = ZVNReferralStoreDeviceInfo::deviceInfo();
        char width[32];
        char height[32];
        // "%.0f" rounds to a whole number without a decimal point, so 1024.0 is sent as "1024".
        std::snprintf(width, sizeof(width), "%.0f", info.viewWidth);
        std::snprintf(height, sizeof(height), "%.0f", info.viewHeight);
        // The bundle id stands in as product id when the caller gives no app id. The map sorts its
        // keys, so the order written here is not the order in which the pairs are iterated.
        std::map<std::string, std::string> pairs{{"referralstore_version", kVersion},
                                                 {"product_id", appID.empty() ? bundleID : appID},
                                                 {"locale", info.language},
                                                 {"device_pixel_ratio", std::to_string(info.pixelDensityRatio)},
                                                 {"view_height", height},
                                                 {"view_width", width}};
        if (!userID.empty())
            pairs["tamsel_id"] = userID;
        std::optional<std::string> address = ZVNReferralStoreUtility::appendQueryToURL(service + "?", pairs);
        if (address)
            log("Referral store configuration address: %s\n", *address);
        return address;
    }

    void ZVNReferralStoreConnectionManager::fetchConfigDetailForUrl(const std::string& service, const std::string& userID,
                                                                    const std::string& appID,
                                                                    std::weak_ptr<ZVNReferralStoreConnectionDelegate> delegate)
    {
        // Tested before mDelegate is replaced, so a call with a dead delegate leaves that of a
        // running fetch in place.
        if (delegate.expired())
            return;
        // _finished reads this field when a transfer ends, so a second call during a fetch sends
        // both results to the newer delegate.
        mDelegate = delegate;
        if (service.empty())
        {
            log("GCS url is invalid\n");
            return;
        }
        // Refusing here, before the address, the headers and the thread exist, means that such a
        // service is never contacted.
        if (!ZVO::AnalyticsSettings::isTrustedEndpoint(service))
        {
            log("Not able to setup connection with the GCS url.\n");
            return;
        }
        const std::optional<std::string> address = generateUrlForGcsUrl(service, userID, appID, mSettings.bundleID);
        // An address of exactly kMaxURLLength still passes. A missing one takes the same way out
        // and is logged with length 0.
        if (!address || address->size() > ZVNReferralStoreUtility::kMaxURLLength)
        {
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::DEBUG, "Length of config url %d, is more than expected\n",
                                    address ? static_cast<int>(address->size()) : 0);
            return;
        }
        VANT::URLRequest request;
        request.url = *address;
        request.timeoutSeconds = 1.0;
        request.headers = {{"Accept", "application/json"}, {"User-Agent", userAgent}, {"Accept-Encoding", "deflate, gzip"}};
        // The store's credential is the configured service's alone: another host, or another port of this
        // machine, is asked without it.
        const std::string origin = VANT::originOfURL(service);
        // Without the test for an empty origin, two addresses that both yield none would compare
        // equal and the credential would be attached. The path plays no part in the comparison.
        if (!origin.empty() && origin == VANT::originOfURL(mSettings.gcsUrl))
            request.headers["Authorization"] = "FD " + mSettings.credentialID + ":" + mSettings.credentialSecret;
        else
            log("Configuration asked of %s without the store's credential\n", origin);
        // Keeps the manager alive until _finished has run, even if the caller lets go of it at
        // once. shared_from_this throws if no shared_ptr owns the object.
        std::shared_ptr<ZVNReferralStoreConnectionManager> self = shared_from_this();
        std::thread([self, request] {
            long status = 0;
            auto body = std::make_shared<std::vector<char>>();
            VANT::URLTransferEvents events;
            // Each response starts the body afresh, so if a transfer reports several, only the
            // bytes after the last one count.
            events.response = [&status, body](const VANT::HTTPURLResponse& response) {
                status = response.statusCode;
                body->clear();
            };
            events.data = [body](const char* bytes, std::size_t length) {
                body->insert(body->end(), bytes, bytes + length);
                return true;
            };
            VANT::URLError error;
            const bool completed = VANT::performURLTransfer(request, events, error);
            // The task outlives this thread's stack, so status and error are captured by value;
            // the body is shared, which spares a copy of its bytes.
            VANT::MainThreadQueue::shared().post(
                [self, status, completed, body, error] { self->_finished(status, completed, *body, error); });
        }).detach();
    }

    void ZVNReferralStoreConnectionManager::_finished(long status, bool completed, const std::vector<char>& body,
                                                      const VANT::URLError& error)
    {
        // The strong reference keeps the delegate alive through the callback; if it is already
        // gone, the result is dropped.
        std::shared_ptr<ZVNReferralStoreConnectionDelegate> delegate = mDelegate.lock();
        if (!delegate)
            return;
        // Tested first because a transfer that broke off may have status 0 and no body, which the
        // next test would report as a refusal instead of the real error.
        if (!completed)
        {
            log("Referral store configuration failed: %s\n", error.description);
            delegate->didFailWithError(*this, error);
            return;
        }
        // A 204 or a 404 fails whatever its body, and a 200 fails if no byte came with it.
        if (status > 200 || body.empty())
        {
            VANT::URLError refused{kErrorDomain, kEmptyOrRefused, "the configuration service gave nothing usable",
                                   {{"empty", status > 200 ? std::string() : std::string(body.begin(), body.end())}}};
            delegate->didFailWithError(*this, refused);
            return;
        }
        delegate->didSucceedWithData(*this, body);
    }

    bool NetworkAvailability::hasConnectivity()
    {
        // Whatever the kind of link, a status other than NotReachable counts as connected.
        return ZVO::ZVOReachability::sharedReachability().internetConnectionStatus() != ZVO::NotReachable;
    }
}
