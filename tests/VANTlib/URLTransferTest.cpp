#include <VANTlib/URLTransfer.h>

#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"

using PondleTest::LoopbackHttpServer;

namespace
{
    struct Outcome
    {
        bool completed = false;
        long status = 0;
        std::string body;
        VANT::URLError error;
    };

    Outcome fetch(const std::string& url, std::uint64_t largestReply = 0)
    {
        Outcome outcome;
        VANT::URLRequest request;
        request.url = url;
        request.timeoutSeconds = 10.0;
        request.largestReply = largestReply;
        VANT::URLTransferEvents events;
        events.response = [&outcome](const VANT::HTTPURLResponse& response) { outcome.status = response.statusCode; };
        events.data = [&outcome](const char* bytes, std::size_t length) {
            outcome.body.append(bytes, length);
            return true;
        };
        outcome.completed = VANT::performURLTransfer(request, events, outcome.error);
        return outcome;
    }

    LoopbackHttpServer::Reply redirectTo(const std::string& location)
    {
        LoopbackHttpServer::Reply reply;
        reply.status = 302;
        reply.headers["Location"] = location;
        return reply;
    }

    TEST(URLTransferTest, AFewRedirectsAreFollowedAndTwoURLsRedirectingToEachOtherEndTheTransfer)
    {
        LoopbackHttpServer server;
        server.setReply("/hop1", redirectTo("/hop2"));
        server.setReply("/hop2", redirectTo(server.url("/end")));
        server.setReply("/end", LoopbackHttpServer::Reply{200, "done", {}, 0, false});
        const Outcome followed = fetch(server.url("/hop1"));
        EXPECT_TRUE(followed.completed);
        EXPECT_EQ(followed.status, 200);
        EXPECT_EQ(followed.body, "done");

        server.setReply("/ping", redirectTo("/pong"));
        server.setReply("/pong", redirectTo("/ping"));
        const std::size_t before = server.requests().size();
        const Outcome loop = fetch(server.url("/ping"));
        EXPECT_FALSE(loop.completed);
        EXPECT_EQ(loop.error.code, CURLE_TOO_MANY_REDIRECTS);
        EXPECT_EQ(server.requests().size() - before, static_cast<std::size_t>(1 + VANT::kMostRedirects));
    }

    TEST(URLTransferTest, AReplyPastItsLargestLengthStopsTheTransferAtOnce)
    {
        const struct
        {
            const char* what;
            std::size_t bodyLength;
            bool omitLength;
            int delayMilliseconds;
            std::size_t taken;
        } cases[] = {
            {"exactly the largest", 150, false, 0, 150},
            {"a longer length announced", 151, false, 0, 0},
            // Sent slowly in ten pieces, so that a transfer that went on would take a second.
            {"a longer body without a length", 1u << 20, true, 1000, 0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            LoopbackHttpServer server;
            server.setReply("/body", LoopbackHttpServer::Reply{200, std::string(c.bodyLength, 'b'), {},
                                                               c.delayMilliseconds, c.omitLength});
            const Outcome outcome = fetch(server.url("/body"), 150);
            EXPECT_EQ(outcome.body.size(), c.taken);
            EXPECT_EQ(outcome.completed, c.taken == c.bodyLength);
            if (!outcome.completed)
            {
                EXPECT_EQ(outcome.error.code, CURLE_FILESIZE_EXCEEDED);
                EXPECT_EQ(outcome.error.description, "the reply is larger than 150 bytes");
            }
            if (c.delayMilliseconds > 0)
            {
                EXPECT_LT(server.bodyBytesSent(), c.bodyLength / 2) << "the client hung up";
            }
        }
    }
}
