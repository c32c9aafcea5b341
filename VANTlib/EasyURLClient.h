#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace VANT
{
    class EasyURLOperationBase;
    class OperationQueue;

    /// What the URL copier and the in-memory downloader share: a queue of three transfers, the headers every
    /// request carries, the count of transfers, and cancelling by caller.
    class EasyURLClient
    {
    public:
        EasyURLClient();
        /// Cancels every transfer and waits for the running ones, running their main-thread work meanwhile.
        virtual ~EasyURLClient();
        EasyURLClient(const EasyURLClient&) = delete;
        EasyURLClient& operator=(const EasyURLClient&) = delete;

        void cancelAllPendingDownloads();
        /// Cancels the transfers whose caller is `delegate`; the others go on.
        void cancelAllPendingDownloadsForDelegate(const void* delegate);

        void setMaxConnections(int count);
        int maxConnections() const { return mMaxConnections; }
        /// Transfers queued or running.
        int currentlyDownloading() const { return mCurrentlyDownloading; }
        bool isOperating() const { return mIsOperating; }
        const std::string& userAgent() const { return mUserAgent; }
        void setUserAgent(const std::string& agent) { mUserAgent = agent; }
        const std::string& applicationName() const { return mApplicationName; }
        void setApplicationName(const std::string& name) { mApplicationName = name; }

        /// The reachability of a host (0 none, 1 transient link, 2 other), read before each transfer; the
        /// shell wires the reachability monitor in. Without one every host counts as reachable.
        void setHostStatusProvider(std::function<int(const std::string&)> provider) { mHostStatus = std::move(provider); }
        const std::function<int(const std::string&)>& hostStatusProvider() const { return mHostStatus; }

    protected:
        /// Queues `operation`, before every ordinary one when `highPriority`.
        void _enqueue(std::shared_ptr<EasyURLOperationBase> operation, bool highPriority);

    private:
        int mMaxConnections = 3;
        std::atomic<int> mCurrentlyDownloading{0};
        std::atomic<bool> mIsOperating{false};
        std::string mUserAgent = "Mozilla/5.0 (iPhone; U; CPU like Mac OS X; en)";
        std::string mApplicationName = "iPhone App";
        std::function<int(const std::string&)> mHostStatus;
        std::unique_ptr<OperationQueue> queue;
    };
}
