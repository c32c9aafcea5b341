// The gameplay screen's voice lines: a lost level asks for a fail line with its reason, and a retry ends the line.
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <DatabaseBuilder.h>
#include <TempDir.h>

#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <Pondle/Screens/Gameplay/VoiceController.h>

namespace PondleTest
{
    // Adds a save database with two known fail lines to the fixture, one for normal levels and one
    // for bonus levels, both for the same reason. Which line the game picks is read from the paths
    // it asks the memory file handler for, so no sound has to play.
    class GameplayVoiceTest : public GameplayScreenFixture
    {
    protected:
        void SetUp() override
        {
            GameplayScreenFixture::SetUp();
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDir.file("save.db")));
            // The stock lines are deleted so that a single normal fail line is left and the choice
            // cannot vary. The rows are written before the game opens the database.
            ASSERT_TRUE(runStatements(mDir.file("save.db"),
                                      "DELETE FROM VoiceInfo; "
                                      "INSERT INTO VoiceInfo (ID, Filename, LineType, Location) VALUES "
                                      "(90, 'test_fail', 'LevelFail', 'unknown_failure'), "
                                      "(91, 'test_bonus', 'LevelFail_Bonus', 'unknown_failure')"));
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDir.file("save.db"),
                                                               Pondle::PondleGame::SAVE_DATABASE_KEY));
            Pondle::GameSettings::currentLevelPackIndex = 0;
            Pondle::GameSettings::currentStoryline = 1000;
            Pondle::VoiceController* voice = Pondle::VoiceController::getInstancePtr();
            voice->init("VoiceInfo");
            // The controller is a singleton, so lines remembered from an earlier test would
            // otherwise count here.
            voice->clearHistory();
            serveLevel(80, 120, 20);
        }
        void TearDown() override
        {
            // The screen is destroyed while the database is still open. The base TearDown resets
            // it again, which does nothing on an empty pointer.
            screen.reset();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            GameplayScreenFixture::TearDown();
        }

        // Tells whether the line's file was asked for, whether or not it could be served.
        bool requested(const std::string& line) const
        {
            const std::string path = "/Pondle/Audio/VO/" + line + ".wav";
            return std::find(files.mRequests.begin(), files.mRequests.end(), path) != files.mRequests.end();
        }

        TempDir mDir;
    };
}

using PondleTest::GameplayVoiceTest;

TEST_F(GameplayVoiceTest, ALostLevelAsksForAFailLineOfItsReason)
{
    ASSERT_NE(nullptr, openLevel());
    playUntilTouchable();
    // Requests made while loading are dropped, so what is found below was asked for after the
    // loss.
    files.mRequests.clear();
    rules->state.exists = true;
    rules->state.gameOver = true;
    rules->state.lossReason = 2; // the level has no generator: an unknown failure
    frame();
    ASSERT_TRUE(screen->mGameEnded);
    EXPECT_TRUE(requested("test_fail"));
    EXPECT_EQ(Pondle::VoiceController::getInstancePtr()->getEventCount(2), 0) << "the first loss speaks";
    // This line has the same reason, so only its type rules it out: the fixture's SetUp marks the
    // level as no bonus level.
    EXPECT_FALSE(requested("test_bonus"));

    // The subtitle has 3 s to run, so a clock of at most 0.1 s right after exit can only come from
    // leaving the screen.
    Pondle::NotificationSingleton::getInstancePtr()->showSubtitle("line", 3.0f, Kelvane::Color());
    screen->exit();
    EXPECT_LE(Pondle::NotificationSingleton::getInstancePtr()->getSubtitleClock(), 0.1f) << "leaving hides it";
}
