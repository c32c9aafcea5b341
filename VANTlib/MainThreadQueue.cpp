/*
 * Carries work from other threads to the main one: post() and postAndWait() append under the lock,
 * and drain() takes the pieces out and runs them in order. One condition variable signals new
 * work, finished work and stopping, so each wait tests its own condition.
 */
#include <VANTlib/MainThreadQueue.h>

#include <chrono>
#include <memory>

namespace VANT
{
    MainThreadQueue::MainThreadQueue() : mMainThread(std::this_thread::get_id()) {}

    MainThreadQueue& MainThreadQueue::shared()
    {
        // Never deleted, so threads still running at exit can use it.
        static MainThreadQueue* queue = new MainThreadQueue();
        return *queue;
    }

    void MainThreadQueue::post(std::function<void()> work)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mWork.push_back(std::move(work));
        mChanged.notify_all();
    }

    bool MainThreadQueue::postAndWait(std::function<void()> work)
    {
        // Waiting here would block the very thread that has to drain the queue.
        if (isMainThread())
        {
            work();
            return true;
        }
        // Shared with the queued piece, as stop() can release the waiter while that piece is still
        // queued.
        auto done = std::make_shared<bool>(false);
        std::unique_lock<std::mutex> guard(mLock);
        if (mStopped)
            return false;
        mWork.push_back([this, work, done] {
            work();
            // Taken only after `work` has run, so `work` itself may post.
            std::lock_guard<std::mutex> doneGuard(mLock);
            *done = true;
            mChanged.notify_all();
        });
        mChanged.notify_all();
        mChanged.wait(guard, [this, &done] { return *done || mStopped; });
        return *done;
    }

    int MainThreadQueue::drain()
    {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> guard(mLock);
            // Swapping lets the pieces run without the lock; what they post waits for the next
            // drain.
            work.swap(mWork);
        }
        for (std::function<void()>& piece : work)
            piece();
        return static_cast<int>(work.size());
    }

    bool MainThreadQueue::drainUntil(const std::function<bool()>& done, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            // The deadline is looked at only once the queue is found empty.
            if (drain() > 0)
                continue;
            std::unique_lock<std::mutex> guard(mLock);
            if (std::chrono::steady_clock::now() >= deadline)
                return done();
            // Capped at 5 ms because `done` may turn true without anything being posted.
            mChanged.wait_for(guard, std::chrono::milliseconds(5), [this] { return !mWork.empty(); });
        }
        return true;
    }

    void MainThreadQueue::stop()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mStopped = true;
        mChanged.notify_all();
    }
}
