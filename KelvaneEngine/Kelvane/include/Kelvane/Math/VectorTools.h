#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// Small geometry helpers for particles, ropes and touch paths.
    class VectorTools
    {
    public:
        /// The point of segment a-b closest to p; t receives its parameter in 0..1 (0 for a, 1 for b).
        static Vector2 closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t);
        /// The damped spring force acting on A from a spring between A and B; pushes A away while shorter than rest.
        static Vector2 calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                            const Vector2& velB, float restLength, float stiffness, float damping);
    };
}
