#include "LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PondleTest
{
    namespace
    {
        const char* reason(int status)
        {
            switch (status)
            {
            case 200: return "OK";
            case 304: return "Not Modified";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
            }
        }

        // Header names are case-insensitive, so they are stored in lower case. The unsigned char
        // cast is needed because tolower() is undefined for negative values.
        std::string lower(std::string text)
        {
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        }

        // The bytes the peer took; fewer than `length` once it hung up.
        std::size_t sendAll(int connection, const char* bytes, std::size_t length)
        {
            std::size_t sent = 0;
            while (sent < length)
            {
                // send() may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed
                // peer into an error return instead of a SIGPIPE that would end the test program.
                const ssize_t n = ::send(connection, bytes + sent, length - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            return sent;
        }

        // Reads one request: its head, then a body of the Content-Length it gives.
        bool readRequest(int connection, LoopbackHttpServer::Request& request)
        {
            std::string data;
            char chunk[4096];
            std::size_t headEnd = std::string::npos;
            while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            {
                const ssize_t n = ::recv(connection, chunk, sizeof(chunk), 0);
                // Fails when the peer closes before the blank line, or when more than 1 MiB has
                // arrived without one.
                if (n <= 0 || data.size() > (1u << 20))
                    return false;
                data.append(chunk, static_cast<std::size_t>(n));
            }
            const std::string head = data.substr(0, headEnd);
            std::size_t lineEnd = head.find("\r\n");
            const std::string requestLine = head.substr(0, lineEnd);
            const std::size_t firstSpace = requestLine.find(' ');
            const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
            request.method = requestLine.substr(0, firstSpace);
            // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so this takes 4 characters from
            // index 4: "/a?b".
            request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
            // lineEnd stands on the CR LF before the next header line, hence the + 2 to step over
            // it. Lines without a colon are skipped, and a repeated name keeps its last value.
            while (lineEnd != std::string::npos && lineEnd < head.size())
            {
                const std::size_t next = head.find("\r\n", lineEnd + 2);
                const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos)
                {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    request.headers[lower(line.substr(0, colon))] = value;
                }
                lineEnd = next;
            }
            // The last recv() may have brought in part of the body along with the head, so reading
            // goes on from what is already there.
            request.body = data.substr(headEnd + 4);
            const auto length = request.headers.find("content-length");
            const std::size_t wanted = length == request.headers.end() ? 0 : std::stoul(length->second);
            while (request.body.size() < wanted)
            {
                const ssize_t n = ::recv(connection, chunk, sizeof(chunk), 0);
                if (n <= 0)
                    return false;
                request.body.append(chunk, static_cast<std::size_t>(n));
            }
            return true;
        }
    }

    LoopbackHttpServer::LoopbackHttpServer()
    {
        mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port was left at 0, so the system picks a free one and getsockname() reads it back.
        // If a step fails the constructor returns without starting the thread, which the
        // destructor allows for.
        if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListener, 16) != 0 ||
            ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
        mAcceptor = std::thread(&LoopbackHttpServer::_accept, this);
    }

    LoopbackHttpServer::~LoopbackHttpServer()
    {
        // The order matters. Once the acceptor is joined nothing polls the listener, so it can be
        // closed, and nothing adds to mConnections, so it can be walked without the lock.
        mStopping = true;
        if (mAcceptor.joinable())
            mAcceptor.join();
        if (mListener >= 0)
            ::close(mListener);
        for (std::thread& connection : mConnections)
            connection.join();
    }

    void LoopbackHttpServer::setReply(const std::string& path, const Reply& reply)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mReplies[path] = reply;
    }

    std::string LoopbackHttpServer::url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

    std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mRequests;
    }

    void LoopbackHttpServer::_accept()
    {
        while (!mStopping)
        {
            pollfd waiting{mListener, POLLIN, 0};
            // The 20 ms timeout lets the loop notice mStopping while no client connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // A new thread that reaches its own lock in _serve() waits until this guard is
            // released. Finished threads stay in the list until the destructor joins them.
            std::lock_guard<std::mutex> guard(mLock);
            mConnections.emplace_back(&LoopbackHttpServer::_serve, this, connection);
        }
    }

    void LoopbackHttpServer::_serve(int connection)
    {
        Request request;
        if (!readRequest(connection, request))
        {
            ::close(connection);
            return;
        }
        Reply reply;
        // Stands when no reply was set for the path.
        reply.status = 404;
        {
            std::lock_guard<std::mutex> guard(mLock);
            // Recorded before a byte of the answer goes out, so a client that has its reply will
            // find its request in requests().
            mRequests.push_back(request);
            // The lookup ignores the query, so "/a?b" finds the reply for "/a", while the recorded
            // request keeps the full path. The reply is copied so that slow sending happens
            // outside the lock.
            const std::string path = request.path.substr(0, request.path.find('?'));
            auto found = mReplies.find(path);
            if (found != mReplies.end())
                reply = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        for (const auto& header : reply.headers)
            head += header.first + ": " + header.second + "\r\n";
        // Without a length the client has to read until the connection closes.
        if (!reply.omitLength && !reply.endless)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        sendAll(connection, head.data(), head.size());
        // These answers carry no body, though the head may still give its length.
        if (request.method != "HEAD" && reply.status != 304)
            _sendBody(connection, reply);
        ::shutdown(connection, SHUT_WR);
        ::close(connection);
    }

    void LoopbackHttpServer::_sendBody(int connection, const Reply& reply)
    {
        // The body in pieces, so that a delay leaves a transfer running and a cancel can reach it; it stops
        // when the client hangs up.
        const int pieces = reply.delayMilliseconds > 0 ? 10 : 1;
        // The + 1 keeps a piece from being empty when the body is shorter than the number of
        // pieces. A delayed body of 1,000 bytes goes out as nine pieces of 101 and one of 91.
        const std::size_t pieceLength = reply.body.size() / static_cast<std::size_t>(pieces) + 1;
        // An empty body gives 0 even when endless, which also keeps the modulo below from dividing
        // by zero.
        const std::size_t total = reply.body.empty() ? 0 : reply.endless ? kEndlessLimit : reply.body.size();
        for (std::size_t sent = 0; sent < total && !mStopping;)
        {
            // The delay is shared among ten pieces, so 500 ms becomes 50 ms before each; an
            // endless reply goes on pausing like this for every piece.
            if (reply.delayMilliseconds > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMilliseconds / pieces));
            const std::size_t at = sent % reply.body.size();
            // An endless reply repeats the body, and a piece stops at the body's end so that the
            // next one starts again from offset 0.
            const std::size_t length = std::min({pieceLength, total - sent, reply.body.size() - at});
            const std::size_t taken = sendAll(connection, reply.body.data() + at, length);
            // Counts bytes handed to the socket, including those of a piece cut short, so it is
            // updated before the early return.
            mBodyBytesSent += taken;
            sent += taken;
            if (taken < length)
                return;
        }
    }
}
