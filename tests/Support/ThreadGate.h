#pragma once

#include <condition_variable>
#include <mutex>

namespace PondleTest
{
    /// Holds a second thread at a point of the test's choosing: the thread calls waitOpen there, the test
    /// opens the gate when it has looked. Every wait gives up after ten seconds, so a fault fails the test
    /// instead of hanging it.
    class ThreadGate
    {
    public:
        /// Lets every waiting and every later waitOpen through.
        void open();
        /// The held thread's side: says it has arrived, then waits until the gate opens; false on timeout.
        bool waitOpen();
        /// The test's side: waits until a thread stands at the gate; false on timeout.
        bool waitArrived();

    private:
        std::mutex mLock;
        std::condition_variable mChanged;
        bool mOpen = false;
        bool mArrived = false;
    };
}
