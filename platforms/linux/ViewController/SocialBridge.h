#pragma once

#include <string>

#include <Pondle/Platform/Services/FacebookManager.h>

namespace Kelvane
{
    class Message;
}

namespace Pondle
{
    class LevelPackageStore;

    /// The view controller's side of the social network: it answers the game's social messages through the
    /// social manager, turns the manager's results into messages for the game, and runs the likes flow of the
    /// shared levels over the level-package store. Main thread only.
    class SocialBridge : public FacebookManagerDelegateProtocol
    {
    public:
        /// The configuration values the bridge's answers use.
        struct Configuration
        {
            std::string pageID;          ///< the maker's page on the network
            std::string artworkAddress;  ///< the feed dialog's picture
            std::string storePageAddress; ///< the feed dialog's link
        };

        /// Works with `manager` (its delegate from now on) and `store` (null for none); neither is owned.
        SocialBridge(FacebookManager& manager, LevelPackageStore* store, const Configuration& configuration);
        ~SocialBridge() override;

        /// The social messages (1068 to 1079, 1103 to 1109); true when consumed (all but 1068 and 1079).
        bool handleMessage(const Kelvane::Message& message);

        void loginSuccess() override;
        void loginFailed(bool cancelled) override;
        void logoutSuccess() override;
        void permissionsSuccess() override;
        void reauthorizationFailed(bool cancelled) override;
        /// The likes flow's replies.
        void requestSuccessful(int requestType, const nlohmann::json& results) override;

        bool hasPendingLike() const { return mHasPendingLike; }

    private:
        void _notifyLoggedIn();
        void _notifyPublishPermissions();
        void _packLikes(const Kelvane::Message& message);
        void _levelLikes(const Kelvane::Message& message);
        void _albumsArrived(const nlohmann::json& results);
        void _photosArrived(const nlohmann::json& results);

        FacebookManager& mManager;
        LevelPackageStore* mStore;
        Configuration mConfiguration;
        bool mHasPendingLike = false;
        std::string mPendingLevelPackID;
        std::string mPendingLevelID;
    };
}
