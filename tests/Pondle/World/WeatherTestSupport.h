#pragma once

// A loaded open level for the cloud, reaction and wind tests, with helpers to place fluid and run contacts.

#include <vector>

#include <GLTestFixture.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>

#include "WorldTestSupport.h"

namespace WorldTest
{
    /// A 40 x 30 level of empty cells (cell size 0.8, so 32 x 24 units round the origin), effect sets loaded.
    class WeatherFixture : public PondleTest::GLTestFixture
    {
    protected:
        static constexpr int COLUMNS = 40;
        static constexpr int ROWS = 30;

        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            std::srand(7);
            const std::vector<Kelvane::Color> image = paintedImage(COLUMNS, ROWS, PondleConstants::PE_Empty);
            ASSERT_TRUE(mWorld.createGridFromPixels(image.data(), COLUMNS, ROWS, COLUMNS));
            mWorld.loadLevelPart2();
            mSim = mWorld.getFluidSimulation();
        }

        Pondle::FluidParticle* add(int type, const Kelvane::Vector2& at)
        {
            return mSim->addParticle(type, mSim->getDescription(type).mMass, at, 0.0f);
        }

        /// count particles of type in a row from start, spacing apart.
        std::vector<Pondle::FluidParticle*> row(int type, int count, const Kelvane::Vector2& start, float spacing)
        {
            std::vector<Pondle::FluidParticle*> made;
            for (int i = 0; i < count; ++i)
                made.push_back(add(type, start + Kelvane::Vector2(spacing * static_cast<float>(i), 0.0f)));
            return made;
        }

        /// Runs one reaction on hand-made contact records, as the solver hands them over.
        template <typename Callback>
        void contacts(Callback callback, const std::vector<std::pair<Pondle::FluidParticle*, Pondle::FluidParticle*>>& pairs)
        {
            Pondle::FluidSimulation::CollisionBehavior behavior;
            for (const auto& pair : pairs)
                behavior.mRecords.push_back(Pondle::FluidSimulation::FluidCollisionRecord{
                    pair.first, pair.second, (pair.first->mPosition + pair.second->mPosition) * 0.5f});
            (mWorld.*callback)(&behavior);
        }

        /// The material cell at (x, y) becomes solid rock.
        void rock(int x, int y)
        {
            Pondle::World::MaterialInfo& cell = mWorld.getMaterialGrid()->at(x, y);
            cell.material = PondleConstants::MT_Rock;
            cell.collisionStatus = Pondle::CS_Filled;
        }

        Pondle::World mWorld{0.8f, 90};
        Pondle::FluidSimulation* mSim = nullptr;
    };
}
