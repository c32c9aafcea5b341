#pragma once

#include <Pondle/Platform/Services/SocialNetworkClient.h>

namespace Pondle
{
    /// The social network on this platform: there is none. Nobody ever logs in, no token is cached, every
    /// request fails at once with an error and no dialog opens; nothing leaves the machine.
    class OfflineSocialNetworkClient : public SocialNetworkClient
    {
    public:
        /// The description of every error this client reports.
        static const char* const OFFLINE_ERROR;

        bool systemAccountAvailable() const override { return false; }
        bool hasCachedToken(const std::vector<std::string>&) const override { return false; }
        SessionState makeActiveSession(const std::vector<std::string>&) override { return SESSION_CREATED; }
        /// Reports a failed login at once.
        bool openActiveSession(bool useSystemAccount, SessionHandler handler) override;
        void openActiveSessionFromToken(const TokenData& token, SessionHandler handler) override;
        /// Fails at once (not as a cancellation).
        void requestNewPublishPermissions(const std::vector<std::string>& permissions,
                                          PermissionHandler handler) override;
        std::vector<std::string> activeSessionPermissions() const override { return {}; }
        TokenData activeSessionToken() const override { return TokenData(); }
        void closeActiveSession() override {}
        bool handleOpenURL(const std::string&) override { return false; }
        void logout(std::function<void()> loggedOut) override;
        /// Fails at once.
        void startRequest(const std::string& graphPath, const Parameters& parameters, const std::string& method,
                          RequestHandler handler) override;
        /// Logs that no dialog opens.
        void showDialog(const std::string& name, const Parameters* parameters) override;
    };
}
