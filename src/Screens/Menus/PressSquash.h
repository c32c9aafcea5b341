#pragma once

#include <functional>
#include <map>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Curve;
    class Node;
}

namespace Pondle
{
    /// The squash a menu screen gives a pressed widget or sprite: for JIGGLE_DURATION seconds its scale follows
    /// the press curve around its rest scale, wider and flatter, then settles. A press during a running squash
    /// restarts it. The nodes belong to the screen and must outlive their entries. Main thread only.
    class PressSquash
    {
    public:
        static const char* const CURVE_PATH;

        /// Requests the press curve (read before the call returns; a missing file leaves the squash still).
        PressSquash();
        ~PressSquash();
        PressSquash(const PressSquash&) = delete;
        PressSquash& operator=(const PressSquash&) = delete;

        /// Starts (or restarts) the squash of `node`.
        void press(Kelvane::Node* node);
        /// Forgets every squash.
        void clear() { mTimers.clear(); }
        /// Runs every squash by dt seconds; `restScale` gives a node's scale at rest ((1, 1) when empty).
        void update(float dt, const std::function<Kelvane::Vector2(Kelvane::Node*)>& restScale = nullptr);

        /// Seconds left of `node`'s squash; 0 when it has none.
        float timeLeft(const Kelvane::Node* node) const;
        /// The scale offset (v, -v) added to the rest scale with `timeLeft` seconds left.
        Kelvane::Vector2 offsetAt(float timeLeft) const;

    private:
        std::map<Kelvane::Node*, float> mTimers;
        Kelvane::SharedPtr<Kelvane::Curve> mPressCurve;
    };
}
