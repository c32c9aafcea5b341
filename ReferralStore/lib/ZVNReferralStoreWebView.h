#pragma once

#include <string>
#include <vector>

namespace ZVN
{
    /// The web view the store page lives in. This platform has none built in: the shell gives one (or a test
    /// its fake); navigations the page starts come back through the controller's shouldStartLoadWithRequest.
    class ZVNReferralStoreWebView
    {
    public:
        virtual ~ZVNReferralStoreWebView() = default;
        /// Shows `bytes` of `mimeType` as the page at `baseURL`.
        virtual void loadData(const std::vector<char>& bytes, const std::string& mimeType, const std::string& encoding,
                              const std::string& baseURL) = 0;
        /// Runs `script` in the page; its result as text.
        virtual std::string evaluateScript(const std::string& script) = 0;
    };

    /// Hands an address to the system (the desktop's browser) to open.
    class ZVNSystemURLOpener
    {
    public:
        virtual ~ZVNSystemURLOpener() = default;
        virtual void openURL(const std::string& url) = 0;
    };

    /// Opens addresses with the desktop's "xdg-open", as a program argument (never through a shell).
    class XdgURLOpener : public ZVNSystemURLOpener
    {
    public:
        void openURL(const std::string& url) override;
    };
}
