#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ZVOAnalytics/AnalyticsSettings.h>
#include <ZVOAnalytics/Network/ZVOSignature.h>

namespace ZVO
{
    class UserDefaults;
    class ZVOBackendConnection;
    class ZVOPersistentAnalyticsConnection;

    extern const char* const kAnalyticsEvent_ApplicationStart;
    extern const char* const kAnalyticsEvent_ApplicationQuit;
    extern const char* const kAnalyticsEvent_ApplicationForeground;
    extern const char* const kAnalyticsEvent_ApplicationBackground;

    /// The analytics client: records the four lifecycle events and the game's own events (a name and a context
    /// of texts), each as one signed POST, kept in the outbound queue and the backlog until accepted. Made once;
    /// there is none when its settings name no usable endpoint. Main thread only.
    class ZVOAnalytics
    {
    public:
        /// The shared client, made on the first call from `settings`; later calls return it unchanged. None, with
        /// a log line, when the settings leave analytics off.
        static ZVOAnalytics* initWithSettings(const AnalyticsSettings& settings);
        /// The shared client, or none (with a log line) before a successful initWithSettings.
        static ZVOAnalytics* sharedAnalyticsManager();
        /// Forgets the shared client (tests and the end of the program).
        static void destroySharedAnalyticsManager();

        void logAnalyticsEvent(const std::string& event);
        void logAnalyticsEvent(const std::string& event, const std::map<std::string, std::string>& context,
                               const RequestFields& extra = RequestFields());
        void flushAnalyticsQueue();
        /// Registers the push token with the registration service (key and secret are settings of the caller).
        void sendDeviceToken(const std::vector<unsigned char>& token, const std::string& key, const std::string& secret);

        void logAnalyticsEventAppStart();
        void logAnalyticsEventAppBackground();
        void logAnalyticsEventAppForeground();
        void logAnalyticsEventAppQuit();

        bool canUseNetwork() const { return mCanUseNetwork; }
        void setCanUseNetwork(bool canUse);
        bool restrictedTracking() const { return mRestrictedTracking; }
        void setRestrictedTracking(bool restricted) { mRestrictedTracking = restricted; }
        bool debugLogging() const { return mDebugLogging; }
        void setDebugLogging(bool on) { mDebugLogging = on; }
        ZVOPersistentAnalyticsConnection& connection() { return *mConnection; }
        ZVOBackendConnection& backend() { return *mBackend; }

        /// The context as JSON text, its values escaped.
        static std::string JSONStringFromDictionary(const std::map<std::string, std::string>& context);

        ~ZVOAnalytics();

    private:
        explicit ZVOAnalytics(const AnalyticsSettings& settings);
        void logToConsole(const std::string& text) const;

        AnalyticsSettings mSettings;
        std::shared_ptr<ZVOBackendConnection> mBackend;
        std::shared_ptr<UserDefaults> mDefaults;
        std::unique_ptr<ZVOPersistentAnalyticsConnection> mConnection;
        std::shared_ptr<ZVOBackendConnection> mTokenConnection;
        bool mCanUseNetwork = false;
        bool mCanUseNetworkSet = false;
        bool mDebugLogging = false;
        bool mRestrictedTracking = false;
        bool mStartLogged = false;
    };
}
