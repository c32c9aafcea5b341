#pragma once

// Playing a named animation on an animation widget, with or without waiting for its end. The widget is held
// weakly: a widget that is gone plays nothing and ends the wait. Written for any widget kind that offers
// playAnimation(name, mode, loops, completion callback) -> bool (false when it did not start) and
// clearCompletionCallback(), so the actions serve the engine's animation widget and the tests' doubles alike.

#include <string>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>

namespace Pondle
{
    /// Plays the animation once without waiting; finishes at once, also when the widget is gone.
    template <typename AnimationWidget>
    class Action_PlayAnimationOnWidgetOf : public Kelvane::IAction
    {
    public:
        Action_PlayAnimationOnWidgetOf(const Kelvane::SharedPtr<AnimationWidget>& widget, const std::string& name,
                                       Kelvane::AnimationPlaybackMode mode, int loops)
            : mWidget(widget), mName(name), mMode(mode), mLoops(loops)
        {
        }
        /// Plays the animation when the widget still exists; always true.
        bool execute(float) override
        {
            if (Kelvane::SharedPtr<AnimationWidget> widget = mWidget.lock())
                widget->playAnimation(mName, mMode, mLoops, Kelvane::SharedPtr<Kelvane::Callback>());
            return true;
        }

        Kelvane::WeakPtr<AnimationWidget> mWidget;
        std::string mName;
        Kelvane::AnimationPlaybackMode mMode;
        int mLoops;
    };

    /// Plays the animation and holds its track until the widget reports the animation complete; ends at once when
    /// the widget is gone or the animation did not start. Its completion callback is taken off the widget when
    /// the action goes, so the widget never calls a destroyed action.
    template <typename AnimationWidget>
    class Action_PlayAnimationOnWidgetAndWaitForCompletionOf : public Kelvane::IAction
    {
    public:
        Action_PlayAnimationOnWidgetAndWaitForCompletionOf(const Kelvane::SharedPtr<AnimationWidget>& widget,
                                                           const std::string& name,
                                                           Kelvane::AnimationPlaybackMode mode, int loops)
            : mWidget(widget), mName(name), mMode(mode), mLoops(loops), mDone(false)
        {
        }
        ~Action_PlayAnimationOnWidgetAndWaitForCompletionOf() override
        {
            if (Kelvane::SharedPtr<AnimationWidget> widget = mWidget.lock())
                widget->clearCompletionCallback();
        }
        /// Starts the animation with this action's completion callback.
        void executeSetup(float) override
        {
            Kelvane::SharedPtr<AnimationWidget> widget = mWidget.lock();
            if (!widget)
            {
                mDone = true; // nothing to play, and no completion will ever come
                return;
            }
            Kelvane::SharedPtr<Kelvane::Callback> finished = Kelvane::CreateMemberCallbackPtr(
                *this, &Action_PlayAnimationOnWidgetAndWaitForCompletionOf::_finishedCallback);
            if (!widget->playAnimation(mName, mMode, mLoops, finished))
                mDone = true;
        }
        /// True once the animation has completed.
        bool execute(float) override
        {
            if (!mWidget.lock())
                mDone = true;
            return mDone;
        }
        /// The widget's completion report.
        void _finishedCallback(void*) { mDone = true; }

        Kelvane::WeakPtr<AnimationWidget> mWidget;
        std::string mName;
        Kelvane::AnimationPlaybackMode mMode;
        int mLoops;
        bool mDone;
    };

    /// The two actions on the engine's animation widget.
    using Action_PlayAnimationOnWidget = Action_PlayAnimationOnWidgetOf<Kelvane::Widget_Animation>;
    using Action_PlayAnimationOnWidgetAndWaitForCompletion =
        Action_PlayAnimationOnWidgetAndWaitForCompletionOf<Kelvane::Widget_Animation>;
}
