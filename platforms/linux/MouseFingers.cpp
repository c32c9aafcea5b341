/*
 * Turns mouse input into touches of one finger, or of two with the second mirrored through the
 * view's centre. The choice made at the press holds until the release, so each finger that went
 * down also moves and comes up. Moves and releases without a press give no touches.
 */
#include <Pondle/Platform/MouseFingers.h>

namespace Pondle
{
    std::vector<MouseFingers::Touch> MouseFingers::buttonDown(const Kelvane::Vector2& at, bool secondFinger)
    {
        // A press while one is held gives nothing and keeps the finger choice of the first.
        if (mDown)
            return {};
        mDown = true;
        mMirror = secondFinger;
        std::vector<Touch> touches = {{ScriptEvent::TouchDown, MOUSE_FINGER, at}};
        if (mMirror)
            touches.push_back({ScriptEvent::TouchDown, MIRROR_FINGER, _mirrored(at)});
        return touches;
    }

    std::vector<MouseFingers::Touch> MouseFingers::moved(const Kelvane::Vector2& at)
    {
        if (!mDown)
            return {};
        std::vector<Touch> touches = {{ScriptEvent::TouchMove, MOUSE_FINGER, at}};
        if (mMirror)
            touches.push_back({ScriptEvent::TouchMove, MIRROR_FINGER, _mirrored(at)});
        return touches;
    }

    std::vector<MouseFingers::Touch> MouseFingers::buttonUp(const Kelvane::Vector2& at)
    {
        if (!mDown)
            return {};
        mDown = false;
        std::vector<Touch> touches = {{ScriptEvent::TouchUp, MOUSE_FINGER, at}};
        if (mMirror)
            touches.push_back({ScriptEvent::TouchUp, MIRROR_FINGER, _mirrored(at)});
        mMirror = false;
        return touches;
    }

    Kelvane::Vector2 MouseFingers::_mirrored(const Kelvane::Vector2& at) const
    {
        // In a view of 800 by 600, a point at (100, 50) gives (700, 550).
        return Kelvane::Vector2(mViewSize.x - at.x, mViewSize.y - at.y);
    }
}
