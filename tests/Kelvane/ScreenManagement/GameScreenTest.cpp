/*
 * Checks what a screen's base class does by itself: its starting flags, pausing, stepping of
 * loading actions, release of owned actions and the hooks a screen may leave alone. A bare
 * subclass stands in for a real screen, and a counting action reports through a caller's integer
 * how many of its instances are alive. The tests read the screen's public fields directly, so no
 * manager, graphics or sound is started.
 */
#include <Kelvane/ScreenManagement/GameScreen.h>

#include <gtest/gtest.h>

#include <Kelvane/Core/PropertyList.h>

namespace
{
    // Its overrides are empty, so whatever the tests observe comes from the base class.
    class PlainScreen : public Kelvane::GameScreen
    {
    public:
        explicit PlainScreen(unsigned int name) : GameScreen(name) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
    };

    /// Counts its live instances, to see who releases it.
    class TallyAction : public Kelvane::IAction
    {
    public:
        explicit TallyAction(int& live, int steps = 1) : mLive(live), mSteps(steps) { ++mLive; }
        ~TallyAction() override { --mLive; }
        // Returns true once the steps are used up: with 2 steps the first call leaves 1 and
        // returns false, the second leaves 0 and returns true.
        bool execute(float) override { return --mSteps <= 0; }

    private:
        // A reference to the test's counter, which must therefore be declared before the screen
        // that owns the action.
        int& mLive;
        int mSteps;
    };

    TEST(GameScreen, AFreshScreenHasTheDefaults)
    {
        PlainScreen screen(518);
        EXPECT_EQ(screen.mName, 518u);
        EXPECT_FALSE(screen.mLeaving);
        EXPECT_TRUE(screen.mMayBePopped);
        EXPECT_TRUE(screen.mLetsLowerScreensUpdate);
        EXPECT_FALSE(screen.mPaused);
        EXPECT_EQ(screen.mWidgetManager, nullptr);
        EXPECT_FALSE(screen.mHoldsTransition);
        EXPECT_FALSE(screen.mTransitionReady);
        EXPECT_EQ(screen.mLoadingActions.calculateActionUnits(), 0);
        ASSERT_EQ(screen.mTimeline.mTracks.size(), 3u);
        for (int track = 0; track < 3; ++track)
            EXPECT_EQ(screen.mTimeline.getActionUnitsForTrack(track), 0);
        EXPECT_TRUE(screen.consumesInput());
        EXPECT_FALSE(screen.shouldLoadAsync());
    }

    TEST(GameScreen, PauseOnlyStoresTheFlag)
    {
        PlainScreen screen(1);
        screen.pause(true);
        EXPECT_TRUE(screen.mPaused);
        screen.pause(false);
        EXPECT_FALSE(screen.mPaused);
        EXPECT_TRUE(screen.mMayBePopped);
        EXPECT_TRUE(screen.mLetsLowerScreensUpdate);
    }

    TEST(GameScreen, LoadingStepsTheLoadingActionsTogether)
    {
        int live = 0;
        PlainScreen screen(1);
        screen.mLoadingActions.addAction(new TallyAction(live, 1));
        screen.mLoadingActions.addAction(new TallyAction(live, 2));
        // Both actions get a step in this one call: the one-step action finishes and is deleted,
        // the two-step action has one step left, so units and live count both drop to 1.
        screen.loading(0.1f);
        EXPECT_EQ(screen.mLoadingActions.calculateActionUnits(), 1);
        EXPECT_EQ(live, 1);
        screen.loading(0.1f);
        EXPECT_EQ(screen.mLoadingActions.calculateActionUnits(), 0);
        EXPECT_EQ(live, 0);
    }

    TEST(GameScreen, TheDestructorReleasesTheTimelineAndTheLoadingActions)
    {
        int live = 0;
        {
            PlainScreen screen(1);
            screen.mLoadingActions.addAction(new TallyAction(live));
            screen.mTimeline.addActionToTrack(2, new TallyAction(live));
            EXPECT_EQ(live, 2);
        }
        // The inner block has ended, so the screen is destroyed and the count shows both actions
        // deleted, though neither was executed.
        EXPECT_EQ(live, 0);
    }

    TEST(GameScreen, TheDefaultHooksDoNothing)
    {
        PlainScreen screen(1);
        Kelvane::PropertyList properties;
        // One key is stored so that the last check can show the hooks left the caller's list
        // intact.
        properties.setValueForKey("level", Kelvane::Property(3));
        screen.beginAsyncEnter(properties);
        screen.loadPropertyList(properties);
        screen.touchDown(1, Kelvane::Vector2(1.0f, 2.0f));
        screen.touchMoved(1, Kelvane::Vector2(1.0f, 2.0f), Kelvane::Vector2(0.0f, 0.0f));
        screen.touchUp(1, Kelvane::Vector2(1.0f, 2.0f));
        screen.touchLost(1);
        screen.backKeyPressed();
        screen.accelerometerChanged(0.0f, 1.0f, 0.0f);
        screen.notifyTransitionPhaseChange(2);
        screen.beingStacked();
        screen.regainedTop();
        screen.recreateGraphicsContext();
        EXPECT_FALSE(screen.mPaused);
        EXPECT_FALSE(screen.mLeaving);
        EXPECT_TRUE(properties.keyExists("level"));
    }
}
