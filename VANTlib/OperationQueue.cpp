/*
 * Keeps operations in a deque sorted by priority and runs them on worker threads started as
 * operations arrive. Each worker waits in _work() until _hasRunnable() allows a start, moves the
 * front operation to the running list, and runs it with the lock released. The one mutex guards
 * both lists, the width and the flags, and changes to these wake the workers to look again.
 */
#include <VANTlib/OperationQueue.h>

#include <algorithm>

namespace VANT
{
    OperationQueue::OperationQueue(int maxConcurrentOperationCount) : mWidth(std::max(1, maxConcurrentOperationCount)) {}

    OperationQueue::~OperationQueue()
    {
        // Cancelled before stopping, so that workers empty the rest of the queue without calling
        // main().
        cancelAllOperations();
        {
            std::lock_guard<std::mutex> guard(mLock);
            mStopping = true;
            mChanged.notify_all();
        }
        // Blocks until running operations return, so a long main() should check isCancelled().
        for (std::thread& worker : mWorkers)
            worker.join();
    }

    void OperationQueue::addOperation(std::shared_ptr<QueueOperation> operation)
    {
        std::unique_lock<std::mutex> guard(mLock);
        // Behind every queued operation of the same or a higher priority.
        auto place = std::find_if(mQueued.begin(), mQueued.end(), [&operation](const auto& queued) {
            // The strict comparison keeps queue order among equals: with 8, 0, 0 queued, a new 8
            // goes in at index 1.
            return queued->queuePriority() < operation->queuePriority();
        });
        mQueued.insert(place, std::move(operation));
        // A new worker blocks on the lock until this call releases it.
        if (static_cast<int>(mWorkers.size()) < mWidth)
            mWorkers.emplace_back(&OperationQueue::_work, this);
        _changed();
    }

    std::vector<std::shared_ptr<QueueOperation>> OperationQueue::operations()
    {
        std::lock_guard<std::mutex> guard(mLock);
        std::vector<std::shared_ptr<QueueOperation>> all(mQueued.begin(), mQueued.end());
        all.insert(all.end(), mRunning.begin(), mRunning.end());
        return all;
    }

    void OperationQueue::cancelAllOperations()
    {
        // Walks a copy, so the lock is not held while cancelling.
        for (const std::shared_ptr<QueueOperation>& operation : operations())
            operation->cancel();
    }

    void OperationQueue::setMaxConcurrentOperationCount(int count)
    {
        std::unique_lock<std::mutex> guard(mLock);
        // Narrowing ends no thread: going from 4 to 2 with three running, nothing starts until
        // only one is left.
        mWidth = std::max(1, count);
        while (static_cast<int>(mWorkers.size()) < mWidth && !mQueued.empty())
            mWorkers.emplace_back(&OperationQueue::_work, this);
        mChanged.notify_all();
    }

    void OperationQueue::setSuspended(bool suspended)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mSuspended = suspended;
        mChanged.notify_all();
    }

    bool OperationQueue::isSuspended()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mSuspended;
    }

    void OperationQueue::setCountObserver(std::function<void(int)> observer)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mObserver = std::move(observer);
    }

    // The caller holds mLock.
    bool OperationQueue::_hasRunnable() const
    {
        return !mSuspended && !mQueued.empty() && static_cast<int>(mRunning.size()) < mWidth;
    }

    void OperationQueue::_changed()
    {
        mChanged.notify_all();
        // Told under the lock, so that the counts arrive in the order of the changes: a count taken before a
        // change and told after it would leave the observer with a stale figure (none running while one runs).
        if (mObserver)
            mObserver(static_cast<int>(mQueued.size() + mRunning.size()));
    }

    void OperationQueue::_work()
    {
        std::unique_lock<std::mutex> guard(mLock);
        for (;;)
        {
            // When stopping, a suspended queue lets its workers go even with operations left, as
            // those could not start.
            mChanged.wait(guard, [this] { return (mStopping && (mQueued.empty() || mSuspended)) || _hasRunnable(); });
            if (!_hasRunnable())
                return;
            std::shared_ptr<QueueOperation> operation = mQueued.front();
            mQueued.pop_front();
            // Moved between the lists under one hold of the lock, so the total is unchanged and
            // the observer need not be told.
            mRunning.push_back(operation);
            // A cancelled operation skips main() but is still removed and counted below.
            if (!operation->isCancelled())
            {
                operation->mExecuting = true;
                // Released so that main() can call the queue and other workers can go on.
                guard.unlock();
                operation->main();
                guard.lock();
                operation->mExecuting = false;
            }
            mRunning.erase(std::find(mRunning.begin(), mRunning.end(), operation));
            _changed();
        }
    }
}
