// The decorations on their own, without a world: dots placed on a terrain, stepped, and the ambient effects of
// broken switches queued on a timeline of their own.

#include <gtest/gtest.h>

#include <cstdlib>

#include <GLTestFixture.h>
#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/Decorations.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/LevelObjects.h>
#include <Pondle/World/Terrain.h>

using Kelvane::Vector2;
using Pondle::GridCell;

namespace
{
    // Joins the decorations to real parts but no world, so a test decides itself when the
    // decorations are stepped and when the timeline runs.
    class DecorationsAlone : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            // A fixed seed gives each test the same sequence from std::rand.
            std::srand(3);
            mTerrain.createGrids(20, 10);
            // The smoke set is read straight from the effects below, so the sets have to be made
            // before a test begins.
            mEffects.createSets();
            mTimeline.reserve(10);
        }

        void TearDown() override
        {
            mTimeline.clearActions(); // its callbacks point at the decorations
            PondleTest::GLTestFixture::TearDown();
        }

        Pondle::Switch& addSwitch(bool broken)
        {
            auto* lever = new Pondle::Switch(Vector2(2, 2), 0.0f, Vector2(1, 1));
            lever->mBroken = broken;
            mObjects.mObjects.push_back(lever); // the level objects delete it
            return *lever;
        }

        Pondle::Terrain mTerrain{1.0f, 90};
        Pondle::Effects mEffects;
        Pondle::LevelObjects mObjects;
        Kelvane::ActionTimeline mTimeline;
        // Declared last because it is built from the four members above; it is also destroyed
        // first, while they still exist.
        Pondle::Decorations mDecorations{mTerrain, mEffects, mObjects, mTimeline};
    };
}

TEST_F(DecorationsAlone, EveryThirdCoalDotOfALevelGlowsWithAHaloAndItsGlowTurnsAfterTwoAndAHalfSeconds)
{
    mDecorations.loadLevelPictures();
    for (int x = 0; x < 6; ++x)
        mDecorations.placeCoalDot(GridCell(x, 0), Vector2(static_cast<float>(x), 0.0f));
    // The dots were placed in the order of x, so x is also each dot's count: 0 and 3 get the halo.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(mTerrain.mCoalDots[GridCell(x, 0)].halo, x % 3 == 0) << x;
    mDecorations.restart(); // a new level counts its dots afresh
    mDecorations.placeCoalDot(GridCell(7, 0), Vector2(7.0f, 0.0f));
    EXPECT_TRUE(mTerrain.mCoalDots[GridCell(7, 0)].halo);

    Pondle::CoalDot& dot = mTerrain.mCoalDots[GridCell(0, 0)];
    // Phase and direction are set by hand so that the times below count from a known start.
    dot.glowPhase = 0.0f;
    dot.glowRising = true;
    mDecorations.update(0.01f);
    EXPECT_NEAR(dot.colour.b, 148, 1) << "the ramp's first colour, pale, at the glow's start";
    for (int i = 0; i < 100; ++i)
        mDecorations.update(0.01f);
    EXPECT_LT(dot.colour.b, 100) << "towards the ramp's orange";
    // These steps bring the total to 2.51 s, just past the turn at 2.5 s; the 250 after them reach
    // 5.01 s, just past the next.
    for (int i = 0; i < 150; ++i)
        mDecorations.update(0.01f);
    EXPECT_FALSE(dot.glowRising);
    for (int i = 0; i < 250; ++i)
        mDecorations.update(0.01f);
    EXPECT_TRUE(dot.glowRising);
}

TEST_F(DecorationsAlone, OnlyABrokenSwitchSmokesAndEachRoundIsQueuedOnce)
{
    addSwitch(false);
    mDecorations.scheduleAmbientEffects();
    mTimeline.execute(0.51f);
    EXPECT_EQ(mEffects.mSmokeSet->mLiveCount, 0) << "a working switch gives no smoke";

    addSwitch(true);
    mDecorations.scheduleAmbientEffects();
    mDecorations.scheduleAmbientEffects(); // the rounds already queued are not queued again
    // Counted after both calls but before the timeline runs, so a round queued twice would show as
    // two more puffs instead of one.
    const int smoke = mEffects.mSmokeSet->mLiveCount;
    mTimeline.execute(0.51f);
    EXPECT_EQ(mEffects.mSmokeSet->mLiveCount, smoke + 1) << "one puff at the broken switch, which drives nothing";
}
