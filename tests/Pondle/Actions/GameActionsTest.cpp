// The game's timed actions: the value sequences of the tweens and fades, the waits and what they leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Actions/Action_AnimationWidget.h>
#include <Pondle/Actions/Action_Fades.h>
#include <Pondle/Actions/Action_NodeTween.h>
#include <Pondle/Actions/Action_SetValue.h>
#include <Pondle/Actions/Action_WaitForMovieToComplete.h>
#include <Pondle/Actions/Action_WidgetScaleByCurveWithAnchor.h>
#include <Pondle/Core/MessageIds.h>

using Kelvane::Vector2;
using namespace Pondle;

namespace PondleTest
{
    /// Runs `action` the way a track does: set-up before the first step, then one step per frame.
    bool stepAction(Kelvane::IAction& action, float dt)
    {
        // Set-up and the first execute fall in the same frame, so an action that has nothing to
        // wait for can return true from its very first step.
        if (!action.mSetupDone)
        {
            action.executeSetup(dt);
            action.mSetupDone = true;
        }
        return action.execute(dt);
    }

    /// An animation widget double: answers playAnimation with `starts` and keeps the completion callback.
    struct AnimationWidgetDouble
    {
        bool playAnimation(const std::string& name, Kelvane::AnimationPlaybackMode, int,
                           Kelvane::SharedPtr<Kelvane::Callback> completion)
        {
            played.push_back(name);
            // Kept even when the answer is false, so a test can look at what the action passed in
            // either case.
            this->completion = completion;
            return starts;
        }
        void clearCompletionCallback() { completion.reset(); }
        void complete()
        {
            // Invoking does not drop the callback; it stays until clearCompletionCallback is
            // called, which lets a test check that the action cleans up after itself.
            if (completion)
                completion->invoke(nullptr);
        }

        bool starts = true;
        std::vector<std::string> played;
        Kelvane::SharedPtr<Kelvane::Callback> completion;
    };

    /// Counts the movie-finished messages that reach it (registered after the action under test).
    struct LateMovieReceiver : Kelvane::MessageReceiver
    {
        LateMovieReceiver() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            // The comparison adds 1 for the movie-finished message and 0 for any other.
            seen += message.mID == MID_NotifyMovieFinished;
            // False leaves the message unconsumed.
            return false;
        }
        int seen = 0;
    };

    void sendMovieFinished()
    {
        broadcastMessage(MID_NotifyMovieFinished);
    }
}

using PondleTest::stepAction;

TEST(GameActions, NodeTweensWriteTheirValueEachFrameAndFinishOnTheTarget)
{
    // Linear 0.5 s from (0, 0) to (10, -5) in 0.2 s steps: t = 0.4, 0.8, 1.0; eased at t = 0.5 is the midpoint.
    Kelvane::Node node;
    node.setLocalPosition2D(Vector2(0.0f, 0.0f));
    Action_NodeTween2D move(&node, Action_NodeTween2D::C_Position, Vector2(10.0f, -5.0f), 0.5f, false);
    // The third step brings the elapsed time to 0.6 s, beyond the 0.5 s duration; t stops at 1, so
    // x ends on 10 and not on 12.
    const float xs[] = {4.0f, 8.0f, 10.0f};
    for (int frame = 0; frame < 3; ++frame)
    {
        const bool finished = stepAction(move, 0.2f);
        EXPECT_FLOAT_EQ(xs[frame], node.getLocalPosition2D().x) << frame;
        // The target (10, -5) makes y minus half of x all along the way.
        EXPECT_FLOAT_EQ(xs[frame] * -0.5f, node.getLocalPosition2D().y) << frame;
        EXPECT_EQ(frame == 2, finished) << frame;
    }

    node.setLocalScale2D(Vector2(1.0f, 1.0f));
    Action_NodeTween2D eased(&node, Action_NodeTween2D::C_Scale, Vector2(3.0f, 5.0f), 1.0f, true);
    EXPECT_FALSE(stepAction(eased, 0.25f));
    // At t = 0.25 the easing gives about 0.146, so x is about 1.293, where a linear tween would
    // give 1.5. The halfway check below cannot tell the two apart, since both give 0.5 there.
    EXPECT_NEAR(1.0f + 2.0f * (0.5f - 0.5f * std::cos(3.14159265f * 0.25f)), node.getLocalScale2D().x, 1e-5f);
    EXPECT_FALSE(stepAction(eased, 0.25f));
    EXPECT_NEAR(2.0f, node.getLocalScale2D().x, 1e-5f);
    EXPECT_NEAR(3.0f, node.getLocalScale2D().y, 1e-5f);

    // A tween queued behind others starts from the value of the frame it begins in.
    node.setLocalAngleZ(1.0f);
    Action_NodeTweenAngle turn(&node, 2.0f, 0.5f);
    node.setLocalAngleZ(1.5f);
    EXPECT_FALSE(stepAction(turn, 0.25f));
    // Halfway from 1.5 to 2 is 1.75; a start value taken when the tween was built, 1, would give
    // 1.5.
    EXPECT_FLOAT_EQ(1.75f, node.getLocalAngleZ());
}

TEST(GameActions, ZeroDurationTweensAndFadesJumpToTheirEndInTheFirstFrame)
{
    Kelvane::Node node;
    // With a duration of 0 the progress cannot be elapsed time over duration; a NaN from such a
    // division would fail the position check.
    Action_NodeTween2D move(&node, Action_NodeTween2D::C_Position, Vector2(3.0f, 4.0f), 0.0f, true);
    EXPECT_TRUE(stepAction(move, 0.016f));
    EXPECT_FLOAT_EQ(3.0f, node.getLocalPosition2D().x);
    Action_NodeTweenAngle turn(&node, 2.0f, 0.0f);
    EXPECT_TRUE(stepAction(turn, 0.016f));
    EXPECT_FLOAT_EQ(2.0f, node.getLocalAngleZ());

    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    // Differs from the target 0.9, so the check below cannot pass without the jump.
    sound->setMusicVolume(0.2f);
    Action_FadeMusic jump(0.9f, 0.0f, false);
    EXPECT_TRUE(stepAction(jump, 0.016f));
    EXPECT_FLOAT_EQ(0.9f, sound->mMusicVolume);
}

TEST(GameActions, MusicFadeStartsFromTheVolumeWhenBuiltAndStaysWithinRange)
{
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    sound->setMusicVolume(0.0f);
    Action_FadeMusic fade(0.5f, 1.5f, false);
    sound->setMusicVolume(0.3f); // changed after building: the fade still starts from 0
    // Elapsed times are 0.25, 1 and 2 s of 1.5 s, giving about 0.083, 0.333 and, with progress
    // stopped at 1, 0.5. Starting from 0.3 instead would make the first value about 0.333.
    const float expected[] = {0.25f / 1.5f * 0.5f, 1.0f / 1.5f * 0.5f, 0.5f};
    const float steps[] = {0.25f, 0.75f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        const bool finished = stepAction(fade, steps[i]);
        EXPECT_NEAR(expected[i], sound->mMusicVolume, 1e-5f) << i;
        EXPECT_EQ(i == 2, finished) << i;
    }
    // The sound manager is shared with other tests; this sets a known volume even when an
    // expectation above failed, because EXPECT lets the test go on.
    sound->setMusicVolume(0.5f);
}

TEST(GameActions, SetValueAndWidgetVisibilityFinishAtOnce)
{
    std::string source = "GO";
    std::string text;
    Action_SetValue<std::string> setText(&text, source);
    // The action took its own copy of the value when built, so this change must not reach `text`.
    // The target is held by pointer and written when the action runs.
    source = "changed";
    EXPECT_TRUE(stepAction(setText, 0.0f));
    EXPECT_EQ("GO", text);

    bool flag = false;
    Action_SetValue<bool> setFlag(&flag, true);
    EXPECT_TRUE(stepAction(setFlag, 0.0f));
    EXPECT_TRUE(flag);

    Kelvane::Widget_Label label(7, Vector2(0, 0), Vector2(10, 10));
    label.setVisible(false);
    Action_ToggleWidgetVisible show(&label, true);
    EXPECT_TRUE(stepAction(show, 0.0f));
    EXPECT_TRUE(label.isVisible());
    Action_ToggleWidgetVisible showAgain(&label, true); // sets, does not toggle
    stepAction(showAgain, 0.0f);
    EXPECT_TRUE(label.isVisible());
}

TEST(GameActions, WidgetSquashFollowsTheCurveAboutItsAnchor)
{
    Kelvane::SharedPtr<Kelvane::Curve> curve(new Kelvane::LinearCurve());
    curve->addCurveKey(Kelvane::CurveKey(0.0f, 1.0f));
    curve->addCurveKey(Kelvane::CurveKey(1.0f, 2.0f));
    curve->computeTangents();
    // The curve at t gives 1 + t; amplitude 0.5: e = 0.5 t, scale (1 + e, 1 - e); height 40 at scale 1.
    const struct
    {
        int mode;
        // Shift of y for each unit of height lost. At t = 0.5 the height falls from 40 to 30, so
        // 10 are lost and y goes from 50 to 55 in mode 0, to 45 in mode 1, and stays at 50 in mode
        // 2.
        float dyPerHeightLost;
    } cases[] = {{0, 0.5f}, {1, -0.5f}, {2, 0.0f}};
    for (const auto& c : cases)
    {
        // A new label for each mode, because the squash leaves the widget scaled and moved.
        Kelvane::Widget_Label label(1, Vector2(50, 50), Vector2(20, 40));
        Action_WidgetScaleByCurveWithAnchor squash(&label, 0.5f, 1.0f, 0.0f, c.mode, curve);
        EXPECT_FALSE(stepAction(squash, 0.5f)) << c.mode;
        EXPECT_NEAR(1.25f, label.getLocalScale2D().x, 1e-5f) << c.mode;
        EXPECT_NEAR(0.75f, label.getLocalScale2D().y, 1e-5f) << c.mode;
        EXPECT_NEAR(50.0f + 10.0f * c.dyPerHeightLost, label.getLocalPosition2D().y, 1e-4f) << c.mode;
        EXPECT_TRUE(stepAction(squash, 0.5f)) << c.mode;
        // The action does not restore the widget when it ends: it stays at the curve's last value,
        // scale (1.5, 0.5).
        EXPECT_NEAR(0.5f, label.getLocalScale2D().y, 1e-5f) << c.mode;
        EXPECT_NEAR(50.0f + 20.0f * c.dyPerHeightLost, label.getLocalPosition2D().y, 1e-4f) << c.mode;
    }
}

TEST(GameActions, MovieWaitIgnoresAnEndBeforeItRanAndConsumesTheFirstAfter)
{
    // Must be declared before `later`: the wait then registers first and can keep a message from
    // reaching the second receiver.
    Action_WaitForMovieToComplete wait;
    PondleTest::LateMovieReceiver later;
    PondleTest::sendMovieFinished();
    // The wait has not run yet, so it lets this message through, and it must not count it as the
    // end it waits for.
    EXPECT_EQ(1, later.seen);
    EXPECT_FALSE(stepAction(wait, 0.016f));
    PondleTest::sendMovieFinished();
    // Still 1: the wait has run by now and consumed the second message.
    EXPECT_EQ(1, later.seen);
    EXPECT_TRUE(stepAction(wait, 0.016f));
}

TEST(GameActions, AnimationWidgetWaitsEndWhenTheWidgetIsGoneOrTheAnimationDoesNotStart)
{
    using Wait = Action_PlayAnimationOnWidgetAndWaitForCompletionOf<PondleTest::AnimationWidgetDouble>;
    Kelvane::SharedPtr<PondleTest::AnimationWidgetDouble> widget(new PondleTest::AnimationWidgetDouble());
    {
        // The inner scope destroys the action at its closing brace, before the callback is
        // checked.
        Wait wait(widget, "success", Kelvane::APM_PlayOnce, 0);
        EXPECT_FALSE(stepAction(wait, 0.016f));
        widget->complete();
        EXPECT_TRUE(stepAction(wait, 0.016f));
    }
    EXPECT_FALSE(static_cast<bool>(widget->completion)); // the callback went with the action

    // An animation that does not start will report no completion, so the action has to finish at
    // once or its track would wait forever.
    widget->starts = false;
    Wait refused(widget, "idle", Kelvane::APM_PlayOnce, 0);
    EXPECT_TRUE(stepAction(refused, 0.016f));

    widget->starts = true;
    Wait orphan(widget, "intro", Kelvane::APM_PlayOnce, 0);
    EXPECT_FALSE(stepAction(orphan, 0.016f));
    // Drops the test's pointer. The actions must not keep the widget alive themselves; with it
    // gone, no completion can come and the wait has to end.
    widget.reset();
    EXPECT_TRUE(stepAction(orphan, 0.016f));

    // `widget` is empty by now, so this checks that the action without a wait accepts a null
    // widget and finishes.
    Action_PlayAnimationOnWidgetOf<PondleTest::AnimationWidgetDouble> fire(widget, "x", Kelvane::APM_PlayOnce, 0);
    EXPECT_TRUE(stepAction(fire, 0.016f));
}
