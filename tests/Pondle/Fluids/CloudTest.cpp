/*
 * Checks how a cloud takes drops up to its number of cloud particles, hands them out as rain,
 * bounces and pulls the drops it holds. The particles live in local vectors and the cloud keeps
 * pointers to them, so each vector is filled to its final size before the cloud sees it and is
 * declared first so that it outlives the cloud. Cloud particles have to be added before drops,
 * because they are what gives the cloud its room.
 */
#include <gtest/gtest.h>

#include <vector>

#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>

using Kelvane::Vector2;
using Pondle::Cloud;
using Pondle::FluidParticle;

namespace
{
    // Particles standing alone, as the simulation's slots would hold them.
    std::vector<FluidParticle> liveParticles(const std::vector<float>& heights)
    {
        std::vector<FluidParticle> particles(heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            // Marked alive by hand because no particle set hands these out; x is the index, so ten
            // particles stand at x = 0 to 9.
            particles[i].mAlive = true;
            particles[i].mPosition = Vector2(static_cast<float>(i), heights[i]);
        }
        return particles;
    }

    void addAllAsClouds(Cloud& cloud, std::vector<FluidParticle>& particles)
    {
        for (FluidParticle& p : particles)
            cloud.addCloudParticle(&p);
    }
}

TEST(CloudTest, ACloudHoldsOneDropPerCloudParticleAndItsBoundsCoverThem)
{
    std::vector<FluidParticle> clouds = liveParticles(std::vector<float>(10, 0.0f));
    // Two drops more than the ten cloud particles have room for: water[9] is the last one taken,
    // and water[10] is refused and keeps a null pool.
    std::vector<FluidParticle> water = liveParticles(std::vector<float>(12, 1.0f));
    Cloud cloud;
    addAllAsClouds(cloud, clouds);
    for (FluidParticle& drop : water)
        cloud.addVudadToCloud(&drop);
    cloud.addVudadToCloud(nullptr);

    EXPECT_EQ(cloud.mVudad.size(), 10u);
    EXPECT_TRUE(cloud.isFull());
    EXPECT_EQ(cloud.capcityRemaining(), 0);
    EXPECT_FLOAT_EQ(cloud.percentageFull(), 1.0f);
    EXPECT_TRUE(cloud.hasVudad());
    EXPECT_EQ(water[9].mPool, &cloud);
    EXPECT_EQ(water[10].mPool, nullptr);
    // Each particle's drawn rectangle (scale 1) is inside the bounds: x from -0.5 to 9.5.
    EXPECT_FLOAT_EQ(cloud.mBounds.min.x, -0.5f);
    EXPECT_FLOAT_EQ(cloud.mBounds.max.x, 9.5f);
    EXPECT_TRUE(cloud.mBounds.isValid());

    cloud.reset();
    EXPECT_TRUE(cloud.mParticles.empty());
    EXPECT_FALSE(cloud.hasVudad());
    EXPECT_FALSE(cloud.mBounds.isValid());
}

TEST(CloudTest, RainTakesTheLowestDropFirstAndNeverTheSameDropTwice)
{
    std::vector<FluidParticle> clouds = liveParticles(std::vector<float>(4, 10.0f));
    std::vector<FluidParticle> water = liveParticles({5.0f, 3.0f, 3.0f, 7.0f});
    Cloud cloud;
    addAllAsClouds(cloud, clouds);
    for (FluidParticle& drop : water)
        cloud.addVudadToCloud(&drop);

    // Heights 5, 3, 3, 7: the two drops at 3 tie and the one added first goes first, then 5, then
    // 7.
    const FluidParticle* expected[] = {&water[1], &water[2], &water[0], &water[3]};
    for (const FluidParticle* drop : expected)
    {
        EXPECT_TRUE(cloud.hasVudad());
        EXPECT_EQ(cloud.consumeLowestVudadParticle(), drop);
        EXPECT_TRUE(drop->mRained);
    }
    EXPECT_FALSE(cloud.hasVudad());
    EXPECT_EQ(cloud.consumeLowestVudadParticle(), nullptr);

    // A consumed drop given back keeps its mark: the cloud holds it but never rains it again.
    Cloud other;
    addAllAsClouds(other, clouds);
    other.addVudadToCloud(&water[1]);
    // The marked drop counts as held until a search finds nothing to rain; only after that failed
    // call does hasVudad turn false.
    EXPECT_TRUE(other.hasVudad());
    EXPECT_EQ(other.consumeLowestVudadParticle(), nullptr);
    EXPECT_FALSE(other.hasVudad());
}

TEST(CloudTest, ABounceRunsForItsTwoSecondsAndATapDuringItRestartsNothing)
{
    std::vector<FluidParticle> clouds = liveParticles({0.0f, 0.0f});
    Cloud cloud;
    addAllAsClouds(cloud, clouds);
    cloud.bounceCloud();
    EXPECT_FLOAT_EQ(clouds[0].mBounceTime, 0.1f);
    EXPECT_GT(clouds[0].mBounceScale, 1.0f);

    cloud.update(0.5f);
    cloud.bounceCloud();
    // The start sets 0.1 and the step adds 0.5; a second bounce that restarted the run would put
    // this back to 0.1.
    EXPECT_FLOAT_EQ(clouds[0].mBounceTime, 0.6f);

    // 0.6 goes to 1.1, 1.6 and then 2.1, which is past two seconds and clears the time to zero.
    // The further step below shows that a cleared time stays at zero instead of counting up again.
    for (int i = 0; i < 3; ++i)
        cloud.update(0.5f);
    EXPECT_EQ(clouds[0].mBounceTime, 0.0f);
    cloud.update(0.5f);
    EXPECT_EQ(clouds[0].mBounceTime, 0.0f);
}

TEST(CloudTest, TheMagnetPullsHeldDropsInItsRadiusTowardItsPoint)
{
    std::vector<FluidParticle> clouds = liveParticles({0.0f, 0.0f});
    std::vector<FluidParticle> water = liveParticles({0.0f, 0.0f});
    water[0].mPosition = Vector2(4.0f, 0.0f);
    water[1].mPosition = Vector2(40.0f, 0.0f);
    Cloud cloud;
    addAllAsClouds(cloud, clouds);
    cloud.addVudadToCloud(&water[0]);
    cloud.addVudadToCloud(&water[1]);
    cloud.magnetFluidsToPosition(Vector2(0.0f, 0.0f), 10.0f);
    // Three per unit of distance, toward the point; the far drop is outside the radius.
    EXPECT_NEAR(water[0].mAcceleration.x, -12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(water[0].mAcceleration.y, 0.0f);
    EXPECT_EQ(water[1].mAcceleration.x, 0.0f);
}
