#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <VANTlib/URLRecipient.h>
#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLCopyNotifyProtocol;

    /// The receiving end of one download: writes the body into the destination file as it arrives and passes
    /// the transfer's events on to the caller. Every operation runs on the main thread.
    class EasyURLCopyNotifyDelegate : public URLRecipient
    {
    public:
        /// Opens `destination` (a path or a file URL) for update; the file must exist, and is cut to 0 bytes.
        EasyURLCopyNotifyDelegate(std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const std::string& source,
                                  const std::string& destination);
        /// Closes the file.
        ~EasyURLCopyNotifyDelegate() override;
        EasyURLCopyNotifyDelegate(const EasyURLCopyNotifyDelegate&) = delete;
        EasyURLCopyNotifyDelegate& operator=(const EasyURLCopyNotifyDelegate&) = delete;

        void notifyResponse(const HTTPURLResponse& response) override;
        void appendData(const char* bytes, std::size_t length) override;
        void notifyRequestComplete(const URLRequest& request) override;
        void notifyError(const URLError& error) override;
        const void* caller() const override { return mDelegate.get(); }
        /// The file's whole content.
        std::vector<char> data();

        const std::shared_ptr<EasyURLCopyNotifyProtocol>& delegate() const { return mDelegate; }
        std::int64_t tag = -1;

    private:
        std::shared_ptr<EasyURLCopyNotifyProtocol> mDelegate;
        std::string srcURLString;
        std::string dstURLString;
        FILE* file = nullptr;
        std::int64_t expectedSize = -1;
        long statusCode = 0;
    };
}
