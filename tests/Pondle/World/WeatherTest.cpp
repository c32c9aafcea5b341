// The weather on its own, without a world: clouds of a fluid simulation stepped over a terrain's cloud collision
// grid, which opens where the clouds are and closes again behind them.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <GLTestFixture.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

#include "PartsTestSupport.h"

using Kelvane::Vector2;
using Pondle::FluidParticle;
using namespace PondleConstants;

namespace
{
    // An open terrain of 40 x 30 cells of 0.8 units, its cloud grid all rock as a loaded level has it, with a
    // fluid simulation over its bounds and the weather over both.
    class WeatherOverATerrain : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            WorldTest::openTerrain(mTerrain, 40, 30);
            Pondle::MaterialInfo rock;
            rock.material = MT_Rock;
            rock.cloudFlag = 1;
            rock.collisionStatus = Pondle::CS_Filled;
            mTerrain.getCloudCollisionGrid()->setValueForEntireGrid(rock);
            mSimulation = new Pondle::FluidSimulation(NUM_PARTICLES, mTerrain.getSimulationBounds(),
                                                      mTerrain.getLevelBounds());
            mWeather.setSimulation(mSimulation);
        }

        void TearDown() override
        {
            mWeather.release();
            delete mSimulation;
            PondleTest::GLTestFixture::TearDown();
        }

        // A square cloud of side x side particles one unit apart, its top-left particle at topLeft.
        std::vector<FluidParticle*> cloud(int side, const Vector2& topLeft)
        {
            std::vector<FluidParticle*> made;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    made.push_back(mSimulation->addParticle(
                        FT_Cloud, mSimulation->getDescription(FT_Cloud).mMass,
                        topLeft + Vector2(static_cast<float>(x), -static_cast<float>(y)), 0.0f));
            return made;
        }

        // A fixed step's pools, one per cloud, handed out as the solver's cloud contacts hand them out, and the
        // cloud grid brought up to date.
        void step(const std::vector<std::vector<FluidParticle*>>& clouds)
        {
            Pondle::CloudTracker& tracker = mWeather.getCloudTracker();
            tracker.reset();
            for (const std::vector<FluidParticle*>& particles : clouds)
            {
                Pondle::Cloud* pool = tracker.takeNextPool();
                for (FluidParticle* p : particles)
                    pool->addCloudParticle(p);
            }
            mWeather.updateCloudGrid();
        }

        Pondle::CollisionStatus statusAt(const Vector2& position)
        {
            return mTerrain.getCloudCollisionGrid()->at(mTerrain.getCloudGrid()->getCellForPos(position))
                .collisionStatus;
        }

        Pondle::Terrain mTerrain{0.8f, 90};
        Pondle::Weather mWeather{mTerrain};
        Pondle::FluidSimulation* mSimulation = nullptr;
    };
}

TEST_F(WeatherOverATerrain, TheCloudGridOpensUnderACloudAndClosesBehindItAsItMoves)
{
    const std::vector<FluidParticle*> particles = cloud(4, Vector2(-10.0f, 5.0f));
    step({particles});
    const Vector2 first(-8.5f, 3.5f); // the cloud's middle
    EXPECT_EQ(statusAt(first), Pondle::CS_Open);
    EXPECT_EQ(mTerrain.getCloudCollisionGrid()->at(mTerrain.getCloudGrid()->getCellForPos(first)).cloudFlag, 1);
    EXPECT_EQ(statusAt(Vector2(8.0f, 3.5f)), Pondle::CS_Filled) << "far from any cloud the grid stays rock";

    // The cloud moves 16 units right: its old space closes, the new one opens.
    for (FluidParticle* p : particles)
        p->mPosition += Vector2(16.0f, 0.0f);
    step({particles});
    EXPECT_EQ(statusAt(first + Vector2(16.0f, 0.0f)), Pondle::CS_Open);
    EXPECT_NE(statusAt(first), Pondle::CS_Open) << "the grid closes behind the cloud";
}

// Large pools are dealt the fixed mix of particle sizes (0.4, 0.5 and 0.1 of them 3, 4 and 6); a small one keeps
// its own unless forced.
TEST_F(WeatherOverATerrain, RedistributionDealsLargePoolsTheMixOfSizes)
{
    const std::vector<FluidParticle*> large = cloud(5, Vector2(-12.0f, 8.0f));
    const std::vector<FluidParticle*> small = cloud(2, Vector2(8.0f, 8.0f));
    for (FluidParticle* p : large)
        p->mTargetScale = Vector2(5.0f, 5.0f); // a size the mix does not have
    for (FluidParticle* p : small)
        p->mTargetScale = Vector2(5.0f, 5.0f);
    step({large, small});
    mWeather.redistributeCloudPoolSizes(false);
    // The mix's shares of 25 round down, so one particle may keep its own size.
    std::map<float, int> sizes;
    for (const FluidParticle* p : large)
        ++sizes[p->mTargetScale.x];
    EXPECT_GT(sizes[3.0f], 0);
    EXPECT_GT(sizes[4.0f], sizes[3.0f]) << "half the cloud takes the middle size";
    EXPECT_GT(sizes[6.0f], 0);
    EXPECT_LE(sizes[5.0f], 1);
    for (const FluidParticle* p : small)
        EXPECT_EQ(p->mTargetScale.x, 5.0f) << "a pool below ten particles keeps its sizes";
    mWeather.redistributeCloudPoolSizes(true);
    for (const FluidParticle* p : small)
        EXPECT_NE(p->mTargetScale.x, 5.0f);
}
