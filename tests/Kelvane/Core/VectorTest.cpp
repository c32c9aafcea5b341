/*
 * Checks the arithmetic of the vector types and the containment rule of Rect. Most comparisons use
 * exact equality, which works because the chosen values and results can be held exactly in a
 * float; computed lengths and products go through EXPECT_FLOAT_EQ.
 */
#include <gtest/gtest.h>

#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/Vector3.h>

using Kelvane::Rect;
using Kelvane::Vector2;
using Kelvane::Vector3;

TEST(Vector2Test, ConstantsAndConstruction)
{
    EXPECT_EQ(Vector2(), Vector2::Zero);
    EXPECT_EQ(Vector2(1, 1), Vector2::One);
    EXPECT_EQ(Vector2(1, 0), Vector2::UnitX);
    EXPECT_EQ(Vector2(0, 1), Vector2::UnitY);
    // Converting from three dimensions simply drops z.
    EXPECT_EQ(Vector2(Vector3(3, 4, 5)), Vector2(3, 4));
}

TEST(Vector2Test, Arithmetic)
{
    const Vector2 a(1, 2), b(3, -4);
    EXPECT_EQ(a + b, Vector2(4, -2));
    EXPECT_EQ(a - b, Vector2(-2, 6));
    EXPECT_EQ(a * b, Vector2(3, -8));
    EXPECT_EQ(a * 2.0f, Vector2(2, 4));
    EXPECT_EQ(2.0f * a, Vector2(2, 4));
    EXPECT_EQ(b / 2.0f, Vector2(1.5f, -2));
    EXPECT_EQ(-a, Vector2(-1, -2));
    EXPECT_FLOAT_EQ(a.dot(b), -5.0f);
    // The 2D cross product is a single number, x1*y2 - y1*x2: 1 * -4 - 2 * 3 = -10. Swapping the
    // operands flips its sign.
    EXPECT_FLOAT_EQ(a.cross(b), -10.0f);
    EXPECT_FLOAT_EQ(b.length(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::distance(a, b), std::sqrt(40.0f));
    EXPECT_EQ(Vector2::lerp(a, b, 0.5f), Vector2(2, -1));

    // The compound steps run (4, -2), (3, -3), (6, -6) and end at (1.5, -1.5).
    Vector2 c = a;
    c += b;
    c -= Vector2(1, 1);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, Vector2(1.5f, -1.5f));
}

TEST(Vector2Test, NormalizeKeepsZeroVectorZero)
{
    Vector2 v(3, 4);
    // normalize changes the vector in place and returns the length it had before.
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    Vector2 zero;
    // A zero length must not be divided by, or the components would become NaN.
    EXPECT_FLOAT_EQ(zero.normalize(), 0.0f);
    EXPECT_EQ(zero, Vector2::Zero);
    EXPECT_EQ(Vector2::Zero.normalized(), Vector2::Zero);
}

TEST(Vector3Test, ConstantsAndArithmetic)
{
    EXPECT_EQ(Vector3::One, Vector3(1, 1, 1));
    EXPECT_EQ(Vector3::UnitX, Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::UnitY, Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::UnitZ, Vector3(0, 0, 1));
    // The order matters: Y cross X would point along -Z.
    EXPECT_EQ(Vector3::UnitX.cross(Vector3::UnitY), Vector3::UnitZ);
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1) * 2.0f, Vector3(3, 4, 5));
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).length(), 3.0f);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 3)[2], 3.0f);
}

TEST(RectTest, FieldsAndContains)
{
    EXPECT_EQ(Rect::UnitRect, Rect(0, 0, 1, 1));
    const Rect r(Vector2(10, 20), Vector2(30, 40));
    EXPECT_EQ(r, Rect(10, 20, 30, 40));
    EXPECT_EQ(r.getPosition(), Vector2(10, 20));
    EXPECT_EQ(r.getSize(), Vector2(30, 40));
    EXPECT_TRUE(r.contains(Vector2(10, 20)));
    // The far corner is 10 + 30 and 20 + 40, and points on an edge count as inside.
    EXPECT_TRUE(r.contains(Vector2(40, 60)));
    EXPECT_FALSE(r.contains(Vector2(40.5f, 30)));
    EXPECT_FALSE(r.contains(Vector2(9.9f, 30)));
}
