#include <VANTlib/EasyURLDownloader.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLDownloaderNotifyProtocol.h>
#include <VANTlib/MainThreadQueue.h>

using PondleTest::LoopbackHttpServer;
using VANT::MainThreadQueue;

namespace
{
    class MemoryRecorder : public VANT::EasyURLDownloaderNotifyProtocol
    {
    public:
        void downloadForURLCompleteWithObject(const std::string&, const VANT::DownloadedObject& object,
                                              std::int64_t) override
        {
            objects.push_back(object);
            ++ended;
        }
        void downloadForURLFailedWithError(const std::string&, const VANT::URLError* error, std::int64_t) override
        {
            failedWithoutError += error == nullptr ? 1 : 0;
            ++ended;
        }
        std::vector<VANT::DownloadedObject> objects;
        int failedWithoutError = 0;
        int ended = 0;
    };

    class MemoryDownloadTest : public ::testing::Test
    {
    protected:
        MemoryDownloadTest()
        {
            MainThreadQueue::shared();
            cache = std::make_shared<VANT::EasyCache>(1 << 20, 1 << 20, dir.path());
            VANT::URLCache::setSharedURLCache(cache);
        }
        ~MemoryDownloadTest() override { VANT::URLCache::setSharedURLCache(nullptr); }

        bool waitFor(int count)
        {
            return MainThreadQueue::shared().drainUntil([this, count] { return recorder->ended >= count; }, 10.0);
        }

        LoopbackHttpServer server;
        PondleTest::TempDir dir;
        std::shared_ptr<VANT::EasyCache> cache;
        std::shared_ptr<MemoryRecorder> recorder = std::make_shared<MemoryRecorder>();
        VANT::EasyURLDownloader downloader;
    };

    TEST_F(MemoryDownloadTest, BodiesArriveAsTheirTypeAndABodyThatIsNoPropertyListFailsWithoutAnError)
    {
        const std::string png = PondleTest::encodePNG(2, 3, std::vector<Kelvane::Color>(6, Kelvane::Color(9, 8, 7, 255)));
        server.setReply("/icon.png", LoopbackHttpServer::Reply{200, png, {}, 0, false});
        server.setReply("/list.plist", LoopbackHttpServer::Reply{
                                           200, R"(<?xml version="1.0"?><plist version="1.0"><dict/></plist>)", {}, 0, false});
        server.setReply("/broken.plist", LoopbackHttpServer::Reply{200, "neither xml nor binary", {}, 0, false});
        downloader.startDownloading(server.url("/icon.png"), recorder, "IMAGE", true);
        ASSERT_TRUE(waitFor(1));
        downloader.startDownloading(server.url("/list.plist"), recorder, "DICTIONARY", true);
        ASSERT_TRUE(waitFor(2));
        downloader.startDownloading(server.url("/broken.plist"), recorder, "DICTIONARY", true);
        downloader.startDownloading(server.url("/broken.plist"), recorder, "CUSTOM", true);
        ASSERT_TRUE(waitFor(3));

        ASSERT_EQ(recorder->objects.size(), 2u);
        EXPECT_EQ(recorder->objects[0].image.width, 2);
        EXPECT_EQ(recorder->objects[0].image.height, 3);
        EXPECT_EQ(recorder->objects[0].image.rgba[0], 9);
        EXPECT_TRUE(recorder->objects[1].propertyList);
        EXPECT_EQ(recorder->failedWithoutError, 1) << "and a custom download delivers nothing";
    }

    TEST_F(MemoryDownloadTest, AStoredReplyAnswersACacheOnlyDownloadWithoutTheNetwork)
    {
        server.setReply("/data", LoopbackHttpServer::Reply{200, "fresh bytes", {}, 0, false});
        downloader.startDownloading(server.url("/data"), recorder);
        ASSERT_TRUE(waitFor(1));
        MainThreadQueue::shared().drainUntil([this] { return downloader.currentlyDownloading() == 0; }, 5.0);
        downloader.startDownloadingOnlyFromCache(server.url("/data"), recorder, "DATA");
        ASSERT_TRUE(waitFor(2));
        EXPECT_EQ(std::string(recorder->objects[1].data.begin(), recorder->objects[1].data.end()), "fresh bytes");
        EXPECT_EQ(server.requests().size(), 1u);
    }
}
