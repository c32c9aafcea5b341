/*
 * Base for wheels that are turned by one finger at a time. The accept calls go through _take(),
 * which stores the finger in mFinger until it leaves, lifts or is lost, and the moved and stayed
 * calls run _updateFinger() while keeping hold of it. The last two methods turn the finger's
 * movement into a wheel speed.
 */
#include <Kelvane/GUI/Widgets/FingerWheel.h>

#include <cmath>

namespace Kelvane
{
    namespace
    {
        // How much of the gap to the finger's speed a held wheel closes per update.
        const float FOLLOW_SHARE = 0.8f;
    }

    FingerWheel::FingerWheel(int id, unsigned int type, Vector2 position, Vector2 size)
        : Widget(id, type, position, size, WO_PORTRAIT, 1), mFinger(nullptr)
    {
    }

    void FingerWheel::reset()
    {
        mFinger = nullptr;
    }

    bool FingerWheel::_acceptsFinger(const FingerInfo&) const
    {
        return true;
    }

    void FingerWheel::_fingerTaken(bool)
    {
    }

    // Refuses a second finger while one is held. mFinger is set before _fingerTaken(), so the hook
    // can already use it.
    bool FingerWheel::_take(FingerInfo* finger, bool wentDown)
    {
        if (mFinger || !finger || !_acceptsFinger(*finger))
            return false;
        mFinger = finger;
        _fingerTaken(wentDown);
        return true;
    }

    bool FingerWheel::acceptNewFingerDown(int, FingerInfo* finger)
    {
        return _take(finger, true);
    }

    bool FingerWheel::acceptNewFingerEntered(int, FingerInfo* finger)
    {
        return _take(finger, false);
    }

    bool FingerWheel::releaseFingerMoved(int, FingerInfo* finger)
    {
        if (finger == mFinger)
            _updateFinger();
        return false;
    }

    bool FingerWheel::releaseFingerStayed(int, FingerInfo* finger)
    {
        if (finger == mFinger)
            _updateFinger();
        return false;
    }

    bool FingerWheel::releaseFingerLeft(int, FingerInfo* finger)
    {
        if (finger == mFinger)
        {
            // Take in the last step before letting go, as _updateFinger() may need mFinger.
            _updateFinger();
            mFinger = nullptr;
        }
        return true;
    }

    void FingerWheel::releaseFingerUp(int, FingerInfo* finger)
    {
        if (finger == mFinger)
            mFinger = nullptr;
    }

    void FingerWheel::notifyFingerLost(int, FingerInfo* finger)
    {
        if (finger == mFinger)
            mFinger = nullptr;
    }

    // Needs a held finger. At angle 0 the axis is (0, 1), so a step of (3, 5) counts as 5.
    float FingerWheel::_stepAlongAxis() const
    {
        const float angle = _getAngle();
        return (mFinger->position - mFinger->prevPosition).dot(Vector2(-std::sin(angle), std::cos(angle)));
    }

    float FingerWheel::_followFinger(float velocity, float delta, float dt)
    {
        // Avoids dividing by zero. Otherwise, at speed 100 with a step of 10 in 0.05 s, the
        // finger's speed is 200 and the result is 180.
        if (dt <= 0.0f)
            return velocity;
        return velocity + FOLLOW_SHARE * (delta / dt - velocity);
    }
}
