#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <ZVOAnalytics/Network/ZVOSignature.h>

namespace ZVO
{
    class UserDefaults;
    class ZVOBackendConnection;
    class ZVOBackendResponse;
    class ZVOBacklogManager;

    /// The analytics outbound queue: every event's request is sent when posting is allowed and kept until the
    /// service accepts it; what is unanswered is saved to the backlog on disk and sent again, exactly as it was
    /// built, by a later process. The queue holds at most maxQueued requests (the oldest go first).
    class ZVOPersistentAnalyticsConnection
    {
    public:
        static constexpr std::size_t kDefaultMaxQueued = 2500;

        ZVOPersistentAnalyticsConnection(std::shared_ptr<ZVOBackendConnection> backend,
                                         std::shared_ptr<UserDefaults> defaults,
                                         std::shared_ptr<ZVOBacklogManager> backlog);
        /// Replies that arrive later are dropped.
        ~ZVOPersistentAnalyticsConnection();

        /// Builds and sends the start request (with the new-user flag of this installation) and queues it.
        std::shared_ptr<ZVOBackendResponse> analyticsStart(const std::string& event);
        std::shared_ptr<ZVOBackendResponse> analyticsEvent(const std::string& event,
                                                           const std::optional<std::string>& json = std::nullopt,
                                                           const RequestFields& extra = RequestFields());
        /// At most once a process: builds, sends (whatever canPost says) and queues the end request.
        std::shared_ptr<ZVOBackendResponse> analyticsEnd(const std::string& event);
        /// Sends every queued request again, when posting is allowed.
        void flushQueue();
        /// Writes the unanswered requests to the backlog and remembers this session.
        void saveQueue();
        /// Sends the next backlog file's requests, or, when this session saved the queue itself, flushes the
        /// queue after restoreFlushDelay seconds.
        void restoreBacklogQueue();

        bool canPost() const { return mCanPost; }
        void setCanPost(bool canPost) { mCanPost = canPost; }
        /// While set, every reply saves the queue (the application is in the background).
        void setBackgroundTaskRunning(bool running) { mBackgroundTask = running; }
        void setMaxQueued(std::size_t count) { mMaxQueued = count; }
        std::size_t queuedCount();
        std::size_t backlogCount();
        /// "1" when the system looks modified, else "0". Nothing here can be modified that way: "0".
        static std::string isJailBroken() { return "0"; }

    private:
        void _send(const std::shared_ptr<ZVOBackendResponse>& request);
        void _addResponseToOutboundQueue(const std::shared_ptr<ZVOBackendResponse>& request);
        void _handleReturnResponse(ZVOBackendResponse& request);

        std::mutex mOutboundLock;
        std::vector<std::shared_ptr<ZVOBackendResponse>> mOutboundQueue;
        std::mutex mBacklogLock;
        std::vector<std::shared_ptr<ZVOBackendResponse>> backlogOutboundQueue;
        std::string mBacklogFile;
        std::string mSessionID;
        bool mCanPost = false;
        bool mBackgroundTask = false;
        bool mEndSent = false;
        double mRestoreFlushDelay = 5.0;
        std::size_t mMaxQueued = kDefaultMaxQueued;
        std::shared_ptr<ZVOBackendConnection> backendConnection;
        std::shared_ptr<UserDefaults> mDefaults;
        std::shared_ptr<ZVOBacklogManager> mBacklog;
        std::shared_ptr<bool> mAlive;
    };
}
