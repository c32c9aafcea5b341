#include <ReferralStore/lib/ZVNReferralStoreWebView.h>

#include <spawn.h>
#include <sys/wait.h>

#include <Kelvane/Core/Logger.h>
#include <ReferralStore/lib/ZVNReferralStoreUtility.h>

extern char** environ;

namespace ZVN
{
    void XdgURLOpener::openURL(const std::string& url)
    {
        // Only web addresses leave the game, so a page cannot have a file or a program opened.
        if (!ZVNReferralStoreUtility::validateUrl(url))
            return;
        const char* program = "xdg-open";
        char* const argv[] = {const_cast<char*>(program), const_cast<char*>(url.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        {
            Kelvane::Logger::printf("ReferralStore", Kelvane::Logger::WARN, "Could not start the system's browser\n");
            return;
        }
        int status = 0;
        ::waitpid(child, &status, WNOHANG);
    }
}
