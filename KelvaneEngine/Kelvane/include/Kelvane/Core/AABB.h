#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// Axis-aligned bounding box that grows to include points; empty (not valid) until it holds one.
    struct AABB
    {
        Vector2 min;
        Vector2 max;
        int valid;

        /// An empty box.
        constexpr AABB() : min(), max(), valid(0) {}
        /// The box between two corners, valid.
        constexpr AABB(const Vector2& min_, const Vector2& max_) : min(min_), max(max_), valid(1) {}

        /// All coordinates 0, not valid.
        void clear();
        /// Grows the box to hold p; an empty box becomes p (not valid when p has a NaN coordinate).
        void expandToInclude(const Vector2& p);
        /// Includes both corners of `other`, whatever its valid flag.
        void expandToInclude(const AABB& other);
        /// True when the box is valid and p lies inside, borders included.
        bool contains(const Vector2& p) const;
        /// True when the boxes overlap or touch (valid flags are not consulted).
        bool intersects(const AABB& other) const;
        Vector2 getCenter() const { return min + (max - min) * 0.5f; }
        bool isValid() const { return valid != 0; }
    };
}
