/*
 * Supplies inline three-component float arithmetic, mostly usable in constant expressions. Binary
 * operators return new values, while the compound assignments and normalize change the object in
 * place. Length goes through dot, lengthSquared and then a square root, so only length and
 * normalize need the maths header.
 */
#pragma once

#include <cmath>

namespace Kelvane
{
    /// Three floats: node positions with depth, scales and Euler angles (radians).
    struct Vector3
    {
        float x;
        float y;
        float z;

        constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
        constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

        // Only declared here because the struct is still incomplete inside its own body; the
        // values follow after it.
        static const Vector3 One;
        static const Vector3 UnitX;
        static const Vector3 UnitY;
        static const Vector3 UnitZ;

        constexpr Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
        constexpr Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
        /// Component-wise product.
        constexpr Vector3 operator*(const Vector3& o) const { return Vector3(x * o.x, y * o.y, z * o.z); }
        constexpr Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
        // The divisor is not checked: with IEEE floats a zero s yields infinities or NaN.
        constexpr Vector3 operator/(float s) const { return Vector3(x / s, y / s, z / s); }
        constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }

        Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
        Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
        Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
        Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
        Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

        // Exact comparison without tolerance, so rounding differences count as unequal and a NaN
        // component never matches.
        constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
        constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

        /// Component by index 0..2 (x, y, z).
        constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

        constexpr float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
        // Order matters: UnitX.cross(UnitY) gives (0, 0, 1), and swapping the operands flips the
        // sign.
        constexpr Vector3 cross(const Vector3& o) const
        {
            return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
        }
        constexpr float lengthSquared() const { return dot(*this); }
        float length() const { return std::sqrt(lengthSquared()); }
        /// Scales this vector to unit length and returns its former length; a zero vector stays zero.
        float normalize()
        {
            const float len = length();
            // Prevents division by zero. For example, (3, 0, 4) has length 5 and becomes (0.6, 0,
            // 0.8).
            if (len > 0.0f)
            {
                x /= len;
                y /= len;
                z /= len;
            }
            return len;
        }

        /// a + (b - a) * t.
        static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    };

    constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

    // Being inline, these definitions can sit in a header included by many sources without
    // duplicate symbols.
    inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
    inline constexpr Vector3 Vector3::UnitX{1.0f, 0.0f, 0.0f};
    inline constexpr Vector3 Vector3::UnitY{0.0f, 1.0f, 0.0f};
    inline constexpr Vector3 Vector3::UnitZ{0.0f, 0.0f, 1.0f};
}
