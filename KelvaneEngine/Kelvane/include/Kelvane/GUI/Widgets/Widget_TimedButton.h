#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// A round button with a countdown: while its time runs a rim around it shrinks and a dark pie grows over it;
    /// a tap pauses or resumes the countdown, and the button switches itself off once the time is used up. The
    /// owner gives it time through mTimeRemaining. While running or after a tap it reports every update:
    /// valBool the tap, valFloat the seconds left, valFloat2 their fraction of mMaxTime, valInt 1 while running.
    class Widget_TimedButton : public Widget
    {
    public:
        /// Switched off, no time, full time 1 s.
        Widget_TimedButton(int id, Vector2 position, Vector2 size);

        /// The rim and the button through the batch, which is then flushed and reopened; the flash and the pie
        /// at once over it.
        void draw(SpriteBatch* batch) override;
        /// Switches the button on or off (off also stops the countdown); the base's mEnabled is not touched.
        void setEnabled(bool enabled) override;
        /// Forgets a tap not yet reported.
        void reset() override;
        /// Counts down while running and reports; see the class.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// The image while switched on, its UV range cached.
        void setActiveTexture(SharedPtr<Texture> texture);
        /// The image while switched off, its UV range cached.
        void setInactiveTexture(SharedPtr<Texture> texture);

        SharedPtr<Texture> mActiveTexture;
        SharedPtr<Texture> mInactiveTexture;
        Rect mActiveUV;
        Rect mInactiveUV;
        bool mActive;          ///< the button works
        bool mRunning;         ///< the countdown runs
        float mTimeRemaining;  ///< seconds left; the owner sets it
        float mMaxTime;        ///< full time, seconds
        Color mPieColor;       ///< the elapsed pie
        Color mRimColor;       ///< the remaining-time rim
        int mBlinkCounter;     ///< 0..15, the running flash shows at 0..2
        bool mPressed;         ///< a tap waits to be reported

    private:
        /// Seconds left as a fraction of the full time (0 for a full time of 0 or less).
        float _fractionLeft() const;
    };
}
