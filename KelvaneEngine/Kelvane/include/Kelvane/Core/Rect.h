/*
 * Plain float rectangle value whose far edges are not stored but computed as position plus size,
 * so moving it through setPosition keeps its size.
 */
#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// An axis-aligned rectangle: position (x, y) of its origin corner and its size (width, height).
    struct Rect
    {
        float x;
        float y;
        float width;
        float height;

        constexpr Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
        constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
        constexpr Rect(const Vector2& position, const Vector2& size)
            : x(position.x), y(position.y), width(size.x), height(size.y) {}

        static const Rect UnitRect;

        constexpr Vector2 getPosition() const { return Vector2(x, y); }
        constexpr Vector2 getSize() const { return Vector2(width, height); }
        void setPosition(const Vector2& p) { x = p.x; y = p.y; }
        void setSize(const Vector2& s) { width = s.x; height = s.y; }

        /// True when p lies inside, borders included (for a non-negative size).
        constexpr bool contains(const Vector2& p) const
        {
            // Both edges count: x 10 and width 4 accept p.x from 10 to 14. With width -4 the test
            // needs p.x >= 10 and <= 6, so nothing matches.
            return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        }

        constexpr bool operator==(const Rect& o) const
        {
            // Exact float comparison without tolerance; a NaN field makes a rectangle unequal even
            // to itself.
            return x == o.x && y == o.y && width == o.width && height == o.height;
        }
        constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    };

    // Defined after the struct because Rect is incomplete inside its own body; inline lets several
    // sources include this definition.
    inline constexpr Rect Rect::UnitRect{0.0f, 0.0f, 1.0f, 1.0f};
}
