/*
 * Keeps a countdown for each pressed node and, on every update, turns the time left into a
 * position on the curve and sets the node's scale around its rest scale. A press only sets the
 * timer, so the scale first changes at the next update. Without a curve the timers stand still.
 */
#include <Pondle/Screens/Menus/PressSquash.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Pondle/Core/GameConstants.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const PressSquash::CURVE_PATH = "/Pondle/Curves/one_to_one_bounce_fade.xml";

    PressSquash::PressSquash()
    {
        Kelvane::CurveManager::getManager()->getCurve(&mPressCurve, CURVE_PATH, Kelvane::SharedPtr<Kelvane::Callback>());
    }

    PressSquash::~PressSquash() = default;

    void PressSquash::press(Kelvane::Node* node) { mTimers[node] = PondleConstants::JIGGLE_DURATION; }

    float PressSquash::timeLeft(const Kelvane::Node* node) const
    {
        const auto found = mTimers.find(const_cast<Kelvane::Node*>(node));
        return found == mTimers.end() ? 0.0f : found->second;
    }

    Vector2 PressSquash::offsetAt(float time) const
    {
        if (!mPressCurve)
            return Vector2(0.0f, 0.0f);
        // Time left becomes progress: a full timer gives 0, an expired one 1.
        const float p = 1.0f - std::min(std::max(time / PondleConstants::JIGGLE_DURATION, 0.0f), 1.0f);
        const float v = (mPressCurve->evaluate(p) - 1.0f) * PondleConstants::JIGGLE_CURVE_FACTOR;
        return Vector2(v, -v);
    }

    void PressSquash::update(float dt, const std::function<Vector2(Kelvane::Node*)>& restScale)
    {
        for (auto& entry : mTimers)
        {
            // Finished entries stay in the map at 0 and are skipped until pressed again.
            if (entry.second <= 0.0f || !mPressCurve)
                continue;
            entry.second = std::max(entry.second - dt, 0.0f);
            // The current scale is subtracted below so that offsets don't build up from frame to
            // frame.
            const Vector2 rest = restScale ? restScale(entry.first) : Vector2(1.0f, 1.0f);
            // Groups pass the offset on to their children.
            entry.first->applyScaleOffset2D(rest + offsetAt(entry.second) - entry.first->getLocalScale2D());
        }
    }
}
