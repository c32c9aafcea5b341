#pragma once

#include <string>

namespace Pondle
{
    /// The social manager's access-token record.
    struct SocialTokenRecord
    {
        std::string accessToken;    ///< "FB_accessToken"
        long long expiryDate = 0;   ///< "FB_expiryDate", seconds since 1970
        bool hasPublishPermissions = false; ///< "FB_hasPublishPermissions"
    };

    /// Where the token record is kept: the platform's protected credential storage.
    class SocialTokenStore
    {
    public:
        virtual ~SocialTokenStore() = default;

        /// Where the record lives, for the log.
        virtual std::string location() const = 0;
        /// Replaces the stored record; whether it was stored.
        virtual bool store(const SocialTokenRecord& record) = 0;
        /// The stored record; false when there is none.
        virtual bool load(SocialTokenRecord& record) const = 0;
        /// Deletes the stored record.
        virtual void remove() = 0;
    };

    /// This platform keeps no access token: nothing is stored, so nothing can be read back.
    class NoSocialTokenStore : public SocialTokenStore
    {
    public:
        std::string location() const override { return "nowhere (no token is kept on this platform)"; }
        bool store(const SocialTokenRecord&) override { return false; }
        bool load(SocialTokenRecord&) const override { return false; }
        void remove() override {}
    };
}
