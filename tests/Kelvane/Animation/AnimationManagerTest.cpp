/*
 * Drives an AnimationManager by hand through plays, cross fades, pauses, replacements and bad
 * names, then checks three outcomes: the number that reaches a target, the current and previous
 * animation, and the events that listeners record. Animations built by the fixture write into one
 * shared float, so the blend of two animations can be read from that single value. Time moves on
 * through update, so each expected number follows from the sum of the steps passed so far.
 * Starting an animation already writes its start pose, before any update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/Animation/NumericAnimationTrack.h>
#include "AnimationTestDoubles.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using AnimationTestDoubles::EventRecorder;
using AnimationTestDoubles::linearCurve;

namespace animation_manager_test
{
    // gtest builds a new fixture object for each test, so the manager, its listeners and the
    // target value start fresh every time. Only the static log threshold outlives a test.
    class AnimationManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Logger::mMinimalSeverityToLog = Logger::INFO; }
        // The threshold is static, so without this reset the raised level would carry over into
        // tests that run later in the same process.
        void TearDown() override { Logger::mMinimalSeverityToLog = 0; }

        // An animation of `name` whose numeric track writes `curve` into `value`.
        Animation* addAnimation(const std::string& name, const std::vector<std::pair<float, float>>& curve)
        {
            Animation* animation = manager.createAnimation(name);
            // Ownership of the raw track passes to the manager with addNumericTrackToAnimation;
            // nothing here deletes it. The track keeps the address of the fixture's value, so
            // several animations can write to the same float.
            NumericAnimationTrack* track = new NumericAnimationTrack();
            track->setFloatTarget(&value);
            track->mCurve = linearCurve(curve);
            manager.addNumericTrackToAnimation(name, track);
            return animation;
        }

        AnimationManager manager;
        float value = 0.0f;
    };

    TEST_F(AnimationManagerTest, CrossFadeMovesTheTargetLinearlyAndTheEndingFrameAppliesNothing)
    {
        // Both curves are flat, so the result depends on the fade weight and not on either clock.
        // A quarter of the way through, 0.75 × 10 + 0.25 × 20 = 12.5.
        addAnimation("low", {{0.0f, 10.0f}, {4.0f, 10.0f}});
        addAnimation("high", {{0.0f, 20.0f}, {4.0f, 20.0f}});
        manager.playAnimation("low", APM_Loop, -1);
        EXPECT_FLOAT_EQ(value, 10.0f); // the start pose shows at once

        manager.crossFade("high", 1.0f, APM_Loop, -1);
        EXPECT_EQ(manager.getPreviousAnimation(), manager.getAnimation("low"));
        // During a fade the incoming animation adds its weighted share to what the outgoing one
        // has just written. With ABM_Set it would overwrite that share, so the mode has to return
        // to ABM_Set once the fade is over.
        EXPECT_EQ(manager.getCurrentAnimation()->getBlendMode(), ABM_Add);

        struct Step
        {
            float dt;
            float value;
        };
        const Step steps[] = {{0.25f, 12.5f}, {0.25f, 15.0f}, {0.25f, 17.5f}, {0.25f, 20.0f}};
        for (const Step& step : steps)
        {
            manager.update(step.dt);
            EXPECT_FLOAT_EQ(value, step.value);
        }
        // A value neither curve can produce, so any write during the next update would show.
        value = -1.0f;
        manager.update(0.25f); // the fade time exceeds the duration: the fade ends, nothing is applied
        EXPECT_FLOAT_EQ(value, -1.0f);
        EXPECT_EQ(manager.getPreviousAnimation(), nullptr);
        EXPECT_EQ(manager.getCurrentAnimation()->getBlendMode(), ABM_Set);
        manager.update(0.25f);
        EXPECT_FLOAT_EQ(value, 20.0f);
    }

    TEST_F(AnimationManagerTest, CrossFadeIntoItselfBlendsTheRunningStateWithAFreshStart)
    {
        Animation* ramp = addAnimation("ramp", {{0.0f, 0.0f}, {8.0f, 8.0f}});
        manager.playAnimation("ramp", APM_PlayOnce, 0);
        manager.update(1.0f);
        EXPECT_FLOAT_EQ(value, 1.0f);

        // Start time 0, fade length 2. One object cannot hold two clocks, so the manager runs a
        // private copy as the incoming side. After 0.5 s the weight is 0.25, giving 0.75 × 1.5 +
        // 0.25 × 0.5 = 1.25.
        manager.crossFade("ramp", 0.0f, 2.0f, APM_PlayOnce, 0);
        Animation* copy = manager.getCurrentAnimation();
        EXPECT_NE(copy, ramp);
        EXPECT_TRUE(manager.mCurrentIsCopy);
        EXPECT_EQ(manager.getPreviousAnimation(), ramp);

        // The stored animation fades out from 1 s on while the copy starts at 0: (1 - w) × (1 + e) + w × e.
        const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f};
        for (float v : expected)
        {
            manager.update(0.5f);
            EXPECT_FLOAT_EQ(value, v);
        }
        manager.update(0.5f); // the fade ends: the stored animation takes over the copy's state
        EXPECT_EQ(manager.getCurrentAnimation(), ramp);
        EXPECT_FALSE(manager.mCurrentIsCopy);
        // The copy stood at 2.0 when the fade ended. The update that ends the fade hands this
        // clock over without adding its own 0.5 s, so the next update reaches 2.5.
        EXPECT_FLOAT_EQ(ramp->mRealTime, 2.0f);
        manager.update(0.5f);
        EXPECT_FLOAT_EQ(value, 2.5f);

        // Fading into itself again while a copy runs keeps one copy; playing ends the fade and drops it.
        manager.crossFade("ramp", 0.0f, 1.0f, APM_PlayOnce, 0);
        manager.update(0.25f);
        manager.crossFade("ramp", 0.0f, 1.0f, APM_PlayOnce, 0);
        EXPECT_TRUE(manager.mCurrentIsCopy);
        EXPECT_FLOAT_EQ(ramp->mRealTime, 0.25f); // took over the copy's clock
        // Starting at 3.0 on the ramp v = t writes 3.0 at once, which shows that the stored
        // animation is the one now driving the target.
        manager.playAnimation("ramp", 3.0f, APM_PlayOnce, 0);
        EXPECT_FALSE(manager.mCurrentIsCopy);
        EXPECT_EQ(manager.getCurrentAnimation(), ramp);
        EXPECT_FLOAT_EQ(value, 3.0f);
    }

    TEST_F(AnimationManagerTest, CrossFadeWithoutCurrentPlaysFromZeroAndReportsBeganTwice)
    {
        addAnimation("a", {{0.0f, 0.0f}, {2.0f, 2.0f}});
        EventRecorder listener;
        manager.addEventCallback(&listener, listener.callback());
        // The requested start time of 1.5 has no effect here: with nothing to fade from, the clock
        // begins at 0 and no previous animation is set.
        manager.crossFade("a", 1.5f, 0.5f, APM_PlayOnce, 0);
        EXPECT_EQ(listener.text(), "B B");
        EXPECT_FLOAT_EQ(manager.getCurrentAnimation()->mRealTime, 0.0f);
        EXPECT_EQ(manager.getPreviousAnimation(), nullptr);
    }

    TEST_F(AnimationManagerTest, ZeroLengthFadeEndsAtTheFirstUpdateWithTime)
    {
        addAnimation("a", {{0.0f, 1.0f}, {2.0f, 1.0f}});
        addAnimation("b", {{0.0f, 5.0f}, {2.0f, 5.0f}});
        manager.playAnimation("a", APM_PlayOnce, 0);
        // With a length of 0 the weight must not come from dividing by the length. The fade ends
        // only when the elapsed time is greater than the length, so an update of 0 s keeps it open
        // and 0.01 s closes it.
        manager.crossFade("b", 0.0f, APM_PlayOnce, 0);
        manager.update(0.0f); // no time yet: the incoming animation shows whole
        EXPECT_FLOAT_EQ(value, 5.0f);
        EXPECT_NE(manager.getPreviousAnimation(), nullptr);
        manager.update(0.01f);
        EXPECT_EQ(manager.getPreviousAnimation(), nullptr);
    }

    TEST_F(AnimationManagerTest, EventsReachListenersOnceEachInAddressOrderLoopedBeforeFinishedBeforeMarkers)
    {
        Animation* a = addAnimation("a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        a->addMarker(0.5f, 7);
        a->addMarker(0.75f, 8);
        std::vector<std::string> log;
        EventRecorder listeners[2] = {EventRecorder("x"), EventRecorder("y")};
        listeners[0].mLog = &log;
        listeners[1].mLog = &log;
        // Registered in reverse order: the call order is by address.
        manager.addEventCallback(&listeners[1], listeners[1].callback());
        manager.addEventCallback(&listeners[0], listeners[0].callback());

        // A loop budget of 1 allows two passes. The first wraps from 1.2 to 0.2 and reports a
        // loop, the second reaches 1.2 again and finishes. Within one update the manager reports
        // the loop or finish before the markers, even though marker 8 at 0.75 was passed before
        // the wrap.
        manager.playAnimation("a", APM_Loop, 1);
        manager.update(0.6f);  // marker 7
        manager.update(0.6f);  // 1.2: marker 8, then the loop to 0.2
        manager.update(1.0f);  // 1.2: markers 7 and 8 and the end
        const std::vector<std::string> expected = {"xB", "yB", "x7", "y7", "xL", "yL", "x8", "y8",
                                                   "xF", "yF", "x7", "y7", "x8", "y8"};
        EXPECT_EQ(log, expected);
        for (Animation* named : listeners[0].mAnimations)
            EXPECT_EQ(named, a);

        // The animation has already finished, yet pausing, playing and stopping it still report P,
        // B and S.
        manager.pauseCurrentAnimation();
        manager.playCurrentAnimation();
        manager.stopCurrentAnimation();
        EXPECT_EQ(listeners[1].text(), "yB y7 yL y8 yF y7 y8 yP yB yS");
        EXPECT_FALSE(manager.isCurrentAnimationPlaying());
    }

    TEST_F(AnimationManagerTest, OutgoingEventsAreNotReportedDuringAFade)
    {
        Animation* a = addAnimation("a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        addAnimation("b", {{0.0f, 0.0f}, {3.0f, 3.0f}});
        a->addMarker(0.75f, 1);
        EventRecorder listener;
        manager.addEventCallback(&listener, listener.callback());
        manager.playAnimation("a", APM_PlayOnce, 0);
        // The clock of a stands at 0.5 when the fade begins, then moves to 1.0 and 1.75. It passes
        // its marker at 0.75 and its end while fading out, but the two recorded events are just
        // the starts of a and b.
        manager.update(0.5f);
        manager.crossFade("b", 2.0f, APM_PlayOnce, 0);
        manager.update(0.5f);  // a passes its marker
        manager.update(0.75f); // a finishes
        EXPECT_FALSE(a->isPlaying());
        EXPECT_EQ(listener.text(), "B B");
    }

    TEST_F(AnimationManagerTest, ListenersMayUnregisterWhileBeingCalledAndNoListenerMeansNoCalls)
    {
        addAnimation("a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        manager.playAnimation("a", APM_PlayOnce, 0); // nobody listens; the animation still runs
        manager.update(0.5f);
        EXPECT_FLOAT_EQ(value, 0.5f);

        // Removes itself from inside its own callback. The manager must therefore survive changes
        // to its listener list while it is calling listeners, and still reach the second remover.
        struct SelfRemover
        {
            AnimationManager* manager;
            int calls = 0;
            void onEvent(void*)
            {
                ++calls;
                manager->removeEventCallback(this);
            }
        };
        SelfRemover removers[2] = {{&manager}, {&manager}};
        manager.addEventCallback(&removers[0], CreateMemberCallbackPtr(removers[0], &SelfRemover::onEvent));
        manager.addEventCallback(&removers[1], CreateMemberCallbackPtr(removers[1], &SelfRemover::onEvent));
        manager.pauseCurrentAnimation();
        // By now both listeners are gone, so this began event reaches nobody and the counts stay
        // at 1.
        manager.playCurrentAnimation();
        EXPECT_EQ(removers[0].calls, 1);
        EXPECT_EQ(removers[1].calls, 1);
        EXPECT_TRUE(manager.mEventCallbacks.empty());
    }

    TEST_F(AnimationManagerTest, UnknownNamesAreLoggedAndChangeNothing)
    {
        addAnimation("a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        testing::internal::CaptureStderr();
        manager.playAnimation("nope", APM_PlayOnce, 0);
        // Without a current animation crossFade takes the play path, so the message names
        // playAnimation. The later call, made while a is current, names crossFade instead.
        manager.crossFade("nope", 1.0f, APM_PlayOnce, 0); // no current animation: reported as a play
        manager.playAnimation("a", APM_PlayOnce, 0);
        manager.crossFade("nope", 1.0f, APM_PlayOnce, 0);
        EXPECT_EQ(manager.getAnimation("nope"), nullptr);
        // The manager owns the track from the moment of the call, even when the name is unknown. A
        // caller must not delete it after a failed add.
        manager.addNumericTrackToAnimation("nope", new NumericAnimationTrack()); // deleted, not leaked
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "[TRV] FATAL:Cannot playAnimation. Animation [nope] does not exist!\n"
                       "[TRV] FATAL:Cannot playAnimation. Animation [nope] does not exist!\n"
                       "[TRV] FATAL:Cannot crossFade. Animation [nope] does not exist!\n"
                       "[TRV] FATAL:Cannot getAnimation. Animation [nope] does not exist!\n"
                       "[TRV] FATAL:Cannot addNumericTrackToAnimation. Animation [nope] does not exist!\n");
        EXPECT_EQ(manager.getCurrentAnimation(), manager.getAnimation("a"));
        EXPECT_EQ(manager.getPreviousAnimation(), nullptr);
    }

    TEST_F(AnimationManagerTest, ReplacingOrClearingAnimationsLeavesNothingDangling)
    {
        addAnimation("a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        addAnimation("b", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        manager.playAnimation("a", APM_PlayOnce, 0);
        manager.crossFade("a", 1.0f, APM_PlayOnce, 0); // a private copy is current
        // Reusing a name destroys the animation stored under it. The current one is a copy of it
        // and the previous one is the stored object itself, so both have to be dropped before the
        // next update.
        manager.createAnimation("a");                   // replaces the fading animation
        EXPECT_EQ(manager.getCurrentAnimation(), nullptr);
        EXPECT_FALSE(manager.mCurrentIsCopy);
        manager.update(0.1f);

        EventRecorder listener;
        manager.addEventCallback(&listener, listener.callback());
        manager.playAnimation("b", APM_PlayOnce, 0);
        manager.crossFade("b", 1.0f, APM_PlayOnce, 0);
        // Clears in the middle of a self fade, when both a copy and a stored animation are in use.
        // Listeners are kept: the count remains 1, and the update that follows must cope with
        // having no animation.
        manager.clear();
        EXPECT_TRUE(manager.mAnimations.empty());
        EXPECT_EQ(manager.getCurrentAnimation(), nullptr);
        EXPECT_EQ(manager.mEventCallbacks.size(), 1u);
        manager.update(0.1f);
    }
}
