#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ReferralStore/lib/ZVNReferralStoreConnectionManager.h>

namespace ZVN
{
    class ZVNReferralStoreViewController;
    class ZVNReferralStoreWebView;
    class ZVNSystemURLOpener;

    /// Told when the player closes the store.
    class ZVNReferralStoreViewControllerDelegate
    {
    public:
        virtual ~ZVNReferralStoreViewControllerDelegate() = default;
        virtual void referralStoreViewControllerDidFinish(ZVNReferralStoreViewController& /*controller*/) {}
    };

    /// The referral store: fetches its configuration, loads the store page (or the default store page, or the
    /// offline page), hands the page its configuration once as JSON, turns the page's bridge addresses into
    /// "ad_action" analytics events, and lets the page go only to the configured hosts. Main thread only.
    class ZVNReferralStoreViewController : public ZVNReferralStoreConnectionDelegate,
                                           public std::enable_shared_from_this<ZVNReferralStoreViewController>
    {
    public:
        static const char* const version;

        /// `internetReachable` answers whether the Internet can be reached now.
        ZVNReferralStoreViewController(const ReferralStoreSettings& settings, ZVNReferralStoreWebView& webView,
                                       ZVNSystemURLOpener& opener, std::function<bool()> internetReachable);

        void viewDidLoad();
        void viewWillDisappear();
        /// The reachability of the Internet changed to `status` (0 none, 1 cellular, 2 Wi-Fi).
        void reachabilityChanged(int status);

        void didSucceedWithData(ZVNReferralStoreConnectionManager& manager, const std::vector<char>& data) override;
        void didFailWithError(ZVNReferralStoreConnectionManager& manager, const VANT::URLError& error) override;

        /// Downloads the page at `url` (one-second time-out) and shows it, or the offline page.
        void loadWebView(const std::string& url);
        void loadErrorView();
        void webViewDidFinishLoad();
        /// Whether the web view may go to `url`: bridge addresses become events and are never loaded; only the
        /// configured hosts load; other web addresses go to the system's browser when the settings allow.
        bool shouldStartLoadWithRequest(const std::string& url);
        void closeWebView();
        /// Sends "ad_action" with the defaults overridden by the page's data, when the analytics client exists.
        void logZVOAnalyticsEventWithDict(const std::map<std::string, std::string>* pageData, const std::string& buttonName);

        void setDelegate(ZVNReferralStoreViewControllerDelegate* delegate) { mDelegate = delegate; }
        void setEnv(const std::string& value) { env = value; }
        void setViewSize(double width, double height) { mViewWidth = width; mViewHeight = height; }

    private:
        void initConnectionManager();
        void loadJsonData();
        bool _isAllowedHost(const std::string& url) const;

        ReferralStoreSettings mSettings;
        ZVNReferralStoreWebView* webView;
        ZVNSystemURLOpener& mOpener;
        std::function<bool()> mInternetReachable;
        ZVNReferralStoreViewControllerDelegate* mDelegate = nullptr;
        std::string tamselId;
        std::string zvoId = "zvo_user_id";
        std::string appId;
        std::string env;
        std::string customDefaultStoreUrl;
        std::optional<std::string> configJson;
        std::shared_ptr<ZVNReferralStoreConnectionManager> connectionManager;
        double mViewWidth = 768.0;
        double mViewHeight = 1024.0;
        std::shared_ptr<bool> mAlive;
    };
}
