#pragma once

#include <memory>
#include <optional>
#include <string>

#include <VANTlib/URLTypes.h>
#include <ZVOAnalytics/AnalyticsSettings.h>
#include <ZVOAnalytics/Network/ZVOSignature.h>

namespace ZVO
{
    class ZVOBackendResponse;

    /// A client of one endpoint of the maker's backend: turns a method name and fields into a signed POST.
    /// It knows the endpoint, the application's key and secret, a session id made per launch and the
    /// pseudonymised device identifiers; the interface's hardware address is never sent.
    class ZVOBackendConnection : public std::enable_shared_from_this<ZVOBackendConnection>
    {
    public:
        static const char* const kLibraryVersion;

        /// A connection to `url` with `key` and `secret`; the other settings give the gateway credential and
        /// the application's facts.
        static std::shared_ptr<ZVOBackendConnection> initWithURL(const std::string& url, const std::string& key,
                                                                 const std::string& secret,
                                                                 const AnalyticsSettings& settings);

        /// The plain signed call: the fields plus method, format, key, timestamp and identifiers, signed over
        /// the method, the endpoint and the fields. Not sent yet.
        std::shared_ptr<ZVOBackendResponse> _callRemoteMethod(const std::string& method, const RequestFields& fields);
        /// An analytics event: the core tracking fields, "method", the tag, the extra fields, the context's
        /// JSON under "data" when given, and the analytics signature. Not sent yet.
        std::shared_ptr<ZVOBackendResponse> callAnalyticsRemoteMethod(const std::string& event,
                                                                      const std::optional<std::string>& json,
                                                                      const RequestFields& extra = RequestFields());
        /// The start event from `fields`, the core tracking fields, "method" and the client id.
        std::shared_ptr<ZVOBackendResponse> callInitialAnalyticsRemoteMethod(const std::string& event,
                                                                             const RequestFields& fields);
        /// A POST of exactly `fields` (a request kept from before), with the gateway credential.
        std::shared_ptr<ZVOBackendResponse> _callAnalyticsRemoteMethodWithPOSTData(const RequestFields& fields);
        /// The fields every analytics event carries.
        RequestFields coreTrackingInfo() const;
        /// The gateway credential's header.
        VANT::HeaderFields getVellacorCredentials() const;
        /// Takes the authenticated user's facts from a reply (a libplist dictionary).
        void _processStandardResponseFields(void* reply);

        std::shared_ptr<ZVOBackendResponse> loginUsername(const std::string& username, const std::string& password);
        std::shared_ptr<ZVOBackendResponse> logout();
        std::shared_ptr<ZVOBackendResponse> createUsername(const std::string& username, const std::string& password,
                                                           const std::string& email, const std::string& avatar);
        std::shared_ptr<ZVOBackendResponse> getCommentsForApp(const std::string& app, const std::string& entityID, int type);
        std::shared_ptr<ZVOBackendResponse> addComment(const std::string& comment, const std::string& entityID,
                                                       const std::string& app, int type);

        bool authenticated() const { return !authenticatedUsername.empty(); }
        const std::string& URL() const { return apiURL; }
        void setURL(const std::string& url) { apiURL = url; }
        const std::string& appKey() const { return mAppKey; }
        const std::string& sessionID() const { return mSessionID; }
        const std::string& clientIdentifier() const { return mClientIdentifier; }
        void setClientIdentifier(const std::string& identifier) { mClientIdentifier = identifier; }
        /// Stores the pseudonym of the advertising identifier (none clears it).
        void setAdvertisingID(const std::optional<std::string>& identifier);
        const std::optional<std::string>& advertisingID() const { return mAdvertisingID; }
        const std::string& username() const { return authenticatedUsername; }
        const std::string& userID() const { return authenticatedID; }
        /// Seconds since 1970 as a whole number.
        static std::string unixTimestamp();
        /// Local wall-clock time with its offset and zone, "YYYY-MM-DD hh:mm:ss -18000 (EST)".
        static std::string UTCTimeString();

    private:
        ZVOBackendConnection(const std::string& url, const std::string& key, const std::string& secret,
                             const AnalyticsSettings& settings);

        std::string apiURL;
        std::string mAppKey;
        std::string mAppSecret;
        std::string authenticatedUsername;
        std::string authenticatedEmailAddress;
        std::string authenticatedAvatar;
        std::string authenticatedID;
        std::string mClientIdentifier;
        std::string mSessionID;
        std::optional<std::string> mVendorID;
        std::optional<std::string> mAdvertisingID;
        AnalyticsSettings mSettings;
    };
}
