#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <Pondle/Platform/Services/SocialNetworkClient.h>

namespace Pondle
{
    class ShellAlerts;
    class SocialTokenStore;

    /// What the social manager reports; every operation is optional (the defaults do nothing).
    class FacebookManagerDelegateProtocol
    {
    public:
        virtual ~FacebookManagerDelegateProtocol() = default;

        virtual void permissionsSuccess() {}
        virtual void reauthorizationFailed(bool /*cancelled*/) {}
        virtual void loginSuccess() {}
        virtual void loginFailed(bool /*cancelled*/) {}
        virtual void logoutSuccess() {}
        /// A request of `requestType` answered with `results` (a JSON array of objects).
        virtual void requestSuccessful(int /*requestType*/, const nlohmann::json& /*results*/) {}
        virtual void requestFailed(int /*requestType*/, const SocialNetworkClient::Error* /*error*/) {}
    };

    /// The shell's social-network manager: the session, login and permission flows, the stored access token
    /// and every request the game makes, with results reported to its delegate. Main thread only; queries are
    /// posted to the main queue (runMainQueue) and start after the current call returns.
    class FacebookManager
    {
    public:
        /// The kinds of request, as kept in the request map and handed to the delegate.
        enum RequestType
        {
            RT_Albums = 0,
            RT_Photos = 1,
            RT_PhotoLikes = 2,
            RT_Like = 3,
            RT_PhotoUpload = 4,
            RT_OpenGraphAction = 5,
            RT_AlbumByName = 6,
            RT_PhotoByCaption = 7,
            RT_NewsFeedPost = 8
        };

        /// The configuration values of the social network (none is written in the code).
        struct Configuration
        {
            std::string appID;
            std::string appSecret;    ///< kept; no operation uses it
            std::string appNamespace; ///< the Open Graph namespace
            std::string urlSuffix;    ///< the URL-scheme suffix
            std::string objectBaseAddress; ///< base of the Open Graph object pages, ending in "/pqx"
            std::string siteAddress;  ///< the address of postImageToNewsFeed
        };

        static const char* const READ_PERMISSION;    ///< "user_photos"
        static const char* const PUBLISH_PERMISSION; ///< "publish_actions"

        /// The manager: a new active session; a cached token logs in at once, else a stored record restores the
        /// session. `client`, `tokens` and `delegate` are not owned and must outlive the manager.
        FacebookManager(const Configuration& configuration, SocialNetworkClient& client, SocialTokenStore& tokens,
                        FacebookManagerDelegateProtocol* delegate);

        // ---- session ----

        /// Logged in while the legacy session is valid; otherwise the stored record goes.
        void authenticateSession();
        /// The login (Algorithms of the login): the read permission, with the given list only without the
        /// platform's account.
        void loginTryPermissions(const std::vector<std::string>* permissions);
        /// A new active session with `permissions`, opened; false, leaving the session, when no login interface
        /// is allowed and no token is cached.
        bool openActiveSessionWithPermissions(const std::vector<std::string>& permissions, bool allowLoginUI,
                                              bool allowSystemAccount, bool isRead);
        /// Asks for the publish permission.
        void requestPublishPermissions();
        /// Asks the active session for publish `permissions`.
        void loginWithPermissions(const std::vector<std::string>& permissions);
        /// Logs out and starts a fresh session.
        void logout();
        /// Whether the active session holds the publish permission.
        bool hasPublishPermissions() const;
        /// The active session's handling of a URL coming back from the login.
        bool handleURL(const std::string& url);
        bool IsLoggedIn() const { return mIsLoggedIn; }
        void setDelegate(FacebookManagerDelegateProtocol* delegate) { mDelegate = delegate; }
        /// Where a session error is shown to the player ("Error", its description, "OK"); not owned, null for
        /// the log alone.
        void setAlerts(ShellAlerts* alerts) { mAlerts = alerts; }

        // ---- requests ----

        void fetchAlbums(const std::string& ownerID);
        void fetchPhotos(const std::string& albumID);
        void getLikesForItem(const std::string& objectID);
        void likeItem(const std::string& objectID);
        /// `image` holds the picture's encoded bytes.
        void postImageToWall(const std::string& image, const std::string& message = std::string());
        void publishActionWithType(const std::string& actionType, const std::string& objectType,
                                   const std::string& objectID, const std::string& locale);
        void publishActionWithType(const std::string& actionType, const std::string& objectType,
                                   const std::string& objectTitle, const std::string& redirectPhotoID,
                                   const std::string& locale, const std::string& imageURL);
        void publishActionWithURL(const std::string& url, const std::string& actionType,
                                  const std::string& objectType, const std::string& imageURL);
        void fetchAlbumByName(const std::string& name, const std::string& ownerID);
        void fetchPhotoByIndex(const std::string& indexText, const std::string& albumID);
        void postImageToNewsFeed(const std::string& objectID);
        /// Posts a query of `type` on the graph path `text` to the main queue.
        void makeFQLQuery(const std::string& text, int type);
        /// Dialog 0 "feed", 1 "oauth", 2 "apprequests"; any other type is logged and does nothing.
        void createDialogOfType(int type, const SocialNetworkClient::Parameters* parameters);
        /// Starts what was posted to the main queue; call once a frame.
        void runMainQueue();
        /// Two lower-case hexadecimal digits per byte.
        static std::string getHexStringFromData(const std::string& bytes);
        /// The requests in flight: key -> request type.
        const std::map<std::string, int>& getRequests() const { return mRequests; }

        // ---- the library's callbacks ----

        void handleLoggedIn();
        void fbPermissionsGained();
        void handleLoginNotCompleted(bool cancelled);
        void handleLoggedOut();
        void sessionStateChanged(SocialNetworkClient::SessionState state, const SocialNetworkClient::Error* error);
        void handleRequestLoaded(const std::string& key, const nlohmann::json& result);
        void handleRequestFailed(const std::string& key, const SocialNetworkClient::Error* error);

        // ---- the token record ----

        /// Stores the legacy client's token, expiry and mHasPublishPermissions; false while logged out.
        bool encodeAccessTokens();
        /// Restores the legacy client's token from the record and opens the session from it.
        void decodeAccessTokens();

    private:
        bool _isSessionValid() const;
        void _copyTokenFromActiveSession();
        void _send(const std::string& graphPath, const SocialNetworkClient::Parameters& parameters,
                   const std::string& method, int type);
        void _postOpenGraphAction(const std::string& graphPath, const std::string& objectType,
                                  const std::string& objectURL);
        SocialNetworkClient::SessionHandler _sessionHandler();

        Configuration mConfiguration;
        SocialNetworkClient& mClient;
        SocialTokenStore& mTokens;
        FacebookManagerDelegateProtocol* mDelegate;
        ShellAlerts* mAlerts = nullptr;
        bool mHasPublishPermissions = false;
        bool mIsLoggedIn = false;
        /// The legacy client's token and expiry.
        SocialNetworkClient::TokenData mFacebook;
        std::map<std::string, int> mRequests;
        long long mNextRequest = 1;
        std::vector<std::function<void()>> mMainQueue;
    };
}
