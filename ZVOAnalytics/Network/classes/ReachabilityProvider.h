#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <netinet/in.h>

namespace ZVO
{
    /// Bits of a reachability flag word.
    enum ReachabilityFlag : std::uint32_t
    {
        kReachabilityFlagsTransientConnection = 1u << 0,
        kReachabilityFlagsReachable = 1u << 1,
        kReachabilityFlagsConnectionRequired = 1u << 2,
        kReachabilityFlagsIsDirect = 1u << 17,
        kReachabilityFlagsIsWWAN = 1u << 18
    };

    /// A handle for the loop a target's change callbacks run on (the thread's own loop).
    using RunLoop = const void*;

    /// One thing whose reachability the platform watches: a host name or an address.
    class ReachabilityTarget
    {
    public:
        virtual ~ReachabilityTarget() = default;
        /// The current flags; false when they cannot be read.
        virtual bool getFlags(std::uint32_t& flags) = 0;
        /// Sets what runs when the flags change while the target is scheduled.
        void setCallback(std::function<void()> callback) { mCallback = std::move(callback); }
        /// Starts (or stops) telling the callback of changes, on `loop`.
        virtual void scheduleWithRunLoop(RunLoop loop) = 0;
        virtual void unscheduleFromRunLoop(RunLoop loop) = 0;

    protected:
        std::function<void()> mCallback;
    };

    /// The platform's reachability service: makes targets.
    class ReachabilityProvider
    {
    public:
        virtual ~ReachabilityProvider() = default;
        /// A target for `host`; null when none can be made.
        virtual std::shared_ptr<ReachabilityTarget> targetForHostName(const std::string& host) = 0;
        /// A target for an IPv4 address; null when none can be made.
        virtual std::shared_ptr<ReachabilityTarget> targetForAddress(const sockaddr_in& address) = 0;
        /// The loop of the calling thread.
        static RunLoop currentRunLoop();
    };
}
