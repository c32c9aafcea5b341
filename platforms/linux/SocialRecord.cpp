/*
 * Plays the part of a social network on the local machine: login always succeeds, posts are kept
 * in mPosts and nothing is sent anywhere. Each call that takes a handler runs it before returning,
 * so callers must be ready for the answer inside their own call. makeActiveSession() notes the
 * wanted permissions, and openActiveSession() then grants them.
 */
#include <Pondle/Platform/SocialRecord.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "SocialRecord";
        /// The local token never runs out (2100-01-01).
        const long long kTokenExpiry = 4102444800LL;
    }

    const char* const SocialRecord::LOCAL_TOKEN = "local";

    // The list replaces the one before it but grants nothing until the session opens. The state
    // tells the caller whether a login is already in place.
    SocialNetworkClient::SessionState SocialRecord::makeActiveSession(const std::vector<std::string>& permissions)
    {
        mSessionPermissions = permissions;
        return mLoggedIn ? SESSION_CREATED_TOKEN_LOADED : SESSION_CREATED;
    }

    bool SocialRecord::openActiveSession(bool, SessionHandler handler)
    {
        mLoggedIn = true;
        // Opening again adds only what is absent: holding "a" and asking for "a" and "b" leaves
        // "a", "b".
        for (const std::string& permission : mSessionPermissions)
            if (std::find(mPermissions.begin(), mPermissions.end(), permission) == mPermissions.end())
                mPermissions.push_back(permission);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "local player logged in\n");
        handler(SESSION_OPEN, nullptr);
        return true;
    }

    void SocialRecord::openActiveSessionFromToken(const TokenData&, SessionHandler handler)
    {
        // The token's content is not looked at; it opens a session like any other login.
        openActiveSession(false, handler);
    }

    void SocialRecord::requestNewPublishPermissions(const std::vector<std::string>& permissions,
                                                    PermissionHandler handler)
    {
        if (!mGrantsPublishing)
        {
            // The error lives on this stack frame, so the handler may use the pointer only while
            // it runs.
            Error refused;
            refused.description = "the player refused";
            refused.userCancelled = true;
            handler(&refused);
            return;
        }
        mPermissions.insert(mPermissions.end(), permissions.begin(), permissions.end());
        handler(nullptr);
    }

    SocialNetworkClient::TokenData SocialRecord::activeSessionToken() const
    {
        return mLoggedIn ? TokenData{LOCAL_TOKEN, kTokenExpiry} : TokenData();
    }

    void SocialRecord::closeActiveSession()
    {
        // mSessionPermissions stays, so the next openActiveSession() grants the same list again.
        // Recorded posts stay too.
        mLoggedIn = false;
        mPermissions.clear();
    }

    void SocialRecord::logout(std::function<void()> loggedOut)
    {
        closeActiveSession();
        loggedOut();
    }

    void SocialRecord::startRequest(const std::string& graphPath, const Parameters& parameters,
                                    const std::string& method, RequestHandler handler)
    {
        // Reads find an empty list, {"data": []}, whatever the path; only a POST is recorded.
        if (method != "POST")
        {
            const nlohmann::json empty = {{"data", nlohmann::json::array()}};
            handler(&empty, nullptr);
            return;
        }
        mPosts.push_back({graphPath, parameters});
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "post %zu on %s\n", mPosts.size(), graphPath.c_str());
        // The id is the count after the post was added: the first post in an empty record answers
        // {"id": "1"}, the next "2".
        const nlohmann::json answer = {{"id", std::to_string(mPosts.size())}};
        handler(&answer, nullptr);
    }

    void SocialRecord::showDialog(const std::string& name, const Parameters*)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "no %s dialog on this machine\n", name.c_str());
    }
}
