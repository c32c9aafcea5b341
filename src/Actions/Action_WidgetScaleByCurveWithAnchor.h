#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Curve;
    class Widget;
}

namespace Pondle
{
    /// Squashes and stretches a widget around scale 1 by a curve: with e = (curve(t) - 1) x amplitude its scale
    /// becomes (1 + e, 1 - e). Anchor mode 0 keeps its bottom edge in place (for a y-down screen), 1 its top edge,
    /// 2 leaves its position alone. The widget is not owned and must outlive the action.
    class Action_WidgetScaleByCurveWithAnchor : public Kelvane::IAction
    {
    public:
        enum AnchorMode
        {
            AM_Bottom = 0,
            AM_Top = 1,
            AM_None = 2
        };

        Action_WidgetScaleByCurveWithAnchor(Kelvane::Widget* widget, float amplitude, float duration, float elapsed,
                                            int anchorMode, const Kelvane::SharedPtr<Kelvane::Curve>& curve);
        /// Applies the curve at the new elapsed time; true once elapsed reaches the duration.
        bool execute(float dt) override;

        Kelvane::Widget* mWidget;
        float mAmplitude;
        float mDuration;
        float mElapsed;
        int mAnchorMode;
        Kelvane::SharedPtr<Kelvane::Curve> mCurve;

    private:
        float _heightOnScreen() const;
    };
}
