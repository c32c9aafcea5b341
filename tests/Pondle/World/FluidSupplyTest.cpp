// What fluid a level still holds and can still get, on its own, without a world: fluid in play by where it is,
// and fluid that one fluid turns into on the terrain's coal and ice.

#include <gtest/gtest.h>

#include <Kelvane/Core/AABB.h>
#include <Pondle/World/FluidSupply.h>
#include <Pondle/World/LevelObjects.h>

#include "PartsTestSupport.h"

using Kelvane::Vector2;
using Pondle::GridCell;
using namespace PondleConstants;

namespace
{
    class SupplyOverATerrain : public WorldTest::FluidOverATerrain
    {
    protected:
        // Declared before mSupply because members are built in declaration order and mSupply's
        // initialiser takes it.
        Pondle::LevelObjects mObjects;
        Pondle::FluidSupply mSupply{mTerrain, mWeather, mObjects, mSimulation};
    };
}

TEST_F(SupplyOverATerrain, FluidCountsWhereItIsAndOnlyAFallingFluidAboveTheLevel)
{
    const Kelvane::AABB& level = mTerrain.getLevelBounds();
    const Vector2 middle = (level.min + level.max) * 0.5f;
    const Vector2 above(middle.x, level.max.y + 2.0f);
    const struct
    {
        int fluid;
        Vector2 at;
        bool inLevel;
    } cases[] = {
        {FT_Water, middle, true},
        {FT_Water, above, true}, // it falls back in
        {FT_Steam, above, false},
        {FT_Water, Vector2(level.min.x - 1.0f, middle.y), false},
        {FT_Water, Vector2(middle.x, level.min.y - 1.0f), false},
    };
    EXPECT_FALSE(mSupply.hasFluidInLevel(FT_Water));
    for (const auto& c : cases)
    {
        // A fresh simulation leaves this case's particle as the single fluid in play, so
        // hasFluidInLevel() answers for that particle alone.
        newSimulation();
        Pondle::FluidParticle* particle = add(c.fluid, c.at);
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(mSupply.isParticleInLevel(*particle), c.inLevel) << c.fluid << " at " << c.at.x << ", " << c.at.y;
        EXPECT_EQ(mSupply.hasFluidInLevel(c.fluid), c.inLevel);
        // The burnt mark outranks position: even water in the middle, which counted a moment ago,
        // stops counting.
        particle->mKilledByAcid = true;
        EXPECT_FALSE(mSupply.isParticleInLevel(*particle)) << "burnt fluid is on its way out";
    }
}

TEST_F(SupplyOverATerrain, CoalMakesSteamOfWaterAndIceWaterOfSteamWhileTheOtherIsThere)
{
    const Vector2 middle = mTerrain.getGrid()->getCellPos(GridCell(20, 15));
    EXPECT_FALSE(mSupply.canProduce(-1)) << "an empty level with nothing to give";
    add(FT_Water, middle);
    EXPECT_FALSE(mSupply.canProduce(FT_Steam)) << "no coal";
    // The coal sits at (3, 3), far from the water at (20, 15): the answer is about what can still
    // happen in the level, not about fluid touching coal now.
    mTerrain.readCell(GridCell(3, 3), MT_Coal);
    EXPECT_TRUE(mSupply.canProduce(FT_Steam));
    EXPECT_FALSE(mSupply.canProduce(FT_Water)) << "water in play is not water to come";
    EXPECT_FALSE(mSupply.canProduce(FT_AcidWater)) << "no toadstool";

    // The water goes but the coal stays in the terrain, so the next refusal also shows that steam
    // beside coal gives no water.
    newSimulation();
    add(FT_Steam, middle);
    EXPECT_FALSE(mSupply.canProduce(FT_Water)) << "no ice";
    mTerrain.readCell(GridCell(5, 3), MT_Ice);
    EXPECT_TRUE(mSupply.canProduce(FT_Water));
    // -1 asks for any fluid; the ice is enough, as the steam in play can still become water.
    EXPECT_TRUE(mSupply.canProduce(-1));
    EXPECT_FALSE(mSupply.canProduce(FT_Count)) << "no such fluid";
}
