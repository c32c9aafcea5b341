#pragma once

#include <string>
#include <vector>

#include <Pondle/Platform/Services/SocialNetworkClient.h>

namespace Pondle
{
    /// The social network of this machine: a local player who logs in at once, a publish permission the
    /// player grants or refuses (the record's setting), and every post kept in the record instead of being sent
    /// anywhere: in memory, and as one JSON line {"service", "graphPath", "parameters"} appended to the record's
    /// file when it has one (a shared picture as a PNG beside it). The feed dialog and the micro-blog's share
    /// sheet post here too. Reading requests answer with empty data; no other dialog opens. Answers come at once,
    /// on the caller's thread. Main thread only.
    class SocialRecord : public SocialNetworkClient
    {
    public:
        /// One post: the service it went to, its graph path and its parameters.
        struct Post
        {
            std::string service;
            std::string graphPath;
            Parameters parameters;
        };

        /// The token a logged-in local player holds.
        static const char* const LOCAL_TOKEN;
        /// The services a post goes to: the social network, or the micro-blog (graph path MICROBLOG_PATH).
        static const char* const SOCIAL_SERVICE;
        static const char* const MICROBLOG_SERVICE;
        static const char* const MICROBLOG_PATH;
        /// The dialog that shares onto the player's wall, and the graph path its post is kept under.
        static const char* const FEED_DIALOG;
        static const char* const FEED_PATH;

        /// Appends every post to `path` from now on; an empty path keeps posts in memory only.
        void setFile(const std::string& path) { mPath = path; }

        bool systemAccountAvailable() const override { return false; }
        bool hasCachedToken(const std::vector<std::string>&) const override { return mLoggedIn; }
        SessionState makeActiveSession(const std::vector<std::string>& permissions) override;
        /// Logs the local player in with the session's permissions.
        bool openActiveSession(bool useSystemAccount, SessionHandler handler) override;
        void openActiveSessionFromToken(const TokenData& token, SessionHandler handler) override;
        /// Grants `permissions` when the record grants publishing, else fails as a refusal.
        void requestNewPublishPermissions(const std::vector<std::string>& permissions,
                                          PermissionHandler handler) override;
        std::vector<std::string> activeSessionPermissions() const override { return mPermissions; }
        TokenData activeSessionToken() const override;
        void closeActiveSession() override;
        bool handleOpenURL(const std::string&) override { return false; }
        void logout(std::function<void()> loggedOut) override;
        /// A "POST" is kept as a post and answered with its number as "id"; anything else gets empty "data".
        void startRequest(const std::string& graphPath, const Parameters& parameters, const std::string& method,
                          RequestHandler handler) override;
        /// The feed dialog keeps its parameters as a post on FEED_PATH; other dialogs are logged as not opening.
        void showDialog(const std::string& name, const Parameters* parameters) override;
        /// Keeps a micro-blog status: its text as "status" and, when a picture of `pictureWidth` by
        /// `pictureHeight` pixels is attached (`pixels`: RGBA, top row first), its size as "pictureSize" ("WxH")
        /// and, for a record with a file, the picture as a PNG beside the file, named (without folder) under
        /// "picture". A picture that cannot be written is logged and left out.
        void postStatus(const std::string& text, const std::vector<unsigned char>& pixels, int pictureWidth,
                        int pictureHeight);

        /// The posts made, oldest first.
        const std::vector<Post>& getPosts() const { return mPosts; }
        /// Whether the local player grants the publish permission when asked (true unless set otherwise).
        bool mGrantsPublishing = true;

    private:
        /// Keeps `post` in memory and in the file; its number (1 for the first).
        std::size_t _keep(Post post);
        /// Writes the picture as a new PNG beside the record's file; its file name, empty when not written.
        std::string _keepPicture(const std::vector<unsigned char>& pixels, int width, int height) const;

        std::string mPath;
        bool mLoggedIn = false;
        std::vector<std::string> mSessionPermissions;
        std::vector<std::string> mPermissions;
        std::vector<Post> mPosts;
    };
}
