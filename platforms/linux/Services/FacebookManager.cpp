// The social manager's session: creation, login, permissions, logout and the token record.
#include <Pondle/Platform/Services/FacebookManager.h>

#include <algorithm>
#include <ctime>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Social";
    }

    const char* const FacebookManager::READ_PERMISSION = "user_photos";
    const char* const FacebookManager::PUBLISH_PERMISSION = "publish_actions";

    // The client may call the session handler while the body runs, so the delegate can hear of a
    // login before the constructor returns. An error that early is logged without an alert, as
    // setAlerts cannot have been called yet.
    FacebookManager::FacebookManager(const Configuration& configuration, SocialNetworkClient& client,
                                     SocialTokenStore& tokens, FacebookManagerDelegateProtocol* delegate)
        : mConfiguration(configuration), mClient(client), mTokens(tokens), mDelegate(delegate)
    {
        // The load in the second branch just tests whether a record can be read;
        // decodeAccessTokens loads it again and opens the session from it.
        SocialTokenRecord record;
        if (mClient.makeActiveSession({}) == SocialNetworkClient::SESSION_CREATED_TOKEN_LOADED)
            loginTryPermissions(nullptr);
        else if (mTokens.load(record))
            decodeAccessTokens();
        // The copied or decoded token decides here. A login still waiting for its answer leaves
        // the flag false until handleLoggedIn sets it.
        mIsLoggedIn = _isSessionValid();
        mRequests.clear();
    }

    // The expiry counts in seconds since the epoch and must lie strictly in the future: at now =
    // 1000, an expiry of 1001 is valid and 1000 is not.
    bool FacebookManager::_isSessionValid() const
    {
        return !mFacebook.token.empty() && mFacebook.expiry > static_cast<long long>(std::time(nullptr));
    }

    void FacebookManager::_copyTokenFromActiveSession()
    {
        mFacebook = mClient.activeSessionToken();
    }

    // The handler holds a plain this, so the manager must still exist whenever the client calls
    // it.
    SocialNetworkClient::SessionHandler FacebookManager::_sessionHandler()
    {
        return [this](SocialNetworkClient::SessionState state, const SocialNetworkClient::Error* error) {
            sessionStateChanged(state, error);
        };
    }

    void FacebookManager::authenticateSession()
    {
        mIsLoggedIn = _isSessionValid();
        // If the record stayed, the next constructor could find it and open a session from a token
        // that has already expired.
        if (!mIsLoggedIn)
            mTokens.remove();
    }

    void FacebookManager::loginTryPermissions(const std::vector<std::string>* permissions)
    {
        // With no list given, or with a system account, the read permission alone is requested and
        // a given list is ignored.
        if (!permissions || mClient.systemAccountAvailable())
        {
            openActiveSessionWithPermissions({READ_PERMISSION}, true, true, true);
            return;
        }
        // Copied because the read permission may have to be added: {"a"} becomes {"a",
        // "user_photos"}, while a list that already has it is used unchanged.
        std::vector<std::string> list = *permissions;
        if (std::find(list.begin(), list.end(), READ_PERMISSION) == list.end())
            list.push_back(READ_PERMISSION);
        openActiveSessionWithPermissions(list, true, false, false);
    }

    bool FacebookManager::openActiveSessionWithPermissions(const std::vector<std::string>& permissions,
                                                           bool allowLoginUI, bool allowSystemAccount, bool)
    {
        if (!allowLoginUI && !mClient.hasCachedToken(permissions))
            return false;
        mClient.makeActiveSession(permissions);
        return mClient.openActiveSession(allowSystemAccount, _sessionHandler());
    }

    void FacebookManager::sessionStateChanged(SocialNetworkClient::SessionState state,
                                              const SocialNetworkClient::Error* error)
    {
        // An open state that comes with an error skips both this branch and the closed one, so the
        // session is kept and the error is just reported.
        if (state == SocialNetworkClient::SESSION_OPEN && !error)
        {
            handleLoggedIn();
            return;
        }
        if (state == SocialNetworkClient::SESSION_CLOSED || state == SocialNetworkClient::SESSION_CLOSED_LOGIN_FAILED)
        {
            handleLoggedOut();
            mClient.closeActiveSession();
        }
        if (!error)
            return;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Error: %s\n", error->description.c_str());
        if (mAlerts)
        {
            ShellAlerts::Alert alert;
            alert.title = "Error";
            alert.message = error->description;
            alert.buttons = {"OK"};
            mAlerts->show(std::move(alert));
        }
    }

    void FacebookManager::requestPublishPermissions()
    {
        loginWithPermissions({PUBLISH_PERMISSION});
    }

    void FacebookManager::loginWithPermissions(const std::vector<std::string>& permissions)
    {
        // The answer may come during this call or later, so the lambda does the follow-up itself.
        // It reads mDelegate at that moment, so a delegate set in between is the one told.
        mClient.requestNewPublishPermissions(permissions, [this](const SocialNetworkClient::Error* error) {
            if (!error)
            {
                fbPermissionsGained();
                return;
            }
            handleLoginNotCompleted(error->userCancelled);
            if (mDelegate)
                mDelegate->reauthorizationFailed(error->userCancelled);
        });
        _copyTokenFromActiveSession();
    }

    void FacebookManager::logout()
    {
        mClient.logout([this] { handleLoggedOut(); });
        mClient.closeActiveSession();
        mFacebook = SocialNetworkClient::TokenData();
        // Made last, because closeActiveSession would otherwise close it; the client is left with
        // a new session that asks for no permissions.
        mClient.makeActiveSession({});
    }

    // The answer comes from the client's current permission list, not from mHasPublishPermissions.
    // The joined text serves the log alone, for example "user_photos, publish_actions".
    bool FacebookManager::hasPublishPermissions() const
    {
        const std::vector<std::string> permissions = mClient.activeSessionPermissions();
        std::string list;
        for (const std::string& permission : permissions)
            list += (list.empty() ? "" : ", ") + permission;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "permissions are: (%s)\n", list.c_str());
        return std::find(permissions.begin(), permissions.end(), PUBLISH_PERMISSION) != permissions.end();
    }

    bool FacebookManager::handleURL(const std::string& url)
    {
        return mClient.handleOpenURL(url);
    }

    void FacebookManager::handleLoggedIn()
    {
        mIsLoggedIn = true;
        // Copied before the delegate is told, so that a postImageToWall made from loginSuccess
        // already uses the new token.
        _copyTokenFromActiveSession();
        if (mDelegate)
            mDelegate->loginSuccess();
    }

    void FacebookManager::fbPermissionsGained()
    {
        // encodeAccessTokens writes what mFacebook holds, so the copy has to come first or the old
        // token would be stored.
        _copyTokenFromActiveSession();
        encodeAccessTokens();
        if (mDelegate)
            mDelegate->permissionsSuccess();
    }

    void FacebookManager::handleLoginNotCompleted(bool cancelled)
    {
        if (!_isSessionValid())
            return;
        mIsLoggedIn = false;
        if (mDelegate)
            mDelegate->loginFailed(cancelled);
    }

    void FacebookManager::handleLoggedOut()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "[FacebookManager] fbDidLogout\n");
        // State and record are settled before the delegate is called, so IsLoggedIn already
        // answers false inside logoutSuccess.
        mIsLoggedIn = false;
        mHasPublishPermissions = false;
        mTokens.remove();
        if (mDelegate)
            mDelegate->logoutSuccess();
    }

    bool FacebookManager::encodeAccessTokens()
    {
        if (!mIsLoggedIn)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "not logged in, so don't write access tokens\n");
            return false;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Writing access tokens to '%s'\n",
                                mTokens.location().c_str());
        SocialTokenRecord record;
        record.accessToken = mFacebook.token;
        record.expiryDate = mFacebook.expiry;
        record.hasPublishPermissions = mHasPublishPermissions;
        return mTokens.store(record);
    }

    void FacebookManager::decodeAccessTokens()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Loading access tokens from file '%s'\n",
                                mTokens.location().c_str());
        SocialTokenRecord record;
        if (!mTokens.load(record))
            return;
        mFacebook.token = record.accessToken;
        mFacebook.expiry = record.expiryDate;
        mClient.openActiveSessionFromToken(mFacebook, _sessionHandler());
    }
}
