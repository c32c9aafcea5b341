// The fluid solver's fixed step (the step and its two constraint passes, with a box standing in for terrain),
// reported per particle-step ("per_particle_step") and per pair ("per_particle_step" over the pairs of a step,
// "pairs"), with the cells of its grid ("cells"). Each scene is also
// stepped by the plain walk over the particles (the "Plain" runs) as the floor. A run fails unless it moves the
// particles, and moves them to the same bits as the other stepper does over as many steps from the same start.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <FluidScenes.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidSimulation.h>

using Kelvane::Vector2;
using Pondle::FluidSimulation;
using namespace PondleConstants;

namespace
{
    const float STEP = 1.0f / 60.0f;
    // Water settles at about one particle per unit: columns start at that spacing.
    const float REST_SPACING = 1.0f;

    enum Scene
    {
        DAM_BREAK,
        SETTLED_POOL, ///< the dam break once its pool has stopped sloshing
        MIXED_POOLS_FULL,
        PAIR_CAP_PACK,
        LEVEL_POOL, ///< a pool of one depth in a box as wide as its water: the same scene at every count
        SETTLED_LEVEL_POOL ///< the level pool once its water has stopped moving, at every count
    };

    // The level pool: water four rows deep (about 3.1 pairs a particle once it has settled, the same at every
    // count) across a box as wide as the water and as high as its second argument, so that the grid grows with
    // the water as a wider level's does, or is far larger than the water, as a tall level's is. At 10,000
    // particles the pool would make some 31,000 pairs: the pair cap of 20,000 ends its density pass.
    const int POOL_DEPTH = 4;
    // Its rows start this far apart, which is about as dense as the pool settles, so that it starts near rest at
    // every count. Laid one unit apart it starts with 7 pairs a particle, and at 5,000 the pair cap then leaves
    // the pool's later columns without pressure for its first steps: they fall in and burst out again, and the
    // pool sloshes ten times as hard as the smaller ones until some 900 steps in, long past the warm-up.
    const float POOL_SPACING = 1.3f;
    bool isLevelPool(Scene scene) { return scene == LEVEL_POOL || scene == SETTLED_LEVEL_POOL; }
    std::unique_ptr<FluidSimulation> build(Scene scene, int count, float height, PondleTest::FluidBox& box)
    {
        const int poolWidth = (count + POOL_DEPTH - 1) / POOL_DEPTH;
        box = isLevelPool(scene) ? PondleTest::fluidBox(static_cast<float>(poolWidth) * POOL_SPACING, height)
                                  : PondleTest::fluidBox(72.0f, 96.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(count, box.sim, box.level));
        switch (scene)
        {
        case DAM_BREAK:
        case SETTLED_POOL:
            PondleTest::addBlock(*sim, FT_Water, count, 25, REST_SPACING, Vector2(-35.5f, -47.5f));
            break;
        case MIXED_POOLS_FULL:
            // Every pool full: water and acid side by side, steam above, cloud water and clouds on top.
            PondleTest::addBlock(*sim, FT_Water, count, 20, REST_SPACING, Vector2(-35.5f, -47.5f));
            PondleTest::addBlock(*sim, FT_AcidWater, count, 20, REST_SPACING, Vector2(0.5f, -47.5f));
            PondleTest::addBlock(*sim, FT_Steam, count, 40, 1.5f, Vector2(-35.5f, -20.0f));
            PondleTest::addBlock(*sim, FT_Cloud, count, 40, 1.5f, Vector2(-35.5f, 10.0f));
            PondleTest::addBlock(*sim, FT_CloudWater, count, 40, 1.2f, Vector2(-35.5f, 30.0f));
            break;
        case PAIR_CAP_PACK:
            PondleTest::addBlock(*sim, FT_Water, count, 60, 0.4f, Vector2(-12.0f, -47.5f));
            break;
        case LEVEL_POOL:
        case SETTLED_LEVEL_POOL:
            PondleTest::addBlock(*sim, FT_Water, count, poolWidth, POOL_SPACING,
                                 box.level.min + Vector2(POOL_SPACING * 0.5f, POOL_SPACING * 0.5f));
            break;
        }
        return sim;
    }

    int liveParticles(FluidSimulation& sim)
    {
        int live = 0;
        for (int t = 0; t < FT_Count; ++t)
            live += sim.getParticlesForFluid(t).mCount;
        return live;
    }

    struct Solver
    {
        explicit Solver(FluidSimulation& s) : sim(s) {}
        void frame(const PondleTest::FluidBox& box)
        {
            sim.update(STEP);
            for (int pass = 0; pass < 2; ++pass)
            {
                sim.applyParticleConstraints();
                PondleTest::clampToBox(sim, box.level);
            }
        }
        int pairs() const { return sim.getPairCount(); }
        FluidSimulation& sim;
    };

    struct Plain
    {
        explicit Plain(FluidSimulation& s) : sim(s), stepper(s) {}
        void frame(const PondleTest::FluidBox& box)
        {
            stepper.update(STEP);
            for (int pass = 0; pass < 2; ++pass)
            {
                stepper.applyParticleConstraints();
                PondleTest::clampToBox(sim, box.level);
            }
        }
        int pairs() const { return stepper.pairCount(); }
        FluidSimulation& sim;
        PondleTest::PlainFluidStepper stepper;
    };

    // A pack at the pair cap springs apart within a few steps: it is built again before each timed step.
    // The other scenes get going first, since the first steps of a release are not typical; a dam break's pool
    // sloshes for about twenty seconds.
    bool builtForEachStep(Scene scene) { return scene == PAIR_CAP_PACK; }
    int warmUpSteps(Scene scene)
    {
        if (builtForEachStep(scene))
            return 0;
        if (scene == LEVEL_POOL)
            return 300;
        // A timed run lasts about as long at every count, so it covers far fewer steps of a larger pool: the
        // level pool's row times 5,000 particles over steps 300 to about 1,200 and 400 over some 12,000. The
        // settled rows time every count after 3,000 steps, when the last ripples of the start have left the
        // widest pool too.
        if (scene == SETTLED_LEVEL_POOL)
            return 3000;
        return scene == SETTLED_POOL ? 1500 : 30;
    }

    // The scene stepped from its start by another stepper as often as the timed run stepped it since its build.
    template <typename Other>
    uint64_t positionHashAfter(Scene scene, int count, float height, int64_t steps)
    {
        PondleTest::FluidBox box;
        std::unique_ptr<FluidSimulation> sim = build(scene, count, height, box);
        Other other(*sim);
        for (int64_t i = 0; i < steps; ++i)
            other.frame(box);
        return PondleTest::positionHash(*sim);
    }

    template <typename Stepper, typename Other>
    void runScene(benchmark::State& state, Scene scene)
    {
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        std::srand(1);
        const int count = static_cast<int>(state.range(0));
        // The level pool's box height; the other scenes have a box of their own.
        const float height = isLevelPool(scene) ? static_cast<float>(state.range(1)) : 0.0f;
        PondleTest::FluidBox box;
        std::unique_ptr<FluidSimulation> sim = build(scene, count, height, box);
        std::unique_ptr<Stepper> stepper(new Stepper(*sim));
        const bool fresh = builtForEachStep(scene);
        for (int i = 0; i < warmUpSteps(scene); ++i)
            stepper->frame(box);
        const uint64_t before = PondleTest::positionHash(*sim);
        double pairs = 0.0;
        int64_t steps = 0;
        for (auto _ : state)
        {
            if (fresh)
            {
                state.PauseTiming();
                stepper.reset();
                sim = build(scene, count, height, box);
                stepper.reset(new Stepper(*sim));
                state.ResumeTiming();
            }
            stepper->frame(box);
            pairs += stepper->pairs();
            ++steps;
        }
        const uint64_t after = PondleTest::positionHash(*sim);
        if (after == before)
            state.SkipWithError("the step moved nothing");
        else if (after != positionHashAfter<Other>(scene, count, height, fresh ? 1 : warmUpSteps(scene) + steps))
            state.SkipWithError("the particles differ from the other stepper's");
        const double particleSteps = static_cast<double>(liveParticles(*sim)) * static_cast<double>(steps);
        // Seconds per particle-step, printed with its SI prefix (n: nanoseconds).
        state.counters["per_particle_step"] = benchmark::Counter(
            particleSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["pairs"] = pairs / static_cast<double>(steps);
        // Seconds per pair of a step.
        state.counters["per_pair"] =
            benchmark::Counter(pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["particles"] = liveParticles(*sim);
        state.counters["cells"] = static_cast<double>(sim->getGrid().getColumns() * sim->getGrid().getRows());
    }

    void BM_DamBreak(benchmark::State& state) { runScene<Solver, Plain>(state, DAM_BREAK); }
    void BM_DamBreakPlain(benchmark::State& state) { runScene<Plain, Solver>(state, DAM_BREAK); }
    void BM_SettledPool(benchmark::State& state) { runScene<Solver, Plain>(state, SETTLED_POOL); }
    void BM_MixedPoolsFull(benchmark::State& state) { runScene<Solver, Plain>(state, MIXED_POOLS_FULL); }
    void BM_LevelPool(benchmark::State& state) { runScene<Solver, Plain>(state, LEVEL_POOL); }
    void BM_SettledLevelPool(benchmark::State& state) { runScene<Solver, Plain>(state, SETTLED_LEVEL_POOL); }
    void BM_PairCapPack(benchmark::State& state) { runScene<Solver, Plain>(state, PAIR_CAP_PACK); }
    void BM_PairCapPackPlain(benchmark::State& state) { runScene<Plain, Solver>(state, PAIR_CAP_PACK); }
}

BENCHMARK(BM_DamBreak)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DamBreakPlain)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettledPool)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedPoolsFull)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelPool)
    ->Args({400, 96})
    ->Args({2000, 96})
    ->Args({5000, 96})
    ->Args({10000, 96})
    ->Args({400, 2000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettledLevelPool)->Args({400, 96})->Args({2000, 96})->Args({5000, 96})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairCapPack)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairCapPackPlain)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
