// The developer test screens on the generated content: the performance test's judgement on the virtual clock,
// the achievements test's stepping, unlocking and resetting, the developer menu's two destinations, and the
// rule that only the developer loader builds these screens.
#include <Pondle/Screens/DeveloperScreenLoader.h>
#include <Pondle/Screens/Screen_AchievementsTest.h>
#include <Pondle/Screens/Screen_DropboxMainMenu.h>
#include <Pondle/Screens/Screen_PerformanceTest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/LevelNavigation.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "LogCapture.h"
#include "MenuScreenBench.h"

using Kelvane::AchievementManager;
using Kelvane::PlatformManager;
using Kelvane::ScreenManager;
using Pondle::Screen_PerformanceTest;

namespace PondleTest
{
    /// Notes the level starts the screens ask for, as "preoff <file>" or "game <file>".
    class RecordingLevelNavigation : public Pondle::LevelNavigation
    {
    public:
        // Keeps just the level file out of the properties. A start without a "Level" key is still
        // noted, as "game " with nothing after it, so the count of starts stays right.
        void goGame(const Kelvane::PropertyList& properties) override
        {
            const Kelvane::Property* level = properties.getValueForKey("Level");
            starts.push_back("game " + (level ? level->asString() : std::string()));
        }
        void goLevelSelect(const Kelvane::PropertyList&) override { starts.push_back("level select"); }
        void goChapterSelect(bool, const Kelvane::PropertyList&) override { starts.push_back("chapter select"); }
        // The index is dropped, so a test can check which file is started but not which index was
        // passed with it.
        void goPreoff(int, const std::string& levelFile) override { starts.push_back("preoff " + levelFile); }
        // Left out of the notes, so that the size of starts counts navigation calls alone.
        void sendAnalyticsEvent(const char*, const Kelvane::PropertyList&) override {}

        std::vector<std::string> starts;
    };

    /// A performance test on a driver that does or does not render to textures.
    class FixedDriverPerformanceTest : public Screen_PerformanceTest
    {
    public:
        // With true the test begins at graphics level 4, with false at level 1, whatever the
        // driver under the test program can do.
        explicit FixedDriverPerformanceTest(bool renderToTexture) : mRenderToTexture(renderToTexture) {}

    protected:
        bool _renderToTextureSupported() const override { return mRenderToTexture; }

    private:
        bool mRenderToTexture;
    };

    /// Stands for the gameplay screen under the test: counts the rebuilds it is asked for.
    class RebuildCountingScreen : public Kelvane::GameScreen
    {
    public:
        // Takes the gameplay screen's id. The tests put it on the screen stack themselves and then
        // enter the performance test without pushing it.
        RebuildCountingScreen() : GameScreen(Pondle::ST_GAME) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        void recreateGraphicsContext() override { ++rebuilds; }
        int rebuilds = 0;
    };

    // Shared ground for the three screens. The device classes, the target frame rate and the text
    // dictionary are global state that the screens read or change, so SetUp puts known values in
    // and TearDown takes them out again; without that, one test's graphics class would reach the
    // next.
    class DeveloperTestScreensTest : public MenuScreenFixture
    {
    protected:
        void SetUp() override
        {
            MenuScreenFixture::SetUp();
            Pondle::DeveloperScreenLoader::registerWithScreenManager();
            // The navigation is a member of the fixture, so each test starts with an empty list of
            // starts.
            Pondle::GameSettings::setNavigation(&navigation);
            // One language is enough: the achievement names and descriptions are compared with
            // what TextManager returns for the current one.
            std::vector<Kelvane::Language> languages = {Kelvane::TextManager::mCurrentLanguage};
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
            PlatformManager* platform = PlatformManager::getInstancePtr();
            // Kept in the order in which setDeviceClasses takes them, because TearDown hands them
            // back by index. A change of the order here has to be made there too.
            savedClasses = {platform->mPixelDensity, platform->mDeviceType, platform->mProcessorClass,
                            platform->mGraphicsClass};
            savedTarget = Pondle::GameSettings::TargetFramerate;
            // A known starting point with the lowest graphics class, 64. The performance test is
            // expected to replace that last class and leave the other three, so entering at level
            // 4 must turn 64 into 512.
            platform->setDeviceClasses(2048, 8192, 1, 64);
        }
        void TearDown() override
        {
            // Put back before the base fixture is torn down, while the values that SetUp saved are
            // still at hand.
            PlatformManager::getInstancePtr()->setDeviceClasses(savedClasses[0], savedClasses[1], savedClasses[2],
                                                                savedClasses[3]);
            Pondle::GameSettings::TargetFramerate = savedTarget;
            Kelvane::TextManager::mDictionary.clear();
            MenuScreenFixture::TearDown();
        }

        /// `seconds` of frames at `fps` frames a second, on a test that is the top screen.
        static void run(Screen_PerformanceTest& test, float fps, float seconds)
        {
            // Time is only the sum of the steps passed in, so nothing waits for a real clock. The
            // last step may go past the end: 5.2 s at 20 frames a second is about 104 updates of
            // 0.05 s. Choose durations that clear a limit by more than one frame, since the float
            // sum is not exact.
            for (float t = 0.0f; t < seconds; t += 1.0f / fps)
                test.update(1.0f / fps, true);
        }
        static void press(Kelvane::GameScreen* screen, int id)
        {
            // The event goes straight to the screen's handler with an empty action result, so
            // neither touch positions nor the button's own state play a part.
            Kelvane::Widget::WidgetActionRet ret;
            dynamic_cast<Pondle::RWScreen*>(screen)->handleEvent(id, ret, nullptr);
        }
        static std::string labelText(Kelvane::GameScreen* screen, int id)
        {
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(screen, id));
            // A missing label gives a text that matches no expected one, so the comparison fails
            // with a readable message instead of a null access.
            return label ? label->mText : "no label";
        }
        // Loads the achievements from the save database and returns their ids in the order of the
        // manager's map. The tests use that order as the one the screen steps through, and call
        // this before they push the screen.
        static std::vector<std::string> achievementIds()
        {
            AchievementManager* achievements = AchievementManager::getInstancePtr();
            achievements->mImagePath = "/Pondle/Textures/Achievements/";
            achievements->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY, "Achievements");
            std::vector<std::string> ids;
            for (const auto& entry : achievements->mAchievementMap)
                ids.push_back(entry.first);
            return ids;
        }

        RecordingLevelNavigation navigation;
        std::vector<int> savedClasses;
        int savedTarget = 0;
    };
}

using PondleTest::DeveloperTestScreensTest;
using PondleTest::FixedDriverPerformanceTest;

// ---- performance test ----

// A steady rate is judged after the warm-up and one window: the level it ran at, the target by the trimmed rate.
TEST_F(DeveloperTestScreensTest, ASteadyRateKeepsTheBestLevelAndPicksTheTargetByItsRate)
{
    // At 60 frames a second the target setting must become 1, at 30 it must become 0. Both rates
    // are good enough for the best level, so the memory class stays 512 in both cases.
    const struct
    {
        float fps;
        const char* target;
        int memoryClass;
    } cases[] = {{60.0f, "1", 512}, {30.0f, "0", 512}};
    for (const auto& c : cases)
    {
        // 7 is a marker that the test never writes: a row that still holds 7 has not been touched.
        execute("UPDATE Settings SET Value = 7 WHERE Name IN ('Graphics', 'TargetFramerate')");
        // The recorder outlives the loop's passes, so the start from the previous case has to go
        // before this one is counted.
        navigation.starts.clear();
        FixedDriverPerformanceTest test(true);
        test.enter();
        EXPECT_EQ(PlatformManager::getInstancePtr()->mGraphicsClass, c.memoryClass);
        // The flags must be combined anew from all four classes. If the old graphics class were
        // left in, the 64 from SetUp would still show beside the 512.
        EXPECT_EQ(PlatformManager::getInstancePtr()->mPlatformFlags, 2048 | 8192 | 1 | c.memoryClass);
        // One second of warm-up and a window of four make five seconds, so 4.9 s must leave the
        // test unfinished and the settings unwritten.
        run(test, c.fps, 4.9f);
        EXPECT_FALSE(test.isFinished()) << c.fps;
        EXPECT_EQ(settingsValue("Graphics"), "7");
        // The label already shows a rate while the window is running. std::stof reads the number
        // at its start and ignores what follows.
        EXPECT_NEAR(std::stof(labelText(&test, Screen_PerformanceTest::LABEL_FRAME_RATE)), c.fps, 1.0f);
        // Brings the total to 5.1 s, just past the end of the window.
        run(test, c.fps, 0.2f);
        ASSERT_TRUE(test.isFinished()) << c.fps;
        EXPECT_EQ(settingsValue("Graphics"), "4") << c.fps;
        EXPECT_EQ(settingsValue("TargetFramerate"), c.target) << c.fps;
        ASSERT_EQ(navigation.starts.size(), 1u);
        // The search is for the level's name alone, so either kind of start, "preoff" or "game",
        // is accepted.
        EXPECT_NE(navigation.starts[0].find("varore_01"), std::string::npos) << navigation.starts[0];
        // Finished, it plays nothing more and writes nothing more.
        execute("UPDATE Settings SET Value = 7 WHERE Name = 'Graphics'");
        // Six seconds would be enough for another warm-up and window, so a test that went on
        // measuring would replace the marker. The direct call to headToMainGame checks that the
        // second start is held back there too.
        run(test, c.fps, 6.0f);
        test.headToMainGame();
        EXPECT_EQ(navigation.starts.size(), 1u);
        EXPECT_EQ(settingsValue("Graphics"), "7");
        test.exit();
    }
}

// Too slow at every level: 4 drops to 2 (memory class 128), then 1 (64), each rebuilding the level with a new
// status text, and the last window writes "Graphics" 0 and leaves "TargetFramerate" alone.
TEST_F(DeveloperTestScreensTest, ASlowDeviceStepsDownEveryLevelThenWritesNoGraphics)
{
    execute("UPDATE Settings SET Value = 7 WHERE Name IN ('Graphics', 'TargetFramerate')");
    // Stands on the stack so that the performance test finds a level to rebuild; its counter then
    // shows each change of the graphics level.
    auto* game = new PondleTest::RebuildCountingScreen();
    ScreenManager::mScreenStack.push_back(game);
    FixedDriverPerformanceTest test(true);
    test.enter();
    // Entering already applies the starting level, so the first rebuild comes before any frame is
    // measured.
    EXPECT_EQ(game->rebuilds, 1);
    // The warm-up is not repeated after a step down. Windows end at about 5, 9 and 13 s, and the
    // runs reach 5.2, 9.2 and 13.2 s, so each run closes exactly one window.
    run(test, 20.0f, 5.2f);
    EXPECT_EQ(test.graphicsLevel(), 2);
    EXPECT_EQ(PlatformManager::getInstancePtr()->mGraphicsClass, 128);
    EXPECT_EQ(game->rebuilds, 2);
    EXPECT_EQ(labelText(&test, Screen_PerformanceTest::LABEL_STATUS), "Checking the frame rate again...");
    run(test, 20.0f, 4.0f);
    EXPECT_EQ(test.graphicsLevel(), 1);
    EXPECT_EQ(PlatformManager::getInstancePtr()->mGraphicsClass, 64);
    EXPECT_EQ(labelText(&test, Screen_PerformanceTest::LABEL_STATUS), "One last frame rate check...");
    EXPECT_FALSE(test.isFinished());
    run(test, 20.0f, 4.0f);
    EXPECT_TRUE(test.isFinished());
    EXPECT_EQ(settingsValue("Graphics"), "0");
    EXPECT_EQ(settingsValue("TargetFramerate"), "7");
    // A device that fails at the lowest level is still sent on to the level, and once only, not
    // once for each step down.
    EXPECT_EQ(navigation.starts.size(), 1u);
}

// Level 1 has nothing below it, so a single slow window ends the test: 5.1 s at 20 frames a
// second, where a start at level 4 needs three windows.
TEST_F(DeveloperTestScreensTest, WithoutRenderToTextureTheTestStartsAtTheLowestLevel)
{
    FixedDriverPerformanceTest test(false);
    test.enter();
    EXPECT_EQ(test.graphicsLevel(), 1);
    EXPECT_EQ(PlatformManager::getInstancePtr()->mGraphicsClass, 64);
    run(test, 20.0f, 5.1f);
    EXPECT_TRUE(test.isFinished());
    EXPECT_EQ(settingsValue("Graphics"), "0");
}

// The two longest frames are left out: two one-second hitches in a window at 60 would halve its plain average.
// A hitch on the frame that ends the warm-up is the window's first frame, and counts as its longest.
TEST_F(DeveloperTestScreensTest, TheTwoLongestFramesAreLeftOutOfTheRate)
{
    {
        FixedDriverPerformanceTest test(true);
        test.enter();
        // One second of warm-up and one second of the window. The two hitches bring the window to
        // 3 s and the frames after them close it at 4 s. That is about 122 frames, or 30.5 a
        // second on plain average; without the hitches it is 120 frames in 2 s, or 60.
        run(test, 60.0f, 2.0f);
        test.update(1.0f, true);
        test.update(1.0f, true);
        run(test, 60.0f, 1.9f);
        ASSERT_TRUE(test.isFinished());
        EXPECT_EQ(settingsValue("TargetFramerate"), "1");
        EXPECT_FLOAT_EQ(test.longestFrame(), 1.0f);
        EXPECT_FLOAT_EQ(test.secondLongestFrame(), 1.0f);
    }
    FixedDriverPerformanceTest test(true);
    test.enter();
    // 59 frames make 0.983 s, just short of the one-second warm-up. The half-second frame then
    // crosses the limit and has to be counted in the window as well.
    for (int frame = 0; frame < 59; ++frame)
        test.update(1.0f / 60.0f, true);
    EXPECT_FALSE(test.warmUpDone());
    test.update(0.5f, true);
    EXPECT_TRUE(test.warmUpDone());
    EXPECT_FLOAT_EQ(test.longestFrame(), 0.5f);
}

// Hitches kept from an earlier window can outweigh a whole window: then its plain average is its rate.
TEST_F(DeveloperTestScreensTest, AWindowTheHitchesDoNotFitInIsJudgedByItsPlainAverage)
{
    // Normally the rate is (frames - 2) / (time - longest - secondLongest): 122 frames in 4 s with
    // two of 1 s give 120 / 2 = 60. In the third case the hitches add up to 5 s of a 4 s window,
    // so it is 40 / 4 = 10. In the last two nothing is left once the hitches are taken out, and
    // the plain average avoids a division by zero.
    const struct
    {
        float time;
        int frames;
        float longest;
        float secondLongest;
        float rate;
    } cases[] = {
        {4.0f, 240, 1.0f / 60.0f, 1.0f / 60.0f, 60.0f},
        {4.0f, 122, 1.0f, 1.0f, 60.0f},
        {4.0f, 40, 3.0f, 2.0f, 10.0f},
        {4.5f, 1, 4.5f, 0.0f, 1.0f / 4.5f},
        {4.2f, 2, 2.1f, 2.1f, 2.0f / 4.2f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Screen_PerformanceTest::trimmedRate(c.time, c.frames, c.longest, c.secondLongest), c.rate, 0.01f)
            << c.frames << " frames, longest " << c.longest;
}

// Announced, a change of the graphics settings is broadcast with its percent and this screen's widgets are made
// again for the screen size; the level is rebuilt either way.
TEST_F(DeveloperTestScreensTest, AnAnnouncedChangeIsBroadcastAndTheWidgetsAreMadeAgain)
{
    // Gathers the percent of each message 1080, so an empty list means that no change was
    // announced.
    struct Listener : Kelvane::MessageReceiver
    {
        Listener() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == 1080)
                percents.push_back(message.mProperties.getValueForKey("percent")->asFloat());
            return false;
        }
        std::vector<float> percents;
    } listener;
    auto* game = new PondleTest::RebuildCountingScreen();
    ScreenManager::mScreenStack.push_back(game);
    FixedDriverPerformanceTest test(true);
    test.enter();
    Kelvane::WidgetManager* before = test.mWidgetManager;
    // Unannounced, the change must leave the widgets alone: the same widget manager as before is
    // still in place.
    test.reconfigureAppForRevisedGraphicSettings(false, 1.0f);
    EXPECT_TRUE(listener.percents.empty());
    EXPECT_EQ(test.mWidgetManager, before);
    test.reconfigureAppForRevisedGraphicSettings(true, 0.5f);
    EXPECT_EQ(listener.percents, std::vector<float>{0.5f});
    EXPECT_NE(widgetOf(&test, Screen_PerformanceTest::PROGRESS_BAR), nullptr) << "the layout is loaded again";
    // One rebuild from entering and one from each of the two calls, announced or not.
    EXPECT_EQ(game->rebuilds, 3);
    run(test, 60.0f, 5.1f);
    EXPECT_TRUE(test.isFinished()) << "the reloaded layout lets the test measure";
}

// Nothing is measured before the layout has loaded, nor while another screen is on top; the back key does not
// leave.
TEST_F(DeveloperTestScreensTest, ThePerformanceTestMeasuresOnlyOnTopAndCannotBeLeft)
{
    // 600 frames are ten seconds, twice what a whole test takes, yet with the flag for the top
    // screen false not even the warm-up may end.
    FixedDriverPerformanceTest test(true);
    test.enter();
    for (int frame = 0; frame < 600; ++frame)
        test.update(1.0f / 60.0f, false);
    EXPECT_FALSE(test.warmUpDone());

    // Here the screen is built and driven by the screen manager, so a pop asked for by the back
    // key would be carried out within the 30 frames.
    auto* pushed = push(Pondle::ST_PERFORMANCE_TEST);
    ASSERT_NE(dynamic_cast<Screen_PerformanceTest*>(pushed), nullptr);
    pushed->backKeyPressed();
    frames(30);
    EXPECT_EQ(stackText(), "530");
}

// ---- achievements test ----

TEST_F(DeveloperTestScreensTest, TheAchievementsTestStepsThroughEveryAchievementBothWaysAndWraps)
{
    const std::vector<std::string> ids = achievementIds();
    // With a single achievement the first and the last would be the same, and the wrapping checks
    // would prove nothing.
    ASSERT_GE(ids.size(), 2u);
    auto* test = static_cast<Pondle::Screen_AchievementsTest*>(push(Pondle::ST_ACHIEVEMENTS_TEST));
    // Compares the screen's id, name label and picture with the manager's entry. An ASSERT inside
    // a lambda leaves only the lambda, so after a missing picture the test goes on with its next
    // step.
    const auto shows = [&](const std::string& id) {
        const Kelvane::Achievement* achievement = AchievementManager::getInstancePtr()->getAchievement(id);
        EXPECT_EQ(test->currentId(), id);
        EXPECT_EQ(labelText(test, Pondle::Screen_AchievementsTest::LABEL_NAME), Kelvane::TextManager::getString(id));
        Kelvane::SharedPtr<Kelvane::Texture> picture = widgetOf(test, Pondle::Screen_AchievementsTest::PICTURE)->getTexture(0);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getFileName(), achievement->image);
    };
    shows(ids.front());
    // Previous on the first entry must wrap to the last, and next must wrap back, before the loop
    // walks the whole list forwards.
    press(test, Pondle::Screen_AchievementsTest::BUTTON_PREVIOUS);
    shows(ids.back());
    press(test, Pondle::Screen_AchievementsTest::BUTTON_NEXT);
    shows(ids.front());
    for (size_t step = 1; step < ids.size(); ++step)
    {
        press(test, Pondle::Screen_AchievementsTest::BUTTON_NEXT);
        shows(ids[step]);
    }
    press(test, Pondle::Screen_AchievementsTest::BUTTON_NEXT);
    shows(ids.front());
    // A step forward and back again has to end where it began, away from the wrapping at the ends.
    press(test, Pondle::Screen_AchievementsTest::BUTTON_NEXT);
    press(test, Pondle::Screen_AchievementsTest::BUTTON_PREVIOUS);
    shows(ids.front());

    // The descriptions are wrapped to the label at 0.7 and set from the top left.
    auto* description = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(test, Pondle::Screen_AchievementsTest::LABEL_PRE_EARNED));
    const std::string text =
        Kelvane::TextManager::getString(AchievementManager::getInstancePtr()->getAchievement(ids.front())->preEarnedDescription);
    // Where the lines break depends on font, scale and width together, so the expected text is
    // wrapped with the label's own font and size and the same 0.7 that it is drawn at.
    EXPECT_EQ(description->mText, description->mFont->wrapString(text, 0.7f, description->getSize().x));
    EXPECT_FLOAT_EQ(description->mTextScale, 0.7f);
    EXPECT_EQ(description->mVAlign, Kelvane::Widget_Label::VA_TOP);
    EXPECT_EQ(description->mHAlign, Kelvane::Widget_Label::HA_LEFT);
}

// An unlock is announced (notification for this screen, 10 s) and reported to the platform, then its progress
// is reset at once; leaving resets again and gives the notification time back. The back key pops only once.
TEST_F(DeveloperTestScreensTest, AnUnlockIsShownAndReportedButNeverKept)
{
    const std::vector<std::string> ids = achievementIds();
    ASSERT_FALSE(ids.empty());
    AchievementManager* achievements = AchievementManager::getInstancePtr();
    struct Shown
    {
        float time;
        int screen;
    };
    // Static because the callback below captures nothing: the unary plus turns the lambda into a
    // plain function pointer, which can reach a static local but not an ordinary one. It keeps its
    // contents between runs of the test, hence the clear.
    static std::vector<Shown> shown;
    shown.clear();
    // The achievement manager is shared by the whole program, so its own callback is kept here and
    // put back at the end.
    Kelvane::SharedPtr<Kelvane::Callback> savedCallback = achievements->mNotificationCallback;
    achievements->mNotificationCallback = Kelvane::CreateCallbackPtr(+[](void* parameters) {
        auto* notification = static_cast<AchievementManager::AchievementNotificationParameters*>(parameters);
        shown.push_back({notification->displayTime, notification->screenID});
    });
    // Gives the stack a screen below the test. If leaving popped twice, this one would go as well
    // and the stack would end up empty.
    push(Pondle::ST_SETTINGS_BACKGROUND);
    auto* test = push(Pondle::ST_ACHIEVEMENTS_TEST);
    EXPECT_FLOAT_EQ(achievements->mNotificationDisplayTime, 10.0f);
    press(test, Pondle::Screen_AchievementsTest::BUTTON_UNLOCK);
    // The screen opens on the first achievement, so without any stepping the report must name the
    // first id, at 100 percent.
    ASSERT_EQ(game.achievementReports.size(), 1u);
    EXPECT_EQ(game.achievementReports[0]["ach_identifier"].asString(), ids.front());
    EXPECT_FLOAT_EQ(game.achievementReports[0]["ach_percent"].asFloat(), 100.0f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].time, 10.0f);
    EXPECT_EQ(shown[0].screen, Pondle::ST_ACHIEVEMENTS_TEST);
    // The reset has to reach both places where progress is held: the rows of the database and the
    // achievement in memory.
    EXPECT_EQ(Kelvane::DatabaseManager::sumColAsInt(1000, "PercentComplete", "Achievements", "PercentComplete > 0"), 0);
    EXPECT_FLOAT_EQ(achievements->getAchievement(ids.front())->percentComplete, 0.0f);

    // Leaves by the button and then by the back key before any frame has run, so both requests
    // fall into the time when the first pop is still waiting.
    press(test, Pondle::Screen_AchievementsTest::BUTTON_BACK);
    test->backKeyPressed();
    frames(2);
    EXPECT_EQ(stackText(), "535");
    EXPECT_FLOAT_EQ(achievements->mNotificationDisplayTime, 3.0f);
    achievements->mNotificationCallback = savedCallback;
}

// ---- developer menu ----

TEST_F(DeveloperTestScreensTest, TheDeveloperMenuReloadsFontsOnlyWhenAskedAndOpensItsTwoDestinations)
{
    // With the fonts gone, a lookup of "normal" shows whether opening the menu has loaded them
    // again.
    Kelvane::FontManager::getInstancePtr()->removeAllFonts();
    push(Pondle::ST_DROPBOX_MAIN_MENU);
    EXPECT_EQ(Kelvane::FontManager::getInstancePtr()->getFont("normal"), nullptr);
    Kelvane::PropertyList reload;
    // The value is 0 and the fonts are still expected, so it is the presence of the key that asks
    // for the reload, not its value.
    reload.setValueForKey("ReloadFonts", Kelvane::Property(0));
    push(Pondle::ST_DROPBOX_MAIN_MENU, reload);
    EXPECT_NE(Kelvane::FontManager::getInstancePtr()->getFont("normal"), nullptr);

    // The two buttons must queue their screens. 12 and 0 stand for ids without a destination, for
    // which the queue has to stay empty.
    const struct
    {
        int widget;
        const char* pushed;
    } cases[] = {{Pondle::Screen_DropboxMainMenu::BUTTON_LEVEL_EDITOR, "push 514"},
                 {Pondle::Screen_DropboxMainMenu::BUTTON_SETTINGS, "push 534"},
                 {12, nullptr},
                 {0, nullptr}};
    for (const auto& c : cases)
    {
        resetScreens();
        // The menu can be built only by the developer loader, so the registration is repeated
        // after each reset, before the push.
        Pondle::DeveloperScreenLoader::registerWithScreenManager();
        // A value to tell a change by: the event from widget 10 must set the index to -1, and the
        // other cases must leave the 3 alone.
        Pondle::GameSettings::currentLevelIndex = 3;
        auto* menu = push(Pondle::ST_DROPBOX_MAIN_MENU);
        press(menu, c.widget);
        // Read before another frame runs, while the request is still in the queue and not yet a
        // screen on the stack.
        const std::string queued = queueText();
        if (c.pushed)
            EXPECT_NE(queued.find(c.pushed), std::string::npos) << c.widget << ": " << queued;
        else
            EXPECT_EQ(queued, "") << c.widget;
        EXPECT_EQ(Pondle::GameSettings::currentLevelIndex, c.widget == 10 ? -1 : 3);
    }
    resetScreens();
    Pondle::DeveloperScreenLoader::registerWithScreenManager();
    auto* menu = push(Pondle::ST_DROPBOX_MAIN_MENU);
    menu->backKeyPressed();
    frames(2);
    EXPECT_EQ(stackText(), "527") << "the back key has nowhere to go";
}

// ---- who builds them ----

// The game's own loader does not know the developer screens: without the developer loader they cannot be made.
TEST_F(DeveloperTestScreensTest, OnlyTheDeveloperLoaderBuildsTheDeveloperScreens)
{
    for (unsigned int id : {501u, 502u, 506u, 507u, 513u, 527u, 530u})
    {
        // The game's loader must both return null and log the id it could not load, so a missing
        // registration can be recognised from the log.
        const std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(Pondle::ScreenLoader::createScreen(id), nullptr) << id; });
        EXPECT_NE(log.find("Cannot load screen with id " + std::to_string(id)), std::string::npos) << log;
        // The screen is built and destroyed without being entered; this checks construction and
        // the id it carries, nothing of its layout.
        std::unique_ptr<Kelvane::GameScreen> screen(Pondle::DeveloperScreenLoader::createScreen(id));
        ASSERT_NE(screen, nullptr) << id;
        EXPECT_EQ(screen->mName, id);
    }
    // The split holds the other way too: the developer loader does not build the game's own
    // screens, so it adds to the game's loader and cannot replace it.
    EXPECT_EQ(Pondle::DeveloperScreenLoader::createScreen(Pondle::ST_HUB), nullptr);
}
