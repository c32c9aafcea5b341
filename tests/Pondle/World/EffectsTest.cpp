// The effect sets on their own, without a world: their capacities once made, and a spray that spawns the same
// random sequence whether its set exists, is full or has room, so that effects never change the level's play.

#include <gtest/gtest.h>

#include <cstdlib>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/World/Effects.h>

using Kelvane::Vector2;
using Pondle::Effects;

TEST(Effects, CreateSetsMakesEverySetEmptyAtItsCapacityAndAnewEachTime)
{
    Effects effects;
    EXPECT_EQ(effects.mSpraySet, nullptr);
    effects.createSets();
    const struct
    {
        const Kelvane::ParticleSet* set;
        size_t capacity;
    } cases[] = {{effects.mMistSet, 200},  {effects.mGeneralSet, 200},   {effects.mSpraySet, 100},
                 {effects.mSmokeSet, 100}, {effects.mSpareSets[0], 60}, {effects.mSpareSets[1], 60}};
    for (const auto& c : cases)
    {
        ASSERT_NE(c.set, nullptr);
        EXPECT_EQ(c.set->mParticles.size(), c.capacity);
        EXPECT_EQ(c.set->mLiveCount, 0);
    }
    ASSERT_GE(effects.spawnVudadSpray(Vector2(1, 1), Vector2(0.1f, 0)), 0);
    effects.createSets();
    EXPECT_EQ(effects.mSpraySet->mLiveCount, 0) << "a new level starts with no effects of the last";
}

TEST(Effects, ASprayDrawsTheSameRandomValuesWithoutASetAsWithOne)
{
    Effects effects;
    const auto drawsAfterSpray = [&effects](int expectedIndex) {
        std::srand(5);
        EXPECT_EQ(effects.spawnVudadSpray(Vector2(2, 3), Vector2()), expectedIndex);
        return std::rand();
    };
    const int withoutSet = drawsAfterSpray(-1);
    effects.createSets();
    EXPECT_EQ(drawsAfterSpray(0), withoutSet);
    const Kelvane::Particle& spray = effects.mSpraySet->mParticles[0];
    EXPECT_TRUE(spray.mGravity) << "sprays fall";
    EXPECT_EQ(spray.mPosition, Vector2(2, 3));
    EXPECT_NE(spray.mPreviousPosition, spray.mPosition) << "a random push for a spray given none";
}

TEST(Effects, DigDebrisRestsWhereAFallingEffectLivedBefore)
{
    Effects effects;
    effects.createSets();
    Kelvane::ParticleSet& general = *effects.mGeneralSet;
    // Every slot last held a falling effect, as slots do once sprays and rings have come and gone.
    for (Kelvane::Particle& slot : general.mParticles)
        slot.mGravity = true;
    effects.throwDirtCrumb(Vector2(1, 1));
    effects.throwRockChip(Vector2(2, 2), Vector2(0, 0));
    ASSERT_EQ(general.mLiveCount, 2);
    for (const Kelvane::Particle& particle : general.mParticles)
    {
        if (particle.mAlive)
        {
            EXPECT_FALSE(particle.mGravity) << "crumbs and chips drift, not fall";
        }
    }
}
