/*
 * Checks the asset manager's catalogues against a loopback HTTP server and property lists in a
 * temporary folder. The fixture points a fresh manager at its own server, and list() sends one
 * catalogue request, then drains the main thread queue until the recorder has counted an answer.
 * The tests follow a listing into the server's and the local catalogue, and a local catalogue
 * through saving and restoring. The rest put bounds on what is taken in: replies without end,
 * requests that outlive their manager, sizes out of range and names holding U+0000.
 */
#include <VANTlib/ZVOAssetManager.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/ZVOAssetManagerDelegateProtocol.h>

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;
using VANT::ZVOAsset;
using VANT::ZVOAssetManager;

namespace
{
    // Counts answers rather than setting flags, so list() can wait for one more than before and a
    // test can check how many came in all.
    class ListRecorder : public VANT::ZVOAssetManagerDelegateProtocol
    {
    public:
        void assetManagerServerListDidFinishLoading() override { ++finished; }
        void assetManagerServerListDidFailWithError(const VANT::URLError&) override { ++failed; }
        int finished = 0;
        int failed = 0;
    };

    std::string listing(const std::string& entries)
    {
        // An empty string gives a well-formed listing with no entries: {"result": {"data": []}}.
        return R"({"result": {"data": [)" + entries + "]}}";
    }

    // The process's peak resident memory since the last reset, in bytes.
    std::size_t peakResidentBytes()
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
        {
            // The kernel gives VmHWM in kB, hence the factor 1024; stoul skips the blanks before
            // the number and stops at the unit. Without such a line the result is 0.
            if (line.compare(0, 6, "VmHWM:") == 0)
                return std::stoul(line.substr(6)) * 1024;
        }
        return 0;
    }

    // Sets the peak back to what is resident now.
    bool resetPeakResident()
    {
        std::ofstream refs("/proc/self/clear_refs");
        // On Linux, writing 5 to clear_refs resets the peak resident size.
        refs << "5";
        // The write is buffered, so a refusal by the kernel may not show until the close; the
        // stream is tested after it.
        refs.close();
        return static_cast<bool>(refs);
    }

    std::vector<std::string> namesOf(const std::vector<ZVOAsset>& catalogue)
    {
        std::vector<std::string> names;
        for (const ZVOAsset& asset : catalogue)
            names.push_back(asset.assetName);
        return names;
    }

    class AssetCatalogueTest : public ::testing::Test
    {
    protected:
        AssetCatalogueTest()
        {
            MainThreadQueue::shared();
            // The URLs are static, so they are set before the manager is built and again for each
            // test's server. The manager built here asks the first of the two, as the request path
            // in the first test shows.
            ZVOAssetManager::setServerURLs(server.url("/vant/api/"), server.url("/staging/vant/api/"));
            manager.reset(new ZVOAssetManager(dir.path(), "Pondle", "en", "hd", "1.0", false, 768, 1024, 2));
        }

        // An ASSERT that fails in here returns from list() alone; the calling test goes on to its
        // next line.
        void list(const std::string& body, bool build)
        {
            server.setReply("/vant/api/listassets/Pondle", LoopbackHttpServer::Reply{200, body, {}, 0, false});
            const int before = recorder.finished + recorder.failed;
            ASSERT_TRUE(manager->downloadAssetCatalogFromServerBuildAssetCatalog(build, &recorder));
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil(
                [&] { return recorder.finished + recorder.failed > before; }, 10.0));
        }

        LoopbackHttpServer server;
        PondleTest::TempDir dir;
        ListRecorder recorder;
        // Declared last, so it is destroyed first, while the recorder it reports to and the server
        // it asks still exist.
        std::unique_ptr<ZVOAssetManager> manager;
    };

    TEST_F(AssetCatalogueTest, AListingFillsTheCataloguesAndTheFirstEntryOfANameWins)
    {
        EXPECT_EQ(manager->sizeString(), "1536x2048");
        // Points times scale, each side padded to four digits: 768 by 1024 at 2 is 1536x2048, and
        // 768 at 1 becomes 0768.
        EXPECT_EQ(ZVOAssetManager("/h", "A", "en", "hd", "1", false, 1024, 768, 1).sizeString(), "1024x0768");

        // Of the four entries only the first is kept: the second repeats its name, the third's
        // file name climbs out of the folder and the fourth has no name.
        list(listing(R"({"asset": "pack1", "assetVersion": "1.9", "fileName": "pack1.zip", "fileSize": 10,
                         "fileSizeUncompressed": 99, "archive": false, "language": "en"},
                        {"asset": "pack1", "assetVersion": "2.0", "fileName": "other.zip"},
                        {"asset": "pack2", "assetVersion": "1.0", "fileName": "../escape.zip"},
                        {"assetVersion": "1.0", "fileName": "nameless.zip"})"),
             true);
        EXPECT_TRUE(manager->assetCatalogDownloaded());
        ASSERT_EQ(manager->serverAssetCatalog().size(), 1u) << "a duplicate, a path and a nameless entry are skipped";
        // The server's catalogue keeps the 99 that was sent. The local entry built from it takes
        // the download's 10, since the asset is no archive.
        EXPECT_EQ(manager->serverAssetCatalog()[0].fileSizeUncompressed, 99u);
        EXPECT_EQ(manager->serverAssetCatalog()[0].userAssetType, "ZVO_undefined");
        const ZVOAsset* local = manager->assetNamed("pack1");
        ASSERT_TRUE(local);
        EXPECT_EQ(local->fileSizeUncompressed, 10u) << "no archive: its unpacked size is its download's";
        EXPECT_FALSE(local->isInstalled);

        const std::vector<LoopbackHttpServer::Request> seen = server.requests();
        // A single request also shows that building the local catalogue downloads no asset by
        // itself.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].path, "/vant/api/listassets/Pondle?deviceModel=ipad&language=en&pageSize=1000&"
                                "screenSize=1536x2048&assetQuality=hd&api=2");

        // Without the build flag the new listing is merged into the server's catalogue alone:
        // pack1 is already there and keeps 1.9, pack3 is added, which makes two.
        list(listing(R"({"asset": "pack1", "assetVersion": "3.0", "fileName": "pack1.zip"},
                        {"asset": "pack3", "assetVersion": "1.10", "fileName": "pack3.zip"})"),
             false);
        EXPECT_EQ(manager->serverAssetCatalog().size(), 2u);
        EXPECT_EQ(manager->latestVersionForAssetNamed("pack1"), "1.9") << "the version seen first stays";
        EXPECT_FALSE(manager->isAssetListedInCatalogNamed("pack3")) << "without the build flag the local catalogue stays";
        manager->addAssetNamed("pack3", "pack3.zip", VANT::AssetTypeOptional);
        // Versions are compared as decimal numbers, so the server's 1.10 counts as 1.1, below the
        // local 1.9.
        manager->assetNamed("pack3")->assetVersion = "1.9";
        EXPECT_FALSE(manager->serverHasNewerVersionForAssetNamed("pack3")) << "1.10 is older than 1.9 as a number";
        // An empty local version counts as older than what the server lists.
        manager->assetNamed("pack3")->assetVersion.clear();
        EXPECT_TRUE(manager->serverHasNewerVersionForAssetNamed("pack3"));

        list("not json at all", false);
        // Three calls of list() and three finishes: the unreadable reply did not go through the
        // failure callback.
        EXPECT_EQ(recorder.finished, 3) << "an unreadable reply is an empty list";
    }

    TEST_F(AssetCatalogueTest, ASavedCatalogueComesBackFieldForField)
    {
        manager->addAssetNamed("b", "b.zip", VANT::AssetTypePremium);
        manager->addAssetNamed("A", "a.zip", VANT::AssetTypeRequired);
        ZVOAsset* a = manager->assetNamed("A");
        a->assetVersion = "1.2";
        a->isArchive = true;
        a->isInstalled = true;
        a->fileSizeCompressed = 1234;
        a->fileSizeUncompressed = 99999;
        // Emptied to show that a missing type comes back as "ZVO_undefined"; the expected copy
        // below differs from the original in that field alone.
        a->userAssetType.clear();
        const std::string path = dir.file("catalog.plist");
        ASSERT_TRUE(manager->saveLocalAssetCatalogStateToFileAtPath(path));

        // Another language and quality than the saving manager's: neither keeps the catalogue from
        // being restored.
        ZVOAssetManager restored(dir.path(), "Pondle", "fr", "sd", "1.0", "ipad", "0768x1024");
        ASSERT_TRUE(restored.restoreLocalAssetCatalogStateFromFileAtPath(path));
        ASSERT_EQ(restored.currentLocalAssetCatalog().size(), 2u);
        const ZVOAsset& back = restored.currentLocalAssetCatalog().at("A");
        EXPECT_EQ(back.description(), [&] {
            ZVOAsset expected = *a;
            expected.userAssetType = "ZVO_undefined";
            return expected.description();
        }());
        EXPECT_EQ(restored.currentLocalAssetCatalog().at("b").deploymentType, VANT::AssetTypePremium);

        VANT::URLError error;
        EXPECT_FALSE(restored.restoreLocalAssetCatalogStateFromFileAtPath(dir.file("missing.plist"), &error));
        EXPECT_EQ(error.code, 702);
        EXPECT_EQ(error.description, "Asset restore from file failed: nil array");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next line reads it.
        std::ofstream(dir.file("empty.plist")) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
        EXPECT_FALSE(restored.restoreLocalAssetCatalogStateFromFileAtPath(dir.file("empty.plist"), &error));
        EXPECT_EQ(error.description, "No assets found in restore file.");
        // Saving does not create missing folders; it fails with a code of its own, 701 against 702
        // for restoring.
        EXPECT_FALSE(restored.saveLocalAssetCatalogStateToFileAtPath(dir.file("no/such/folder/c.plist"), &error));
        EXPECT_EQ(error.code, 701);
        // The failed restores above left the two entries in place.
        EXPECT_EQ(restored.currentLocalAssetCatalog().size(), 2u);
    }

    TEST_F(AssetCatalogueTest, AReplyWithoutEndFailsAtTheCataloguesBoundWithoutGrowingMemoryPastIt)
    {
        LoopbackHttpServer::Reply endless;
        // Blanks are allowed before a JSON value, so the content gives no reason to stop and the
        // size has to.
        endless.body = std::string(64 << 10, ' ');
        endless.endless = true;
        server.setReply("/vant/api/listassets/Pondle", endless);
        // Reset after the 64 KB body is built, so that what the test itself used before does not
        // count.
        ASSERT_TRUE(resetPeakResident());
        const std::size_t before = peakResidentBytes();
        ASSERT_TRUE(manager->downloadAssetCatalogFromServerBuildAssetCatalog(true, &recorder));
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return recorder.failed > 0; }, 30.0));
        EXPECT_FALSE(manager->assetCatalogDownloaded());
        EXPECT_LT(server.bodyBytesSent(), 48u << 20) << "16 MB taken, and what the sockets held";
        // The reply's 16 MB and the buffers it grew through (kept a while by the sanitizer), against more than
        // 512 MB had it taken the server's whole 256 MB.
        EXPECT_LT(peakResidentBytes() - before, 128u << 20);
    }

    TEST_F(AssetCatalogueTest, AManagersEndStopsItsCatalogueRequestSoNothingOfItRunsLater)
    {
        // A reply that takes its time, so that the manager ends while its request runs (as at the game's end).
        server.setReply("/vant/api/listassets/Pondle", LoopbackHttpServer::Reply{200, listing(""), {}, 600, false});
        ASSERT_TRUE(manager->downloadAssetCatalogFromServerBuildAssetCatalog(true, &recorder));
        // Waits until the server has seen the request, so that the manager ends with it under way
        // and not before it was sent.
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return !server.requests().empty(); }, 10.0));
        manager.reset();
        // Clears what was queued up to now, so that the drain after the wait counts later work
        // alone.
        MainThreadQueue::shared().drain();
        // Longer than the reply's delay of 600, so a request still running would have delivered
        // its answer by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        EXPECT_EQ(MainThreadQueue::shared().drain(), 0) << "the request went on after its manager ended";
        EXPECT_EQ(recorder.finished + recorder.failed, 0);
    }

    TEST_F(AssetCatalogueTest, SizesThatAreNoCountsOfBytesDropTheirEntry)
    {
        // The limit is what 64 bits hold: 1e30 is far past it, and 1.8446744073709552e19 is 2^64,
        // one more than the largest count. Either size drops its entry.
        list(listing(R"({"asset": "huge", "assetVersion": "1", "fileName": "h.zip", "fileSize": 1e30},
                        {"asset": "past", "assetVersion": "1", "fileName": "p.zip",
                         "fileSizeUncompressed": 1.8446744073709552e19},
                        {"asset": "negative", "assetVersion": "1", "fileName": "n.zip", "fileSize": -1e30},
                        {"asset": "whole", "assetVersion": "1", "fileName": "w.zip", "fileSize": 150.0, "archive": true,
                         "fileSizeUncompressed": 18446744073709551615})"),
             true);
        EXPECT_EQ(namesOf(manager->serverAssetCatalog()), (std::vector<std::string>{"negative", "whole"}));
        // A negative size does not drop the entry; it is taken as 0.
        EXPECT_EQ(manager->assetNamed("negative")->fileSizeCompressed, 0u);
        EXPECT_EQ(manager->assetNamed("whole")->fileSizeCompressed, 150u);
        // The largest count there is fits exactly and must not be rounded up to 2^64 on the way
        // through a double.
        EXPECT_EQ(manager->serverAssetCatalog()[1].fileSizeUncompressed, UINT64_MAX);
        // Adding headroom to UINT64_MAX would wrap to a small number that seems to fit on the
        // disk, so the answer must be no.
        EXPECT_FALSE(manager->isSufficientFileSpaceForAssetNamed("whole")) << "the headroom does not wrap it round";
    }

    TEST_F(AssetCatalogueTest, ASavedCatalogueHoldingU0000IsRefusedAndSavedNamesNeverHoldIt)
    {
        // C0 80 is the overlong two-byte spelling of U+0000, which strict UTF-8 does not allow.
        const std::string entry = "<dict><key>assetName</key><string>pack\xC0\x80</string>"
                                  "<key>fileName</key><string>p.zip</string></dict>";
        dir.write("binary.plist",
                  PondleTest::binaryPropertyListOf(PondleTest::xmlPropertyList("<array>" + entry + "</array>")));
        // The NUL is added as a std::string of length 1, because a literal holding it would be cut
        // off there when appended as a C string.
        dir.write("text.plist", PondleTest::xmlPropertyList("<array><dict><key>assetName</key><string>pack" +
                                                            std::string(1, '\0') + "</string></dict></array>"));
        for (const char* name : {"binary.plist", "text.plist"})
        {
            VANT::URLError error;
            const std::string log = PondleTest::loggedDuring(
                [&] { EXPECT_FALSE(manager->restoreLocalAssetCatalogStateFromFileAtPath(dir.file(name), &error)); });
            EXPECT_EQ(error.code, 702) << name;
            EXPECT_NE(log.find("refused"), std::string::npos) << log;
        }
        // Neither file left an entry behind, though the binary one was complete apart from the
        // name.
        EXPECT_TRUE(manager->currentLocalAssetCatalog().empty());

        manager->addAssetNamed("pack\xC0\x80", "p.zip", VANT::AssetTypeRequired);
        ASSERT_TRUE(manager->saveLocalAssetCatalogStateToFileAtPath(dir.file("saved.plist")));
        ZVOAssetManager restored(dir.path(), "Pondle", "en", "hd", "1.0", "ipad", "0768x1024");
        ASSERT_TRUE(restored.restoreLocalAssetCatalogStateFromFileAtPath(dir.file("saved.plist")));
        // Saving turned each of the two bytes into U+FFFD, written EF BF BD, so the asset comes
        // back under a changed name that can be restored.
        EXPECT_TRUE(restored.isAssetListedInCatalogNamed("pack\xEF\xBF\xBD\xEF\xBF\xBD"));
    }
}
