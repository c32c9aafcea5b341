/*
 * Drives small fluid simulations and checks what a few steps or direct calls leave behind: which
 * particles pair and how strongly, which contacts reach a callback, and what happens when the pair
 * list or a fluid's pool is full. Tests build a world through makeSimulation, place particles by
 * hand with add, and call update before reading pairs, contact records or cell lists. Each test,
 * or each row of its table, has a new simulation, so particle ids start again at 0 and no state
 * carries over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <FluidScenes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Fluids/FluidPool.h>
#include <Pondle/Fluids/FluidSimulation.h>

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidSimulation;
using namespace PondleConstants;

namespace
{
    const float STEP = 1.0f / 60.0f;

    // The caller owns the result; the tests here put it into a unique_ptr at once. perFluid is the
    // room in each fluid's own pool: with 2, the conversion test can fill the steam pool while
    // water still has a slot free.
    FluidSimulation* makeSimulation(int perFluid = 400)
    {
        // A width of 72 puts the left edge at -36, which the column numbers in
        // CellPlacementAndQueries rely on.
        const PondleTest::FluidBox box = PondleTest::fluidBox(72.0f, 96.0f);
        return new FluidSimulation(perFluid, box.sim, box.level);
    }

    // Takes the mass from the fluid's description, so a particle weighs what its type prescribes.
    // The tests keep the returned pointer and read the particle through it after update.
    FluidParticle* add(FluidSimulation& sim, int type, const Vector2& pos)
    {
        return sim.addParticle(type, sim.getDescription(type).mMass, pos, 0.0f);
    }

    // The contacts that reach a behaviour's callback, copied out of the step.
    struct RecordedContacts
    {
        // Copies, because the simulation empties the behaviour's own mRecords after the callback.
        std::vector<FluidSimulation::FluidCollisionRecord> records;
        void received(void* behavior)
        {
            // The callback passes the behaviour itself as an untyped pointer, so this method may
            // only be bound to a CollisionBehavior. Appending keeps the records of earlier calls.
            const auto* b = static_cast<FluidSimulation::CollisionBehavior*>(behavior);
            records.insert(records.end(), b->mRecords.begin(), b->mRecords.end());
        }
    };
}

// One row for two particles lying on the x axis. The distance and weight are checked only where a
// pair is expected.
struct FluidPairCase
{
    const char* name;
    int first;
    int second;
    // The cut-off is given in this form as well: 6.25 is the square of the 2.5 reach.
    float distanceSquared;
    bool pair;
    float distance;     // the bit-level root of the squared distance
    // One minus distance / 2.5, but not below 0: a distance of 1.5 gives 1 - 0.6 = 0.4, while 2.55
    // would give -0.02 and so becomes 0.
    float weight;
};

TEST(FluidSimulationTest, PairsFollowTheFluidRulesTheCutOffAndTheBitLevelRoot)
{
    const FluidPairCase cases[] = {
        {"water 1 apart", FT_Water, FT_Water, 1.0f, true, 1.0f, 0.6f},
        {"water at squared distance 2: the root reads 1.5", FT_Water, FT_Water, 2.0f, true, 1.5f, 0.4f},
        {"water at squared distance 1.5625", FT_Water, FT_Water, 1.5625f, true, 1.28125f, 0.4875f},
        {"water at squared distance 4: exact", FT_Water, FT_Water, 4.0f, true, 2.0f, 0.2f},
        {"just inside the cut-off: q clamps to 0", FT_Water, FT_Water, 6.2f, true, 2.55f, 0.0f},
        {"at the cut-off", FT_Water, FT_Water, 6.25f, false, 0.0f, 0.0f},
        {"steam never meets water", FT_Steam, FT_Water, 1.0f, false, 0.0f, 0.0f},
        {"cloud water never meets water", FT_CloudWater, FT_Water, 1.0f, false, 0.0f, 0.0f},
        {"water only touches clouds", FT_Water, FT_Cloud, 1.0f, false, 0.0f, 0.0f},
        {"cloud water only touches acid", FT_CloudWater, FT_AcidWater, 1.0f, false, 0.0f, 0.0f},
        {"water and acid mix", FT_Water, FT_AcidWater, 1.0f, true, 1.0f, 0.6f},
        {"steam and cloud mix", FT_Steam, FT_Cloud, 1.0f, true, 1.0f, 0.6f},
        {"clouds pair", FT_Cloud, FT_Cloud, 1.0f, true, 1.0f, 0.6f},
    };
    for (const FluidPairCase& c : cases)
    {
        std::unique_ptr<FluidSimulation> sim(makeSimulation());
        FluidParticle* a = add(*sim, c.first, Vector2(0.0f, 0.0f));
        FluidParticle* b = add(*sim, c.second, Vector2(std::sqrt(c.distanceSquared), 0.0f));
        b->mPosition.x = std::sqrt(c.distanceSquared);
        // Place b so that the squared distance is exactly the case's.
        while (b->mPosition.x * b->mPosition.x < c.distanceSquared)
            b->mPosition.x = std::nextafter(b->mPosition.x, 10.0f);
        // The climb can stop a float too high, so this steps back down until the square no longer
        // exceeds the case's value. Next to the cut-off a single rounding step decides whether
        // there is a pair.
        while (b->mPosition.x * b->mPosition.x > c.distanceSquared)
            b->mPosition.x = std::nextafter(b->mPosition.x, 0.0f);
        // Moving b by hand leaves its previous position behind, and the step would take the gap
        // between the two for velocity.
        b->mPreviousPosition = b->mPosition;
        // Saved now, because update moves the particles.
        const float offset = b->mPosition.x;
        sim->update(STEP);
        ASSERT_EQ(sim->getPairCount(), c.pair ? 1 : 0) << c.name;
        if (!c.pair)
        {
            // Two particles that may not pair must not add to the density either.
            EXPECT_EQ(a->mDensity, 0.0f) << c.name;
            continue;
        }
        const Pondle::FluidPair pair = sim->getPair(0);
        // The pair's first end is the particle whose fluid has the lower number, or the one added
        // first when both are the same fluid. The direction points from a to b, which is why the
        // sign of the offset flips further down.
        EXPECT_EQ(pair.a, c.first <= c.second ? a : b) << c.name;
        EXPECT_NEAR(pair.mDistance, c.distance, 0.005f) << c.name;
        EXPECT_NEAR(pair.mWeight, c.weight, 0.002f) << c.name;
        // Density takes the square of the weight and near density its cube: one neighbour at
        // weight 0.6 gives 0.36 and 0.216.
        EXPECT_FLOAT_EQ(a->mDensity, pair.mWeight * pair.mWeight) << c.name;
        EXPECT_FLOAT_EQ(b->mNearDensity, pair.mWeight * pair.mWeight * pair.mWeight) << c.name;
        // The offset divided by the approximate root: not quite a unit vector.
        EXPECT_FLOAT_EQ(pair.mDirection.x * pair.mDistance, (c.first <= c.second ? 1.0f : -1.0f) * offset)
            << c.name;
    }
}

struct FluidContactCase
{
    const char* name;
    int first;
    int second;
    std::vector<Vector2> others; // positions of `second` particles around a `first` particle at the origin
    // The total over all particles in the step, not a count for each one.
    int records;
};

// Contacts follow rules of their own: water and clouds never pair, yet water records a cloud
// closer than 2.25. Water near two clouds stops at one record, while cloud water records both acid
// particles.
TEST(FluidSimulationTest, ContactsReachTheirBehaviourOncePerParticleUnlessTheKindRecordsMany)
{
    const FluidContactCase cases[] = {
        {"water under 2.25 from a cloud", FT_Water, FT_Cloud, {Vector2(2.0f, 0.0f)}, 1},
        {"water at 2.3 from a cloud", FT_Water, FT_Cloud, {Vector2(2.3f, 0.0f)}, 0},
        {"water near two clouds records once", FT_Water, FT_Cloud, {Vector2(1.0f, 0.0f), Vector2(-1.0f, 0.0f)}, 1},
        {"cloud water near two acids records both", FT_CloudWater, FT_AcidWater,
         {Vector2(1.0f, 0.0f), Vector2(-1.0f, 0.0f)}, 2},
        {"a lone cloud reports itself", FT_Cloud, FT_Cloud, {}, 1},
        // Two clouds 2.4 apart, within their radius 2.5: the first records the contact; the second, whose only
        // neighbour was seen from the lower id, reports itself.
        {"clouds within their radius", FT_Cloud, FT_Cloud, {Vector2(2.4f, 0.0f)}, 2},
    };
    for (const FluidContactCase& c : cases)
    {
        std::unique_ptr<FluidSimulation> sim(makeSimulation());
        RecordedContacts contacts;
        auto* behavior = new FluidSimulation::CollisionBehavior();
        // The callback writes into contacts itself, which therefore has to live through the
        // update.
        behavior->mCallback = Kelvane::CreateMemberCallbackPtr(contacts, &RecordedContacts::received);
        sim->addCollisionBehavior(c.first, c.second, behavior);
        // Added first, so it has the lowest id of its fluid and is the particle named as a in the
        // first record, even when the others are clouds too.
        FluidParticle* self = add(*sim, c.first, Vector2());
        for (const Vector2& position : c.others)
            add(*sim, c.second, position);
        sim->update(STEP);
        ASSERT_EQ(static_cast<int>(contacts.records.size()), c.records) << c.name;
        EXPECT_TRUE(behavior->mRecords.empty()) << c.name << ": records are emptied after the callback";
        // Rows that expect no record have no element to look at; for the others the assertion on
        // the size makes index 0 valid.
        if (c.records > 0)
        {
            EXPECT_EQ(contacts.records[0].a, self) << c.name;
            if (c.others.empty())
            {
                EXPECT_EQ(contacts.records[0].b, self) << c.name;
            }
        }
    }
}

// A lone water particle is the probe: when the pair list is full, it must stay exactly where it
// was put. Forty steam particles can make at most 40 x 39 / 2 = 780 pairs, so the other case stays
// far below the cap.
TEST(FluidSimulationTest, ThePairCapEndsTheDensityPassAndWithItGravity)
{
    struct CapCase
    {
        int steam;
        bool capped;
    };
    for (const CapCase c : {CapCase{40, false}, CapCase{1500, true}})
    {
        // The default of 400 per fluid would not hold 1,500 steam particles.
        std::unique_ptr<FluidSimulation> sim(makeSimulation(2000));
        // Steam is scanned first; packed tight, 1,500 of them make far more than 20,000 pairs.
        PondleTest::addBlock(*sim, FT_Steam, c.steam, 40, 0.25f, Vector2(-5.0f, -10.0f));
        // Far from the steam, and of a fluid that does not pair with it, so gravity alone can move
        // it in this step.
        FluidParticle* lone = add(*sim, FT_Water, Vector2(20.0f, 30.0f));
        sim->update(STEP);
        if (c.capped)
        {
            EXPECT_EQ(sim->getPairCount(), FluidSimulation::MAX_PAIRS);
            EXPECT_EQ(lone->mPosition, Vector2(20.0f, 30.0f)) << "no gravity past the cap";
        }
        else
        {
            EXPECT_LT(sim->getPairCount(), FluidSimulation::MAX_PAIRS);
            EXPECT_LT(lone->mPosition.y, 30.0f);
        }
    }
}

// Partners are given out when a particle is added and taken back when it is removed, so no step is
// run here. Clouds get one for every 30 ids and acid water one for every 4.
TEST(FluidSimulationTest, PartnerDecorationsGoToEveryNthAcidAndCloudParticleOnly)
{
    std::unique_ptr<FluidSimulation> sim(makeSimulation());
    for (int i = 0; i < 61; ++i)
        add(*sim, FT_Cloud, Vector2(static_cast<float>(i % 10) * 3.0f, static_cast<float>(i / 10) * 3.0f));
    for (int i = 0; i < 9; ++i)
        add(*sim, FT_AcidWater, Vector2(-30.0f, static_cast<float>(i)));
    // Water and steam are here to show that they raise neither count.
    for (int i = 0; i < 20; ++i)
        add(*sim, FT_Water, Vector2(-20.0f, static_cast<float>(i)));
    for (int i = 0; i < 20; ++i)
        add(*sim, FT_Steam, Vector2(-25.0f, static_cast<float>(i)));
    EXPECT_EQ(sim->getCloudDecorations().mLiveCount, 3);  // ids 0, 30, 60
    EXPECT_EQ(sim->getAcidDecorations().mLiveCount, 3);   // ids 0, 4, 8
    EXPECT_EQ(sim->getCloudDecorations().mParticles[0].mAlphaFactor, 0.0f) << "cloud partners fade in";

    // Id 4 has a partner, which must go with it. Id 5, removed next, has none, so the count stays
    // at 2.
    sim->removeParticle(sim->getParticlesForFluid(FT_AcidWater).at(4));
    EXPECT_EQ(sim->getAcidDecorations().mLiveCount, 2);
    sim->removeParticle(sim->getParticlesForFluid(FT_AcidWater).at(5)); // no partner
    EXPECT_EQ(sim->getAcidDecorations().mLiveCount, 2);
}

// Two slots per fluid are enough to see both outcomes: the first conversion finds room, and the
// second meets a steam pool holding one converted and one added particle.
TEST(FluidSimulationTest, ConversionKeepsThePlaceAndAFullTargetPoolTurnsItIntoARemoval)
{
    std::unique_ptr<FluidSimulation> sim(makeSimulation(2));
    FluidParticle* water = add(*sim, FT_Water, Vector2(1.0f, 2.0f));
    water->mTemperature = 3.0f;
    // The step enters the particle in a grid cell, so the conversion has a list entry to replace.
    sim->update(STEP);
    // Copied before the conversion, which gives up the water particle's slot.
    const Vector2 position = water->mPosition;
    sim->changeParticleToFluidType(*water, FT_Steam);
    EXPECT_EQ(sim->getParticlesForFluid(FT_Water).mCount, 0);
    ASSERT_EQ(sim->getParticlesForFluid(FT_Steam).mCount, 1);
    const FluidParticle& steam = sim->getParticlesForFluid(FT_Steam).at(0);
    EXPECT_EQ(steam.mPosition, position);
    EXPECT_EQ(steam.mTemperature, 3.0f);
    EXPECT_EQ(steam.mMass, 0.25f);
    // The list holds exactly one entry: the water particle has left it and the steam particle has
    // joined it without another step.
    EXPECT_EQ(sim->getParticleListForFluidCellIndex(steam.mGridCellIndex),
              std::vector<FluidParticle*>{&sim->getParticlesForFluid(FT_Steam).at(0)});

    add(*sim, FT_Steam, Vector2(5.0f, 5.0f));
    FluidParticle* last = add(*sim, FT_Water, Vector2(-5.0f, 5.0f));
    sim->update(STEP);
    // Read while the particle is still live. After the failed conversion its cell must be empty,
    // with no pointer left to the released slot.
    const uint32_t cell = last->mGridCellIndex;
    sim->changeParticleToFluidType(*last, FT_Steam);
    EXPECT_EQ(sim->getParticlesForFluid(FT_Water).mCount, 0);
    EXPECT_EQ(sim->getParticlesForFluid(FT_Steam).mCount, 2);
    EXPECT_TRUE(sim->getParticleListForFluidCellIndex(cell).empty());
}

// The third cloud is not in the pool and must survive. The call returns the number of particles
// removed, which is 0 for an empty pool.
TEST(FluidSimulationTest, KillingAPoolRemovesItsParticles)
{
    std::unique_ptr<FluidSimulation> sim(makeSimulation());
    Pondle::FluidPool pool;
    pool.mParticles.push_back(add(*sim, FT_Cloud, Vector2(0, 0)));
    pool.mParticles.push_back(add(*sim, FT_Cloud, Vector2(5, 0)));
    add(*sim, FT_Cloud, Vector2(10, 0));
    EXPECT_EQ(sim->killFluidPool(&pool), 2);
    EXPECT_EQ(sim->getParticlesForFluid(FT_Cloud).mCount, 1);
    Pondle::FluidPool empty;
    EXPECT_EQ(sim->killFluidPool(&empty), 0);
}

TEST(FluidSimulationTest, AHoldWithFactorZeroKeepsAParticleStillForItsSteps)
{
    std::unique_ptr<FluidSimulation> sim(makeSimulation());
    FluidParticle* cloud = add(*sim, FT_Cloud, Vector2(0, 0));
    // Velocity is the gap to the previous position: one unit per step, or 60 units a second.
    cloud->mPreviousPosition = Vector2(-1.0f, 0.0f); // launched to the right
    sim->addHoldEntry(*cloud, 0.0f, 30);
    for (int i = 0; i < 30; ++i)
    {
        sim->update(STEP);
        // Equal positions mean that the step passes no velocity on to the next one.
        EXPECT_EQ(cloud->mPreviousPosition, cloud->mPosition) << "step " << i;
    }
    const Vector2 held = cloud->mPosition;
    // Pushes the cloud again, by half a unit per step. The 30 held steps are used up, so this one
    // must let it move.
    cloud->mPreviousPosition = held - Vector2(0.5f, 0.0f);
    sim->update(STEP);
    EXPECT_GT(cloud->mPosition.x, held.x) << "the hold has ended";
}

TEST(FluidSimulationTest, CellPlacementAndQueries)
{
    std::unique_ptr<FluidSimulation> sim(makeSimulation());
    // A particle that starts in cell 0 (the simulation's top-left corner) is listed there too.
    const Vector2 corner = sim->getGrid().getCellPos(Pondle::GridCell(0, 0));
    FluidParticle* cornerCloud = add(*sim, FT_Cloud, corner);
    add(*sim, FT_Water, Vector2(0.0f, 0.0f));
    sim->update(STEP);
    EXPECT_EQ(sim->getParticleListForFluidCellIndex(0), std::vector<FluidParticle*>{cornerCloud});
    EXPECT_TRUE(sim->positionInFluid(corner));
    // Water was added at this very point, so its presence does not make the query true, while the
    // cloud at the corner does.
    EXPECT_FALSE(sim->positionInFluid(Vector2(0.0f, 0.0f)));

    Pondle::GridCell low;
    Pondle::GridCell high;
    // The box is given with its left and right ends swapped; the cells must still come out low to
    // high on both axes.
    sim->getBoundaryFluidCellsForAABB(Kelvane::AABB(Vector2(5.0f, -5.0f), Vector2(-5.0f, 5.0f)), low, high);
    EXPECT_LE(low.x, high.x);
    EXPECT_LE(low.y, high.y);
    EXPECT_EQ(high.x - low.x, 3); // x from -5 to 5 over cells of 4 starting at -36: columns 7 to 10
}
