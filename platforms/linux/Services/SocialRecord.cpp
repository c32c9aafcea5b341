/*
 * Stands in for the social network on this machine: login always succeeds locally, and posts are
 * kept instead of sent. Requests, status posts and the feed dialog all end in _keep, which writes
 * a line to the record file if there is one and adds the post to memory. Handlers are called
 * before the method returns, so state is updated before they run.
 */
#include <Pondle/Platform/Services/SocialRecord.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Platform/Shell/FrameCapture.h>
#include <Pondle/Platform/Services/RecordLines.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "SocialRecord";
        /// The local token never runs out (2100-01-01).
        const long long kTokenExpiry = 4102444800LL;
    }

    const char* const SocialRecord::LOCAL_TOKEN = "local";
    const char* const SocialRecord::SOCIAL_SERVICE = "social";
    const char* const SocialRecord::MICROBLOG_SERVICE = "microblog";
    const char* const SocialRecord::MICROBLOG_PATH = "statuses/update";
    const char* const SocialRecord::FEED_DIALOG = "feed";
    const char* const SocialRecord::FEED_PATH = "me/feed";

    SocialNetworkClient::SessionState SocialRecord::makeActiveSession(const std::vector<std::string>& permissions)
    {
        // These permissions are only asked for here; openActiveSession grants them.
        mSessionPermissions = permissions;
        return mLoggedIn ? SESSION_CREATED_TOKEN_LOADED : SESSION_CREATED;
    }

    bool SocialRecord::openActiveSession(bool, SessionHandler handler)
    {
        // The login and permissions are set before the handler runs, so a handler that queries the
        // session already sees it open.
        mLoggedIn = true;
        // Opening again with the same permissions adds nothing, since those already held are
        // skipped.
        for (const std::string& permission : mSessionPermissions)
            if (std::find(mPermissions.begin(), mPermissions.end(), permission) == mPermissions.end())
                mPermissions.push_back(permission);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "local player logged in\n");
        handler(SESSION_OPEN, nullptr);
        return true;
    }

    void SocialRecord::openActiveSessionFromToken(const TokenData&, SessionHandler handler)
    {
        // The token's content is ignored; any token data leads to the same local login.
        openActiveSession(false, handler);
    }

    void SocialRecord::requestNewPublishPermissions(const std::vector<std::string>& permissions,
                                                    PermissionHandler handler)
    {
        if (!mGrantsPublishing)
        {
            // The error lives on the stack, so the handler must copy what it wants to keep past
            // the call.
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
        // mSessionPermissions is left as it was, so opening again without a new makeActiveSession
        // grants the same set. Posts already kept also stay.
        mLoggedIn = false;
        mPermissions.clear();
    }

    void SocialRecord::logout(std::function<void()> loggedOut)
    {
        // The session is closed first, so loggedOut already finds no login and no token.
        closeActiveSession();
        loggedOut();
    }

    void SocialRecord::startRequest(const std::string& graphPath, const Parameters& parameters,
                                    const std::string& method, RequestHandler handler)
    {
        // Any method other than exactly "POST" counts as a read and gets an empty "data" array,
        // which callers can walk like a reply without entries.
        if (method != "POST")
        {
            const nlohmann::json empty = {{"data", nlohmann::json::array()}};
            handler(&empty, nullptr);
            return;
        }
        // The id is the post's position in the record: the first post kept is answered with "1".
        const nlohmann::json answer = {{"id", std::to_string(_keep({SOCIAL_SERVICE, graphPath, parameters}))}};
        handler(&answer, nullptr);
    }

    void SocialRecord::postStatus(const std::string& text, const std::vector<unsigned char>& pixels, int pictureWidth,
                                  int pictureHeight)
    {
        Parameters parameters = {{"status", text}};
        // A width or height of zero means a post without a picture. The size is recorded even when
        // the picture itself could not be kept.
        if (pictureWidth > 0 && pictureHeight > 0)
        {
            parameters["pictureSize"] = std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
            const std::string picture = _keepPicture(pixels, pictureWidth, pictureHeight);
            if (!picture.empty())
                parameters["picture"] = picture;
        }
        _keep({MICROBLOG_SERVICE, MICROBLOG_PATH, parameters});
    }

    std::string SocialRecord::_keepPicture(const std::vector<unsigned char>& pixels, int width, int height) const
    {
        // Without a record file there is no folder to put the picture in, so none is written.
        if (mPath.empty())
            return std::string();
        char stem[48];
        std::snprintf(stem, sizeof(stem), "social-%lld", static_cast<long long>(std::time(nullptr)));
        const std::filesystem::path folder = std::filesystem::path(mPath).parent_path();
        // Two pictures in the same second share a stem; unusedPath gives the second one "-1"
        // before ".png".
        const std::string path = RecordLines::unusedPath((folder / stem).string(), ".png");
        if (!FrameCapture::writePNG(path, width, height, pixels))
            return std::string();
        // Only the file name is returned, so the record and its pictures can be moved together.
        return std::filesystem::path(path).filename().string();
    }

    std::size_t SocialRecord::_keep(Post post)
    {
        // The line is written before the post is moved into mPosts, because post is not usable
        // afterwards. If writing fails, the post is still kept in memory.
        if (!mPath.empty())
            RecordLines::append(mPath,
                                {{"service", post.service}, {"graphPath", post.graphPath}, {"parameters", post.parameters}},
                                kLog, "a post");
        mPosts.push_back(std::move(post));
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "post %zu on %s %s\n", mPosts.size(),
                                mPosts.back().service.c_str(), mPosts.back().graphPath.c_str());
        // The count after adding is the new post's number, starting at 1; startRequest uses it as
        // the id.
        return mPosts.size();
    }

    void SocialRecord::showDialog(const std::string& name, const Parameters* parameters)
    {
        // The feed dialog is the player sharing onto their wall: with nobody at it here, what it offers is kept.
        if (name == FEED_DIALOG)
        {
            // Null parameters become an empty set, so the offer is still recorded.
            _keep({SOCIAL_SERVICE, FEED_PATH, parameters ? *parameters : Parameters()});
            return;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "no %s dialog on this machine\n", name.c_str());
    }
}
