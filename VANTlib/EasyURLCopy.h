#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    class EasyURLCopyNotifyProtocol;
    class OperationQueue;

    /// Downloads URLs straight into files, three at a time on a queue of its own, writing each body into its
    /// destination as it arrives and telling the caller of start, progress, completion and failure on the main
    /// thread (MainThreadQueue). The HTTP status is not examined: callers check what they received.
    class EasyURLCopy
    {
    public:
        /// The program's copier, made on first use and kept until the program ends.
        static EasyURLCopy& sharedCopier();
        EasyURLCopy();
        /// Cancels every download and waits for the running ones, running their main-thread work meanwhile.
        ~EasyURLCopy();
        EasyURLCopy(const EasyURLCopy&) = delete;
        EasyURLCopy& operator=(const EasyURLCopy&) = delete;

        /// Downloads `source` into the existing file `destination` (a path or a file URL), telling `delegate`.
        /// `noCache` skips the cache entirely; `highPriority` starts it before every queued ordinary download.
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const HeaderFields& headers,
                              bool noCache, bool highPriority, std::int64_t tag);
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache = false,
                              bool highPriority = false, std::int64_t tag = -1);
        void startDownloading(const std::string& source, const std::string& destination,
                              std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, std::int64_t tag);
        /// Answers only from the cache (tag 0); a response the cache lacks is never reported at all.
        void startDownloadingOnlyFromCache(const std::string& source, const std::string& destination,
                                           std::shared_ptr<EasyURLCopyNotifyProtocol> delegate);

        void cancelAllPendingDownloads();
        /// Cancels the downloads whose caller is `delegate`; the others go on.
        void cancelAllPendingDownloadsForDelegate(const EasyURLCopyNotifyProtocol* delegate);
        /// cancelAllPendingDownloadsForDelegate on the shared copier.
        static void cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate);

        void setMaxConnections(int count);
        int maxConnections() const { return mMaxConnections; }
        /// Operations queued or running.
        int currentlyDownloading() const { return mCurrentlyDownloading; }
        bool isOperating() const { return mIsOperating; }
        const std::string& userAgent() const { return mUserAgent; }
        void setUserAgent(const std::string& agent) { mUserAgent = agent; }
        const std::string& applicationName() const { return mApplicationName; }
        void setApplicationName(const std::string& name) { mApplicationName = name; }

        /// The reachability of a host (0 none, 1 transient link, 2 other), read before each download; the shell
        /// wires the reachability monitor in. Without one every host counts as reachable.
        void setHostStatusProvider(std::function<int(const std::string&)> provider) { mHostStatus = std::move(provider); }
        const std::function<int(const std::string&)>& hostStatusProvider() const { return mHostStatus; }
        /// Called on the queue's thread after each change of currentlyDownloading.
        void setDownloadCountObserver(std::function<void(int)> observer) { mCountObserver = std::move(observer); }

    private:
        int mMaxConnections = 3;
        std::atomic<int> mCurrentlyDownloading{0};
        std::atomic<bool> mIsOperating{false};
        std::string mUserAgent = "Mozilla/5.0 (iPhone; U; CPU like Mac OS X; en)";
        std::string mApplicationName = "iPhone App";
        std::function<int(const std::string&)> mHostStatus;
        std::function<void(int)> mCountObserver;
        std::unique_ptr<OperationQueue> queue;
    };
}
