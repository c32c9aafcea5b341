/*
 * Drives the copier against a loopback server and checks what each caller hears, which requests
 * the server sees and how a shared cache changes both. A test starts downloads with a CopyRecorder
 * as the caller, then drains the main-thread queue until enough of them have finished, and only
 * then reads the recorder's lists. The recorder has no lock, so it depends on its callbacks coming
 * in while the test thread drains the queue. Destination files and the cache's store live in a
 * temporary folder that belongs to the fixture.
 */
#include <VANTlib/EasyURLCopy.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLCopyNotifyProtocol.h>
#include <VANTlib/MainThreadQueue.h>

using PondleTest::LoopbackHttpServer;
using VANT::EasyURLCopy;
using VANT::MainThreadQueue;

namespace
{
    // What one caller heard, in order, as "started 200", "progress 0.5", "complete <body>", "failed".
    class CopyRecorder : public VANT::EasyURLCopyNotifyProtocol
    {
    public:
        // The tag is kept apart from the text, so that a test can check that the number it passed
        // in comes back.
        void downloadForURLCompleteWithObject(const std::string&, const std::string&, const std::vector<char>& object,
                                              std::int64_t tag) override
        {
            events.push_back("complete " + std::string(object.begin(), object.end()));
            tags.push_back(tag);
            ++finished;
        }
        // A failure counts as finished too, so waitFor() returns at once and does not run into its
        // time limit.
        void downloadForURLFailedWithError(const std::string&, const std::string&, const VANT::URLError&,
                                           std::int64_t) override
        {
            events.push_back("failed");
            ++finished;
        }
        // Fractions go into their own list. How many arrive can vary, and among the events they
        // would upset the exact comparisons.
        void downloadForURLHasCompletedPercent(const std::string&, const std::string&, float fraction,
                                               std::int64_t) override
        {
            progress.push_back(fraction);
        }
        void downloadForURLStartedWithResponse(const std::string&, const std::string&,
                                               const VANT::HTTPURLResponse& response, std::int64_t) override
        {
            events.push_back("started " + std::to_string(response.statusCode));
        }

        std::vector<std::string> events;
        std::vector<float> progress;
        std::vector<std::int64_t> tags;
        int finished = 0;
    };

    class URLCopyTest : public ::testing::Test
    {
    protected:
        void SetUp() override { MainThreadQueue::shared(); }
        // The shared cache is global, and the one installed by the cache test has a clock that
        // reads a local variable of that test. It must not stay in place for the next test.
        void TearDown() override { VANT::URLCache::setSharedURLCache(nullptr); }

        // The file exists beforehand with other text in it, so a copy that appended to it would
        // show in the completed body.
        std::string destination(const std::string& name) { return dir.write(name, "stale contents"); }

        // Waits until at least count downloads have completed or failed, and returns false if that
        // takes more than ten seconds.
        bool waitFor(const std::shared_ptr<CopyRecorder>& recorder, int count = 1)
        {
            return MainThreadQueue::shared().drainUntil([&] { return recorder->finished >= count; }, 10.0);
        }

        // The copier is declared last and so destroyed first, while the server and the folder it
        // uses still exist.
        LoopbackHttpServer server;
        PondleTest::TempDir dir;
        EasyURLCopy copier;
    };

    TEST_F(URLCopyTest, ABodyGoesIntoTheFileWithProgressAndTheRequestCarriesTheCopiersHeaders)
    {
        LoopbackHttpServer::Reply reply;
        reply.body = std::string(3000, 'x');
        reply.delayMilliseconds = 50;
        server.setReply("/asset.zip", reply);
        auto recorder = std::make_shared<CopyRecorder>();
        const std::string file = destination("asset.zip");

        // The 42 at the end is the caller's tag, which the completion hands back.
        copier.startDownloading(server.url("/asset.zip"), file, recorder, VANT::HeaderFields{{"X-Extra", "1"}}, false,
                                false, 42);
        ASSERT_TRUE(waitFor(recorder));

        ASSERT_EQ(recorder->events.size(), 2u);
        EXPECT_EQ(recorder->events[0], "started 200");
        EXPECT_EQ(recorder->events[1], "complete " + reply.body) << "the stale contents were cut away";
        EXPECT_EQ(recorder->tags, std::vector<std::int64_t>{42});
        ASSERT_FALSE(recorder->progress.empty());
        EXPECT_FLOAT_EQ(recorder->progress.back(), 1.0f);
        // The fractions may repeat but never fall, and the last one is 1.
        EXPECT_TRUE(std::is_sorted(recorder->progress.begin(), recorder->progress.end()));

        const std::vector<LoopbackHttpServer::Request> seen = server.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "GET");
        EXPECT_EQ(seen[0].headers.at("user-agent"), copier.userAgent());
        EXPECT_EQ(seen[0].headers.at("x-application"), "iPhone App");
        // The Host header goes out without the port, although the server's address has one.
        EXPECT_EQ(seen[0].headers.at("host"), "127.0.0.1");
        EXPECT_EQ(seen[0].headers.at("x-extra"), "1");
        EXPECT_EQ(seen[0].headers.at("accept-encoding"), "gzip");
    }

    TEST_F(URLCopyTest, ABodyWithoutALengthCompletesWithoutProgressAndAnErrorPageIsStillComplete)
    {
        LoopbackHttpServer::Reply unmeasured;
        unmeasured.body = "no length here";
        // Without a length no fraction can be worked out, so this download gives no progress at
        // all.
        unmeasured.omitLength = true;
        server.setReply("/stream", unmeasured);
        auto recorder = std::make_shared<CopyRecorder>();
        copier.startDownloading(server.url("/stream"), destination("a"), recorder, true);
        // No reply is set for this path, so the server answers 404. To the copier that is a
        // completed download: a caller learns of the error from the status in the start callback.
        copier.startDownloading(server.url("/missing"), destination("b"), recorder, true);
        ASSERT_TRUE(waitFor(recorder, 2));

        EXPECT_TRUE(recorder->progress.size() <= 1u) << "only the measured error page reports progress";
        // Two downloads share one recorder and may finish in either order, so the events are
        // searched for and not compared by position.
        EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(), "complete no length here"),
                  recorder->events.end());
        EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(), "started 404"), recorder->events.end());
        for (const LoopbackHttpServer::Request& request : server.requests())
        {
            EXPECT_EQ(request.headers.count("accept-encoding"), 0u) << "no cache, no encoding header";
            EXPECT_EQ(request.headers.count("if-none-match"), 0u);
        }
    }

    TEST_F(URLCopyTest, TheCacheAnswersFreshEntriesAndLendsItsValidatorsOtherwise)
    {
        auto cache = std::make_shared<VANT::EasyCache>(1 << 20, 1 << 20, dir.path() + "/cache");
        double now = 1000.0;
        // The cache reads the local variable through a reference, so adding to now ages the stored
        // entry.
        cache->setClock([&now] { return now; });
        VANT::URLCache::setSharedURLCache(cache);

        // The key is that of the request the copier sends: with its own headers.
        VANT::URLRequest request;
        request.url = server.url("/cached");
        // Headers are part of the cache key. Without these same three the entry would lie under
        // another key, and the copier would go to the network.
        request.headers = {{"Host", "127.0.0.1"}, {"User-Agent", copier.userAgent()},
                           {"X-Application", copier.applicationName()}};
        VANT::CachedURLResponse stored;
        stored.response.statusCode = 200;
        stored.response.headers = {{"Etag", "\"v1\""}, {"Last-Modified", "Mon, 01 Jun 2026 10:00:00 GMT"}};
        stored.data = {'c', 'a', 'c', 'h', 'e', 'd'};
        cache->storeCachedResponse(stored, request);

        auto fresh = std::make_shared<CopyRecorder>();
        // The entry is stamped 1000 and the clock has not moved, so it is fresh and answers
        // without any request.
        copier.startDownloading(request.url, destination("fresh"), fresh);
        ASSERT_TRUE(waitFor(fresh));
        EXPECT_EQ(fresh->events.back(), "complete cached");
        EXPECT_TRUE(server.requests().empty()) << "a fresh entry needs no network";

        // The clock now reads 1301, one second past the 300 that an entry stays fresh, so the
        // copier has to ask the server.
        now += 301.0;
        server.setReply("/cached", LoopbackHttpServer::Reply{304, "", {}, 0, false});
        auto revalidated = std::make_shared<CopyRecorder>();
        copier.startDownloading(request.url, destination("stale"), revalidated);
        ASSERT_TRUE(waitFor(revalidated));
        ASSERT_EQ(server.requests().size(), 1u);
        // The stored Etag goes out as If-None-Match and the stored Last-Modified as
        // If-Modified-Since, both unchanged.
        EXPECT_EQ(server.requests()[0].headers.at("if-none-match"), "\"v1\"");
        EXPECT_EQ(server.requests()[0].headers.at("if-modified-since"), "Mon, 01 Jun 2026 10:00:00 GMT");
        EXPECT_EQ(revalidated->events.back(), "complete cached") << "a 304 with an empty body takes the cached one";

        auto onlyCache = std::make_shared<CopyRecorder>();
        copier.startDownloadingOnlyFromCache(server.url("/never-stored"), destination("none"), onlyCache);
        copier.startDownloadingOnlyFromCache(request.url, destination("old"), onlyCache);
        ASSERT_TRUE(waitFor(onlyCache));
        // The condition is never true, so this just drains the queue for 0.2 seconds. It gives an
        // unwanted callback for the missing entry time to turn up before the events are compared.
        MainThreadQueue::shared().drainUntil([] { return false; }, 0.2);
        EXPECT_EQ(onlyCache->events, (std::vector<std::string>{"started 200", "complete cached"}))
            << "a missing entry is never reported; an old one is, from the cache alone";
        EXPECT_EQ(onlyCache->tags, std::vector<std::int64_t>{0});
        // Still the one request from the revalidation: neither of the two cache-only calls reached
        // the server.
        EXPECT_EQ(server.requests().size(), 1u);
    }

    TEST_F(URLCopyTest, HighPriorityJumpsTheQueueAndCancellingOneCallerLeavesTheOthers)
    {
        // With a single connection the downloads run one after another, which makes the order of
        // the requests something a test can check.
        copier.setMaxConnections(1);
        LoopbackHttpServer::Reply slow;
        slow.body = std::string(2000, 's');
        slow.delayMilliseconds = 300;
        server.setReply("/slow", slow);
        server.setReply("/a", LoopbackHttpServer::Reply{200, "a", {}, 0, false});
        server.setReply("/b", LoopbackHttpServer::Reply{200, "b", {}, 0, false});
        server.setReply("/urgent", LoopbackHttpServer::Reply{200, "u", {}, 0, false});

        auto kept = std::make_shared<CopyRecorder>();
        auto dropped = std::make_shared<CopyRecorder>();
        copier.startDownloading(server.url("/slow"), destination("slow"), dropped, true);
        // Waits until the server has seen /slow, so that it surely holds the only connection
        // before the others are queued. Its 300 ms delay keeps it there meanwhile.
        ASSERT_TRUE(MainThreadQueue::shared().drainUntil([this] { return !server.requests().empty(); }, 5.0));
        copier.startDownloading(server.url("/a"), destination("a"), kept, true);
        copier.startDownloading(server.url("/b"), destination("b"), dropped, true);
        // The last argument asks for high priority, which puts this download ahead of /a although
        // it was queued later.
        copier.startDownloading(server.url("/urgent"), destination("u"), kept, true, true);
        // The count covers the running download and the three that wait.
        EXPECT_EQ(copier.currentlyDownloading(), 4);
        EXPECT_TRUE(copier.isOperating());

        // Takes away both downloads of this caller, the running /slow and the waiting /b, and
        // leaves those of the other recorder.
        copier.cancelAllPendingDownloadsForDelegate(dropped.get());
        ASSERT_TRUE(waitFor(kept, 2));
        MainThreadQueue::shared().drainUntil([this] { return copier.currentlyDownloading() == 0; }, 5.0);

        std::vector<std::string> paths;
        for (const LoopbackHttpServer::Request& request : server.requests())
            paths.push_back(request.path);
        // /slow had already been requested when it was cancelled, so it is in the list. /urgent
        // overtook /a, and /b was never sent.
        EXPECT_EQ(paths, (std::vector<std::string>{"/slow", "/urgent", "/a"}));
        EXPECT_EQ(kept->events, (std::vector<std::string>{"started 200", "complete u", "started 200", "complete a"}));
        EXPECT_EQ(dropped->finished, 0) << "a cancelled download says nothing more";
        EXPECT_FALSE(copier.isOperating());
    }

    TEST_F(URLCopyTest, AConnectionThatCannotBeMadeFailsAndAMissingDestinationStillCompletes)
    {
        std::string closedURL;
        {
            // The server lives only in this block. Once it is gone nothing listens at its address,
            // so the connection is refused.
            LoopbackHttpServer gone;
            closedURL = gone.url("/nothing");
        }
        server.setReply("/body", LoopbackHttpServer::Reply{200, "body", {}, 0, false});
        auto recorder = std::make_shared<CopyRecorder>();
        copier.startDownloading(closedURL, destination("closed"), recorder, true);
        // The folders in this path do not exist, so the file cannot be opened for writing.
        copier.startDownloading(server.url("/body"), dir.file("no/such/file"), recorder, true);
        ASSERT_TRUE(waitFor(recorder, 2));
        EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(), "failed"), recorder->events.end());
        // The space belongs to the recorder's prefix, and the body after it is empty although the
        // server sent four bytes. So a caller cannot tell from the completion alone that the file
        // was written.
        EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(), "complete "), recorder->events.end())
            << "the body went nowhere, but the download completed";
    }
}
