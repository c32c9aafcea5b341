/*
 * Tests how ZVOReachability turns flags into statuses and notifications, with the network replaced
 * by a fake. The monitor asks its provider for a target per host or address, and each fake target
 * looks up its flags in FakeReachability's map, so a test changes the network by writing to that
 * map. Firing a scheduled target stands for a change reported by the system. The provider and the
 * shared monitor outlive a single test, so the fixture replaces both before each test and again
 * after it. The last test uses the Linux provider itself on loopback.
 */
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

#include <algorithm>
#include <map>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include <VANTlib/NotificationCenter.h>
#include <ZVOAnalytics/Network/classes/LinuxReachabilityProvider.h>
#include <ZVOAnalytics/Network/classes/ZVOReachabilityQuery.h>

using namespace ZVO;

namespace
{
    const std::uint32_t R = kReachabilityFlagsReachable;
    const std::uint32_t REQUIRED = kReachabilityFlagsConnectionRequired;
    const std::uint32_t WWAN = kReachabilityFlagsIsWWAN;
    const std::uint32_t TRANSIENT = kReachabilityFlagsTransientConnection;
    const std::uint32_t DIRECT = kReachabilityFlagsIsDirect;

    // A reachability service whose flags the test sets, per host or dotted address.
    class FakeReachability : public ReachabilityProvider
    {
    public:
        // Holds only a reference to its FakeReachability and reads the flags anew at each call, so
        // a flag changed after the target was made is seen at the next query. The owner must
        // outlive any use of getFlags.
        class Target : public ReachabilityTarget
        {
        public:
            Target(FakeReachability& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
            bool getFlags(std::uint32_t& flags) override
            {
                // operator[] adds a missing name with flags 0, so a host the test never set is
                // readable but not reachable, which differs from a failed read.
                flags = mOwner.flags[mName];
                return true;
            }
            void scheduleWithRunLoop(RunLoop loop) override { loops.push_back(loop); }
            void unscheduleFromRunLoop(RunLoop loop) override
            {
                loops.erase(std::remove(loops.begin(), loops.end(), loop), loops.end());
            }
            // Stays silent unless the target is scheduled on at least one run loop and has a
            // callback, so a test can only hear from queries that the monitor has scheduled.
            void fire()
            {
                if (!loops.empty() && mCallback)
                    mCallback();
            }
            std::vector<RunLoop> loops;

        private:
            FakeReachability& mOwner;
            std::string mName;
        };

        std::shared_ptr<ReachabilityTarget> targetForHostName(const std::string& host) override
        {
            return made(host);
        }
        std::shared_ptr<ReachabilityTarget> targetForAddress(const sockaddr_in& address) override
        {
            char text[INET_ADDRSTRLEN];
            ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
            return made(text);
        }

        std::map<std::string, std::uint32_t> flags;
        std::map<std::string, std::vector<std::shared_ptr<Target>>> targets;

    private:
        // Makes a new target at every call and never hands out an old one. The length of
        // targets[name] therefore counts how often the provider was asked, which is how a test
        // sees whether the monitor keeps its queries.
        std::shared_ptr<ReachabilityTarget> made(const std::string& name)
        {
            auto target = std::make_shared<Target>(*this, name);
            targets[name].push_back(target);
            return target;
        }
    };

    class ReachabilityMonitorTest : public ::testing::Test
    {
    protected:
        // The default route starts as reachable and the fake is installed before the shared
        // monitor is reset, so the monitor each test then fetches works on the fake.
        void SetUp() override
        {
            fake = std::make_shared<FakeReachability>();
            fake->flags["0.0.0.0"] = R;
            ZVOReachability::setProvider(fake);
            ZVOReachability::resetSharedReachability();
        }
        // The monitor is reset while the fake is still installed, and then a Linux provider takes
        // over, so later tests do not run on this test's fake.
        void TearDown() override
        {
            ZVOReachability::resetSharedReachability();
            ZVOReachability::setProvider(std::make_shared<LinuxReachabilityProvider>(false));
        }
        std::shared_ptr<FakeReachability> fake;
    };

    TEST(ReachabilityFlags, AConnectionThatMustFirstBeMadeCountsOnlyOverTheCellularLink)
    {
        // REQUIRED cancels R unless WWAN is set too. The last row shows that WWAN does not stand
        // in for a missing R.
        const struct
        {
            std::uint32_t flags;
            bool reachable;
        } cases[] = {{0, false}, {R, true}, {R | REQUIRED, false}, {R | REQUIRED | WWAN, true}, {REQUIRED | WWAN, false}};
        for (const auto& c : cases)
            EXPECT_EQ(ZVOReachability::isReachableWithoutRequiringConnection(c.flags), c.reachable) << c.flags;
    }

    TEST_F(ReachabilityMonitorTest, HostAndRouteStatusesFollowTheirFlags)
    {
        ZVOReachability& monitor = ZVOReachability::sharedReachability();
        monitor.setHostName("probe.test");
        // The rows run through one monitor and one host, so each also shows that the status is
        // read again and not remembered. Adding TRANSIENT to the second row's flags lowers the
        // status from 2 to 1.
        const struct
        {
            std::uint32_t flags;
            int status;
        } cases[] = {{R | REQUIRED, 0}, {R | REQUIRED | WWAN, 2}, {R | REQUIRED | WWAN | TRANSIENT, 1}, {R, 2}, {0, 0}};
        for (const auto& c : cases)
        {
            fake->flags["probe.test"] = c.flags;
            EXPECT_EQ(monitor.remoteHostStatus(), c.status) << c.flags;
        }
        EXPECT_EQ(fake->targets["probe.test"].size(), 1u) << "one query per target, kept";

        fake->flags["0.0.0.0"] = R | DIRECT;
        fake->flags["169.254.0.0"] = R | DIRECT;
        EXPECT_EQ(monitor.internetConnectionStatus(), 0) << "a direct route is an ad-hoc network";
        EXPECT_EQ(monitor.localWiFiConnectionStatus(), 2);

        fake->flags["10.0.0.9"] = R;
        // The host is taken out of the URL without scheme, port or path, and it stays behind as
        // the monitor's host name. Text with no host in it answers 0 and leaves the earlier name
        // in place.
        EXPECT_EQ(monitor.internetConnectionStatusForURL("http://10.0.0.9:8080/x"), 2);
        EXPECT_EQ(monitor.hostName(), "10.0.0.9");
        EXPECT_EQ(monitor.internetConnectionStatusForURL("no host"), 0);
        EXPECT_EQ(monitor.hostName(), "10.0.0.9");
        EXPECT_FALSE(monitor.isHostReachable(""));
        EXPECT_TRUE(monitor.isHostReachable("10.0.0.9"));
    }

    TEST_F(ReachabilityMonitorTest, MissingOrUnreadableTargetsAnswerNotReachableWithAReport)
    {
        ZVOReachability& monitor = ZVOReachability::sharedReachability();
        std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(monitor.remoteHostStatus(), 0); });
        EXPECT_NE(log.find("No hostName or address specified"), std::string::npos) << log;
        // setAddress expects a dotted address, so a host name cannot be converted and the status
        // is 0 with a different report.
        monitor.setAddress("probe.test");
        log = PondleTest::loggedDuring([&] { EXPECT_EQ(monitor.remoteHostStatus(), 0); });
        EXPECT_NE(log.find("Failed to convert an IP address string to a sockaddr_in: probe.test"), std::string::npos);
    }

    TEST_F(ReachabilityMonitorTest, ChangesPostTheDefaultRoutesStatusesAndOnlyLaterQueriesAreScheduled)
    {
        ZVOReachability& monitor = ZVOReachability::sharedReachability();
        // The starting status is that of the default route, which SetUp made reachable. It returns
        // as the first 2 in the pairs heard below.
        EXPECT_EQ(monitor.previousNetworkStatus(), 2);
        fake->flags["early.test"] = R;
        monitor.setHostName("early.test");
        // Creates the query for early.test while notifications are off. The same call after they
        // are switched on reuses that query and does not schedule it.
        monitor.remoteHostStatus();
        monitor.setNetworkStatusNotificationsEnabled(true);
        monitor.remoteHostStatus();
        EXPECT_TRUE(fake->targets["early.test"][0]->loops.empty()) << "made before notifications were on";

        std::vector<std::pair<int, int>> heard;
        const std::uint64_t token = VANT::NotificationCenter::defaultCenter().addObserver(
            ZVOReachabilityChangedNotification, [&heard](const VANT::Notification& n) {
                heard.emplace_back(n.userInfo[ZVOReachabilityPreviousStatusKey].asInt(),
                                   n.userInfo[ZVOReachabilityCurrentStatusKey].asInt());
            });
        monitor.setHostName("probe.test");
        fake->flags["probe.test"] = R;
        monitor.remoteHostStatus();
        auto& probe = fake->targets["probe.test"][0];
        ASSERT_EQ(probe->loops.size(), 1u);

        fake->flags["0.0.0.0"] = R | REQUIRED;
        // The target that fires is probe.test, whose own flags stay R, yet the pair describes the
        // default route. The first callback sees it go from 2 to 0. The second finds 0 on both
        // sides and is posted all the same.
        probe->fire();
        probe->fire();
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{2, 0}, {0, 0}})) << "one notification a callback";

        // The default route's own query: kept by the first status request, scheduled by the second.
        ASSERT_EQ(monitor.reachabilityQueries().count("0.0.0.0"), 1u);
        EXPECT_TRUE(monitor.reachabilityQueries().at("0.0.0.0")->runLoops().size() == 1u);
        // The observer holds the local vector by reference, so no notification may reach it once
        // the test has returned.
        VANT::NotificationCenter::defaultCenter().removeObserver(token);
    }

    TEST(LinuxReachability, LoopbackIsReachableAndTheMeteredSettingMakesItTransient)
    {
        in_addr loopback{};
        ::inet_pton(AF_INET, "127.0.0.1", &loopback);
        // Compares for equality, so loopback must carry R alone. The metered case masks the result
        // and checks only the TRANSIENT bit.
        EXPECT_EQ(LinuxReachabilityProvider(false).flagsForAddress(loopback), R);
        EXPECT_EQ(LinuxReachabilityProvider(true).flagsForAddress(loopback) & TRANSIENT, TRANSIENT);
        LinuxReachabilityProvider provider(false);
        std::uint32_t flags = 0;
        ASSERT_TRUE(provider.targetForHostName("localhost")->getFlags(flags));
        EXPECT_EQ(flags, R);
    }
}
