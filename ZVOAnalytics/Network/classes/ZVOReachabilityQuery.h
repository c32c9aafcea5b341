#pragma once

#include <memory>
#include <string>
#include <vector>

#include <ZVOAnalytics/Network/classes/ReachabilityProvider.h>

namespace ZVO
{
    /// One watched target of the reachability monitor and the loops it is scheduled on.
    class ZVOReachabilityQuery
    {
    public:
        ZVOReachabilityQuery(std::shared_ptr<ReachabilityTarget> target, const std::string& hostNameOrAddress);

        /// Schedules the target's change callback on `loop`, when the monitor's notifications are on and it is
        /// not scheduled there yet.
        void scheduleOnRunLoop(RunLoop loop);
        bool isScheduledOnRunLoop(RunLoop loop) const;
        /// Sets the change callback of `target` and schedules it on `loop`.
        void startListeningForReachabilityChanges(const std::shared_ptr<ReachabilityTarget>& target, RunLoop loop);
        /// Takes the target off every loop it is scheduled on.
        void stopListening();

        const std::shared_ptr<ReachabilityTarget>& reachabilityRef() const { return mReachabilityRef; }
        const std::vector<RunLoop>& runLoops() const { return mRunLoops; }
        const std::string& hostNameOrAddress() const { return mHostNameOrAddress; }

    private:
        std::shared_ptr<ReachabilityTarget> mReachabilityRef;
        std::vector<RunLoop> mRunLoops;
        std::string mHostNameOrAddress;
    };
}
