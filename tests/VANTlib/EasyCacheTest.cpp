/*
 * Exercises the response cache in memory and on disk: how keys are formed, which stores are
 * refused, when an entry grows stale and what is spilled or evicted. The fixture allows 100 bytes
 * in memory and 4,096 on disk, and gives the cache a clock that tests move by hand. Entries go
 * into memory first and reach the disk when memory runs short or flushCacheToDisk() is called.
 * Tests follow them through body(), the usage figures and the counters in stats, and some put
 * files straight into the store folder.
 */
#include <VANTlib/EasyCache.h>

#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "LogCapture.h"
#include "TempDir.h"
#include <VANTlib/MD5Text.h>

using VANT::CachedURLResponse;
using VANT::EasyCache;
using VANT::URLRequest;

namespace
{
    // The method is left at its default, which the key test below expects to be GET.
    URLRequest requestFor(const std::string& url, VANT::HeaderFields headers = {}, std::string body = "")
    {
        URLRequest request;
        request.url = url;
        request.headers = std::move(headers);
        request.body.assign(body.begin(), body.end());
        return request;
    }

    // The status, type and Etag are filled in so that a trip through the disk can be checked for
    // more than the body. The response's own address differs from the requested one, since entries
    // are found by the request.
    CachedURLResponse responseOf(const std::string& body, long status = 200)
    {
        CachedURLResponse response;
        response.response.url = "http://127.0.0.1/r";
        response.response.statusCode = status;
        response.response.mimeType = "application/zip";
        response.response.headers = {{"Etag", "\"e\""}};
        response.data.assign(body.begin(), body.end());
        return response;
    }

    class ResponseCacheTest : public ::testing::Test
    {
    protected:
        ResponseCacheTest() : cache(100, 4096, dir.path() + "/store")
        {
            ::mkdir((dir.path() + "/store").c_str(), 0755);
            // The clock reads the member at each call, so a test ages the entries simply by adding
            // to now.
            cache.setClock([this] { return now; });
        }

        std::string body(const std::string& url)
        {
            std::shared_ptr<CachedURLResponse> found = cache.cachedResponseForRequestIgnoringTimeout(requestFor(url));
            return found ? std::string(found->data.begin(), found->data.end()) : "<none>";
        }

        // The order matters: the cache is built from dir.path(), so dir must come before it.
        PondleTest::TempDir dir;
        double now = 5000.0;
        EasyCache cache;
    };

    TEST(ResponseCacheKeys, OnlyTheConditionalAndEncodingHeadersLeaveTheKeyAlone)
    {
        EXPECT_EQ(VANT::StringAsMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
        const std::string base = EasyCache::keyForRequest(requestFor("http://h/a", {{"User-Agent", "u"}}));
        // The key is the MD5 of the address, the method, and each counted header's name with the
        // MD5 of its value, joined by dashes.
        EXPECT_EQ(base, VANT::StringAsMD5("http://h/a-GET-User-Agent-" + VANT::StringAsMD5("u")));
        // These headers may be added when a stale entry is checked with the server. If they
        // changed the key, that request would no longer find the entry it is about.
        for (const char* ignored : {"If-None-Match", "If-Modified-Since", "Accept-Encoding"})
            EXPECT_EQ(EasyCache::keyForRequest(requestFor("http://h/a", {{"User-Agent", "u"}, {ignored, "x"}})), base)
                << ignored;
        EXPECT_NE(EasyCache::keyForRequest(requestFor("http://h/a", {{"User-Agent", "v"}})), base);
        EXPECT_NE(EasyCache::keyForRequest(requestFor("http://h/a", {{"User-Agent", "u"}, {"X", "1"}})), base);
        EXPECT_NE(EasyCache::keyForRequest(requestFor("http://h/a", {{"User-Agent", "u"}}, "body")), base);
    }

    TEST_F(ResponseCacheTest, TheMemoryStoreKeepsOneEntryAKeyAndSpillsItsOldestToDisk)
    {
        cache.storeCachedResponse(responseOf(std::string(100, 'x')), requestFor("http://h/full"));
        EXPECT_EQ(body("http://h/full"), "<none>") << "a body of the whole capacity is not kept";

        cache.storeCachedResponse(responseOf(std::string(40, 'a')), requestFor("http://h/a"));
        cache.storeCachedResponse(responseOf(std::string(40, 'A')), requestFor("http://h/a"));
        EXPECT_EQ(cache.currentMemoryUsage(), 40u) << "the second store replaced the first";

        // With a and b memory holds 80 bytes; c would make 120, over the 100 allowed. One flush
        // moves a to disk and leaves 80.
        cache.storeCachedResponse(responseOf(std::string(40, 'b')), requestFor("http://h/b"));
        cache.storeCachedResponse(responseOf(std::string(40, 'c')), requestFor("http://h/c"));
        EXPECT_EQ(cache.stats[EasyCache::MemoryFlushes], 1);
        EXPECT_EQ(cache.currentMemoryUsage(), 80u);
        // More than the 40 bytes of the body, because the file also holds the response's status,
        // type and headers.
        EXPECT_GT(cache.currentDiskUsage(), 40u) << "the oldest went to disk";

        const std::int64_t fileHits = cache.stats[EasyCache::FileHits];
        std::shared_ptr<CachedURLResponse> fromDisk = cache.responseFromDiskCacheForKey(
            EasyCache::keyForRequest(requestFor("http://h/a")));
        ASSERT_TRUE(fromDisk);
        EXPECT_EQ(std::string(fromDisk->data.begin(), fromDisk->data.end()), std::string(40, 'A'));
        EXPECT_EQ(fromDisk->response.statusCode, 200);
        EXPECT_EQ(fromDisk->response.mimeType, "application/zip");
        // Stored as "Etag" and asked for as "etag": the lookup of a header ignores case.
        EXPECT_EQ(VANT::headerValue(fromDisk->response.headers, "etag"), "\"e\"");
        EXPECT_EQ(body("http://h/a"), std::string(40, 'A'));
        // The direct read by key and the lookup through body() together add one file hit.
        EXPECT_EQ(cache.stats[EasyCache::FileHits], fileHits + 1);
    }

    TEST_F(ResponseCacheTest, AnEntryPastItsTimeoutIsOnlyFoundIgnoringItUntilTouched)
    {
        const URLRequest request = requestFor("http://h/t");
        cache.storeCachedResponse(responseOf("t"), request);
        // The entry was stored at 5000. At 5300 it is exactly 300 seconds old and still fresh; one
        // second more makes it stale.
        now += 300.0;
        EXPECT_TRUE(cache.cachedResponseForRequest(request));
        now += 1.0;
        const std::int64_t misses = cache.stats[EasyCache::TotalMisses];
        EXPECT_FALSE(cache.cachedResponseForRequest(request));
        EXPECT_EQ(cache.stats[EasyCache::TotalMisses], misses + 1);
        EXPECT_TRUE(cache.cachedResponseForRequestIgnoringTimeout(request));
        EXPECT_TRUE(cache.isAddressCached("http://h/t"));
        // Touching stamps the entry with the present time, 5301, so the same lookup succeeds
        // again.
        cache.touchRequest(request);
        EXPECT_TRUE(cache.cachedResponseForRequest(request));

        // Without a stamp of its own, an entry is as old as its Date header says.
        CachedURLResponse dated = responseOf("d");
        dated.response.headers["Date"] = "Thu, 01 Jan 1970 01:00:00 GMT"; // 3600 s
        dated.userInfo[VANT::kEasyCacheKey] = EasyCache::keyForRequest(requestFor("http://h/d"));
        cache.storeCachedResponse(dated, requestFor("http://h/d"));
        // The clock is set back to suit the Date header. At 3800 the entry is 200 seconds old and
        // fresh, at 4000 it is 400 seconds old and past the timeout.
        now = 3600.0 + 200.0;
        EXPECT_TRUE(cache.cachedResponseForRequest(requestFor("http://h/d")));
        now = 3600.0 + 400.0;
        EXPECT_FALSE(cache.cachedResponseForRequest(requestFor("http://h/d")));
    }

    TEST_F(ResponseCacheTest, RefusedStoresAndRemovalsAndADamagedDiskEntry)
    {
        cache.setAdvertisingHost("ads.example");
        cache.storeCachedResponse(responseOf("ad"), requestFor("http://ads.example/banner"));
        CachedURLResponse forbidden = responseOf("no");
        forbidden.storagePolicy = VANT::URLCacheStorageNotAllowed;
        cache.storeCachedResponse(forbidden, requestFor("http://h/no"));
        // Neither the advertising host's response nor the one that forbids storage took up any
        // memory.
        EXPECT_EQ(cache.currentMemoryUsage(), 0u);

        cache.storeCachedResponse(responseOf("keep"), requestFor("http://h/k"));
        // The flush empties memory, so the next lookup has to be answered from the file, and the
        // removal after it has a file to delete.
        cache.flushCacheToDisk();
        EXPECT_EQ(cache.currentMemoryUsage(), 0u);
        EXPECT_EQ(body("http://h/k"), "keep");
        cache.removeCachedResponseForRequest(requestFor("http://h/k"));
        EXPECT_EQ(body("http://h/k"), "<none>");
        EXPECT_EQ(cache.stats[EasyCache::FileDeletions], 1);

        // Files in the store are named by key, so this one is found by the lookup. It begins like
        // a binary property list but cannot be read as one, which must give a logged miss and not
        // a crash.
        const std::string damagedKey = EasyCache::keyForRequest(requestFor("http://h/damaged"));
        dir.write("store/" + damagedKey, "bplist00 but nothing after it");
        const std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(body("http://h/damaged"), "<none>"); });
        EXPECT_NE(log.find("is not a stored response"), std::string::npos) << log;
        cache.removeAllCachedResponses();
        EXPECT_EQ(cache.currentDiskUsage(), 0u);
    }

    TEST_F(ResponseCacheTest, NoTextHoldingU0000ReachesTheDiskAndADiskEntryHoldingOneIsDropped)
    {
        CachedURLResponse odd = responseOf("odd");
        // C0 80 is an overlong UTF-8 form of U+0000. Each of the two bytes comes back from disk as
        // U+FFFD, written EF BF BD, so two bytes become six.
        odd.response.headers["X-Odd"] = "a\xC0\x80";
        cache.storeCachedResponse(odd, requestFor("http://h/odd"));
        cache.flushCacheToDisk();
        std::shared_ptr<CachedURLResponse> back =
            cache.responseFromDiskCacheForKey(EasyCache::keyForRequest(requestFor("http://h/odd")));
        ASSERT_TRUE(back);
        EXPECT_EQ(VANT::headerValue(back->response.headers, "X-Odd"), "a\xEF\xBF\xBD\xEF\xBF\xBD");

        // An entry as libplist itself writes the bytes C0 80: its address reads back holding U+0000.
        dir.write("store/" + EasyCache::keyForRequest(requestFor("http://h/poisoned")),
                  PondleTest::binaryPropertyListOf(PondleTest::xmlPropertyList(
                      "<dict><key>D</key><data>eA==</data><key>RU</key><string>http\xC0\x80</string></dict>")));
        const std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(body("http://h/poisoned"), "<none>"); });
        EXPECT_NE(log.find("refused"), std::string::npos) << log;
        EXPECT_NE(log.find("is not a stored response"), std::string::npos) << log;
    }

    TEST_F(ResponseCacheTest, DiskEvictionTakesTheOldestFilesAndNeverMoreThanThereIs)
    {
        dir.write("store/old", std::string(100, 'o'));
        dir.write("store/new", std::string(100, 'n'));
        // Sets the access and modification times to 1,000 seconds after the epoch, so that this
        // file is the older one however quickly both were written.
        struct timespec times[2] = {{1000, 0}, {1000, 0}};
        ::utimensat(AT_FDCWD, dir.file("store/old").c_str(), times, 0);
        EXPECT_FALSE(cache.clearDiskCacheForSize(10000)) << "more than the capacity";
        // 300 is within the capacity of 4,096, but the store holds only 200 bytes. The request is
        // refused before any file is deleted, as the usage afterwards shows.
        EXPECT_FALSE(cache.clearDiskCacheForSize(300)) << "more than the store holds";
        EXPECT_EQ(cache.currentDiskUsage(), 200u);
        // Whole files are removed: asking for 50 bytes takes the old file of 100 and leaves the
        // new one.
        EXPECT_TRUE(cache.clearDiskCacheForSize(50));
        struct stat info;
        EXPECT_NE(::stat(dir.file("store/old").c_str(), &info), 0);
        EXPECT_EQ(::stat(dir.file("store/new").c_str(), &info), 0);
        // With 100 bytes left in the store, 4,096 - 100 = 3,996 is the largest size that still
        // fits.
        EXPECT_TRUE(cache.canFitInDisk(3996));
        EXPECT_FALSE(cache.canFitInDisk(3997));
    }
}
