/*
 * Ties one watched target to the run loops its changes arrive on. scheduleOnRunLoop() goes ahead
 * only while the shared monitor has notifications on; it then points the target's callback at that
 * monitor and records the loop. The recorded loops keep it from scheduling the same loop twice and
 * tell stopListening() what to undo.
 */
#include <ZVOAnalytics/Network/classes/ZVOReachabilityQuery.h>

#include <algorithm>

#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace ZVO
{
    ZVOReachabilityQuery::ZVOReachabilityQuery(std::shared_ptr<ReachabilityTarget> target,
                                               const std::string& hostNameOrAddress)
        : mReachabilityRef(std::move(target)), mHostNameOrAddress(hostNameOrAddress)
    {
    }

    void ZVOReachabilityQuery::scheduleOnRunLoop(RunLoop loop)
    {
        if (!ZVOReachability::sharedReachability().networkStatusNotificationsEnabled() || loop == nullptr ||
            isScheduledOnRunLoop(loop) || !mReachabilityRef)
            return;
        startListeningForReachabilityChanges(mReachabilityRef, loop);
    }

    bool ZVOReachabilityQuery::isScheduledOnRunLoop(RunLoop loop) const
    {
        return std::find(mRunLoops.begin(), mRunLoops.end(), loop) != mRunLoops.end();
    }

    void ZVOReachabilityQuery::startListeningForReachabilityChanges(const std::shared_ptr<ReachabilityTarget>& target,
                                                                   RunLoop loop)
    {
        // The monitor is looked up when the callback fires, so nothing here captures this query or
        // one particular monitor.
        target->setCallback([] { ZVOReachability::sharedReachability().reachabilityChanged(); });
        target->scheduleWithRunLoop(loop);
        mRunLoops.push_back(loop);
    }

    void ZVOReachabilityQuery::stopListening()
    {
        for (RunLoop loop : mRunLoops)
            mReachabilityRef->unscheduleFromRunLoop(loop);
        mRunLoops.clear();
    }
}
