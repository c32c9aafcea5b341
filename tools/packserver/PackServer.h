#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace PondleTools
{
    /// Serves the downloadable content packs of a packs folder over HTTP on 127.0.0.1 as the asset server does:
    /// "<base>listassets/<app>?..." answers the application's catalogue ("<folder>/<app>/catalogue.json") and
    /// "<base>/downloadasset/<app>/<asset>?..." the file the catalogue names for that asset, where the base is
    /// "/vant/api/". Nothing else of the folder is reachable: names come from the catalogue, never from the
    /// request. Requests are answered one at a time on the server's own thread, one connection each, and every
    /// request is logged on one line.
    class PackServer
    {
    public:
        /// The server of `packsFolder`, logging to `log` (which must outlive it).
        PackServer(std::string packsFolder, std::ostream& log);
        /// Stops serving.
        ~PackServer();
        PackServer(const PackServer&) = delete;
        PackServer& operator=(const PackServer&) = delete;

        /// Listens on 127.0.0.1 at `port` (0 for a free one); false, with a log line, when it cannot.
        bool start(int port);
        /// Stops listening and waits for the request being answered.
        void stop();
        /// The port listened on; 0 before start.
        int port() const { return mPort; }

        /// One answer: its status, content type and body.
        struct Reply
        {
            int status = 500;
            std::string contentType = "text/plain";
            std::string body;
        };
        /// The answer to a request of `method` for `target` (path and query, as on the request line).
        Reply answer(const std::string& method, const std::string& target) const;

    private:
        void _serve();
        void _handle(int connection);
        Reply _catalogue(const std::string& app) const;
        Reply _asset(const std::string& app, const std::string& asset, const std::string& version) const;
        void _log(const std::string& line);

        std::string mFolder;
        std::ostream& mLog;
        std::mutex mLogLock;
        int mListener = -1;
        int mPort = 0;
        std::atomic<bool> mStopping{false};
        std::thread mThread;
    };
}
