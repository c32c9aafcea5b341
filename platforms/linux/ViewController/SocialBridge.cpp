#include <Pondle/Platform/ViewController/SocialBridge.h>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Services/LevelPackageStore.h>
#include <Pondle/Platform/Shell/ShellMessages.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Social";
        // Message ids of the likes flow named here by what they ask.
        const int kRequestLevelLikes = 1105;
        const int kNotifyLevelLikes = 1106;
        const int kRequestLikeLevel = 1107;

        /// The text of `key`, empty when it is missing.
        std::string textOf(const Kelvane::Message& message, const char* key)
        {
            const Kelvane::Property* property = message.mProperties.getValueForKey(key);
            return property ? property->asString() : std::string();
        }

        /// A level's name in the shared album: " %02d " of its number.
        std::string levelNameOf(int level)
        {
            char name[16];
            std::snprintf(name, sizeof(name), " %02d ", level);
            return name;
        }

        void sendLevel(int id, const std::string& packID, const std::string& levelID)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("LevelPackID", Kelvane::Property(packID));
            properties.setValueForKey("LevelID", Kelvane::Property(levelID));
            sendMessage(id, properties);
        }
    }

    SocialBridge::SocialBridge(FacebookManager& manager, LevelPackageStore* store, const Configuration& configuration)
        : mManager(manager), mStore(store), mConfiguration(configuration)
    {
        mManager.setDelegate(this);
    }

    SocialBridge::~SocialBridge()
    {
        mManager.setDelegate(nullptr);
    }

    bool SocialBridge::handleMessage(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_RequestFacebookAvailable:
            sendValue(MID_NotifyFacebookAvailable, "isAvailable",
                      GameSettings::enabledFeatures[GameSettings::FEATURE_SocialNetwork] ? 1 : 0);
            return false;
        case MID_RequestFacebookLoggedIn:
            _notifyLoggedIn();
            return true;
        case MID_RequestFacebookLogin:
        {
            const Kelvane::Property* force = message.mProperties.getValueForKey("ForceLogin");
            if ((force && force->asInt() == 1) || !mManager.IsLoggedIn())
                mManager.loginTryPermissions(nullptr);
            else
                sendValue(MID_NotifyFacebookLoggedIn, "isLoggedIn", 1);
            return true;
        }
        case MID_RequestFacebookLogout:
            if (mManager.IsLoggedIn())
            {
                mManager.logout();
                if (mStore)
                    mStore->resetUserLikes();
            }
            return true;
        case MID_RequestFacebookPublishPermissions:
            if (mManager.hasPublishPermissions())
                sendValue(MID_NotifyFacebookPublishPermissions, "hasPublishPermissions", 1);
            else
                mManager.requestPublishPermissions();
            return true;
        case MID_RequestHasFacebookPublishPermissions:
        {
            const bool granted = mManager.hasPublishPermissions();
            Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "MID_RequestHasFacebookPublishPermissions=%d\n",
                                    granted ? 1 : 0);
            sendValue(MID_NotifyHasFacebookPublishPermissions, "hasPublishPermissions", granted ? 1 : 0);
            return true;
        }
        case MID_RequestFacebookFeedDialog:
        {
            if (!mManager.IsLoggedIn())
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "NOT LOGGED IN\n");
                return false;
            }
            const SocialNetworkClient::Parameters parameters = {
                {"picture", mConfiguration.artworkAddress},
                {"link", mConfiguration.storePageAddress},
                {"caption", textOf(message, "message")},
                {"description", Kelvane::TextManager::getString("FB_DESCR")},
                {"name", Kelvane::TextManager::getString("TITLE")}};
            mManager.createDialogOfType(0, &parameters);
            return false;
        }
        case MID_RequestFacebookPackLikes:
            _packLikes(message);
            return true;
        case MID_NotifyLevelStarted:
        case kRequestLevelLikes:
        case kRequestLikeLevel:
            _levelLikes(message);
            return true;
        case MID_RequestFacebookPublishAction:
        {
            const char* const keys[] = {"ActionType", "ObjectType", "ObjectId", "Locale"};
            for (const char* key : keys)
                if (!message.mProperties.keyExists(key))
                    return true;
            mManager.publishActionWithType(textOf(message, "ActionType"), textOf(message, "ObjectType"),
                                           textOf(message, "ObjectId"), textOf(message, "Locale"));
            return true;
        }
        default:
            return false;
        }
    }

    // ---- the likes flow ----

    void SocialBridge::_packLikes(const Kelvane::Message& message)
    {
        const std::string packID = textOf(message, "LevelPackID");
        if (packID.empty())
            return;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "levelPackID: %s\n", packID.c_str());
        const std::string albumID = mStore ? mStore->getLevelPackageIDWithIdOrName(packID) : std::string();
        if (albumID.empty())
        {
            mManager.fetchAlbums(mConfiguration.pageID);
            return;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "cachedLevelPackID: %s\n", albumID.c_str());
        if (!mStore->existLevelsWithLevelPackageId(albumID))
            mManager.fetchPhotos(albumID);
    }

    void SocialBridge::_levelLikes(const Kelvane::Message& message)
    {
        const std::string packID = textOf(message, "LevelPackID");
        const std::string levelID = textOf(message, "LevelID");
        if (packID.empty() || levelID.empty())
            return;
        const std::string levelName = levelNameOf(message.mProperties["LevelID"].asInt());
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "levelPackID: %s\nlevelID: %s\n", packID.c_str(),
                                levelID.c_str());
        const std::string albumID = mStore ? mStore->getLevelPackageIDWithIdOrName(packID) : std::string();
        std::string photoID;
        LevelPackageStore::LevelLikes likes;
        if (!albumID.empty())
        {
            mStore->getLevelObjectWithLevelName(levelName, albumID, likes);
            photoID = mStore->getLevelIDWithLevelName(levelName, albumID);
            if (!photoID.empty())
                Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG,
                                        "cachedLevelID: %s\ncachedNumberLikes: %s\nuserLikes: %s\n", photoID.c_str(),
                                        likes.numberOfLikes.c_str(), likes.userLikes.c_str());
        }
        if (!photoID.empty())
        {
            if (message.mID == kRequestLikeLevel)
            {
                mManager.likeItem(photoID);
                return;
            }
            if (message.mID == kRequestLevelLikes)
            {
                Kelvane::PropertyList cached;
                cached.setValueForKey("NumberLikes", Kelvane::Property(std::atoi(likes.numberOfLikes.c_str())));
                cached.setValueForKey("UserLikes", Kelvane::Property(std::atoi(likes.userLikes.c_str())));
                sendMessage(kNotifyLevelLikes, cached);
            }
            mManager.getLikesForItem(photoID);
            return;
        }
        if (message.mID == kRequestLikeLevel)
        {
            mHasPendingLike = true;
            mPendingLevelID = levelID;
            mPendingLevelPackID = packID;
        }
        if (albumID.empty())
            mManager.fetchAlbums(mConfiguration.pageID);
        else
            mManager.fetchPhotos(albumID);
    }

    void SocialBridge::requestSuccessful(int requestType, const nlohmann::json& results)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "Request returned successfully: %i - %s\n", requestType,
                                results.dump().c_str());
        switch (requestType)
        {
        case FacebookManager::RT_Albums:
            _albumsArrived(results);
            break;
        case FacebookManager::RT_Photos:
            _photosArrived(results);
            break;
        case FacebookManager::RT_PhotoLikes:
            if (mStore && !results.empty() && results[0].is_object())
                mStore->updateLevelInfo(results[0].value("like_info", nlohmann::json()),
                                        results[0].value("object_id", nlohmann::json()));
            break;
        case FacebookManager::RT_Like:
        {
            const bool liked = !results.empty() && results[0].is_object() && results[0].contains("result") &&
                               (results[0]["result"] == "true" || results[0]["result"] == true);
            if (liked)
                Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "SUCCESS\n");
            sendValue(MID_NotifyFacebookLikeResult, "LikeSuccessful", liked ? 1 : 0);
            break;
        }
        case FacebookManager::RT_OpenGraphAction:
            sendMessage(MID_NotifyFacebookActionPublished, Kelvane::PropertyList());
            break;
        default:
            break;
        }
    }

    void SocialBridge::_albumsArrived(const nlohmann::json& results)
    {
        if (mStore)
            mStore->saveLevelPackages(results);
        if (!mHasPendingLike)
            return;
        if (mStore && !mStore->getLevelPackageIDWithIdOrName(mPendingLevelPackID).empty())
        {
            // The likes refresh finds the album now and asks for its photos, keeping the pending like.
            sendLevel(MID_NotifyLevelStarted, mPendingLevelPackID, mPendingLevelID);
            return;
        }
        mHasPendingLike = false;
        mPendingLevelPackID.clear();
        mPendingLevelID.clear();
    }

    void SocialBridge::_photosArrived(const nlohmann::json& results)
    {
        if (mStore)
            for (const nlohmann::json& photo : results)
                mStore->saveLevel(photo);
        if (!mHasPendingLike)
            return;
        const std::string albumID = mStore ? mStore->getLevelPackageIDWithIdOrName(mPendingLevelPackID) : std::string();
        if (!albumID.empty())
        {
            const std::string levelName = levelNameOf(std::atoi(mPendingLevelID.c_str()));
            if (!mStore->getLevelIDWithLevelName(levelName, albumID).empty())
                sendLevel(kRequestLikeLevel, mPendingLevelPackID, mPendingLevelID);
        }
        mHasPendingLike = false;
        mPendingLevelPackID.clear();
        mPendingLevelID.clear();
    }

    // ---- the manager's outcomes as messages ----

    void SocialBridge::_notifyLoggedIn()
    {
        sendValue(MID_NotifyFacebookLoggedIn, "isLoggedIn", mManager.IsLoggedIn() ? 1 : 0);
    }

    void SocialBridge::_notifyPublishPermissions()
    {
        sendValue(MID_NotifyFacebookPublishPermissions, "hasPublishPermissions", mManager.hasPublishPermissions() ? 1 : 0);
    }

    void SocialBridge::loginSuccess()
    {
        _notifyLoggedIn();
    }

    void SocialBridge::loginFailed(bool)
    {
        _notifyLoggedIn();
    }

    void SocialBridge::logoutSuccess()
    {
        _notifyLoggedIn();
    }

    void SocialBridge::permissionsSuccess()
    {
        _notifyPublishPermissions();
    }

    void SocialBridge::reauthorizationFailed(bool)
    {
        _notifyPublishPermissions();
    }
}
