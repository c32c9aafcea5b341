/*
 * Runs scripted sequences of pushes, pops, commits, transitions, touches and overlays against the
 * static screen manager and compares what happened, in order, with an expected text. Recording
 * screens, loaders and transitions write each call to one shared journal, which a script fills and
 * the test then takes. Most scripts sit in a table run by one parameterised test; stack queries,
 * log output, assertions and cache trimming have tests of their own. Manager, journal and screen
 * behaviours are shared state, so the fixture resets the manager before and after each test.
 */
#include <Kelvane/ScreenManagement/ScreenManager.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileManagerState.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ScreenTestKit.h"
#include "TempDir.h"
#include "WavBuilder.h"
#include "ImageFiles.h"
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Logger.h>

using Kelvane::GameScreen;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using namespace ScreenTestKit;

namespace
{
    // ---- the script vocabulary of the table ----

    /// One frame of the manager, marked "|" in the journal.
    void frame(float dt = 0.5f)
    {
        // The bar is written before the update, so everything a frame causes follows its bar.
        // Entries ahead of the first bar come from calls that act at once, such as a commit that
        // sets up a transition.
        journal().add("|");
        ScreenManager::update(dt);
    }

    void push(unsigned int id) { ScreenManager::pushScreen(id); }

    PropertyList withKeys(std::initializer_list<const char*> keys)
    {
        // The value is 1 throughout because the journal shows only key names for a screen, as in
        // 102.props(level,mode), and only the number of keys for a transition, as in T90.props(1).
        PropertyList properties;
        for (const char* key : keys)
            properties.setValueForKey(key, Kelvane::Property(1));
        return properties;
    }

    /// Pushes the screens, runs the flush and forgets what the journal saw.
    void stack(std::initializer_list<unsigned int> ids)
    {
        for (unsigned int id : ids)
            push(id);
        // A commit is needed because the queue is held after a flush; the update then applies the
        // pushes. Clearing the journal last keeps this preparation out of the expected text, so
        // behaviours a script wants during entry must be set before this call.
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.5f);
        journal().clear();
    }

    /// A callback that writes `text` to the journal (the dt too, when it is given one).
    struct JournalCallback
    {
        std::string text;
        void call(void* dt)
        {
            // The update callbacks receive a pointer to the frame time, giving pre0.25, while the
            // draw callbacks pass null and leave the bare text.
            journal().add(dt ? text + number(*static_cast<float*>(dt)) : text);
        }
    };

    /// A first responder that logs every touch and consumes touch-downs when told to.
    struct Responder
    {
        bool consumeDowns = false;
        void respond(void* parameters)
        {
            auto* touch = static_cast<ScreenManager::TouchResponderParameters*>(parameters);
            journal().add("R" + std::to_string(touch->kind) + "(" + number(touch->position.x) + "," +
                          number(touch->position.y) + ")<-(" + number(touch->previousPosition.x) + "," +
                          number(touch->previousPosition.y) + ")#" + std::to_string(touch->touchID));
            // A touch must arrive unconsumed, since the responder is the first to see it. Only
            // kind 0, a touch-down, is ever kept here; moves go on to the screens.
            EXPECT_FALSE(touch->consumed);
            if (consumeDowns && touch->kind == 0)
                touch->consumed = true;
        }
    };

    struct ManagerCase
    {
        const char* name;
        // Run once by the parameterised test, inside the fixture, so it starts with an empty stack
        // and the one loader of priority 50.
        std::function<void()> script;
        // The whole journal, compared as one string: a missing, extra or misplaced entry fails the
        // case. A star marks the update of the top screen, and overlays carry it too.
        const char* expected;
    };

    // Lets the test framework print a case by its name instead of dumping its bytes.
    std::ostream& operator<<(std::ostream& out, const ManagerCase& c) { return out << c.name; }

    // Each loader makes the screens whose ids lie in its range. The journal shows L10:101 when a
    // loader makes a screen and L10?150 when it is asked but declines. They live at namespace
    // scope because the scripts are lambdas without captures.
    RangeLoader gLoader50{"L50", 100, 199, nullptr};
    RangeLoader gLoader10{"L10", 100, 109, nullptr};
    RangeLoader gLoader50b{"L50b", 100, 199, nullptr};
    JournalCallback gPre{"pre"}, gPost{"post"}, gPreDraw{"predraw"}, gPostDraw{"postdraw"};
    Responder gResponder;

    const ManagerCase kManagerCases[] = {
        {"PushTwoThenCommitEntersBothAndTheSecondIsTop",
         [] {
             // Both screens are entered in push order before either is updated, and 101 hears that
             // it was stacked only after 102 has entered. Updates then run from the top down.
             push(101);
             ScreenManager::pushScreen(102, withKeys({"level", "mode"}));
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| L50:101 101.props() 101.enter L50:102 102.props(level,mode) 102.enter 101.stacked 102.update* 101.update"},
        {"TheQueueIsOpenAtStartAndHeldAfterEachFlush",
         [] {
             // The first push needs no commit because the queue starts open. That flush closes it,
             // so 102 waits through the second frame and enters only after the commit.
             push(101);
             frame();
             push(102);
             frame();
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| L50:101 101.props() 101.enter 101.update* | 101.update* "
         "| L50:102 102.props() 102.enter 101.stacked 102.update* 101.update"},
        {"PopExitsDeletesAndTellsTheNewTop",
         [] {
             stack({101, 102});
             ScreenManager::popScreen(false);
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| 102.exit 102.deleted 101.top 101.update*"},
        {"AnUnpoppableScreenStaysUnlessThePopIsForced",
         [] {
             // The refused pop still ends with 102 being told it is the top, although the stack
             // did not change. The forced pop then removes it in spite of the flag.
             behaviours()[102].mayBePopped = false;
             stack({101, 102});
             ScreenManager::popScreen(false);
             ScreenManager::commitScreenChanges();
             frame();
             ScreenManager::popScreen(true);
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| 102.top 102.update* 101.update | 102.exit 102.deleted 101.top 101.update*"},
        {"ReplaceIsAPopAndAPushInOneCommit",
         [] {
             // No screen is told it is the top between the two steps, because the pop leaves the
             // stack empty before 103 goes on.
             stack({101});
             ScreenManager::popScreen(false);
             push(103);
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| 101.exit 101.deleted L50:103 103.props() 103.enter 103.update*"},
        {"PopAllCountsTheStackWhenItIsQueued",
         [] {
             // Three screens are stacked when the pops are queued, so three pops are queued,
             // although 104 is pushed ahead of them. They remove 104, 103 and 102, and 101 stays
             // at the bottom.
             stack({101, 102, 103});
             push(104);
             ScreenManager::popAllScreens();
             ScreenManager::commitScreenChanges();
             frame();
         },
         "| L50:104 104.props() 104.enter 103.stacked 104.exit 104.deleted 103.top 103.exit 103.deleted 102.top "
         "102.exit 102.deleted 101.top 101.update*"},
        {"PopOnAnEmptyStackDoesNothing",
         [] {
             // Even a forced pop finds nothing to remove, and the frame leaves only its bar.
             ScreenManager::popScreen(true);
             frame();
         },
         "|"},
        {"APushQueuedByEnterRunsInTheSameFlush",
         [] {
             // The flush goes on until the queue is empty, so the push made while 101 enters is
             // applied before the first update rather than being held for another commit.
             behaviours()[101].onEnter = [](GameScreen&) { push(105); };
             push(101);
             frame();
         },
         "| L50:101 101.props() 101.enter L50:105 105.props() 105.enter 101.stacked 105.update* 101.update"},
        {"LoadersAreAskedInAscendingPriority",
         [] {
             // Registered after the loader of priority 50 but asked before it. It makes 101
             // itself; 150 is outside its range, so the question passes on to L50.
             ScreenManager::addScreenLoader(gLoader10.callback(), 10);
             push(101);
             push(150);
             frame();
         },
         "| L10:101 101.props() 101.enter L10?150 L50:150 150.props() 150.enter 101.stacked 150.update* 101.update"},
        {"LoadersOfEqualPriorityAreAskedInRegistrationOrder",
         [] {
             // L50b could make 150 as well, but L50 was registered first by the fixture and makes
             // it, so L50b is not asked at all.
             ScreenManager::addScreenLoader(gLoader50b.callback(), 50);
             push(150);
             frame();
         },
         "| L50:150 150.props() 150.enter 150.update*"},
        {"AnIdNoLoaderKnowsIsSkippedAndTheRestRuns",
         [] {
             // L50 declines 999 and nothing is entered for it, yet the flush carries on with 101.
             push(999);
             push(101);
             frame();
         },
         "| L50?999 L50:101 101.props() 101.enter 101.update*"},
        {"ACommitWithATransitionRunsTheQueueAtTheMidpoint",
         [] {
             // The transition reports 2 in the second frame and the queue is applied at the start
             // of the third, before that frame's updates. From then on the new screens hear the
             // phases too, top first. The transition is deleted in the frame that reports 4, and
             // the fifth frame has only updates.
             stack({101});
             push(102);
             ScreenManager::commitScreenChanges(90, 0.5f, withKeys({"colour"}));
             frame();
             // This push comes after the commit, yet it joins the queue still waiting for the
             // transition, so it needs no commit of its own.
             push(103); // queued while the transition covers: applied with the rest
             frame();
             frame();
             frame();
             frame();
         },
         "T90.setup(0.5) T90.props(1) 101.phase0 | 101.update* T90=1 101.phase1 | 101.update* T90=2 101.phase2 "
         "| L50:102 102.props() 102.enter 101.stacked L50:103 103.props() 103.enter 102.stacked 103.update* "
         "102.update 101.update T90=3 103.phase3 102.phase3 101.phase3 "
         "| 103.update* 102.update 101.update T90=4 103.phase4 102.phase4 101.phase4 T90.deleted "
         "| 103.update* 102.update 101.update"},
        {"TheFirstTransitionDrivesThePhaseAndAllAreDeletedLastFirst",
         [] {
             stack({101});
             // Both get the same length and step every frame, but the screens hear only the phase
             // of T90. When T90 reaches 4 both are deleted, although T91 is only at 2.
             ScreenManager::commitScreenChanges(std::vector<unsigned int>{90, 91}, 1.0f, PropertyList());
             for (int i = 0; i < 4; ++i)
                 frame();
         },
         "T90.setup(1) T90.props(0) T91.setup(1) T91.props(0) 101.phase0 | 101.update* T90=1 T91=1 101.phase1 "
         "| 101.update* T90=2 T91=1 101.phase2 | 101.update* T90=3 T91=1 101.phase3 "
         "| 101.update* T90=4 T91=2 101.phase4 T91.deleted T90.deleted"},
        {"ATopScreenThatHoldsTheTransitionStopsItUntilReady",
         [] {
             // While the top screen holds the transition, screens keep updating but T90 gets no
             // step. Once the screen is ready, the next frame gives T90 its first step.
             behaviours()[101].holdsTransition = true;
             stack({101});
             ScreenManager::commitScreenChanges(90, 0.5f, PropertyList());
             // Drops the setup entries, so the expected text shows only what the frames do.
             journal().clear();
             frame();
             frame();
             ScreenManager::peekTop()->mTransitionReady = true;
             frame();
         },
         "| 101.update* | 101.update* | 101.update* T90=1 101.phase1"},
        {"ATransitionTypeNoFactoryMakesCommitsWithoutOne",
         [] {
             stack({101});
             push(102);
             // With no transition made, the commit opens the queue directly: 102 enters in the
             // next frame and no screen hears a phase.
             ScreenManager::commitScreenChanges(99, 0.5f, PropertyList()); // no factory knows 99
             frame();
         },
         "| L50:102 102.props() 102.enter 101.stacked 102.update* 101.update"},
        {"TouchesReachOnlyTheTopScreenInScreenPoints",
         [] {
             stack({101, 102});
             // Touches come in as fractions of the screen and reach the screens in points of the
             // 320 by 480 screen: 0.5 of 320 is 160 and 0.25 of 480 is 120. The previous position
             // of a move is scaled too.
             ScreenManager::touchDown(7, Vector2(0.5f, 0.25f));
             ScreenManager::touchMoved(7, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.25f));
             ScreenManager::touchUp(7, Vector2(0.5f, 0.5f));
         },
         "102.down7(160,120) 102.moved7(160,240)<-(160,120) 102.up7(160,240)"},
        {"ATopScreenThatDoesNotConsumeInputPassesItDown",
         [] {
             // With 102 not consuming input, both touch and accelerometer reach 102 first and then
             // 101. The touch at (0, 1) lands on the far edge, (0, 480).
             behaviours()[102].consumesInput = false;
             stack({101, 102});
             ScreenManager::touchDown(1, Vector2(0.0f, 1.0f));
             ScreenManager::accelerometerChanged(2.0f, 0.0f, 0.0f);
         },
         "102.down1(0,480) 101.down1(0,480) 102.accel2 101.accel2"},
        {"TheFirstResponderSeesTouchesFirstAndMayKeepThem",
         [] {
             stack({101});
             // The touch-down is kept, so 101 never hears of it; the move is not kept and reaches
             // 101. A touch-down has no earlier position, and the responder sees (0,0) there.
             gResponder.consumeDowns = true;
             ScreenManager::mTouchFirstResponderCallback = Kelvane::CreateMemberCallbackPtr(gResponder, &Responder::respond);
             ScreenManager::touchDown(3, Vector2(0.5f, 0.5f));
             ScreenManager::touchMoved(3, Vector2(0.25f, 0.5f), Vector2(0.5f, 0.5f));
         },
         "R0(160,240)<-(0,0)#3 R1(80,240)<-(160,240)#3 101.moved3(80,240)<-(160,240)"},
        {"TouchesDuringATransitionReachOnlyTheFirstResponder",
         [] {
             stack({101});
             // Set explicitly because the responder is global and another case turns this on. With
             // touches left unconsumed, it is the transition alone that keeps them from 101.
             gResponder.consumeDowns = false;
             ScreenManager::mTouchFirstResponderCallback = Kelvane::CreateMemberCallbackPtr(gResponder, &Responder::respond);
             ScreenManager::commitScreenChanges(90, 0.5f, PropertyList());
             journal().clear();
             ScreenManager::touchDown(1, Vector2(0.5f, 0.5f));
             ScreenManager::accelerometerChanged(2.0f, 0.0f, 0.0f); // not blocked by transitions
         },
         "R0(160,240)<-(0,0)#1 101.accel2"},
        {"TheUpdateWalkRunsLoadingSkipsPausedAndStopsWhereAScreenSaysSo",
         [] {
             // In the first frame 104 takes its second and last loading step instead of an update,
             // the paused 103 is passed over without ending the walk, and 102 is updated and ends
             // it, so 101 gets nothing. In the second frame 104 is updated normally.
             behaviours()[102].letsLowerScreensUpdate = false;
             behaviours()[103].onEnter = [](GameScreen& screen) { screen.pause(true); };
             behaviours()[104].loadingActionSteps = 2;
             stack({101, 102, 103, 104}); // 104 has taken its first loading step here
             frame();
             frame();
         },
         "| 104.loading 104.loadstep 102.update | 104.update* 102.update"},
        {"CallbacksAndTheBackKeyFrameTheScreenUpdates",
         [] {
             stack({101});
             ScreenManager::mPreUpdateCallback = Kelvane::CreateMemberCallbackPtr(gPre, &JournalCallback::call);
             ScreenManager::mPostUpdateCallback = Kelvane::CreateMemberCallbackPtr(gPost, &JournalCallback::call);
             // The flag is used up by one frame: the back key reaches 101 between the pre-update
             // callback and its update, and the second frame has no such entry.
             ScreenManager::mBackKeyPressed = true;
             frame(0.25f);
             frame(0.25f);
         },
         "| pre0.25 101.back 101.update* post0.25 | pre0.25 101.update* post0.25"},
        {"OverlaysAreEnteredOnceAndUpdatedAboveTheStack",
         [] {
             stack({101});
             behaviours()[121].loadingActionSteps = 1;
             // An overlay is made and entered inside the call, without a commit or a frame, which
             // is why its entries stand before the first bar.
             ScreenManager::initDebugInfoOverlay(120);
             ScreenManager::initDebugInfoOverlay(120);
             ScreenManager::initLoadingOverlay(121);
             // No screen 122 is ever made. In the frames the debug overlay comes first, then the
             // loading overlay, then the stack; 121 spends the first frame on its loading step.
             ScreenManager::initLoadingOverlay(122); // one overlay: this only counts a request
             frame();
             frame();
             ScreenManager::destroyDebugInfoOverlay();
         },
         "L50:120 120.enter L50:121 121.enter | 120.update* 121.loading 121.loadstep 101.update* "
         "| 120.update* 121.update* 101.update* 120.exit 120.deleted"},
        {"TheLoadingOverlayGoesOnTheSecondUpdateAfterOneRequestForTwo",
         [] {
             stack({101});
             ScreenManager::initLoadingOverlay(121);
             ScreenManager::initLoadingOverlay(121);
             // One request answers both earlier calls, but not at once: the overlay still updates
             // in the first frame. In the second the stacked screen is told to recreate its
             // graphics before the overlay exits and is deleted.
             ScreenManager::requestDestroyLoadingOverlay();
             journal().clear();
             frame();
             frame();
             frame();
         },
         "| 121.update* 101.update* | 101.recreate 121.exit 121.deleted 101.update* | 101.update*"},
        {"DrawingGoesLayerByLayerBottomUpThenTransitionsLastFirst",
         [] {
             // With two layers, every screen and overlay draws layer 0 before any draws layer 1.
             // Within a layer the order is stack from the bottom up, debug overlay, loading
             // overlay.
             ScreenManager::mLayerCount = 2;
             stack({101, 102});
             ScreenManager::initDebugInfoOverlay(120);
             ScreenManager::initLoadingOverlay(121);
             ScreenManager::commitScreenChanges(std::vector<unsigned int>{90, 91}, 1.0f, PropertyList());
             ScreenManager::mPreDrawCallback = Kelvane::CreateMemberCallbackPtr(gPreDraw, &JournalCallback::call);
             ScreenManager::mPostDrawCallback = Kelvane::CreateMemberCallbackPtr(gPostDraw, &JournalCallback::call);
             journal().clear();
             ScreenManager::draw(ScreenManager::DM_All);
             journal().add("/");
             // Drawing only the screens leaves out the transitions and both callbacks, but still
             // includes the overlays.
             ScreenManager::draw(ScreenManager::DM_Screens);
             journal().add("/");
             // Combining the flags gives an integer, so it is cast back to the mode type. The
             // post-draw callback runs without its pre-draw partner here.
             ScreenManager::draw(ScreenManager::DrawMode(ScreenManager::DM_Transitions | ScreenManager::DM_PostDrawCallback));
             journal().add("/");
             // Draws the transitions and the loading overlay but neither the stack nor the debug
             // overlay; the next call updates the loading overlay alone.
             ScreenManager::loadingOverlayDraw();
             ScreenManager::loadingOverlayUpdate(0.5f);
         },
         "predraw 101.draw0 102.draw0 120.draw0 121.draw0 101.draw1 102.draw1 120.draw1 121.draw1 T91.draw T90.draw "
         "postdraw / 101.draw0 102.draw0 120.draw0 121.draw0 101.draw1 102.draw1 120.draw1 121.draw1 "
         "/ T91.draw T90.draw postdraw / T91.draw T90.draw 121.draw0 121.draw1 121.update*"},
    };

    /// The screen manager on recording screens, with the shared GL context current (pops trim textures).
    class ScreenManagerTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first because it supplies the graphics context. The loader is
            // added last, after the reset, so that the reset cannot undo it.
            GLTestFixture::SetUp();
            registerScriptedTransitions();
            resetScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR; // the pops' DEBUG lines stay quiet
            ScreenManager::addScreenLoader(gLoader50.callback(), 50);
        }

        void TearDown() override
        {
            // Undoes the set-up in reverse: the manager is emptied while the base fixture still
            // stands, since removing screens can touch textures.
            resetScreenManager();
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }
    };

    // The parameter interface is added beside the fixture because that fixture is also used by
    // plain, unparameterised tests.
    class ScreenManagerCases : public ScreenManagerTest, public ::testing::WithParamInterface<ManagerCase>
    {
    };

    TEST_P(ScreenManagerCases, JournalMatches)
    {
        testing::internal::CaptureStdout(); // the texture manager's trimming lines
        GetParam().script();
        // The captured text is thrown away, but the capture must be ended before the comparison so
        // that a failure is not swallowed with it.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(journal().take(), GetParam().expected);
    }

    // Case names become test names, so they must be unique and hold only letters, digits and
    // underscores.
    INSTANTIATE_TEST_SUITE_P(Screens, ScreenManagerCases, ::testing::ValuesIn(kManagerCases),
                             [](const ::testing::TestParamInfo<ManagerCase>& info) { return std::string(info.param.name); });

    std::string loggedDuring(const std::function<void()>& body)
    {
        testing::internal::CaptureStderr();
        body();
        // Flushes whatever is still buffered, so the captured text is complete when it is read.
        std::fflush(stderr);
        return testing::internal::GetCapturedStderr();
    }

    // The fixture lets only errors and worse through, and these fatal lines still appear. A
    // screen, a loading overlay and a debug overlay each have their own message.
    TEST_F(ScreenManagerTest, ScreensNoLoaderMakesAreLoggedAsFatal)
    {
        const std::string logged = loggedDuring([] {
            push(999);
            frame();
            ScreenManager::initLoadingOverlay(998);
            ScreenManager::initDebugInfoOverlay(997);
        });
        EXPECT_NE(logged.find("[Kelvane] FATAL:ERROR loading screen with name [999], loader returned NULL.\n"),
                  std::string::npos)
            << logged;
        EXPECT_NE(logged.find("[Kelvane] FATAL:ERROR loading loading overlay, loader returned NULL.\n"), std::string::npos);
        EXPECT_NE(logged.find("[Kelvane] FATAL:ERROR loading debug info overlay, loader returned NULL.\n"),
                  std::string::npos);
        EXPECT_EQ(ScreenManager::mLoadingOverlay, nullptr);
        EXPECT_EQ(ScreenManager::mLoadingOverlayCount, 1); // the request still counts
    }

    TEST_F(ScreenManagerTest, APushWithoutLoadersIsIgnored)
    {
        ScreenManager::mLoaderFunctions.clear();
        // With no loader registered the push is dropped as it is made: it never reaches the queue,
        // so no later flush could report it.
        push(101);
        EXPECT_TRUE(ScreenManager::mPrepList.empty());
        EXPECT_FALSE(ScreenManager::isScreenInQueue(101));
    }

    TEST_F(ScreenManagerTest, StackQueries)
    {
        EXPECT_EQ(ScreenManager::peekTop(), nullptr);
        EXPECT_EQ(ScreenManager::getScreenWithName(101), nullptr);
        // The same id is stacked twice on purpose, so a lookup by name has two matches to choose
        // from. Index 0 is the bottom of the stack.
        stack({101, 102, 101});
        // Not committed, so 103 is found in the queue while the stack still holds three screens.
        push(103);
        EXPECT_TRUE(ScreenManager::isScreenInQueue(103));
        EXPECT_FALSE(ScreenManager::isScreenInQueue(104));
        ASSERT_EQ(ScreenManager::mScreenStack.size(), 3u);
        EXPECT_EQ(ScreenManager::getScreenWithName(101), ScreenManager::getScreenAt(0)); // the lowest
        EXPECT_EQ(ScreenManager::peekTop(), ScreenManager::getScreenAt(2));
        EXPECT_EQ(ScreenManager::getScreenAt(1)->mName, 102u);
        EXPECT_FALSE(ScreenManager::isTransitioning());
        // The transition counts as running from the commit itself, before any frame has stepped
        // it.
        ScreenManager::commitScreenChanges(90, 1.0f, PropertyList());
        EXPECT_TRUE(ScreenManager::isTransitioning());
        ScreenManager::recreateGraphicsContext();
        EXPECT_EQ(journal().take(), "T90.setup(1) T90.props(0) 101.phase0 102.phase0 101.phase0 101.recreate "
                                    "102.recreate 101.recreate");
    }

    TEST_F(ScreenManagerTest, TheViewIsCoveredWhileAnyStackedScreenCoversIt)
    {
        EXPECT_FALSE(ScreenManager::screensCoverView()) << "an empty stack";
        stack({101, 103});
        EXPECT_FALSE(ScreenManager::screensCoverView());
        // A covering screen at the bottom hides the view as well as one on top: the rest draw over it.
        for (unsigned int covering : {101u, 103u})
        {
            // Each round starts from an empty manager, so a covering screen from the round before
            // cannot decide the result; the loader is then registered again.
            resetScreenManager();
            ScreenManager::addScreenLoader(gLoader50.callback(), 50);
            behaviours()[covering].coversView = true;
            stack({101, 103});
            EXPECT_TRUE(ScreenManager::screensCoverView()) << "screen " << covering << " covers";
        }
    }

    TEST_F(ScreenManagerTest, ProgrammingErrorsStopTheProgram)
    {
        // In this style the child process runs the test again from its start, so the stack is
        // built there too before the failing call.
        GTEST_FLAG_SET(death_test_style, "threadsafe"); // the GL driver runs threads of its own
        stack({101});
        EXPECT_DEATH(ScreenManager::getScreenAt(1), "i < mScreenStack.size\\(\\)");
        // The negative index is stopped by the same bound check as the index one past the end.
        EXPECT_DEATH(ScreenManager::getScreenAt(-1), "i < mScreenStack.size\\(\\)");
        // No loading overlay was ever requested here, so the count is 0 and a destroy request
        // breaks the rule that the count must be above 0.
        EXPECT_DEATH(
            {
                ScreenManager::requestDestroyLoadingOverlay();
                ScreenManager::update(0.1f);
            },
            "mLoadingOverlayCount > 0");
    }

    /// Pops trim texture and sound memory: what only the caches hold goes, what must stay stays.
    TEST_F(ScreenManagerTest, APopTrimsTexturesAndSoundsThatOnlyTheCachesHold)
    {
        PondleTest::FileManagerState fileManager;
        PondleTest::TempDir dir;
        const std::string loose = dir.write("loose.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::Red)));
        const std::string kept = dir.write("kept.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::Green)));
        const std::string held = dir.write("held.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::Blue)));
        // Sounds are found through the file manager's content folders.
        dir.write("Screens/beep.wav", PondleTest::makeWav(16000, 1, 160, [](int, int) { return 0.25f; }));
        dir.write("Screens/sounds.xml",
                  "<SoundList><Group id=\"7\"><Sound filename=\"/Screens/beep.wav\"/></Group></SoundList>");
        // The sound list and its file are found through these folders, so the base path and the
        // file scan must come before the sound manager is initialised.
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->mDefaultHandler->addBasePath(dir.path(), 50);
        files->mFileMapper.discoverFilesOnDisk(dir.path());

        // The audio kit's settings are in place before the sound manager starts it: silent output
        // and a clock moved by hand.
        setenv("AUDIOKIT_OUTPUT", "silent", 1);
        setenv("AUDIOKIT_CLOCK", "manual", 1);
        Kelvane::SoundManager* sounds = Kelvane::SoundManager::getInstancePtr();
        ASSERT_TRUE(sounds->init("/Screens/sounds.xml", 16000));
        sounds->newSoundSpecific(7, 0, Kelvane::SharedPtr<Kelvane::Callback>(), PropertyList()); // loads it
        ASSERT_EQ(sounds->mSoundGroups.count(7), 1u);
        ASSERT_EQ(sounds->mSoundGroups.at(7).sounds.size(), 1u);
        // Proves the sound was loaded, without which its absence after the pop would mean nothing.
        ASSERT_TRUE(sounds->mSoundGroups.at(7).sounds.at(0).resource);

        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        Kelvane::TextureSettings stay;
        stay.stayInMemory = true;
        // Set before the texture is loaded, so it is already marked to stay when the pop trims the
        // cache.
        textures->setTextureSettings(kept, stay);
        // The returned pointers are dropped here and on the next line, leaving both textures to
        // the cache alone. The third is kept in a variable, and that reference is what protects
        // it.
        textures->getTexture(loose);
        textures->getTexture(kept);
        Kelvane::SharedPtr<Kelvane::Texture> inUse = textures->getTexture(held);

        // Only pushes are applied here; the pop below is what causes the trimming.
        stack({101, 102});
        testing::internal::CaptureStdout();
        ScreenManager::popScreen(false);
        ScreenManager::commitScreenChanges();
        frame();
        const std::string printed = testing::internal::GetCapturedStdout();

        EXPECT_FALSE(textures->isCached(loose)) << printed;
        EXPECT_TRUE(textures->isCached(kept)) << "an ordinary trim spares textures that stay in memory";
        EXPECT_TRUE(textures->isCached(held)) << "a texture someone holds stays";
        EXPECT_FALSE(sounds->mSoundGroups.at(7).sounds.at(0).resource) << "a sound no instance uses is freed";
        EXPECT_EQ(journal().take(), "| 102.exit 102.deleted 101.top 101.update*");

        // The texture manager is shared by the whole test program, so the two textures that
        // survived are cleared by hand, the held one after its last outside reference is gone. The
        // loose one has already been trimmed.
        inUse.reset();
        textures->clearTexture(kept);
        textures->clearTexture(held);
        Kelvane::SoundManager::teardown();
        // Environment variables last as long as the process, so they are removed for the sake of
        // later tests.
        unsetenv("AUDIOKIT_OUTPUT");
        unsetenv("AUDIOKIT_CLOCK");
    }
}
