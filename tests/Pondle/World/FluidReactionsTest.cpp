// The fluid reactions on their own, without a world: a terrain, the weather, the effect sets and the world's
// sounds round a fluid simulation the reactions are registered with. The solver itself finds the contacts, so
// each pair of fluids meets the reaction the registration gives it (the world's tests hand the callbacks their
// records directly), and temperature contacts reach the handler the reactions install.

#include <gtest/gtest.h>

#include <vector>

#include "PartsTestSupport.h"

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidReactions;
using namespace PondleConstants;

using ReactionsOverATerrain = WorldTest::FluidOverATerrain;

TEST_F(ReactionsOverATerrain, EveryPairOfTouchingFluidsMeetsItsOwnReactionInTheSolversStep)
{
    struct Outcome
    {
        const char* name;
        int first;
        int second;
        int water, acid, cloudWater; ///< live particles of each after the step
        bool firstKilledByAcid, secondKilledByAcid, acidTouchedCloud, samePool;
    };
    const Outcome cases[] = {
        {"water next to acid water turns to acid water", FT_Water, FT_AcidWater, 0, 2, 0, false, false, false, false},
        {"acid water burns a cloud", FT_AcidWater, FT_Cloud, 0, 1, 0, false, true, true, false},
        {"acid water hides cloud water", FT_CloudWater, FT_AcidWater, 0, 1, 1, true, false, true, false},
        {"two cloud particles become one pool", FT_Cloud, FT_Cloud, 0, 0, 0, false, false, false, true},
        // The cloud's own contact gives it a pool before the water's contact is handled.
        {"water next to a cloud condenses into it", FT_Water, FT_Cloud, 0, 0, 1, false, false, false, false},
        {"water next to steam stays water", FT_Water, FT_Steam, 1, 0, 0, false, false, false, false},
    };
    for (const Outcome& c : cases)
    {
        SCOPED_TRACE(c.name);
        newSimulation();
        mAcidTouchedCloud = false;
        FluidParticle* first = add(c.first, Vector2(0.0f, 0.0f));
        FluidParticle* second = add(c.second, Vector2(0.5f, 0.0f));
        ASSERT_TRUE(first && second);
        mSimulation->update(PhysicsUpdateRate);
        EXPECT_EQ(live(FT_Water), c.water);
        EXPECT_EQ(live(FT_AcidWater), c.acid);
        EXPECT_EQ(live(FT_CloudWater), c.cloudWater);
        EXPECT_EQ(first->mKilledByAcid, c.firstKilledByAcid);
        EXPECT_EQ(second->mKilledByAcid, c.secondKilledByAcid);
        EXPECT_EQ(mAcidTouchedCloud, c.acidTouchedCloud);
        EXPECT_EQ(first->mPool != nullptr && first->mPool == second->mPool, c.samePool);
    }
}

TEST_F(ReactionsOverATerrain, ATemperatureContactChangesTheBodyOnlyWhenItSaysSoAndNeverWithoutAHandler)
{
    FluidParticle* kettle = add(FT_Water, Vector2(0.0f, 0.0f));
    add(FT_Water, Vector2(0.5f, 0.0f));
    FluidReactions::TemperatureContact warmed{kettle, FluidReactions::TC_Heat, 1.0f, false};
    mReactions.reportTemperatureContact(warmed);
    EXPECT_EQ(live(FT_Steam), 0) << "a contact that only changed the particle's temperature";

    FluidReactions::TemperatureContact boiled{kettle, FluidReactions::TC_Heat, 1.0f, true};
    mReactions.reportTemperatureContact(boiled);
    EXPECT_EQ(live(FT_Steam), 2) << "the whole connected body boils";

    mReactions.setTemperatureHandler(Kelvane::SharedPtr<Kelvane::Callback>());
    FluidReactions::TemperatureContact condensed{kettle, FluidReactions::TC_Cool, 1.0f, true};
    mReactions.reportTemperatureContact(condensed);
    EXPECT_EQ(live(FT_Steam), 2) << "no handler, no change";
}
