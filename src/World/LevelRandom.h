#pragma once

#include <cstdlib>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    /// The C library generator as the level's effects draw from it, so that a seeded level repeats exactly.
    class LevelRandom
    {
    public:
        /// rand() mod 10001 as a float: the raw draw the effects scale to their own ranges.
        static float draw() { return static_cast<float>(std::rand() % 10001); }

        /// lo + (hi - lo) x 0.0001 x draw(): one of 10001 evenly spaced values from lo to hi.
        static float uniform(float lo, float hi) { return lo + (hi - lo) * 0.0001f * draw(); }

        /// An offset of up to `reach` on each axis, x drawn first.
        static Kelvane::Vector2 jitter(float reach)
        {
            const float x = uniform(-reach, reach);
            return Kelvane::Vector2(x, uniform(-reach, reach));
        }

        /// A spin of `lowestDegrees` up to twice that (exclusive) degrees a second either way, in radians; the size
        /// is drawn first, then the sign.
        static float spin(int lowestDegrees = 30)
        {
            const float size =
                static_cast<float>(std::rand() % lowestDegrees + lowestDegrees) * Kelvane::MathConstants::DEG_TO_RAD;
            return std::rand() % 2 == 0 ? -size : size;
        }
    };
}
