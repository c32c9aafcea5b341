// The game object on Linux: its frame, the loading-thread gate, messages, achievements, the shell's requests
// and the figures it reports.
#include <Pondle/Platform/Shell/PondleGame_Linux.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Pondle/Platform/Shell/HeadlessGLContexts.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Services/GameCentreRecord.h>

#include "GLTestFixture.h"
#include "LinuxGameFixture.h"
#include "LogCapture.h"

using Kelvane::ScreenManager;
using PondleTest::LinuxGameTest;

namespace PondleTest
{
    /// A screen that notes the time steps and draws it is given.
    class FrameRecordingScreen : public Kelvane::GameScreen
    {
    public:
        // The id has to match the one frameRecordingLoader answers to and the tests push.
        FrameRecordingScreen() : GameScreen(900) {}
        void enter() override {}
        void exit() override {}
        void update(float dt, bool) override { steps.push_back(dt); }
        void draw(int) override { ++draws; }

        // Static because the loader creates the screens and the tests hold no pointer to them. The
        // figures add up over all instances and outlive them, so the fixture clears them for each
        // test.
        static std::vector<float> steps;
        static int draws;
    };
    std::vector<float> FrameRecordingScreen::steps;
    int FrameRecordingScreen::draws = 0;

    // Called with an untyped pointer, which has to be the screen manager's loader parameters since
    // the cast checks nothing. A request for any other id is left untouched.
    void frameRecordingLoader(void* parameters)
    {
        auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        if (request->name == 900)
            request->screen = new FrameRecordingScreen();
    }

    // Puts one recording screen on the stack before each test, with its counters empty, so that
    // whatever is recorded afterwards comes from the test's own frames.
    class LinuxGameFrameTest : public LinuxGameTest
    {
    protected:
        void SetUp() override
        {
            LinuxGameTest::SetUp();
            FrameRecordingScreen::steps.clear();
            FrameRecordingScreen::draws = 0;
            ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&frameRecordingLoader), 10);
            ScreenManager::pushScreen(900);
            // Pushing and committing only queue the screen; the stack changes in the next update.
            // That update may already hand the screen a step, so the steps are cleared once more
            // after it.
            ScreenManager::commitScreenChanges();
            game.update(0.0f); // stacks the screen
            FrameRecordingScreen::steps.clear();
        }
        void TearDown() override
        {
            // The flag is static. Left set, it would hold back the updates and draws of every
            // later test.
            Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
            LinuxGameTest::TearDown();
        }
    };
}

using PondleTest::FrameRecordingScreen;
using PondleTest::LinuxGameFrameTest;

TEST_F(LinuxGameFrameTest, AFrameStepIsLimitedToAFifteenthOfASecond)
{
    const struct
    {
        float given;
        float passedOn;
    } cases[] = {{0.5f, 0.06666667f}, {1.0f / 15.0f, 0.06666667f}, {0.016f, 0.016f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        FrameRecordingScreen::steps.clear();
        game.update(c.given);
        // Asserted, not just expected, because the next line reads the first element.
        ASSERT_EQ(FrameRecordingScreen::steps.size(), 1u) << c.given;
        EXPECT_FLOAT_EQ(FrameRecordingScreen::steps[0], c.passedOn) << c.given;
    }
}

// The flag is raised by hand; no thread runs. While it is set the frame does nothing to the
// screens: no step, no draw, and the stack stays at the one screen from SetUp. Once it is cleared,
// a single update takes in the waiting push and the stack grows to two.
TEST_F(LinuxGameFrameTest, WhileTheLoadingThreadRunsNeitherUpdateNorDrawReachTheScreens)
{
    Kelvane::KelvaneGame::mLoadingThreadIsRunning = true;
    ScreenManager::pushScreen(900);
    ScreenManager::commitScreenChanges();
    game.update(0.5f);
    game.draw();
    EXPECT_TRUE(FrameRecordingScreen::steps.empty());
    EXPECT_EQ(FrameRecordingScreen::draws, 0);
    EXPECT_EQ(ScreenManager::mScreenStack.size(), 1u) << "the queued push waits as well";

    Kelvane::KelvaneGame::mLoadingThreadIsRunning = false;
    game.update(0.02f);
    game.draw();
    EXPECT_EQ(ScreenManager::mScreenStack.size(), 2u);
    EXPECT_FALSE(FrameRecordingScreen::steps.empty());
    EXPECT_GT(FrameRecordingScreen::draws, 0);
}

// Uses no fixture, because it has to start with no game object at all. Without a factory
// getInstance returns null; with one, the first call creates the object and later calls return the
// same. The caller owns it, and deleting it clears the static pointer.
TEST(PondleGameInstanceTest, TheInstanceComesFromThePlatformFactoryAndGoesWithTheObject)
{
    ASSERT_EQ(Pondle::PondleGame::mInstance, nullptr);
    EXPECT_EQ(Pondle::PondleGame::getInstance(), nullptr) << "no platform named yet";
    Pondle::PondleGame_Linux::installAsPlatform();
    Pondle::PondleGame* game = Pondle::PondleGame::getInstance();
    ASSERT_NE(dynamic_cast<Pondle::PondleGame_Linux*>(game), nullptr);
    EXPECT_EQ(Pondle::PondleGame::getInstance(), game) << "one object";
    delete game;
    EXPECT_EQ(Pondle::PondleGame::mInstance, nullptr);
    // The factory is static as well. Taking it out restores the state this test began with, where
    // getInstance gives null.
    Pondle::PondleGame::setPlatformFactory(nullptr);
}

// ---- messages ----

TEST_F(LinuxGameTest, AuthenticationRequestIsConsumedAndAnsweredOnceWithOrWithoutTheGameCentre)
{
    // The first pass runs without a game centre, the second after initialize has made one; the
    // answer has to be the same. The recorders are emptied in between, so each pass counts only
    // its own messages.
    for (bool initialized : {false, true})
    {
        if (initialized)
            game.initialize();
        later.ids.clear();
        bridge.calls.clear();
        game.setViewController(&bridge);
        Kelvane::Message request(Kelvane::MC_Game, Pondle::MID_RequestAuthenticatePlayer);
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(request);
        // Later receivers see the answer but not the request, which shows that the game consumed
        // the request. The answer is a broadcast of its own, and that is the one entry the bridge
        // notes.
        EXPECT_EQ(later.ids, std::vector<int>{Pondle::MID_NotifyPlayerAuthenticated}) << initialized;
        EXPECT_EQ(bridge.calls, std::vector<std::string>{"messageRx 1021"}) << "the request never reaches the bridge";
    }
    EXPECT_TRUE(game.getGameCentre()->isPlayerAuthenticated());
}

// The receivers are notified exactly once after two initialisations. If the first game centre
// still answered next to the second, the answer would appear twice.
TEST_F(LinuxGameTest, ASecondInitialisationReplacesTheGameCentreCleanly)
{
    game.initialize();
    game.initialize();
    ASSERT_NE(game.getGameCentre(), nullptr);
    Kelvane::Message request(Kelvane::MC_Game, Pondle::MID_RequestAuthenticatePlayer);
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(request);
    EXPECT_EQ(later.ids, std::vector<int>{Pondle::MID_NotifyPlayerAuthenticated});
    EXPECT_TRUE(game.getGameCentre()->isPlayerAuthenticated());
}

// Sends three messages that end at different points. The bridge is asked first and sees all three;
// the one it consumes stops there. The other two go on to the engine's base and then to later
// receivers, and message 0 is also recorded as an achievement on the way.
TEST_F(LinuxGameTest, AnUnansweredMessageGoesToTheBridgeThenTheEngineAndStaysForLaterReceivers)
{
    game.initialize();
    game.onRelaunch(); // signs the player in
    game.setViewController(&bridge);
    // Only this id is consumed by the bridge, so the other two show what happens when it declines.
    bridge.consumedIds = {Pondle::MID_RequestReferralStore};

    Kelvane::Message_AchievementUnlocked unlocked("ONE_STROKE", 100.0f);
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(unlocked);
    Kelvane::Message consumed(Kelvane::MC_Game, Pondle::MID_RequestReferralStore);
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(consumed);
    Kelvane::Message unknown(Kelvane::MC_Game, 4242);
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(unknown);

    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"messageRx 0", "messageRx 1010", "messageRx 4242"}));
    EXPECT_EQ(later.ids, (std::vector<int>{0, 4242})) << "the bridge's consumed id goes no further";
    EXPECT_EQ(game.getGameCentre()->getPercent("grp.tamsel.pondleway.ONE_STROKE"), 100.0f)
        << "the engine's base turned message 0 into a report";
}

// The counterpart of the test before: the same achievement message, this time consumed by the
// bridge. The percentage stays at -1, the answer for an achievement that was never recorded, and
// later receivers hear nothing.
TEST_F(LinuxGameTest, TheBridgeConsumingTheAchievementMessageKeepsItFromTheEngine)
{
    game.initialize();
    game.onRelaunch(); // signs the player in
    game.setViewController(&bridge);
    bridge.consumedIds = {0};
    Kelvane::Message_AchievementUnlocked unlocked("ONE_STROKE", 100.0f);
    Kelvane::BroadcastManager::getInstancePtr()->messageTx(unlocked);
    EXPECT_EQ(game.getGameCentre()->getPercent("grp.tamsel.pondleway.ONE_STROKE"), -1.0f);
    EXPECT_TRUE(later.ids.empty());
}

// ---- achievements ----

TEST_F(LinuxGameTest, AnAchievementIsRecordedUnderThePlatformIdentifierLoggedAndReported)
{
    // Both steps are needed before anything is recorded: initialize makes the game centre, and the
    // relaunch gives it a signed-in player.
    game.initialize();
    game.onRelaunch(); // signs the player in
    Kelvane::PropertyList properties;
    properties.setValueForKey("ach_identifier", Kelvane::Property("DIGGER"));
    properties.setValueForKey("ach_percent", Kelvane::Property(50.0f));
    const std::string log = PondleTest::loggedDuring([&] { game.sendAchievementToServer(properties); });

    EXPECT_NE(log.find("Report achievement: grp.tamsel.pondleway.DIGGER"), std::string::npos) << log;
    // A second record object opened on the same file, so the 50 percent must have been written to
    // disk and not just kept in the game's memory.
    Pondle::GameCentreRecord reread(records.file(Pondle::PondleGame_Linux::GAME_CENTRE_RECORD_FILE));
    EXPECT_EQ(reread.getPercent("grp.tamsel.pondleway.DIGGER"), 50.0f) << "kept in the record file";

    const auto& events = game.getAnalytics().capturedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "game_action");
    // The log and the record use the prefixed platform identifier, while the event carries the
    // short one as its type. Whole maps are compared, so an extra or missing key fails as well.
    EXPECT_EQ(events[0].context, (std::map<std::string, std::string>{{"action", "unlocked"},
                                                                    {"context", "achievement"},
                                                                    {"device_id", ""},
                                                                    {"player_id", ""},
                                                                    {"type", "DIGGER"}}));
}

// Goes through the two states in which nothing can be recorded: no game centre, and a game centre
// without a player. Each state adds one unavailable notice and one analytics event, which makes
// the two of each checked below. After the relaunch the same view request adds no third notice.
TEST_F(LinuxGameTest, WithoutASignedInPlayerAchievementsAreNotRecordedAndTheViewIsUnavailable)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("ach_identifier", Kelvane::Property("DIGGER"));
    properties.setValueForKey("ach_percent", Kelvane::Property(100.0f));

    game.sendAchievementToServer(properties); // before initialize: no game centre at all
    game.showPlatformAchievementsView();
    game.initialize();
    game.sendAchievementToServer(properties); // a game centre, nobody signed in
    game.showPlatformAchievementsView();

    EXPECT_EQ(game.getGameCentre()->getPercent("grp.tamsel.pondleway.DIGGER"), -1.0f);
    EXPECT_EQ(later.ids, (std::vector<int>{Pondle::MID_NotifyAchievementsViewUnavailable,
                                           Pondle::MID_NotifyAchievementsViewUnavailable}));
    EXPECT_EQ(game.getAnalytics().capturedEvents().size(), 2u) << "the analytics event goes out regardless";

    game.onRelaunch();
    game.showPlatformAchievementsView();
    EXPECT_EQ(later.ids.size(), 2u) << "a signed-in player gets the view";
}

// ---- the shell's requests ----

TEST_F(LinuxGameTest, ForwardingOperationsReachTheBridgeAndDoNothingWithoutOne)
{
    // Run twice, first without a bridge, where the calls merely have to return, and then with one,
    // where each has to arrive in order with its argument.
    auto forwardAll = [this] {
        game.launchReferralStore();
        game.showAds(3);
        game.hideAds(4);
        game.hideAds();
        game.cloudSync();
        game.resumeMovieImmediate();
    };
    forwardAll();
    EXPECT_FALSE(game.isVideoPlaying());

    game.setViewController(&bridge);
    bridge.moviePlaying = true;
    forwardAll();
    // The playing state is the bridge's own answer, passed through; without a bridge it is false.
    EXPECT_TRUE(game.isVideoPlaying());
    // The two forms of hideAds end in different bridge calls: with a screen number in
    // hideAdsForScreen, without one in hideAds.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"goReferralStore", "showAds 3", "hideAdsForScreen 4", "hideAds",
                                                      "getRemotePlayerData", "resumeMovieImmediate"}));
}

// A page goes to the external browser when the caller asks for it, or when the device is a media
// player of a low processor class. Class 4 counts as low and class 8 does not, so the limit lies
// between them; the third and fourth cases differ in nothing else.
TEST_F(LinuxGameTest, PagesOpenInTheGameUnlessExternalOrOnAWeakMediaPlayer)
{
    game.setViewController(&bridge);
    Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
    // The platform manager is shared by the whole test program, so the two fields changed below
    // are put back at the end.
    const bool savedMediaPlayer = platform->mIsIPodTouch;
    const int savedClass = platform->mProcessorClass;
    const struct
    {
        bool external;
        bool mediaPlayer;
        int deviceClass;
        const char* expected;
    } cases[] = {
        {false, false, 16, "goInAppUrl http://127.0.0.1/page"},
        {true, false, 16, "openExternalUrl http://127.0.0.1/page"},
        {false, true, 4, "openExternalUrl http://127.0.0.1/page"},
        {false, true, 8, "goInAppUrl http://127.0.0.1/page"},
    };
    for (const auto& c : cases)
    {
        bridge.calls.clear();
        platform->mIsIPodTouch = c.mediaPlayer;
        platform->mProcessorClass = c.deviceClass;
        game.openURL("http://127.0.0.1/page", c.external);
        EXPECT_EQ(bridge.calls, std::vector<std::string>{c.expected}) << c.external << c.mediaPlayer << c.deviceClass;
    }
    bridge.calls.clear();
    game.openURL("", true);
    EXPECT_TRUE(bridge.calls.empty()) << "no address, nothing opened";
    platform->mIsIPodTouch = savedMediaPlayer;
    platform->mProcessorClass = savedClass;
}

// ---- figures ----

TEST_F(LinuxGameTest, FramesPerSecondFollowTheSmoothedFrameTime)
{
    // A static setting that other code reads too, restored after the loop.
    const float saved = Pondle::GameSettings::frameTime;
    const struct
    {
        // The rate is one divided by the frame time, cut to a whole number: 1 / 0.016 is 62.5 and
        // gives 62. The float nearest to 1/60 lies slightly above it, so its quotient falls just
        // short of 60 and gives 59. A frame time of zero gives 0 instead of a division.
        float frameTime;
        unsigned int fps;
    } cases[] = {{0.016f, 62u}, {0.0664f, 15u}, {1.0f / 60.0f, 59u} /* truncated, not rounded */, {0.0f, 0u}};
    for (const auto& c : cases)
    {
        Pondle::GameSettings::frameTime = c.frameTime;
        EXPECT_EQ(game.getFPS(), c.fps) << c.frameTime;
    }
    Pondle::GameSettings::frameTime = saved;
}

// The figures belong to the running process and change from run to run, so only lower bounds can
// be checked. The bound of 1 << 20, or 1048576, also shows that the usage is given in bytes and
// not in kilobytes or pages.
TEST_F(LinuxGameTest, MemoryFiguresOfThisProcessAreReadFromProc)
{
    EXPECT_GT(game.getFreeMemory(), 0u);
    const unsigned int before = game.getMemoryUsedByGame();
    EXPECT_GT(before, 1u << 20) << "a test program holds more than a megabyte";
}

// ---- the loading thread ----

namespace PondleTest
{
    /// Entered on the loading thread: notes whether GL answers there and what it was pushed with.
    class ContextProbeScreen : public Kelvane::GameScreen
    {
    public:
        ContextProbeScreen() : GameScreen(901) {}
        // Keeps its own copy of the name as a string, so the test can read it after the load
        // whatever becomes of the list. A missing key leaves the name empty.
        void loadPropertyList(const Kelvane::PropertyList& properties) override
        {
            const Kelvane::Property* name = properties.getValueForKey("Name");
            seenName = name ? name->asString() : std::string();
        }
        // GL gives no version string on a thread without a current context, so a non-null answer
        // proves that the loading context was made current before the screen was entered.
        void enter() override { hadContext = Kelvane::gl().GetString(GL_VERSION) != nullptr; }
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}

        // Plain members, written on the loading thread and read by the test. That is sound only
        // because the test waits for the running flag to drop first.
        bool hadContext = false;
        std::string seenName;
    };
}

// Built on the GL fixture and not on LinuxGameTest, since the loading context has to share with a
// GL context that already exists.
class LinuxGameLoadingThreadTest : public PondleTest::GLTestFixture
{
};

// Runs a real load: the game is given contexts made from the fixture's own, starts the thread with
// a screen and its properties, and the test waits until the flag drops before it looks at the
// results.
TEST_F(LinuxGameLoadingThreadTest, TheScreenIsEnteredWithTheSharedLoadingContextAndItsProperties)
{
    Pondle::PondleGame_Linux game;
    Pondle::HeadlessGLContexts contexts(context());
    game.setContextForSecondThread(&contexts);
    PondleTest::ContextProbeScreen screen;
    Kelvane::PropertyList properties;
    properties.setValueForKey("Name", Kelvane::Property("probe"));
    game.launchLoadingThreadForGameScreen(&screen, properties);
    // Relies on the flag being up by the time the launch returns; otherwise the loop would end at
    // once. The wait also keeps the screen and the contexts alive, as they are locals that the
    // thread uses.
    while (Kelvane::KelvaneGame::mLoadingThreadIsRunning)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The flag is atomic and cleared last: what the thread wrote is visible once it reads false.
    EXPECT_TRUE(screen.hadContext);
    EXPECT_EQ(screen.seenName, "probe");
    // A context can be current on one thread at a time, so this succeeds only if the loading
    // thread let go of it. The two calls after it give the fixture its main context back for the
    // teardown.
    EXPECT_TRUE(context().makeLoadingContextCurrent()) << "the loading context was released for the next load";
    context().releaseCurrent();
    context().makeCurrent();
}
