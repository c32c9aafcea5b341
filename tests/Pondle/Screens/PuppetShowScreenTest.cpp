// The puppet-show screen: it holds the transition that brings it until its show has loaded, plays the show to its
// end and moves on once, skips on a second tap, fades its title, and leaves when its show cannot be played.
#include <Pondle/Screens/Screen_PuppetShow.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "ContentFolder.h"
#include "LogCapture.h"
#include "NavigationRecorder.h"
#include "PuppetShowTestSupport.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Pondle::Screen_PuppetShow;

namespace PondleTest
{
    // A one-second show of one piece, with four empty lists after it so that loading takes six updates.
    const char* const kShortShow = R"(<PuppetShow>
  <Scene><Camera aspect="2:3" height="300" isMainCamera=""/><Duration value="1"/></Scene>
  <Elements><Element type="sprite" name="piece" spriteImage="/PuppetTest/red.png" size="40 -40"/></Elements>
  <ColorCues/><ColorCues/><ColorCues/><ColorCues/>
</PuppetShow>)";

    // Tests reach the screen in two ways. open() builds one outside the ScreenManager and drives
    // it by hand, which leaves the queued operations untouched for queued() to read; tests about
    // transitions and stacking push it through the ScreenManager instead and fetch it from there,
    // leaving `screen` null. The manager's queue and the GameSettings fields are static, so SetUp
    // and TearDown reset them around each test.
    class PuppetShowScreen : public PuppetShowFixture
    {
    protected:
        void SetUp() override
        {
            PuppetShowFixture::SetUp();
            resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            // Both labels start out hidden, so a test that finds the title or the skip hint
            // visible knows that the screen itself has shown it.
            files.add("/Pondle/Data/SN_PuppetShow.xml",
                      R"(<Widgets><Widget type="WT_CANVAS" id="0" pos="0.5 0.5" size="1 1"/>
                         <Widget type="WT_PUSH_BUTTON" id="1" pos="0.9 0.05" size="0.1 0.1"/>
                         <Widget type="WT_LABEL" id="2" pos="0.5 0.3" size="0.8 0.1" visible="false"/>
                         <Widget type="WT_LABEL" id="3" pos="0.5 0.9" size="0.8 0.05" visible="false"/></Widgets>)");
            files.add("/PuppetTest/short.ps", kShortShow);
            // Unlike short.ps, this show has no Duration, so tests can let its clock run freely
            // without the end of the show cutting in.
            files.add("/PuppetTest/endless.ps", R"(<PuppetShow><Scene><Camera height="3" isMainCamera=""/></Scene>
              <Elements><Element type="sprite" name="piece" spriteImage="/PuppetTest/red.png"/></Elements></PuppetShow>)");
            // Well-formed XML with the wrong root element: the file is found and read, but
            // rejected as a show, which is a different failure from a missing file.
            files.add("/PuppetTest/wrongroot.ps", "<Show/>");
            // With no level waiting, the end of a show leads to the chapter select; the pack intro
            // test sets both fields itself.
            Pondle::GameSettings::mAtPreoff = false;
            Pondle::GameSettings::mLevelAfterPreoff.clear();
        }
        void TearDown() override
        {
            // The screen goes first, while the graphics fixture it was made under still stands;
            // the base TearDown comes last.
            screen.reset();
            // The recorder is a local of the test body and is already gone by now, so the static
            // pointer to it must not live on into the next test.
            Pondle::GameSettings::setNavigation(nullptr);
            Pondle::GameSettings::mAtPreoff = false;
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            resetScreenManagerState();
            PuppetShowFixture::TearDown();
        }

        static PropertyList showing(const std::string& path)
        {
            PropertyList properties;
            properties.setValueForKey("PuppetShowFile", Kelvane::Property(path));
            return properties;
        }
        /// The screen made by the loader, its properties loaded and entered, outside any transition, updated
        /// without time until its show has loaded (the show's clock then stands at 0).
        void open(const PropertyList& properties)
        {
            // reset() destroys the screen of an earlier call, so one test may open several shows
            // in turn.
            screen.reset(static_cast<Screen_PuppetShow*>(Pondle::ScreenLoader::createScreen(Pondle::ST_PUPPET_SHOW)));
            screen->loadPropertyList(properties);
            screen->enter();
            // The short show needs six updates, so twenty leave room; a show that cannot be found
            // ends the loop through hasFinished(), and the limit keeps a stuck load from hanging
            // the test.
            for (int i = 0; i < 20 && !screen->getShow().isLoaded() && !screen->hasFinished(); ++i)
                screen->update(0.0f, true);
        }
        void frames(float seconds, float dt = 0.05f)
        {
            // Summing dt in floats can fall just short of the target, and the small margin keeps
            // that from adding an extra update: 0.5 s at 0.05 makes ten updates, not eleven. A
            // length that is no multiple of dt is rounded up to a whole update.
            for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
                screen->update(dt, true);
        }
        // Hands the tap straight to handleEvent(), past touch handling and hit testing, so it
        // takes effect at once without an update.
        void tap()
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valInt = Screen_PuppetShow::TAP_EVENT;
            screen->handleEvent(Screen_PuppetShow::W_TAP_AREA, ret, nullptr);
        }
        bool shown(int widgetId) const { return screen->mWidgetManager->getWidget(widgetId)->isVisible(); }
        /// The queued screen operations, as " push <id>" and " pop".
        static std::string queued()
        {
            std::string text;
            // Reading leaves the list as it is, so two calls can be compared to show that nothing
            // was added; a test with several parts clears mPrepList between them.
            for (const auto& operation : ScreenManager::mPrepList)
                text += operation.operation == ScreenManager::SO_Push ? " push " + std::to_string(operation.screenName)
                                                                      : std::string(" pop");
            return text;
        }
        static std::string chapterSelect() { return " push " + std::to_string(Pondle::ST_WORLD_SELECT_V2); }

        std::unique_ptr<Screen_PuppetShow> screen;
    };
}

using PondleTest::PuppetShowScreen;

TEST_F(PuppetShowScreen, TheTransitionWaitsForTheShowWhichThenPlaysToItsEndAndMovesOnOnce)
{
    ScreenManager::pushScreen(Pondle::ST_PUPPET_SHOW, showing("/PuppetTest/short.ps"));
    ScreenManager::commitScreenChanges(Kelvane::TransitionLoader::TT_Fade, 0.2f, PropertyList());
    Screen_PuppetShow* show = nullptr;
    // Counts the updates in which the screen already exists but its show is still loading, which
    // is the time the transition has to be held.
    int heldFrames = 0;
    // At most 200 updates of 0.05 s, or ten seconds, so a transition that is never released fails
    // the check below instead of looping forever.
    for (int i = 0; i < 200 && ScreenManager::isTransitioning(); ++i)
    {
        ScreenManager::update(0.05f);
        // Looked up anew after every update, because the screen is not there until the manager has
        // carried out the push.
        show = static_cast<Screen_PuppetShow*>(ScreenManager::getScreenWithName(Pondle::ST_PUPPET_SHOW));
        if (show && !show->getShow().isLoaded())
            ++heldFrames;
    }
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(ScreenManager::isTransitioning()) << "released once the show had loaded";
    EXPECT_GE(heldFrames, 3) << "loading went on over several frames under the held transition";
    EXPECT_TRUE(show->mTransitionReady);
    // A single ordinary update would add 0.05 s, so a clock below 0.01 shows that the held frames
    // did not eat into the show.
    EXPECT_LT(show->getShow().getClock(), 0.01f) << "the clock almost stood still meanwhile";

    // Up to 1.5 s of updates for a show of one second.
    for (int i = 0; i < 30 && !show->hasFinished(); ++i)
        show->update(0.05f, true);
    EXPECT_TRUE(show->hasFinished());
    EXPECT_GT(show->getShow().getClock(), 1.0f);
    EXPECT_NE(queued().find(chapterSelect()), std::string::npos) << queued();
    // One more second of updates follows; a second move would lengthen this text.
    const std::string afterEnd = queued();
    for (int i = 0; i < 20; ++i)
        show->update(0.05f, true);
    EXPECT_EQ(queued(), afterEnd) << "the end leads on once";
}

TEST_F(PuppetShowScreen, AShowThatCannotBePlayedEndsTheScreenWithALogLine)
{
    // Not found: the chapter select at once, and the held transition let go.
    std::string log = PondleTest::loggedDuring([&] { open(showing("/PuppetTest/absent.ps")); });
    EXPECT_NE(log.find("Puppet show /PuppetTest/absent.ps not found"), std::string::npos) << log;
    EXPECT_TRUE(screen->mTransitionReady);
    // The pop before the push means that the screen replaces itself rather than staying
    // underneath. No frames() call was needed: the updates inside open() were enough.
    EXPECT_EQ(queued(), " pop" + chapterSelect());
    frames(1.0f);
    EXPECT_EQ(queued(), " pop" + chapterSelect()) << "once";

    // Found but no show: under a transition the hold is released; after it, the screen moves on once.
    ScreenManager::mPrepList.clear();
    log = PondleTest::loggedDuring([&] {
        ScreenManager::pushScreen(Pondle::ST_PUPPET_SHOW, showing("/PuppetTest/wrongroot.ps"));
        ScreenManager::commitScreenChanges(Kelvane::TransitionLoader::TT_Fade, 0.2f, PropertyList());
        // Five seconds at most, far beyond the 0.2 s fade, so leaving the loop by its limit means
        // that the hold was never released.
        for (int i = 0; i < 100 && ScreenManager::isTransitioning(); ++i)
            ScreenManager::update(0.05f);
    });
    EXPECT_FALSE(ScreenManager::isTransitioning()) << "the hold does not last forever";
    auto* stacked = static_cast<Screen_PuppetShow*>(ScreenManager::getScreenWithName(Pondle::ST_PUPPET_SHOW));
    ASSERT_NE(stacked, nullptr);
    // The two captures are joined, so the checks on the log hold whether a message came during the
    // transition or after it.
    log += PondleTest::loggedDuring([&] {
        for (int i = 0; i < 5; ++i)
            stacked->update(0.05f, true);
    });
    EXPECT_TRUE(stacked->hasFinished());
    EXPECT_NE(log.find("does not match 'PuppetShow'"), std::string::npos) << log;
    EXPECT_NE(log.find("Puppet show /PuppetTest/wrongroot.ps cannot be played"), std::string::npos) << log;
    EXPECT_EQ(queued(), " pop" + chapterSelect());
}

TEST_F(PuppetShowScreen, OneTapShowsTheSkipHintASecondWithinTwoSecondsSkips)
{
    open(showing("/PuppetTest/endless.ps"));
    frames(0.5f);
    ASSERT_TRUE(screen->getShow().isPlaying());
    EXPECT_FALSE(shown(Screen_PuppetShow::W_SKIP_HINT));
    tap();
    EXPECT_TRUE(shown(Screen_PuppetShow::W_SKIP_HINT));
    // 38 updates bring the hint to 1.9 s, still inside its two seconds; the three after them bring
    // it to 2.05 s, just past.
    frames(1.9f);
    EXPECT_TRUE(shown(Screen_PuppetShow::W_SKIP_HINT));
    frames(0.15f);
    EXPECT_FALSE(shown(Screen_PuppetShow::W_SKIP_HINT)) << "the hint goes after two seconds";
    // The first tap has lapsed together with its hint, so this one counts as a first tap again and
    // must not skip.
    tap();
    EXPECT_TRUE(shown(Screen_PuppetShow::W_SKIP_HINT)) << "and the next tap shows it again";
    EXPECT_FALSE(screen->hasFinished());
    // 1.5 s is within the two seconds of the latest tap, so the next one skips.
    frames(1.5f);
    tap();
    EXPECT_TRUE(screen->hasFinished());
    EXPECT_EQ(queued(), " pop" + chapterSelect());
    tap();
    EXPECT_EQ(queued(), " pop" + chapterSelect()) << "a skip leads on once";
}

TEST_F(PuppetShowScreen, AShowWithoutALengthPlaysUntilTheScreenIsLeft)
{
    open(showing("/PuppetTest/endless.ps"));
    // 120 updates of half a second. A missing Duration must not be read as a length of zero, which
    // would end the show at once.
    frames(60.0f, 0.5f);
    EXPECT_FALSE(screen->hasFinished());
    EXPECT_TRUE(ScreenManager::mPrepList.empty());
}

TEST_F(PuppetShowScreen, ATitleFadesInAndOutOverItsDuration)
{
    PropertyList properties = showing("/PuppetTest/endless.ps");
    properties.setValueForKey("TitleText", Kelvane::Property(std::string("Morning")));
    open(properties);
    // The properties give a text but no duration, so the default applies.
    EXPECT_FLOAT_EQ(screen->getTitleDuration(), Screen_PuppetShow::DEFAULT_TITLE_DURATION);
    auto* title = static_cast<Kelvane::Widget_Label*>(screen->mWidgetManager->getWidget(Screen_PuppetShow::W_TITLE));
    EXPECT_EQ(title->mText, "Morning");
    EXPECT_TRUE(title->isVisible());
    struct Sample
    {
        float time;
        int level; // -1: hidden
    };
    // The title rises for half a second, holds, and falls over the last half second before 3.0.
    // Halfway up a ramp, at 0.25 or 2.75, the level is 0.5 * 255 = 127.5, cut to 127.
    const Sample samples[] = {{0.25f, 127}, {0.5f, 255}, {1.5f, 255}, {2.5f, 255}, {2.75f, 127}, {3.0f, -1}};
    float clock = 0.0f;
    for (const Sample& sample : samples)
    {
        // The clock runs on between samples, so only the difference is played. Steps of 0.25 are
        // exact in binary, which lets the clock land on each sample time.
        frames(sample.time - clock, 0.25f);
        clock = sample.time;
        ASSERT_FLOAT_EQ(screen->getShow().getClock(), sample.time);
        if (sample.level < 0)
        {
            EXPECT_FALSE(title->isVisible()) << sample.time;
            continue;
        }
        EXPECT_TRUE(title->isVisible()) << sample.time;
        // Red, green, blue and alpha all carry the level, so the fade scales the colour along with
        // its opacity.
        EXPECT_EQ(title->mTextColor, Kelvane::Color(sample.level, sample.level, sample.level, sample.level))
            << sample.time;
    }
}

TEST_F(PuppetShowScreen, AfterAPackIntroTheWaitingLevelOpensAndReplayStartsTheIntroShowAfresh)
{
    PondleTest::TempDir folder;
    // The test works on a copy, so nothing written to the save database reaches the content
    // folder.
    const std::string database = folder.file("brisko.db");
    std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", database);
    ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(database, Pondle::PondleGame::SAVE_DATABASE_KEY));
    PondleTest::NavigationRecorder navigation;
    Pondle::GameSettings::setNavigation(&navigation);
    Pondle::GameSettings::mAtPreoff = true;
    Pondle::GameSettings::mLevelAfterPreoff = "/Pondle/Levels/Pondle/varore_01";

    open(showing("/PuppetTest/short.ps"));
    EXPECT_TRUE(screen->playsLevelAfter());
    frames(2.0f);
    // Comparing the whole list also proves that the level was opened only once in the two seconds
    // played. The level is stored without an extension, and the navigation receives it with .png.
    EXPECT_EQ(navigation.went, std::vector<std::string>{"game /Pondle/Levels/Pondle/varore_01.png"});

    // The back key opens the level select over the pack's sandbox level, once.
    ScreenManager::mPrepList.clear();
    open(showing("/PuppetTest/endless.ps"));
    screen->backKeyPressed();
    screen->backKeyPressed();
    // A push with no pop before it, and only one although the key was pressed twice.
    EXPECT_EQ(queued(), " push " + std::to_string(Pondle::ST_GAME_SANDBOX));

    ScreenManager::mPrepList.clear();
    ScreenManager::pushScreen(Pondle::ST_PUPPET_SHOW, showing("/PuppetTest/short.ps"));
    ScreenManager::commitScreenChanges();
    // Without a transition, one update of no length is enough to put the pushed screen on the
    // stack.
    ScreenManager::update(0.0f);
    auto* stacked = ScreenManager::peekTop();
    ASSERT_NE(stacked, nullptr);
    static_cast<Screen_PuppetShow*>(stacked)->handleEvent(Screen_PuppetShow::W_REPLAY, {}, nullptr);
    ASSERT_FALSE(ScreenManager::mPrepList.empty());
    const auto& push = ScreenManager::mPrepList.back();
    EXPECT_EQ(push.screenName, static_cast<unsigned>(Pondle::ST_PUPPET_SHOW));
    // The stacked screen was showing short.ps, so finding REPLAY_SHOW here proves that replay
    // starts the intro and not the current show.
    EXPECT_EQ(push.properties["PuppetShowFile"].asString(), Screen_PuppetShow::REPLAY_SHOW);
}

TEST_F(PuppetShowScreen, TheShippedIntroShowPlaysToItsEndOnAPicture)
{
    PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
    const std::string log = PondleTest::loggedDuring([&] { open(showing(Screen_PuppetShow::REPLAY_SHOW)); });
    ASSERT_TRUE(screen->getShow().isLoaded()) << log;
    // Only the loading is captured, so these two checks cover what the show reports while it is
    // read, not while it plays.
    EXPECT_EQ(log.find("left out"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    ASSERT_TRUE(screen->getShow().getRenderBuffer());
    int frames = 0;
    // 1000 updates at 30 per second allow about 33 s; a longer show would fail the clock check
    // after the loop.
    for (; frames < 1000 && !screen->hasFinished(); ++frames)
    {
        screen->update(1.0f / 30.0f, true);
        // Draws after updates 60, 120 and so on, which is every two seconds at 30 updates per
        // second.
        if (frames % 60 != 59)
            continue;
        // Cleared to black first, so a spot the show leaves uncovered fails the blue check on the
        // sky instead of passing on an earlier picture.
        clear(Kelvane::Color(0, 0, 0, 255));
        screen->draw(1);
        // Sky above, ground below, every other second of the show.
        const Kelvane::Color sky = pixelAt(WIDTH / 2, 8);
        const Kelvane::Color ground = pixelAt(WIDTH / 2, HEIGHT - 4);
        EXPECT_GT(sky.b, 200) << "at " << screen->getShow().getClock() << " s";
        EXPECT_GT(sky.b, sky.r) << "at " << screen->getShow().getClock() << " s";
        EXPECT_LT(ground.b, 150) << "at " << screen->getShow().getClock() << " s";
    }
    // The clock can pass the end by up to one update, about 0.033 s, which the tolerance covers.
    EXPECT_NEAR(screen->getShow().getClock(), screen->getShow().getDuration(), 0.05f);
    EXPECT_EQ(queued(), " pop" + chapterSelect());
}
