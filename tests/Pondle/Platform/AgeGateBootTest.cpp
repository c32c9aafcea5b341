// A first start on the generated content, boot to hub: the loading screen ends at the age gate, the wheel set
// to 13 and confirmed stores the age, the platform is asked to apply it, and the main hub follows.
#include <Pondle/Screens/Screen_AgeGate.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "AgeGateAnswer.h"
#include "ContentFolder.h"
#include "GLTestFixture.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// Counts the age broadcasts (1190) that reach receivers after the game object.
    class AgeBroadcasts : public Kelvane::MessageReceiver
    {
    public:
        // Only messages of the MC_Game category are asked for here, the category the 1190
        // broadcast is counted under.
        AgeBroadcasts() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            count += message.mID == 1190;
            return false;
        }
        int count = 0;
    };

    class AgeGateBootTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            // The screen stack is static and outlives a test, so screens left by an earlier one
            // have to go before this game boots.
            resetScreenManagerState();
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
            // SQLite creates a missing database file but not its folder, so the save folder has to
            // exist before the boot copies and opens the save there.
            std::filesystem::create_directories(mUser.file("save"));
            mGame.setDatabasePaths(mUser.file("save/"), PONDLE_CONTENT_DIR, "/Pondle/Data/", mUser.file("store"));
            Pondle::ScreenLoader::registerWithScreenManager();
        }
        void TearDown() override
        {
            // The screens go first, while the database and sounds they may use are still up; mGame
            // itself lives on until the fixture is destroyed.
            resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        // Members are built in this order and destroyed in reverse: the temporary folder outlasts
        // the game that keeps files in it, and mBroadcasts registers only after mGame exists.
        TempDir mUser;
        Pondle::PondleGame_Linux mGame;
        AgeBroadcasts mBroadcasts;
    };
}

using PondleTest::AgeGateBootTest;

TEST_F(AgeGateBootTest, AFirstStartAsksTheAgeStoresItAndGoesOnToTheHub)
{
    Pondle::ScreenSettings::goLoadingScreen();
    // The stack can be empty in the first frames, so peekTop() is tested before its name is read.
    // The limit of 120 frames, 1.92 seconds of game time, stops a stuck boot from hanging; the
    // cast below then gives null and the assertion reports it.
    for (int frame = 0; frame < 120 && !(ScreenManager::peekTop() && ScreenManager::peekTop()->mName == Pondle::ST_AGE_GATE);
         ++frame)
        mGame.update(0.016f);
    auto* gate = dynamic_cast<Pondle::Screen_AgeGate*>(ScreenManager::peekTop());
    ASSERT_NE(gate, nullptr) << "the boot ends at the age gate";
    ASSERT_TRUE(gate->bootMode());
    ASSERT_NE(gate->wheel(), nullptr);
    // The boot can send 1190 on its own before the gate is answered, so only the difference from
    // this count belongs to the answer.
    const int broadcastsBefore = mBroadcasts.count;

    PondleTest::answerAgeGate(*gate, 13);

    // No update has run since the answer, so the age must be stored and broadcast within
    // handleEvent itself.
    EXPECT_EQ(Pondle::SaveKeys::getEventValue(PondleConstants::PDE_EDOB, 0), 13);
    EXPECT_EQ(mBroadcasts.count, broadcastsBefore + 1);
    // The change of screen waits for the next update. A stack of exactly one then shows that the
    // gate and the loading screen are both gone.
    mGame.update(0.016f);
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 1u);
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_MAIN_MENU_V2));
}
