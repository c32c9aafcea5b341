#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Utilities/Message.h>

namespace Kelvane
{
    class Callback;

    /// One achievement, a row of the achievements table.
    struct Achievement
    {
        std::string id; ///< Also the text key of its display name.
        std::string preEarnedDescription;
        std::string earnedDescription;
        std::string facebookDescription; ///< Used when publishing to the social network.
        std::string image;               ///< Already prefixed with the manager's image folder.
        float percentComplete = 0.0f;    ///< Progress in percent; 100 when earned.
        int points = 0;
        bool hidden = false;
    };

    /// Broadcast when an achievement's progress changes (category 16, id 0); the game base hands it to the platform.
    class Message_AchievementUnlocked : public Message
    {
    public:
        static const char* const kPropAchievementIdentifier; ///< "ach_identifier": the id (string).
        static const char* const kPropAchievementPercent;    ///< "ach_percent": the new percentage (float).

        Message_AchievementUnlocked(const std::string& identifier, float percent);
    };

    /// The game's achievements, loaded from a table of the save database; every change is written through,
    /// broadcast, optionally shown, and remembered for publishing.
    class AchievementManager
    {
    public:
        /// Handed to mNotificationCallback; lives only during the call.
        struct AchievementNotificationParameters
        {
            std::string text;
            float displayTime = 0.0f; ///< Seconds.
            int screenID = -1;        ///< Where the caller is showing it (a screen id), -1 for none.
        };

        /// The table's column names: ID, Hidden, PreEarnedDescription, EarnedDescription, Image, Points,
        /// PercentComplete, SortingGroup, FacebookDescription.
        static const char* const AchievementDBFieldNames[9];

        /// The singleton, created on first use.
        static AchievementManager* getInstancePtr();

        /// Replaces the loaded achievements with the rows of `tableName` in database `databaseKey`, by SortingGroup.
        void loadAchievements(int databaseKey, std::string tableName);
        /// Records `percent` for `id`; true when the progress changed (then written, broadcast and listed).
        bool reportAchievement(std::string id, int screenID, float percent, bool showNotification);
        /// Sets every achievement to 0, in memory and in the table, without broadcasting.
        void resetAchievementProgress();
        /// Broadcasts every achievement with progress above 0, in id order.
        void sendAchievementsToPlatform();
        /// Empties the list of achievements changed since the last publication.
        void clearCompletedAchievementsToPublishToFacebook();
        /// Writes one percentage to the table; true when the update ran. The id is bound, never pasted.
        bool _setDBPercentComplete(std::string id, float percent);

        /// The loaded achievements, in load order.
        const std::vector<Achievement>& getAchievements() const { return mAchievements; }
        /// The achievement of `id`, null when none is loaded.
        const Achievement* getAchievement(const std::string& id) const;
        /// Achievements whose progress changed since the list was last cleared, in order of change.
        const std::vector<Achievement*>& getAchievementsToPublish() const { return mAchievementsToPublish; }

        std::map<std::string, Achievement*> mAchievementMap;
        std::vector<Achievement> mAchievements;
        std::string mImagePath;             ///< Folder prefixed to every image name.
        int mDatabaseKey = -1;
        std::string mTableName;
        float mNotificationDisplayTime = 3.0f; ///< Seconds.
        SharedPtr<Callback> mNotificationCallback; ///< Receives AchievementNotificationParameters*.
        std::vector<Achievement*> mAchievementsToPublish;

    private:
        AchievementManager() = default;
    };
}
