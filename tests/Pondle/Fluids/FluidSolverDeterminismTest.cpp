#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <FluidScenes.h>
#include <Pondle/Fluids/FluidSimulation.h>

using Kelvane::Vector2;
using Pondle::FluidSimulation;
using Pondle::NeighborScan;
using namespace PondleConstants;

namespace
{
    const float STEP = 1.0f / 60.0f;

    // A dam break of water beside a column of acid water, steam underneath, in a closed 40 x 40 box.
    std::unique_ptr<FluidSimulation> damBreak(PondleTest::FluidBox& box)
    {
        box = PondleTest::fluidBox(40.0f, 40.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(400, box.sim, box.level));
        PondleTest::addBlock(*sim, FT_Water, 300, 15, 1.0f, Vector2(-19.5f, -19.5f));
        PondleTest::addBlock(*sim, FT_AcidWater, 100, 5, 1.0f, Vector2(-3.0f, -19.5f));
        PondleTest::addBlock(*sim, FT_Steam, 60, 10, 1.2f, Vector2(8.0f, -19.5f));
        return sim;
    }

    // Clouds over a pool of water, with cloud water between them: pairs that add to no density, contacts between
    // clouds, and the clouds' exemption from the constraint passes.
    std::unique_ptr<FluidSimulation> cloudsOverWater(PondleTest::FluidBox& box)
    {
        box = PondleTest::fluidBox(40.0f, 40.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(400, box.sim, box.level));
        PondleTest::addBlock(*sim, FT_Water, 200, 20, 1.0f, Vector2(-19.5f, -19.5f));
        PondleTest::addBlock(*sim, FT_CloudWater, 80, 20, 1.2f, Vector2(-19.5f, -8.0f));
        PondleTest::addBlock(*sim, FT_Cloud, 120, 20, 1.5f, Vector2(-19.5f, -6.0f));
        sim->addCollisionBehavior(FT_Cloud, FT_Cloud, new FluidSimulation::CollisionBehavior());
        return sim;
    }

    // Steam rising through clouds over a pool of water: the steam and the clouds press on each other, and the
    // constraint passes must leave their pairs alone as they leave every pair with a cloud.
    std::unique_ptr<FluidSimulation> steamThroughClouds(PondleTest::FluidBox& box)
    {
        box = PondleTest::fluidBox(40.0f, 40.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(400, box.sim, box.level));
        PondleTest::addBlock(*sim, FT_Water, 160, 20, 1.0f, Vector2(-19.5f, -19.5f));
        PondleTest::addBlock(*sim, FT_Steam, 120, 20, 1.0f, Vector2(-19.5f, -8.0f));
        PondleTest::addBlock(*sim, FT_Cloud, 120, 20, 1.5f, Vector2(-19.5f, -4.0f));
        return sim;
    }

    // Clouds over a pool of water without cloud water: every particle has one size, so the constraint passes
    // take their form for clouds and one radius.
    std::unique_ptr<FluidSimulation> cloudsOverWaterOfOneSize(PondleTest::FluidBox& box)
    {
        box = PondleTest::fluidBox(40.0f, 40.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(400, box.sim, box.level));
        PondleTest::addBlock(*sim, FT_Water, 200, 20, 1.0f, Vector2(-19.5f, -19.5f));
        PondleTest::addBlock(*sim, FT_Cloud, 120, 20, 1.5f, Vector2(-19.5f, -8.0f));
        return sim;
    }

    // Water poured in across the level's top-left corner, which is the neighbour grid's origin, into a box that
    // reaches six units past the level's left and top: the particles beyond lie outside the grid, in its border
    // cells.
    std::unique_ptr<FluidSimulation> pastTheGridsCorner(PondleTest::FluidBox& box)
    {
        const PondleTest::FluidBox level = PondleTest::fluidBox(40.0f, 40.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(400, level.sim, level.level));
        PondleTest::addBlock(*sim, FT_Water, 400, 10, 1.0f, Vector2(-25.5f, -19.5f));
        const Kelvane::AABB beyond(level.level.min - Vector2(6.0f, 0.0f), level.level.max + Vector2(0.0f, 6.0f));
        box = PondleTest::FluidBox{beyond, level.sim};
        return sim;
    }

    template <typename Stepper>
    void run(Stepper& stepper, FluidSimulation& sim, const PondleTest::FluidBox& box, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            stepper.update(STEP);
            for (int pass = 0; pass < 2; ++pass)
            {
                stepper.applyParticleConstraints();
                PondleTest::clampToBox(sim, box.level);
            }
        }
    }

    struct SolverStepper
    {
        FluidSimulation& sim;
        void update(float dt) { sim.update(dt); }
        void applyParticleConstraints() { sim.applyParticleConstraints(); }
    };

    const NeighborScan::Width EVERY_SCAN[] = {NeighborScan::LANES_4, NeighborScan::LANES_8, NeighborScan::LANES_16};
}

// Each test runs once for each neighbour scan, on the scan its name ends in; a scan this processor cannot run is
// skipped with a line that says so.
class FluidSolverDeterminismTest : public ::testing::TestWithParam<NeighborScan::Width>
{
protected:
    void SetUp() override
    {
        if (!NeighborScan::runsHere(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << GetParam() << "-lane neighbour scan";
    }

    // The solver under test, on this run's scan.
    std::unique_ptr<FluidSimulation> onThisScan(std::unique_ptr<FluidSimulation> sim) const
    {
        EXPECT_TRUE(sim->setNeighborScan(GetParam()));
        EXPECT_EQ(sim->getNeighborScan(), GetParam());
        return sim;
    }
};

INSTANTIATE_TEST_SUITE_P(EveryScan, FluidSolverDeterminismTest, ::testing::ValuesIn(EVERY_SCAN),
                         [](const ::testing::TestParamInfo<NeighborScan::Width>& info) {
                             return "Lanes" + std::to_string(info.param);
                         });

TEST_P(FluidSolverDeterminismTest, TheStepMatchesThePlainWalkOverTheParticlesBitForBit)
{
    using Scene = std::unique_ptr<FluidSimulation> (*)(PondleTest::FluidBox&);
    const struct
    {
        const char* name;
        Scene build;
    } SCENES[] = {{"dam break", damBreak},
                  {"clouds over water", cloudsOverWater},
                  {"clouds over water of one size", cloudsOverWaterOfOneSize},
                  {"steam through clouds", steamThroughClouds},
                  {"past the grid's corner", pastTheGridsCorner}};
    for (const auto& scene : SCENES)
    {
        SCOPED_TRACE(scene.name);
        PondleTest::FluidBox box;
        std::unique_ptr<FluidSimulation> fast = onThisScan(scene.build(box));
        std::unique_ptr<FluidSimulation> plain = scene.build(box);
        SolverStepper solver{*fast};
        PondleTest::PlainFluidStepper reference(*plain);
        for (int chunk = 0; chunk < 6; ++chunk)
        {
            run(solver, *fast, box, 25);
            run(reference, *plain, box, 25);
            ASSERT_EQ(fast->getPairCount(), reference.pairCount()) << "after " << (chunk + 1) * 25 << " steps";
            ASSERT_EQ(PondleTest::positionHash(*fast), PondleTest::positionHash(*plain))
                << "after " << (chunk + 1) * 25 << " steps";
        }
        EXPECT_GT(fast->getPairCount(), 500);
    }
}

TEST_P(FluidSolverDeterminismTest, TwoParticlesAtTheCutOffMakeNoPairOnAnyProcessor)
{
    // Their squared distance rounds to the cut-off (6.25) itself, where a fused multiply-add would land one unit
    // in the last place below it: the scan chosen for the processor must round as the plain walk does.
    PondleTest::FluidBox box = PondleTest::fluidBox(40.0f, 40.0f);
    FluidSimulation fast(10, box.sim, box.level);
    FluidSimulation plain(10, box.sim, box.level);
    ASSERT_TRUE(fast.setNeighborScan(GetParam()));
    for (FluidSimulation* sim : {&fast, &plain})
    {
        const float mass = sim->getDescription(FT_Water).mMass;
        sim->addParticle(FT_Water, mass, Vector2(0.49000001f, 0.936000049f), 0.0f);
        sim->addParticle(FT_Water, mass, Vector2(2.34540939f, 2.61154652f), 0.0f);
    }
    PondleTest::PlainFluidStepper reference(plain);
    fast.update(STEP);
    reference.update(STEP);
    EXPECT_EQ(reference.pairCount(), 0);
    EXPECT_EQ(fast.getPairCount(), 0);
}

TEST_P(FluidSolverDeterminismTest, ADamBreakEndsOnTheRecordedPositions)
{
    // Recorded from this scene; record again only when the physics is meant to change, and say so when committing.
    const uint64_t RECORDED = 0x32172d412e1a3b0full;
    uint64_t hashes[2];
    for (uint64_t& hash : hashes)
    {
        std::srand(7); // splash bubbles draw from the generator; the particles must not depend on it
        PondleTest::FluidBox box;
        std::unique_ptr<FluidSimulation> sim = onThisScan(damBreak(box));
        SolverStepper solver{*sim};
        run(solver, *sim, box, 240);
        hash = PondleTest::positionHash(*sim);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], RECORDED) << std::hex << "0x" << hashes[0];
}

TEST_P(FluidSolverDeterminismTest, AParticleGivenANewSizeAndMassBetweenTheConstraintPassesIsPushedByItsNewValues)
{
    // The world's pass between the two constraint passes may put a particle of another fluid into a slot: the
    // second pass must then push it by its new size and mass, as the plain walk reads them.
    PondleTest::FluidBox box;
    std::unique_ptr<FluidSimulation> fast = onThisScan(damBreak(box));
    std::unique_ptr<FluidSimulation> plain = damBreak(box);
    SolverStepper solver{*fast};
    PondleTest::PlainFluidStepper reference(*plain);
    run(solver, *fast, box, 20);
    run(reference, *plain, box, 20);
    fast->update(STEP);
    reference.update(STEP);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (FluidSimulation* sim : {fast.get(), plain.get()})
        {
            Pondle::FluidParticle& p = sim->getParticlesForFluid(FT_Water).at(37 + pass * 60);
            p.mMass = 0.25f;
            p.mSize = 3.0f;
        }
        fast->applyParticleConstraints();
        reference.applyParticleConstraints();
    }
    EXPECT_EQ(PondleTest::positionHash(*fast), PondleTest::positionHash(*plain));
    run(solver, *fast, box, 10);
    run(reference, *plain, box, 10);
    EXPECT_EQ(PondleTest::positionHash(*fast), PondleTest::positionHash(*plain));
}
