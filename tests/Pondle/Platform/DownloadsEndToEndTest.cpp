// Downloads on a booted headless game against the loopback asset server: a weekly level is fetched, unpacked
// and installed (its script's rows in the save database, its text table and textures loaded, its level in the
// weekly list) and is still there after a restart; the main pack's size and connection rules and its due
// date and failures on a set clock.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <filesystem>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Core/StoredQuery.h>
#include <Pondle/Core/VerifiedScripts.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Downloads/DownloadInstaller.h>
#include <Pondle/Platform/Downloads/LevelOfWeekAssetManager.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Screens/Screen_Hub.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/ZVOAssetManager.h>

#include "FixedNetwork.h"
#include "HostileStatements.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "MessageLog.h"
#include "RunCost.h"
#include "ShellFixture.h"
#include "ZipBuilder.h"

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;

namespace PondleTest
{
    // Receives the answer of one file lookup. The handler name stays at "none" unless a callback
    // reports that the file exists, so a miss and a lookup that was never answered read the same.
    struct FoundBy
    {
        std::string handler = "none";
        // The argument arrives untyped, so this may be registered for file-exists lookups alone;
        // with another callback the cast would read the wrong structure.
        void found(void* parameters)
        {
            auto* result = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(parameters);
            if (result->exists)
                handler = result->handlerName;
        }
    };

    // Adds a loopback asset server, a fixed network and helpers for building packs and reading
    // results to the shell fixture. Booting is left to each test, so that replies and files on
    // disk can be put in place before the shell starts.
    class DownloadsEndToEndTest : public ShellFixture
    {
    protected:
        void SetUp() override
        {
            // The server address goes into the environment before a test can boot, because the
            // tests call boot() themselves after this.
            ShellFixture::SetUp();
            ::setenv("PONDLE_ASSET_SERVER", mServer.url("/vant/api/").c_str(), 1);
            mNetwork = FixedNetwork::install(2);
        }
        void TearDown() override
        {
            // The base fixture tears down first, while the server address and the fixed network
            // are still in place. The settings undone after it are process-wide and would
            // otherwise reach the next test.
            ShellFixture::TearDown();
            ::unsetenv("PONDLE_ASSET_SERVER");
            FixedNetwork::uninstall();
            // These URLs are set through a static function, so they would outlive the fixture and
            // could point the next test at a server that is gone.
            VANT::ZVOAssetManager::setServerURLs("", "");
        }

        /// Boots to the age gate (the save database open) and gives the shell its first network report.
        void bootAndReport()
        {
            boot();
            // A failed ASSERT returns from this helper alone. The calling test is marked as failed
            // but carries on, without the network report below.
            ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
            VANT::Notification report;
            report.userInfo.setValueForKey("ZVOReachabilityCurrentStatusKey", Kelvane::Property(2));
            mController->reachabilityStatusChanged(report);
        }

        /// Serves `entries` for `app` and `files` (name to bytes) as the downloads.
        void serve(const std::string& app, const std::string& entries, const std::map<std::string, std::string>& files)
        {
            // Replies are registered by literal path. The list path has one slash after "api" and
            // the download path has two; both have to stay exactly as the game requests them, or
            // the download finds no reply.
            mServer.setReply("/vant/api/listassets/" + app,
                             LoopbackHttpServer::Reply{200, R"({"result": {"data": [)" + entries + "]}}", {}, 0, false});
            for (const auto& file : files)
                mServer.setReply("/vant/api//downloadasset/" + app + "/" + file.first,
                                 LoopbackHttpServer::Reply{200, file.second, {}, 0, false});
        }

        // Builds one item of the asset list as JSON. Names are pasted in without escaping, so they
        // must not contain quotes. The file name gets ".zip" even when archive is false, which is
        // why a single file called main_bad is installed as main_bad.zip.
        static std::string entry(const std::string& name, std::uint64_t size, bool archive = true)
        {
            return R"({"asset": ")" + name + R"(", "assetVersion": "1", "fileName": ")" + name + R"(.zip", "archive": )" +
                   (archive ? "true" : "false") + R"(, "fileSize": )" + std::to_string(size) + "}";
        }

        // Builds an archive at one fixed scratch path and returns its bytes. As the result is held
        // in memory, calls can be nested: an inner zip is read back before the outer one removes
        // and rewrites the same file.
        std::string zip(const std::vector<PondleTest::ZipEntry>& entries)
        {
            const std::string path = mLibrary.file("built.zip");
            std::filesystem::remove(path);
            EXPECT_TRUE(PondleTest::writeZip(path, entries));
            return PondleTest::readFileBytes(path);
        }

        // Returns the name of the handler that finds the path, or "none". The receiver is a local
        // read straight after the call, so this relies on fileExists running its callback before
        // it returns.
        static std::string handlerFor(const std::string& path)
        {
            FoundBy receiver;
            Kelvane::FileManager::getInstancePtr()->fileExists(
                path, Kelvane::CreateMemberCallbackPtr(receiver, &FoundBy::found), Kelvane::PropertyList(),
                Kelvane::FileManager::PP_ExactName);
            return receiver.handler;
        }

        // Counts the weekly rows with this level name in the save database. COUNT(*) yields a row
        // even when nothing matches, so 0 means no such level while -1 means that the query itself
        // gave no result.
        static int weeklyLevels(const std::string& name)
        {
            Kelvane::DatabaseIterator rows(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                           "SELECT COUNT(*) FROM LOWInfo WHERE LevelName = ?", {Kelvane::DatabaseValue(name)});
            return rows.next() ? rows.getIntAtIndex(0) : -1;
        }

        // Hands a game message straight to the controller and passes back what messageRx returned,
        // so whatever the controller starts at once has begun when this returns.
        bool request(int id)
        {
            Kelvane::Message message(Kelvane::MC_Game, id);
            return mController->messageRx(message);
        }

        // Lives as long as the fixture, so its list of requests runs on across a restart of the
        // controller within one test.
        LoopbackHttpServer mServer;
        std::shared_ptr<FixedNetwork> mNetwork;
    };
}

using PondleTest::DownloadsEndToEndTest;

// Runs the weekly path twice: once from an empty library to an installed level, then again after
// the controller has been dropped and rebuilt on the same files. The second half shows what comes
// from disk and not from memory.
TEST_F(DownloadsEndToEndTest, AWeeklyLevelIsFetchedInstalledAndStillThereAfterARestart)
{
    // This path exists solely inside keltex.bin, an archive within the pack. Its handler changing
    // from "none" to "ZIP" therefore shows that the inner archive was unpacked and mounted too.
    const std::string texture = "/Pondle/Textures/lotw_weekly.imagelist";
    const std::string pack = zip({
        {"Content/Pondle/Data/updateScript_0.sql",
         "INSERT INTO LOWInfo (ID, Storyline, PackName, LevelName) VALUES (900, 0, 'LP_LOTW', 'lotw_level_0');\n"},
        {"Content/Pondle/Script/LOTW_RW_0.txt", "TEXT_ID\tENGLISH\nLOTW_TEST_TITLE\tThe Weekly Pond\t"},
        {"Content/Pondle/keltex.bin", zip({{"Pondle/Textures/lotw_weekly.imagelist", "weekly"}})},
    });
    // The listed size is taken from the finished pack, so the list and the body served for it
    // agree.
    const std::string listing = entry("lotw_0", pack.size());
    // The same pack is served under both application names, so the test does not depend on which
    // of the two the shell picks.
    for (const char* app : {Pondle::LevelOfWeekAssetManager::DOMESTIC_APP_NAME, Pondle::LevelOfWeekAssetManager::INTERNATIONAL_APP_NAME})
        serve(app, listing, {{"lotw_0", pack}});

    bootAndReport();
    // Created after the boot, so start-up messages are not in it, and before the request, so the
    // notification cannot be missed.
    PondleTest::MessageLog heard;
    EXPECT_EQ(handlerFor(texture), "none");
    EXPECT_TRUE(request(Pondle::MID_RequestLOTWDownloadAfterTest));
    // The download's results are handled on the main thread queue, which nothing else runs in this
    // test. Draining it here moves the install forward, for at most ten seconds.
    ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return heard.heard(Pondle::MID_NotifyLOTWUpdateApplied); }, 10.0));
    EXPECT_EQ(weeklyLevels("lotw_level_0"), 1) << "the script's row is in the save database";
    EXPECT_EQ(Kelvane::TextManager::getString("LOTW_TEST_TITLE"), "The Weekly Pond");
    EXPECT_EQ(handlerFor(texture), "ZIP") << "the week's textures are mounted";
    EXPECT_TRUE(mController->getInstaller()->isLOTWArchiveMounted());

    // After a restart the level, its texts and textures are there again, and nothing is fetched twice.
    const size_t requests = mServer.requests().size();
    mController.reset();
    PondleTest::resetScreenManagerState();
    // Without this the title loaded in the first half would still be in the dictionary, and the
    // check below would pass even if the restart loaded no text.
    Kelvane::TextManager::mDictionary.clear();
    bootAndReport();
    EXPECT_EQ(weeklyLevels("lotw_level_0"), 1);
    EXPECT_EQ(Kelvane::TextManager::getString("LOTW_TEST_TITLE"), "The Weekly Pond");
    EXPECT_EQ(handlerFor(texture), "ZIP");
    request(Pondle::MID_RequestLOTWDownloadAfterTest);
    Pondle::LevelOfWeekAssetManager* weekly = mController->getDownloads()->lotwAssetManager();
    ASSERT_NE(weekly, nullptr);
    // Waits for the end of the list request, as no new install is expected to announce itself. The
    // request above must already have started the list download when it returned; otherwise the
    // condition would hold at once.
    ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return !weekly->isDownloadingCatalog(); }, 10.0));
    EXPECT_EQ(mServer.requests().size(), requests + 1) << "only the list: the level is installed";
    EXPECT_TRUE(weekly->assetManager()->assetNamed("lotw_0")->isInstalled);
}

// A weekly pack whose script adds hub rows of hostile stored statements installs like any other; the hub built
// after it shows the rows with empty counters, within a tenth of a second and 16 MB for each of their statements
// beyond the hub of the project's rows.
TEST_F(DownloadsEndToEndTest, APackThatStoresHostileStatementsInstallsAndTheHubStaysResponsive)
{
    // The statements are built from the length limit that StoredQuery itself declares, so the
    // cases follow the limit if it changes.
    const std::vector<PondleTest::HostileStatement> hostile =
        PondleTest::hostileStatements(Pondle::StoredQuery::LONGEST_STATEMENT);
    std::string script;
    for (size_t i = 0; i < hostile.size(); ++i)
    {
        // Writes the statement as an SQL string literal with each quote doubled: a='b' becomes
        // 'a=''b'''. Otherwise a quote inside a statement would end the literal early and the
        // script would fail to parse.
        std::string literal = "'";
        for (char c : hostile[i].statement)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        literal += "'";
        // The rows are numbered from 10 and shown in that order, so two statements give rows 10
        // and 11. The count and the log check further down rely on this start.
        const std::string id = std::to_string(10 + i);
        // Each statement goes into all four query columns of its row, which is where the factor of
        // 4 in the time limit comes from.
        script += "INSERT INTO HubInfo (ID, Storyline, StarCharacter, ItemCharacter, StarSQL1, StarSQL2, ItemSQL1, "
                  "ItemSQL2, TextButton, DisplayOrder) VALUES (" + id + ", 1000, '*', '+', " + literal + ", " +
                  literal + ", " + literal + ", " + literal + ", 'HUB_PLAY', " + id + ");\n";
    }
    const std::string pack = zip({{"Content/Pondle/Data/updateScript_0.sql", script}});
    for (const char* app : {Pondle::LevelOfWeekAssetManager::DOMESTIC_APP_NAME, Pondle::LevelOfWeekAssetManager::INTERNATIONAL_APP_NAME})
        serve(app, entry("lotw_0", pack.size()), {{"lotw_0", pack}});
    bootAndReport();
    // Measures opening the hub before the pack is installed. The limits below are relative to this
    // run, so they do not depend on how fast the machine is.
    const PondleTest::RunCost plain = PondleTest::costOf([&] {
        Pondle::ScreenSettings::goHub(false, Kelvane::PropertyList());
        ASSERT_TRUE(refreshUntilTop(Pondle::ST_HUB));
    });
    // Lets the first hub settle before the install, so that the second measurement does not begin
    // in the middle of a transition. The cap of 300 refreshes keeps a stuck transition from
    // hanging the test.
    for (int refresh = 0; refresh < 300 && Kelvane::ScreenManager::isTransitioning(); ++refresh)
        refreshOnce();

    PondleTest::MessageLog heard;
    EXPECT_TRUE(request(Pondle::MID_RequestLOTWDownloadAfterTest));
    ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return heard.heard(Pondle::MID_NotifyLOTWUpdateApplied); }, 10.0));
    Pondle::LevelOfWeekAssetManager* weekly = mController->getDownloads()->lotwAssetManager();
    ASSERT_NE(weekly, nullptr);
    EXPECT_TRUE(weekly->assetManager()->assetNamed("lotw_0")->isInstalled);
    // The script inserts one row for each statement, so the full count shows that their text
    // neither broke nor cut short the script.
    Kelvane::DatabaseIterator rows(Pondle::PondleGame::SAVE_DATABASE_KEY, "SELECT COUNT(*) FROM HubInfo WHERE ID >= 10");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.getIntAtIndex(0), static_cast<int>(hostile.size())) << "the script ran whole";

    // The hub opened again in its own place, refreshed until the new one, with the pack's rows, is up.
    Pondle::Screen_Hub* hub = nullptr;
    PondleTest::RunCost cost;
    const std::string log = PondleTest::loggedDuring([&] {
        cost = PondleTest::costOf([&] {
            Pondle::ScreenSettings::goHub(false, Kelvane::PropertyList());
            for (int refresh = 0; refresh < 300 && !hub; ++refresh)
            {
                refreshOnce();
                auto* top = dynamic_cast<Pondle::Screen_Hub*>(Kelvane::ScreenManager::peekTop());
                // The old hub has the same type and may still be on top, so the type alone would
                // stop the loop too early. The new one is told apart by its buttons, three plus
                // one for each added row, and by the empty prep list.
                if (top && top->getButtonInfos().size() == 3u + hostile.size() &&
                    Kelvane::ScreenManager::mPrepList.empty())
                    hub = top;
            }
        });
    });
    ASSERT_NE(hub, nullptr) << "the hub with the pack's rows came up";
    // Row 10 holds the first statement, so this line shows that it was turned down when the hub
    // read it, not when the pack was installed.
    EXPECT_NE(log.find("stored statement refused (HubInfo row 10 StarSQL1)"), std::string::npos);
    // The time allowance grows with the rows: 5 statements in 4 columns would allow 2 seconds more
    // than the plain hub. The memory allowance is a flat 16777216 bytes, however many rows there
    // are.
    EXPECT_LT(cost.cpuSeconds, plain.cpuSeconds + 0.1 * 4.0 * static_cast<double>(hostile.size()));
    EXPECT_LT(cost.sqliteBytes, plain.sqliteBytes + (16ll << 20));
}

// Calls the installer directly on scripts written to disk, with no download involved. Each case
// checks the return value, the rows, the verified mark and that no transaction is left open.
TEST_F(DownloadsEndToEndTest, AnUpdateScriptRunsInOneTransactionUnderTheStatementGuard)
{
    bootAndReport();
    Pondle::DownloadInstaller& installer = *mController->getInstaller();
    const std::string folder = mLibrary.file("VANT/LevelOfTheWeek/Content/Pondle/Data");
    std::filesystem::create_directories(folder);
    Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mLibrary.file("VANT"));
    // Each failing script begins with a valid INSERT, so a count of 0 proves that earlier work was
    // rolled back and not just that the bad statement was refused. In commit.sql, a COMMIT that
    // went through would have kept row 903.
    const struct
    {
        const char* name;
        const char* sql;
        bool applied;
    } cases[] = {
        {"good.sql", "INSERT INTO LOWInfo (ID, Storyline, LevelName) VALUES (901, 0, 'good');\n", true},
        {"attach.sql", "INSERT INTO LOWInfo (ID, Storyline, LevelName) VALUES (902, 0, 'attach');\n"
                       "ATTACH DATABASE '/tmp/elsewhere.db' AS other;\n", false},
        {"commit.sql", "INSERT INTO LOWInfo (ID, Storyline, LevelName) VALUES (903, 0, 'commit');\nCOMMIT;\n", false},
        {"broken.sql", "INSERT INTO LOWInfo (ID, Storyline, LevelName) VALUES (904, 0, 'broken');\nNOT SQL;\n", false},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder + "/" + c.name;
        ASSERT_TRUE(PondleTest::writeFileBytes(path, c.sql));
        // The file was written after the previous scan, so the folder is scanned again before the
        // installer is given its path.
        Kelvane::FileManager::getInstancePtr()->mFileMapper.discoverFilesOnDisk(mLibrary.file("VANT"));
        EXPECT_EQ(installer.runUpdateScript(path), c.applied) << c.name;
        // The part before the dot is the level name the script inserts: "attach.sql" gives
        // "attach".
        const std::string level = std::string(c.name).substr(0, std::string(c.name).find('.'));
        EXPECT_EQ(weeklyLevels(level), c.applied ? 1 : 0) << c.name << ": all of it or none of it";
        EXPECT_EQ(Pondle::VerifiedScripts::isVerified(path), c.applied) << c.name << ": a reset may apply it again";
        // Checked in each turn, because a transaction left open by one script would swallow the
        // next one.
        EXPECT_FALSE(Kelvane::DatabaseManager::isInTransaction(Pondle::PondleGame::SAVE_DATABASE_KEY));
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/elsewhere.db"));
    // A path with no file behind it counts as not applied.
    EXPECT_FALSE(installer.runUpdateScript(folder + "/missing.sql"));
}

// Runs one download on each side of the size limit, each in a freshly booted shell. Both have to
// end installed, with nothing left to fetch and the interruption mark at 0; they differ in whether
// an alert has to be answered first.
TEST_F(DownloadsEndToEndTest, TheMainPackFetchesSmallDownloadsAtOnceAndAsksForLargeOnes)
{
    struct Case
    {
        std::uint64_t bytes;
        bool asks;
    };
    // The two sides of the limit: 1048576 bytes (1024 times 1024) are fetched without asking, and
    // one byte more asks.
    const Case cases[] = {{1048576, false}, {1048577, true}};
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string name = "main_" + std::to_string(index++);
        serve(Pondle::DownloadCoordinator::MAIN_APP_NAME, entry(name, c.bytes, false), {{name, std::string(c.bytes, 'x')}});
        // The first turn has no controller yet. The second needs a new one, since a check that has
        // been answered blocks later checks for the rest of the run.
        if (mController)
        {
            mController.reset();
            PondleTest::resetScreenManagerState();
        }
        // Emptied before the boot, so that the shell does not start with the file installed in the
        // previous turn.
        std::filesystem::remove_all(mLibrary.file("VANT"));
        bootAndReport();
        Pondle::DownloadCoordinator& downloads = *mController->getDownloads();
        PondleTest::MessageLog heard;
        request(Pondle::MID_RequestSetupAssetManager);
        // Zero lies in the past, so the date alone makes the check due; the interruption mark is
        // cleared so that it cannot be the reason. Both are written after the boot, when the save
        // database is open.
        Pondle::SaveKeys::setEventValue(PondleConstants::PDE_DateOfNextVANTCheck, 0);
        Pondle::SaveKeys::setEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, 0);
        request(Pondle::MID_RequestAssetCatalogCheck);
        EXPECT_TRUE(downloads.currentlyQueryingVant());
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return downloads.successfullyQueriedVant(); }, 10.0));
        const std::string what = std::to_string(c.bytes) + " bytes";
        EXPECT_GT(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_DateOfNextVANTCheck, 0), 0) << what;
        if (c.asks)
        {
            // The notice itself goes to the game's notification overlay, which takes it; the player is asked by the alert.
            EXPECT_TRUE(downloads.hasAssetsToDownload());
            ASSERT_TRUE(mController->getAlerts().isShowing()) << "the player is asked";
            // Nothing is downloaded until the alert is answered; answer 1 is the one that starts
            // it.
            mController->getAlerts().answer(1);
            EXPECT_TRUE(heard.heard(Pondle::MID_NotifyAssetDownloadStarted));
        }
        else
        {
            EXPECT_TRUE(heard.heard(Pondle::MID_NotifyLOTWDownloadClosed)) << what;
            EXPECT_FALSE(mController->getAlerts().isShowing());
        }
        // The manager may not know the name yet, so the lambda tests the pointer before it reads
        // isInstalled.
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil(
            [&] { return downloads.mainManager()->assetNamed(name) && downloads.mainManager()->assetNamed(name)->isInstalled; },
            10.0))
            << what;
        EXPECT_FALSE(downloads.hasAssetsToDownload()) << what;
        // The default of -1 tells a stored 0 from a value that was never written.
        EXPECT_EQ(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, -1), 0) << what;
        // Once answered in this run, later checks do nothing, due or not.
        Pondle::SaveKeys::setEventValue(PondleConstants::PDE_DateOfNextVANTCheck, 0);
        // Emptied so that the check below sees messages from the second request alone.
        heard.ids.clear();
        request(Pondle::MID_RequestAssetCatalogCheck);
        EXPECT_TRUE(heard.ids.empty());
    }
}

// Takes one coordinator through a check that is not due, then one forced by the interruption mark
// whose download fails. The installed file has to survive, and the saved values have to make the
// next check try again.
TEST_F(DownloadsEndToEndTest, AFailedMainDownloadMakesTheNextCheckDueAndAFailedRequestFreesTheCheck)
{
    // An update of an installed single file that fails leaves the installed one in place.
    serve(Pondle::DownloadCoordinator::MAIN_APP_NAME, entry("main_bad", 100, false), {});
    // The list names the file but its download answers 500, so the failure comes after a
    // successful query. At 100 bytes it is below the asking limit, so the download starts without
    // an alert.
    mServer.setReply("/vant/api//downloadasset/pqx-full/main_bad", LoopbackHttpServer::Reply{500, "no", {}, 0, false});
    // Written before the boot, under the file name that entry() puts in the list, so the listed
    // asset already has a file in place.
    mLibrary.write("VANT/main_bad.zip", "the installed version");
    bootAndReport();
    Pondle::DownloadCoordinator& downloads = *mController->getDownloads();
    request(Pondle::MID_RequestSetupAssetManager);
    PondleTest::MessageLog heard;

    // Not due: the check only reports it is done.
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_DateOfNextVANTCheck, 2000000000);
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, 0);
    request(Pondle::MID_RequestAssetCatalogCheck);
    // Compares the whole log, so a second message of whatever kind would fail the test too.
    EXPECT_EQ(heard.ids, std::vector<int>{Pondle::MID_NotifyLOTWDownloadClosed});
    EXPECT_FALSE(downloads.currentlyQueryingVant());

    // An interrupted download makes it due whatever the date.
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, 1);
    // The check that was not due did not use up this run's check, so the same coordinator can ask
    // again.
    request(Pondle::MID_RequestAssetCatalogCheck);
    // The list is answered before the download fails, so the two stages are waited for in turn.
    ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return downloads.successfullyQueriedVant(); }, 10.0));
    ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return heard.heard(1049); }, 10.0)) << "every download returned";
    EXPECT_EQ(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_DateOfNextVANTCheck, -1), 0) << "due again at once";
    // The mark stays set, so the next check is due by the interruption as well as by the date.
    EXPECT_EQ(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, -1), 1);
    EXPECT_FALSE(downloads.isBusyIndicatorShown());
    EXPECT_FALSE(std::filesystem::exists(mLibrary.file("VANT/main_bad.zip.part"))) << "the partial file is gone";
    EXPECT_EQ(PondleTest::readFileBytes(mLibrary.file("VANT/main_bad.zip")), "the installed version");
}

// Builds coordinators directly with a fixed clock, so that the due date can be tested to the
// second.
TEST_F(DownloadsEndToEndTest, TheMainCheckIsDueBeforeItsDateOrAfterAnInterruptionOnASetClock)
{
    // An empty list ends the query with nothing to fetch, so no alert or download gets in the way
    // of the date check.
    serve(Pondle::DownloadCoordinator::MAIN_APP_NAME, "", {});
    bootAndReport();
    const std::int64_t now = 1800000000;
    Pondle::ShellAlerts alerts;
    struct Case
    {
        std::int64_t nextCheck;
        int interrupted;
        bool reported;
        bool asks;
    };
    // The date has to be strictly past: now - 1 asks while now does not. An interruption asks even
    // at now + 1. In the last row the check is due but no network report has come in.
    const Case cases[] = {
        {now - 1, 0, true, true}, {now, 0, true, false},    {now + 1, 0, true, false},
        {now + 1, 1, true, true}, {now - 1, 0, false, false}, // before the first network report it waits for it
    };
    for (const Case& c : cases)
    {
        // A new coordinator for each case, since one that has been answered would ignore the next
        // check. The clock is passed in as a function that returns the same second each time.
        Pondle::DownloadCoordinator downloads(mLibrary.file("VANT"), alerts, *mController->getInstaller(), [now] { return now; });
        downloads.setUpMainManager();
        if (c.reported)
            downloads.reachabilityStatusChanged(2, true);
        // The saved value is an int; 1800000001, the largest used here, still fits in 32 bits with
        // a sign.
        Pondle::SaveKeys::setEventValue(PondleConstants::PDE_DateOfNextVANTCheck, static_cast<int>(c.nextCheck));
        Pondle::SaveKeys::setEventValue(PondleConstants::PDE_VANTDownloadWasInterrupted, c.interrupted);
        PondleTest::MessageLog heard;
        downloads.checkMainCatalogue();
        const std::string what = std::to_string(c.nextCheck - now) + " s, interrupted " + std::to_string(c.interrupted);
        EXPECT_EQ(downloads.currentlyQueryingVant(), c.asks) << what;
        // The closed message is expected whenever no query starts, including the case that is
        // still waiting for the network.
        EXPECT_EQ(heard.heard(Pondle::MID_NotifyLOTWDownloadClosed), !c.asks) << what;
        EXPECT_EQ(downloads.shouldRequestVANTCatalog(), !c.reported && c.nextCheck < now) << what;
        if (c.asks)
        {
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return downloads.successfullyQueriedVant(); }, 10.0));
            // The next date is counted from the clock and not from the old date, so the
            // interrupted case with now + 1 lands on the same second as the others.
            EXPECT_EQ(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_DateOfNextVANTCheck, 0),
                      now + Pondle::DownloadCoordinator::CHECK_INTERVAL_SECONDS)
                << what << ": nothing to fetch still moves the date on";
        }
        else if (!c.reported)
        {
            // The first Wi-Fi report makes the waiting request.
            downloads.reachabilityStatusChanged(2, true);
            EXPECT_FALSE(downloads.shouldRequestVANTCatalog()) << what;
        }
    }
}

// Needs no game or fixture, because mergeFolder is static and works on plain folders.
TEST(DownloadInstallerFolders, ASecondDownloadOfAPackMovesInOverTheFirst)
{
    PondleTest::TempDir folder;
    for (const char* version : {"first", "second"})
    {
        // Both rounds write the script under the same name but the level under a name of its own.
        // One merge thus shows a file being replaced and another being kept.
        folder.write("unpacked/Content/Pondle/Data/updateScript.sql", version);
        folder.write(std::string("unpacked/Content/Pondle/Levels/") + version + ".xml", version);
        EXPECT_TRUE(Pondle::DownloadInstaller::mergeFolder(folder.file("unpacked/Content"), folder.file("Content"))) << version;
        // The source folder is used up by the merge, so the second round starts from a newly
        // written one.
        EXPECT_FALSE(std::filesystem::exists(folder.file("unpacked/Content")));
    }
    EXPECT_EQ(PondleTest::readFileBytes(folder.file("Content/Pondle/Data/updateScript.sql")), "second");
    EXPECT_TRUE(std::filesystem::exists(folder.file("Content/Pondle/Levels/first.xml"))) << "the first download's files stay";
    EXPECT_TRUE(std::filesystem::exists(folder.file("Content/Pondle/Levels/second.xml")));
}
