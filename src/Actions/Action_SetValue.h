#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/GUI/Widget.h>

namespace Pondle
{
    /// Writes a value (copied at construction) into a variable when it runs; finishes at once. The variable is not
    /// owned and must outlive the action. Used for bools, floats and strings.
    template <typename T>
    class Action_SetValue : public Kelvane::IAction
    {
    public:
        Action_SetValue(T* target, const T& value) : mTarget(target), mValue(value) {}
        /// Writes the value; always true.
        bool execute(float) override
        {
            *mTarget = mValue;
            return true;
        }

        T* mTarget;
        T mValue;
    };

    /// Shows or hides a widget (it sets the given state, it does not toggle); finishes at once. The widget is not
    /// owned and must outlive the action.
    class Action_ToggleWidgetVisible : public Kelvane::IAction
    {
    public:
        Action_ToggleWidgetVisible(Kelvane::Widget* widget, bool visible) : mWidget(widget), mVisible(visible) {}
        /// Sets the widget's visibility; always true.
        bool execute(float) override
        {
            mWidget->setVisible(mVisible);
            return true;
        }

        Kelvane::Widget* mWidget;
        bool mVisible;
    };
}
