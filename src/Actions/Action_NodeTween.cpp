/*
 * Moves a node's local position, scale or z angle from a start value to a target. executeSetup
 * captures the start, and each execute then advances the clamped elapsed time, turns it into a
 * fraction with tweenFraction and writes the interpolated value, so setup has to come first.
 */
#include <Pondle/Actions/Action_NodeTween.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/SceneGraph/Node.h>

namespace Pondle
{
    float tweenFraction(float elapsed, float duration, bool eased)
    {
        // Capped at 1 so that a long frame can't overshoot. Eased, a t of 0.25 becomes about
        // 0.146, while 0, 0.5 and 1 stay as they are.
        const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        return eased ? 0.5f - 0.5f * std::cos(Kelvane::MathConstants::PI * t) : t;
    }

    Action_NodeTween2D::Action_NodeTween2D(Kelvane::Node* node, Channel channel, const Kelvane::Vector2& target,
                                           float duration, bool eased)
        : mNode(node), mChannel(channel), mTarget(target), mDuration(duration), mElapsed(0.0f), mEased(eased)
    {
    }

    void Action_NodeTween2D::executeSetup(float)
    {
        mStart = mChannel == C_Position ? mNode->getLocalPosition2D() : mNode->getLocalScale2D();
    }

    bool Action_NodeTween2D::execute(float dt)
    {
        // Elapsed stops exactly at the duration, so the frame that finishes writes the target. A
        // negative duration clamps elapsed to 0, which still passes the finish test below.
        mElapsed = std::min(mElapsed + dt, std::max(mDuration, 0.0f));
        const float t = tweenFraction(mElapsed, mDuration, mEased);
        const Kelvane::Vector2 value(mStart.x + (mTarget.x - mStart.x) * t, mStart.y + (mTarget.y - mStart.y) * t);
        if (mChannel == C_Position)
            mNode->setLocalPosition2D(value);
        else
            mNode->setLocalScale2D(value);
        return mElapsed >= mDuration;
    }

    Action_NodeTweenAngle::Action_NodeTweenAngle(Kelvane::Node* node, float targetAngle, float duration)
        : mNode(node), mStart(0.0f), mTarget(targetAngle), mDuration(duration), mElapsed(0.0f)
    {
    }

    void Action_NodeTweenAngle::executeSetup(float) { mStart = mNode->getLocalAngleZ(); }

    bool Action_NodeTweenAngle::execute(float dt)
    {
        mElapsed = std::min(mElapsed + dt, std::max(mDuration, 0.0f));
        // Interpolates the plain numbers without wrapping: from 3 to -3 radians the node turns
        // back through 0, not the short way across pi.
        const float angle = mStart + (mTarget - mStart) * tweenFraction(mElapsed, mDuration, false);
        mNode->setLocalAngleZ(angle);
        return mElapsed >= mDuration;
    }
}
