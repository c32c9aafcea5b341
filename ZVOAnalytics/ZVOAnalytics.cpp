/*
 * Makes and holds the one analytics client and turns each event into a call on its persistent
 * connection. initWithSettings() must succeed first; until then the shared accessor gives null.
 * The game's own events are dropped while restricted tracking is on, whereas the lifecycle events
 * do not consult that flag. Start and foreground also restore the backlog, and quit saves the
 * queue. Push tokens take a separate connection, made when first needed.
 */
#include <ZVOAnalytics/ZVOAnalytics.h>

#include <clocale>
#include <cstdio>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <ZVOAnalytics/DeviceIdentity.h>
#include <ZVOAnalytics/Network/ZVOBackendConnection.h>
#include <ZVOAnalytics/Network/ZVOBackendResponse.h>
#include <ZVOAnalytics/Network/ZVOBacklogManager.h>
#include <ZVOAnalytics/Network/ZVOPersistentAnalyticsConnection.h>
#include <ZVOAnalytics/UserDefaults.h>

namespace ZVO
{
    const char* const kAnalyticsEvent_ApplicationStart = "app_start";
    const char* const kAnalyticsEvent_ApplicationQuit = "app_end";
    const char* const kAnalyticsEvent_ApplicationForeground = "app_foreground";
    const char* const kAnalyticsEvent_ApplicationBackground = "app_background";

    namespace
    {
        using Kelvane::Logger;

        // A function-local static is built on first use, so the slot works even when called during
        // another file's static initialization.
        std::unique_ptr<ZVOAnalytics>& sharedSlot()
        {
            static std::unique_ptr<ZVOAnalytics> shared;
            return shared;
        }

        std::string languageCode()
        {
            // A null locale argument reads the current setting without changing it. "pt_BR.UTF-8"
            // is cut at the underscore to "pt"; "C.UTF-8" is cut to "C", which like "POSIX" and an
            // empty name becomes "en".
            const char* locale = std::setlocale(LC_MESSAGES, nullptr);
            const std::string text = locale != nullptr ? locale : "";
            const std::string code = text.substr(0, text.find_first_of("_.@"));
            return code.empty() || code == "C" || code == "POSIX" ? "en" : code;
        }
    }

    ZVOAnalytics* ZVOAnalytics::initWithSettings(const AnalyticsSettings& settings)
    {
        std::unique_ptr<ZVOAnalytics>& shared = sharedSlot();
        if (shared)
            return shared.get();
        if (!settings.enabled())
        {
            Logger::printf("ZVOAnalytics", Logger::INFO,
                           "ZVOAnalytics: no HTTPS analytics endpoint is configured; analytics are off\n");
            return nullptr;
        }
        // The constructor is private, so std::make_unique could not call it.
        shared.reset(new ZVOAnalytics(settings));
        return shared.get();
    }

    ZVOAnalytics* ZVOAnalytics::sharedAnalyticsManager()
    {
        if (!sharedSlot())
            Logger::printf("ZVOAnalytics", Logger::ERROR,
                           "ERROR: ZVOAnalytics needs to be initialized with one of its designated initializers, "
                           "such as initWithSettings\n");
        return sharedSlot().get();
    }

    // Pointers handed out earlier dangle after this. A later initWithSettings() can build a new
    // client, which may log its start event again.
    void ZVOAnalytics::destroySharedAnalyticsManager()
    {
        sharedSlot().reset();
    }

    // mConnection is given mBackend and mDefaults, and members initialize in the order the class
    // declares them, so those two must stay declared before it.
    ZVOAnalytics::ZVOAnalytics(const AnalyticsSettings& settings)
        : mSettings(settings),
          mBackend(ZVOBackendConnection::initWithURL(settings.endpoint, settings.appKey, settings.appSecret, settings)),
          mDefaults(std::make_shared<UserDefaults>(settings.defaultsPath)),
          mConnection(new ZVOPersistentAnalyticsConnection(mBackend, mDefaults,
                                                           std::make_shared<ZVOBacklogManager>(settings.libraryFolder)))
    {
        setCanUseNetwork(true);
        mBackend->setAdvertisingID(ZVODIIDAHelper::getDIIDAFromHelper());
    }

    // Defaulted here rather than in the header, because destroying the unique_ptr needs the
    // complete connection type.
    ZVOAnalytics::~ZVOAnalytics() = default;

    void ZVOAnalytics::logToConsole(const std::string& text) const
    {
        if (mDebugLogging)
            Logger::printf("ZVOAnalytics", Logger::DEBUG, "ZVOAnalytics Event:\n%s\n", text.c_str());
    }

    std::string ZVOAnalytics::JSONStringFromDictionary(const std::map<std::string, std::string>& context)
    {
        return nlohmann::json(context).dump();
    }

    // An empty name is passed on as "nil_scope", while the debug log shows it as given.
    void ZVOAnalytics::logAnalyticsEvent(const std::string& event)
    {
        logToConsole("scope: " + event);
        if (!mRestrictedTracking)
            mConnection->analyticsEvent(event.empty() ? "nil_scope" : event);
    }

    void ZVOAnalytics::logAnalyticsEvent(const std::string& event, const std::map<std::string, std::string>& context,
                                         const RequestFields& extra)
    {
        const std::string json = JSONStringFromDictionary(context);
        logToConsole(std::string(mRestrictedTracking ? "NOTE: \"restrictedTracking\" is set to ON, so this won't "
                                                       "actually get posted!\n"
                                                     : "") +
                     "scope: " + event + "\ndetails: " + json);
        if (!mRestrictedTracking)
            mConnection->analyticsEvent(event.empty() ? "nil_scope" : event, json, extra);
    }

    void ZVOAnalytics::flushAnalyticsQueue()
    {
        mConnection->flushQueue();
    }

    void ZVOAnalytics::setCanUseNetwork(bool canUse)
    {
        // A repeated value is not passed on, so the connection hears only about changes.
        if (mCanUseNetworkSet && canUse == mCanUseNetwork)
            return;
        mCanUseNetworkSet = true;
        mCanUseNetwork = canUse;
        mConnection->setCanPost(canUse);
    }

    void ZVOAnalytics::logAnalyticsEventAppStart()
    {
        // Once per client: a repeated call neither records a second start nor restores the
        // backlog.
        if (mStartLogged)
            return;
        mStartLogged = true;
        logToConsole(kAnalyticsEvent_ApplicationStart);
        mConnection->analyticsStart(kAnalyticsEvent_ApplicationStart);
        mConnection->restoreBacklogQueue();
    }

    void ZVOAnalytics::logAnalyticsEventAppBackground()
    {
        logToConsole(kAnalyticsEvent_ApplicationBackground);
        // Set before the event is handed over, so the connection already knows of the background
        // task when the event arrives.
        mConnection->setBackgroundTaskRunning(true);
        mConnection->analyticsEvent(kAnalyticsEvent_ApplicationBackground);
    }

    void ZVOAnalytics::logAnalyticsEventAppForeground()
    {
        logToConsole(kAnalyticsEvent_ApplicationForeground);
        mConnection->analyticsEvent(kAnalyticsEvent_ApplicationForeground);
        mConnection->restoreBacklogQueue();
    }

    void ZVOAnalytics::logAnalyticsEventAppQuit()
    {
        logToConsole(kAnalyticsEvent_ApplicationQuit);
        mConnection->analyticsEnd(kAnalyticsEvent_ApplicationQuit);
        // Saving comes last so that the end event is already with the connection by then.
        mConnection->saveQueue();
    }

    void ZVOAnalytics::sendDeviceToken(const std::vector<unsigned char>& token, const std::string& key,
                                       const std::string& secret)
    {
        if (!AnalyticsSettings::isTrustedEndpoint(mSettings.pushEndpoint))
            return;
        std::string hex;
        char pair[3];
        for (unsigned char byte : token)
        {
            // Two digits and the terminator fill the three characters; the bytes 0x0A and 0xFF
            // become "0AFF".
            std::snprintf(pair, sizeof(pair), "%02X", byte);
            hex += pair;
        }
        // Kept for later calls, so the key and secret of the first one stay in use.
        if (!mTokenConnection)
            mTokenConnection = ZVOBackendConnection::initWithURL(mSettings.pushEndpoint, key, secret, mSettings);
        const std::string language = languageCode();
        mTokenConnection
            ->_callRemoteMethod("save_notification", {{"device_token", hex}, {"locale", language}, {"locale_language", language}})
            ->returnTarget(nullptr);
    }
}
