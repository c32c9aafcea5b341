/*
 * Exercises the contact callbacks and temperature changes that turn Pondle's fluids into one
 * another: cloud, cloud water, water, acid water, steam and ice. A test places particles straight
 * into the simulation, then either feeds chosen contact pairs to a World callback or runs one
 * fixed update, and reads the outcome from particle flags, live counts, cloud pools and effect
 * sets. cloudRow supplies a pool to the tests whose contacts need one. Two later tests check the
 * connected-body fill against a slow scan and the re-dealing of cloud sizes against a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::Cloud;
using Pondle::FluidParticle;
using Pondle::FluidReactions;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    using Pairs = std::vector<std::pair<FluidParticle*, FluidParticle*>>;

    // Contacts that chain a row of particles into one cloud.
    Pairs chain(const std::vector<FluidParticle*>& particles)
    {
        Pairs pairs;
        // Writing i + 1 < size() keeps an empty list from wrapping the unsigned count, as size() -
        // 1 would. Ten particles give nine contacts, a single one gives none.
        for (size_t i = 0; i + 1 < particles.size(); ++i)
            pairs.emplace_back(particles[i], particles[i + 1]);
        return pairs;
    }

    class ReactionsFixture : public WeatherFixture
    {
    protected:
        void SetUp() override
        {
            WeatherFixture::SetUp();
            // The pools are emptied after the base set-up, so the pool counts and indexes the
            // tests check start afresh.
            tracker().reset();
        }

        Pondle::CloudTracker& tracker() { return mWorld.weather().getCloudTracker(); }

        // A row of cloud particles made into one pool of this step.
        Cloud* cloudRow(int count, const Vector2& start)
        {
            // The count must be at least two: chain makes no pair from a single particle, and the
            // callback would have nothing to hand a pool to.
            const std::vector<FluidParticle*> particles = row(FT_Cloud, count, start, 1.0f);
            contacts(&World::_fluidCollisionCallback_CloudVsCloud, chain(particles));
            // The contacts link the whole row, so the first particle's pool stands for all of
            // them.
            return static_cast<Cloud*>(particles.front()->mPool);
        }

        int live(int type) { return mSim->getParticlesForFluid(type).mCount; }
    };
}

TEST_F(ReactionsFixture, CloudContactsHandOutPoolsAndTouchingPoolsMergeIntoTheLarger)
{
    Cloud* left = cloudRow(10, Vector2(-12.0f, 5.0f));
    Cloud* right = cloudRow(10, Vector2(2.0f, 5.0f));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left, right);
    // Each row is chained only within itself, so two pools come out, at indexes 0 and 1.
    EXPECT_EQ(tracker().mActiveCount, 2);
    EXPECT_EQ(tracker().mHighestPool, 1);

    // Equal sizes: the first particle's pool moves into the second's.
    contacts(&World::_fluidCollisionCallback_CloudVsCloud, {{left->mParticles.back(), right->mParticles.front()}});
    // The merge leaves 10 + 10 = 20 particles in one pool. The emptied one can still be read
    // through left because pools are slots of the tracker.
    EXPECT_EQ(tracker().mActiveCount, 1);
    EXPECT_EQ(right->mParticles.size(), 20u);
    EXPECT_FALSE(left->mActive);
    EXPECT_TRUE(left->mParticles.empty());

    // A lone particle's own record makes a pool of one.
    FluidParticle* lone = add(FT_Cloud, Vector2(0.0f, -8.0f));
    contacts(&World::_fluidCollisionCallback_CloudVsCloud, {{lone, lone}});
    ASSERT_NE(lone->mPool, nullptr);
    EXPECT_EQ(lone->mPool->mParticles.size(), 1u);
    EXPECT_EQ(tracker().mActiveCount, 2);
}

TEST_F(ReactionsFixture, ASteppedCloudTakesInTouchingCloudWaterAndRainsItsLowestDrop)
{
    // Three rows of six make the 18 cloud particles counted below. No callback is called by hand
    // here: one world update has to find the contacts, pool the cloud and take in the water.
    for (int y = 0; y < 3; ++y)
        row(FT_Cloud, 6, Vector2(-3.0f, 4.0f + static_cast<float>(y)), 1.0f);
    const std::vector<FluidParticle*> water = row(FT_CloudWater, 3, Vector2(-2.0f, 4.5f), 1.0f);
    // The middle drop starts lowest, so simply taking the first or last drop of the list would
    // give a wrong answer.
    water[1]->mPosition.y = 4.2f;
    mWorld.update(PhysicsUpdateRate);

    ASSERT_EQ(tracker().mActiveCount, 1);
    Cloud* active = nullptr;
    // mHighestPool is an index, not a count, so the loop includes it. The active pool need not sit
    // in slot 0.
    for (int i = 0; i <= tracker().mHighestPool; ++i)
        if (tracker().mPools[static_cast<size_t>(i)].mActive)
            active = &tracker().mPools[static_cast<size_t>(i)];
    ASSERT_NE(active, nullptr);
    Cloud& cloud = *active;
    EXPECT_EQ(cloud.mParticles.size(), 18u);
    EXPECT_TRUE(cloud.hasVudad());
    EXPECT_EQ(cloud.mVudad.size(), 3u);
    // The heights are read again because the update may have moved the drops from 4.5 and 4.2, and
    // before the next call takes one of them out.
    const float lowest = std::min({water[0]->mPosition.y, water[1]->mPosition.y, water[2]->mPosition.y});
    FluidParticle* drop = cloud.consumeLowestVudadParticle();
    ASSERT_NE(drop, nullptr);
    EXPECT_FLOAT_EQ(drop->mPosition.y, lowest);
}

TEST_F(ReactionsFixture, WaterEnteringACloudCondensesAtAThirdOfAUnitAStepUnlessThatCloudJustRainedIt)
{
    Cloud* rained = cloudRow(4, Vector2(-10.0f, 0.0f));
    Cloud* other = cloudRow(4, Vector2(5.0f, 0.0f));
    FluidParticle* fast = add(FT_Water, Vector2(-9.0f, 1.0f));
    // Speed is the difference between the two positions, so this drop falls one unit a step, well
    // above the 0.3 it is left with as cloud water.
    fast->mPreviousPosition = Vector2(-9.0f, 2.0f);
    FluidParticle* drop = add(FT_Water, Vector2(-8.0f, 1.0f));
    // The timer ties the drop to the cloud it rained from, so contact with that cloud is refused
    // while another cloud may still take it.
    mWorld.fluidReactions().mNoReabsorbTimers[drop] = World::NoReabsorbData{2.0f, rained};
    const int spraysBefore = mWorld.effects().mSpraySet->mLiveCount;

    contacts(&World::_fluidCollisionCallback_VudadVsCloud,
             {{fast, rained->mParticles[0]}, {drop, rained->mParticles[1]}});
    EXPECT_FALSE(fast->mAlive);
    EXPECT_TRUE(drop->mAlive);
    EXPECT_EQ(live(FT_CloudWater), 1);
    // Read before the next contact puts a second particle into the same set.
    const FluidParticle& made = mSim->getParticlesForFluid(FT_CloudWater).at(0);
    EXPECT_NEAR((made.mPosition - made.mPreviousPosition).length(), 0.3f, 1e-3f);
    EXPECT_EQ(mWorld.effects().mSpraySet->mLiveCount, spraysBefore + 1);

    // Another cloud takes it.
    contacts(&World::_fluidCollisionCallback_VudadVsCloud, {{drop, other->mParticles[0]}});
    EXPECT_FALSE(drop->mAlive);
    EXPECT_EQ(live(FT_CloudWater), 2);
    EXPECT_TRUE(mWorld.fluidReactions().mNoReabsorbTimers.empty()); // the removal forgot the timer
}

TEST_F(ReactionsFixture, AcidBurnsTwoCloudParticlesAndGoesWhileEveryHitIsCounted)
{
    Cloud* cloud = cloudRow(3, Vector2(0.0f, 0.0f));
    FluidParticle* acid = add(FT_AcidWater, Vector2(1.0f, -1.0f));
    // A target of 99 lies far above the few hits made here, so reaching it cannot disturb the
    // counts.
    mWorld.fluidReactions().mAcidKillTarget = 99;
    contacts(&World::_fluidCollisionCallback_AcidVsCloud,
             {{acid, cloud->mParticles[0]}, {acid, cloud->mParticles[1]}, {acid, cloud->mParticles[2]}});
    EXPECT_TRUE(mWorld.mAcidTouchedCloud);
    EXPECT_TRUE(mWorld.sounds().mAcidCloudSoundWanted);
    EXPECT_TRUE(cloud->isBurning());
    for (FluidParticle* p : cloud->mParticles)
        EXPECT_TRUE(p->mKilledByAcid);
    // The acid is spent, yet the third pair of the same batch still counts: hits, kills and smoke
    // puffs each reach 3.
    EXPECT_FALSE(acid->mAlive);
    EXPECT_EQ(acid->mAcidHits, 3);
    EXPECT_EQ(mWorld.fluidReactions().mAcidKillCount, 3);
    EXPECT_EQ(mWorld.effects().mSmokeSet->mLiveCount, 3);

    // Acid meeting held cloud water hides it and counts the same way.
    FluidParticle* held = add(FT_CloudWater, Vector2(0.0f, 0.5f));
    FluidParticle* acid2 = add(FT_AcidWater, Vector2(0.0f, 1.0f));
    contacts(&World::_fluidCollisionCallback_CloudVudadVsAcid, {{held, acid2}, {held, acid2}});
    EXPECT_TRUE(held->mKilledByAcid);
    // The same pair is given twice and counts once. A single hit leaves this acid alive, unlike
    // the first one.
    EXPECT_EQ(acid2->mAcidHits, 1);
    EXPECT_TRUE(acid2->mAlive);
}

TEST_F(ReactionsFixture, BurntCloudGoesWithTheWaterInItsCellOnceAcidNoLongerTouchesIt)
{
    const std::vector<FluidParticle*> clouds = row(FT_Cloud, 3, Vector2(0.0f, 0.0f), 1.0f);
    // This drop shares the burnt particle's position and therefore its cell. The other one is far
    // away and must survive.
    FluidParticle* water = add(FT_CloudWater, clouds[0]->mPosition);
    FluidParticle* elsewhere = add(FT_CloudWater, Vector2(-10.0f, -8.0f));
    // The mark is set by hand with no acid in the world, so the update meets a burnt particle that
    // nothing touches any more.
    clouds[0]->mKilledByAcid = true;
    mWorld.update(PhysicsUpdateRate);
    EXPECT_FALSE(clouds[0]->mAlive);
    EXPECT_TRUE(clouds[1]->mAlive);
    EXPECT_FALSE(water->mAlive);
    EXPECT_TRUE(elsewhere->mAlive);
}

TEST_F(ReactionsFixture, WaterTouchingAcidWaterTurnsToAcidWithSmokeAndASpark)
{
    FluidParticle* water = add(FT_Water, Vector2(0.0f, 0.0f));
    FluidParticle* acid = add(FT_AcidWater, Vector2(0.5f, 0.0f));
    contacts(&World::_fluidCollisionCallback_VudadVsAcidVudad, {{water, acid}});
    // One water and one acid become two acids: the drop is converted, not lost.
    EXPECT_EQ(live(FT_Water), 0);
    EXPECT_EQ(live(FT_AcidWater), 2);
    // The reaction clears this flag. WorldLoopSoundsTest shows fixed steps setting it again after
    // about a second.
    EXPECT_FALSE(mWorld.sounds().mAcidSoundReady);
    EXPECT_EQ(mWorld.effects().mSmokeSet->mLiveCount, 1);
    EXPECT_EQ(mWorld.effects().mSpraySet->mLiveCount, 1);
}

TEST_F(ReactionsFixture, ColdFreezesWaterIntoIceAndCondensesSteamHeatBoilsWater)
{
    const std::vector<FluidParticle*> pond = row(FT_Water, 5, Vector2(-4.0f, -4.0f), 0.8f);
    add(FT_Water, Vector2(10.0f, 8.0f)); // not connected
    // The change spreads from drop to neighbouring drop, so starting at the first reaches all five
    // and the return value counts them.
    EXPECT_EQ(mWorld.changePoolTemperature(*pond[0], FluidReactions::TC_Cool, 1.0f), 5);
    EXPECT_EQ(live(FT_Water), 1);
    int ice = 0;
    for (int i = 0; i < mWorld.getMaterialGrid()->getCount(); ++i)
        ice += (*mWorld.getMaterialGrid())[i].material == MT_Ice ? 1 : 0;
    // Each drop freezes more than its own cell on average. The upper limit of 45 is nine cells for
    // each of the five drops, with no overlap.
    EXPECT_GT(ice, 5);
    EXPECT_LE(ice, 45);
    EXPECT_FALSE(mWorld.terrain().mIceCells.empty());
    EXPECT_GT(mWorld.effects().mGeneralSet->mLiveCount, 0);

    const std::vector<FluidParticle*> steam = row(FT_Steam, 4, Vector2(-4.0f, 6.0f), 1.0f);
    // One warmer particle must condense with the rest: a different temperature does not split the
    // body.
    steam[2]->mTemperature = 5.0f;
    EXPECT_EQ(mWorld.changePoolTemperature(*steam[0], FluidReactions::TC_Cool, 1.0f), 4);
    EXPECT_EQ(live(FT_Steam), 0);
    // One drop was left from the pond and four came from steam, 1 + 4 = 5.
    EXPECT_EQ(live(FT_Water), 5);

    FluidParticle* kettle = add(FT_Water, Vector2(-4.0f, 0.0f));
    add(FT_Water, Vector2(-3.0f, 0.0f));
    // The two new drops bring the water to 7, and boiling both leaves the 5 checked at the end.
    EXPECT_EQ(mWorld.changePoolTemperature(*kettle, FluidReactions::TC_Heat, 1.0f), 2);
    EXPECT_EQ(live(FT_Steam), 2);

    FluidParticle* warm = &mSim->getParticlesForFluid(FT_Water).at(0);
    warm->mTemperature = 3.0f;
    // A reset clears the stored temperature and converts nothing, so the count of water stays the
    // same.
    mWorld.changePoolTemperature(*warm, FluidReactions::TC_Reset, 1.0f);
    EXPECT_EQ(warm->mTemperature, 0.0f);
    EXPECT_EQ(live(FT_Water), 5);
}

TEST_F(ReactionsFixture, HeatNeverCrossesSolidGroundFartherThanTwoCells)
{
    // A rock column at x = 20 between two bodies of water 2.4 units apart (beyond two cells of 0.8).
    for (int y = 0; y < ROWS; ++y)
        rock(20, y);
    const Vector2 wall = mWorld.getGrid()->getCellPos(Pondle::GridCell(20, 15));
    FluidParticle* left = add(FT_Water, wall - Vector2(1.2f, 0.0f));
    FluidParticle* right = add(FT_Water, wall + Vector2(1.2f, 0.0f));
    // The factor of 2.0 doubles the reach used for neighbours, yet a return of 1 shows that the
    // starting drop alone was heated.
    EXPECT_EQ(mWorld.changePoolTemperature(*left, FluidReactions::TC_Heat, 2.0f), 1);
    EXPECT_TRUE(right->mAlive);
    EXPECT_EQ(live(FT_Steam), 1);
}

TEST_F(ReactionsFixture, TheConnectedBodyIsExactlyWhatAScanOfEverySlotFinds)
{
    // Four rock cells give the ground check something to block, so both fills have to respect
    // terrain as well as distance.
    for (int y = 8; y < 12; ++y)
        rock(12, y);
    // The drops are spread over x from -14 to 14 and y from -10 to 10: the remainder runs from 0
    // to 10000, and 0.0028 * 10000 = 28.
    for (int i = 0; i < 300; ++i)
        add(FT_Water, Vector2(-14.0f + 0.0028f * static_cast<float>(std::rand() % 10001),
                              -10.0f + 0.002f * static_cast<float>(std::rand() % 10001)));
    Pondle::FluidParticleSet& set = mSim->getParticlesForFluid(FT_Water);
    for (float factor : {0.3f, 0.6f, 1.0f})
    {
        FluidParticle& start = set.at(17);
        std::vector<FluidParticle*> fill;
        mWorld._addParticleAndNeighbors(start, factor, fill, set, mWorld.getMaterialGrid());

        // The plain flood fill: every slot against every member.
        const float r2 = (start.mSize * factor) * (start.mSize * factor);
        std::vector<FluidParticle*> scan{&start};
        // The list grows while it is walked, so it is indexed rather than iterated, as push_back
        // may move its storage. The walk ends once the last member adds nobody.
        for (size_t m = 0; m < scan.size(); ++m)
            for (int j = 0; j <= set.mHighestIndex; ++j)
            {
                FluidParticle* q = &set.at(j);
                // The search through scan keeps each slot in the list once. Without it two
                // neighbours would go on adding each other without end.
                if (q->mAlive && q != scan[m] && std::find(scan.begin(), scan.end(), q) == scan.end() &&
                    mWorld.isParticleNeighboring(mWorld.getMaterialGrid(), *q, *scan[m], r2))
                    scan.push_back(q);
            }
        // Vectors compare element by element, so the fill must find the particles in the same
        // order, not merely the same particles.
        EXPECT_EQ(fill, scan) << "factor " << factor;
        // A body of one would match without testing any neighbour.
        EXPECT_GT(fill.size(), 1u);
    }
}

// One row of the re-dealing table. The foreign-size case also leaves expected empty, although it
// does change, and is checked by counts instead.
struct RedistributionCase
{
    // Besides labelling failures, this text picks the kind of check: the loop compares it with a
    // literal, so both must be changed together.
    const char* name;
    std::vector<float> sizes; ///< target scale of each particle, in list order
    bool force;
    std::vector<float> expected; ///< empty: left alone
};

// The mix is four tenths of size 3, five tenths of size 4 and one tenth of size 6. Ten particles
// come out as 4, 5 and 1, and twenty as 8, 10 and 2.
TEST_F(ReactionsFixture, LargeCloudsAreReDealtToTheMixOfThreeSizes)
{
    // Expands runs of count and size in order, so {{2, 3.0f}, {1, 4.0f}} becomes 3, 3, 4.
    const auto repeat = [](std::initializer_list<std::pair<int, float>> runs) {
        std::vector<float> sizes;
        for (const auto& run : runs)
            sizes.insert(sizes.end(), static_cast<size_t>(run.first), run.second);
        return sizes;
    };
    // Against 8, 10 and 2, the counts 4, 12 and 4 are off by 4, 2 and 2 and stay, while 2, 14 and
    // 4 are off by 6, 4 and 2. There the first ten 4s and the first two 6s keep their size, and
    // the surplus behind them turns to 3.
    const RedistributionCase cases[] = {
        {"nine particles are too few", repeat({{9, 5.0f}}), false, {}},
        {"four, twelve and four is close enough", repeat({{4, 3.0f}, {12, 4.0f}, {4, 6.0f}}), false, {}},
        {"ten of a foreign size", repeat({{10, 5.0f}}), false, {}},
        {"two, fourteen and four: the misfits become size 3", repeat({{2, 3.0f}, {14, 4.0f}, {4, 6.0f}}), false,
         repeat({{2, 3.0f}, {10, 4.0f}, {4, 3.0f}, {2, 6.0f}, {2, 3.0f}})},
    };
    for (const RedistributionCase& c : cases)
    {
        tracker().reset();
        Cloud* pool = tracker().takeNextPool();
        std::vector<FluidParticle*> particles = row(FT_Cloud, static_cast<int>(c.sizes.size()), Vector2(-12, 0), 1.0f);
        for (size_t i = 0; i < particles.size(); ++i)
        {
            particles[i]->mTargetScale = Vector2(c.sizes[i], c.sizes[i]);
            // Particles join the pool directly, in row order, so the expected lists can be
            // compared position by position.
            pool->addCloudParticle(particles[i]);
        }
        mWorld.redistributeCloudPoolSizes(c.force);
        std::vector<float> after;
        for (FluidParticle* p : particles)
            after.push_back(p->mTargetScale.x);
        if (std::string(c.name) == "ten of a foreign size")
        {
            // Only the counts are compared here, so the test does not fix which particle gets
            // which size.
            EXPECT_EQ(std::count(after.begin(), after.end(), 3.0f), 4) << c.name;
            EXPECT_EQ(std::count(after.begin(), after.end(), 4.0f), 5) << c.name;
            EXPECT_EQ(std::count(after.begin(), after.end(), 6.0f), 1) << c.name;
            // The target size follows the new scale times 0.8: a scale of 4 gives 3.2.
            EXPECT_FLOAT_EQ(particles[0]->mTargetSize, 0.8f * after[0]) << c.name;
        }
        else
            EXPECT_EQ(after, c.expected.empty() ? c.sizes : c.expected) << c.name;
        // Takes this case's particles out of the simulation so that they do not add to the next
        // case.
        for (FluidParticle* p : particles)
            mSim->removeParticle(*p);
    }
}
