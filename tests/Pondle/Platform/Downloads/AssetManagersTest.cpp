// The game's asset managers against the loopback asset server: what each asks for, what it fetches by size
// and connection, what it tells the game, and its byte counts and clean-up.
// They run in a program of their own: a booted game's notification overlay takes the download notices before any
// listener made after it, and here the managers' notices are heard as the shell sends them.
#include <Pondle/Platform/Downloads/IAPAssetManager.h>
#include <Pondle/Platform/Downloads/LevelOfWeekAssetManager.h>
#include <Pondle/Platform/Downloads/VoiceAssetManager.h>
#include <Pondle/Platform/Downloads/VudadDemoAssetManager.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/ZVOAssetManager.h>

#include "../FixedNetwork.h"
#include "LoopbackHttpServer.h"
#include "../MessageLog.h"
#include "TempDir.h"

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;

namespace PondleTest
{
    /// One catalogue entry of the server's list reply.
    std::string listedAsset(const std::string& name, const std::string& version, std::uint64_t size)
    {
        // The text is pasted into JSON unescaped, so a name or version must hold no quotes or
        // backslashes. The name serves twice: "iap_a" is listed as the asset iap_a with the file
        // iap_a.zip.
        return R"({"asset": ")" + name + R"(", "assetVersion": ")" + version + R"(", "fileName": ")" + name +
               R"(.zip", "archive": true, "fileSize": )" + std::to_string(size) + "}";
    }

    class AssetManagersTest : public ::testing::Test
    {
    protected:
        // The logger threshold, the server URLs and the network state set here are shared by the
        // whole process, which is why TearDown puts them back. The URLs and the fixed network must
        // be in place before a test makes its manager.
        void SetUp() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            // The returned queue is not used here; until() drains this same shared queue to let
            // replies through.
            MainThreadQueue::shared();
            // Both URLs point at the loopback server, so it does not matter which of the two a
            // manager picks. The path must match the one serve() answers.
            VANT::ZVOAssetManager::setServerURLs(mServer.url("/vant/api/"), mServer.url("/vant/api/"));
            // Status 2 stands for Wi-Fi in these tests and 1 for a connection without it.
            mNetwork = FixedNetwork::install(2);
            ZVO::ZVOReachability::sharedReachability().setHostName("127.0.0.1");
            mContent = mFolder.path() + "/VANT";
            std::filesystem::create_directory(mContent);
        }
        // Runs after the test's own managers are gone but while mServer still lives, so the URLs
        // are cleared before the server they name is destroyed.
        void TearDown() override
        {
            FixedNetwork::uninstall();
            VANT::ZVOAssetManager::setServerURLs("", "");
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        /// The server lists `entries` (listedAsset texts) for `app`; their downloads answer 404.
        void serve(const std::string& app, const std::vector<std::string>& entries)
        {
            std::string list;
            for (const std::string& entry : entries)
                list += (list.empty() ? "" : ", ") + entry;
            // An empty list still gives valid JSON, with an empty "data" array. The bonus pack
            // test calls this twice for one app to list newer versions.
            mServer.setReply("/vant/api/listassets/" + app,
                             LoopbackHttpServer::Reply{200, R"({"result": {"data": [)" + list + "]}}", {}, 0, false});
        }

        /// Waits until `done` or two seconds.
        static bool until(const std::function<bool()>& done) { return MainThreadQueue::shared().drainUntil(done, 5.0); }

        /// The download requests the server saw.
        int downloadRequests()
        {
            // Counts by path, so catalogue requests are left out. The count runs from the start of
            // the test's server and does not reset; a test that loops has to compare against an
            // earlier value.
            int count = 0;
            for (const auto& request : mServer.requests())
                count += request.path.find("/downloadasset/") != std::string::npos;
            return count;
        }

        // Each test gets a new fixture and so a new server with no requests yet. Being declared
        // first, the server is also destroyed last.
        LoopbackHttpServer mServer;
        PondleTest::TempDir mFolder;
        std::string mContent;
        std::shared_ptr<FixedNetwork> mNetwork;
        MessageLog mMessages;
    };
}

using PondleTest::AssetManagersTest;
using PondleTest::listedAsset;

// Each case runs a new manager from catalogue to download. Where the player must be asked, the
// manager sends one message and queues nothing until downloadAssets() is called; otherwise it
// fetches by itself.
TEST_F(AssetManagersTest, TheWeeklyLevelAsksThePlayerOnlyForMoreThanAMegabyteOffWiFi)
{
    struct Case
    {
        std::uint64_t bytes;
        int network;
        bool asks;
    };
    // The limit is 1048576 bytes and is itself still free: off Wi-Fi, 1048576 bytes load unasked
    // and 1048577 ask. 1572864 bytes ask on network 1 but not on network 2.
    const Case cases[] = {{1572864, 1, true}, {1572864, 2, false}, {1048576, 1, false}, {1048577, 1, true}};
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.bytes) + " bytes on network " + std::to_string(c.network);
        // A new asset name and an emptied folder for each case keep the previous case's catalogue
        // and files from deciding this one.
        const std::string name = "lotw_" + std::to_string(index++);
        std::filesystem::remove_all(mContent + "/LevelOfTheWeek");
        mMessages.ids.clear();
        mMessages.properties.clear();
        mNetwork->setStatus(c.network);
        // Earlier cases have already made download requests, so this case is measured from here.
        const int downloadsBefore = downloadRequests();
        serve(Pondle::LevelOfWeekAssetManager::INTERNATIONAL_APP_NAME, {listedAsset(name, "1", c.bytes)});
        Pondle::LevelOfWeekAssetManager manager(mContent);
        ASSERT_NE(manager.assetManager(), nullptr);
        // This manager has to be told the status itself; a new one starts at 0 and asks for
        // nothing, whatever the fixed network says.
        manager.setReachabilityStatus(c.network);
        manager.requestVANTCatalog();
        EXPECT_TRUE(manager.isDownloadingCatalog());
        // Asked again before the queue is drained, while the first request still counts as
        // running. It must add no request, which the total after the loop checks.
        manager.requestVANTCatalog();
        ASSERT_TRUE(until([&] { return !manager.isDownloadingCatalog(); })) << what;
        // This is 1 even where the player is still to be asked and nothing is pending: it counts
        // what there is to fetch, not what is under way.
        EXPECT_EQ(manager.numAssetDownloads(), 1);
        if (c.asks)
        {
            ASSERT_EQ(mMessages.ids, std::vector<int>{1043}) << what;
            EXPECT_EQ(mMessages.properties[0]["isDownloadAvailable"].asInt(), 1);
            // The size is told in megabytes: 1572864 / 1048576 = 1.5.
            EXPECT_NEAR(mMessages.properties[0]["downloadSize"].asFloat(), c.bytes / 1048576.0f, 1e-6) << what;
            EXPECT_EQ(manager.assetManager()->pendingDownloads(), 0) << what;
            // The player's yes.
            manager.downloadAssets();
        }
        else
        {
            EXPECT_TRUE(mMessages.ids.empty()) << what;
        }
        EXPECT_TRUE(until([&] { return downloadRequests() == downloadsBefore + 1; })) << what;
        // Lets the 404 reply arrive before the manager goes out of scope, so that no download runs
        // on into the next case.
        until([&] { return manager.assetManager()->pendingDownloads() == 0; });
    }
    // Four cases with one catalogue and one download request each make 8; an unblocked second
    // catalogue request would push it higher.
    EXPECT_EQ(mServer.requests().size(), 8u) << "a second request while one runs is blocked";
}

TEST_F(AssetManagersTest, WithoutANetworkOrAServerTheWeeklyLevelFetchesNothingAndStaysFree)
{
    Pondle::LevelOfWeekAssetManager manager(mContent);
    manager.requestVANTCatalog();
    EXPECT_FALSE(manager.isDownloadingCatalog()) << "status 0: nothing asked";
    VANT::ZVOAssetManager::setServerURLs("", "");
    // The manager was made while the loopback URLs were set, so it has to choose its server again
    // now that they are empty.
    manager.assetManager()->useStagingServer(false);
    // With the network up, the missing server is the one thing left to stop the request.
    manager.setReachabilityStatus(2);
    manager.requestVANTCatalog();
    EXPECT_FALSE(manager.isDownloadingCatalog()) << "a request that could not go out blocks nothing";
    EXPECT_TRUE(mServer.requests().empty());

    // A home folder that cannot be made leaves a manager that does nothing.
    const std::string file = mFolder.write("plain-file", "x");
    // The path is a plain file, so no folder can be made beneath it. The calls that follow have no
    // expectations of their own: they must simply return with no asset manager behind them.
    Pondle::LevelOfWeekAssetManager broken(file);
    EXPECT_EQ(broken.assetManager(), nullptr);
    broken.setReachabilityStatus(2);
    broken.requestVANTCatalog();
    broken.downloadAssets();
    broken.stopAllDownloads();
    broken.saveVANTAssetCatalogToDisk(file);
}

// The server answers downloads with 404, so the test reports successes by hand through
// handleDownloadSucceeded().
TEST_F(AssetManagersTest, TheBonusPackReportsItsSizeAndCountsItselfCompleteOnlyOnItsLastByte)
{
    serve(Pondle::IAPAssetManager::APP_NAME, {listedAsset("iap_a", "1", 300), listedAsset("iap_b", "1", 700)});
    Pondle::IAPAssetManager manager(mContent);
    ASSERT_NE(manager.assetManager(), nullptr);
    manager.setReachabilityStatus(2);
    manager.requestVANTAssetCatalog();
    ASSERT_TRUE(until([&] { return !manager.isGettingCatalog(); }));
    ASSERT_EQ(mMessages.ids, std::vector<int>{1149});
    // Here the size is in bytes, 300 + 700 = 1000, not in megabytes as for the weekly level.
    EXPECT_EQ(mMessages.properties[0]["downloadSize"].asInt(), 1000);
    EXPECT_EQ(manager.numBytesForDownload(), 1000);

    // True is returned only when the running total reaches the pack's size: 300 of 1000 is not
    // enough, an unknown name adds nothing, and iap_b's 700 completes it. Both counters then go
    // back to 0.
    EXPECT_FALSE(manager.handleDownloadSucceeded(manager.downloadUserInfo("iap_a")));
    EXPECT_EQ(manager.totalBytesDownloaded(), 300);
    EXPECT_FALSE(manager.handleDownloadSucceeded(manager.downloadUserInfo("unknown"))) << "not in the catalogue";
    EXPECT_TRUE(manager.handleDownloadSucceeded(manager.downloadUserInfo("iap_b")));
    EXPECT_EQ(manager.totalBytesDownloaded(), 0);
    EXPECT_EQ(manager.numBytesForDownload(), 0);
    EXPECT_TRUE(manager.assetManager()->assetNamed("iap_a")->isInstalled);
    // Writes the installed flags that the second manager below restores.
    manager.saveVANTAssetCatalogToDisk(mContent);

    // Everything installed: the next manager restores the catalogue and hears the pack is complete, even with
    // newer versions listed.
    mMessages.ids.clear();
    serve(Pondle::IAPAssetManager::APP_NAME, {listedAsset("iap_a", "2", 300), listedAsset("iap_b", "2", 700)});
    Pondle::IAPAssetManager again(mContent);
    EXPECT_FALSE(again.buildsLocalAssetCatalog()) << "the saved catalogue was restored";
    again.setReachabilityStatus(2);
    again.requestVANTAssetCatalog();
    ASSERT_TRUE(until([&] { return !again.isGettingCatalog(); }));
    EXPECT_EQ(mMessages.ids, (std::vector<int>{1149, 1146}));
    again.stopAllDownloads();
    EXPECT_EQ(again.numBytesForDownload(), 0);
    EXPECT_EQ(again.totalBytesDownloaded(), 0);
    EXPECT_TRUE(again.isOwnDownload(again.downloadUserInfo("iap_a")));
    EXPECT_FALSE(again.isOwnDownload(Kelvane::PropertyList()));
}

TEST_F(AssetManagersTest, TheVoicePackFetchesOnlyItsNamedAssetOnWiFiAfterDroppingTheOldLanguage)
{
    serve(Pondle::VoiceAssetManager::APP_NAME, {listedAsset("LocalizedVO-fr", "1", 500), listedAsset("LocalizedVO-de", "1", 400)});
    Pondle::VoiceAssetManager manager(mContent);
    ASSERT_NE(manager.assetManager(), nullptr);
    // This manager is given no status by the test; changing the fixed network is enough to hold it
    // back or let it go.
    mNetwork->setStatus(1);
    manager.setCurrentAssetName("LocalizedVO-fr");
    manager.requestVANTAssetCatalog();
    EXPECT_TRUE(mServer.requests().empty()) << "off Wi-Fi nothing is asked";

    mNetwork->setStatus(2);
    // Stands for the content of an earlier language, which must be gone once the new download is
    // requested.
    std::filesystem::create_directories(manager.homeFolder() + "/Content/old");
    manager.requestVANTAssetCatalog();
    ASSERT_TRUE(until([&] { return downloadRequests() == 1; }));
    // 500 and not 900: the German asset is listed too but does not count.
    EXPECT_EQ(manager.numBytesForDownload(), 500);
    EXPECT_FALSE(std::filesystem::exists(manager.homeFolder() + "/Content/old")) << "the previous language went first";
    EXPECT_EQ(mServer.requests().back().path.find("LocalizedVO-fr") != std::string::npos, true) << "only the named one";
    until([&] { return manager.assetManager()->pendingDownloads() == 0; });

    // The download got a 404, so the installed flag checked below does not come from a received
    // archive.
    manager.saveVANTAssetCatalogToDisk(mContent);
    EXPECT_TRUE(manager.currentAssetName().empty());
    EXPECT_TRUE(manager.assetManager()->assetNamed("LocalizedVO-fr")->isInstalled);
    EXPECT_TRUE(std::filesystem::exists(mContent + "/VOLocalVantCatalog.plist"));
}

TEST_F(AssetManagersTest, TheWaterDemoQueuesOnlyAListedNameAndKeepsTheFirstFinishedArchive)
{
    serve(Pondle::VudadDemoAssetManager::APP_NAME, {listedAsset(Pondle::VudadDemoAssetManager::DEMO_ASSET, "1", 50)});
    Pondle::VudadDemoAssetManager manager(mContent);
    manager.downloadAsset(Pondle::VudadDemoAssetManager::DEMO_ASSET);
    EXPECT_TRUE(mServer.requests().empty()) << "no network known";
    manager.setReachabilityStatus(2);
    // This call still fetches the catalogue, since the name can be checked only against it; then
    // nothing is queued.
    manager.downloadAsset("Not-Listed");
    ASSERT_TRUE(until([&] { return manager.assetManager()->assetCatalogDownloaded(); }));
    EXPECT_EQ(manager.numBytesForDownload(), 0);
    EXPECT_EQ(downloadRequests(), 0);

    manager.downloadAsset(Pondle::VudadDemoAssetManager::DEMO_ASSET);
    ASSERT_TRUE(until([&] { return downloadRequests() == 1; }));
    EXPECT_EQ(manager.numBytesForDownload(), 50);
    until([&] { return manager.assetManager()->pendingDownloads() == 0; });

    EXPECT_FALSE(manager.checkIfDownloadedFileIsComplete());
    const std::string downloaded = manager.homeFolder() + "/" + Pondle::VudadDemoAssetManager::DEMO_ASSET + ".zip";
    // The archive is written by hand because the server delivers none. This path must name the
    // same file as `downloaded`, or the exists check below would pass without testing anything.
    mFolder.write("VANT/Vudad-Demo-Content.zip", "first");
    manager.renameDownloadedFile();
    EXPECT_TRUE(manager.checkIfDownloadedFileIsComplete());
    // A second archive arrives when the final file already exists: it is removed and the first
    // one's content stays.
    mFolder.write("VANT/Vudad-Demo-Content.zip", "second");
    manager.renameDownloadedFile();
    EXPECT_FALSE(std::filesystem::exists(downloaded));
    std::string kept;
    VANT::readFileBounded(manager.homeFolder() + "/" + Pondle::VudadDemoAssetManager::FINAL_FILE, 100, kept);
    EXPECT_EQ(kept, "first");
}
