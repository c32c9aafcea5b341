/*
 * Checks a box that grows to enclose points and other boxes, and the queries made on it. Validity
 * is the state that ties these together: a cleared box is invalid and contains nothing until a
 * usable point arrives. Borders count as inside for both containment and intersection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Core/AABB.h>

using Kelvane::AABB;
using Kelvane::Vector2;

TEST(AABBTest, ExpandFromEmptyThenGrow)
{
    AABB box(Vector2(-5, -5), Vector2(5, 5));
    box.clear();
    EXPECT_FALSE(box.isValid());
    EXPECT_EQ(box.min, Vector2::Zero);
    EXPECT_EQ(box.max, Vector2::Zero);

    // The first point replaces the zero corners instead of merging with them; otherwise min would
    // stay at (0, 0).
    box.expandToInclude(Vector2(2, 3));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.min, Vector2(2, 3));
    EXPECT_EQ(box.max, Vector2(2, 3));

    box.expandToInclude(Vector2(1, 5));
    EXPECT_EQ(box.min, Vector2(1, 3));
    EXPECT_EQ(box.max, Vector2(2, 5));
    // Halfway between the corners: (1 + 2) / 2 = 1.5 and (3 + 5) / 2 = 4.
    EXPECT_EQ(box.getCenter(), Vector2(1.5f, 4));
}

TEST(AABBTest, NanPointLeavesEmptyBoxInvalid)
{
    AABB box;
    // One NaN coordinate is enough to keep the box invalid, although y is an ordinary 1.
    box.expandToInclude(Vector2(std::nanf(""), 1));
    EXPECT_FALSE(box.isValid());
    EXPECT_FALSE(box.contains(Vector2(0, 1)));
}

TEST(AABBTest, ExpandByBoxIncludesBothCorners)
{
    AABB box;
    box.expandToInclude(AABB(Vector2(0, 0), Vector2(1, 1)));
    box.expandToInclude(AABB(Vector2(-2, 0.5f), Vector2(0.5f, 3)));
    EXPECT_EQ(box.min, Vector2(-2, 0));
    EXPECT_EQ(box.max, Vector2(1, 3));
}

TEST(AABBTest, ContainsIncludesBordersAndNeedsValidBox)
{
    AABB empty;
    empty.clear();
    EXPECT_FALSE(empty.contains(Vector2(0, 0)));

    const AABB box(Vector2(0, 0), Vector2(1, 1));
    EXPECT_TRUE(box.contains(Vector2(1, 1)));
    EXPECT_TRUE(box.contains(Vector2(0, 0.5f)));
    EXPECT_FALSE(box.contains(Vector2(1.01f, 0.5f)));
    EXPECT_FALSE(box.contains(Vector2(0.5f, -0.01f)));
}

TEST(AABBTest, TouchingBoxesIntersect)
{
    const AABB a(Vector2(0, 0), Vector2(1, 1));
    EXPECT_TRUE(a.intersects(AABB(Vector2(1, 1), Vector2(2, 2))));
    EXPECT_TRUE(a.intersects(AABB(Vector2(0.25f, 0.25f), Vector2(0.5f, 0.5f))));
    // A gap on one axis is enough to separate boxes, even where the other axis overlaps.
    EXPECT_FALSE(a.intersects(AABB(Vector2(1.1f, 0), Vector2(2, 1))));
    EXPECT_FALSE(a.intersects(AABB(Vector2(0, -2), Vector2(1, -0.1f))));
}
