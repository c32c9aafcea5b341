// A headless boot on the generated content: the loading screen's steps one per frame in their order, the bar's
// values and the broadcasts, ending at the age gate on a first start and at the main hub once the age is known.
#include <Pondle/Screens/Screen_Loading.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include <Kelvane/Graphics/ScreenCoord.h>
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

// The boot screen as it is drawn frame by frame: its caption from the first frame (the fonts step comes later),
// the bar's fill as long as its share of the steps done, and both faded out by the outro.
TEST_F(BootLoadingTest, TheCaptionShowsFromTheFirstFrameAndTheBarFillsAsTheStepsRunAndFadesWithIt)
{
    // The layout on the test's frame buffer, drawn for the phone's size.
    struct ScreenOfTheFrameBuffer
    {
        ScreenOfTheFrameBuffer() : screen(Kelvane::ScreenCoord::sScreenSize), design(Kelvane::ScreenCoord::sDesignRes)
        {
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
            Kelvane::ScreenCoord::sDesignRes = Kelvane::Vector2(320.0f, 480.0f);
        }
        ~ScreenOfTheFrameBuffer()
        {
            Kelvane::ScreenCoord::sScreenSize = screen;
            Kelvane::ScreenCoord::sDesignRes = design;
        }
        const Kelvane::Vector2 screen, design;
    } frameBuffer;
    Pondle::ScreenSettings::goLoadingScreen();
    mGame.update(0.016f);
    auto* loading = dynamic_cast<Pondle::Screen_Loading*>(ScreenManager::getScreenWithName(Pondle::ST_LOADING));
    ASSERT_NE(nullptr, loading);
    const auto box = [loading](int id) {
        const Kelvane::Widget* widget = loading->mWidgetManager->getWidget(id);
        const Kelvane::Vector2 at = widget->getWorldPosition2D();
        const Kelvane::Vector2 half(widget->mBaseSize.x * widget->getWorldScale2D().x * 0.5f,
                                    widget->mBaseSize.y * widget->getWorldScale2D().y * 0.5f);
        return std::array<int, 4>{int(at.x - half.x), int(at.y - half.y), int(at.x + half.x), int(at.y + half.y)};
    };
    ASSERT_NE(nullptr, loading->mWidgetManager->getWidget(3));
    const std::array<int, 4> caption = box(3), bar = box(1);
    // Per frame: the caption's light pixels, and the share of the bar's middle row lit by the fill.
    const auto look = [&] {
        clear(Kelvane::Color(0, 0, 0, 255));
        loading->draw(1);
        const std::vector<Kelvane::Color> pixels = readPixels();
        const auto at = [&pixels](int x, int y) { return pixels[size_t(y * WIDTH + x)]; };
        int light = 0;
        for (int y = std::max(caption[1], 0); y < std::min(caption[3], int(HEIGHT)); ++y)
            for (int x = std::max(caption[0], 0); x < std::min(caption[2], int(WIDTH)); ++x)
                light += at(x, y).r > 200 && at(x, y).g > 200 && at(x, y).b > 200;
        int lit = 0;
        for (int x = bar[0]; x < bar[2]; ++x)
            lit += at(x, (bar[1] + bar[3]) / 2).g > 120;
        return std::pair<int, float>(light, float(lit) / float(bar[2] - bar[0]));
    };
    const std::pair<int, float> first = look();
    EXPECT_GT(first.first, 30) << "the caption's letters on the first frame";
    float before = first.second;
    while (!loading->isFinished() && loading->getLoadingAlpha() == 255)
    {
        mGame.update(0.016f);
        const std::pair<int, float> now = look();
        EXPECT_GT(now.first, 30) << "step " << loading->getStepIndex();
        EXPECT_NEAR(now.second, loading->getProgressFraction(), 0.1f) << "step " << loading->getStepIndex();
        EXPECT_GE(now.second, before);
        before = now.second;
    }
    EXPECT_GT(before, 0.8f) << "the bar nearly full when the outro begins";
    while (!loading->isFinished())
        mGame.update(0.016f);
    const std::pair<int, float> last = look();
    EXPECT_EQ(0, last.first) << "the caption faded with the bar";
    EXPECT_EQ(0.0f, last.second);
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
