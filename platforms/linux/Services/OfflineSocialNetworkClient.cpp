/*
 * Answers each call that takes a handler by running it before returning, with a failed login, an
 * error or, for logout, plain completion, so the caller's flow ends instead of waiting. No state
 * is kept between calls. Handlers are called without a check, so they must not be empty.
 */
#include <Pondle/Platform/Services/OfflineSocialNetworkClient.h>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    const char* const OfflineSocialNetworkClient::OFFLINE_ERROR = "the social network is not available on this platform";

    namespace
    {
        SocialNetworkClient::Error offlineError()
        {
            SocialNetworkClient::Error error;
            error.description = OfflineSocialNetworkClient::OFFLINE_ERROR;
            return error;
        }
    }

    bool OfflineSocialNetworkClient::openActiveSession(bool, SessionHandler handler)
    {
        handler(SESSION_CLOSED_LOGIN_FAILED, nullptr);
        // The handler has already run when the caller sees this false.
        return false;
    }

    void OfflineSocialNetworkClient::openActiveSessionFromToken(const TokenData&, SessionHandler handler)
    {
        handler(SESSION_CLOSED_LOGIN_FAILED, nullptr);
    }

    void OfflineSocialNetworkClient::requestNewPublishPermissions(const std::vector<std::string>&,
                                                                  PermissionHandler handler)
    {
        // A local object: the pointer is good only during the handler, which must copy what it
        // wants to keep.
        const Error error = offlineError();
        handler(&error);
    }

    void OfflineSocialNetworkClient::logout(std::function<void()> loggedOut)
    {
        loggedOut();
    }

    void OfflineSocialNetworkClient::startRequest(const std::string&, const Parameters&, const std::string&,
                                                  RequestHandler handler)
    {
        const Error error = offlineError();
        handler(nullptr, &error);
    }

    void OfflineSocialNetworkClient::showDialog(const std::string& name, const Parameters*)
    {
        Kelvane::Logger::printf("Social", Kelvane::Logger::INFO, "no %s dialog: %s\n", name.c_str(), OFFLINE_ERROR);
    }
}
