// Focus and background on a booted game: sound, the frame loop and the focus messages, and the pause overlay
// that goes over a running level once.
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>

#include <AudioKit/ChannelGroup.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/PausableGameScreen.h>
#include <Pondle/Screens/ScreenLoader.h>

#include "ShellFixture.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// The gameplay screen as the shell sees it.
    class LevelProbeScreen : public Kelvane::GameScreen, public Pondle::PausableGameScreen
    {
    public:
        // Carries the gameplay screen's id, so code that looks for the level by id finds this one.
        // Its update and draw are empty, so frames run during a test cannot change the flags
        // below; only the test does.
        LevelProbeScreen() : GameScreen(Pondle::ST_GAME) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        bool isInPlayingMode() const override { return playing; }
        bool isPauseButtonEnabled() const override { return pauseEnabled; }
        bool hasLevelEnded() const override { return ended; }
        bool finishedLoading() const override { return loaded; }
        int playsStarted() const override { return 1; }

        // The defaults describe a level that is loaded, played and free to be paused. A test
        // therefore flips one flag at a time, and a changed result can be put down to that flag.
        bool playing = true;
        bool loaded = true;
        bool pauseEnabled = true;
        bool ended = false;
    };

    /// Another screen of a given id.
    class PlainScreen : public Kelvane::GameScreen
    {
    public:
        // Not derived from PausableGameScreen, so a dynamic_cast to that interface gives null here
        // and the shell can learn nothing from it but its id.
        explicit PlainScreen(unsigned int id) : GameScreen(id) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
    };

    /// The focus messages, in order.
    class FocusMessages : public Kelvane::MessageReceiver
    {
    public:
        FocusMessages() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            // Losing focus sends 1011 and regaining it sends 1012. Other messages on the game
            // channel are left out, so the recorded list can be compared as a whole.
            if (message.mID == 1011 || message.mID == 1012)
                ids.push_back(message.mID);
            return false;
        }
        std::vector<int> ids;
    };

    // Adds two readers of shared state to the shell fixture: the pause flag of the effects channel
    // group, and the screen manager's queue of changes that are not yet carried out.
    class ShellLifecycleTest : public ShellFixture
    {
    protected:
        static bool effectsPaused()
        {
            // Starts as false because the answer comes back through a reference parameter.
            bool paused = false;
            Kelvane::SoundManager::getInstancePtr()->mSFXChannelGroup->getPaused(paused);
            return paused;
        }

        /// The queued pushes of the pause overlay.
        static int queuedPauseOverlays()
        {
            int count = 0;
            // Each comparison yields 0 or 1, which is added to the count. The operation is checked
            // as well as the name, since another kind of queued change may carry the same screen's
            // name.
            for (const auto& operation : ScreenManager::mPrepList)
                count += operation.operation == ScreenManager::SO_Push && operation.screenName == Pondle::ST_MENU_OVERLAY;
            return count;
        }
    };
}

using PondleTest::ShellLifecycleTest;

// Walks one level through a full loss and return of focus, then through a second one with the
// level itself on top. The two returns differ: sound resumes under the pause overlay but stays
// paused over the bare level.
TEST_F(ShellLifecycleTest, LosingFocusInALevelPausesSoundAndTheLoopPushesThePauseOverlayOnceAndRegainingResumes)
{
    boot();
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
    // The pause checks below read the sound manager's effects group, so a sound system that failed
    // to start has to end the test here.
    ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->mInitialized);
    // Goes straight onto the stack instead of through the queue, so the level is on top at once
    // and the queue holds only what the shell adds.
    ScreenManager::mScreenStack.push_back(new PondleTest::LevelProbeScreen());
    // The two settings get opposite values, so the checks on IsBonus and IsSecret below would
    // notice if the overlay's properties were swapped.
    Pondle::GameSettings::currentLevelIsBonus = true;
    Pondle::GameSettings::currentLevelIsSecret = false;
    // Has to exist before the first loss of focus, or that 1011 would be missing from the list
    // compared later.
    PondleTest::FocusMessages focus;
    Pondle::BriskoGameAppDelegate delegate(*mController);

    delegate.willResignActive();
    EXPECT_TRUE(effectsPaused());
    EXPECT_FALSE(mController->isAnimating());
    EXPECT_TRUE(mController->isSuspended());
    EXPECT_TRUE(mController->deviceWasLocked);
    // An ASSERT, because the next lines call back() on the queue, which is undefined when it is
    // empty.
    ASSERT_EQ(queuedPauseOverlays(), 1);
    EXPECT_TRUE(ScreenManager::mPrepList.back().properties["IsBonus"].asBool());
    EXPECT_FALSE(ScreenManager::mPrepList.back().properties["IsSecret"].asBool());
    delegate.willResignActive();
    EXPECT_EQ(queuedPauseOverlays(), 1) << "a second loss of focus does nothing more";
    // Carries out the queued push. Until this call the overlay exists only as an entry in
    // mPrepList and the level is still the top screen.
    ScreenManager::update(0.0f);
    ASSERT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_MENU_OVERLAY));

    delegate.didBecomeActive();
    // There are two 1011s because the second loss of focus still sent its message, although it
    // queued no second overlay.
    EXPECT_EQ(focus.ids, (std::vector<int>{1011, 1011, 1012}));
    EXPECT_TRUE(mController->isAnimating());
    EXPECT_FALSE(mController->isSuspended());
    EXPECT_FALSE(effectsPaused()) << "the pause overlay is not the level: sound resumes";
    EXPECT_EQ(ScreenManager::peekTop()->mName, static_cast<unsigned int>(Pondle::ST_MENU_OVERLAY)) << "not popped";

    // Coming back to the level itself leaves it paused until the player resumes.
    delete ScreenManager::mScreenStack.back();
    // Removes only the pointer; the overlay object was deleted just before. Doing both by hand
    // skips the queue, so the level is the top screen again right away.
    ScreenManager::mScreenStack.pop_back();
    auto* level = dynamic_cast<PondleTest::LevelProbeScreen*>(ScreenManager::peekTop());
    ASSERT_NE(level, nullptr);
    // An ended level queues no overlay, so it stays on top through the next loss and return, and
    // the sound check sees the level itself.
    level->ended = true;
    delegate.willResignActive();
    delegate.didBecomeActive();
    EXPECT_TRUE(effectsPaused());
    EXPECT_EQ(queuedPauseOverlays(), 0) << "an ended level gets no pause overlay";
}

// Each row starts from a running level, changes one thing about it or puts one screen over it, and
// counts the overlays queued by a single suspension.
TEST_F(ShellLifecycleTest, NoPauseOverlayWithoutARunningLevelOrOverTheScreensThatForbidIt)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    PondleTest::PlainScreen loadingOverlay(Pondle::ST_LOADING_OVERLAY);
    enum Change
    {
        NONE,
        WATCHING,
        PAUSE_DISABLED,
        ENDED,
        LOADING_OVERLAY,
        ALREADY_QUEUED
    };
    // A row gives the screen over the level, the change and the number of overlays in the queue
    // afterwards. With ST_HUB on top the level below still gets its overlay, so 1; with ST_HINTS
    // on top it gets none.
    const struct
    {
        unsigned int topScreen; // 0: the level is the top screen
        Change change;
        int expected;
    } cases[] = {
        {0, NONE, 1},
        {Pondle::ST_HUB, NONE, 1},
        {Pondle::ST_LEVEL_SELECT_SANDBOX, NONE, 0},
        {Pondle::ST_MENU_OVERLAY, NONE, 0},
        {Pondle::ST_GAME_TRANSITION_SCREEN, NONE, 0},
        {Pondle::ST_PROCESSING, NONE, 0},
        {Pondle::ST_HINTS, NONE, 0},
        {0, WATCHING, 0},
        {0, PAUSE_DISABLED, 0},
        {0, ENDED, 0},
        {0, LOADING_OVERLAY, 0},
        {0, ALREADY_QUEUED, 1},
    };
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        // Follows the reset so that the reset cannot undo it; pushes name their screen by id and
        // depend on this registration.
        Pondle::ScreenLoader::registerWithScreenManager();
        auto* level = new PondleTest::LevelProbeScreen();
        level->playing = c.change != WATCHING;
        level->pauseEnabled = c.change != PAUSE_DISABLED;
        level->ended = c.change == ENDED;
        ScreenManager::mScreenStack.push_back(level);
        if (c.topScreen)
            ScreenManager::mScreenStack.push_back(new PondleTest::PlainScreen(c.topScreen));
        // Points at a local object of the test, so the pointer is set back to null at the end of
        // each round.
        ScreenManager::mLoadingOverlay = c.change == LOADING_OVERLAY ? &loadingOverlay : nullptr;
        // No update runs in the loop, so this push stays in the queue. The expected 1 is this
        // entry, which shows that the suspension added no second one.
        if (c.change == ALREADY_QUEUED)
            ScreenManager::pushScreen(Pondle::ST_MENU_OVERLAY);

        controller.suspended();
        EXPECT_EQ(queuedPauseOverlays(), c.expected) << c.topScreen << " " << c.change;
        // One controller serves all rows. Ending the suspension here lets the next row lose focus
        // afresh, since a repeated loss does nothing more.
        controller.backFromSuspension();
        ScreenManager::mLoadingOverlay = nullptr;
    }
}

// Asks isLevelPlayable about a level with one thing changed per row. Being on top has one
// exception among these rows: under the results portal the level still counts as playable.
TEST_F(ShellLifecycleTest, ALevelIsPlayableOnlyOnTopLoadedPlayedAndRunning)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    PondleTest::PlainScreen loadingOverlay(Pondle::ST_LOADING_OVERLAY);
    enum Change
    {
        NONE,
        LOADING,
        WATCHING,
        ENDED,
        UNDER_RESULTS,
        COVERED,
        LOADING_OVERLAY,
        QUEUED
    };
    const struct
    {
        Change change;
        bool playable;
    } cases[] = {{NONE, true},  {UNDER_RESULTS, true}, {LOADING, false},         {WATCHING, false},
                 {ENDED, false}, {COVERED, false},     {LOADING_OVERLAY, false}, {QUEUED, false}};
    for (const auto& c : cases)
    {
        PondleTest::resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
        auto* level = new PondleTest::LevelProbeScreen();
        // Each flag turns false, or for `ended` true, in just one row, so a wrong answer points to
        // the condition that was missed.
        level->loaded = c.change != LOADING;
        level->playing = c.change != WATCHING;
        level->ended = c.change == ENDED;
        ScreenManager::mScreenStack.push_back(level);
        // Both rows put a plain screen over the level and differ only in its id: the results
        // portal leaves the level playable, the menu overlay does not.
        if (c.change == UNDER_RESULTS || c.change == COVERED)
            ScreenManager::mScreenStack.push_back(new PondleTest::PlainScreen(
                c.change == COVERED ? Pondle::ST_MENU_OVERLAY : Pondle::ST_RESULTS_PORTAL));
        ScreenManager::mLoadingOverlay = c.change == LOADING_OVERLAY ? &loadingOverlay : nullptr;
        // The push is queued but not carried out, so the level is still on top. It must already
        // count as not playable.
        if (c.change == QUEUED)
            ScreenManager::pushScreen(Pondle::ST_MENU_OVERLAY);
        EXPECT_EQ(controller.isLevelPlayable(), c.playable) << c.change;
        ScreenManager::mLoadingOverlay = nullptr;
    }
}
