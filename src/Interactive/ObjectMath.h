#pragma once

#include <cmath>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    /// Plane helpers shared by the level objects.
    class ObjectMath
    {
    public:
        /// `v` turned counter-clockwise by `angle` radians.
        static Kelvane::Vector2 rotated(const Kelvane::Vector2& v, float angle)
        {
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            return Kelvane::Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
        }

        /// `v` divided by its length when that exceeds 1e-8; otherwise `v` as it is.
        static Kelvane::Vector2 unitOrSame(const Kelvane::Vector2& v)
        {
            const float length = v.length();
            return length > 1e-8f ? v / length : v;
        }
    };
}
