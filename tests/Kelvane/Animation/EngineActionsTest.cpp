/*
 * Steps the delay, tween, callback, node and group-sound actions with hand-picked frame times and
 * compares what they write, return and log with worked numbers. Stepper takes the place of a
 * container: it owns the action, runs set-up before the first execute and passes each dt straight
 * on. Tween targets are locals the action reaches through a raw pointer, so they have to outlive
 * the Stepper. The sound tests have two clocks, the audio kit's and the action's, and frame()
 * moves both by the same time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../Sound/SoundFixture.h"
#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

using namespace Kelvane;

namespace engine_actions_test
{
    /// Runs one action the way a container does: set-up on the first step, then a step every call.
    struct Stepper
    {
        // Wraps the raw pointer in a shared one, so callers pass a fresh new. A plain pointer kept
        // by a test for looking at fields is good only while something still holds the action.
        explicit Stepper(IAction* action) : held(CreateActionPtr(action)) {}
        bool step(float dt)
        {
            // The flag sits on the action and is set here by the caller, so set-up runs once
            // however many steps follow. The first step still executes with its full dt: a 1 s
            // lerp from 10 to 20 stands at 12.5 after a first step of 0.25 s.
            if (!held->mSetupDone)
            {
                held->executeSetup(dt);
                held->mSetupDone = true;
            }
            return held->execute(dt);
        }
        SharedPtr<IAction> held;
    };

    // One row of the tween table. The steps and values lists run in parallel and are read with the
    // same index, so they need the same length.
    struct TweenCase
    {
        const char* name;
        int kind; // 0 lerp, 1 slerp in, 2 slerp out, 3 slerp to, 4 vector lerp (x), 5 vector slerp (x)
        std::vector<float> steps;
        std::vector<float> values; // the target after each step, from 10 towards 20 over 1 s
        int finishesOnStep;        // 1-based
    };

    // At half time the angle is a quarter of pi, where sine and cosine are both 0.7071. Easing in
    // gives 10 + 10 * (1 - 0.7071) = 12.929, easing out 10 + 10 * 0.7071 = 17.071.
    const float HALF_IN = 10.0f + 10.0f * (1.0f - std::cos(0.5f * 1.5707964f));
    const float HALF_OUT = 10.0f + 10.0f * std::sin(0.5f * 1.5707964f);

    // The steps of a row add up to at least the 1 s duration. The first row runs to 1.5 s, where
    // an unclamped lerp would write 25 instead of 20.
    const TweenCase TWEEN_CASES[] = {
        {"FloatLerpClampsTheLastStep", 0, {0.25f, 0.25f, 1.0f}, {12.5f, 15.0f, 20.0f}, 3},
        {"FloatSlerpInAtHalf", 1, {0.5f, 0.5f}, {HALF_IN, 20.0f}, 2},
        {"FloatSlerpOutAtHalf", 2, {0.5f, 0.5f}, {HALF_OUT, 20.0f}, 2},
        {"FloatSlerpToAtHalf", 3, {0.5f, 0.5f}, {15.0f, 20.0f}, 2},
        {"VectorLerp", 4, {0.25f, 0.5f, 0.25f}, {12.5f, 17.5f, 20.0f}, 3},
        {"VectorSlerpToAtHalf", 5, {0.5f, 0.5f}, {15.0f, 20.0f}, 2},
    };

    TEST(EngineTweenActions, WriteTheirValueSequences)
    {
        // Pins the two computed constants to plain numbers first, because the rows below compare
        // the actions against them.
        EXPECT_NEAR(HALF_IN, 12.9289f, 1e-4f);
        EXPECT_NEAR(HALF_OUT, 17.0711f, 1e-4f);
        for (const TweenCase& c : TWEEN_CASES)
        {
            SCOPED_TRACE(c.name);
            float value = 10.0f;
            // The y axis mirrors x, from -10 towards -20, so one list of values checks both axes
            // with a change of sign.
            Vector2 vector(10.0f, -10.0f);
            IAction* action = nullptr;
            switch (c.kind)
            {
            case 0: action = new Action_FloatLerpTo(&value, 20.0f, 1.0f); break;
            case 1: action = new Action_FloatSlerpIn(&value, 20.0f, 1.0f); break;
            case 2: action = new Action_FloatSlerpOut(&value, 20.0f, 1.0f); break;
            case 3: action = new Action_FloatSlerpTo(&value, 20.0f, 1.0f); break;
            case 4: action = new Action_VectorLerpTo(&vector, Vector2(20.0f, -20.0f), 1.0f); break;
            default: action = new Action_VectorSlerpTo(&vector, Vector2(20.0f, -20.0f), 1.0f); break;
            }
            // Declared after value and vector, so it is destroyed before them; the action holds
            // the address of one of the two.
            Stepper stepper(action);
            for (size_t i = 0; i < c.steps.size(); ++i)
            {
                const bool finished = stepper.step(c.steps[i]);
                // Steps before the finishing one must return false, and those from it on true.
                EXPECT_EQ(finished, static_cast<int>(i) + 1 >= c.finishesOnStep) << "step " << i + 1;
                if (c.kind >= 4)
                {
                    EXPECT_NEAR(vector.x, c.values[i], 2e-6f) << "step " << i + 1;
                    EXPECT_NEAR(vector.y, -c.values[i], 2e-6f) << "step " << i + 1;
                }
                else
                    EXPECT_NEAR(value, c.values[i], 2e-6f) << "step " << i + 1;
            }
        }
    }

    TEST(EngineTweenActions, DelayKeepsNoOvershootAndZeroDurationsWriteTheEnd)
    {
        // Three steps of 0.4 s make 1.2 s: the first two leave the delay short of 1 s, the third
        // passes it. mElapsed then holds the plain sum, not a value cut to the duration.
        Stepper delay(new Action_Delay(1.0f));
        EXPECT_FALSE(delay.step(0.4f));
        EXPECT_FALSE(delay.step(0.4f));
        EXPECT_TRUE(delay.step(0.4f));
        EXPECT_FLOAT_EQ(static_cast<Action_Delay*>(delay.held.get())->mElapsed, 1.2f);

        float value = 3.0f;
        // Elapsed time over a duration of zero gives no usable fraction, so the end value has to
        // be written directly, even for a step of zero length.
        Stepper instant(new Action_FloatLerpTo(&value, 7.0f, 0.0f));
        EXPECT_TRUE(instant.step(0.0f));
        EXPECT_FLOAT_EQ(value, 7.0f);
    }

    // Set-up must read the start value when the tween's turn comes, not when it is queued. From 4
    // the halfway value is 4 + 6 * 0.5 = 7; a start of 0 read at queueing time would give 5.
    TEST(EngineTweenActions, ATweenQueuedBehindADelayStartsFromTheValueAtItsTurn)
    {
        ActionTimeline timeline;
        timeline.reserve(1);
        float value = 0.0f;
        timeline.addActionToTrack(0, new Action_Delay(1.0f));
        timeline.addActionToTrack(0, new Action_FloatLerpTo(&value, 10.0f, 1.0f));
        timeline.execute(0.5f);
        value = 4.0f; // changed while the delay runs
        timeline.execute(0.5f); // the delay ends
        // The step that ends the delay does not also step the tween, so the value is still the 4
        // set by hand.
        EXPECT_FLOAT_EQ(value, 4.0f);
        timeline.execute(0.5f); // the tween starts from 4
        EXPECT_FLOAT_EQ(value, 7.0f);
        timeline.execute(0.5f);
        EXPECT_FLOAT_EQ(value, 10.0f);
        // Finished actions leave the track, so no units remain to be counted.
        EXPECT_EQ(timeline.getActionUnitsForTrack(0), 0);
    }

    // The action counts as two units, the delay and the callback, and drops to one when the delay
    // ends. The callback therefore needs one more step, even though the delay ends exactly on 0.5
    // s.
    TEST(EngineCallbackActions, TimedCallbackRunsTheFrameAfterItsDelayWithACopyOfItsProperties)
    {
        struct Receiver
        {
            std::vector<std::string> tags;
            void got(void* params)
            {
                PropertyList* properties = static_cast<PropertyList*>(params);
                tags.push_back((*properties)["tag"].asString());
                // Writes into the list it was handed; the test's own list must not show this
                // change at the end, which proves the two are separate.
                properties->setValueForKey("tag", Property("changed by the callback"));
            }
        } receiver;
        PropertyList properties;
        properties.setValueForKey("tag", Property("hello"));
        Action_TimedCallback* timed =
            new Action_TimedCallback(0.5f, CreateMemberCallbackPtr(receiver, &Receiver::got), &properties);
        // Changed after construction but before the first step, so receiving "hello" shows that
        // the copy is made in the constructor.
        properties.setValueForKey("tag", Property("changed after building"));
        Stepper stepper(timed);

        EXPECT_EQ(timed->calculateActionUnits(), 2);
        EXPECT_FALSE(stepper.step(0.25f));
        EXPECT_EQ(timed->calculateActionUnits(), 2);
        EXPECT_FALSE(stepper.step(0.25f)); // the delay completes
        EXPECT_EQ(timed->calculateActionUnits(), 1);
        EXPECT_TRUE(receiver.tags.empty());
        EXPECT_TRUE(stepper.step(0.25f)); // the callback runs
        EXPECT_EQ(receiver.tags, std::vector<std::string>{"hello"});
        EXPECT_EQ(properties["tag"].asString(), "changed after building");

        // With neither a callback nor properties there is nothing to run, and the action finishes
        // on its first step.
        Stepper empty(new Action_Callback(SharedPtr<Callback>(), nullptr));
        EXPECT_TRUE(empty.step(0.1f));
    }

    /// A node that writes down the scale offsets it is given.
    class OffsetRecordingNode : public Node
    {
    public:
        // Records first and then forwards to Node, so the scale really changes and later steps
        // work from the new one.
        void applyScaleOffset2D(const Vector2& offset) override
        {
            offsets.push_back(offset);
            Node::applyScaleOffset2D(offset);
        }
        std::vector<Vector2> offsets;
    };

    // The curve's distance from 1, times the strength, is added to 1 on x and taken from 1 on y.
    // With 1.4 and 0.25 that is 0.1, giving 1.1 and 0.9 whatever the node's scale was before.
    TEST(EngineNodeActions, ScaleByCurveSquashesAndStretchesAroundOneThroughTheOffset)
    {
        OffsetRecordingNode node;
        node.setLocalScale2D(Vector2(2.0f, 3.0f));
        SharedPtr<Curve> curve(new LinearCurve(1.4f));
        Stepper stepper(new Action_NodeScaleByCurve(&node, 0.25f, 1.0f, curve));
        EXPECT_FALSE(stepper.step(0.5f));
        EXPECT_NEAR(node.getLocalScale2D().x, 1.1f, 1e-6f);
        EXPECT_NEAR(node.getLocalScale2D().y, 0.9f, 1e-6f);
        ASSERT_EQ(node.offsets.size(), 1u);
        // The offset is the new scale minus the current one: 1.1 - 2 = -0.9.
        EXPECT_NEAR(node.offsets[0].x, -0.9f, 1e-6f);
        EXPECT_TRUE(stepper.step(0.5f));

        // A curve that ends at 1 leaves the rest scale.
        SharedPtr<Curve> settle(new LinearCurve());
        settle->addCurveKey(CurveKey(0.0f, 2.0f));
        settle->addCurveKey(CurveKey(1.0f, 1.0f));
        Stepper settling(new Action_NodeScaleByCurve(&node, 0.5f, 0.5f, settle));
        // The curve is read at the fraction of the duration, not at seconds: 0.25 s of 0.5 s is
        // 0.5, where the curve gives 1.5, and 1 + 0.5 * 0.5 = 1.25. The next step overshoots to
        // 0.75 s and must land on the last key.
        EXPECT_FALSE(settling.step(0.25f));
        EXPECT_NEAR(node.getLocalScale2D().x, 1.25f, 1e-6f);
        EXPECT_TRUE(settling.step(0.5f));
        EXPECT_EQ(node.getLocalScale2D(), Vector2(1.0f, 1.0f));
    }

    TEST(EngineNodeActions, NodeTweensMoveAndScaleAndALostNodeEndsQuietly)
    {
        SharedPtr<Node> node(new Node("mover", 1));
        node->setLocalPosition2D(Vector2(0.0f, 10.0f));
        Stepper move(new Action_NodeLerpTo(WeakPtr<Node>(node), Vector2(10.0f, 0.0f), 1.0f));
        EXPECT_FALSE(move.step(0.25f));
        EXPECT_EQ(node->getLocalPosition2D(), Vector2(2.5f, 7.5f));
        // The action was given a weak pointer, so this destroys the node. The next step must
        // return true although just 0.5 s of the 1 s has passed.
        node.reset();
        EXPECT_TRUE(move.step(0.25f));

        Node scaled("scaled", 2);
        // A new node has scale 1, so a quarter of the way is 1 + 2 * 0.25 = 1.5 and 1 + 4 * 0.25 =
        // 2.
        Stepper linear(new Action_NodeScaleTo(&scaled, Vector2(3.0f, 5.0f), 1.0f, false));
        EXPECT_FALSE(linear.step(0.25f));
        EXPECT_EQ(scaled.getLocalScale2D(), Vector2(1.5f, 2.0f));
        // Starts from the (1.5, 2) left by the linear action. The easing is symmetric, so half
        // time gives the middle of 1.5 and 3.5, which is 2.5; y starts on its target and stays
        // there.
        Stepper eased(new Action_NodeScaleTo(&scaled, Vector2(3.5f, 2.0f), 1.0f, true));
        EXPECT_FALSE(eased.step(0.5f));
        EXPECT_NEAR(scaled.getLocalScale2D().x, 2.5f, 1e-6f);
        EXPECT_NEAR(scaled.getLocalScale2D().y, 2.0f, 1e-6f);
        EXPECT_TRUE(eased.step(0.5f));
        EXPECT_EQ(scaled.getLocalScale2D(), Vector2(3.5f, 2.0f));

        // A node already gone before the first step: nothing is read or written.
        WeakPtr<Node> gone;
        {
            SharedPtr<Node> brief(new Node("brief", 3));
            gone = brief;
        }
        Stepper never(new Action_NodeLerpTo(gone, Vector2(1.0f, 1.0f), 1.0f));
        EXPECT_TRUE(never.step(0.1f));
    }

    // Adds a combined time step to the sound fixture, for actions whose end depends on the state
    // of a playing sound.
    class GroupSoundActionTest : public SoundFixture
    {
    protected:
        // Advances the audio kit's clock and then steps the action by the same time; returns the step's result.
        bool frame(Stepper& stepper, float dt)
        {
            // The audio clock moves first, so the action sees the sound as it is at the end of the
            // frame. The other order would notice a stopped sound one frame later.
            run(dt);
            return stepper.step(dt);
        }
    };

    TEST_F(GroupSoundActionTest, AWaitingActionPlaysAtOnceAndFinishesTheStepAfterItsSoundStops)
    {
        start();
        Action_PlayGroupSound* action = new Action_PlayGroupSound(4, true); // a 1 s tone
        Stepper stepper(action);
        // No step has been made yet: construction alone requests the sound, receives it and starts
        // it.
        ASSERT_TRUE(action->mDelivered);
        ASSERT_TRUE(action->mSound);
        EXPECT_EQ(action->mSound->getState(), SoundEffectInstance::STATE_PLAYING); // before it reaches any track

        EXPECT_FALSE(frame(stepper, 0.3f));
        EXPECT_FALSE(frame(stepper, 0.3f));
        action->mSound->pause(); // paused time keeps the action waiting and does not count
        // Ten frames make 3 s of pause, far longer than the tone itself, so an action that counted
        // paused time would have finished here.
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(frame(stepper, 0.3f));
        action->mSound->resume();
        EXPECT_FALSE(frame(stepper, 0.3f)); // 0.9 s played
        EXPECT_TRUE(frame(stepper, 0.3f));  // stopped at 1 s
    }

    TEST_F(GroupSoundActionTest, FireAndForgetFinishesAtOnceAndTheSoundPlays)
    {
        start();
        Stepper stepper(new Action_PlayGroupSound(4, false));
        EXPECT_TRUE(stepper.step(0.0f));
        // The action finished on a step of zero length, yet the next 0.1 s of audio is audible:
        // its end does not cut the sound off.
        EXPECT_GT(peak(run(0.1)), 0.1f);
    }

    TEST_F(GroupSoundActionTest, AGroupWithoutSoundsEndsAtTheFirstStepWithAnErrorLine)
    {
        start();
        Logger::mMinimalSeverityToLog = 0;
        for (int group : {6, 99}) // only a missing file; unknown
        {
            SCOPED_TRACE(group);
            Stepper stepper(new Action_PlayGroupSound(group, true));
            // Capture begins after construction, so the compared text is just what the step
            // writes.
            testing::internal::CaptureStderr();
            EXPECT_TRUE(stepper.step(0.1f));
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "[Actions] ERROR:Action_PlayGroupSound - couldn't load the sound properly.\n");
        }
    }

    TEST_F(GroupSoundActionTest, ASoundThatIsNeverDeliveredIsWaitedForAtMostTheDeliveryBound)
    {
        start();
        Logger::mMinimalSeverityToLog = 0;
        Action_PlayGroupSound* action = new Action_PlayGroupSound(6, true);
        action->mDelivered = false; // as if the sound manager had promised an answer that never comes
        Stepper stepper(action);
        // Four steps of 1 s stay below the 5 s bound; the fifth reaches it, logs the error and
        // ends the wait.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(stepper.step(1.0f));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(stepper.step(1.0f));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[Actions] ERROR:Action_PlayGroupSound - no sound of group 6 arrived within 5.0 s; not waiting "
                  "longer.\n");
    }

    TEST_F(GroupSoundActionTest, ALoopingSoundIsWaitedForOnePassAndAGraceThenStopsWithTheAction)
    {
        start();
        Logger::mMinimalSeverityToLog = 0;
        Action_PlayGroupSound* action = new Action_PlayGroupSound(2, true); // a 0.1 s loop
        {
            // The inner scope decides when the action is released, since the Stepper holds it.
            Stepper stepper(action);
            int steps = 0;
            testing::internal::CaptureStderr();
            // The counter rises on unfinished frames alone, so finishing on the fifth leaves it at
            // 4. At 1.0 s the action is still below the limit of 1.1 s, at 1.25 s it is past it.
            // The bound of 100 keeps a failing test from running forever.
            while (!frame(stepper, 0.25f) && steps < 100)
                ++steps;
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(steps, 4); // finished on the fifth step: 1.25 s played > 0.1 s + 1 s grace
            EXPECT_NE(err.find("[Actions] WARN:Action_PlayGroupSound - the sound of group 2 still plays after 1.25 s"),
                      std::string::npos)
                << err;
            // Finishing alone does not silence the loop: the sound is still heard while the
            // Stepper holds the action.
            EXPECT_GT(peak(run(0.1)), 0.0f);
        }
        // The finished action is released, and with it the looping sound.
        run(0.05);
        // The short run before this lets the stop take effect, so the measured 0.1 s must be fully
        // silent.
        EXPECT_EQ(peak(run(0.1)), 0.0f);
    }
}
