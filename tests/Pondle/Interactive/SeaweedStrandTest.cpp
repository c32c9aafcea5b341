// Seaweed strands: the rope settles at its link length under a steady drift, the current sways it, and a
// finger pushes the links it passes with a falloff that never drops below 0.3.

#include <cmath>

#include <gtest/gtest.h>

#include <Pondle/Interactive/SeaweedStrand.h>

using Kelvane::Vector2;
using Pondle::SeaweedStrand;

namespace
{
    const float STEP = 0.03f;

    /// Six links of 1 hanging from the origin, drifting down and to the side.
    void configure(SeaweedStrand& strand)
    {
        strand.mDrift = 4.0f;
        strand.mDriftRatio = 0.5f;
        strand.mDamping = 0.9f;
        strand.mConstraintIterations = 4;
        strand.mSubsteps = 2;
        strand.mStiffness = 1.0f;
    }

    TEST(SeaweedStrandTest, UnderASteadyDriftTheRopeSettlesStraightAlongItAtItsLinkLength)
    {
        SeaweedStrand strand(6, 1.0f, Vector2::Zero);
        configure(strand);
        for (int i = 0; i < 600; ++i)
            strand.update(STEP);
        EXPECT_EQ(strand.position(0), Vector2::Zero) << "the root holds";
        const Vector2 direction = Vector2(0.5f, 1.0f) / std::sqrt(1.25f);
        for (int i = 1; i <= strand.mLinkCount; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_NEAR((strand.position(i) - strand.position(i - 1)).length(), 1.0f, 0.05f);
            const Vector2 along = (strand.position(i) - strand.position(i - 1)) / (strand.position(i) - strand.position(i - 1)).length();
            EXPECT_NEAR(along.x * direction.x + along.y * direction.y, 1.0f, 0.01f) << "pointing down the drift";
        }
        // Settled: another second moves the tip by almost nothing.
        const Vector2 tip = strand.position(strand.mLinkCount);
        for (int i = 0; i < 33; ++i)
            strand.update(STEP);
        EXPECT_LT((strand.position(strand.mLinkCount) - tip).length(), 0.01f);
    }

    TEST(SeaweedStrandTest, TheCurrentSwaysTheLinksNearTheRoot)
    {
        SeaweedStrand still(6, 1.0f, Vector2::Zero);
        SeaweedStrand swaying(6, 1.0f, Vector2::Zero);
        configure(still);
        configure(swaying);
        swaying.mSwayAmplitude = 30.0f;
        for (int i = 0; i < 40; ++i)
        {
            still.update(STEP);
            swaying.update(STEP);
        }
        EXPECT_GT(std::fabs(swaying.position(2).x - still.position(2).x), 0.01f);
    }

    TEST(SeaweedStrandTest, AFingerPushesLinksWithinTwoLinkLengths)
    {
        const struct
        {
            float distance;
            float share;  // of the finger's motion, as velocity
        } cases[] = {{0.0f, 0.06f}, {1.0f, 0.03f}, {1.9f, 0.3f * 0.06f}, {2.0f, 0.3f * 0.06f}, {2.1f, 0.0f}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.distance);
            SeaweedStrand strand(6, 1.0f, Vector2::Zero);
        configure(strand);
            const Vector2 particle = strand.position(3);
            const Vector2 finger = particle + Vector2(c.distance, 0.0f);
            const Vector2 before = strand.mParticles.mParticles[3].mPreviousPosition;
            strand.handleTouchMoved(finger, finger - Vector2(0.0f, 10.0f));
            const Vector2 gained = before - strand.mParticles.mParticles[3].mPreviousPosition;
            EXPECT_NEAR(gained.y, 10.0f * c.share, 1e-4f);
            EXPECT_FLOAT_EQ(strand.mParticles.mParticles[0].mPreviousPosition.y, 0.0f) << "never the root";
        }
    }
}
