/*
 * Checks the fixed pool that particles are taken from, the integration step over it, and the
 * easing of a single particle's size and scale. The pool cases run short scripts of adds and
 * removes against a set of four slots, then compare the highest live index and the live count. The
 * set must be given its size by initParticles before anything is added, and a particle's mId is
 * the slot it sits in.
 */
#include <gtest/gtest.h>

#include <vector>

#include <Pondle/Fluids/FluidParticleSet.h>

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidParticleSet;

namespace
{
    FluidParticle* addAt(FluidParticleSet& set, float x)
    {
        return set.addParticle(2, 2.0f, Vector2(x, 0.0f), Vector2(1.0f, 1.0f));
    }
}

// 'a' adds a particle and expects its slot (-1: the pool is full); 'r' removes the particle in the slot.
struct PoolOp
{
    char kind;
    int slot;
};

// highestAfter is an index and countAfter a number of particles, so they move apart when there are
// gaps: adding 0 and 1 and then removing 0 leaves highest 1 and count 1.
struct PoolScriptCase
{
    const char* name;
    std::vector<PoolOp> script;
    int highestAfter;
    int countAfter;
};

TEST(FluidParticleSetTest, SlotsAreReusedFirstAndTheHighestIndexFollowsTheLiveSlots)
{
    // Fresh slots come out in rising order and freed ones go on top, last in first out: after
    // freeing 0 and then 1, the next two adds get 1 and then 0.
    const PoolScriptCase cases[] = {
        {"one particle removed leaves slot 0 highest and reuses it", {{'a', 0}, {'r', 0}, {'a', 0}}, 0, 1},
        {"removing the top slot drops past dead slots below",
         {{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'r', 1}, {'r', 2}, {'r', 3}}, 0, 1},
        {"removing the top slot stops at the next live one",
         {{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'r', 2}, {'r', 3}}, 1, 2},
        {"a freed slot is handed out before never-used ones",
         {{'a', 0}, {'a', 1}, {'a', 2}, {'r', 1}, {'a', 1}, {'a', 3}}, 3, 4},
        {"the latest freed slot goes first", {{'a', 0}, {'a', 1}, {'a', 2}, {'r', 0}, {'r', 1}, {'a', 1}, {'a', 0}}, 2, 3},
        {"a full pool refuses", {{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'a', -1}}, 3, 4},
        {"removing slot 0 keeps the highest index", {{'a', 0}, {'a', 1}, {'r', 0}}, 1, 1},
    };
    for (const PoolScriptCase& c : cases)
    {
        FluidParticleSet set;
        set.initParticles(4);
        for (const PoolOp& op : c.script)
        {
            if (op.kind == 'r')
            {
                set.removeParticle(set.at(op.slot));
                continue;
            }
            FluidParticle* p = addAt(set, 1.0f);
            // The null check comes before mId is read, so a refused add is reported under its case
            // name instead of crashing the run.
            if (op.slot < 0)
                EXPECT_EQ(p, nullptr) << c.name;
            else if (p == nullptr)
                ADD_FAILURE() << c.name << ": no slot for " << op.slot;
            else
                EXPECT_EQ(p->mId, op.slot) << c.name;
        }
        EXPECT_EQ(set.mHighestIndex, c.highestAfter) << c.name;
        EXPECT_EQ(set.mCount, c.countAfter) << c.name;
    }
}

TEST(FluidParticleSetTest, AddingFillsTheSlotAndRemovingTwiceOrForeignParticlesDoesNothing)
{
    FluidParticleSet set;
    set.initParticles(3);
    FluidParticle* p = set.addParticle(3, 4.0f, Vector2(1, 2), Vector2(0, 2), Vector2(5, 5), Vector2(7, 0), Vector2(0, 9));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mFluidType, 3);
    EXPECT_FLOAT_EQ(p->mInverseMass, 0.25f);
    EXPECT_EQ(p->mPreviousPosition, Vector2(0, 2));
    EXPECT_EQ(p->mAcceleration, Vector2(0, 9));
    for (const Vector2& trail : p->mTrail)
        EXPECT_EQ(trail, Vector2(1, 2));
    EXPECT_TRUE(p->mAlive && p->mGravity && p->mUserFlag);

    set.removeParticle(*p);
    // The second removal must not list the slot again: that would make four free entries for three
    // slots and could hand one slot to two particles.
    set.removeParticle(*p);
    EXPECT_EQ(set.mCount, 0);
    EXPECT_EQ(set.mFreeList.size(), 3u);

    FluidParticle stranger;
    // Alive on purpose, so the set has to refuse it for not being one of its own; removing it
    // would take the count to -1.
    stranger.mAlive = true;
    set.removeParticle(stranger);
    EXPECT_EQ(set.mCount, 0);
}

TEST(FluidParticleSetTest, VerletStepIsDampedAndSkipsParkedParticles)
{
    FluidParticleSet set;
    set.initParticles(2);
    set.mIntegrator.mFriction = 0.5f;
    FluidParticle* moving = set.addParticle(2, 2.0f, Vector2(1, 0), Vector2(0, 0), Vector2(1, 1), Vector2(), Vector2(0, 8));
    FluidParticle* parked = set.addParticle(2, 1.0f, Vector2(5, 5), Vector2(4, 5), Vector2(1, 1), Vector2(), Vector2());
    // Its last move was one unit along x, so a step that did not skip it would carry it to x =
    // 5.5.
    parked->mPendingDelete = true;
    set.updateParticles(0.5f);
    // 1 + (1 - 0) * 0.5 along x; 8 / 2 * 0.25 along y.
    EXPECT_EQ(moving->mPosition, Vector2(1.5f, 1.0f));
    EXPECT_EQ(moving->mPreviousPosition, Vector2(1, 0));
    EXPECT_EQ(moving->mVelocity, Vector2(1.0f, 2.0f));
    EXPECT_EQ(moving->mAcceleration, Vector2());
    EXPECT_EQ(parked->mPosition, Vector2(5, 5));
}

TEST(FluidParticleTest, RadiusAndScaleEaseTowardTheirTargets)
{
    FluidParticle p;
    p.mSize = 2.5f;
    p.mTargetSize = 3.1622777f;
    p.scale() = Vector2(1.0f, 1.0f);
    p.mTargetScale = Vector2(1.1f, 0.9f);
    int steps = 0;
    // The loop ends on exact equality, so the easing has to land on the target and not swing
    // around it: 22 steps of 0.03 cover 0.66, and the 23rd covers the small rest. The limit of
    // 1000 stops a size that never arrives.
    while (p.mSize != p.mTargetSize && steps < 1000)
    {
        p.update(1.0f / 60.0f);
        ++steps;
    }
    EXPECT_EQ(steps, 23); // 0.66 units at 1.8 a second: about 0.37 s
    EXPECT_FLOAT_EQ(p.mInvSize, 1.0f / 3.1622777f);
    EXPECT_FLOAT_EQ(p.scale().x, 1.1f);
    EXPECT_FLOAT_EQ(p.scale().y, 0.9f);
}
