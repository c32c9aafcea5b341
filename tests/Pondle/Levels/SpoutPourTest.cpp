// The shipped water spout pours its supply into a closed rock box: the water falls, spreads and settles
// into a pool that never rises above the spout's mouth, and stays still once it has settled. A spout that gave
// birth to its particles too close together, or kept pouring into its own pool, would turn the overlap into speed
// and throw its water about the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <ContentSave.h>
#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <LogCapture.h>
#include <MemoryFileHandler.h>
#include <RunCost.h>
#include <Kelvane/Graphics/Particles/ParticleEmitter.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using namespace PondleConstants;

namespace
{
    const char* const LEVEL = "/Pondle/Levels/pour_box.png";
    const float CELL = 0.8f;

    struct Loaded
    {
        std::vector<int> results;
        void done(void* parameters) { results.push_back(static_cast<Pondle::LevelLoadedParameters*>(parameters)->result); }
    };

    /// A rock box of `columns` x `rows` cells, three cells of wall, open inside.
    std::string boxImage(int columns, int rows)
    {
        std::vector<Kelvane::Color> pixels(static_cast<size_t>(columns * rows), LevelEditorPalette[PE_Empty]);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (x < 3 || y < 3 || x >= columns - 3 || y >= rows - 3)
                    pixels[static_cast<size_t>(y * columns + x)] = LevelEditorPalette[PE_Rock];
        return PondleTest::encodePNG(columns, rows, pixels);
    }

    /// A level file holding one shipped water spout at the cell with `particles` units of supply, and the level
    /// properties `more` besides.
    std::string spoutLevel(int column, int row, int particles, const std::string& more = "")
    {
        return "<Objects><Object name=\"Spout\"><GridLocation value=\"" + std::to_string(column) + "," +
               std::to_string(row) +
               "\"/><Properties><Property name=\"Type\" value=\"spout\"/>"
               "<Property name=\"Filename\" value=\"/Pondle/Objects/spout.hs\"/>"
               "<Property name=\"FluidType\" value=\"water\"/>"
               "<Property name=\"NumberParticles\" value=\"" +
               std::to_string(particles) + "\"/>" + more + "</Properties></Object></Objects>";
    }

    class SpoutPourTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::useGameContent();
        }
        void TearDown() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
            GLTestFixture::TearDown();
        }

        PondleTest::MemoryFileHandler files;
        int savedSeverity = 0;
    };

    struct WaterFigures
    {
        int count = 0;
        float highest = -1e9f;
        float meanKineticEnergy = 0.0f; ///< per particle, unit mass, (units per second) squared
    };

    WaterFigures water(Pondle::World& world)
    {
        WaterFigures figures;
        Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(FT_Water);
        for (int i = 0; i <= set.mHighestIndex; ++i)
        {
            const Pondle::FluidParticle& p = set.at(i);
            if (!p.mAlive)
                continue;
            ++figures.count;
            figures.highest = std::max(figures.highest, p.mPosition.y);
            const Vector2 v = (p.mPosition - p.mPreviousPosition) / PhysicsUpdateRate;
            figures.meanKineticEnergy += 0.5f * v.lengthSquared();
        }
        if (figures.count > 0)
            figures.meanKineticEnergy /= static_cast<float>(figures.count);
        return figures;
    }
}

TEST_F(SpoutPourTest, ASpoutsWaterSettlesInAClosedBoxBelowItsMouth)
{
    // The box is 70 cells wide; the spout's mouth is about 11 units above the floor, or about 6 so that the pool
    // reaches it and the spout has to hold the rest of its supply back.
    const struct
    {
        int row;
        bool pourAll;
    } cases[] = {{20, true}, {26, false}};
    for (const auto& box : cases)
    {
        SCOPED_TRACE(box.row);
        files.add(LEVEL, boxImage(70, 40));
        files.add("/Pondle/Levels/pour_box.xml", spoutLevel(35, box.row, 180));
        Pondle::World world(CELL, 90);
        Loaded loaded;
        world.loadLevel(LEVEL, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
        ASSERT_EQ(loaded.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
        ASSERT_EQ(world.levelObjects().mSpouts.size(), 1u);
        auto* spout = static_cast<Pondle::Spout*>(world.levelObjects().mSpouts[0]);

        float accumulator = 0.0f;
        float highest = -1e9f;
        for (int frame = 0; frame < 60 * 80; ++frame)
        {
            world.updateFrame(PhysicsUpdateRate, accumulator);
            highest = std::max(highest, water(world).highest);
        }
        const WaterFigures settled = water(world);
        const float mouth = spout->getWorldMouthPosition(0.0f).y;
        EXPECT_EQ(box.pourAll, spout->mQueue.empty()) << spout->mQueue.size() << " units left in the spout";
        // A mouth standing in its own pool waits for room; it is not covered, and the spout is still a source.
        EXPECT_EQ(!box.pourAll, spout->mMouthFlooded);
        EXPECT_FALSE(spout->mMouthBlocked);
        EXPECT_EQ(!box.pourAll, world.canProduce(FT_Water));
        EXPECT_EQ(settled.count + static_cast<int>(spout->mQueue.size()), 180);
        EXPECT_LE(highest, mouth + 2.0f) << "the water rose " << highest - mouth << " units above the mouth";
        // A settled pool shimmers at under a unit a second; falling water moves at ten.
        EXPECT_LT(settled.meanKineticEnergy, 0.5f) << "the pool is still moving";
    }
}

// An emitter file of 33 bytes that asks for a pool of four million particles (some 700 MB) fails to load with a
// line naming it, at no cost a level load would notice; the spout that names it keeps an effect that makes nothing,
// and its level loads and pours as without it.
TEST_F(SpoutPourTest, ASpoutWhoseEmitterAsksForAnAbsurdPoolStillPours)
{
    const std::string emitter = "/Pondle/Particles/absurd_pool.xml";
    files.add(emitter, "<Emitter maxParticles=\"4000000\"/>");
    files.add(LEVEL, boxImage(70, 40));
    const std::string plainLevel = spoutLevel(35, 20, 60);
    const std::string namingLevel =
        spoutLevel(35, 20, 60, "<Property name=\"ParticleEmitter\" value=\"" + emitter + "\"/>");
    PondleTest::RunCost costs[2];
    for (int naming = 0; naming < 2; ++naming)
    {
        SCOPED_TRACE(naming ? "naming the emitter" : "plain");
        files.add("/Pondle/Levels/pour_box.xml", naming ? namingLevel : plainLevel);
        Pondle::World world(CELL, 90);
        Loaded loaded;
        const std::string log = PondleTest::loggedDuring([&] {
            costs[naming] = PondleTest::costOf(
                [&] { world.loadLevel(LEVEL, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done)); });
        });
        ASSERT_EQ(loaded.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
        ASSERT_EQ(world.levelObjects().mSpouts.size(), 1u);
        auto* spout = static_cast<Pondle::Spout*>(world.levelObjects().mSpouts[0]);
        EXPECT_EQ(naming == 1, log.find("ParticleEmitter: emitter file " + emitter) != std::string::npos) << log;
        if (naming)
        {
            ASSERT_NE(spout->mParticleEmitter, nullptr);
            EXPECT_LE(spout->mParticleEmitter->mParticleSet.mParticles.capacity(),
                      static_cast<size_t>(Kelvane::ParticleEmitter::MOST_PARTICLES));
        }

        float accumulator = 0.0f;
        for (int frame = 0; frame < 60 * 5; ++frame)
            world.updateFrame(PhysicsUpdateRate, accumulator);
        EXPECT_GT(water(world).count, 0) << "the spout pours";
        if (naming)
        {
            EXPECT_EQ(spout->mParticleEmitter->mParticleSet.mLiveCount, 0) << "the failed effect makes nothing";
        }
    }
    EXPECT_LT(costs[1].cpuSeconds, costs[0].cpuSeconds + 0.1);
}
