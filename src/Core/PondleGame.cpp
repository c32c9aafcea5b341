/*
 * Keeps the one game object, passes platform frames on to the screens and the sound, and reads or
 * rewrites the version row of a save database. The platform layer has to register its factory
 * before getInstance can create anything; the constructor then publishes the object in mInstance.
 * While mLoadingThreadIsRunning is set, update and draw both return at once. The two version
 * methods share one row condition, so they address the same row.
 */
#include <Pondle/Core/PondleGame.h>

#include <algorithm>

#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileHelper.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>

namespace Pondle
{
    namespace
    {
        const char* const kSettingsTable = "Settings";

        /// "Name = 'DatabaseVersion'": the condition of the version row.
        std::string versionRowCondition()
        {
            return std::string(PondleConstants::SettingsColumns[PondleConstants::SC_Name]) + " = '" +
                   PondleConstants::SettingNames[PondleConstants::SN_DatabaseVersion] + "'";
        }
    }

    // About 0.067 s: a frame that took 0.5 s moves the game on by 0.067 s, so after a stall the
    // game falls behind the clock instead of jumping.
    const float PondleGame::MAX_FRAME_TIME = 1.0f / 15.0f;
    PondleGame* PondleGame::mInstance = nullptr;
    PondleGame::PlatformFactory PondleGame::sPlatformFactory = nullptr;

    PondleGame* PondleGame::getInstance()
    {
        // The factory's return value is not used: constructing a PondleGame sets mInstance, which
        // is what gets returned.
        if (!mInstance && sPlatformFactory)
            sPlatformFactory();
        return mInstance;
    }

    void PondleGame::setPlatformFactory(PlatformFactory factory)
    {
        sPlatformFactory = factory;
    }

    PondleGame::PondleGame()
    {
        // Checked before the assignment, because a second object would take over the pointer and
        // either destructor would then clear it.
        KELVANE_ASSERT(mInstance == nullptr);
        mInstance = this;
        setDatabaseName("brisko.db");
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::DEBUG, "PondleGame::PondleGame()\n");
    }

    PondleGame::~PondleGame()
    {
        mInstance = nullptr;
    }

    void PondleGame::update(float dt)
    {
        if (mLoadingThreadIsRunning)
            return;
        dt = std::min(dt, MAX_FRAME_TIME);
        Kelvane::ScreenManager::update(dt);
        Kelvane::SoundManager::getInstancePtr()->update(dt);
    }

    void PondleGame::draw()
    {
        if (mLoadingThreadIsRunning)
            return;
        Kelvane::ScreenManager::draw(Kelvane::ScreenManager::DM_All);
    }

    int PondleGame::getDatabaseVersion(int key, const std::string& path) const
    {
        // No save yet is the ordinary first start, not a failure to open one.
        if (!Kelvane::FileHelper::fileExists(path) || !Kelvane::DatabaseManager::openDatabase(path, key))
            return -1;
        const char* const value = PondleConstants::SettingsColumns[PondleConstants::SC_Value];
        const std::string where = versionRowCondition();
        // The statement's text stays below the levels a shipped build writes.
        Kelvane::Logger::printf("TRV_CONTEXT", Kelvane::Logger::DEBUG, "select %s, where %s\n", value, where.c_str());
        int version = -1;
        {
            // The inner block destroys the iterator before closeDatabase runs on the same key;
            // without a row, version keeps its -1.
            Kelvane::DatabaseIterator rows(key, value, kSettingsTable, where);
            if (rows.next())
            {
                version = rows.getIntAtIndex(0);
                Kelvane::Logger::printf("TRV_CONTEXT", Kelvane::Logger::DEBUG, "new val %i\n", version);
            }
        }
        Kelvane::DatabaseManager::closeDatabase(key);
        return version;
    }

    void PondleGame::onDatabaseUpdatingComplete()
    {
    }

    void PondleGame::revertDatabaseVersion(int key, int version)
    {
        // The single "?" takes version; the row's name already stands quoted in the condition and
        // needs no binding.
        Kelvane::DatabaseManager::updateEntry(key, kSettingsTable,
                                              std::string(PondleConstants::SettingsColumns[PondleConstants::SC_Value]) +
                                                  " = ?",
                                              versionRowCondition(), {version});
        Kelvane::Logger::printf("GVK_INIT", Kelvane::Logger::FATAL, "update of databse failed!! breaking out of loop!\n");
    }

    bool PondleGame::resetUserDatabase(int key)
    {
        // The reset runs first, so the switch-off follows the replacement of the save; it happens
        // even when the reset returns false.
        const bool reopened = KelvaneGame::resetUserDatabase(key);
        // A fresh save must not be mirrored over the player's cloud copy before they choose to sync again.
        GameSettings::setCloudSyncSetting(false);
        return reopened;
    }
}
