/*
 * Gives the reachability monitor a provider whose targets work out their flags from one shared
 * integer. Because the targets hold that integer and not a copy of it, setStatus also changes the
 * answer of targets handed out earlier. A test calls install before the code that asks for the
 * network, and uninstall afterwards to put a Linux provider back.
 */
#pragma once

// The reachability monitor over a network of a chosen status: every host and address answers the same flags.

#include <memory>

#include <ZVOAnalytics/Network/classes/LinuxReachabilityProvider.h>
#include <ZVOAnalytics/Network/classes/ReachabilityProvider.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace PondleTest
{
    class FixedNetwork : public ZVO::ReachabilityProvider
    {
    public:
        /// Puts the monitor on this network from now on (0 none, 1 metered, 2 Wi-Fi); undone by the destructor.
        explicit FixedNetwork(int status) : mState(std::make_shared<int>(status)) {}
        ~FixedNetwork() override = default;

        static std::shared_ptr<FixedNetwork> install(int status)
        {
            auto network = std::make_shared<FixedNetwork>(status);
            ZVO::ZVOReachability::setProvider(network);
            // The reset comes after setProvider, so that a shared monitor built from here on finds
            // the new network.
            ZVO::ZVOReachability::resetSharedReachability();
            return network;
        }
        static void uninstall()
        {
            ZVO::ZVOReachability::resetSharedReachability();
            ZVO::ZVOReachability::setProvider(std::make_shared<ZVO::LinuxReachabilityProvider>(false));
        }

        void setStatus(int status) { *mState = status; }

        std::shared_ptr<ZVO::ReachabilityTarget> targetForHostName(const std::string&) override { return made(); }
        std::shared_ptr<ZVO::ReachabilityTarget> targetForAddress(const sockaddr_in&) override { return made(); }

    private:
        class Target : public ZVO::ReachabilityTarget
        {
        public:
            explicit Target(std::shared_ptr<int> state) : mState(std::move(state)) {}
            bool getFlags(std::uint32_t& flags) override
            {
                // Status 0 gives no flags, 1 gives reachable with transient connection, and any
                // other value gives reachable alone.
                flags = *mState == 0 ? 0u
                                     : ZVO::kReachabilityFlagsReachable |
                                           (*mState == 1 ? ZVO::kReachabilityFlagsTransientConnection : 0u);
                return true;
            }
            // Scheduling does nothing, so a change of status is not announced by the target; it
            // shows at the next getFlags.
            void scheduleWithRunLoop(ZVO::RunLoop) override {}
            void unscheduleFromRunLoop(ZVO::RunLoop) override {}

        private:
            std::shared_ptr<int> mState;
        };

        std::shared_ptr<ZVO::ReachabilityTarget> made() { return std::make_shared<Target>(mState); }
        std::shared_ptr<int> mState;
    };
}
