/*
 * Login, permission and logout calls run their handler before they return, with the outcome set by
 * public flags, while startRequest merely queues a request whose handler runs when the test calls
 * answer. The client holds one current session, a token and a permission list, which the calls
 * that make, open, extend and close a session change in turn. The level-package store fills two
 * maps from JSON replies, and its lookups chain through them: pack name to album id, then album id
 * and level name to photo id. Counters and lists in the fakes keep what was called, for the test
 * to check.
 */
#pragma once

// A social network for tests: a client whose answers the test chooses and whose requests wait until the test
// answers them, a token store in memory, and a level-package store of a few albums and photos.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <Pondle/Platform/Services/LevelPackageStore.h>
#include <Pondle/Platform/Services/SocialNetworkClient.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>

namespace PondleTest
{
    class FakeSocialClient : public Pondle::SocialNetworkClient
    {
    public:
        struct Request
        {
            std::string graphPath;
            Parameters parameters;
            std::string method;
            RequestHandler handler;
        };

        bool systemAccountAvailable() const override { return systemAccount; }
        bool hasCachedToken(const std::vector<std::string>&) const override { return cachedToken; }
        // The new permissions replace the current ones, while `sessions` keeps the list of every
        // session made. The token is not set here, even when the state says one was loaded; that
        // waits for one of the open calls.
        SessionState makeActiveSession(const std::vector<std::string>& permissions) override
        {
            sessionPermissions = permissions;
            sessions.push_back(permissions);
            return cachedToken ? SESSION_CREATED_TOKEN_LOADED : SESSION_CREATED;
        }
        bool openActiveSession(bool useSystemAccount, SessionHandler handler) override
        {
            openedWithSystemAccount.push_back(useSystemAccount);
            // The token is in place before the handler runs, so a handler that asks for
            // activeSessionToken gets the new one. A failed login leaves the earlier token as it
            // was.
            if (loginSucceeds)
                token = {"token-1", 4102444800LL}; // 2100
            // The error is chosen apart from the outcome, so a login can fail with a null error
            // when loginError is false.
            handler(loginSucceeds ? SESSION_OPEN : SESSION_CLOSED_LOGIN_FAILED, loginError ? &error : nullptr);
            return loginSucceeds;
        }
        void openActiveSessionFromToken(const TokenData& stored, SessionHandler handler) override
        {
            token = stored;
            handler(SESSION_OPEN, nullptr);
        }
        // Granted permissions are appended before the handler runs, so it can read the longer list
        // at once. Duplicates are kept: granting the same permission twice lists it twice.
        void requestNewPublishPermissions(const std::vector<std::string>& permissions, PermissionHandler handler) override
        {
            if (grantPermissions)
                sessionPermissions.insert(sessionPermissions.end(), permissions.begin(), permissions.end());
            handler(grantPermissions ? nullptr : &error);
        }
        std::vector<std::string> activeSessionPermissions() const override { return sessionPermissions; }
        TokenData activeSessionToken() const override { return token; }
        void closeActiveSession() override
        {
            token = TokenData();
            sessionPermissions.clear();
        }
        bool handleOpenURL(const std::string& url) override { return url == "fbreturn://"; }
        // The callback runs at once and must not be empty, since calling an empty std::function
        // throws. Token and permissions stay until closeActiveSession clears them.
        void logout(std::function<void()> loggedOut) override
        {
            ++logouts;
            loggedOut();
        }
        void startRequest(const std::string& graphPath, const Parameters& parameters, const std::string& method,
                          RequestHandler handler) override
        {
            requests.push_back({graphPath, parameters, method, handler});
        }
        void showDialog(const std::string& name, const Parameters* parameters) override
        {
            // A dialog "feed" with the caption "Hi" is noted as "feed Hi", and one with null
            // parameters as "feed". Parameters that are given must hold a caption.
            dialogs.push_back(name + (parameters ? " " + parameters->at("caption") : std::string()));
        }

        /// Answers the oldest waiting request with `result` (JSON text), or fails it with `error` when empty.
        void answer(const std::string& result)
        {
            // At least one request must be waiting. It is copied and taken off the list before its
            // handler runs, because the handler may start another request, which changes the
            // vector and could leave a reference into it dangling.
            Request request = requests.front();
            requests.erase(requests.begin());
            if (result.empty())
            {
                request.handler(nullptr, &error);
                return;
            }
            // The parsed reply lives until this method returns, so a handler must copy what it
            // wants to keep. Text that is not JSON throws here, after the request has left the
            // list.
            const nlohmann::json json = nlohmann::json::parse(result);
            request.handler(&json, nullptr);
        }

        bool systemAccount = false;
        bool cachedToken = false;
        bool loginSucceeds = true;
        bool loginError = false;
        bool grantPermissions = true;
        Error error;
        TokenData token;
        std::vector<std::string> sessionPermissions;
        std::vector<std::vector<std::string>> sessions;
        std::vector<bool> openedWithSystemAccount;
        std::vector<Request> requests;
        std::vector<std::string> dialogs;
        int logouts = 0;
    };

    class MemoryTokenStore : public Pondle::SocialTokenStore
    {
    public:
        std::string location() const override { return "memory"; }
        bool store(const Pondle::SocialTokenRecord& stored) override
        {
            record = stored;
            held = true;
            ++writes;
            return true;
        }
        // The record is copied out whether or not one is held, so the return value alone tells the
        // caller if it counts.
        bool load(Pondle::SocialTokenRecord& loaded) const override
        {
            loaded = record;
            return held;
        }
        void remove() override { held = false; }

        Pondle::SocialTokenRecord record;
        bool held = false;
        int writes = 0;
    };

    /// Albums by pack name, photos by album and level name.
    class FakeLevelPackageStore : public Pondle::LevelPackageStore
    {
    public:
        std::string getLevelPackageIDWithIdOrName(const std::string& packID) override
        {
            const auto found = albums.find(packID);
            return found == albums.end() ? std::string() : found->second;
        }
        bool existLevelsWithLevelPackageId(const std::string& albumID) override { return photos.count(albumID) != 0; }
        bool getLevelObjectWithLevelName(const std::string& levelName, const std::string& albumID,
                                         LevelLikes& likes) override
        {
            if (getLevelIDWithLevelName(levelName, albumID).empty())
                return false;
            likes = cachedLikes;
            return true;
        }
        std::string getLevelIDWithLevelName(const std::string& levelName, const std::string& albumID) override
        {
            // The lookup uses find because operator[] would add an empty album, and
            // existLevelsWithLevelPackageId would then report levels that were never saved.
            const auto album = photos.find(albumID);
            if (album == photos.end() || !album->second.count(levelName))
                return std::string();
            return album->second.at(levelName);
        }
        void saveLevelPackages(const nlohmann::json& replies) override
        {
            // A later album with the same name replaces the earlier id, and a missing name or id
            // is taken as an empty string.
            for (const auto& album : replies)
                albums[album.value("name", "")] = album.value("id", "");
        }
        void saveLevel(const nlohmann::json& photo) override
        {
            // The first photo of an album also creates the album's entry. Album "7", caption
            // "Pond" and object "42" give photos["7"]["Pond"] = "42".
            photos[photo.value("album_object_id", "")][photo.value("caption", "")] = photo.value("object_id", "");
        }
        void updateLevelInfo(const nlohmann::json& likeInfo, const nlohmann::json& objectID) override
        {
            // The id must be a JSON string, or get throws. Id "42" with {"count":3} is noted as 42
            // {"count":3}.
            updates.push_back(objectID.get<std::string>() + " " + likeInfo.dump());
        }
        void resetUserLikes() override { ++likeResets; }

        std::map<std::string, std::string> albums;
        std::map<std::string, std::map<std::string, std::string>> photos;
        LevelLikes cachedLikes;
        std::vector<std::string> updates;
        int likeResets = 0;
    };
}
