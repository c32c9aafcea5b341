#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <VANTlib/URLRecipient.h>

namespace VANT
{
    class EasyURLDownloaderNotifyProtocol;

    /// The receiving end of one in-memory download: gathers the body and hands it to the caller as the type
    /// asked for. Every operation runs on the main thread.
    class EasyURLDownloaderNotifyDelegate : public URLRecipient
    {
    public:
        EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const std::string& url);
        EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const std::string& type,
                                        const std::string& url);

        void notifyResponse(const HTTPURLResponse& response) override;
        void appendData(const char* bytes, std::size_t length) override;
        void notifyRequestComplete(const URLRequest& request) override;
        void notifyError(const URLError& error) override;
        const void* caller() const override { return mDelegate.get(); }
        /// A copy of the body so far.
        std::vector<char> data() const { return buffer; }
        /// The status of the response (0 before one arrived).
        long statusCode() const { return mStatusCode; }

        std::int64_t tag = -1;

    private:
        std::shared_ptr<EasyURLDownloaderNotifyProtocol> mDelegate;
        std::string type;
        std::vector<char> buffer;
        std::string urlString;
        std::int64_t expectedSize = -1;
        long mStatusCode = 0;
    };
}
