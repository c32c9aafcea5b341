/*
 * Counts a half-second timer down and turns it into an eased progress value, from which a screen
 * derives alphas and colours. The callback given to requestCurve should pass its parameters to
 * acceptCurve; open or close then sets the timer, and advance moves it each frame and stores the
 * result of ease. Without a usable curve the progress stays linear.
 */
#include <Pondle/Screens/Notifications/ModalFade.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    const char* const ModalFade::CURVE_PATH = "/Pondle/Curves/ease_in_out.xml";

    ModalFade::ModalFade() = default;
    ModalFade::~ModalFade() = default;

    void ModalFade::requestCurve(Kelvane::SharedPtr<Kelvane::Callback> loaded)
    {
        // The manager fills mCurve through this address; acceptCurve never stores the curve
        // itself, it only clears a failed one.
        Kelvane::CurveManager::getManager()->getCurve(&mCurve, CURVE_PATH, loaded);
    }

    bool ModalFade::acceptCurve(void* curveLoadedParameters)
    {
        const auto* loaded = static_cast<Kelvane::CurveManager::CurveLoadedCallbackParameters*>(curveLoadedParameters);
        if (!loaded || loaded->mName != CURVE_PATH)
            return false;
        if (loaded->mResult != 1 || !loaded->mCurve)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN, "%s not read; modal fades run linearly\n",
                                    CURVE_PATH);
            mCurve = Kelvane::SharedPtr<Kelvane::Curve>();
        }
        // True means the report was about this curve, even when loading it failed.
        return true;
    }

    void ModalFade::open()
    {
        mTimer = SECONDS;
        mClosing = false;
    }

    void ModalFade::close()
    {
        // Starts from full progress even if the opening was still under way.
        mTimer = SECONDS;
        mClosing = true;
    }

    bool ModalFade::advance(float dt)
    {
        mStepped = mTimer > 0.0f;
        if (!mStepped)
            return false;
        mTimer -= dt;
        bool ended = false;
        if (mTimer < 0.0f)
        {
            // Keeps p within 0..1 when a frame overshoots the end.
            mTimer = 0.0f;
            ended = mClosing;
        }
        // The 2 is 1 / SECONDS and must change with it. With 0.4 s left, p is 0.2 while opening
        // and 0.8 while closing.
        const float p = 2.0f * (mClosing ? mTimer : SECONDS - mTimer);
        mEased = ease(p);
        return ended;
    }

    float ModalFade::ease(float x) const
    {
        // A curve still loading is the manager's empty curve, which has no keys.
        if (!mCurve || mCurve == Kelvane::CurveManager::EmptyCurve)
            return x;
        return mCurve->evaluate(x);
    }

    int ModalFade::alphaOf(float e)
    {
        if (e <= 0.0f)
            return 0;
        if (e >= 1.0f)
            return 255;
        return static_cast<int>(e * 255.0f);
    }

    Kelvane::Color ModalFade::grey(float e)
    {
        const int a = alphaOf(e);
        return Kelvane::Color(a, a, a, a);
    }

    Kelvane::Color ModalFade::tint(const Kelvane::Color& colour, float e)
    {
        // Limits e so a curve that overshoots cannot push a channel past its base value.
        const float f = std::min(1.0f, std::max(0.0f, e));
        return Kelvane::Color(static_cast<int>(colour.r * f), static_cast<int>(colour.g * f),
                              static_cast<int>(colour.b * f), static_cast<int>(colour.a * f));
    }
}
