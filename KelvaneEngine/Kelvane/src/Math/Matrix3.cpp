/*
 * Implements 3x3 arithmetic for column vectors, plus builders for rotation, scale and skew. The
 * array m is stored column by column, while get, set and fromRows work in terms of rows and
 * columns. In a product the right-hand factor acts on the vector first, which is what Node relies
 * on when it chains transformations.
 */
#include <Kelvane/Math/Matrix3.h>

#include <cmath>

#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    Vector3 Matrix3::operator*(const Vector3& v) const
    {
        return Vector3(m[0] * v.x + m[3] * v.y + m[6] * v.z,
                       m[1] * v.x + m[4] * v.y + m[7] * v.z,
                       m[2] * v.x + m[5] * v.y + m[8] * v.z);
    }

    Matrix3 Matrix3::operator*(const Matrix3& o) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                float sum = 0.0f;
                for (int k = 0; k < 3; ++k)
                    sum += get(i, k) * o.get(k, j);
                r.set(i, j, sum);
            }
        }
        return r;
    }

    // Exact comparison without a tolerance: results that differ by rounding are unequal, and a
    // matrix holding NaN does not equal itself.
    bool Matrix3::operator==(const Matrix3& o) const
    {
        for (int i = 0; i < 9; ++i)
        {
            if (m[i] != o.m[i])
                return false;
        }
        return true;
    }

    float Matrix3::getDeterminant() const
    {
        const float a = get(0, 0), b = get(0, 1), c = get(0, 2);
        const float d = get(1, 0), e = get(1, 1), f = get(1, 2);
        const float g = get(2, 0), h = get(2, 1), i = get(2, 2);
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    }

    void Matrix3::invert()
    {
        // A singular matrix has no inverse; a caller that can meet one tests the determinant
        // first, as Node::inverseTransformPoint does.
        KELVANE_ASSERT(getDeterminant());
        const float a = get(0, 0), b = get(0, 1), c = get(0, 2);
        const float d = get(1, 0), e = get(1, 1), f = get(1, 2);
        const float g = get(2, 0), h = get(2, 1), i = get(2, 2);
        const float invDet = 1.0f / getDeterminant();
        // Adjugate (transposed cofactors) scaled by 1 / determinant.
        *this = fromRows((e * i - f * h) * invDet, (c * h - b * i) * invDet, (b * f - c * e) * invDet,
                         (f * g - d * i) * invDet, (a * i - c * g) * invDet, (c * d - a * f) * invDet,
                         (d * h - e * g) * invDet, (b * g - a * h) * invDet, (a * e - b * d) * invDet);
    }

    Matrix3 Matrix3::getInverse() const
    {
        Matrix3 r(*this);
        r.invert();
        return r;
    }

    // Equals Rz * Ry * Rx, so a vector turns about x first, then y, then z. Angles are in radians:
    // with only z set, to pi / 2, (1, 0, 0) becomes (0, 1, 0).
    Matrix3 Matrix3::rotationZYX(const Vector3& angles)
    {
        const float sx = std::sin(angles.x), cx = std::cos(angles.x);
        const float sy = std::sin(angles.y), cy = std::cos(angles.y);
        const float sz = std::sin(angles.z), cz = std::cos(angles.z);
        return fromRows(cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz,
                        cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz,
                        -sy, sx * cy, cx * cy);
    }

    Matrix3 Matrix3::scale(const Vector3& s)
    {
        return fromRows(s.x, 0.0f, 0.0f, 0.0f, s.y, 0.0f, 0.0f, 0.0f, s.z);
    }

    // Leaves the x axis alone and leans the unit y axis towards x without changing its length: for
    // pi / 6, (0, 1, 0) becomes (0.5, 0.866, 0). The determinant is cos(angle), so the matrix
    // turns singular at a quarter turn.
    Matrix3 Matrix3::skewGradient(float angle)
    {
        return fromRows(1.0f, std::sin(angle), 0.0f, 0.0f, std::cos(angle), 0.0f, 0.0f, 0.0f, 1.0f);
    }
}
