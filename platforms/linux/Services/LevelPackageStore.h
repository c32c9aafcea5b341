#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Pondle
{
    /// The local cache of the maker's shared levels on the social network (albums of packs, photos of levels,
    /// their likes), which the likes flow reads and fills.
    class LevelPackageStore
    {
    public:
        /// A level's cached likes.
        struct LevelLikes
        {
            std::string numberOfLikes;
            std::string userLikes;
        };

        virtual ~LevelPackageStore() = default;

        /// The album id of the pack named or numbered `packID`; empty when none is cached.
        virtual std::string getLevelPackageIDWithIdOrName(const std::string& packID) = 0;
        /// Whether any level of `albumID` is cached.
        virtual bool existLevelsWithLevelPackageId(const std::string& albumID) = 0;
        /// The cached likes of the level named `levelName` in `albumID`; false when it is not cached.
        virtual bool getLevelObjectWithLevelName(const std::string& levelName, const std::string& albumID,
                                                 LevelLikes& likes) = 0;
        /// The photo id of the level named `levelName` in `albumID`; empty when it is not cached.
        virtual std::string getLevelIDWithLevelName(const std::string& levelName, const std::string& albumID) = 0;
        /// Keeps the albums of a reply (a JSON array).
        virtual void saveLevelPackages(const nlohmann::json& albums) = 0;
        /// Keeps one photo of a reply.
        virtual void saveLevel(const nlohmann::json& photo) = 0;
        /// Keeps a photo's like information.
        virtual void updateLevelInfo(const nlohmann::json& likeInfo, const nlohmann::json& objectID) = 0;
        /// Forgets that the player liked anything.
        virtual void resetUserLikes() = 0;
    };
}
