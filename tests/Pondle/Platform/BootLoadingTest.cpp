// A headless boot on the generated content: the loading screen's steps one per frame in their order, the bar's
// values and the broadcasts, ending at the age gate on a first start and at the main hub once the age is known.
#include <Pondle/Screens/Screen_Loading.h>

#include <algorithm>
#include <filesystem>

#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "ContentFolder.h"
#include "DatabaseBuilder.h"
#include "GLTestFixture.h"
#include "LinuxGameFixture.h"
#include "MemoryFileHandler.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// The game's broadcasts (ids from 1000) in the order they were sent.
    class GameBroadcasts : public Kelvane::MessageReceiver
    {
    public:
        GameBroadcasts() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID >= 1000)
                ids.push_back(message.mID);
            return false;
        }
        std::vector<int> ids;
    };

    /// One frame of the boot: which step ran, and the bar after it.
    struct BootFrame
    {
        int step;
        int progress;
    };

    class BootLoadingTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            resetScreenManagerState();
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
            std::filesystem::create_directories(mUser.file("save"));
            mGame.setDatabasePaths(mUser.file("save/"), PONDLE_CONTENT_DIR, "/Pondle/Data/", mUser.file("store"));
            Pondle::ScreenLoader::registerWithScreenManager();
            mGame.getAnalytics().setCapturing(true);
            mSavedLanguage = Kelvane::TextManager::mCurrentLanguage;
        }
        void TearDown() override
        {
            resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            Kelvane::TextManager::mCurrentLanguage = mSavedLanguage;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        /// Boots until the loading screen has finished and its next screen is stacked; the frames it took.
        std::vector<BootFrame> boot()
        {
            Pondle::ScreenSettings::goLoadingScreen();
            mGame.update(0.016f); // stacks and enters the loading screen, which runs its first step at once
            auto* loading = dynamic_cast<Pondle::Screen_Loading*>(ScreenManager::getScreenWithName(Pondle::ST_LOADING));
            std::vector<BootFrame> frames;
            if (!loading)
                return frames;
            EXPECT_EQ(loading->getProgressTotal(), 20);
            frames.push_back(BootFrame{0, loading->getProgress()});
            for (int frame = 0; frame < 100 && !loading->isFinished(); ++frame)
            {
                const int step = loading->getStepIndex();
                mGame.update(0.016f);
                frames.push_back(BootFrame{step, loading->getProgress()});
            }
            mGame.update(0.016f); // applies the change to the next screen
            return frames;
        }

        /// The step of each frame, e.g. "0 0 0 1 ..." for the database step's three frames.
        static std::string stepsOf(const std::vector<BootFrame>& frames)
        {
            std::string text;
            for (const BootFrame& frame : frames)
                text += (text.empty() ? "" : " ") + std::to_string(frame.step);
            return text;
        }

        static std::string progressOf(const std::vector<BootFrame>& frames)
        {
            std::string text;
            for (const BootFrame& frame : frames)
                text += (text.empty() ? "" : " ") + std::to_string(frame.progress);
            return text;
        }

        TempDir mUser;
        Pondle::PondleGame_Linux mGame;
        GameBroadcasts mBroadcasts;
        Kelvane::Language mSavedLanguage = Kelvane::ENGLISH_NTSC;
    };
}

using PondleTest::BootLoadingTest;

TEST_F(BootLoadingTest, AFirstStartInstallsTheSaveDatabaseRunsEveryStepAndEndsAtTheAgeGate)
{
    const std::vector<PondleTest::BootFrame> frames = boot();
    // Database: count, one update step (the initial copy), open; atlases: eleven lists and the collectibles
    // again; then one frame per step; the outro fades over eight frames and ends on the ninth.
    EXPECT_EQ(stepsOf(frames), "0 0 0 1 1 1 1 1 1 1 1 1 1 1 1 2 3 4 5 6 7 8 8 8 8 8 8 8 8 8");
    EXPECT_EQ(progressOf(frames), "0 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 19 19 19 19 19 19 19 19 19");
    EXPECT_EQ(mBroadcasts.ids, (std::vector<int>{1039, 1024, 1190, 1121, 1035}));
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 2u) << "the age gate over the loading screen";
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_AGE_GATE));
    EXPECT_TRUE(std::filesystem::exists(mGame.getUserDatabasePath()));

    const auto& events = mGame.getAnalytics().capturedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].name, "page_view");
    EXPECT_EQ(events[0].context.at("player_id"), "NULL");
    EXPECT_EQ(events[0].context.at("location"), "screen_loading");
}

TEST_F(BootLoadingTest, OnceTheAgeIsKnownTheBootOpensTheDatabaseAtOnceAndGoesToTheMainHub)
{
    ASSERT_TRUE(mGame.copyDatabaseFromBundle(mGame.getBundleDatabasePath(), mGame.getUserDatabasePath()));
    ASSERT_TRUE(PondleTest::runStatements(mGame.getUserDatabasePath(),
                                          "UPDATE PlayerData SET EventValue = 21 WHERE EventName = 'EDOB'"));
    const std::vector<PondleTest::BootFrame> frames = boot();
    EXPECT_EQ(stepsOf(frames), "0 0 1 1 1 1 1 1 1 1 1 1 1 1 2 3 4 5 6 7 8 8 8 8 8 8 8 8 8");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().progress, 18) << "18 of 20: the bar ends at 0.9";
    // The hub asks for the country code as it enters (1133).
    EXPECT_EQ(mBroadcasts.ids, (std::vector<int>{1039, 1024, 1190, 1121, 1190, 1035, 1133}));
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 1u) << "the loading screen is gone";
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_MAIN_MENU_V2));
}

TEST_F(BootLoadingTest, BrokenAtlasAndSoundFilesAreLoggedAndTheBootGoesOn)
{
    PondleTest::MemoryFileHandler broken;
    broken.add("/Pondle/Textures/stars.imagelist", "not an image list");
    broken.add("/Pondle/Audio/sounds.xml", "<sounds");
    const std::vector<PondleTest::BootFrame> frames = boot();
    EXPECT_EQ(stepsOf(frames), "0 0 0 1 1 1 1 1 1 1 1 1 1 1 1 2 3 4 5 6 7 8 8 8 8 8 8 8 8 8");
    ASSERT_EQ(ScreenManager::mScreenStack.size(), 2u);
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_AGE_GATE));
}

TEST_F(BootLoadingTest, AnOldLanguageIndexMovesIntoThePlayerDataAndSwitchesTheLanguage)
{
    const struct
    {
        int index;
        const char* stored;
        Kelvane::Language language;
        bool reload;
    } cases[] = {{2, "ITALIAN", Kelvane::ITALIAN, true}, {42, "ENGLISH_NTSC", Kelvane::ENGLISH_NTSC, false}};
    for (const auto& c : cases)
    {
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        PondleTest::resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
        mBroadcasts.ids.clear();
        std::filesystem::remove(mGame.getUserDatabasePath());
        ASSERT_TRUE(mGame.copyDatabaseFromBundle(mGame.getBundleDatabasePath(), mGame.getUserDatabasePath()));
        ASSERT_TRUE(PondleTest::runStatements(mGame.getUserDatabasePath(),
                                              "UPDATE PlayerData SET EventValue = 21 WHERE EventName = 'EDOB';"
                                              "INSERT INTO Settings (Name, Value) VALUES ('PreferredLanguage', " +
                                                  std::to_string(c.index) + ")"));
        boot();
        Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
        EXPECT_EQ(PondleTest::queryText(mGame.getUserDatabasePath(),
                                        "SELECT EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'"),
                  c.stored) << c.index;
        EXPECT_EQ(PondleTest::queryText(mGame.getUserDatabasePath(),
                                        "SELECT count(*) FROM Settings WHERE Name = 'PreferredLanguage'"),
                  "0") << c.index;
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, c.language) << c.index;
        const bool reloaded = std::find(mBroadcasts.ids.begin(), mBroadcasts.ids.end(), 1081) != mBroadcasts.ids.end();
        EXPECT_EQ(reloaded, c.reload) << c.index;
    }
}
