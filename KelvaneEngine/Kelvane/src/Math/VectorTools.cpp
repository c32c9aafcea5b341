/*
 * Finds the nearest point on a line segment and the force of a damped spring. Both split a
 * difference vector into a length and a unit direction, and skip the division when the length is
 * close to zero.
 */
#include <Kelvane/Math/VectorTools.h>

namespace Kelvane
{
    Vector2 VectorTools::closestPointOnLineSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t)
    {
        Vector2 d = b - a;
        const float length = d.length();
        if (length > 1e-8f)
            d /= length;
        // s is the distance along the segment: a = (0, 0), b = (4, 0), p = (1, 3) give s = 1 and t
        // = 0.25. If a equals b, s is 0 and a is returned before the division by length.
        const float s = d.dot(p - a);
        if (s <= 0.0f)
        {
            t = 0.0f;
            return a;
        }
        if (s >= length)
        {
            t = 1.0f;
            return b;
        }
        t = s / length;
        return a + d * s;
    }

    Vector2 VectorTools::calculateSpringForce(const Vector2& posA, const Vector2& velA, const Vector2& posB,
                                              const Vector2& velB, float restLength, float stiffness, float damping)
    {
        Vector2 d = posA - posB;
        const float length = d.length();
        if (length > 0.0001f)
            d /= length;
        else
            d = Vector2::Zero;
        // A positive f pushes A away from B. At distance 3 with restLength 2, stiffness 10 and
        // equal velocities, f is -10, a pull towards B.
        const float f = (restLength - length) * stiffness - (velA - velB).dot(d) * damping;
        return d * f;
    }
}
