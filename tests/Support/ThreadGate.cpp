/*
 * One mutex and one condition variable serve both flags, so each change wakes all waiters and each
 * waiter rechecks the flag it needs.
 */
#include "ThreadGate.h"

#include <chrono>

namespace PondleTest
{
    namespace
    {
        const std::chrono::seconds kGateTimeout(10);
    }

    void ThreadGate::open()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mOpen = true;
        mChanged.notify_all();
    }

    bool ThreadGate::waitOpen()
    {
        std::unique_lock<std::mutex> guard(mLock);
        mArrived = true;
        mChanged.notify_all();
        // The wait releases the lock, which lets open() and waitArrived() in.
        return mChanged.wait_for(guard, kGateTimeout, [this] { return mOpen; });
    }

    bool ThreadGate::waitArrived()
    {
        std::unique_lock<std::mutex> guard(mLock);
        return mChanged.wait_for(guard, kGateTimeout, [this] { return mArrived; });
    }
}
