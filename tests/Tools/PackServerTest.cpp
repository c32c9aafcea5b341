// The pack server over a real loopback connection: the built catalogue and archives as the asset client asks for
// them, each malformed or unknown request answered with its own status, nothing outside the packs folder reachable,
// and a line a request in the log.
#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <PackServer.h>

namespace
{
    /// Sends `request` as it stands and returns the whole reply (the server closes each connection).
    std::string exchange(int port, const std::string& request)
    {
        const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(connection);
            return std::string();
        }
        ::send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(connection, SHUT_WR);
        std::string reply;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(connection, buffer, sizeof(buffer), 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        ::close(connection);
        return reply;
    }

    int statusOf(const std::string& reply)
    {
        return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0;
    }

    std::string bodyOf(const std::string& reply)
    {
        const std::size_t end = reply.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : reply.substr(end + 4);
    }

    std::string get(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

    const char* const kApp = "pqx-quartfull-orsolo-iap";

    class PackServerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(mServer.start(0)); }

        std::ostringstream mLog;
        PondleTools::PackServer mServer{PONDLE_PACKS_DIR, mLog};
    };
}

TEST_F(PackServerTest, ServesTheBuiltCatalogueAndEachArchiveItLists)
{
    const std::string list = exchange(mServer.port(), get(std::string("/vant/api/listassets/") + kApp +
                                                          "?deviceModel=ipad&language=ge&pageSize=1000&api=2"));
    ASSERT_EQ(statusOf(list), 200) << list;
    const nlohmann::json catalogue = nlohmann::json::parse(bodyOf(list));
    const nlohmann::json& entries = catalogue["result"]["data"];
    ASSERT_EQ(entries.size(), 2u);
    for (const nlohmann::json& entry : entries)
    {
        const std::string name = entry["asset"];
        // The client's download address, with its two slashes after the base.
        const std::string file = exchange(mServer.port(), get(std::string("/vant/api//downloadasset/") + kApp + "/" +
                                                              name + "?language=ge&assetVersion=1&api=2"));
        EXPECT_EQ(statusOf(file), 200) << name;
        EXPECT_EQ(bodyOf(file).size(), entry["fileSize"].get<std::size_t>()) << name;
        EXPECT_EQ(bodyOf(file).compare(0, 2, "PK"), 0) << name << " is a zip archive";
        EXPECT_EQ(entry["sha256"].get<std::string>().size(), 64u) << name;
    }
    const std::string head = exchange(mServer.port(), "HEAD /vant/api/listassets/" + std::string(kApp) +
                                                          " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(head), 200);
    EXPECT_EQ(bodyOf(head), "") << "a HEAD reply has no body";
}

TEST_F(PackServerTest, AnswersMalformedUnknownAndOutsideRequestsWithTheirStatusAndLogsEachOnOneLine)
{
    const struct
    {
        const char* request;
        int status;
    } cases[] = {
        {"NOT A REQUEST\r\n\r\n", 400},
        {"GET /vant/api/listassets/x\r\n\r\n", 400},                  // no protocol
        {"GET /vant/api/listassets/x HTTP/1.1\r\n", 400},             // headers never end
        {"POST /vant/api/listassets/pqx-quartfull-orsolo-iap HTTP/1.1\r\n\r\n", 405},
        {"GET /etc/passwd HTTP/1.1\r\n\r\n", 404},
        {"GET /vant/api/listassets/../Packs HTTP/1.1\r\n\r\n", 400},
        {"GET /vant/api/listassets/..%2f..%2fetc HTTP/1.1\r\n\r\n", 400},
        {"GET /vant/api//downloadasset/pqx-quartfull-orsolo-iap/catalogue.json HTTP/1.1\r\n\r\n", 404},
        {"GET /vant/api//downloadasset/pqx-quartfull-orsolo-iap/CP_GOAT_ORSOLO?assetVersion=9 HTTP/1.1\r\n\r\n", 404},
        {"GET /vant/api/listassets/no-such-app HTTP/1.1\r\n\r\n", 404},
        {"GET /vant/api/listassets HTTP/1.1\r\n\r\n", 404},
    };
    for (const auto& c : cases)
    {
        const std::string reply = exchange(mServer.port(), c.request);
        EXPECT_EQ(statusOf(reply), c.status) << c.request;
        EXPECT_FALSE(bodyOf(reply).empty()) << c.request << ": the reply says what was wrong";
    }
    // A request past the size of any the game sends is refused without being read to its end.
    EXPECT_EQ(statusOf(exchange(mServer.port(), "GET /" + std::string(40000, 'a') + " HTTP/1.1\r\n\r\n")), 400);
    // A connection that asks nothing (the game seeing whether the server is up) gets nothing and no log line.
    exchange(mServer.port(), "");

    mServer.stop();
    std::istringstream lines(mLog.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        ++count;
    EXPECT_EQ(count, static_cast<int>(std::size(cases)) + 1) << mLog.str();
}
