#pragma once

#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Platform/Shell/ShellScript.h>

namespace Pondle
{
    /// The mouse as fingers on the tablet's screen: the left button is one finger; pressed with the second-finger
    /// key held, a second finger goes down at the mouse's mirror image about the view's centre and follows it
    /// mirrored, so that moving the mouse towards or away from the centre pinches and circling it twists, as two
    /// fingers do. Positions are view points. Pure bookkeeping: the shell hands on the touches it returns.
    class MouseFingers
    {
    public:
        /// The mouse's own finger, and the mirrored one.
        static constexpr long long MOUSE_FINGER = -1;
        static constexpr long long MIRROR_FINGER = -2;

        /// One finger event to hand on.
        struct Touch
        {
            ScriptEvent::Kind kind;
            long long id;
            Kelvane::Vector2 location;
        };

        /// The fingers of a view of `viewSize` points.
        explicit MouseFingers(const Kelvane::Vector2& viewSize) : mViewSize(viewSize) {}

        /// The left button went down at `at`; `secondFinger` when the second-finger key is held.
        std::vector<Touch> buttonDown(const Kelvane::Vector2& at, bool secondFinger);
        /// The mouse moved to `at`; nothing while the button is up.
        std::vector<Touch> moved(const Kelvane::Vector2& at);
        /// The left button went up at `at`: every finger of the mouse lifts.
        std::vector<Touch> buttonUp(const Kelvane::Vector2& at);
        /// The view's size changed (points).
        void setViewSize(const Kelvane::Vector2& viewSize) { mViewSize = viewSize; }

        bool isDown() const { return mDown; }

    private:
        /// The mouse's touch of this kind and, while mirroring, the second finger's.
        std::vector<Touch> _touches(ScriptEvent::Kind kind, const Kelvane::Vector2& at) const;
        Kelvane::Vector2 _mirrored(const Kelvane::Vector2& at) const;

        Kelvane::Vector2 mViewSize;
        bool mDown = false;
        bool mMirror = false;
    };
}
