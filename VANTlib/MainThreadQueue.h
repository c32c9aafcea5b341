#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace VANT
{
    /// Work handed to the program's main thread: the clients' worker threads post their callbacks here, and
    /// the main loop (the shell's frame loop, or a test) runs them with drain(). The thread that made the queue
    /// is its main thread.
    class MainThreadQueue
    {
    public:
        /// The process-wide queue; the first call decides the main thread.
        static MainThreadQueue& shared();

        /// Queues `work` for the main thread and returns at once.
        void post(std::function<void()> work);
        /// Runs `work` on the main thread and returns when it has run: at once when called on the main thread.
        /// Returns false without running it when the queue is stopped first.
        bool postAndWait(std::function<void()> work);
        /// Runs what is queued, on the main thread; the number of pieces run.
        int drain();
        /// Drains until `done` answers true or `seconds` have passed; whether it was done.
        bool drainUntil(const std::function<bool()>& done, double seconds);
        /// Refuses further waits and lets every waiting thread go (at the end of the program).
        void stop();
        bool isMainThread() const { return std::this_thread::get_id() == mMainThread; }

    private:
        MainThreadQueue();

        std::thread::id mMainThread;
        std::mutex mLock;
        std::condition_variable mChanged;
        std::deque<std::function<void()>> mWork;
        bool mStopped = false;
    };
}
