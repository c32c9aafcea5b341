#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VANT
{
    /// One piece of work for an OperationQueue. It runs once, on a worker thread; a cancelled operation that has
    /// not started never runs, and a running one reads isCancelled() to stop early.
    class QueueOperation
    {
    public:
        enum Priority
        {
            PriorityNormal = 0,
            PriorityVeryHigh = 8 ///< the highest level: runs before every queued operation of a lower one
        };

        virtual ~QueueOperation() = default;
        /// The work itself, on a worker thread.
        virtual void main() = 0;

        void cancel() { mCancelled = true; }
        bool isCancelled() const { return mCancelled; }
        bool isExecuting() const { return mExecuting; }
        Priority queuePriority() const { return mPriority; }
        void setQueuePriority(Priority priority) { mPriority = priority; }

    private:
        friend class OperationQueue;
        std::atomic<bool> mCancelled{false};
        std::atomic<bool> mExecuting{false};
        Priority mPriority = PriorityNormal;
    };

    /// Runs queued operations on up to maxConcurrentOperationCount worker threads, the highest priority first
    /// and in queue order within a priority. Observers hear of every change to the list of operations (queued or
    /// running), on the thread that changed it.
    class OperationQueue
    {
    public:
        explicit OperationQueue(int maxConcurrentOperationCount);
        /// Cancels everything and waits for the running operations to return.
        ~OperationQueue();

        void addOperation(std::shared_ptr<QueueOperation> operation);
        /// The operations queued or running, queued first.
        std::vector<std::shared_ptr<QueueOperation>> operations();
        void cancelAllOperations();
        void setMaxConcurrentOperationCount(int count);
        /// A suspended queue starts nothing new; running operations go on.
        void setSuspended(bool suspended);
        bool isSuspended();
        /// Called with the number of operations after each change of the list, under the queue's lock: the
        /// observer must not call the queue.
        void setCountObserver(std::function<void(int)> observer);

    private:
        void _work();
        bool _hasRunnable() const;
        void _changed();

        std::mutex mLock;
        std::condition_variable mChanged;
        std::deque<std::shared_ptr<QueueOperation>> mQueued;
        std::vector<std::shared_ptr<QueueOperation>> mRunning;
        std::vector<std::thread> mWorkers;
        std::function<void(int)> mObserver;
        int mWidth;
        bool mSuspended = false;
        bool mStopping = false;
    };
}
