#include "TestGame.h"

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "Utilities/Logger.h"

namespace PondleTest
{
    void TestGame::sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties)
    {
        mAnalyticsEvents.push_back(AnalyticsEvent{name, properties});
    }

    void TestGame::sendAchievementToServer(const Kelvane::PropertyList& properties)
    {
        mAchievementsSent.push_back(properties);
    }

    int TestGame::getDatabaseVersion(int key, const std::string& path) const
    {
        if (!Kelvane::DatabaseManager::openDatabase(path, key))
            return -1;
        int version = -1;
        {
            Kelvane::DatabaseIterator rows(key, "Value", "Settings", "Name = 'DatabaseVersion'");
            if (rows.next())
                version = rows.getIntAtIndex(0);
        }
        Kelvane::DatabaseManager::closeDatabase(key);
        return version;
    }

    void TestGame::onDatabaseUpdatingComplete()
    {
        ++mUpdatingCompleteCount;
    }

    void TestGame::revertDatabaseVersion(int key, int version)
    {
        mRevertedVersions.push_back(version);
        Kelvane::DatabaseManager::updateEntry(key, "Settings", "Value = ?", "Name = 'DatabaseVersion'", {version});
        Kelvane::Logger::printf("Test", Kelvane::Logger::ERROR, "database update failed, version stays %d\n", version);
    }

    bool TestGame::resetUserDatabase(int key)
    {
        return KelvaneGame::resetUserDatabase(key);
    }
}
