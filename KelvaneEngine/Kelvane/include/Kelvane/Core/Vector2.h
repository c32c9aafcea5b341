#pragma once

#include <cmath>

#include <Kelvane/Core/Vector3.h>

namespace Kelvane
{

    /// A pair of floats: positions, sizes and directions in points unless a caller says otherwise.
    struct Vector2
    {
        float x;
        float y;

        constexpr Vector2() : x(0.0f), y(0.0f) {}
        constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
        /// Takes x and y of `v`; z is dropped.
        constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}

        static const Vector2 Zero;
        static const Vector2 One;
        static const Vector2 UnitX;
        static const Vector2 UnitY;

        constexpr Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
        constexpr Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
        /// Component-wise product.
        constexpr Vector2 operator*(const Vector2& o) const { return Vector2(x * o.x, y * o.y); }
        /// Component-wise quotient.
        constexpr Vector2 operator/(const Vector2& o) const { return Vector2(x / o.x, y / o.y); }
        constexpr Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
        constexpr Vector2 operator/(float s) const { return Vector2(x / s, y / s); }
        constexpr Vector2 operator-() const { return Vector2(-x, -y); }

        Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
        Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
        Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
        Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
        Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

        constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
        constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

        /// Dot product.
        constexpr float dot(const Vector2& o) const { return x * o.x + y * o.y; }
        /// The z of the 3-D cross product (x, y, 0) x (o.x, o.y, 0).
        constexpr float cross(const Vector2& o) const { return x * o.y - y * o.x; }
        constexpr float lengthSquared() const { return x * x + y * y; }
        float length() const { return std::sqrt(lengthSquared()); }
        /// Scales this vector to unit length and returns its former length; a zero vector stays zero.
        float normalize()
        {
            const float len = length();
            if (len > 0.0f)
            {
                x /= len;
                y /= len;
            }
            return len;
        }
        /// A unit-length copy; a zero vector gives the zero vector.
        Vector2 normalized() const
        {
            Vector2 v(*this);
            v.normalize();
            return v;
        }

        /// Distance between two points.
        static float distance(const Vector2& a, const Vector2& b) { return (b - a).length(); }
        /// a + (b - a) * t; t = 0 gives a, t = 1 gives b.
        static constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    };

    constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

    inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
    inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
    inline constexpr Vector2 Vector2::UnitX{1.0f, 0.0f};
    inline constexpr Vector2 Vector2::UnitY{0.0f, 1.0f};
}

