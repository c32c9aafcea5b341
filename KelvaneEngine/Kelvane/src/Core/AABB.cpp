/*
 * Grows an axis-aligned box from points, the first one setting both corners and later ones moving
 * only the sides they pass, and tests it for containment and overlap.
 */
#include <Kelvane/Core/AABB.h>

#include <cmath>

namespace Kelvane
{
    void AABB::clear()
    {
        min = Vector2::Zero;
        max = Vector2::Zero;
        valid = 0;
    }

    void AABB::expandToInclude(const Vector2& p)
    {
        if (!valid)
        {
            min = p;
            max = p;
            // A NaN point must not make the box look like it holds something.
            valid = (std::isnan(p.x) || std::isnan(p.y)) ? 0 : 1;
            return;
        }
        // An else is enough because min.x <= max.x, so a point cannot lie beyond both sides. A NaN
        // coordinate fails both tests and leaves the box alone.
        if (p.x < min.x)
            min.x = p.x;
        else if (p.x > max.x)
            max.x = p.x;
        if (p.y < min.y)
            min.y = p.y;
        else if (p.y > max.y)
            max.y = p.y;
    }

    void AABB::expandToInclude(const AABB& other)
    {
        expandToInclude(other.min);
        expandToInclude(other.max);
    }

    bool AABB::contains(const Vector2& p) const
    {
        if (!valid)
            return false;
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
    }

    bool AABB::intersects(const AABB& other) const
    {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y;
    }
}
