/*
 * Exercises a single Animation and its track types without a running game: a clock is stepped by
 * hand, and the tests check the events, loop counts and values that come out. The clock advances
 * in update, which reports markers, loops and the end as bits and through a callback, and passes
 * the resulting time on to the tracks. Numeric and node tracks write curve values, while sprite
 * and cue tracks keep an index of the last event handled and move it forward. Test doubles stand
 * in for sprites and actors and record the calls they receive. The last test checks how this state
 * is copied between animations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationCueAnimationTrack.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/NumericAnimationTrack.h>
#include <Kelvane/Animation/SkeletonActorCueAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include "AnimationTestDoubles.h"
#include "LogCapture.h"
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using AnimationTestDoubles::ActorDouble;
using AnimationTestDoubles::EventRecorder;
using AnimationTestDoubles::linearCurve;
using AnimationTestDoubles::SpriteDouble;

namespace animation_test
{
    /// An animation one second long whose numeric track writes the clock into `value` (curve v = t).
    struct ClockedAnimation
    {
        // The curve's last key sets the length of the animation, and because v = t the target
        // shows the applied time directly. The animation takes over the raw track. Its target and
        // callback point into this object, so the members value and events are declared before
        // animation and outlive it.
        explicit ClockedAnimation(float length = 1.0f) : animation("clock", nullptr)
        {
            NumericAnimationTrack* track = new NumericAnimationTrack();
            track->setFloatTarget(&value);
            track->mCurve = linearCurve({{0.0f, 0.0f}, {length, length}});
            animation.addNumericTrack(track);
            animation.setCallback(events.callback());
        }
        // Lies outside the curve's range, so a target that was not written is easy to tell from
        // one written at time 0.
        float value = -100.0f;
        EventRecorder events;
        Animation animation;
    };

    // One row of the clock table: how to start, how many steps to take, and the state expected
    // afterwards. In the event text a digit is a marker id, L a loop and F the finish.
    struct ClockCase
    {
        const char* name;
        AnimationPlaybackMode mode;
        int loops;
        float startTime;
        int steps; // updates of 0.25 s
        const char* events;  // after the began event of play
        // The raw clock after the last step. It may lie past the end or below 0, because a
        // finishing animation keeps the overshoot: five steps of 0.25 s end at 1.25.
        float realTime;
        // Loops completed, so the final pass that finishes is not counted. A budget of 2 gives
        // three passes and a count of 2.
        int loopCount;
        bool playing;
        bool forward;
    };

    // Markers at 0.5 (id 1) and 1.0 (id 2) on a one-second animation, stepped by 0.25 s.
    const ClockCase CLOCK_CASES[] = {
        {"OnceFinishesPastTheEnd", APM_PlayOnce, 0, 0.0f, 5, "1 2 F", 1.25f, 0, false, true},
        {"OnceHoldsAtExactlyTheEnd", APM_PlayOnce, 0, 0.0f, 4, "1 2", 1.0f, 0, true, true},
        {"LoopWithBudgetZeroPlaysOnce", APM_Loop, 0, 0.0f, 5, "1 2 F", 1.25f, 0, false, true},
        {"LoopBudgetTwoGivesThreePasses", APM_Loop, 2, 0.0f, 13, "1 2 L 1 2 L 1 2 F", 1.25f, 2, false, true},
        {"EndlessLoopKeepsGoing", APM_Loop, -1, 0.0f, 17, "1 2 L 1 2 L 1 2 L 1 2 L", 0.25f, 4, true, true},
        {"PingPongBouncesSilentlyThenFinishesAtZero", APM_PingPong, 0, 0.0f, 9, "1 2 F", -0.25f, 0, false, false},
        {"PingPongLoopsAtZeroMarkersOnlyFirstPass", APM_PingPong, 1, 0.0f, 17, "1 2 L F", -0.25f, 1, false, false},
        {"EndlessPingPong", APM_PingPong, -1, 0.0f, 17, "1 2 L L", 0.25f, 2, true, true},
        {"StartOnAMarkerFiresItNextUpdate", APM_PlayOnce, 0, 0.5f, 1, "1", 0.75f, 0, true, true},
        {"StartPastAMarkerSkipsIt", APM_PlayOnce, 0, 0.6f, 2, "2 F", 1.1f, 0, false, true},
    };

    // gtest finds this overload through the namespace of ClockCase and prints the row's name in
    // failure messages instead of its raw bytes.
    void PrintTo(const ClockCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class AnimationClock : public ::testing::TestWithParam<ClockCase>
    {
    protected:
        // Every marker step writes a DEBUG line; these tables pass many.
        void SetUp() override { Logger::mMinimalSeverityToLog = Logger::INFO; }
        // Lowers the static threshold again, so tests that run afterwards are not affected by the
        // level set here.
        void TearDown() override { Logger::mMinimalSeverityToLog = 0; }
    };

    TEST_P(AnimationClock, PassesMarkersLoopsAndEnds)
    {
        const ClockCase& c = GetParam();
        ClockedAnimation clocked;
        clocked.animation.addMarker(1.0f, 2);
        clocked.animation.addMarker(0.5f, 1); // added out of order: markers are kept sorted
        clocked.animation.play(c.mode, c.startTime, c.loops, ABM_Set);
        ASSERT_EQ(clocked.events.text(), "B");
        // Drops the began event, so the table lists just what the updates report.
        clocked.events.mWords.clear();

        for (int i = 0; i < c.steps; ++i)
            clocked.animation.update(0.25f, 1.0f, false);

        EXPECT_EQ(clocked.events.text(), c.events);
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, c.realTime);
        EXPECT_EQ(clocked.animation.mLoopCount, c.loopCount);
        EXPECT_EQ(clocked.animation.isPlaying(), c.playing);
        EXPECT_EQ(clocked.animation.mPlayingForward, c.forward);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, AnimationClock, ::testing::ValuesIn(CLOCK_CASES),
                             [](const ::testing::TestParamInfo<ClockCase>& info) {
                                 // gtest accepts only letters, digits and underscores in these
                                 // names and needs them to be unique, so the row names must stay
                                 // plain and distinct.
                                 return std::string(info.param.name);
                             });

    TEST(AnimationClockBits, UpdateReturnsMarkerLoopAndFinishBitsAndTheMarkersOfThatUpdate)
    {
        ClockedAnimation clocked;
        clocked.animation.addMarker(0.25f, 5);
        clocked.animation.addMarker(0.5f, 6);
        clocked.animation.play(APM_Loop, 0.0f, 1, ABM_Set);

        // One long frame passes both markers and the end: markers first, then the loop.
        EXPECT_EQ(clocked.animation.update(1.1f, 1.0f, false), AET_Marker | AET_Looped);
        EXPECT_EQ(clocked.animation.getMarkersHit(), (std::vector<int>{5, 6}));
        EXPECT_EQ(clocked.events.text(), "B 5 6 L");
        EXPECT_NEAR(clocked.animation.mRealTime, 0.1f, 1e-6f);

        EXPECT_EQ(clocked.animation.update(0.1f, 1.0f, false), 0);
        // The list holds the markers of the latest update only, so a caller has to read it before
        // updating again.
        EXPECT_TRUE(clocked.animation.getMarkersHit().empty());
        // A frame longer than the whole animation leaves the clock past the end until the next update.
        EXPECT_EQ(clocked.animation.update(2.0f, 1.0f, false), AET_Marker | AET_Finished);
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, 2.2f);
    }

    TEST(AnimationClockBits, ForcedFrameRateSnapsTheAppliedTimeNotTheClock)
    {
        ClockedAnimation clocked;
        clocked.animation.mForceFPS = true;
        clocked.animation.mFPS = 30.0f;
        clocked.animation.play(APM_PlayOnce, 0.0f, 0, ABM_Set);
        // At 30 frames per second 0.05 s is one and a half frames, so the pose of frame 1 at about
        // 0.0333 is applied. The clock keeps the full 0.05, so the fraction is not lost for later
        // updates.
        clocked.animation.update(0.05f, 1.0f, false);
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, 0.05f);
        EXPECT_NEAR(clocked.animation.mCurrentTime, 1.0f / 30.0f, 1e-6f);
        EXPECT_NEAR(clocked.value, 1.0f / 30.0f, 1e-6f);
    }

    TEST(AnimationClockBits, PauseHoldsTheClockButStillAppliesAndStopRewindsWithoutTouchingTargets)
    {
        ClockedAnimation clocked;
        // Speed scales the step before it reaches the clock: 0.25 s becomes 0.5, and the 0.1 s
        // after the pause becomes 0.2, giving 0.7.
        clocked.animation.mSpeed = 2.0f;
        clocked.animation.play(APM_PlayOnce, 0.0f, 0, ABM_Set);
        clocked.animation.update(0.25f, 1.0f, false);
        EXPECT_FLOAT_EQ(clocked.value, 0.5f);

        clocked.animation.pause();
        clocked.value = -1.0f;
        clocked.animation.update(0.25f, 1.0f, false);
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, 0.5f);
        EXPECT_FLOAT_EQ(clocked.value, 0.5f); // applied again at the held time

        clocked.animation.play(); // resumes where it was
        clocked.animation.update(0.1f, 1.0f, false);
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, 0.7f);

        clocked.animation.stop();
        // Stopping resets the clock but applies no pose, so the target keeps its last value until
        // something plays again.
        EXPECT_FLOAT_EQ(clocked.animation.mRealTime, 0.0f);
        EXPECT_FLOAT_EQ(clocked.value, 0.7f);
        EXPECT_EQ(clocked.events.text(), "B P B S");
    }

    // One row per mix of target type, blend mode, sign and weight. The target starts at 10 in each
    // row, so a set and an add cannot give the same result.
    struct NumericCase
    {
        const char* name;
        bool intTarget;
        AnimationBlendMode blend;
        bool screenSpace;
        float weight;
        float expected; // from a target of 10 and a curve worth 2.75 at the applied time
    };

    // The curve rises to 11 over 4 s, so at 1 s it is worth 11 / 4 = 2.75. Adding in screen space
    // gives 10 - 2.75 = 7.25. Int targets drop the fraction toward zero, so 2.75 becomes 2 and
    // -2.75 becomes -2.
    const NumericCase NUMERIC_CASES[] = {
        {"FloatSet", false, ABM_Set, false, 1.0f, 2.75f},
        {"FloatSetWeighted", false, ABM_Set, false, 0.5f, 1.375f},
        {"FloatAddScreenSpace", false, ABM_Add, true, 1.0f, 7.25f},
        {"IntSetTruncates", true, ABM_Set, false, 1.0f, 2.0f},
        {"IntSetScreenSpaceTruncatesTowardZero", true, ABM_Set, true, 1.0f, -2.0f},
        {"IntAdd", true, ABM_Add, false, 1.0f, 12.0f},
    };

    TEST(NumericAnimationTrackTest, WritesOrAddsWeightedValuesNegatedInScreenSpace)
    {
        for (const NumericCase& c : NUMERIC_CASES)
        {
            SCOPED_TRACE(c.name);
            float floatTarget = 10.0f;
            int intTarget = 10;
            NumericAnimationTrack track;
            c.intTarget ? track.setIntTarget(&intTarget) : track.setFloatTarget(&floatTarget);
            track.mCurve = linearCurve({{0.0f, 0.0f}, {4.0f, 11.0f}});
            track.apply(c.blend, 1.0f, c.weight, 1.0f, c.screenSpace);
            EXPECT_FLOAT_EQ(c.intTarget ? static_cast<float>(intTarget) : floatTarget, c.expected);
            // The length is the time of the curve's last key and does not depend on the target
            // type or on the time applied.
            EXPECT_FLOAT_EQ(track.getTrackLength(), 4.0f);
        }
    }

    TEST(NodeAnimationTrackTest, WritesEveryLoadedChannelWithConstantsForUnnamedAxes)
    {
        Node node("bone", 1);
        // Position and scale start away from the constant curves' values of 0 and 1, so a channel
        // that was not written would keep its 5 or 3.
        node.setLocalPosition(Vector3(5.0f, 5.0f, 5.0f));
        node.setLocalScale(Vector3(3.0f, 3.0f, 3.0f));
        NodeAnimationTrack track(&node);
        // Empty names: every channel gets its constant curve (scale 1, the rest 0) and its flag.
        track.loadCurvesPosition("", "", "");
        track.loadCurvesScale("", "", "");
        track.loadCurvesAngle("", "", "");
        track.loadCurveSkewGradient("");
        track.loadCurvesPivot("", "", "");
        // Five load calls set five flags: 1 + 2 + 4 + 8 + 16 = 31.
        EXPECT_EQ(track.mFlags, 31u);
        EXPECT_EQ(track.mCurves[NodeAnimationTrack::CS_ScaleY], CurveManager::OneCurve);
        EXPECT_EQ(track.mCurves[NodeAnimationTrack::CS_PivotZ], CurveManager::EmptyCurve);

        track.mCurves[NodeAnimationTrack::CS_AngleZ] = linearCurve({{0.0f, 4.0f}, {2.0f, 4.0f}});
        track.mCurves[NodeAnimationTrack::CS_Skew] = linearCurve({{0.0f, -4.0f}});
        // The x curve rises by 2 per second, so 1.5 s gives 3. Its last key at 3 s is later than
        // that of the angle curve at 2 s and therefore decides the track length.
        track.setCurvePosition(linearCurve({{0.0f, 0.0f}, {3.0f, 6.0f}}), CurveManager::EmptyCurve,
                               linearCurve({{0.0f, 1.0f}}));
        EXPECT_FLOAT_EQ(track.getTrackLength(), 3.0f);

        track.apply(ABM_Set, 1.5f, 1.0f, 1.0f, true);
        EXPECT_EQ(node.getLocalPosition(), Vector3(3.0f, 0.0f, 1.0f));
        EXPECT_EQ(node.getLocalScale(), Vector3(1.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(node.getLocalAngleZ(), 4.0f - 2.0f * 3.1415927f); // wrapped into (-pi, pi]
        EXPECT_FLOAT_EQ(node.getLocalSkew(), -4.0f + 2.0f * 3.1415927f);

        // Adding at half weight offsets what is there.
        track.apply(ABM_Add, 1.5f, 0.5f, 1.0f, false);
        EXPECT_EQ(node.getLocalPosition(), Vector3(4.5f, 0.0f, 1.5f));
        EXPECT_EQ(node.getLocalScale(), Vector3(1.5f, 1.5f, 1.5f));
    }

    TEST(NodeAnimationTrackTest, WrapAngleKeepsPiAndFoldsMinusPi)
    {
        const float pi = 3.1415927f;
        EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(pi), pi);
        EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(-pi), pi);
        EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(7.0f), 7.0f - 2.0f * pi);
        // About 159 full turns have to come off here, and rounding in float grows with them. The
        // check therefore compares against a double result with a wider tolerance.
        EXPECT_NEAR(NodeAnimationTrack::wrapAngle(1000.0f), std::remainder(1000.0, 2.0 * M_PI), 1e-3);
        EXPECT_TRUE(std::isinf(NodeAnimationTrack::wrapAngle(INFINITY))); // no endless loop on bad content
    }

    /// An animation with a sprite track on a double; the track's events are added in mixed order.
    struct SpritedAnimation
    {
        // The animation takes over the track, and the raw pointer is kept just for inspection. The
        // track sorts its events by time, so the indices are 0 idle, 1 walk, 2 jump and 3 nothere,
        // whatever the order of the calls.
        SpritedAnimation() : sprite(new SpriteDouble({"idle", "walk", "jump"})), animation("sprited", nullptr)
        {
            track = new SpriteAnimationTrack(SharedPtr<SpriteAnimationTarget>(sprite));
            track->addSpriteAnimationEvent(1.0f, "walk", true, 0.5f, false);
            track->addSpriteAnimationEvent(0.0f, "idle", false, 0.0f, false);
            track->addSpriteAnimationEvent(2.0f, "jump", false, 0.25f, true);
            track->addSpriteAnimationEvent(3.0f, "nothere", false, 0.0f, true);
            animation.addSpriteTrack(track);
        }
        SharedPtr<SpriteDouble> sprite;
        SpriteAnimationTrack* track;
        Animation animation;
    };

    TEST(SpriteAnimationTrackTest, FiresDueEventsInOrderWithOffsetsLoopsAndHeldFrames)
    {
        SpritedAnimation sprited;
        EXPECT_FLOAT_EQ(sprited.animation.getLength(), 3.0f);
        // Gives the sprite a known mode, which the track must save when walk switches it to
        // looping.
        sprited.sprite->mMode = 0;

        sprited.track->apply(0.0f);
        ASSERT_EQ(sprited.sprite->mPlays.size(), 1u);
        EXPECT_EQ(sprited.sprite->mCurrent, "idle");

        sprited.track->apply(0.999995f); // within the tolerance of 1.0
        ASSERT_EQ(sprited.sprite->mPlays.size(), 2u);
        EXPECT_EQ(sprited.sprite->mPlays[1].first, "walk");
        // The start offset is the event's own 0.5 plus the time since the event was due. Here the
        // clock is 0.000005 short of 1.0, so the offset comes out slightly below 0.5.
        EXPECT_NEAR(sprited.sprite->mPlays[1].second, 0.5f - 0.000005f, 1e-6f);
        EXPECT_EQ(sprited.sprite->mMode, APM_Loop);
        EXPECT_EQ(sprited.track->mSavedPlaybackMode, 0);

        // The held frame first gives the looping sequence back its mode.
        const std::string out = PondleTest::loggedDuring([&] { sprited.track->apply(3.5f); });
        ASSERT_EQ(sprited.sprite->mPlays.size(), 3u);
        // A held frame ignores how late it fires. At 3.5 the jump event is 1.5 s overdue, yet it
        // shows its own offset of 0.25 and pauses there.
        EXPECT_EQ(sprited.sprite->mPlays[2], std::make_pair(std::string("jump"), 0.25f));
        EXPECT_TRUE(sprited.sprite->mPaused);
        EXPECT_NE(out.find("[Kelvane] WARN:MISSING SYMBOL ANIMATION: nothere in Sprite 'face' in Animation 'sprited'\n"),
                  std::string::npos) << out;
        // The unknown symbol starts no play but still counts as handled. Otherwise the track would
        // try it again, and log again, on later updates.
        EXPECT_EQ(sprited.track->mLastEventIndex, 3);
    }

    TEST(SpriteAnimationTrackTest, AGoneInstanceDoesNotStallTheTrack)
    {
        SpritedAnimation sprited;
        sprited.sprite.reset();
        // The events at 0, 1 and 2 are due at 2.5, so the index must reach 2 even after the sprite
        // pointer has been released.
        sprited.track->apply(2.5f);
        EXPECT_EQ(sprited.track->mLastEventIndex, 2);
    }

    TEST(SpriteAnimationTrackTest, StartingLateShowsEventsUpToTheStartAndSuspendedTracksStayStill)
    {
        SpritedAnimation sprited;
        float value = 0.0f;
        NumericAnimationTrack* numeric = new NumericAnimationTrack();
        numeric->setFloatTarget(&value);
        numeric->mCurve = linearCurve({{0.0f, 0.0f}, {3.0f, 3.0f}});
        sprited.animation.addNumericTrack(numeric);

        // A late start catches up at once: idle and walk both fire inside play. Walk began 0.25 s
        // before the start point, so its offset is 0.5 + 0.25 = 0.75.
        sprited.animation.play(APM_PlayOnce, 1.25f, 0, ABM_Set);
        ASSERT_EQ(sprited.sprite->mPlays.size(), 2u);
        EXPECT_EQ(sprited.sprite->mPlays[1].first, "walk");
        EXPECT_FLOAT_EQ(sprited.sprite->mPlays[1].second, 0.75f);

        sprited.animation.setSpriteTracksSuspended(true);
        // The clock passes jump at 2.0 on its way to 2.25. Suspension holds back the sprite event
        // but not the numeric track, which follows the clock as usual.
        sprited.animation.update(1.0f, 1.0f, false);
        EXPECT_EQ(sprited.sprite->mPlays.size(), 2u);
        EXPECT_FLOAT_EQ(value, 2.25f);

        // From 0 the track starts over.
        sprited.animation.setSpriteTracksSuspended(false);
        sprited.animation.play(APM_PlayOnce, 0.0f, 0, ABM_Set);
        // Index -1 means no event has been handled yet. Playing from 0 resets it without firing
        // idle, so the update of 0 s is needed to show it.
        EXPECT_EQ(sprited.track->mLastEventIndex, -1);
        sprited.animation.update(0.0f, 1.0f, false);
        EXPECT_EQ(sprited.sprite->mCurrent, "idle");
    }

    TEST(CueAnimationTrackTest, CuesFireOneAFrameAfterTheClockPassesThem)
    {
        AnimationManager manager;
        Animation* cued = manager.createAnimation("cued");
        manager.createAnimation("first");
        manager.createAnimation("second");
        float value = 0.0f;
        NumericAnimationTrack* numeric = new NumericAnimationTrack();
        numeric->setFloatTarget(&value);
        numeric->mCurve = linearCurve({{0.0f, 0.0f}, {2.0f, 2.0f}});
        cued->addNumericTrack(numeric);
        AnimationCueAnimationTrack* cues = new AnimationCueAnimationTrack(&manager);
        cues->addAnimationEvent(0.5f, "second", APM_PlayOnce, 0);
        cues->addAnimationEvent(0.0f, "first", APM_Loop, -1);
        cued->addCueTrack(cues);

        // The cued animation is played directly and not through the manager, so the manager's
        // current animation can only have come from a cue.
        cued->play(APM_PlayOnce, 0.0f, 0, ABM_Set);
        cued->update(0.0f, 1.0f, false); // at exactly 0 nothing fires
        EXPECT_EQ(manager.getCurrentAnimation(), nullptr);
        // A cue fires when the clock is strictly past its time, and at most one fires per update.
        // With both due at 1.0, first plays now and second has to wait for the next update.
        cued->update(1.0f, 1.0f, false); // both are due; one fires
        EXPECT_EQ(manager.getCurrentAnimation()->getName(), "first");
        cued->update(0.1f, 1.0f, false);
        EXPECT_EQ(manager.getCurrentAnimation()->getName(), "second");

        // Starting past a cue skips it without playing it.
        manager.playAnimation("first", APM_PlayOnce, 0);
        cued->play(APM_PlayOnce, 0.75f, 0, ABM_Set);
        // Both cues, at 0 and 0.5, lie before 0.75, so the index moves to the last of them without
        // playing either.
        EXPECT_EQ(cues->mLastEventIndex, 1);
        cued->update(0.1f, 1.0f, false);
        EXPECT_EQ(manager.getCurrentAnimation()->getName(), "first");
    }

    TEST(SkeletonActorCueTrackTest, PlaysAndPausesTheActorAndIsNeverRewound)
    {
        ActorDouble actor;
        Animation animation("actor", nullptr);
        float value = 0.0f;
        NumericAnimationTrack* numeric = new NumericAnimationTrack();
        numeric->setFloatTarget(&value);
        numeric->mCurve = linearCurve({{0.0f, 0.0f}, {3.0f, 3.0f}});
        animation.addNumericTrack(numeric);
        // The actor is a local object passed by address. It is declared before the animation and
        // so outlives the track that points to it.
        SkeletonActorCueAnimationTrack* cues = new SkeletonActorCueAnimationTrack(&actor);
        cues->addAnimationPauseEvent(2.0f);
        cues->addAnimationEvent(0.5f, "wave", APM_Loop, 2, true, false, 0, 0.0f);
        cues->addAnimationEvent(1.0f, "bow", APM_PlayOnce, 0, false, true, 1, 0.5f);
        animation.addSkeletonActorCueTrack(cues);
        EXPECT_FLOAT_EQ(animation.getLength(), 3.0f);

        animation.play(APM_Loop, 0.0f, -1, ABM_Set);
        for (int i = 0; i < 8; ++i)
            animation.update(0.25f, 1.0f, false); // clock: 0.25 .. 2.0
        // The clock stands exactly on 2.0, so the pause event there is not yet due. The pause in
        // this list comes from starting one sequence after the other, and the one at 2.0 shows up
        // an update later.
        EXPECT_EQ(actor.mCues, (std::vector<std::string>{"play wave", "pause", "play bow"}));
        animation.update(0.25f, 1.0f, false); // 2.25: past the pause at 2.0
        EXPECT_EQ(actor.mCues, (std::vector<std::string>{"play wave", "pause", "play bow", "pause"}));
        for (int i = 0; i < 8; ++i)
            animation.update(0.25f, 1.0f, false); // loops at 3.25 and runs on to 1.25
        EXPECT_EQ(animation.mLoopCount, 1);
        EXPECT_EQ(actor.mCues.size(), 4u); // a loop does not rewind actor cues
    }

    TEST(AnimationCopyTest, CopiesAreDeepAndCopyPropertiesCarriesThePlayingState)
    {
        SpritedAnimation sprited;
        sprited.animation.addMarker(0.5f, 9);
        sprited.animation.play(APM_Loop, 0.0f, 3, ABM_Set);
        sprited.animation.update(1.5f, 1.0f, false);
        // 1.5 + 1.75 = 3.25 is past the length of 3, so the clock wraps to 0.25 and one loop is
        // counted before the copy is made.
        sprited.animation.update(1.75f, 1.0f, false); // loops once
        ASSERT_EQ(sprited.animation.mLoopCount, 1);

        // Copying keeps the clock but starts a new loop count and an empty marker list. The tracks
        // are cloned and point back to the new animation, so updating the copy does not move the
        // event index of the original.
        Animation copy(sprited.animation);
        EXPECT_EQ(copy.mLoopCount, 0);
        EXPECT_TRUE(copy.getMarkersHit().empty());
        EXPECT_FLOAT_EQ(copy.mRealTime, sprited.animation.mRealTime);
        ASSERT_EQ(copy.mSpriteTracks.size(), 1u);
        EXPECT_NE(copy.mSpriteTracks[0], sprited.track);
        EXPECT_EQ(copy.mSpriteTracks[0]->mLastEventIndex, sprited.track->mLastEventIndex);
        EXPECT_EQ(copy.mSpriteTracks[0]->mAnimation, &copy);

        copy.update(0.5f, 1.0f, false);
        // State flows from the argument into the object it is called on. The original takes the
        // copy's clock, remaining loops and event index, and its loop count drops from 1 to the
        // copy's 0, while its track objects stay its own.
        sprited.animation.copyProperties(copy);
        EXPECT_FLOAT_EQ(sprited.animation.mRealTime, copy.mRealTime);
        EXPECT_EQ(sprited.animation.mLoopCount, 0);
        EXPECT_EQ(sprited.animation.mLoopsRemaining, copy.mLoopsRemaining);
        EXPECT_EQ(sprited.track->mLastEventIndex, copy.mSpriteTracks[0]->mLastEventIndex);
    }
}
