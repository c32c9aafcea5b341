/*
 * Runs the engine's frame and screen loading for tests, and records or answers the calls the
 * engine makes on its game. While the running flag is set, frames do nothing, so the loading
 * thread has the screen to itself until it clears the flag as its last step.
 */
#include "TestGame.h"

#include <algorithm>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Logger.h>

namespace PondleTest
{
    void TestGame::update(float dt)
    {
        if (mLoadingThreadIsRunning)
            return;
        // A long frame is cut short: a dt of 0.5 s moves the game on by about 0.067 s.
        dt = std::min(dt, 1.0f / 15.0f);
        Kelvane::ScreenManager::update(dt);
        Kelvane::SoundManager::getInstancePtr()->update(dt);
    }

    void TestGame::draw()
    {
        if (mLoadingThreadIsRunning)
            return;
        Kelvane::ScreenManager::draw(Kelvane::ScreenManager::DM_All);
    }

    void TestGame::loadingThreadFunction(Kelvane::GameScreen* screen, Kelvane::PropertyList& properties)
    {
        _applyThreadGLContext();
        // The screen gets its properties before it is entered, so enter can rely on them.
        screen->loadPropertyList(properties);
        screen->enter();
        if (mLoadingGLContext)
        {
            // Textures made here are used by the main context next; make sure GL has them complete.
            Kelvane::gl().Finish();
            mLoadingGLContext->releaseCurrent();
        }
        // Cleared last, because update and draw start touching the screens again as soon as it is
        // false.
        mLoadingThreadIsRunning = false;
    }

    void TestGame::_applyThreadGLContext()
    {
        if (mLoadingGLContext)
            mLoadingGLContext->makeLoadingContextCurrent();
    }

    void TestGame::sendAnalyticsEvent(const char* name, Kelvane::PropertyList properties)
    {
        // The name is copied into a string, so the record does not depend on the caller's buffer.
        mAnalyticsEvents.push_back(AnalyticsEvent{name, properties});
    }

    void TestGame::sendAchievementToServer(const Kelvane::PropertyList& properties)
    {
        mAchievementsSent.push_back(properties);
    }

    // Opens the database under the given key, reads the version row and closes it again. The
    // result is -1 both when the database does not open and when it has no such row.
    int TestGame::getDatabaseVersion(int key, const std::string& path) const
    {
        if (!Kelvane::DatabaseManager::openDatabase(path, key))
            return -1;
        int version = -1;
        {
            // The inner block ends the iterator's life before the database it reads from is
            // closed.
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
        // Writes the version to the same Settings row that getDatabaseVersion reads.
        Kelvane::DatabaseManager::updateEntry(key, "Settings", "Value = ?", "Name = 'DatabaseVersion'", {version});
        Kelvane::Logger::printf("Test", Kelvane::Logger::ERROR, "database update failed, version stays %d\n", version);
    }

    bool TestGame::resetUserDatabase(int key)
    {
        // The qualified name calls the base class; without it this override would call itself
        // without end.
        return KelvaneGame::resetUserDatabase(key);
    }
}
