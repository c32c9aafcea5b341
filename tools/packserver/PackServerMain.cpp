// pondle_packserver: serves the downloadable content packs the build made, on 127.0.0.1, until it is stopped.
//
//   pondle_packserver --packs DIR [--port N]
//
// The game downloads from it with PONDLE_ASSET_SERVER=http://127.0.0.1:<port>/vant/api/ (the line it prints).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

#include "PackServer.h"

namespace
{
    volatile std::sig_atomic_t gStop = 0;

    void onSignal(int) { gStop = 1; }

    int usage()
    {
        std::fprintf(stderr, "usage: pondle_packserver --packs DIR [--port N]\n");
        return 2;
    }
}

int main(int argc, char** argv)
{
    std::string packs;
    int port = 8765;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--packs")
            packs = argv[i + 1];
        else if (arg == "--port")
            port = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    if (packs.empty() || argc % 2 == 0 || port < 0 || port > 65535)
        return usage();
    PondleTools::PackServer server(packs, std::cerr);
    if (!server.start(port))
        return 1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("Serving the packs of %s: PONDLE_ASSET_SERVER=http://127.0.0.1:%d/vant/api/\n", packs.c_str(),
                server.port());
    std::fflush(stdout);
    while (!gStop)
        ::pause();
    server.stop();
    return 0;
}
