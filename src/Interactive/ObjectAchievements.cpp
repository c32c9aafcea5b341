/*
 * Steps a stored achievement count and then reads it back, so the value that is compared and
 * returned already includes the new step.
 */
#include <Pondle/Interactive/ObjectAchievements.h>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameSettings.h>

namespace Pondle
{
    namespace
    {
        const int SAVE_DATABASE = 1000;
    }

    int ObjectAchievements::advance(const std::string& id, int threshold)
    {
        if (GameSettings::currentLevelIsSandbox)
            return -1;
        const Kelvane::DatabaseValues byId = {Kelvane::DatabaseValue(id)};
        if (!Kelvane::DatabaseManager::incrementValue(SAVE_DATABASE, "Achievements", "Progress", "ID = ?", byId))
            return -1;
        Kelvane::DatabaseIterator row(SAVE_DATABASE, "Progress", "Achievements", "ID = ?", std::string(), byId);
        if (!row.next())
            return -1;
        const int progress = row.getIntAtIndex(0);
        // Counts past the threshold report again: with threshold 10, a count of 9 reports nothing,
        // while 10 and 11 both do.
        if (progress >= threshold)
            Kelvane::AchievementManager::getInstancePtr()->reportAchievement(id, -1, 100.0f, true);
        return progress;
    }
}
