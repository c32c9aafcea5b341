/*
 * Counts outstanding transfers and, when switched on, makes small background requests while they
 * last. The first transfer decides whether the feature is enabled and arms a timer; poll, called
 * from outside, starts two threads once the time has come; the last decrement stops and joins
 * them. dataLock guards the count and the state, and the private methods that change the state
 * expect it to be held already.
 */
#include <ZVOAnalytics/Network/ZVODownloadHelper.h>

#include <cstdlib>

#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>
#include <ZVOAnalytics/UserDefaults.h>

namespace ZVO
{
    const char* const kZVODownloadHelperKey = "kZVODownloadHelperKey";

    namespace
    {
        const auto kPassLength = std::chrono::milliseconds(500);

        // Each pass lasts at least 500 ms: a request of 120 ms is followed by a sleep of 380 ms,
        // one slower than 500 ms by the next at once. While suspended the loop only sleeps, so
        // resume takes effect without new threads.
        void netThread(std::string address, std::shared_ptr<std::atomic<bool>> cancelled, const std::atomic<int>* suspended)
        {
            while (!*cancelled)
            {
                const auto start = std::chrono::steady_clock::now();
                if (*suspended == 0)
                {
                    VANT::URLRequest request;
                    request.url = address;
                    request.method = "HEAD";
                    request.timeoutSeconds = 5.0;
                    VANT::URLTransferEvents events;
                    events.shouldStop = [&cancelled] { return cancelled->load(); };
                    VANT::URLError ignored;
                    VANT::performURLTransfer(request, events, ignored);
                }
                const auto spent = std::chrono::steady_clock::now() - start;
                if (spent < kPassLength && !*cancelled)
                    std::this_thread::sleep_for(kPassLength - spent);
            }
        }
    }

    ZVODownloadHelper& ZVODownloadHelper::sharedDownloadHelper()
    {
        static ZVODownloadHelper* helper = new ZVODownloadHelper();
        return *helper;
    }

    ZVODownloadHelper::~ZVODownloadHelper()
    {
        _stopThreads();
    }

    void ZVODownloadHelper::configure(std::shared_ptr<UserDefaults> defaults, const std::string& keepAliveHost)
    {
        std::lock_guard<std::mutex> guard(dataLock);
        mDefaults = std::move(defaults);
        mHost = keepAliveHost;
    }

    void ZVODownloadHelper::incrementDownloadCount()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        // Decided once per run of transfers, when the count leaves 0: a later change of setting or
        // network is noticed here only after the count has been back at 0.
        if (mDownloadCount++ == 0)
            enabled = mDefaults && mDefaults->boolForKey(kZVODownloadHelperKey) && !mHost.empty() &&
                      ZVOReachability::sharedReachability().internetConnectionStatus() == ReachableViaWiFiNetwork &&
                      suspendCount == 0;
        if (enabled)
            resetTrafficCheck();
    }

    void ZVODownloadHelper::decrementDownloadCount()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        const int before = mDownloadCount;
        mDownloadCount = before > 0 ? before - 1 : 0;
        // A count of 1 or 0 before the call means nothing is outstanding now. An extra decrement
        // leaves it at 0.
        if (enabled && before < 2)
            stopTrafficCheck();
    }

    void ZVODownloadHelper::suspend()
    {
        // Suspensions nest: two calls need two of resume. The counter is atomic because the
        // traffic threads read it without the lock.
        ++suspendCount;
    }

    void ZVODownloadHelper::resume()
    {
        if (suspendCount > 0)
            --suspendCount;
    }

    void ZVODownloadHelper::poll()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        if (helperState == Armed && std::chrono::steady_clock::now() >= mFireDate)
            startTraffic();
    }

    // Each new transfer moves the start: with the 5 second delay, transfers begun at 0 and 3
    // seconds give a start at 8. Running traffic is left alone.
    void ZVODownloadHelper::resetTrafficCheck()
    {
        if (helperState == Running)
            return;
        mFireDate = std::chrono::steady_clock::now() + mArmDelay;
        helperState = Armed;
    }

    void ZVODownloadHelper::stopTrafficCheck()
    {
        if (helperState == Idle)
            return;
        mFireDate = std::chrono::steady_clock::time_point::max();
        _stopThreads();
        helperState = Idle;
    }

    void ZVODownloadHelper::startTraffic()
    {
        if (helperState == Running)
            return;
        helperState = Running;
        mCancelTraffic = std::make_shared<std::atomic<bool>>(false);
        for (int i = 0; i < 2; ++i)
            backgroundThreads.emplace_back(netThread, "http://" + mHost + "/network/" + std::to_string(1 + std::rand() % 10) + ".gif",
                                           mCancelTraffic, &suspendCount);
    }

    // The threads do not take dataLock, so joining them while a caller holds it cannot deadlock on
    // it. The join may have to wait out a sleep of up to 500 ms.
    void ZVODownloadHelper::_stopThreads()
    {
        if (mCancelTraffic)
            *mCancelTraffic = true;
        for (std::thread& thread : backgroundThreads)
            thread.join();
        backgroundThreads.clear();
    }

    ZVODownloadHelper::State ZVODownloadHelper::state()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        return helperState;
    }

    int ZVODownloadHelper::downloadCount()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        return mDownloadCount;
    }

    std::size_t ZVODownloadHelper::trafficThreads()
    {
        std::lock_guard<std::mutex> guard(dataLock);
        return backgroundThreads.size();
    }
}
