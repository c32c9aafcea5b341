/*
 * Spawns effect particles directly and through world updates, then reads the particle sets to
 * check their motion, size, texture and number. The direct spawns return an index into the set, or
 * -1 if it is full. The timed effects are started by writing their countdown, pulse entry or ice
 * cells into the world and then stepping it. Within the second test the effects share one world,
 * so counts are taken relative to what was live before.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Interactive/Switch.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    class DecorationsFixture : public WeatherFixture
    {
    protected:
        int live(Kelvane::ParticleSet* set) { return set->mLiveCount; }
    };
}

TEST_F(DecorationsFixture, EffectSpawnsDrawTheirRandomValuesEvenWhenTheSetIsFull)
{
    // A set with room for one particle, already taken, so the spawn below has to fail.
    Kelvane::ParticleSet full(1);
    full.takeParticle();
    std::srand(11);
    for (int i = 0; i < 4; ++i)
        std::rand();
    // The fifth value after seeding. If the failed spawn makes exactly four draws, the next rand()
    // gives this same value; returning early on a full set would shift the random sequence for
    // everything after it.
    const int afterFourDraws = std::rand();
    std::srand(11);
    EXPECT_EQ(mWorld.spawnAcidCrackle(full, Vector2(), Vector2(3, 3)), -1);
    EXPECT_EQ(std::rand(), afterFourDraws);

    // A crackle shrinks to a quarter unit and falls; smoke keeps its size and fades.
    const int crackle = mWorld.spawnAcidCrackle(*mWorld.effects().mSpraySet, Vector2(1, 2), Vector2(3, 3));
    // Must hold before the index is used: -1 cast to size_t would point far outside the array.
    ASSERT_GE(crackle, 0);
    const Kelvane::Particle& c = mWorld.effects().mSpraySet->mParticles[static_cast<size_t>(crackle)];
    EXPECT_EQ(c.mGrowToSize, Vector2(0.25f, 0.25f));
    EXPECT_TRUE(c.mGravity);
    EXPECT_EQ(c.mTextureIndex, 60);
    EXPECT_GE(c.mLifetime, 0.3f);
    EXPECT_LE(c.mLifetime, 0.6f);
    const int smoke = mWorld.spawnAcidSmoke(*mWorld.effects().mSmokeSet, Vector2(1, 2), 3.0f, 4.0f, Vector2(3, 3));
    const Kelvane::Particle& s = mWorld.effects().mSmokeSet->mParticles[static_cast<size_t>(smoke)];
    EXPECT_EQ(s.mSize, s.mGrowToSize);
    EXPECT_FALSE(s.mGravity);
    // Motion is kept as the difference between the position and the previous one, so this is a
    // rise of 0.025 a step.
    EXPECT_NEAR(s.mPosition.y - s.mPreviousPosition.y, 0.025f, 1e-6f);
    // A spray asked for without motion gets up to 0.1 a step on each axis.
    const int spray = mWorld._spawnVudadSpray(Vector2(0, 0), Vector2(0, 0));
    const Kelvane::Particle& w = mWorld.effects().mSpraySet->mParticles[static_cast<size_t>(spray)];
    EXPECT_LE(std::fabs(w.mPosition.x - w.mPreviousPosition.x), 0.1f);
    EXPECT_NE(w.mPosition, w.mPreviousPosition);
}

TEST_F(DecorationsFixture, ARingOfTenThePulsesOfAThrownSwitchAndSparklesOverIce)
{
    mWorld.levelObjects().mCollectibleRingPosition = Vector2(2, 2);
    // Runs down over two steps: nothing appears at the first, the ten particles at the second. It
    // then rests at -1, so the ring is not made again.
    mWorld.levelObjects().mCollectibleRingCountdown = 2.0f;
    const int before = live(mWorld.effects().mGeneralSet);
    mWorld.update(PhysicsUpdateRate);
    EXPECT_EQ(live(mWorld.effects().mGeneralSet), before);
    mWorld.update(PhysicsUpdateRate);
    EXPECT_EQ(live(mWorld.effects().mGeneralSet), before + 10);
    EXPECT_EQ(mWorld.levelObjects().mCollectibleRingCountdown, -1.0f);

    auto* lever = new Pondle::Switch(Vector2(0, 0), 0.0f, Vector2(1, 1));
    mWorld.levelObjects().mObjects.push_back(lever);
    mWorld.levelObjects().mSwitchPulses[lever] = World::SwitchAnimInfo();
    // Long enough for the finished entry to be erased from the map, yet short enough for the first
    // pulse to be alive when they are counted.
    for (int i = 0; i < 60; ++i)
        mWorld.update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld.levelObjects().mSwitchPulses.empty());
    // Three pulses, at the first step and after 1/3 s and 2/3 s; each lives 1.25 s.
    int pulses = 0;
    // The set also received the ring's particles, so pulses are told apart by their two textures,
    // and dead slots are skipped.
    for (const Kelvane::Particle& p : mWorld.effects().mGeneralSet->mParticles)
        pulses += p.mAlive && (p.mTextureIndex == 55 || p.mTextureIndex == 56) ? 1 : 0;
    EXPECT_EQ(pulses, 3);

    // With 200 ice cells every quarter second brings a sparkle (the chance is 1).
    for (int i = 0; i < 200; ++i)
        mWorld.terrain().mIceCells[GridCell(i % COLUMNS, i / COLUMNS)] = 1;
    const int sparkles = live(mWorld.effects().mSpraySet);
    // Each call passes the quarter second once. Four make 1.04 s, and the 0.04 s over is too
    // little for a fifth sparkle.
    for (int i = 0; i < 4; ++i)
        mWorld.postUpdate(0.26f);
    EXPECT_EQ(live(mWorld.effects().mSpraySet), sparkles + 4);
}
