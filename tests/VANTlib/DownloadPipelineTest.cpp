/*
 * Runs whole asset downloads against a loopback HTTP server and judges them by the notifications
 * posted, the error codes they carry and the files left in a scratch home folder. The fixture owns
 * the server, the folder and the manager. Its fetch() publishes a listing and a body, loads the
 * catalogue and queues the download; the test then drains the main-thread queue until an ending
 * notice arrives and nothing is pending. The reachability probe and the unpacking limit are static
 * settings that outlive a test, so the fixture's destructor sets them again.
 */
#include <VANTlib/ZVOAssetDownloader.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/ZVOAssetManager.h>
#include <VANTlib/ZVONetworkReachability.h>

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;
using VANT::NotificationCenter;
namespace fs = std::filesystem;

namespace
{
    // The download notifications heard, from whichever thread posted them.
    class DownloadNotices
    {
    public:
        // Each observer captures this, so the object must stay where it was built until its
        // destructor has removed them.
        DownloadNotices()
        {
            for (const char* name : {VANT::DownloadStartedNotification, VANT::DownloadSucceededNotification,
                                     VANT::DownloadFailedNotification, VANT::DownloadCancelledNotification})
                mTokens.push_back(NotificationCenter::defaultCenter().addObserver(name, [this](const VANT::Notification& n) {
                    std::lock_guard<std::mutex> guard(mLock);
                    names.push_back(n.name);
                    // A code is stored only when the notice carries one, so codes can be shorter
                    // than names: a start followed by a failure gives two names and one code.
                    if (n.userInfo.keyExists("ErrorCodeKey"))
                        codes.push_back(n.userInfo["ErrorCodeKey"].asInt());
                }));
        }
        // The observers write into this object's members, so they are taken away before those
        // members are destroyed.
        ~DownloadNotices()
        {
            for (std::uint64_t token : mTokens)
                NotificationCenter::defaultCenter().removeObserver(token);
        }
        // True once any notice other than the start has come. Names are never cleared, so it stays
        // true afterwards: a second download in the same test needs a new DownloadNotices or a
        // count of names.
        bool ended()
        {
            std::lock_guard<std::mutex> guard(mLock);
            for (const std::string& name : names)
            {
                if (name != VANT::DownloadStartedNotification)
                    return true;
            }
            return false;
        }
        // Returns a copy made under the lock, so the caller can compare it while other notices are
        // still coming in.
        std::vector<std::string> heard()
        {
            std::lock_guard<std::mutex> guard(mLock);
            return names;
        }
        std::vector<int> errorCodes()
        {
            std::lock_guard<std::mutex> guard(mLock);
            return codes;
        }

    private:
        std::mutex mLock;
        std::vector<std::string> names;
        std::vector<int> codes;
        std::vector<std::uint64_t> mTokens;
    };

    // Gives the digest as lower-case hex, 64 characters for the 32 bytes of SHA-256.
    std::string sha256Of(const std::string& bytes)
    {
        unsigned char digest[32];
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
        std::string hex;
        // Two hex digits and the NUL that snprintf adds. The 02 in the format keeps a leading
        // zero, so a byte of 10 becomes "0a" and not "a".
        char pair[3];
        for (unsigned i = 0; i < length; ++i)
        {
            std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
            hex += pair;
        }
        return hex;
    }

    class DownloadPipelineTest : public ::testing::Test
    {
    protected:
        DownloadPipelineTest()
        {
            MainThreadQueue::shared();
            // The server member is already built when this body runs, so its address is known. It
            // has to be set before renewManager() makes the first manager.
            VANT::ZVOAssetManager::setServerURLs(server.url("/vant/api/"), server.url("/vant/api/"));
            home = dir.path() + "/home";
            fs::create_directories(home);
            renewManager();
        }
        // The manager goes first, so that none is alive while the static settings are changed
        // back.
        ~DownloadPipelineTest() override
        {
            manager.reset();
            VANT::ZVONetworkReachability::setProbeStatusProvider(nullptr);
            VANT::ZVOAssetDownloader::setMaxUnpackedBytes(1ull << 30);
        }

        // A manager keeps the first listing of a name for its life: an update comes to the next one.
        void renewManager()
        {
            // Emptied first because reset(new ...) alone would build the new manager while the old
            // one still worked on the same home folder.
            manager.reset();
            manager.reset(new VANT::ZVOAssetManager(home, "Pondle", "en", "hd", "1.0", "ipad", "1536x2048"));
            manager->setNetworkReachabilityMode(0);
            manager->setMaxConcurrentDownloads(1);
        }

        // Lists the asset `name` (version `version`, file name + ".zip") with the given catalogue facts, serves
        // `bytes` for it and queues its download. A manager keeps the first listing of a name and version.
        void fetch(const std::string& bytes, const std::string& facts, int status = 200, int delay = 0,
                   const std::string& name = "pack", const std::string& version = "1")
        {
            // With facts of "fileSize": 3 the entry names asset pack, version 1 and file pack.zip,
            // then the size. Nothing is escaped, so the arguments must already be valid inside
            // JSON, and facts must not be empty because a comma stands before it.
            const std::string entry = R"({"asset": ")" + name + R"(", "assetVersion": ")" + version +
                                      R"(", "fileName": ")" + name + R"(.zip", )" + facts + "}";
            server.setReply("/vant/api/listassets/Pondle",
                            LoopbackHttpServer::Reply{200, R"({"result": {"data": [)" + entry + "]}}", {}, 0, false});
            // The base address already ends in a slash, hence the two slashes here. The reply has
            // to be registered under exactly the path that is requested.
            server.setReply("/vant/api//downloadasset/Pondle/" + name,
                            LoopbackHttpServer::Reply{status, bytes, {}, delay, false});
            // A failed ASSERT returns from fetch() only. The calling test runs on, and its own
            // wait then fails.
            ASSERT_TRUE(manager->downloadAssetCatalogFromServerBuildAssetCatalog(true, nullptr));
            // The catalogue arrives later through the queue, and the download can be asked for
            // only once this name and version are known.
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([this, name, version] {
                return manager->version(version, name) != nullptr;
            }, 10.0));
            ASSERT_TRUE(manager->downloadAssetNamed(name, version, Kelvane::PropertyList()));
        }

        // Watches the fixture's own notices, so it really waits only for the first download of a
        // test; after that ended() is already true.
        void waitForEnd()
        {
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([this] { return notices.ended(); }, 10.0));
            // The ending notice may be heard while the download is still counted as pending. This
            // second wait lets the manager finish before the test looks at the home folder.
            MainThreadQueue::shared().drainUntil([this] { return manager->pendingDownloads() == 0; }, 10.0);
        }

        std::string zip(const std::vector<PondleTest::ZipEntry>& entries)
        {
            // Built beside the home folder, not in it, so the archive never shows up in
            // homeContents(). The path is reused, hence the removal of the previous one.
            const std::string path = dir.file("built.zip");
            fs::remove(path);
            EXPECT_TRUE(PondleTest::writeZip(path, entries));
            return PondleTest::readFileBytes(path);
        }

        std::vector<std::string> homeContents()
        {
            std::vector<std::string> names;
            for (const auto& entry : fs::recursive_directory_iterator(home))
                names.push_back(fs::relative(entry.path(), home).string());
            // Directory iteration has no fixed order, so the names are sorted to make exact
            // comparison possible. Folders are listed as well as files.
            std::sort(names.begin(), names.end());
            return names;
        }

        // Members are destroyed from the last to the first, so the server, the folder and the
        // notices all outlive the manager that uses them.
        LoopbackHttpServer server;
        PondleTest::TempDir dir;
        std::string home;
        DownloadNotices notices;
        std::unique_ptr<VANT::ZVOAssetManager> manager;
    };

    TEST_F(DownloadPipelineTest, APackDownloadsUnpacksIntoItsFolderAndAnUpdateReplacesFileByFile)
    {
        const std::string first = zip({{"levels/a.xml", "<a/>"}, {"b.txt", "b1"}});
        fetch(first, "\"archive\": true, \"extractToSubdirectory\": true, \"fileSize\": " +
                         std::to_string(first.size()) + ", \"sha256\": \"" + sha256Of(first) + "\"");
        waitForEnd();
        EXPECT_EQ(notices.heard(), (std::vector<std::string>{"DownloadStartedNotification", "DownloadSucceededNotification"}));
        EXPECT_EQ(homeContents(), (std::vector<std::string>{"pack", "pack/b.txt", "pack/levels", "pack/levels/a.xml"}))
            << "the archive and its temporary folder are gone";

        renewManager();
        const std::string update = zip({{"b.txt", "b2"}});
        fetch(update, "\"archive\": true, \"extractToSubdirectory\": true, \"fileSize\": " + std::to_string(update.size()),
              200, 0, "pack", "2");
        // Notices add up over the test, two for each download, so four means that the update has
        // ended too. waitForEnd() would return at once here.
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([this] { return notices.heard().size() == 4u; }, 10.0));
        EXPECT_EQ(PondleTest::readFileBytes(home + "/pack/b.txt"), "b2");
        EXPECT_EQ(PondleTest::readFileBytes(home + "/pack/levels/a.xml"), "<a/>") << "files the update lacks stay";
    }

    TEST_F(DownloadPipelineTest, WithoutASubdirectoryTheEntriesLandBesideTheArchive)
    {
        const std::string pack = zip({{"top.txt", "t"}});
        fetch(pack, "\"archive\": true, \"fileSize\": " + std::to_string(pack.size()));
        waitForEnd();
        EXPECT_EQ(homeContents(), std::vector<std::string>{"top.txt"});
    }

    TEST_F(DownloadPipelineTest, TheListedDigestMatchesInUpperCaseAsInLowerCase)
    {
        const std::string pack = zip({{"a.txt", "a"}});
        std::string upper = sha256Of(pack);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Each round lists a new name, digest1 and then digest2, because the manager would keep
        // the first listing of a repeated one.
        int number = 0;
        for (const std::string& digest : {sha256Of(pack), upper})
        {
            DownloadNotices heard;
            fetch(pack, "\"fileSize\": " + std::to_string(pack.size()) + ", \"sha256\": \"" + digest + "\"", 200, 0,
                  "digest" + std::to_string(++number));
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&heard] { return heard.ended(); }, 10.0)) << digest;
            MainThreadQueue::shared().drainUntil([this] { return manager->pendingDownloads() == 0; }, 10.0);
            EXPECT_EQ(heard.heard().back(), VANT::DownloadSucceededNotification) << digest;
        }
    }

    TEST_F(DownloadPipelineTest, EveryBadDownloadFailsWithItsCodeAndLeavesNothingBehind)
    {
        const std::string good = zip({{"a.txt", "a"}});
        // Followed from the home folder, this name would land one level up, next to home. That is
        // why the loop looks for evil.txt there as well as in homeContents().
        const std::string slip = zip({{"../evil.txt", "x"}});
        // 4 MiB of zeros pack into a small archive, so the listed size is met and only the
        // unpacked size passes the 1 MiB limit set below.
        const std::string bomb = zip({{"zeros", std::string(4 << 20, '\0')}});
        const std::string link = [&] {
            const std::string path = dir.file("link.zip");
            EXPECT_TRUE(PondleTest::writeZipWithSymlink(path, "escape", "/etc/passwd"));
            return PondleTest::readFileBytes(path);
        }();
        // As long as the good archive, so the size check passes and the failure comes from
        // unpacking.
        const std::string corrupt(good.size(), 'Z');
        const std::string longName = zip({{std::string(1100, 'n'), "x"}});
        // minizip writes names up to their first NUL, so the NUL is put in afterwards.
        std::string nulName = zip({{"aXb.txt", "x"}});
        // A zip holds the name in the local header and again in the central directory, so every
        // occurrence is changed. The length stays the same, which keeps the offsets valid, and a
        // patched name no longer matches, so the search moves on.
        for (std::size_t at = nulName.find("aXb.txt"); at != std::string::npos; at = nulName.find("aXb.txt", at))
            nulName[at + 1] = '\0';
        auto size = [](const std::string& bytes) { return std::to_string(bytes.size()); };
        // The codes show the order of the checks. A 404 with a body of the wrong size gives 667,
        // but one of the right size gives 668, so the size is judged before the status. A wrong
        // digest gives 669, and an archive that cannot or must not be unpacked gives 670.
        const struct
        {
            const char* name;
            std::string bytes;
            std::string facts;
            int status;
            int code;
        } cases[] = {
            {"a body past the listed size", good, "\"archive\": true, \"fileSize\": 3", 200, 63},
            {"a body short of the listed size", good, "\"archive\": true, \"fileSize\": " + size(good + "x"), 200, 667},
            {"a 404 page", "not here", "\"archive\": true, \"fileSize\": " + size(good), 404, 667},
            {"a 404 of the right size", good, "\"archive\": true, \"fileSize\": " + size(good), 404, 668},
            {"wrong digest", good, "\"archive\": true, \"fileSize\": " + size(good) + ", \"sha256\": \"00\"", 200, 669},
            {"corrupt zip", corrupt, "\"archive\": true, \"fileSize\": " + size(corrupt), 200, 670},
            {"zip slip", slip, "\"archive\": true, \"fileSize\": " + size(slip), 200, 670},
            {"link entry", link, "\"archive\": true, \"fileSize\": " + size(link), 200, 670},
            {"zip bomb", bomb, "\"archive\": true, \"fileSize\": " + size(bomb), 200, 670},
            {"an entry name of 1,100 bytes", longName, "\"archive\": true, \"fileSize\": " + size(longName), 200, 670},
            {"a NUL in an entry name", nulName, "\"archive\": true, \"fileSize\": " + size(nulName), 200, 670},
        };
        VANT::ZVOAssetDownloader::setMaxUnpackedBytes(1 << 20);
        int number = 0;
        for (const auto& c : cases)
        {
            // A new recorder for each case, so that exactly one code is expected and earlier
            // failures do not count.
            DownloadNotices heard;
            fetch(c.bytes, c.facts, c.status, 0, "case" + std::to_string(++number));
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&heard] { return heard.ended(); }, 10.0)) << c.name;
            MainThreadQueue::shared().drainUntil([this] { return manager->pendingDownloads() == 0; }, 10.0);
            EXPECT_EQ(heard.errorCodes(), std::vector<int>{c.code}) << c.name;
            EXPECT_TRUE(homeContents().empty()) << c.name;
            EXPECT_FALSE(fs::exists(dir.path() + "/evil.txt")) << c.name;
        }
    }

    TEST_F(DownloadPipelineTest, AWiFiOnlyDownloadFailsAtOnceOnATransientLinkAndACancelRemovesThePartialFile)
    {
        // The probe answers 1 while the manager is in mode 1, and the download then ends with code
        // 400 before the asset itself is requested.
        VANT::ZVONetworkReachability::setProbeStatusProvider([] { return 1; });
        manager->setNetworkReachabilityMode(1);
        const std::string pack = zip({{"a.txt", "a"}});
        fetch(pack, "\"fileSize\": " + std::to_string(pack.size()));
        waitForEnd();
        EXPECT_EQ(notices.errorCodes(), std::vector<int>{400});
        EXPECT_TRUE(server.requests().size() == 1u) << "only the listing went out";

        manager->setNetworkReachabilityMode(0);
        DownloadNotices cancelled;
        // The reply is held back for 2,000 ms, so the download is still under way when its start
        // notice arrives and the stop reaches it.
        fetch(std::string(20000, 'x'), "\"fileSize\": 20000", 200, 2000, "slow");
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return cancelled.heard().size() == 1u; }, 10.0));
        manager->stopAllDownloads();
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return cancelled.ended(); }, 10.0));
        EXPECT_EQ(cancelled.heard().back(), "DownloadCancelledNotification");
        MainThreadQueue::shared().drainUntil([this] { return manager->pendingDownloads() == 0; }, 10.0);
        EXPECT_TRUE(homeContents().empty());
    }

    TEST_F(DownloadPipelineTest, AFailedOrCancelledUpdateOfASingleFileLeavesTheInstalledOneAsItWas)
    {
        const std::string installed = "level data, first version";
        // The size and digest are those of the bytes passed in, so a case can list one file and
        // serve another.
        auto facts = [](const std::string& bytes, const std::string& digest) {
            return "\"fileSize\": " + std::to_string(bytes.size()) + ", \"sha256\": \"" + digest + "\"";
        };
        fetch(installed, facts(installed, sha256Of(installed)), 200, 0, "levels", "1");
        waitForEnd();
        ASSERT_EQ(PondleTest::readFileBytes(home + "/levels.zip"), installed);

        const std::string update = "level data, second version";
        // The listing describes the 26 bytes of the update in each case. The long body adds 1 MiB
        // to them and fails on size, while the error page has the right size and fails on its
        // status.
        const struct
        {
            const char* what;
            std::string bytes;
            int status;
            int delay;
            int code; // 0: cancelled
        } cases[] = {
            {"a wrong digest", update, 200, 0, 669},
            {"a body past the listed size", update + std::string(1 << 20, 'x'), 200, 0, 63},
            {"an error page", update, 500, 0, 668},
            {"a cancel", update, 200, 2000, 0},
        };
        int version = 1;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // The asset name stays the same, so that each update aims at the installed file; a new
            // manager is needed to take in the next version, from 2 up to 5.
            renewManager();
            DownloadNotices heard;
            fetch(c.bytes, facts(update, c.code == 669 ? sha256Of("another file") : sha256Of(update)), c.status,
                  c.delay, "levels", std::to_string(++version));
            // The stop waits for the start notice, so that it cancels a running download and not a
            // queued one.
            if (c.code == 0)
            {
                ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return heard.heard().size() == 1u; }, 10.0));
                manager->stopAllDownloads();
            }
            ASSERT_TRUE(MainThreadQueue::shared().drainUntil([&] { return heard.ended(); }, 10.0));
            MainThreadQueue::shared().drainUntil([this] { return manager->pendingDownloads() == 0; }, 10.0);
            // A cancelled download ends without an error code, so the list stays empty.
            EXPECT_EQ(heard.errorCodes(), c.code ? std::vector<int>{c.code} : std::vector<int>());
            EXPECT_EQ(homeContents(), std::vector<std::string>{"levels.zip"}) << "no partial download stays";
            EXPECT_EQ(PondleTest::readFileBytes(home + "/levels.zip"), installed);
        }
    }
}
