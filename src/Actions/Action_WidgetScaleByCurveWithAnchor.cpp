/*
 * Scales a widget by a curve each frame and, unless the anchor mode is AM_None, shifts it by half
 * the change in height to hold one edge still.
 */
#include <Pondle/Actions/Action_WidgetScaleByCurveWithAnchor.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/GUI/Widget.h>

namespace Pondle
{
    Action_WidgetScaleByCurveWithAnchor::Action_WidgetScaleByCurveWithAnchor(
        Kelvane::Widget* widget, float amplitude, float duration, float elapsed, int anchorMode,
        const Kelvane::SharedPtr<Kelvane::Curve>& curve)
        : mWidget(widget), mAmplitude(amplitude), mDuration(duration), mElapsed(elapsed), mAnchorMode(anchorMode),
          mCurve(curve)
    {
    }

    float Action_WidgetScaleByCurveWithAnchor::_heightOnScreen() const
    {
        return mWidget->mBaseSize.y * mWidget->getWorldScale2D().y;
    }

    bool Action_WidgetScaleByCurveWithAnchor::execute(float dt)
    {
        mElapsed += dt;
        const Kelvane::Vector2 scale = mWidget->getLocalScale2D();
        // Measured before the scale changes, because the anchor shift needs the difference.
        const float before = _heightOnScreen();
        float t = mDuration > 0.0f ? mElapsed / mDuration : 1.0f;
        // A negative starting elapsed time holds the curve at 0 until it has run off.
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        const float value = mCurve ? mCurve->evaluate(t) : 1.0f;
        const float e = (value - 1.0f) * mAmplitude;
        // Subtracting the current scale makes the offset land on an absolute value, so frames
        // don't add up. A curve value of 1.2 with amplitude 0.5 gives e = 0.1 and scale (1.1,
        // 0.9).
        mWidget->applyScaleOffset2D(Kelvane::Vector2(1.0f + e - scale.x, 1.0f - e - scale.y));
        if (mAnchorMode != AM_None)
        {
            // A height going from 100 to 90 shifts the widget by +5 for the bottom edge and -5 for
            // the top.
            const float half = mAnchorMode == AM_Top ? -0.5f : 0.5f;
            mWidget->applyPositionOffset2D(Kelvane::Vector2(0.0f, (before - _heightOnScreen()) * half));
        }
        return mElapsed >= mDuration;
    }
}
