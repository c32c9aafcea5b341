/*
 * Holds analytics requests in memory until the service accepts them, with a backlog on disk for
 * what is still unanswered. A new request joins the outbound queue, unless an equal one waits
 * there, whether or not it is sent at once; it leaves on an ok reply or when the queue overflows.
 * Requests rebuilt from a backlog file wait in a second queue; the file is removed when that queue
 * has drained, and restoring starts again for the next one. Once this session has saved its queue,
 * restoring resends from memory instead of reading the disk.
 */
#include <ZVOAnalytics/Network/ZVOPersistentAnalyticsConnection.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/MainThreadQueue.h>
#include <ZVOAnalytics/Network/ZVOBackendConnection.h>
#include <ZVOAnalytics/Network/ZVOBackendResponse.h>
#include <ZVOAnalytics/Network/ZVOBacklogManager.h>
#include <ZVOAnalytics/UserDefaults.h>

namespace ZVO
{
    namespace
    {
        // Written by saveQueue and compared by restoreBacklogQueue; the text must stay exactly as
        // it is for stored values to be found.
        const char* const kSessionKey = "SessionIdentifer";
        const char* const kFirstTimeUserKey = "ZVOFirstTimeUser";

        // A missing field reads as empty text, so absent and empty compare equal.
        std::string fieldOf(const ZVOBackendResponse& request, const char* name)
        {
            auto found = request.params().find(name);
            return found == request.params().end() ? std::string() : found->second;
        }

        // The test is one-sided: data is compared only when the added request has some. With equal
        // method and timestamp, data "a" and "b" make two entries, but an added request without
        // data matches either.
        bool isDuplicate(const ZVOBackendResponse& added, const ZVOBackendResponse& queued)
        {
            const bool hasData = added.params().count("data") != 0;
            return fieldOf(added, "method") == fieldOf(queued, "method") &&
                   (!hasData || fieldOf(added, "data") == fieldOf(queued, "data")) &&
                   fieldOf(added, "timestamp") == fieldOf(queued, "timestamp");
        }

        // Matches by address, not by fields, so an equal but separate request stays. The caller
        // holds the queue's lock.
        void removeFrom(std::vector<std::shared_ptr<ZVOBackendResponse>>& queue, const ZVOBackendResponse& request)
        {
            queue.erase(std::remove_if(queue.begin(), queue.end(),
                                       [&request](const auto& queued) { return queued.get() == &request; }),
                        queue.end());
        }
    }

    // The session ID is read before the pointer is moved from, because members are initialised in
    // the order of their declaration and mSessionID is declared ahead of backendConnection.
    ZVOPersistentAnalyticsConnection::ZVOPersistentAnalyticsConnection(std::shared_ptr<ZVOBackendConnection> backend,
                                                                       std::shared_ptr<UserDefaults> defaults,
                                                                       std::shared_ptr<ZVOBacklogManager> backlog)
        : mSessionID(backend->sessionID()), backendConnection(std::move(backend)), mDefaults(std::move(defaults)),
          mBacklog(std::move(backlog)), mAlive(std::make_shared<bool>(true))
    {
    }

    // Reply callbacks and the delayed flush own a share of this flag, so they can still read it
    // when the object is gone. It is a plain bool: destroy the object on the thread that runs
    // those callbacks.
    ZVOPersistentAnalyticsConnection::~ZVOPersistentAnalyticsConnection()
    {
        *mAlive = false;
    }

    std::shared_ptr<ZVOBackendResponse> ZVOPersistentAnalyticsConnection::analyticsStart(const std::string& event)
    {
        // The first start of an installation finds no key, sends "1" and stores 0; each later
        // start reads that 0 and sends "0". The flag is stored before the request is built,
        // whatever becomes of the request.
        long long newUser = 1;
        if (mDefaults->hasKey(kFirstTimeUserKey))
            newUser = mDefaults->integerForKey(kFirstTimeUserKey);
        else
        {
            mDefaults->setInteger(kFirstTimeUserKey, 0);
            mDefaults->synchronize();
        }
        std::shared_ptr<ZVOBackendResponse> request = backendConnection->callInitialAnalyticsRemoteMethod(
            event, {{"tag", "clicked_link"}, {"is_new_user", std::to_string(newUser)}, {"is_jailbroken", isJailBroken()}});
        if (mCanPost)
            _send(request);
        _addResponseToOutboundQueue(request);
        return request;
    }

    std::shared_ptr<ZVOBackendResponse> ZVOPersistentAnalyticsConnection::analyticsEvent(const std::string& event,
                                                                                        const std::optional<std::string>& json,
                                                                                        const RequestFields& extra)
    {
        std::shared_ptr<ZVOBackendResponse> request = backendConnection->callAnalyticsRemoteMethod(event, json, extra);
        // With posting off the request is only queued and waits for flushQueue. A duplicate is
        // still sent and returned here; just the queue refuses it.
        if (mCanPost)
            _send(request);
        _addResponseToOutboundQueue(request);
        return request;
    }

    std::shared_ptr<ZVOBackendResponse> ZVOPersistentAnalyticsConnection::analyticsEnd(const std::string& event)
    {
        // Later calls return null, so callers must check the result.
        if (mEndSent)
            return nullptr;
        mEndSent = true;
        std::shared_ptr<ZVOBackendResponse> request = backendConnection->callAnalyticsRemoteMethod(event, std::nullopt);
        _send(request);
        _addResponseToOutboundQueue(request);
        return request;
    }

    void ZVOPersistentAnalyticsConnection::_send(const std::shared_ptr<ZVOBackendResponse>& request)
    {
        // The callback holds the raw this pointer beside its own share of the flag, and must test
        // the flag before touching any member.
        std::shared_ptr<bool> alive = mAlive;
        request->returnTarget([this, alive](ZVOBackendResponse& reply) {
            if (*alive)
                _handleReturnResponse(reply);
        });
    }

    void ZVOPersistentAnalyticsConnection::_addResponseToOutboundQueue(const std::shared_ptr<ZVOBackendResponse>& request)
    {
        {
            std::lock_guard<std::mutex> guard(mOutboundLock);
            const bool duplicate = std::any_of(mOutboundQueue.begin(), mOutboundQueue.end(),
                                               [&request](const auto& queued) { return isDuplicate(*request, *queued); });
            if (!duplicate)
                mOutboundQueue.push_back(request);
            // One entry is added at a time, so one removal restores the limit: 2500 queued, 2501
            // after the push, 2500 again. A dropped request may still be answered; its reply then
            // finds nothing to remove.
            if (mOutboundQueue.size() > mMaxQueued)
            {
                Kelvane::Logger::printf("ZVOAnalytics", Kelvane::Logger::WARN,
                                        "ZVOAnalytics: the outbound queue is full; the oldest event is dropped\n");
                mOutboundQueue.erase(mOutboundQueue.begin());
            }
        }
        // Runs after the lock's block has ended, since saveQueue takes the same non-recursive
        // mutex. With posting off, the new request has no reply coming that would trigger the
        // save.
        if (mBackgroundTask && !mCanPost)
            saveQueue();
    }

    void ZVOPersistentAnalyticsConnection::_handleReturnResponse(ZVOBackendResponse& request)
    {
        // The reply does not say which queue its request came from, so both are searched. A failed
        // request stays queued.
        if (request.ok())
        {
            {
                std::lock_guard<std::mutex> guard(mOutboundLock);
                removeFrom(mOutboundQueue, request);
            }
            bool backlogDone = false;
            {
                std::lock_guard<std::mutex> guard(mBacklogLock);
                const std::size_t before = backlogOutboundQueue.size();
                removeFrom(backlogOutboundQueue, request);
                // The earlier size matters: going from 1 to 0 finishes the file, while a reply to
                // an ordinary event finds 0 before and after and must not count.
                backlogDone = before > 0 && backlogOutboundQueue.empty();
            }
            if (backlogDone)
            {
                // Every request of the file was accepted: only now may the file go.
                mBacklog->removeBacklogFile(mBacklogFile);
                // Must be cleared first, because restoreBacklogQueue returns at once while a file
                // name is set.
                mBacklogFile.clear();
                restoreBacklogQueue();
            }
        }
        if (mBackgroundTask)
            saveQueue();
    }

    void ZVOPersistentAnalyticsConnection::flushQueue()
    {
        if (!mCanPost)
            return;
        // Sending from a copy keeps the lock free for replies, which remove entries from the queue
        // itself.
        std::vector<std::shared_ptr<ZVOBackendResponse>> queued;
        {
            std::lock_guard<std::mutex> guard(mOutboundLock);
            queued = mOutboundQueue;
        }
        for (const auto& request : queued)
            _send(request);
    }

    // The session is recorded even when nothing is unanswered. Backlog requests are not written
    // again, as their file is still on disk.
    void ZVOPersistentAnalyticsConnection::saveQueue()
    {
        mDefaults->setString(kSessionKey, mSessionID);
        mDefaults->synchronize();
        std::vector<RequestFields> unanswered;
        {
            std::lock_guard<std::mutex> guard(mOutboundLock);
            for (const auto& request : mOutboundQueue)
                unanswered.push_back(request->params());
        }
        if (!unanswered.empty())
            mBacklog->saveQueueToBacklog(unanswered);
        // One save uses up the flag; further replies save only after it is set again.
        mBackgroundTask = false;
    }

    void ZVOPersistentAnalyticsConnection::restoreBacklogQueue()
    {
        if (mDefaults->stringForKey(kSessionKey) == mSessionID)
        {
            // This process saved its own queue: it is still in memory, so resend it after a pause.
            std::shared_ptr<bool> alive = mAlive;
            // Copied so that the sleeping thread never reads a member; the object is first touched
            // on the main thread, after the flag is tested.
            const double delay = mRestoreFlushDelay;
            std::thread([this, alive, delay] {
                std::this_thread::sleep_for(std::chrono::duration<double>(delay));
                VANT::MainThreadQueue::shared().post([this, alive] {
                    if (*alive)
                        flushQueue();
                });
            }).detach();
            return;
        }
        // One file at a time: a set name means its requests are still waiting for acceptance.
        if (!mCanPost || !mBacklogFile.empty())
            return;
        auto file = mBacklog->restoreQueueFromBacklog();
        if (!file)
            return;
        std::vector<std::shared_ptr<ZVOBackendResponse>> rebuilt;
        for (const RequestFields& fields : file->second)
            rebuilt.push_back(backendConnection->_callAnalyticsRemoteMethodWithPOSTData(fields));
        {
            // Name and queue are filled before anything is sent, so that a reply finds its request
            // there.
            std::lock_guard<std::mutex> guard(mBacklogLock);
            mBacklogFile = file->first;
            backlogOutboundQueue = rebuilt;
        }
        // A file without requests gets no reply that would remove it, so it goes now.
        if (rebuilt.empty())
        {
            mBacklog->removeBacklogFile(mBacklogFile);
            mBacklogFile.clear();
            return;
        }
        for (const auto& request : rebuilt)
            _send(request);
    }

    std::size_t ZVOPersistentAnalyticsConnection::queuedCount()
    {
        std::lock_guard<std::mutex> guard(mOutboundLock);
        return mOutboundQueue.size();
    }

    // Counts what is left of the file in progress, not the files waiting on disk.
    std::size_t ZVOPersistentAnalyticsConnection::backlogCount()
    {
        std::lock_guard<std::mutex> guard(mBacklogLock);
        return backlogOutboundQueue.size();
    }
}
