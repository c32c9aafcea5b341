#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Pondle
{
    /// The player's progress as compact in-memory records, mirrored to the cloud store and merged with progress
    /// made on other devices. Five kinds: level packs, levels, achievements, collectibles and challenges. Progress
    /// only grows in a merge (numbers keep their maximum, flags once set stay set, a found collectible's text once
    /// set stays), so devices converge on the union of their progress. Static only; main thread only.
    ///
    /// Cloud text: records ended by ";", each "key:fields". Packs "U|u" "P|p"; levels stars, "U|u", timesFinished,
    /// bestScore, collectibleFound, hintsUnlocked, "W|w" joined by ","; achievements the progress 0-255;
    /// collectibles "U|u" "V|v"; challenges a decimal id and "C|c". Keys and texts holding ";", ":" or "," cannot
    /// be written and are refused.
    class PlayerDataSerializer
    {
    public:
        PlayerDataSerializer() = delete;

        struct LevelPackInfo
        {
            uint8_t unlocked = 0;
            uint8_t pFlag = 0; ///< kept in memory and in the cloud only
        };

        struct LevelInfo
        {
            uint8_t stars = 0;
            uint8_t unlocked = 0;
            uint32_t timesFinished = 0;
            uint32_t bestScore = 0;
            std::string collectibleFound;
            uint32_t hintsUnlocked = 0;
            uint8_t isWeekly = 0; ///< a level of a weekly pack; never written to the save tables

            /// Folds one set of values in: larger numbers, flags that become set, a found text when none is held.
            /// True when a field changed.
            bool merge(uint8_t stars, uint8_t unlocked, uint32_t timesFinished, uint32_t bestScore,
                       const std::string& collectibleFound, uint32_t hintsUnlocked, uint8_t isWeekly);
        };

        struct AchievementInfo
        {
            uint8_t progress = 0; ///< PercentComplete x 2.55, so 100 percent is 255
        };

        struct CollectibleInfo
        {
            uint8_t unlocked = 0;
            uint8_t viewed = 0;
        };

        struct ChallengeInfo
        {
            uint8_t completed = 0;
        };

        static std::map<std::string, LevelPackInfo> mLevelPackInfo;
        static std::map<std::string, LevelInfo> mLevelInfo;
        static std::map<std::string, AchievementInfo> mAchievementInfo;
        static std::map<std::string, CollectibleInfo> mCollectibleInfo;
        static std::map<uint32_t, ChallengeInfo> mChallengeInfo;

        /// Folds every save table into the records (packs, levels, achievements, collectibles, challenges) and
        /// raises each table row to what the records hold; true when a record was added or altered.
        static bool initAndMergeLocalInfo();
        static bool initAndMergeLocalLevelPackInfo();
        static bool initAndMergeLocalLevelInfo();
        static bool initAndMergeLocalAchievementInfo();
        static bool initAndMergeLocalCollectibleInfo();
        static bool initAndMergeLocalChallengeInfo();

        /// Parses and merges the five cloud texts in this order; true when a record was added or altered.
        static bool mergeRemoteInfo(const std::string& packs, const std::string& levels, const std::string& achievements,
                                    const std::string& collectibles, const std::string& challenges);
        /// Parse one cloud text, merge it, and raise the save tables to the merged records. Malformed records are
        /// skipped with a WARN line; a record for a row this device lacks is kept and written once the row exists.
        static bool deserializeAndMergeLevelPackInfo(const std::string& text);
        static bool deserializeAndMergeLevelInfo(const std::string& text);
        static bool deserializeAndMergeAchievementInfo(const std::string& text);
        static bool deserializeAndMergeCollectibleInfo(const std::string& text);
        static bool deserializeAndMergeChallengeInfo(const std::string& text);

        /// One kind of record as cloud text, in key order; empty for no records.
        static std::string serializeLevelPackInfo();
        static std::string serializeLevelInfo();
        static std::string serializeAchievementInfo();
        static std::string serializeCollectibleInfo();
        static std::string serializeChallengeInfo();

        /// Empties every record map.
        static void resetAll();

        /// Whether `text` can be written into the cloud text: it holds none of ";", ":" and ",".
        static bool isWritableText(const std::string& text);

    private:
        // Raise one save-table row to a record; nothing without a row.
        static void _updateLocalLevelPackInfo(const std::string& key, const LevelPackInfo& record);
        static void _updateLocalLevelInfo(const std::string& key, const LevelInfo& record);
        static void _updateLocalAchievementInfo(const std::string& key, const AchievementInfo& record);
        static void _updateLocalCollectibleInfo(const std::string& key, const CollectibleInfo& record);
        static void _updateLocalChallengeInfo(uint32_t id, const ChallengeInfo& record);
    };
}
