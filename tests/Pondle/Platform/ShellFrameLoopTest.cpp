// The frame loop on the virtual clock: time steps and their smoothing, the loading overlay and the frame
// intervals, the display link's pace, the clear a covering screen leaves out, touches and the accelerometer on
// their way to the top screen.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <GLES/gl.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/KelvaneGame.h>
#include <Pondle/Core/PondleGame.h>

#include "GLCallCounter.h"
#include "ShellFixture.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// A top screen that notes what reaches it.
    class InputProbeScreen : public Kelvane::GameScreen
    {
    public:
        InputProbeScreen() : GameScreen(Pondle::ST_HUB) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        bool consumesInput() override { return true; }
        void touchDown(int id, Kelvane::Vector2 position) override { note("down", id, position); }
        // Only moves are recorded here, so previousPositions is indexed by move and not by touch:
        // entry 0 belongs with touches[1] when a down came first.
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previous) override
        {
            note("move", id, position);
            previousPositions.push_back(previous);
        }
        void touchUp(int id, Kelvane::Vector2 position) override { note("up", id, position); }
        // Each sample replaces the last one, and the vector stays empty until a first sample
        // arrives.
        void accelerometerChanged(float x, float y, float z) override { acceleration = {x, y, z}; }

        struct Touch
        {
            std::string phase;
            int id;
            Kelvane::Vector2 position;
        };
        std::vector<Touch> touches;
        std::vector<Kelvane::Vector2> previousPositions;
        std::vector<float> acceleration;

    private:
        void note(const char* phase, int id, Kelvane::Vector2 position) { touches.push_back({phase, id, position}); }
    };

    /// A screen that draws nothing and says it covers the view, or not.
    class CoverScreen : public Kelvane::GameScreen
    {
    public:
        explicit CoverScreen(bool covers) : GameScreen(Pondle::ST_HUB), mCovers(covers) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        // The frame reads this answer to choose its clear: with no load running, true leaves the
        // colour buffer out of it.
        bool coversView() const override { return mCovers; }

    private:
        bool mCovers;
    };

    /// A screen that counts its draws; at its first update it loads a screen on the loading thread, as the
    /// gameplay screen does, and waits for that load to end: a load begun and ended within one update.
    class QuickLoadScreen : public Kelvane::GameScreen
    {
    public:
        QuickLoadScreen() : GameScreen(Pondle::ST_HUB) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override
        {
            // One load per object: the flag goes up before the thread is launched, so later
            // updates return here and the second frame finds no load of its own.
            if (mLoaded)
                return;
            mLoaded = true;
            // The overlay is asked for before the thread starts, so it exists even though the load
            // is over by the time this update returns.
            ScreenManager::initLoadingOverlay(Pondle::ST_LOADING_OVERLAY);
            Kelvane::PropertyList none;
            // The loading thread is given the address of a member, so this screen has to stay
            // alive until the load has ended; the wait below sees to that.
            Pondle::PondleGame::getInstance()->launchLoadingThreadForGameScreen(&mLoadedScreen, none);
            // This relies on the running flag being up when the launch returns, as otherwise the
            // wait would fall through at once. Yielding gives the loading thread the processor
            // while this one spins.
            while (Kelvane::KelvaneGame::mLoadingThreadIsRunning)
                std::this_thread::yield();
        }
        void draw(int) override { ++draws; }

        int draws = 0;

    private:
        bool mLoaded = false;
        CoverScreen mLoadedScreen{false};
    };

    /// A loading overlay whose update sees the loading thread end, as when a load ends during a frame's update.
    class LastLoadingFrameOverlay : public Kelvane::GameScreen
    {
    public:
        LastLoadingFrameOverlay() : GameScreen(Pondle::ST_LOADING_OVERLAY) {}
        void enter() override {}
        void exit() override {}
        // There is no real thread behind the flag: the test raises it by hand and this update
        // lowers it, so it changes exactly between a frame's update and its draw.
        void update(float, bool) override { Kelvane::KelvaneGame::mLoadingThreadIsRunning = false; }
        void draw(int) override { ++draws; }

        int draws = 0;
    };

    // Adds nothing to the fixture but the suite's name; the set-up and tear-down of the shell run
    // around each test.
    class ShellFrameLoopTest : public ShellFixture
    {
    };
}

using PondleTest::ShellFrameLoopTest;

TEST_F(ShellFrameLoopTest, EachFrameMeasuresItsStepOnTheClockAndSmoothsTheFrameTime)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    // frame time = 0.6 x step + 0.4 x the previous frame time, the first step measured from 0.
    const struct
    {
        double clockSeconds;
        float frameTime;
    } frames[] = {
        {100.0, 0.6f * 100.0f + 0.4f * 0.016f},               // the first step is the whole clock
        {100.0 + 1.0 / 60.0, 0.6f / 60.0f + 0.4f * 60.0064f}, // one refresh later
        {100.0 + 1.0 / 60.0, 0.4f * (0.6f / 60.0f + 0.4f * 60.0064f)}, // no time passed
    };
    // The ratio is the weight of the previous frame time and the step gets the remainder, 1 - 0.4
    // = 0.6. Both values are written after the controller is made, so nothing its creation does to
    // them can disturb the sums.
    Pondle::GameSettings::weightRatio = 0.4f;
    Pondle::GameSettings::frameTime = 0.016f;
    for (const auto& frame : frames)
    {
        // The clock takes absolute nanoseconds, so 100 s becomes 100000000000. Setting the time
        // rather than advancing it lets the third row repeat the second's and give a step of zero.
        mClock.setNow(static_cast<std::uint64_t>(frame.clockSeconds * 1e9));
        controller.drawFrame();
        // The tolerance takes up the fraction of a nanosecond lost in the conversion and the
        // rounding of float sums around 60.
        EXPECT_NEAR(Pondle::GameSettings::frameTime, frame.frameTime, 1e-3f) << frame.clockSeconds;
    }
}

// The colour clear can be left out only when the covering screen is really drawn in that frame.
// While the loading thread runs the overlay is drawn in its place, so the third case clears colour
// again although the screen says it covers the view.
TEST_F(ShellFrameLoopTest, AFrameUnderAScreenThatCoversTheViewClearsOnlyDepth)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    controller.viewWillAppear(); // the boot: the game and its loading screen
    const struct
    {
        bool covers;
        bool loadingThread; // the frame then draws only the loading overlay
        GLbitfield cleared;
    } cases[] = {{false, false, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT},
                 {true, false, GL_DEPTH_BUFFER_BIT},
                 {true, true, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}};
    for (const auto& c : cases)
    {
        auto* screen = new PondleTest::CoverScreen(c.covers);
        // Pushed directly onto the stack, the screen remains this test's to remove and delete.
        ScreenManager::mScreenStack.push_back(screen);
        Kelvane::KelvaneGame::mLoadingThreadIsRunning = c.loadingThread;
        std::vector<std::string> calls;
        {
            // The counter lives for this one frame, so its log holds no calls of the other cases;
            // the calls are copied out before it goes.
            PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
            controller.drawFrame();
            calls = counter.calls();
        }
        // The first clear of the frame is the one looked at. Matching from position 0 and
        // including the bracket keeps out calls whose names merely begin the same way, such as
        // ClearColor.
        const auto clear = std::find_if(calls.begin(), calls.end(),
                                        [](const std::string& call) { return call.rfind("Clear(", 0) == 0; });
        ASSERT_NE(clear, calls.end());
        EXPECT_EQ(*clear, PondleTest::GLCallCounter::format("Clear", c.cleared))
            << "covers " << c.covers << ", loading thread " << c.loadingThread;
        // The screen is looked up by its pointer, so it comes off wherever it sits above or below
        // the boot's own screen. It has to leave the stack before the delete, or the stack would
        // keep a dangling pointer.
        ScreenManager::mScreenStack.erase(std::find(ScreenManager::mScreenStack.begin(), ScreenManager::mScreenStack.end(),
                                                    static_cast<Kelvane::GameScreen*>(screen)));
        delete screen;
    }
    // The last case leaves the flag raised with no thread behind it.
    Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
}

// The interval is counted in display refreshes: 30 of them at 60 Hz make 60 / 30 = 2 frames a
// second. Classes 1 and 4 are slowed and classes 8 and 32 keep every refresh, so the boundary lies
// above 4 and no higher than 8.
TEST_F(ShellFrameLoopTest, TheLoadingThreadSlowsWeakDevicesToTwoFramesASecondAndReleasesTheOverlayAfter)
{
    const struct
    {
        int deviceClass;
        long long intervalWhileLoading;
    } cases[] = {{1, 30}, {4, 30}, {8, 1}, {32, 1}};
    for (const auto& c : cases)
    {
        // This writes to the shared platform instance; the fixture's tear-down puts its saved copy
        // back.
        Kelvane::PlatformManager::getInstancePtr()->mProcessorClass = c.deviceClass;
        Pondle::BriskoGameViewController& controller = makeController(services());
        // The previous case ended with this flag raised, so it is lowered before the checks of
        // this one mean anything.
        ScreenManager::mShouldDestroyLoadingOverlay = false;

        Kelvane::KelvaneGame::mLoadingThreadIsRunning = true;
        controller.drawFrame();
        EXPECT_EQ(controller.getAnimationFrameInterval(), c.intervalWhileLoading) << c.deviceClass;
        // A second frame under the same load must neither change the interval again nor release
        // the overlay.
        controller.drawFrame();
        EXPECT_EQ(controller.getAnimationFrameInterval(), c.intervalWhileLoading) << c.deviceClass;
        EXPECT_FALSE(ScreenManager::mShouldDestroyLoadingOverlay) << c.deviceClass;

        // The first frame that finds the thread ended does both things at once: it puts the
        // interval back to 1 and marks the overlay for destruction.
        Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
        controller.drawFrame();
        EXPECT_EQ(controller.getAnimationFrameInterval(), 1) << c.deviceClass;
        EXPECT_TRUE(ScreenManager::mShouldDestroyLoadingOverlay) << "released in the frame the thread ended";
    }
}

// The flag reads true when the frame begins and false once its update is over. A draw that went by
// the later reading alone would choose the screens, so the frame has to remember that it began
// under a load.
TEST_F(ShellFrameLoopTest, AFrameWhoseLoadEndsDuringItsUpdateStillDrawsTheLoadingOverlay)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    controller.viewWillAppear();
    auto* below = new PondleTest::QuickLoadScreen(); // loads nothing: it is not updated while a load runs
    ScreenManager::mScreenStack.push_back(below);
    auto* overlay = new PondleTest::LastLoadingFrameOverlay();
    // The overlay is installed by hand, with its count beside it, because this test never calls
    // initLoadingOverlay.
    ScreenManager::mLoadingOverlay = overlay;
    ScreenManager::mLoadingOverlayCount = 1;
    Kelvane::KelvaneGame::mLoadingThreadIsRunning = true;

    controller.drawFrame();
    EXPECT_GT(overlay->draws, 0) << "the screens the load entered are not updated yet: under the fade they draw black";
    EXPECT_EQ(below->draws, 0);
}

// Here the flag reads false both before and after the update, so neither reading shows that there
// was a load. The frame must notice the load by other means, both to draw the overlay and to
// release it one frame later.
TEST_F(ShellFrameLoopTest, ALoadBegunAndEndedWithinOneUpdateIsDrawnAsLoadingAndItsOverlayReleased)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    controller.viewWillAppear(); // the boot: the screen loaders, among them the loading overlay's
    auto* loader = new PondleTest::QuickLoadScreen();
    ScreenManager::mScreenStack.push_back(loader);

    controller.drawFrame();
    ASSERT_NE(ScreenManager::mLoadingOverlay, nullptr) << "the load asked for the overlay";
    EXPECT_EQ(loader->draws, 0) << "the frame of the load draws the loading overlay, not the screens";
    controller.drawFrame();
    EXPECT_EQ(ScreenManager::mLoadingOverlay, nullptr) << "a load never seen running still releases its overlay";
    EXPECT_GT(loader->draws, 0);
}

// The rows depend on their order, since a refused value keeps the interval before it: 0 and -2
// both leave the 3 in force. In the last row 7 refreshes at interval 2 give 3 frames with one
// refresh left over, so a frame falls at the end of an interval and not at its start.
TEST_F(ShellFrameLoopTest, TheDisplayLinkDrawsOnceEveryIntervalOfRefreshesAndOnlyOnceTheBootHasRun)
{
    Pondle::BriskoGameViewController& controller = makeController(services());
    controller.startAnimation();
    EXPECT_FALSE(controller.isAnimating()) << "no frame loop before the boot";
    boot();
    ASSERT_TRUE(controller.isAnimating());
    EXPECT_EQ(mRunLoop.linkCount(), 1u);

    const struct
    {
        long long set;
        long long interval;
        int refreshes;
        int frames;
    } cases[] = {{1, 1, 6, 6}, {3, 3, 6, 2}, {0, 3, 6, 2}, {-2, 3, 6, 2}, {2, 2, 7, 3}};
    for (const auto& c : cases)
    {
        controller.setAnimationFrameInterval(c.set);
        EXPECT_EQ(controller.getAnimationFrameInterval(), c.interval) << c.set;
        int frames = 0;
        for (int refresh = 0; refresh < c.refreshes; ++refresh)
        {
            // The value 1.0 serves as a mark. A refresh without a frame leaves it exactly as
            // written, so the comparison below needs no tolerance, while a drawn frame mixes in
            // its short step.
            Pondle::GameSettings::frameTime = 1.0f; // a frame moves it towards the step
            refreshOnce();
            frames += Pondle::GameSettings::frameTime != 1.0f ? 1 : 0;
        }
        EXPECT_EQ(frames, c.frames) << c.set;
    }
    controller.stopAnimation();
    EXPECT_EQ(mRunLoop.linkCount(), 0u);
}

// A location is divided by the view's size and multiplied by the screen's: (40, 60) in a view of
// 160 x 240 is a quarter each way, which is (80, 120) on a screen of 320 x 480.
TEST_F(ShellFrameLoopTest, TouchesReachTheTopScreenAsFractionsOfTheViewScaledToTheScreen)
{
    Pondle::DeviceProfile profile;
    profile.viewWidth = 160; // the view is half the screen: its fractions double in screen points
    profile.viewHeight = 240;
    Pondle::DeviceHelpers::setProfile(profile);
    Pondle::BriskoGameViewController& controller = makeController(services());
    // No boot runs in this test, so the screen size is given by hand.
    Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
    auto* probe = new PondleTest::InputProbeScreen();
    ScreenManager::mScreenStack.push_back(probe);

    Pondle::EAGLView::Touch finger;
    // The identity is wider than 32 bits on purpose: the screen receives an int, which keeps the
    // low half, 0x12345678, and drops the 0x7f00 above it. The id must come out the same for down
    // and up.
    finger.identity = 0x7f0012345678LL;
    finger.location = Kelvane::Vector2(40.0f, 60.0f);
    controller.getView().touchesBegan({finger});
    // The touch carries its own previous location, so the test moves it along by hand; it is
    // scaled to the screen in the same way as the current one.
    finger.previousLocation = finger.location;
    finger.location = Kelvane::Vector2(80.0f, 120.0f);
    controller.getView().touchesMoved({finger});
    finger.location = Kelvane::Vector2(100.0f, 200.0f);
    controller.getView().touchesCancelled({finger});

    // Stops the test here if a touch was lost, as the lines below index the list.
    ASSERT_EQ(probe->touches.size(), 3u);
    const int id = static_cast<int>(0x12345678);
    EXPECT_EQ(probe->touches[0].phase, "down");
    EXPECT_EQ(probe->touches[0].id, id);
    EXPECT_EQ(probe->touches[0].position, Kelvane::Vector2(80.0f, 120.0f));
    EXPECT_EQ(probe->touches[1].phase, "move");
    EXPECT_EQ(probe->touches[1].position, Kelvane::Vector2(160.0f, 240.0f));
    EXPECT_EQ(probe->previousPositions[0], Kelvane::Vector2(80.0f, 120.0f));
    EXPECT_EQ(probe->touches[2].phase, "up") << "a cancelled finger is released where it was";
    EXPECT_EQ(probe->touches[2].id, id);
    EXPECT_EQ(probe->touches[2].position, Kelvane::Vector2(200.0f, 400.0f));

    controller.accelerometerChanged(0.5f, -0.25f, 1.0f);
    // These values are exact in binary, so the vectors can be compared without a tolerance.
    EXPECT_EQ(probe->acceleration, (std::vector<float>{0.5f, -0.25f, 1.0f}));
    controller.setInterfaceOrientation(2);
    controller.accelerometerChanged(0.5f, -0.25f, 1.0f);
    EXPECT_EQ(probe->acceleration, (std::vector<float>{-0.5f, -0.25f, 1.0f})) << "upside down negates x only";
}
