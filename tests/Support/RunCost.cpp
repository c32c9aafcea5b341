/*
 * Measures a callback by reading the thread's processor clock and SQLite's memory counter on
 * either side of it.
 */
#include "RunCost.h"

#include <sqlite3.h>

#include <ctime>

namespace PondleTest
{
    namespace
    {
        double threadSeconds()
        {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        }
    }

    RunCost costOf(const std::function<void()>& body)
    {
        sqlite3_int64 before = 0;
        sqlite3_int64 highest = 0;
        // Resetting starts the high-water mark at what SQLite holds now.
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &highest, 1);
        // The clock starts after the first SQLite call and is read again before the second,
        // leaving both out of the time.
        const double start = threadSeconds();
        body();
        RunCost cost;
        cost.cpuSeconds = threadSeconds() - start;
        sqlite3_int64 now = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &highest, 0);
        // With 1000 bytes held before and a peak of 5000, this gives 4000, even if the body freed
        // them again.
        cost.sqliteBytes = highest - before;
        return cost;
    }
}
