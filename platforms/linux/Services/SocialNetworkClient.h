#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Pondle
{
    /// The client library of the social network that the social manager works through: one active session
    /// with permissions and token data, its login, requests on graph paths and dialogs. Answers may come at once
    /// or later, always on the main thread.
    class SocialNetworkClient
    {
    public:
        /// The states the library reports for a session.
        enum SessionState
        {
            SESSION_CREATED,
            SESSION_CREATED_TOKEN_LOADED, ///< made with a cached token
            SESSION_OPEN,
            SESSION_CLOSED,
            SESSION_CLOSED_LOGIN_FAILED
        };

        /// An error the library reports.
        struct Error
        {
            std::string description;
            bool userCancelled = false;
            /// The service's own answer, when the library could parse one: its error "type" and "code".
            bool hasParsedResponse = false;
            std::string responseType;
            int responseCode = 0;
        };

        /// A session's token text and expiry (seconds since 1970).
        struct TokenData
        {
            std::string token;
            long long expiry = 0;
        };

        using Parameters = std::map<std::string, std::string>;
        using SessionHandler = std::function<void(SessionState state, const Error* error)>;
        using PermissionHandler = std::function<void(const Error* error)>;
        /// A result (a JSON array or object) or an error; either may be null.
        using RequestHandler = std::function<void(const nlohmann::json* result, const Error* error)>;

        virtual ~SocialNetworkClient() = default;

        /// Whether the platform's own account for the network exists and can be used.
        virtual bool systemAccountAvailable() const = 0;
        /// Whether a new session with `permissions` would hold a cached token.
        virtual bool hasCachedToken(const std::vector<std::string>& permissions) const = 0;
        /// Makes a new session with `permissions` (audience everyone) the active one; its state.
        virtual SessionState makeActiveSession(const std::vector<std::string>& permissions) = 0;
        /// Opens the active session (with the platform's account when `useSystemAccount`, else the library's own
        /// login); `handler` gets the outcome. Whether the session is open right after the call.
        virtual bool openActiveSession(bool useSystemAccount, SessionHandler handler) = 0;
        /// Opens the active session from stored token data.
        virtual void openActiveSessionFromToken(const TokenData& token, SessionHandler handler) = 0;
        /// Asks the active session for further publish `permissions`.
        virtual void requestNewPublishPermissions(const std::vector<std::string>& permissions,
                                                  PermissionHandler handler) = 0;
        /// The active session's permissions.
        virtual std::vector<std::string> activeSessionPermissions() const = 0;
        /// The active session's token data (empty without one).
        virtual TokenData activeSessionToken() const = 0;
        /// Closes the active session, forgetting its token data; no session is active after.
        virtual void closeActiveSession() = 0;
        /// The active session's handling of a URL coming back from the login.
        virtual bool handleOpenURL(const std::string& url) = 0;
        /// The legacy client's logout; `loggedOut` runs when it is done.
        virtual void logout(std::function<void()> loggedOut) = 0;
        /// Sends a request on `graphPath` with `parameters` and the HTTP `method` ("GET", "POST").
        virtual void startRequest(const std::string& graphPath, const Parameters& parameters,
                                  const std::string& method, RequestHandler handler) = 0;
        /// Shows the dialog `name` ("feed", "oauth", "apprequests") with `parameters` (null for none).
        virtual void showDialog(const std::string& name, const Parameters* parameters) = 0;
    };
}
