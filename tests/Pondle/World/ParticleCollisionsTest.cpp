// Fluid against terrain on its own, without a world: a terrain, the weather, the effect sets and the fluid
// reactions round a fluid simulation, and the collision pass over them.

#include <gtest/gtest.h>

#include <vector>

#include <Pondle/World/ParticleCollisions.h>

#include "PartsTestSupport.h"

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidReactions;
using Pondle::GridCell;
using namespace PondleConstants;

namespace
{
    // The callback hands the contact over as a bare void*, so record() must cast it to the type
    // FluidReactions sends. It keeps a copy, which the test can read after resolve() has returned.
    struct ContactRecorder
    {
        std::vector<FluidReactions::TemperatureContact> contacts;
        void record(void* contact) { contacts.push_back(*static_cast<FluidReactions::TemperatureContact*>(contact)); }
    };

    // The collision pass over the open terrain; the temperature contacts are recorded instead of changing the
    // fluid.
    class CollisionsOverATerrain : public WorldTest::FluidOverATerrain
    {
    protected:
        void SetUp() override
        {
            // The base SetUp creates mSimulation, so it must run before the pointer is handed on
            // below. A later newSimulation() deletes that simulation without telling mCollisions,
            // so a test that calls it must pass the new pointer on itself.
            WorldTest::FluidOverATerrain::SetUp();
            mReactions.setTemperatureHandler(Kelvane::CreateMemberCallbackPtr(mRecorder, &ContactRecorder::record));
            mCollisions.setSimulation(mSimulation);
        }

        Kelvane::Vector2 centre(int x, int y) const { return mTerrain.getGrid()->getCellPos(GridCell(x, y)); }

        // Declared before mCollisions so that they are initialised before it receives them. The
        // tests set the ceiling and the bonus flag afterwards and expect resolve() to follow the
        // change.
        bool mTopEdge = false;
        float mCeilingHeight = 0.0f;
        Pondle::ParticleCollisions mCollisions{mTerrain, mWeather, mEffects, mReactions,
                                               {mTopEdge, mCeilingHeight, mBonusLevel}};
        ContactRecorder mRecorder;
    };
}

TEST_F(CollisionsOverATerrain, WaterLeavesBySidesAndBottomAndAboveAnOpenLevelOnlyPastABonusLevelsSky)
{
    const Kelvane::AABB& level = mTerrain.getLevelBounds();
    // The sky lies 10 units above the level's top, so a drop 1 unit above the top is still under
    // it.
    mCeilingHeight = level.max.y + 10.0f;
    struct Case
    {
        const char* where;
        Vector2 position;
        bool bonus;
        bool removed;
    };
    const Case cases[] = {
        {"past the right side", Vector2(level.max.x + 1.0f, 0.0f), false, true},
        {"past the left side", Vector2(level.min.x - 1.0f, 0.0f), false, true},
        {"below the bottom", Vector2(0.0f, level.min.y - 1.0f), false, true},
        {"above the top, falling back in", Vector2(0.0f, level.max.y + 1.0f), false, false},
        {"above the top of a bonus level, under its sky", Vector2(0.0f, level.max.y + 1.0f), true, false},
        {"above the sky of a bonus level", Vector2(0.0f, mCeilingHeight + 1.0f), true, true},
        {"inside the level", Vector2(0.0f, 0.0f), false, false},
    };
    for (const Case& c : cases)
    {
        mBonusLevel = c.bonus;
        FluidParticle* drop = add(FT_Water, c.position);
        mCollisions.resolve();
        // Either state counts as removed: dead already, or marked for deletion.
        EXPECT_EQ(!drop->mAlive || drop->mPendingDelete, c.removed) << c.where;
        // Take the drop away so that the next case's resolve() meets its own drop alone.
        mSimulation->removeParticle(*drop);
    }
}

TEST_F(CollisionsOverATerrain, SlowSteamInIceAndSlowWaterOnCoalReportTheirContactsFastFluidNone)
{
    mTerrain.readCell(GridCell(10, 10), MT_Ice);
    mTerrain.readCell(GridCell(20, 10), MT_Coal);
    FluidParticle* steam = add(FT_Steam, centre(10, 10));
    mCollisions.resolve();
    // ASSERT ends the test if nothing was recorded, so contacts[0] is not read from an empty
    // vector.
    ASSERT_EQ(mRecorder.contacts.size(), 1u);
    EXPECT_EQ(mRecorder.contacts[0].change, 1) << "ice cools";
    EXPECT_TRUE(mRecorder.contacts[0].changesPool) << "steam on ice turns at once";

    // The steam and its contact must go, or the count below would include them.
    mSimulation->removeParticle(*steam);
    mRecorder.contacts.clear();
    add(FT_Water, centre(20, 10));
    FluidParticle* fast = add(FT_Water, centre(10, 10));
    // Twice the threshold in size, so clearly past it; the drop on coal keeps the velocity it was
    // added with.
    fast->mVelocity = Vector2(0.0f, -2.0f * VEL_THRESHOLD_COOLING);
    mCollisions.resolve();
    ASSERT_EQ(mRecorder.contacts.size(), 1u) << "the fast drop on ice reports nothing";
    EXPECT_EQ(mRecorder.contacts[0].change, 0) << "coal heats";
}
