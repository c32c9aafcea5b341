#include <ZVOAnalytics/ZVOAnalytics.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "HostileFiles.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <ZVOAnalytics/Network/ZVOBacklogManager.h>
#include <ZVOAnalytics/Network/ZVODownloadHelper.h>
#include <ZVOAnalytics/Network/ZVOHTTPRequest.h>
#include <ZVOAnalytics/Network/ZVOPersistentAnalyticsConnection.h>
#include <ZVOAnalytics/Network/ZVOSignature.h>

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;
namespace fs = std::filesystem;

namespace
{
    const char* const kAccepted =
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>status</key><dict><key>code</key>)"
        R"(<integer>1</integer><key>reason</key><string>ok</string></dict></dict></plist>)";
    const std::string kSecret = "0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0";

    // The fields of a multipart body, as the service would read them.
    std::map<std::string, std::string> formFields(const std::string& body)
    {
        std::map<std::string, std::string> fields;
        const std::string marker = "Content-Disposition: form-data; name=\"";
        for (std::size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1))
        {
            const std::size_t nameStart = at + marker.size();
            const std::size_t nameEnd = body.find('"', nameStart);
            const std::size_t valueStart = body.find("\r\n\r\n", nameEnd) + 4;
            const std::size_t valueEnd = body.find("\r\n--", valueStart);
            fields[body.substr(nameStart, nameEnd - nameStart)] = body.substr(valueStart, valueEnd - valueStart);
        }
        return fields;
    }

    // The service's own check of "api_sig", written apart from the client's code.
    std::string serviceSignature(std::map<std::string, std::string> fields)
    {
        fields.erase("api_sig");
        auto escape = [](const std::string& text, const char* keep) {
            std::string out;
            char escaped[4];
            for (unsigned char c : text)
            {
                if (isalnum(c) || strchr(keep, c))
                    out += static_cast<char>(c);
                else
                {
                    snprintf(escaped, sizeof(escaped), "%%%02X", c);
                    out += escaped;
                }
            }
            return out;
        };
        std::string joined;
        for (auto& field : fields)
        {
            for (char& c : field.second)
                c = c == ' ' ? '+' : c;
            joined += (joined.empty() ? "" : "&") + field.first + "=" + escape(field.second, "-_.~");
        }
        const std::string text = escape(joined, "-_.!~*'();@$,");
        const std::string key = kSecret + "&";
        unsigned char digest[20];
        unsigned int length = 0;
        HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
             text.size(), digest, &length);
        unsigned char base64[32] = {};
        EVP_EncodeBlock(base64, digest, static_cast<int>(length));
        return escape(reinterpret_cast<char*>(base64), "-_.~");
    }

    class AnalyticsClientTest : public ::testing::Test
    {
    protected:
        AnalyticsClientTest()
        {
            MainThreadQueue::shared();
            settings.endpoint = server.url("/kerlo/bi/v1");
            settings.appKey = "6A7B8C9D-0E1F-4A2B-8C3D-4E5F60718293";
            settings.appSecret = kSecret;
            settings.credentialID = "CRED-ID";
            settings.credentialSecret = "CRED-SECRET";
            settings.libraryFolder = dir.path();
            settings.defaultsPath = dir.file("defaults.json");
            settings.appVersion = "1.0";
            settings.bundleID = "org.pondle.game";
        }
        ~AnalyticsClientTest() override
        {
            settle();
            ZVO::ZVOAnalytics::destroySharedAnalyticsManager();
        }

        void accept(bool yes)
        {
            server.setReply("/kerlo/bi/v1", LoopbackHttpServer::Reply{yes ? 200 : 404, yes ? kAccepted : "", {}, 0, false});
        }

        bool drainUntilRequests(std::size_t count)
        {
            return MainThreadQueue::shared().drainUntil([&] { return server.requests().size() >= count; }, 10.0);
        }

        // Runs the main thread's work until every transfer has answered and a moment more passed quietly.
        void settle()
        {
            if (ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::sharedAnalyticsManager())
                MainThreadQueue::shared().drainUntil([analytics] {
                    return analytics->connection().backlogCount() == 0 && ZVO::ZVODownloadHelper::sharedDownloadHelper().downloadCount() == 0;
                }, 30.0);
            MainThreadQueue::shared().drainUntil([] { return false; }, 0.3);
        }

        std::vector<std::map<std::string, std::string>> sent()
        {
            std::vector<std::map<std::string, std::string>> all;
            for (const LoopbackHttpServer::Request& request : server.requests())
                all.push_back(formFields(request.body));
            return all;
        }

        LoopbackHttpServer server;
        PondleTest::TempDir dir;
        ZVO::AnalyticsSettings settings;
    };

    TEST(AnalyticsSignature, SpacesAndPlusSignsBothEndAsTheEscapedPlus)
    {
        EXPECT_EQ(ZVO::signatureBaseOfFields({{"b", "a b+c"}, {"a", "x/y"}}), "a=x%2Fy&b=a%2Bb%2Bc");
        EXPECT_EQ(ZVO::analyticsSignature({{"k", "v"}}, kSecret), serviceSignature({{"k", "v"}}));
        EXPECT_NE(ZVO::backendSignature({{"k", "v"}}, "POST", "https://a/x", kSecret),
                  ZVO::backendSignature({{"k", "v"}}, "POST", "https://b/x", kSecret))
            << "the plain signature covers the endpoint";
    }

    TEST_F(AnalyticsClientTest, AnalyticsAreOffWithoutATrustedEndpoint)
    {
        for (const char* endpoint : {"", "http://analytics.example/kerlo/bi/v1", "ftp://127.0.0.1/x"})
        {
            ZVO::AnalyticsSettings off = settings;
            off.endpoint = endpoint;
            EXPECT_EQ(ZVO::ZVOAnalytics::initWithSettings(off), nullptr) << endpoint;
        }
        EXPECT_EQ(ZVO::ZVOAnalytics::sharedAnalyticsManager(), nullptr);
    }

    TEST_F(AnalyticsClientTest, EveryEventIsSignedTheStartIsSentOnceAndContextsAreEscapedJSON)
    {
        accept(true);
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        ASSERT_NE(analytics, nullptr);
        EXPECT_EQ(ZVO::ZVOAnalytics::initWithSettings(ZVO::AnalyticsSettings()), analytics) << "the first one stays";
        analytics->logAnalyticsEventAppStart();
        analytics->logAnalyticsEventAppStart();
        analytics->logAnalyticsEvent("level_won", {{"device_id", ""}, {"level", "a \"quoted\" name"}});
        analytics->logAnalyticsEvent("app_foreground", {});
        ASSERT_TRUE(drainUntilRequests(3));
        settle();

        const auto events = sent();
        ASSERT_EQ(events.size(), 3u) << "one start, one event, one foreground";
        for (const auto& fields : events)
        {
            EXPECT_EQ(fields.at("api_sig"), serviceSignature(fields)) << fields.at("method");
            EXPECT_EQ(fields.count("m_token"), 0u) << "no hardware address leaves the device";
            EXPECT_EQ(fields.at("api_key"), settings.appKey);
            EXPECT_EQ(fields.at("is_lat"), "2");
            EXPECT_EQ(fields.count("ios_advertising_id"), 0u);
        }
        EXPECT_EQ(server.requests()[0].headers.at("authorization"), "FD CRED-ID:CRED-SECRET");
        std::map<std::string, std::map<std::string, std::string>> byMethod;
        for (const auto& fields : events)
            byMethod[fields.at("method")] = fields;
        EXPECT_EQ(byMethod.at("app_start").at("is_new_user"), "1");
        EXPECT_EQ(byMethod.at("app_start").at("tag"), "clicked_link");
        EXPECT_EQ(byMethod.at("level_won").at("data"), R"({"device_id":"","level":"a \"quoted\" name"})");
        EXPECT_EQ(byMethod.at("app_foreground").at("is_new_user"), "0");
        EXPECT_EQ(analytics->connection().queuedCount(), 0u) << "all were accepted";
    }

    TEST_F(AnalyticsClientTest, AnErrorReplyIsReportedAndTheEventStaysQueued)
    {
        accept(false);
        int failures = 0;
        const std::uint64_t token = VANT::NotificationCenter::defaultCenter().addObserver(
            ZVO::kZVOBackendConnectionFailureNotification, [&failures](const VANT::Notification&) { ++failures; });
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        analytics->logAnalyticsEvent("game_action", {{"what", "dig"}});
        ASSERT_TRUE(drainUntilRequests(1));
        settle();
        EXPECT_GE(failures, 1);
        EXPECT_EQ(analytics->connection().queuedCount(), 1u);
        EXPECT_EQ(sent()[0].at("tag"), "game_action");
        VANT::NotificationCenter::defaultCenter().removeObserver(token);
    }

    TEST_F(AnalyticsClientTest, UnansweredEventsFillBacklogFilesThatTheNextRunResendsAndPrunes)
    {
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        analytics->setCanUseNetwork(false);
        for (int i = 0; i < 1300; ++i)
            analytics->logAnalyticsEvent("game_action", {{"n", std::to_string(i)}});
        EXPECT_EQ(analytics->connection().queuedCount(), 1300u);
        analytics->connection().saveQueue();
        ZVO::ZVOBacklogManager files(dir.path());
        std::vector<std::string> names;
        for (const std::string& path : files.backlogFiles())
            names.push_back(fs::path(path).filename().string());
        ASSERT_EQ(names.size(), 3u);
        std::sort(names.begin(), names.end());
        EXPECT_NE(names[0].find("_1.backlog"), std::string::npos);
        EXPECT_NE(names[2].find("_3.backlog"), std::string::npos);
        ZVO::ZVOAnalytics::destroySharedAnalyticsManager();

        // The next run: a new session finds the files and sends them again, exactly as they were signed.
        accept(true);
        analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        analytics->logAnalyticsEventAppStart();
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return files.backlogFiles().empty(); }, 60.0));
        settle();
        const auto events = sent();
        EXPECT_EQ(events.size(), 1301u);
        for (std::size_t i = 0; i < events.size(); i += 97)
            EXPECT_EQ(events[i].at("api_sig"), serviceSignature(events[i]));
        EXPECT_FALSE(fs::exists(dir.path() + "/analytics/" + names[0].substr(0, 4))) << "empty folders go";
        EXPECT_TRUE(fs::is_empty(dir.path() + "/analytics"));
    }

    TEST_F(AnalyticsClientTest, TheQueueAndTheBacklogStayBoundedWhenTheServiceNeverAnswers)
    {
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        analytics->setCanUseNetwork(false);
        analytics->connection().setMaxQueued(40);
        for (int i = 0; i < 50; ++i)
            analytics->logAnalyticsEvent("game_action", {{"n", std::to_string(i)}});
        EXPECT_EQ(analytics->connection().queuedCount(), 40u);
        for (std::size_t save = 0; save < ZVO::ZVOBacklogManager::kMaxFiles + 5; ++save)
            analytics->connection().saveQueue();
        EXPECT_LE(ZVO::ZVOBacklogManager(dir.path()).backlogFiles().size(), ZVO::ZVOBacklogManager::kMaxFiles);
    }

    TEST_F(AnalyticsClientTest, AReplyHoldingU0000IsNoAnswerAndTheEventStaysQueued)
    {
        std::string reply = kAccepted;
        reply.replace(reply.find("<string>ok"), 10, "<string>ok\xC0\x80");
        server.setReply("/kerlo/bi/v1", LoopbackHttpServer::Reply{
                                            200, PondleTest::binaryPropertyListOf(reply), {}, 0, false});
        ZVO::ZVOAnalytics* analytics = ZVO::ZVOAnalytics::initWithSettings(settings);
        const std::string log = PondleTest::loggedDuring([&] {
            analytics->logAnalyticsEvent("game_action", {{"what", "dig"}});
            ASSERT_TRUE(drainUntilRequests(1));
            settle();
        });
        EXPECT_EQ(analytics->connection().queuedCount(), 1u);
        EXPECT_NE(log.find("refused"), std::string::npos) << log;
    }

    TEST(AnalyticsBacklog, AFileHoldingU0000IsDroppedAndSavedFieldsNeverHoldIt)
    {
        PondleTest::TempDir dir;
        ZVO::ZVOBacklogManager files(dir.path());
        // A file as libplist itself writes a field holding the bytes C0 80: the field reads back holding U+0000.
        dir.write("analytics/2024/01/02/1.backlog",
                  PondleTest::binaryPropertyListOf(PondleTest::xmlPropertyList(
                      "<array><dict><key>tag</key><string>dig\xC0\x80</string></dict></array>")));
        const std::string log = PondleTest::loggedDuring([&] { EXPECT_FALSE(files.restoreQueueFromBacklog()); });
        EXPECT_TRUE(files.backlogFiles().empty()) << "the damaged file is removed";
        EXPECT_NE(log.find("refused"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(dir.file("analytics/2024"))) << "with its emptied folders";

        ASSERT_TRUE(files.saveQueueToBacklog({{{"tag", "dig\xC0\x80"}, {"k\xC0\x80", "v"}}}));
        const auto restored = files.restoreQueueFromBacklog();
        ASSERT_TRUE(restored);
        const std::string mended = "\xEF\xBF\xBD\xEF\xBF\xBD";
        EXPECT_EQ(restored->second, (std::vector<ZVO::RequestFields>{{{"tag", "dig" + mended}, {"k" + mended, "v"}}}));
    }
}
