#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/GUI/Widgets/FingerWheel.h>

namespace Kelvane
{
    /// A thumb wheel: the finger rolls a repeating texture along the widget's own y axis, the wheel coasts with a
    /// decaying velocity after release, and while held it reports every update its position (valFloat, points
    /// rolled) and velocity (valFloat2, points per second). Drawn flat or warped into a drum of 16 strips. It
    /// takes fingers also while disabled.
    class Widget_SlideWheel : public FingerWheel
    {
    public:
        Widget_SlideWheel(int id, Vector2 position, Vector2 size);

        /// The texture flat, or as a drum of strips thin at the edges and tall in the middle.
        void draw(SpriteBatch* batch) override;
        /// Held: follows the finger and reports. Free: coasts silently.
        bool update(float dt, WidgetActionRet& ret) override;
        bool assignFrom(const Widget& other) override;

        /// Paddings in points; the texture is drawn inside them.
        void setPadding(float left, float right, float top, float bottom);

        SharedPtr<Texture> mTexture; ///< the wheel image; must wrap
        bool mWarp;                  ///< draw as a drum
        float mVelocity;             ///< points per second
        float mDecay;                ///< velocity factor per free update
        float mWheelPos;             ///< points rolled, unbounded
        float mLastDelta;            ///< the last finger step along the wheel axis, points
        Vector2 mUVScale;            ///< texture repeats across the wheel
        Vector2 mPaddingSize;        ///< (left + right, top + bottom)
        Vector2 mPaddingOffset;      ///< ((left - right) / 2, (top - bottom) / 2)

    protected:
        void _updateFinger() override;
        void _fingerTaken(bool wentDown) override;
    };
}
