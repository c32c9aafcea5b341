#pragma once

#include <Kelvane/Core/Vector3.h>

namespace Kelvane
{
    /// A 3x3 matrix stored column by column: the element in row i, column j is m[3j + i].
    /// Scene-graph nodes build their rotation, skew and scale from it.
    class Matrix3
    {
    public:
        float m[9];

        /// The identity.
        constexpr Matrix3() : m{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
        /// Nine floats in storage (column-major) order.
        constexpr Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
            : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

        static const Matrix3 Identity;

        /// Builds a matrix from its rows, which reads like the written form.
        static constexpr Matrix3 fromRows(float r00, float r01, float r02, float r10, float r11, float r12, float r20,
                                          float r21, float r22)
        {
            return Matrix3(r00, r10, r20, r01, r11, r21, r02, r12, r22);
        }

        /// Element in row `row`, column `column` (both 0..2).
        constexpr float get(int row, int column) const { return m[3 * column + row]; }
        void set(int row, int column, float value) { m[3 * column + row] = value; }

        /// The matrix times the column vector v.
        Vector3 operator*(const Vector3& v) const;
        /// The product this * o.
        Matrix3 operator*(const Matrix3& o) const;
        bool operator==(const Matrix3& o) const;
        bool operator!=(const Matrix3& o) const { return !(*this == o); }

        float getDeterminant() const;
        /// Replaces the matrix by its inverse; a singular matrix is a programming error.
        void invert();
        /// The inverse as a new matrix; a singular matrix is a programming error.
        Matrix3 getInverse() const;

        /// Rz(angles.z) * Ry(angles.y) * Rx(angles.x), angles in radians.
        static Matrix3 rotationZYX(const Vector3& angles);
        /// diag(s.x, s.y, s.z).
        static Matrix3 scale(const Vector3& s);
        /// Turns the y axis by `angle` radians from the vertical; x stays.
        static Matrix3 skewGradient(float angle);
    };

    inline constexpr Matrix3 Matrix3::Identity{};
}
