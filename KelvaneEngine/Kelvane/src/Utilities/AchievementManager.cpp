/*
 * Keeps the achievements of one database table in memory and passes on changes in their progress.
 * loadAchievements has to run first, since it fills the vector that owns the entries and the map
 * that finds them by id. A report then updates the entry, writes it to the database, broadcasts a
 * message, may show a notification and queues the entry for publishing. The map and the queue hold
 * pointers into the vector, so it must not grow or shrink between loads.
 */
#include <Kelvane/Utilities/AchievementManager.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>

namespace Kelvane
{
    const char* const Message_AchievementUnlocked::kPropAchievementIdentifier = "ach_identifier";
    const char* const Message_AchievementUnlocked::kPropAchievementPercent = "ach_percent";

    // The function field() indexes this array with the Field enum, so both must keep the same
    // order.
    const char* const AchievementManager::AchievementDBFieldNames[9] = {
        "ID", "Hidden", "PreEarnedDescription", "EarnedDescription", "Image", "Points", "PercentComplete", "SortingGroup",
        "FacebookDescription"};

    namespace
    {
        enum Field
        {
            F_ID,
            F_Hidden,
            F_PreEarnedDescription,
            F_EarnedDescription,
            F_Image,
            F_Points,
            F_PercentComplete,
            F_SortingGroup,
            F_FacebookDescription
        };

        std::string field(Field which)
        {
            return AchievementManager::AchievementDBFieldNames[which];
        }
    }

    Message_AchievementUnlocked::Message_AchievementUnlocked(const std::string& identifier, float percent)
        : Message(MC_Game, 0)
    {
        setValueForKey(kPropAchievementIdentifier, Property(identifier));
        setValueForKey(kPropAchievementPercent, Property(percent));
    }

    AchievementManager* AchievementManager::getInstancePtr()
    {
        static AchievementManager instance;
        return &instance;
    }

    // The three containers are cleared together because the map and the publish list point into
    // mAchievements. Pointers returned by getAchievement become invalid here too.
    void AchievementManager::loadAchievements(int databaseKey, std::string tableName)
    {
        mDatabaseKey = databaseKey;
        mTableName = tableName;
        mAchievements.clear();
        mAchievementMap.clear();
        mAchievementsToPublish.clear();

        // This order fixes the indexes read below and differs from that of Field:
        // FacebookDescription is column 4 and Image column 5.
        const std::string columns = field(F_ID) + ", " + field(F_Hidden) + ", " + field(F_PreEarnedDescription) + ", " +
                                    field(F_EarnedDescription) + ", " + field(F_FacebookDescription) + ", " +
                                    field(F_Image) + ", " + field(F_Points) + ", " + field(F_PercentComplete);
        DatabaseIterator rows(databaseKey, columns, tableName, "", field(F_SortingGroup) + " ASC");
        while (rows.next())
        {
            Achievement achievement;
            achievement.id = rows.getStringAtIndex(0);
            achievement.hidden = rows.getIntAtIndex(1) != 0;
            achievement.preEarnedDescription = rows.getStringAtIndex(2);
            achievement.earnedDescription = rows.getStringAtIndex(3);
            achievement.facebookDescription = rows.getStringAtIndex(4);
            // The prefix is joined at load time, so a later change of mImagePath does not reach
            // loaded entries.
            achievement.image = mImagePath + rows.getStringAtIndex(5);
            achievement.points = rows.getIntAtIndex(6);
            achievement.percentComplete = rows.getFloatAtIndex(7);
            mAchievements.push_back(achievement);
        }
        // Indexed only once the vector has stopped growing, so the pointers stay valid.
        for (Achievement& achievement : mAchievements)
            mAchievementMap[achievement.id] = &achievement;
    }

    const Achievement* AchievementManager::getAchievement(const std::string& id) const
    {
        auto found = mAchievementMap.find(id);
        return found == mAchievementMap.end() ? nullptr : found->second;
    }

    // Any change counts, even to a lower value. An unknown id or an unchanged percent returns
    // false and has no effect.
    bool AchievementManager::reportAchievement(std::string id, int screenID, float percent, bool showNotification)
    {
        auto found = mAchievementMap.find(id);
        if (found == mAchievementMap.end())
            return false;
        Achievement* achievement = found->second;
        if (achievement->percentComplete == percent)
            return false;

        achievement->percentComplete = percent;
        _setDBPercentComplete(id, percent);

        BroadcastManager::getInstancePtr()->messageTx(Message_AchievementUnlocked(id, percent));

        if (mNotificationCallback.get() != nullptr && showNotification)
        {
            AchievementNotificationParameters notification;
            // The achievement's id doubles as the key of its text.
            notification.text = TextManager::getString("ACHIEVEMENT_UNLOCKED_PREFIX") + " " + TextManager::getString(id);
            notification.displayTime = mNotificationDisplayTime;
            notification.screenID = screenID;
            // The local pointer keeps the callback alive if the handler replaces
            // mNotificationCallback.
            SharedPtr<Callback> callback = mNotificationCallback;
            callback->invoke(&notification);
        }

        // An achievement whose progress changes several times is listed once for each change.
        mAchievementsToPublish.push_back(achievement);
        return true;
    }

    // The number is written into the SET text, while the id is passed separately as the value for
    // the "?".
    bool AchievementManager::_setDBPercentComplete(std::string id, float percent)
    {
        const std::string set =
            field(F_PercentComplete) + " = " + StringHelper::floatToStr(percent, StringHelper::mDefaultFloatToStrPrecision);
        return DatabaseManager::updateEntry(mDatabaseKey, mTableName, set, field(F_ID) + " = ?", {DatabaseValue(id)});
    }

    // Resets memory and database without broadcasting, and entries already queued for publishing
    // stay queued.
    void AchievementManager::resetAchievementProgress()
    {
        for (auto& entry : mAchievementMap)
        {
            entry.second->percentComplete = 0.0f;
            _setDBPercentComplete(entry.first, 0.0f);
        }
    }

    // Repeats the messages for progress already recorded, without a database write or
    // notification: 50 is sent again, 0 is skipped.
    void AchievementManager::sendAchievementsToPlatform()
    {
        for (auto& entry : mAchievementMap)
        {
            if (entry.second->percentComplete > 0.0f)
                BroadcastManager::getInstancePtr()->messageTx(
                    Message_AchievementUnlocked(entry.first, entry.second->percentComplete));
        }
    }

    // Empties only the queue; the recorded progress stays.
    void AchievementManager::clearCompletedAchievementsToPublishToFacebook()
    {
        mAchievementsToPublish.clear();
    }
}
