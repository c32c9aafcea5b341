/*
 * Runs the store from opening to closing. If the Internet is reachable it starts a configuration
 * fetch, otherwise it shows the offline page. A successful fetch stores the answer and loads the
 * bootstrap page; a failed one loads the default store page. Page bodies are downloaded on a
 * detached thread and their results return through the main thread queue, holding the controller
 * only by weak pointer. The controller must therefore be owned by a shared_ptr, or those pointers
 * are empty and the results are dropped. Once a page has finished loading, a stored configuration
 * is passed to it.
 */
#include <ReferralStore/lib/ZVNReferralStoreViewController.h>

#include <thread>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <ReferralStore/lib/ZVNReferralStoreDeviceInfo.h>
#include <ReferralStore/lib/ZVNReferralStoreRequestParser.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/ZVOAnalytics.h>

namespace ZVN
{
    const char* const ZVNReferralStoreViewController::version = "01.02.03";

    namespace
    {
        const char* const kBridgeScheme = "zvoanalytics:";
        const char* const kOfflinePage =
            "<html><body style=\"background:#015ea4;color:white;font-family:sans-serif\">"
            "<p>The store needs the Internet. Please try again later.</p></body></html>";
        // Only these keys are taken from the page's data, so the page cannot override fields such
        // as "player_id", "locale" or "orientation".
        const char* const kEventKeys[] = {"creative", "placement", "offer", "type", "gross_revenue", "currency", "message", "url"};

        void log(const char* format, const std::string& text = "")
        {
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::DEBUG, format, text.c_str());
        }
    }

    // The settings are copied, but the view and the opener are not owned. The opener must outlive
    // the controller; the view must last until viewWillDisappear drops the pointer to it.
    ZVNReferralStoreViewController::ZVNReferralStoreViewController(const ReferralStoreSettings& settings,
                                                                   ZVNReferralStoreWebView& view,
                                                                   ZVNSystemURLOpener& opener,
                                                                   std::function<bool()> internetReachable)
        : mSettings(settings), webView(&view), mOpener(opener), mInternetReachable(std::move(internetReachable)),
          appId(settings.bundleID), mAlive(std::make_shared<bool>(true))
    {
    }

    void ZVNReferralStoreViewController::viewDidLoad()
    {
        if (mInternetReachable())
            initConnectionManager();
        else
            loadErrorView();
    }

    void ZVNReferralStoreViewController::viewWillDisappear()
    {
        // A download may still be under way at this point. Its result finds webView null when it
        // reaches the main thread and is discarded.
        connectionManager.reset();
        webView = nullptr;
        *mAlive = false;
    }

    void ZVNReferralStoreViewController::reachabilityChanged(int status)
    {
        if (status == 1 || status == 2)
        {
            log("Internet is reachable\n");
            // The manager stays set after its fetch ends, so a returning connection starts only a
            // store that has not fetched yet, such as one opened offline. A store whose fetch
            // failed is not started again here, and neither is one whose view has gone.
            if (webView != nullptr && !connectionManager)
                initConnectionManager();
        }
        else if (status == 0)
            log("Internet is NOT reachable\n");
        else
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::ERROR, "Unknnown netStatus value\n");
    }

    void ZVNReferralStoreViewController::initConnectionManager()
    {
        connectionManager = std::make_shared<ZVNReferralStoreConnectionManager>(mSettings);
        // The fallback ID is used as long as tamselId is empty.
        const std::string user = !tamselId.empty() ? tamselId : zvoId;
        connectionManager->userAgent = webView ? webView->evaluateScript("navigator.userAgent") : std::string();
        connectionManager->fetchConfigDetailForUrl(mSettings.gcsUrl, user, appId, weak_from_this());
    }

    void ZVNReferralStoreViewController::didSucceedWithData(ZVNReferralStoreConnectionManager&, const std::vector<char>& data)
    {
        // The answer is stored before the page load is queued, because loadJsonData looks for it
        // when that page has finished.
        configJson = std::string(data.begin(), data.end());
        std::weak_ptr<ZVNReferralStoreViewController> self = weak_from_this();
        const std::string page = mSettings.bootStrapUrl;
        // The page address is captured by value, so the queued task needs the controller only if
        // lock() still finds it; the locked pointer then keeps it alive for the length of the
        // call.
        VANT::MainThreadQueue::shared().post([self, page] {
            if (auto controller = self.lock())
                controller->loadWebView(page);
        });
    }

    void ZVNReferralStoreViewController::didFailWithError(ZVNReferralStoreConnectionManager&, const VANT::URLError&)
    {
        // The custom store address counts only in the "non_prod" environment and only when it is
        // set. This path stores no configuration, so the default page is handed none.
        const std::string page =
            env == "non_prod" && !customDefaultStoreUrl.empty() ? customDefaultStoreUrl : mSettings.defaultStoreUrl;
        std::weak_ptr<ZVNReferralStoreViewController> self = weak_from_this();
        VANT::MainThreadQueue::shared().post([self, page] {
            if (auto controller = self.lock())
                controller->loadWebView(page);
        });
    }

    void ZVNReferralStoreViewController::loadWebView(const std::string& url)
    {
        // The event is logged before the download starts, so it does not depend on whether the
        // page arrives.
        logZVOAnalyticsEventWithDict(nullptr, "Main_Button");
        VANT::URLRequest request;
        request.url = url;
        request.timeoutSeconds = 1.0;
        std::weak_ptr<ZVNReferralStoreViewController> self = weak_from_this();
        // The transfer is waited for on this thread, which keeps the main thread free. The thread
        // is detached, so it may outlive the controller and must not touch it directly.
        std::thread([self, request] {
            // Body and response are shared because the task posted at the end still needs them
            // after this thread's function has returned.
            auto body = std::make_shared<std::vector<char>>();
            auto response = std::make_shared<VANT::HTTPURLResponse>();
            VANT::URLTransferEvents events;
            events.response = [response, body](const VANT::HTTPURLResponse& received) {
                *response = received;
                // Should a transfer report more than one response, only the bytes that follow the
                // last one are kept.
                body->clear();
            };
            events.data = [body](const char* bytes, std::size_t length) {
                body->insert(body->end(), bytes, bytes + length);
                return true;
            };
            VANT::URLError error;
            const bool completed = VANT::performURLTransfer(request, events, error);
            VANT::MainThreadQueue::shared().post([self, completed, response, body, request] {
                // The controller and its view are checked here, on the main thread, where
                // viewWillDisappear clears the pointer; it cannot change between the test and the
                // use.
                auto controller = self.lock();
                if (!controller || controller->webView == nullptr)
                    return;
                // A transfer that completed with another success or error status, such as 204 or
                // 404, also ends at the offline page.
                if (!completed || response->statusCode > 200)
                    controller->loadErrorView();
                else
                    controller->webView->loadData(*body, response->mimeType, "UTF-8", request.url);
            });
        }).detach();
    }

    void ZVNReferralStoreViewController::loadErrorView()
    {
        if (webView != nullptr)
            webView->loadData(std::vector<char>(kOfflinePage, kOfflinePage + std::char_traits<char>::length(kOfflinePage)),
                              "text/html", "UTF-8", "");
    }

    void ZVNReferralStoreViewController::webViewDidFinishLoad()
    {
        loadJsonData();
    }

    void ZVNReferralStoreViewController::loadJsonData()
    {
        if (!configJson || configJson->empty() || webView == nullptr)
            return;
        // The service's answer goes to the page as data: parsed here and written again as JSON, so it can never
        // be anything but one value in the call.
        const nlohmann::json config = nlohmann::json::parse(*configJson, nullptr, false);
        // The stored text is dropped before the result is examined, so broken text is not tried
        // again and a page that finishes loading later does not get the same configuration twice.
        configJson.reset();
        // The parser was told not to throw, so malformed text shows up as a discarded value
        // instead of an exception.
        if (config.is_discarded())
        {
            log("The store's configuration is not JSON; the page gets none\n");
            return;
        }
        webView->evaluateScript("getGCSData(" + config.dump() + ")");
    }

    bool ZVNReferralStoreViewController::_isAllowedHost(const std::string& url) const
    {
        const std::string host = VANT::hostOfURL(url);
        // Without this test, an address with no host would match a configured address that has no
        // host either.
        if (host.empty())
            return false;
        for (const std::string* allowed : {&mSettings.bootStrapUrl, &mSettings.defaultStoreUrl, &customDefaultStoreUrl})
        {
            // Hosts must be equal as a whole: allowing "b.com" does not allow "a.b.com".
            if (!allowed->empty() && VANT::hostOfURL(*allowed) == host)
                return true;
        }
        return false;
    }

    bool ZVNReferralStoreViewController::shouldStartLoadWithRequest(const std::string& url)
    {
        if (url.empty())
            return false;
        // The offline page has no address of its own.
        if (url == "about:blank")
            return true;
        // The bridge test comes before the host test, and each way out of this block returns
        // false, so a bridge address neither loads nor reaches the system's browser.
        if (url.compare(0, std::char_traits<char>::length(kBridgeScheme), kBridgeScheme) == 0)
        {
            // An event that arrives while offline is dropped, not kept for later.
            if (!mInternetReachable())
                return false;
            const std::map<std::string, std::string> pairs = ZVNReferralStoreRequestParser::analyticsDataDict(url);
            if (!pairs.empty())
                logZVOAnalyticsEventWithDict(&pairs, std::string());
            else
                log("ZVOAnalytics data is empty.\n");
            return false;
        }
        if (_isAllowedHost(url))
            return true;
        if (mSettings.openLinksInBrowser && mInternetReachable())
            mOpener.openURL(url);
        return false;
    }

    void ZVNReferralStoreViewController::closeWebView()
    {
        log("Close web view\n");
        logZVOAnalyticsEventWithDict(nullptr, "Close_Button");
        // The delegate is told last, as its handler may let go of the controller; no member is
        // used after that call.
        if (mDelegate)
            mDelegate->referralStoreViewControllerDidFinish(*this);
        else
            log("Delegate not set.\n");
    }

    void ZVNReferralStoreViewController::logZVOAnalyticsEventWithDict(const std::map<std::string, std::string>* pageData,
                                                                      const std::string& buttonName)
    {
        // These defaults describe a tap on the main button. Orientation comes from the size given
        // to setViewSize: 768 by 1024 is "Portrait", and equal sides count as "Landscape".
        std::map<std::string, std::string> context{
            {"referralstore_version", version},
            {"player_id", tamselId},
            {"creative", buttonName.empty() ? "Main_Button" : buttonName},
            {"placement", "More_Tamsel"},
            {"offer", ""},
            {"type", "Tap"},
            {"gross_revenue", ""},
            {"currency", ""},
            {"locale", ZVNReferralStoreDeviceInfo::deviceInfo().language},
            {"message", ""},
            {"orientation", mViewWidth < mViewHeight ? "Portrait" : "Landscape"},
            {"url", mSettings.bootStrapUrl}};
        if (pageData != nullptr && !pageData->empty())
        {
            // The placeholder ID is blanked only for events that carry page data; button events
            // send it unchanged.
            if (tamselId == "tamsel_id")
                context["player_id"].clear();
            for (const char* key : kEventKeys)
            {
                auto found = pageData->find(key);
                // The text "null" from the page leaves the default in place, whereas an empty
                // value replaces it.
                if (found != pageData->end() && found->second != "null")
                    context[key] = found->second;
            }
        }
        // The prefix is added after the page's data is merged, so it also marks a creative the
        // page supplied: "banner" becomes "non_prod_banner".
        if (env == "non_prod")
            context["creative"] = "non_prod_" + context["creative"];
        if (ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::sharedAnalyticsManager())
            analytics->logAnalyticsEvent("ad_action", context);
    }
}
