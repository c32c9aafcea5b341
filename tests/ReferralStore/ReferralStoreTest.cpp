/*
 * Checks the referral store from its address helpers up to the whole view controller. The first
 * tests call the address check, the query builder and the bridge parser directly. The fixture's
 * tests aim the settings at a loopback HTTP server, start a request and drain the shared
 * MainThreadQueue until the delegate, the web view or the server shows a result. The fakes write
 * down what they are told instead of acting on it, so the tests compare strings and counts.
 */
#include <ReferralStore/lib/ZVNReferralStoreViewController.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include <ReferralStore/lib/ZVNReferralStoreDeviceInfo.h>
#include <ReferralStore/lib/ZVNReferralStoreRequestParser.h>
#include <ReferralStore/lib/ZVNReferralStoreUtility.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>
#include <VANTlib/MainThreadQueue.h>
#include <ZVOAnalytics/ZVOAnalytics.h>

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;
using namespace ZVN;

namespace
{
    class FakeWebView : public ZVNReferralStoreWebView
    {
    public:
        void loadData(const std::vector<char>& bytes, const std::string& mimeType, const std::string&,
                      const std::string& baseURL) override
        {
            // Base address, type and body go into one string; a test that cares only for the body
            // searches for it inside.
            pages.push_back(baseURL + " " + mimeType + " " + std::string(bytes.begin(), bytes.end()));
        }
        std::string evaluateScript(const std::string& script) override
        {
            scripts.push_back(script);
            // Only the user agent question gets a real answer, since the store asks for it by
            // script; other scripts are just recorded.
            return script == "navigator.userAgent" ? "FakeAgent/1.0" : "";
        }
        std::vector<std::string> pages;
        std::vector<std::string> scripts;
    };

    class RecordingOpener : public ZVNSystemURLOpener
    {
    public:
        void openURL(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    };

    // Puts success and failure into one list, so a test can wait for "not empty" whichever way the
    // request ends. An entry is "ok " with the body or "failed " with the error code.
    class RecordingConfigDelegate : public ZVNReferralStoreConnectionDelegate
    {
    public:
        void didSucceedWithData(ZVNReferralStoreConnectionManager&, const std::vector<char>& data) override
        {
            results.push_back("ok " + std::string(data.begin(), data.end()));
        }
        void didFailWithError(ZVNReferralStoreConnectionManager&, const VANT::URLError& error) override
        {
            results.push_back("failed " + std::to_string(error.code));
        }
        std::vector<std::string> results;
    };

    /// Tells the store the device facts a test names and, when it ends, puts back those the program starts
    /// with, so a later test's addresses and events carry no facts it did not set.
    class ScopedDeviceFacts
    {
    public:
        ScopedDeviceFacts(const std::string& language, const std::string& country, double scale, double width,
                          double height)
        {
            ZVNReferralStoreDeviceInfo::setDeviceFacts(language, country, scale, width, height);
        }
        ~ScopedDeviceFacts()
        {
            const ZVNReferralStoreDeviceInfo initial;
            ZVNReferralStoreDeviceInfo::setDeviceFacts("", "", initial.pixelDensityRatio, initial.viewWidth,
                                                       initial.viewHeight);
        }
    };

    TEST(ReferralStoreAddresses, TheHandWrittenCheckAcceptsWhatThePatternAcceptsAndIsFastOnAnything)
    {
        const struct
        {
            std::string text;
            bool valid;
        } cases[] = {{"https://store.example.com/page", true}, {"http://a.b", true}, {"http://a.", true},
                     {"https://localhost/x", false},          {"ftp://a.b/", false}, {"http://.b", false},
                     {"javascript:alert(1)", false},          {"http://a.b/x\ny", false}, {"", false},
                     {"https://" + std::string(4090, 'a') + ".com", false}};
        for (const auto& c : cases)
            EXPECT_EQ(ZVNReferralStoreUtility::validateUrl(c.text), c.valid) << c.text.substr(0, 40);

        // A long run without the dot the check looks for is the costly case for a backtracking
        // pattern. Only the time counts here; the answer is not looked at.
        const auto start = std::chrono::steady_clock::now();
        ZVNReferralStoreUtility::validateUrl("http://" + std::string(4000, '-') + "!");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

        // The two UTF-8 bytes of é are escaped one by one as %C3%A9, while &, = and / stay as they
        // are, so the structure of an address survives.
        EXPECT_EQ(ZVNReferralStoreUtility::urlEscapeString("a b&c=d/é\""), "a%20b&c=d/%C3%A9%22");
        EXPECT_FALSE(ZVNReferralStoreUtility::appendQueryToURL("", {{"a", "b"}}));
        // A pair with an empty value is left out, and the first pair gets its ampersand even
        // straight after the question mark.
        EXPECT_EQ(*ZVNReferralStoreUtility::appendQueryToURL("u?", {{"a", "b"}, {"empty", ""}}), "u?&a=b");
    }

    TEST(ReferralStoreAddresses, TheConfigurationQueryCarriesTheDeviceFactsAndBeginsWithAnAmpersand)
    {
        const ScopedDeviceFacts facts("en", "US", 3.0, 1024, 768);
        const std::string address = *ZVNReferralStoreConnectionManager::generateUrlForGcsUrl("https://s.example/c", "",
                                                                                              "", "org.pondle.game");
        // The first 21 characters are the 19 of the given address and then "?&", so this also
        // proves that the question mark was added.
        EXPECT_EQ(address.compare(0, 21, "https://s.example/c?&"), 0) << address;
        // Each pair is looked for on its own, so the test does not fix their order.
        for (const char* pair : {"product_id=org.pondle.game", "locale=en-US", "device_pixel_ratio=1", "view_width=1024",
                                 "view_height=768", "referralstore_version=01.02.03"})
            EXPECT_NE(address.find(pair), std::string::npos) << pair;
        // The second and third arguments were empty, and no tamsel_id pair may be written for
        // them.
        EXPECT_EQ(address.find("tamsel_id"), std::string::npos);
    }

    TEST(ReferralStoreBridge, PairsAreReadAndUnusableAddressesGiveNothing)
    {
        using Pairs = std::map<std::string, std::string>;
        // Keys are turned to lower case, so "Offer" is found as "offer", but values keep their
        // percent escapes.
        EXPECT_EQ(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://event?creative=Hero%20Ad&Offer=1"),
                  (Pairs{{"creative", "Hero%20Ad"}, {"offer", "1"}}));
        EXPECT_EQ(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e?URL=notaddress&x=1"),
                  (Pairs{{"url", "notaddress"}, {"x", "1"}}))
            << "only the lower-case key is checked as an address";
        // One unusable url value empties the whole result: the good pair x=1 before it is lost
        // too.
        EXPECT_TRUE(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e?x=1&url=javascript:x").empty());
        EXPECT_TRUE(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e?https://evil.example/x").empty());
        // A broken escape also empties the result, although the values of good pairs are handed
        // over still escaped.
        EXPECT_TRUE(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e?a=%ZZ").empty());
        EXPECT_TRUE(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e").empty());
        // The empty piece between the two ampersands and the "b" without an equals sign are
        // skipped, and the pairs around them are kept.
        EXPECT_EQ(ZVNReferralStoreRequestParser::analyticsDataDict("zvoanalytics://e?a=1&&b&c=2"), (Pairs{{"a", "1"}, {"c", "2"}}));
    }

    class ReferralStoreServiceTest : public ::testing::Test
    {
    protected:
        ReferralStoreServiceTest()
        {
            // Asks for the shared queue on the test's own thread before any request can answer
            // through it.
            MainThreadQueue::shared();
            settings.gcsUrl = server.url("/mobilenetwork/referralstore/v1/config");
            settings.bootStrapUrl = server.url("/mobilenetwork/referralstore/bootstrap/");
            // Spelled with localhost instead of taken from server.url, so the default store has a
            // host name of its own and the page test can check that this host is allowed besides
            // the bootstrap one.
            settings.defaultStoreUrl = "http://localhost:" + std::to_string(server.port()) +
                                       "/mobilenetwork/referralstore/default_store/";
            settings.credentialID = "STORE-ID";
            settings.credentialSecret = "STORE-SECRET";
            settings.bundleID = "org.pondle.game";
        }

        // Runs one configuration request against a canned reply and returns what the delegate
        // heard. If nothing arrives within ten seconds the list comes back empty, which fails the
        // caller's comparison instead of hanging the test.
        std::vector<std::string> fetch(int status, const std::string& body)
        {
            server.setReply("/mobilenetwork/referralstore/v1/config", LoopbackHttpServer::Reply{status, body, {}, 0, false});
            auto delegate = std::make_shared<RecordingConfigDelegate>();
            auto manager = std::make_shared<ZVNReferralStoreConnectionManager>(settings);
            manager->fetchConfigDetailForUrl(settings.gcsUrl, "", "", delegate);
            MainThreadQueue::shared().drainUntil([&] { return !delegate->results.empty(); }, 10.0);
            return delegate->results;
        }

        LoopbackHttpServer server;
        ReferralStoreSettings settings;
    };

    TEST_F(ReferralStoreServiceTest, TheConfigurationAnswerCases)
    {
        EXPECT_EQ(fetch(200, "{\"a\":1}"), std::vector<std::string>{"ok {\"a\":1}"});
        // Success needs both status 200 and a body. An empty 200 and a filled 201 both end as a
        // failure, and both report code 200.
        EXPECT_EQ(fetch(200, ""), std::vector<std::string>{"failed 200"});
        EXPECT_EQ(fetch(201, "{}"), std::vector<std::string>{"failed 200"});
        // Every fetch goes to the same server, so index 0 is the request of the first call above.
        const LoopbackHttpServer::Request first = server.requests().at(0);
        EXPECT_EQ(first.headers.at("authorization"), "FD STORE-ID:STORE-SECRET");
        EXPECT_EQ(first.headers.at("accept"), "application/json");

        const std::size_t before = server.requests().size();
        // The settings are an unchanged copy; what differs is the address handed to the fetch
        // below.
        ReferralStoreSettings untrusted = settings;
        auto delegate = std::make_shared<RecordingConfigDelegate>();
        std::make_shared<ZVNReferralStoreConnectionManager>(untrusted)->fetchConfigDetailForUrl(
            "http://config.example/mobilenetwork/referralstore/v1/config", "", "", delegate);
        // The condition is never true, so the queue is drained for the full tenth of a second.
        // That something does not happen can only be seen by giving it time to happen.
        MainThreadQueue::shared().drainUntil([] { return false; }, 0.1);
        EXPECT_TRUE(delegate->results.empty()) << "credentials never go to a plain-HTTP host elsewhere";
        EXPECT_EQ(server.requests().size(), before);
    }

    TEST_F(ReferralStoreServiceTest, TheCredentialGoesToTheConfiguredServiceAlone)
    {
        LoopbackHttpServer other;
        other.setReply("/mobilenetwork/referralstore/v1/config", LoopbackHttpServer::Reply{200, "{}", {}, 0, false});
        const std::string elsewhere = other.url("/mobilenetwork/referralstore/v1/config");
        const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
        // Another port of this machine, and the configured host and port written as a user before it.
        const std::string services[] = {elsewhere, "http://" + hostAndPort + "@" + elsewhere.substr(7)};
        for (const std::string& service : services)
        {
            const std::size_t before = other.requests().size();
            auto delegate = std::make_shared<RecordingConfigDelegate>();
            std::make_shared<ZVNReferralStoreConnectionManager>(settings)->fetchConfigDetailForUrl(service, "", "", delegate);
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return !delegate->results.empty(); }, 10.0)) << service;
            const std::vector<LoopbackHttpServer::Request> asked = other.requests();
            // The request itself must arrive, only without the secret. Without this check the
            // header loop could look at an older request, or call back() on an empty list.
            ASSERT_EQ(asked.size(), before + 1) << service;
            // Looks through all headers, not just the authorization one, so the secret cannot pass
            // under another name.
            for (const auto& header : asked.back().headers)
                EXPECT_EQ(header.second.find(settings.credentialSecret), std::string::npos) << service << " " << header.first;
        }
        EXPECT_TRUE(server.requests().empty()) << "the configured service was never asked";
    }

    TEST_F(ReferralStoreServiceTest, TheStoreHandsItsConfigurationOverOnceAndKeepsThePageToItsHosts)
    {
        // The game's name holds an escaped quote followed by script text. If the escape were lost
        // on the way into the page, the quote would end the string and alert(1) would run as code.
        server.setReply("/mobilenetwork/referralstore/v1/config",
                        LoopbackHttpServer::Reply{200, "{\"games\":[\"a\\\");alert(1);//\"]}", {}, 0, false});
        server.setReply("/mobilenetwork/referralstore/bootstrap/",
                        LoopbackHttpServer::Reply{200, "<html>store</html>", {{"Content-Type", "text/html"}}, 0, false});
        FakeWebView view;
        RecordingOpener opener;
        settings.openLinksInBrowser = true;
        bool online = true;
        // The lambda holds `online` by reference, so changing the variable further down changes
        // what the store is told. The view, the opener and the flag are declared before the store
        // and so outlive it.
        auto store = std::make_shared<ZVNReferralStoreViewController>(settings, view, opener, [&online] { return online; });
        store->viewDidLoad();
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return !view.pages.empty(); }, 10.0));
        EXPECT_NE(view.pages[0].find("<html>store</html>"), std::string::npos);
        // A page can report the end of loading more than once; the second report must not hand the
        // configuration over again.
        store->webViewDidFinishLoad();
        store->webViewDidFinishLoad();
        ASSERT_EQ(view.scripts.size(), 2u) << "the user agent, then the configuration once";
        EXPECT_EQ(view.scripts[1], "getGCSData({\"games\":[\"a\\\");alert(1);//\"]})") << "data, never script";

        EXPECT_TRUE(store->shouldStartLoadWithRequest(settings.bootStrapUrl + "next"));
        EXPECT_TRUE(store->shouldStartLoadWithRequest(settings.defaultStoreUrl));
        // With openLinksInBrowser set, a foreign address is refused to the web view and passed to
        // the system opener instead.
        EXPECT_FALSE(store->shouldStartLoadWithRequest("https://elsewhere.example/game"));
        EXPECT_EQ(opener.opened, std::vector<std::string>{"https://elsewhere.example/game"});
        EXPECT_FALSE(store->shouldStartLoadWithRequest("zvoanalytics://e?creative=x")) << "a bridge is never loaded";
        online = false;
        EXPECT_FALSE(store->shouldStartLoadWithRequest("https://elsewhere.example/other"));
        EXPECT_EQ(opener.opened.size(), 1u) << "offline, other hosts stay refused too";
        store->viewWillDisappear();
    }

    TEST_F(ReferralStoreServiceTest, BridgeCallsBecomeAdActionEventsWithTheirDefaults)
    {
        // The height is greater than the width, which is where "Portrait" in the first case comes
        // from.
        const ScopedDeviceFacts facts("en", "US", 2.0, 768, 1024);
        PondleTest::TempDir dir;
        ZVO::AnalyticsSettings analyticsSettings;
        analyticsSettings.endpoint = server.url("/kerlo/bi/v1");
        analyticsSettings.appSecret = "S";
        analyticsSettings.libraryFolder = dir.path();
        analyticsSettings.defaultsPath = dir.file("defaults.json");
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(analyticsSettings);
        ASSERT_NE(analytics, nullptr);
        FakeWebView view;
        RecordingOpener opener;
        auto store = std::make_shared<ZVNReferralStoreViewController>(settings, view, opener, [] { return true; });
        store->setEnv("non_prod");
        // The expected texts are only the beginning of the event data, up to a comma. In the first
        // case the word null becomes an empty offer and "Hero" gets the environment in front,
        // giving non_prod_Hero. The second names no creative, so the default Main_Button is used
        // with the same prefix.
        const struct
        {
            const char* bridge;
            const char* expectedData;
        } cases[] = {
            {"zvoanalytics://e?creative=Hero&offer=null",
             R"({"creative":"non_prod_Hero","currency":"","gross_revenue":"","locale":"en-US","message":"","offer":"",)"
             R"("orientation":"Portrait","placement":"More_Tamsel","player_id":"","referralstore_version":"01.02.03",)"},
            {"zvoanalytics://e?type=Install&currency=EUR",
             R"({"creative":"non_prod_Main_Button","currency":"EUR",)"},
        };
        for (const auto& c : cases)
        {
            // Taken before the call, so the wait ends with this case's own event and back() below
            // is that event.
            const std::size_t before = server.requests().size();
            EXPECT_FALSE(store->shouldStartLoadWithRequest(c.bridge));
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return server.requests().size() > before; }, 10.0));
            const std::string body = server.requests().back().body;
            EXPECT_NE(body.find(c.expectedData), std::string::npos) << c.bridge << "\n" << body;
            EXPECT_NE(body.find("ad_action"), std::string::npos);
        }
        store->closeWebView();
        // Two bridge calls and the closing make three requests. The store's page was never loaded
        // here, so no configuration or bootstrap request is mixed in.
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return server.requests().size() == 3u; }, 10.0));
        EXPECT_NE(server.requests().back().body.find("non_prod_Close_Button"), std::string::npos);
        // The analytics manager is shared by the whole program and points at this test's server
        // and folder, so it has to go before they do.
        ZVO::ZVOAnalytics::destroySharedAnalyticsManager();
    }
}
