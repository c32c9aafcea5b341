#pragma once

#include <string>

namespace Pondle
{
    /// Whether the asset server takes connections. This platform's network status comes from its routes, which
    /// say nothing about the one server downloads come from: without this look, a pack asked for while the server
    /// is down would wait out its screen's time-out instead of telling the player there is no connection.
    class AssetServerProbe
    {
    public:
        /// Milliseconds a connection may take to open.
        static const long CONNECT_TIMEOUT_MS = 1500;

        /// True when `baseUrl` (an http or https address) is empty, so that nothing is there to ask, or when a
        /// connection to its host and port opens in time; false otherwise.
        static bool answers(const std::string& baseUrl);
    };
}
