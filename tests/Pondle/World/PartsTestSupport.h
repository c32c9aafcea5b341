#pragma once

// The ground the world's parts are tested on without a world: an open terrain, and round a fluid simulation made
// over it as a level makes one, the parts that act on the fluid.

#include <GLTestFixture.h>
#include <Kelvane/Animation/ActionTimeline.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/FluidReactions.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WorldSounds.h>

namespace WorldTest
{
    /// Gives the terrain its grids, columns x rows cells, every one of them empty.
    inline void openTerrain(Pondle::Terrain& terrain, int columns, int rows)
    {
        terrain.createGrids(columns, rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                terrain.readCell(Pondle::GridCell(x, y), PondleConstants::MT_Empty);
    }

    /// An open terrain of 40 x 30 cells of 0.8 units with a fluid simulation over its bounds, the weather, the
    /// effect sets and the world's sounds round it, and the fluid reactions registered with it.
    class FluidOverATerrain : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            openTerrain(mTerrain, 40, 30);
            mEffects.createSets();
            newSimulation();
        }

        void TearDown() override
        {
            releaseSimulation();
            PondleTest::GLTestFixture::TearDown();
        }

        /// A new, empty simulation over the terrain, as a level starts one.
        void newSimulation()
        {
            releaseSimulation();
            mSimulation = new Pondle::FluidSimulation(PondleConstants::NUM_PARTICLES, mTerrain.getSimulationBounds(),
                                                      mTerrain.getLevelBounds());
            mWeather.setSimulation(mSimulation);
            mReactions.setSimulation(mSimulation);
            mReactions.setupFluidCollisions();
        }

        void releaseSimulation()
        {
            mReactions.release();
            mWeather.release();
            delete mSimulation;
            mSimulation = nullptr;
        }

        Pondle::FluidParticle* add(int type, const Kelvane::Vector2& at)
        {
            return mSimulation->addParticle(type, mSimulation->getDescription(type).mMass, at, 0.0f);
        }

        int live(int type) { return mSimulation->getParticlesForFluid(type).mCount; }

        Pondle::Terrain mTerrain{0.8f, 90};
        Pondle::Weather mWeather{mTerrain};
        Pondle::Effects mEffects;
        Pondle::WorldSounds mSounds;
        Kelvane::ActionTimeline mTimeline;
        bool mBonusLevel = false;
        bool mAcidTouchedCloud = false;
        Pondle::FluidReactions mReactions{mTerrain,   mWeather,    mEffects,          mSounds,
                                          mTimeline, mBonusLevel, mAcidTouchedCloud};
        Pondle::FluidSimulation* mSimulation = nullptr;
    };
}
