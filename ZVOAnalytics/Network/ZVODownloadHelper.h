#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZVO
{
    class UserDefaults;

    /// Keeps a Wi-Fi radio awake while backend transfers are outstanding: once transfers have been running for
    /// 5 seconds, two threads fetch a tiny file over and over (at most twice a second each) until the last
    /// transfer ends. It runs only when the user default "kZVODownloadHelperKey" is true, the network is Wi-Fi
    /// and a keep-alive host is configured; nothing sets the default, so by default it never starts.
    class ZVODownloadHelper
    {
    public:
        enum State
        {
            Idle = 0,
            Armed = 1,
            Running = 2
        };

        static ZVODownloadHelper& sharedDownloadHelper();
        /// Where the switch is read from and which host serves the keep-alive files (settings of the shell).
        void configure(std::shared_ptr<UserDefaults> defaults, const std::string& keepAliveHost);

        void incrementDownloadCount();
        void decrementDownloadCount();
        void suspend();
        void resume();
        /// Starts the traffic when the 5 seconds since arming have passed; the program's loop calls it.
        void poll();
        /// How long transfers must be outstanding before the traffic starts; 5 seconds.
        void setArmDelay(std::chrono::milliseconds delay) { mArmDelay = delay; }

        State state();
        int downloadCount();
        std::size_t trafficThreads();
        ~ZVODownloadHelper();

    private:
        ZVODownloadHelper() = default;
        void resetTrafficCheck();
        void stopTrafficCheck();
        void startTraffic();
        void _stopThreads();

        std::mutex dataLock;
        int mDownloadCount = 0;
        State helperState = Idle;
        std::chrono::steady_clock::time_point mFireDate = std::chrono::steady_clock::time_point::max();
        bool enabled = false;
        std::chrono::milliseconds mArmDelay{5000};
        std::atomic<int> suspendCount{0};
        std::shared_ptr<UserDefaults> mDefaults;
        std::string mHost;
        std::shared_ptr<std::atomic<bool>> mCancelTraffic;
        std::vector<std::thread> backgroundThreads;
    };

    extern const char* const kZVODownloadHelperKey;
}
