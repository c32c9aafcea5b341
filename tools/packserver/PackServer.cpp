/*
 * Serves asset packs from a folder over HTTP to clients on the same machine. start opens the
 * listener and a thread in which _serve accepts connections one after another; _handle reads one
 * request from each, gets a Reply from answer, sends it and logs it. answer picks _catalogue or
 * _asset by the path, and both read the disk anew for each request, so a changed folder shows
 * without a restart. stop sets mStopping, wakes the thread and joins it before the listener is
 * closed. The caller's thread and the serving thread share the log, which a mutex guards.
 */
#include "PackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace PondleTools
{
    namespace
    {
        // Ends with a slash, so once answer has cut it off the rest begins at the request's name.
        const char* const kBase = "/vant/api/";
        /// A request's line and headers past this are no request of the game's.
        const std::size_t kMaxHeaderBytes = 16384;
        /// A client that sends nothing for this long is given up.
        const int kReceiveTimeoutSeconds = 5;

        // Builds a short text answer, used here for the errors. The content type stays at the
        // default of Reply.
        PackServer::Reply plain(int status, const std::string& text)
        {
            PackServer::Reply reply;
            reply.status = status;
            reply.body = text + "\n";
            return reply;
        }

        const char* reason(int status)
        {
            static const std::map<int, const char*> reasons = {{200, "OK"},
                                                               {400, "Bad Request"},
                                                               {404, "Not Found"},
                                                               {405, "Method Not Allowed"},
                                                               {500, "Internal Server Error"}};
            // A status without an entry still gets a valid status line, with the word "Error".
            const auto found = reasons.find(status);
            return found != reasons.end() ? found->second : "Error";
        }

        /// A name the catalogue can hold and the folder can store: letters, digits, '.', '_' and '-', not
        /// starting with '.', so that no name reaches outside the application's folder.
        bool isPlainName(const std::string& name)
        {
            if (name.empty() || name[0] == '.')
                return false;
            // The cast matters because std::isalnum is undefined for negative values, which bytes
            // above 127 have where char is signed.
            for (char c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                    return false;
            return true;
        }

        // Empty parts between separators are kept, but none follows a final one: "a//b" gives
        // three parts, "a/" gives one and empty text gives none. So answer ignores a single slash
        // at the end of a path.
        std::vector<std::string> split(const std::string& text, char separator)
        {
            std::vector<std::string> parts;
            std::string part;
            std::istringstream in(text);
            while (std::getline(in, part, separator))
                parts.push_back(part);
            return parts;
        }

        std::map<std::string, std::string> queryOf(const std::string& query)
        {
            // Cuts at the first equals sign, so "a=b=c" maps a to "b=c". Pairs without one are
            // skipped, the last of repeated keys wins, and percent escapes are not decoded.
            std::map<std::string, std::string> values;
            for (const std::string& pair : split(query, '&'))
            {
                const std::size_t equals = pair.find('=');
                if (equals != std::string::npos)
                    values[pair.substr(0, equals)] = pair.substr(equals + 1);
            }
            return values;
        }

        bool readFile(const std::string& path, std::string& bytes)
        {
            std::ifstream in(path, std::ios::binary);
            if (!in)
                return false;
            std::stringstream text;
            text << in.rdbuf();
            bytes = text.str();
            return true;
        }

        bool sendAll(int connection, const std::string& bytes)
        {
            std::size_t sent = 0;
            while (sent < bytes.size())
            {
                // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // connection closed by the client into an error return; otherwise SIGPIPE would
                // end the process.
                const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                sent += static_cast<std::size_t>(n);
            }
            return true;
        }
    }

    // The log is held by reference and written from the serving thread, so the stream must outlive
    // the server.
    PackServer::PackServer(std::string packsFolder, std::ostream& log) : mFolder(std::move(packsFolder)), mLog(log) {}

    // Needed because destroying a std::thread that is still joinable terminates the program.
    PackServer::~PackServer() { stop(); }

    // Port 0 lets the system pick a free port, which getsockname reads back into mPort. Call stop
    // before starting again: a second start would overwrite the listener and assign over a
    // joinable thread.
    bool PackServer::start(int port)
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Lets a restarted server bind its port while old connections on it are still in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        socklen_t length = sizeof(address);
        if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListener, 16) != 0 ||
            ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            // The message is built before the close below, which could change errno.
            _log(std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + ": " + std::strerror(errno));
            if (mListener >= 0)
                ::close(mListener);
            mListener = -1;
            return false;
        }
        mPort = ntohs(address.sin_port);
        // Must be cleared before the thread starts; after an earlier stop it is still true, and
        // _serve would return at once.
        mStopping = false;
        mThread = std::thread([this] { _serve(); });
        return true;
    }

    void PackServer::stop()
    {
        // A listener of -1 means not running, so a second stop, or one without a successful start,
        // does nothing.
        if (mListener < 0)
            return;
        // Set before the shutdown, so that the accept it wakes finds the flag already true.
        mStopping = true;
        // Wakes the accept: a listener shut down returns from it at once.
        ::shutdown(mListener, SHUT_RDWR);
        // Waits for the request in hand, where a silent client can hold a recv for the full
        // timeout. The listener is closed only afterwards, so its number can't be reused for
        // another descriptor while the thread still calls accept on it.
        if (mThread.joinable())
            mThread.join();
        ::close(mListener);
        mListener = -1;
    }

    void PackServer::_serve()
    {
        while (!mStopping)
        {
            const int connection = ::accept(mListener, nullptr, nullptr);
            if (connection < 0)
            {
                // An interrupted call or a client that gave up before being accepted is no reason
                // to end. Any other error ends the thread, as does stopping.
                if (mStopping || (errno != EINTR && errno != ECONNABORTED))
                    return;
                continue;
            }
            // The limit holds for each recv and not for the whole request. Connections are handled
            // one at a time, so without it one silent client would block all the others.
            timeval timeout{kReceiveTimeoutSeconds, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            _handle(connection);
            ::close(connection);
        }
    }

    void PackServer::_handle(int connection)
    {
        std::string head;
        char buffer[4096];
        // Searches everything received so far, so a blank line split between two reads is still
        // found. One read may carry head past the limit, by at most the buffer's 4096 bytes.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() <= kMaxHeaderBytes)
        {
            const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
            // Zero means the client closed its side, negative an error or the timeout. What has
            // arrived by then is judged below.
            if (n <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // A connection closed before a byte came (a client seeing whether the server is up) asked nothing.
        if (head.empty())
            return;
        const std::string line = head.substr(0, head.find("\r\n"));
        const std::vector<std::string> words = split(line, ' ');
        Reply reply;
        // The size is tested again because the last read can bring the blank line and pass the
        // limit at once.
        const bool complete = head.find("\r\n\r\n") != std::string::npos && head.size() <= kMaxHeaderBytes;
        // The count is checked first, which makes the indexes after it valid, and the empty test
        // guards the look at the first character.
        if (!complete || words.size() != 3 || words[2].compare(0, 5, "HTTP/") != 0 || words[1].empty() ||
            words[1][0] != '/')
            reply = plain(400, "malformed request: expected \"GET <path> HTTP/1.1\" and its headers");
        else
            reply = answer(words[0], words[1]);
        // A malformed request also gets here, so the count must be checked again. HEAD receives
        // the same headers as GET, with the length of the body it would have had, but no body.
        const bool headOnly = words.size() == 3 && words[0] == "HEAD";
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n" +
                               "Content-Type: " + reply.contentType + "\r\n" +
                               "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                               (reply.status == 405 ? "Allow: GET, HEAD\r\n" : "") + "Connection: close\r\n\r\n";
        if (!headOnly)
            response += reply.body;
        // The result is not used: the log line below tells what was answered, not whether it
        // arrived.
        sendAll(connection, response);
        _log("\"" + line.substr(0, 512) + "\" " + std::to_string(reply.status) + " " +
             std::to_string(reply.body.size()));
    }

    // Works on the two strings and the folder alone, without the socket. Names are checked here,
    // before the methods it calls put them into file paths.
    PackServer::Reply PackServer::answer(const std::string& method, const std::string& target) const
    {
        if (method != "GET" && method != "HEAD")
            return plain(405, "only GET and HEAD are served");
        const std::string base = kBase;
        if (target.compare(0, base.size(), base) != 0)
            return plain(404, "not an asset server path: it starts with " + base);
        const std::size_t question = target.find('?');
        // The base holds no question mark, so one that is found lies behind it and the subtraction
        // can't wrap. "/vant/api//listassets/demo?x=1" gives "/listassets/demo", and the step
        // below removes the slash in front.
        std::string path = target.substr(base.size(), question == std::string::npos ? std::string::npos
                                                                                    : question - base.size());
        // The game's download address holds two slashes after the base.
        if (!path.empty() && path[0] == '/')
            path.erase(0, 1);
        const auto query = queryOf(question == std::string::npos ? std::string() : target.substr(question + 1));
        const std::vector<std::string> parts = split(path, '/');
        // Starts at 1 because the first part is only compared with fixed words, while the others
        // may become folder names or be looked up in the catalogue.
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (!isPlainName(parts[i]))
                return plain(400, "malformed name in the path: " + parts[i].substr(0, 64));
        if (parts.size() == 2 && parts[0] == "listassets")
            return _catalogue(parts[1]);
        if (parts.size() == 3 && parts[0] == "downloadasset")
        {
            // A missing version becomes an empty string, which _asset takes as a match for any
            // version.
            const auto version = query.find("assetVersion");
            return _asset(parts[1], parts[2], version != query.end() ? version->second : std::string());
        }
        return plain(404, "unknown request: listassets/<app> and downloadasset/<app>/<asset> are served");
    }

    // The name goes into the path unchecked, so it must have passed isPlainName, as it has in
    // answer.
    PackServer::Reply PackServer::_catalogue(const std::string& app) const
    {
        Reply reply;
        if (!readFile(mFolder + "/" + app + "/catalogue.json", reply.body))
            return plain(404, "no packs for the application " + app);
        reply.status = 200;
        reply.contentType = "application/json";
        return reply;
    }

    PackServer::Reply PackServer::_asset(const std::string& app, const std::string& asset,
                                         const std::string& version) const
    {
        std::string text;
        if (!readFile(mFolder + "/" + app + "/catalogue.json", text))
            return plain(404, "no packs for the application " + app);
        // With exceptions turned off, broken JSON gives a discarded value. That is no object, so
        // the test below leaves entries null and the reply is 500.
        const nlohmann::json catalogue = nlohmann::json::parse(text, nullptr, false);
        const nlohmann::json* entries = nullptr;
        // Each key is tested before it is read, because operator[] on a const json object requires
        // the key to exist.
        if (catalogue.is_object() && catalogue.contains("result") && catalogue["result"].is_object() &&
            catalogue["result"].contains("data") && catalogue["result"]["data"].is_array())
            entries = &catalogue["result"]["data"];
        if (!entries)
            return plain(500, "the catalogue of " + app + " is not a catalogue");
        for (const nlohmann::json& entry : *entries)
        {
            // The object test comes first, since value throws on other types. The first match
            // wins, so without a version the order in the catalogue decides.
            if (!entry.is_object() || entry.value("asset", "") != asset ||
                (!version.empty() && entry.value("assetVersion", "") != version))
                continue;
            const std::string file = entry.value("fileName", "");
            Reply reply;
            // The file name comes from the catalogue and not from the request, so it gets the same
            // check here. A missing fileName becomes an empty string, which isPlainName refuses.
            if (!isPlainName(file) || !readFile(mFolder + "/" + app + "/" + file, reply.body))
                return plain(500, "the file of " + asset + " is missing");
            reply.status = 200;
            reply.contentType = "application/zip";
            return reply;
        }
        return plain(404, "no asset " + asset + (version.empty() ? "" : " of version " + version) + " in " + app);
    }

    void PackServer::_log(const std::string& line)
    {
        // start logs on the caller's thread and _handle on the serving one; the lock keeps their
        // lines from mixing.
        std::lock_guard<std::mutex> lock(mLogLock);
        mLog << "[packserver] " << line << std::endl;
    }
}
