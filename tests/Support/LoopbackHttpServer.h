#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PondleTest
{
    /// A small HTTP/1.1 server on 127.0.0.1 for the service clients' tests: GET, POST and HEAD, one connection
    /// a request, each on a thread of its own. A test sets the reply of each path (status, body, headers, a
    /// delay before the body, no Content-Length, or a body without end) and reads back every request it
    /// received and how much body it sent.
    class LoopbackHttpServer
    {
    public:
        struct Reply
        {
            int status = 200;
            std::string body;
            std::map<std::string, std::string> headers;
            int delayMilliseconds = 0;  ///< waited after the headers, before the body
            bool omitLength = false;    ///< no Content-Length: the body ends when the connection closes
            /// No Content-Length, and the body sent again and again until the client hangs up (or kEndlessLimit).
            bool endless = false;
        };

        /// The most an endless body sends before the server ends it itself.
        static const std::size_t kEndlessLimit = 256u << 20;

        struct Request
        {
            std::string method;
            std::string path;
            std::map<std::string, std::string> headers; ///< names in lower case
            std::string body;
        };

        /// Listens on a free port of 127.0.0.1; port() is 0 when that failed.
        LoopbackHttpServer();
        /// Stops listening and waits for the connections' threads.
        ~LoopbackHttpServer();

        void setReply(const std::string& path, const Reply& reply);
        /// "http://127.0.0.1:<port>" + path.
        std::string url(const std::string& path) const;
        int port() const { return mPort; }
        /// Every request received so far, in the order they arrived.
        std::vector<Request> requests();
        /// The bytes of body the clients took so far, over every request.
        std::size_t bodyBytesSent() const { return mBodyBytesSent; }

    private:
        void _accept();
        void _serve(int connection);
        void _sendBody(int connection, const Reply& reply);

        int mListener = -1;
        int mPort = 0;
        std::atomic<bool> mStopping{false};
        std::atomic<std::size_t> mBodyBytesSent{0};
        std::mutex mLock;
        std::map<std::string, Reply> mReplies;
        std::vector<Request> mRequests;
        std::vector<std::thread> mConnections;
        std::thread mAcceptor;
    };
}
