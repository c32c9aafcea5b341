/*
 * Turns mouse button and motion events into finger touches, remembering whether the button is down
 * and whether a second, mirrored finger goes with it. The second finger is chosen at the press and
 * kept until the release, so the key can change in between without breaking the gesture.
 */
#include <Pondle/Platform/Shell/MouseFingers.h>

namespace Pondle
{
    std::vector<MouseFingers::Touch> MouseFingers::buttonDown(const Kelvane::Vector2& at, bool secondFinger)
    {
        // A repeated press yields no touches and leaves the running gesture's mirroring as it was.
        if (mDown)
            return {};
        mDown = true;
        mMirror = secondFinger;
        return _touches(ScriptEvent::TouchDown, at);
    }

    std::vector<MouseFingers::Touch> MouseFingers::moved(const Kelvane::Vector2& at)
    {
        if (!mDown)
            return {};
        return _touches(ScriptEvent::TouchMove, at);
    }

    std::vector<MouseFingers::Touch> MouseFingers::buttonUp(const Kelvane::Vector2& at)
    {
        if (!mDown)
            return {};
        mDown = false;
        // Built before mirroring is cleared, or the second finger would never lift.
        std::vector<Touch> touches = _touches(ScriptEvent::TouchUp, at);
        mMirror = false;
        return touches;
    }

    std::vector<MouseFingers::Touch> MouseFingers::_touches(ScriptEvent::Kind kind, const Kelvane::Vector2& at) const
    {
        std::vector<Touch> touches = {{kind, MOUSE_FINGER, at}};
        if (mMirror)
            touches.push_back({kind, MIRROR_FINGER, _mirrored(at)});
        return touches;
    }

    Kelvane::Vector2 MouseFingers::_mirrored(const Kelvane::Vector2& at) const
    {
        // In a 1024 x 768 view, (100, 200) mirrors to (924, 568).
        return Kelvane::Vector2(mViewSize.x - at.x, mViewSize.y - at.y);
    }
}
