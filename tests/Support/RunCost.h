#pragma once

#include <functional>

namespace PondleTest
{
    /// What running some code cost: the calling thread's processor time, which a loaded machine does not inflate
    /// as it does the wall clock, and the most memory SQLite held beyond what it held before, by its own count.
    struct RunCost
    {
        double cpuSeconds = 0.0;
        long long sqliteBytes = 0;
    };

    /// Runs `body` on this thread and says what it cost.
    RunCost costOf(const std::function<void()>& body);
}
