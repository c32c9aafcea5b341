#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    class Callback;
    class Curve;
}

namespace Pondle
{
    /// The half-second opening and closing fade of the game's modal screens (the dialogue, the full-screen
    /// alert), eased through the shared ease-in-out curve. The screen starts a fade, advances it once per frame
    /// and turns the eased value into colours and positions; a closing fade that ends tells the screen to pop
    /// itself. Idle (timer -1) until the first fade starts. Main thread only.
    class ModalFade
    {
    public:
        /// Length of either fade, seconds.
        static constexpr float SECONDS = 0.5f;
        /// The curve the fade eases through.
        static const char* const CURVE_PATH;

        ModalFade();
        ~ModalFade();

        /// Asks the curve manager for the ease curve; `loaded` then receives its CurveLoadedCallbackParameters*
        /// (at once when the curve is cached).
        void requestCurve(Kelvane::SharedPtr<Kelvane::Callback> loaded);
        /// Whether the curve reported to a requestCurve callback is the ease curve; one that could not be read
        /// is dropped (with a log line), so the fade eases linearly.
        bool acceptCurve(void* curveLoadedParameters);

        /// Starts the opening fade (closing false, 0.5 s).
        void open();
        /// Starts, or restarts, the closing fade (closing true, 0.5 s).
        void close();
        /// Advances a running fade by `dt` seconds; true exactly when this step ended a closing fade. After a
        /// step that found the fade running, eased() gives the value to show.
        bool advance(float dt);

        /// Whether a fade was running when advance last looked (the timer was above 0).
        bool stepped() const { return mStepped; }
        /// The eased progress of the last step: 0 to 1 while opening, 1 to 0 while closing.
        float eased() const { return mEased; }
        /// The ease curve at `x`; `x` itself while no curve is loaded.
        float ease(float x) const;
        bool closing() const { return mClosing; }
        /// Seconds left of the running fade; 0 once it ended, -1 before the first fade.
        float timer() const { return mTimer; }

        /// 0 at or below 0, 255 at or above 1, else trunc(e x 255).
        static int alphaOf(float e);
        /// (a, a, a, a) for the alpha of `e`.
        static Kelvane::Color grey(float e);
        /// Each channel of `colour` times `e` limited to 0..1, truncated.
        static Kelvane::Color tint(const Kelvane::Color& colour, float e);

    private:
        Kelvane::SharedPtr<Kelvane::Curve> mCurve;
        float mTimer = -1.0f;
        bool mClosing = false;
        bool mStepped = false;
        float mEased = 0.0f;
    };
}
