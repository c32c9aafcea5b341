/*
 * Checks a 3x3 matrix against small results worked out by hand: element order, products, rotation,
 * scale, skew and inversion. Exact comparison serves results made of small whole numbers, while
 * the two expectNear helpers serve those built from sines and cosines. The last test checks that
 * inverting a singular matrix trips an assertion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Math/Matrix3.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::Matrix3;
using Kelvane::Vector3;

namespace
{
    const float kPi = 3.14159265358979f;

    void expectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    void expectNear(const Matrix3& actual, const Matrix3& expected)
    {
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
    }
}

TEST(Matrix3Test, StorageIsColumnMajor)
{
    // fromRows reads row by row but m holds columns, so row r, column c sits at m[c * 3 + r]. For
    // example get(0, 2) is m[6], which is 3.
    const Matrix3 m = Matrix3::fromRows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const float expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], expected[i]);
    EXPECT_EQ(m.get(0, 2), 3.0f);
    EXPECT_EQ(Matrix3(), Matrix3::Identity);
    EXPECT_EQ(m * Vector3(1, 0, 0), Vector3(1, 4, 7));
    // A vector of ones sums each row: 1 + 2 + 3 = 6, then 15 and 24.
    EXPECT_EQ(m * Vector3(1, 1, 1), Vector3(6, 15, 24));
}

TEST(Matrix3Test, ProductIsOrdinaryMatrixProduct)
{
    const Matrix3 a = Matrix3::fromRows(1, 2, 0, 0, 1, 0, 0, 0, 1);
    const Matrix3 b = Matrix3::fromRows(1, 0, 0, 3, 1, 0, 0, 0, 2);
    // The two orders differ: here the 7 is 1 * 1 + 2 * 3 at the top left, while in b * a it is 3 *
    // 2 + 1 * 1 in the centre.
    EXPECT_EQ(a * b, Matrix3::fromRows(7, 2, 0, 3, 1, 0, 0, 0, 2));
    EXPECT_EQ(b * a, Matrix3::fromRows(1, 2, 0, 3, 7, 0, 0, 0, 2));
    EXPECT_EQ(a * Matrix3::Identity, a);
}

TEST(Matrix3Test, RotationScaleAndSkew)
{
    // A positive quarter turn takes x to y about Z, y to z about X, and z to x about Y.
    expectNear(Matrix3::rotationZYX(Vector3(0, 0, kPi / 2)) * Vector3(1, 0, 0), Vector3(0, 1, 0));
    expectNear(Matrix3::rotationZYX(Vector3(kPi / 2, 0, 0)) * Vector3(0, 1, 0), Vector3(0, 0, 1));
    expectNear(Matrix3::rotationZYX(Vector3(0, kPi / 2, 0)) * Vector3(0, 0, 1), Vector3(1, 0, 0));
    // Z after Y after X: the composite equals the product of the single-axis rotations.
    const Vector3 angles(0.3f, -0.7f, 1.1f);
    expectNear(Matrix3::rotationZYX(angles),
               Matrix3::rotationZYX(Vector3(0, 0, angles.z)) * Matrix3::rotationZYX(Vector3(0, angles.y, 0)) *
                   Matrix3::rotationZYX(Vector3(angles.x, 0, 0)));

    EXPECT_EQ(Matrix3::scale(Vector3(2, 3, 4)), Matrix3::fromRows(2, 0, 0, 0, 3, 0, 0, 0, 4));
    EXPECT_EQ(Matrix3::skewGradient(0), Matrix3::Identity);
    // The skew leans the y axis by the angle and keeps its length: 30 degrees gives (sin, cos) =
    // (0.5, 0.866).
    expectNear(Matrix3::skewGradient(kPi / 6) * Vector3(0, 1, 0), Vector3(0.5f, std::cos(kPi / 6), 0));
}

TEST(Matrix3Test, InvertGivesInverse)
{
    const Matrix3 m = Matrix3::rotationZYX(Vector3(0.2f, 0.4f, 0.6f)) * Matrix3::skewGradient(0.3f) *
                      Matrix3::scale(Vector3(2, 0.5f, 1));
    // invert works in place, so the original is kept to test the product from both sides.
    Matrix3 inverse = m;
    inverse.invert();
    expectNear(m * inverse, Matrix3::Identity);
    expectNear(inverse * m, Matrix3::Identity);
    EXPECT_FLOAT_EQ(Matrix3::scale(Vector3(2, 3, 4)).getDeterminant(), 24.0f);
}

TEST(Matrix3AssertionTest, InvertingSingularMatrixIsProgrammingError)
{
    // The second row is twice the first, so the determinant is 0.
    Matrix3 singular = Matrix3::fromRows(1, 2, 3, 2, 4, 6, 0, 0, 1);
    EXPECT_THAT(PondleTest::assertionFailedDuring([&] { singular.invert(); }), HasSubstr("getDeterminant()"));
}
