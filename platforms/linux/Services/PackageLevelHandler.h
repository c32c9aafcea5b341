#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <Pondle/Platform/Services/LevelPackageStore.h>

struct sqlite3;

namespace Pondle
{
    /// The local cache of the maker's shared levels on the social network, in an SQLite file of its own
    /// ("Rillwork.sqlite" in the Documents folder): one LevelPackage per album and one Level per photo, every
    /// attribute kept as text. Matching is "contains", ignoring case, so a text also finds every longer text
    /// that holds it; every value from a reply is bound, never written into the SQL. A store that cannot be
    /// opened leaves an empty cache: lookups find nothing and changes are dropped (logged). Main thread only;
    /// the single instance is made under a lock.
    class PackageLevelHandler : public LevelPackageStore
    {
    public:
        /// One album.
        struct LevelPackage
        {
            std::string packageId;
            std::string packageName;
        };
        /// One photo.
        struct Level
        {
            std::string levelId;
            std::string levelName; ///< the caption; holds the level number as " %02d "
            std::string packageId;
            std::string numberOfLikes;
            std::string userLikes; ///< "1" or "0"
        };

        /// The store's file name inside the Documents folder.
        static const char* const STORE_FILE;

        /// The single instance, made on first use over the store in applicationDocumentsDirectory().
        static PackageLevelHandler& getInstance();
        /// The folder the single instance keeps its store in; set at boot, before the first getInstance (later
        /// calls do not move a store already open).
        static void setDocumentsDirectory(const std::string& folder);
        /// The user's Documents folder as set at boot.
        static std::string applicationDocumentsDirectory();

        /// A handler over the store file `path` (made with its tables when missing).
        explicit PackageLevelHandler(const std::string& path);
        ~PackageLevelHandler() override;
        PackageLevelHandler(const PackageLevelHandler&) = delete;
        PackageLevelHandler& operator=(const PackageLevelHandler&) = delete;

        /// Whether the store is open.
        bool isOpen() const { return mDatabase != nullptr; }

        // The album list, photos and likes of the network's replies.
        /// A non-empty reply replaces every package by the albums of its first element's "data".
        void saveLevelPackages(const nlohmann::json& albums) override;
        /// A new photo becomes a Level; a cached one only takes the likes of its "like_info".
        void saveLevel(const nlohmann::json& photo) override;
        /// Every Level whose id contains `levelID` takes the info's like count and the player's like.
        void updateLevelInfo(const nlohmann::json& likeInfo, const nlohmann::json& levelID) override;
        /// Every Level whose id contains `levelID` takes the info's like count.
        void updateLevelWithLevelID(const std::string& levelID, const nlohmann::json& likeInfo);
        /// Every Level the player liked is marked not liked.
        void resetUserLikes() override;
        void clearLevelPackages();
        void clearLevels();

        // Lookups; an empty text finds nothing.
        /// The smallest packageId among packages whose id or name contains `text`; empty when none.
        std::string getLevelPackageIDWithIdOrName(const std::string& text) override;
        bool existLevelsWithLevelPackageId(const std::string& packageID) override;
        bool existLevelIDWithLevelId(const std::string& levelID);
        /// The smallest levelId among the Levels of `packageID` whose caption contains `levelName`.
        std::string getLevelIDWithLevelName(const std::string& levelName, const std::string& packageID) override;
        /// That Level's likes; false when none matches.
        bool getLevelObjectWithLevelName(const std::string& levelName, const std::string& packageID,
                                         LevelLikes& likes) override;
        /// That Level itself; false when none matches.
        bool getLevelObjectWithLevelName(const std::string& levelName, const std::string& packageID, Level& level);
        /// The first Level (by levelId) whose id contains `levelID`; false when none matches.
        bool getLevelObjectWithLevelId(const std::string& levelID, Level& level);
        /// Every package, by packageId.
        std::vector<LevelPackage> fetchLevelPackages();
        /// Every Level whose packageId contains `text`, by levelId.
        std::vector<Level> fetchLevelsWithPackageIdOrName(const std::string& text);
        /// Every Level whose levelId contains `text`, by levelId.
        std::vector<Level> fetchLevelsWithLevelIdOrName(const std::string& text);

        /// A reply value as the store keeps it: text as it stands, numbers and flags in their text form, and
        /// nothing for a missing value.
        static std::string textOf(const nlohmann::json& value);

    private:
        std::vector<Level> _levels(const std::string& where, const std::vector<std::string>& values);
        bool _run(const std::string& sql, const std::vector<std::string>& values, bool logFailure);
        void _insertLevel(const Level& level);

        sqlite3* mDatabase = nullptr;

        static std::mutex sInstanceLock;
        static std::string sDocumentsDirectory;
    };
}
