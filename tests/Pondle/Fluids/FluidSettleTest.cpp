#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <FluidScenes.h>
#include <Pondle/Fluids/FluidSimulation.h>

using Kelvane::Vector2;
using Pondle::FluidSimulation;
using namespace PondleConstants;

// A column of 400 water particles dropped into a box 24 units wide settles into a level pool. The box's walls
// stand in for terrain here: every particle is held inside after each constraint pass, as the world's terrain
// collisions do.
TEST(FluidSettleTest, PouredWaterSettlesIntoALevelPool)
{
    const PondleTest::FluidBox box = PondleTest::fluidBox(24.0f, 80.0f);
    FluidSimulation sim(400, box.sim, box.level);
    PondleTest::addBlock(sim, FT_Water, 400, 8, 1.0f, Vector2(-11.5f, -39.5f)); // 50 high against the left wall
    // Fifteen seconds: at ten the last of the sloshing still lifts a strip's top particle by over a spacing now
    // and then.
    for (int step = 0; step < 900; ++step)
    {
        sim.update(1.0f / 60.0f);
        for (int pass = 0; pass < 2; ++pass)
        {
            sim.applyParticleConstraints();
            PondleTest::clampToBox(sim, box.level);
        }
    }

    // The surface: the highest particle in each of six 4-unit strips across the box.
    std::vector<float> surface(6, -1e9f);
    float speed = 0.0f;
    Pondle::FluidParticleSet& water = sim.getParticlesForFluid(FT_Water);
    ASSERT_EQ(water.mCount, 400);
    for (int i = 0; i <= water.mHighestIndex; ++i)
    {
        const Pondle::FluidParticle& p = water.at(i);
        ASSERT_TRUE(std::isfinite(p.mPosition.x) && std::isfinite(p.mPosition.y));
        const int strip = std::min(5, std::max(0, static_cast<int>((p.mPosition.x + 12.0f) / 4.0f)));
        surface[static_cast<size_t>(strip)] = std::max(surface[static_cast<size_t>(strip)], p.mPosition.y);
        speed += p.mVelocity.length();
    }
    const auto range = std::minmax_element(surface.begin(), surface.end());
    // Level within one particle spacing, the pool's own graininess; the column started 20 units high.
    EXPECT_LT(*range.second - *range.first, 1.5f) << "surface from " << *range.first << " to " << *range.second;
    EXPECT_LT(*range.second, -39.5f + 49.0f * 0.75f) << "the column has collapsed";
    // A settled pool still shimmers (the near-pressure pushes neighbours about at well under one spacing a
    // second); the falling column moved at over 20 units a second.
    EXPECT_LT(speed / 400.0f, 1.0f) << "mean speed";
}
