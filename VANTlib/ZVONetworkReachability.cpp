/*
 * Answers reachability queries from a replaceable status callback that queries and the setter
 * share under one mutex.
 */
#include <VANTlib/ZVONetworkReachability.h>

#include <mutex>

#include <Kelvane/Core/Logger.h>

namespace VANT
{
    namespace
    {
        const int kWiFiOnly = 1;
        const int kModeUnset = -1;

        std::mutex& providerLock()
        {
            static std::mutex lock;
            return lock;
        }

        std::function<int()>& providerSlot()
        {
            static std::function<int()> provider = [] { return 2; };
            return provider;
        }
    }

    bool ZVONetworkReachability::isNetworkReachable(int mode)
    {
        if (mode == kModeUnset)
        {
            Kelvane::Logger::printf("VANT", Kelvane::Logger::ERROR,
                                    "The asset manager's \"networkReachabilityMode\" property has not been set. Cannot "
                                    "determine reachability.\n");
            return false;
        }
        // Calling a copy after the lock is released keeps a slow callback from blocking the
        // setter, and lets a callback call setProbeStatusProvider without deadlocking on the
        // non-recursive mutex.
        std::function<int()> provider;
        {
            std::lock_guard<std::mutex> guard(providerLock());
            provider = providerSlot();
        }
        const int status = provider();
        // Status 1 therefore fails in mode 1 but passes in mode 0 or 2.
        return mode == kWiFiOnly ? status == 2 : status != 0;
    }

    void ZVONetworkReachability::setProbeStatusProvider(std::function<int()> provider)
    {
        std::lock_guard<std::mutex> guard(providerLock());
        // An empty function restores the default, so the slot always holds something callable.
        providerSlot() = provider ? std::move(provider) : [] { return 2; };
    }
}
