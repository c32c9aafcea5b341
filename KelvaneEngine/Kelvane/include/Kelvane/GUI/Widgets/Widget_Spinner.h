#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widgets/FingerWheel.h>

namespace Kelvane
{
    /// A rotary knob: a finger that goes down within its circle turns it about the widget's centre, it coasts
    /// with a decaying angular velocity after release, and while held it reports every update its angle
    /// (valFloat, degrees, unbounded) and angular velocity (valFloat2, degrees per second). Its image turns
    /// with it; a translucent disc covers it while held. It takes fingers also while disabled.
    class Widget_Spinner : public FingerWheel
    {
    public:
        Widget_Spinner(int id, Vector2 position, Vector2 size);

        /// The turned image through the batch; while held the disc at once over it.
        void draw(SpriteBatch* batch) override;
        /// Held: reports. Free: coasts silently.
        bool update(float dt, WidgetActionRet& ret) override;
        bool assignFrom(const Widget& other) override;

        /// The knob image, its UV range cached.
        void setTexture(SharedPtr<Texture> texture);
        using Widget::setTexture;

        Color mColor;                ///< the disc shown while held
        SharedPtr<Texture> mTexture;
        Rect mUVRect;
        float mAngularVelocity;      ///< degrees per second
        float mDecay;                ///< factor per free update
        float mAngle;                ///< degrees, unbounded
        float mLastStep;             ///< the last finger step, degrees

    protected:
        void _updateFinger() override;
        /// Only within half the widget's width of its centre.
        bool _acceptsFinger(const FingerInfo& finger) const override;
    };
}
