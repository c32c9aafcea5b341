/*
 * Checks the closest point on a segment and the damped spring force with hand-worked numbers, then
 * the wrapping of a ring buffer. A short last test covers the integrator's default friction and
 * copying, and makes one profile timer call.
 */
#include <gtest/gtest.h>

#include <Kelvane/Math/ProfileTimer.h>
#include <Kelvane/Math/RingBuffer.h>
#include <Kelvane/Math/VectorTools.h>
#include <Kelvane/Math/VerletIntegrator.h>

using Kelvane::Vector2;
using Kelvane::VectorTools;

TEST(VectorToolsTest, ClosestPointOnLineSegment)
{
    struct Case
    {
        Vector2 a, b, p, expected;
        float t;
    };
    // t is the fraction of the way from a to b, held within 0 and 1: x = 4 of 10 gives 0.4, -1
    // gives 0 and 12 gives 1. In the fourth row a equals b, so there is no length to divide by,
    // and the result is a with t at 0.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {4, 3}, {4, 0}, 0.4f},
        {{0, 0}, {10, 0}, {-1, 5}, {0, 0}, 0.0f},
        {{0, 0}, {10, 0}, {12, 0}, {10, 0}, 1.0f},
        {{2, 2}, {2, 2}, {5, 5}, {2, 2}, 0.0f},
        {{0, 0}, {0, 4}, {-3, 1}, {0, 1}, 0.25f},
    };
    for (const Case& c : cases)
    {
        // Starts outside the valid range, so a call that left it unset would fail.
        float t = -1.0f;
        const Vector2 r = VectorTools::closestPointOnLineSegment(c.a, c.b, c.p, t);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(t, c.t, 1e-6f);
    }
}

TEST(VectorToolsTest, SpringForce)
{
    // Shorter than its rest length: A is pushed away from B.
    Vector2 f = VectorTools::calculateSpringForce({0, 0}, {0, 0}, {3, 0}, {0, 0}, 5, 1, 0);
    // The length is 3 against a rest length of 5, so stiffness 1 gives a force of 2 on A, away
    // from B.
    EXPECT_NEAR(f.x, -2.0f, 1e-6f);
    EXPECT_NEAR(f.y, 0.0f, 1e-6f);

    // Longer: pulled toward B; approaching velocity is damped.
    f = VectorTools::calculateSpringForce({0, 0}, {1, 0}, {0, 10}, {0, 0}, 4, 2, 0.5f);
    EXPECT_NEAR(f.x, 0.0f, 1e-6f);
    // (10 - 4) * 2 = 12. A's velocity runs across the spring, so damping takes nothing.
    EXPECT_NEAR(f.y, 12.0f, 1e-5f);
    f = VectorTools::calculateSpringForce({0, 0}, {0, 2}, {0, 10}, {0, 0}, 4, 2, 0.5f);
    // A now moves toward B at 2, and damping of 0.5 takes off 1: 12 - 1 = 11.
    EXPECT_NEAR(f.y, 11.0f, 1e-5f);

    // Coincident points have no direction, so no force.
    f = VectorTools::calculateSpringForce({1, 1}, {5, 5}, {1, 1}, {0, 0}, 4, 2, 0.5f);
    EXPECT_EQ(f, Vector2::Zero);
}

TEST(RingBufferTest, PushWrapsAndCountStopsAtCapacity)
{
    Kelvane::RingBuffer<int> ring;
    ring.push(1); // no capacity yet: ignored
    EXPECT_EQ(ring.mItemCount, 0);

    ring.setCapacity(3);
    EXPECT_EQ(ring.mCapacity, 3);
    // 1, 2 and 3 fill slots 0 to 2, then 4 overwrites the oldest in slot 0. The last index is
    // therefore the slot of the newest item.
    for (int v = 1; v <= 4; ++v)
        ring.push(v);
    EXPECT_EQ(ring.mItemCount, 3);
    EXPECT_EQ(ring.mLastIndex, 0);
    EXPECT_EQ(ring.mItems[0], 4);
    EXPECT_EQ(ring.mItems[1], 2);
    EXPECT_EQ(ring.mItems[2], 3);

    ring.clear();
    EXPECT_EQ(ring.mItemCount, 0);
    ring.setCapacity(5);
    EXPECT_EQ(ring.mCapacity, 5);
    EXPECT_EQ(ring.mLastIndex, 0);
}

TEST(VerletIntegratorTest, DefaultFrictionAndCopy)
{
    Kelvane::VerletIntegrator a;
    EXPECT_FLOAT_EQ(a.mFriction, 0.0001f);
    // Moved off the default, so a copy that merely reset the friction would fail.
    a.mFriction = 0.5f;
    const Kelvane::VerletIntegrator b = a;
    EXPECT_FLOAT_EQ(b.mFriction, 0.5f);
    Kelvane::ProfileTimer::reserve(16);
}
