// Two weather scenes, each timed per fixed step of the world ("per_step"):
// - SteamUnderCoal: 400 water particles in one body over hot coal. Every step the whole body boils to steam or
//   condenses back (World::changePoolTemperature, the flood fill and the conversions) beside the world's own
//   fixed step. The floor ("Plain") finds the body by testing every slot against every member, as the body's
//   definition reads. A run in which the bodies turned over average under 200 particles fails, and so does one
//   whose body, found the plain way beside it (untimed), is of another size.
// - CloudsUnderWind: 300 cloud particles holding 150 drops under a stream of wind particles from a fan at the
//   left, with the frame's cloud grid and wind trails. The floor pushes each cloud particle by the mean velocity
//   of the wind particles within a wind cell of it instead of reading the wind grid. A run whose cloud does not
//   drift downwind fails.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <FluidScenes.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindParticleSet.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::FluidReactions;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    const int COLUMNS = 90;
    const int ROWS = 60;
    const Kelvane::AABB POT(Vector2(-10.0f, -10.0f), Vector2(10.0f, 10.0f));

    void openLevel(World& world)
    {
        std::vector<Kelvane::Color> image(static_cast<size_t>(COLUMNS * ROWS), LevelEditorPalette[PE_Empty]);
        world.createGridFromPixels(image.data(), COLUMNS, ROWS, COLUMNS);
        world.loadLevelPart2();
    }

    void block(World& world, int type, int count, int perRow, float spacing, const Vector2& bottomLeft)
    {
        Pondle::FluidSimulation& sim = *world.getFluidSimulation();
        for (int i = 0; i < count; ++i)
            sim.addParticle(type, sim.getDescription(type).mMass,
                            bottomLeft + Vector2(static_cast<float>(i % perRow) * spacing,
                                                 static_cast<float>(i / perRow) * spacing),
                            0.0f);
    }

    FluidParticle* firstLive(World& world, int type)
    {
        Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(type);
        for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
            if (set.at(i).mAlive)
                return &set.at(i);
        return nullptr;
    }

    // The body of start found by testing every slot against every member.
    size_t plainBody(World& world, FluidParticle& start, std::vector<FluidParticle*>& body)
    {
        Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(start.mFluidType);
        const float r2 = start.mSize * start.mSize;
        body.assign(1, &start);
        for (size_t m = 0; m < body.size(); ++m)
            for (int j = 0; j <= set.mHighestIndex; ++j)
            {
                FluidParticle* q = &set.at(j);
                if (q->mAlive && q != body[m] && std::find(body.begin(), body.end(), q) == body.end() &&
                    world.isParticleNeighboring(world.getMaterialGrid(), *q, *body[m], r2))
                    body.push_back(q);
            }
        return body.size();
    }

    template <bool PLAIN>
    void steamUnderCoal(benchmark::State& state)
    {
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        std::srand(3);
        World world(0.8f, COLUMNS);
        openLevel(world);
        block(world, FT_Water, 400, 20, 1.0f, Vector2(-10.0f, -10.0f));
        Pondle::FluidSimulation& sim = *world.getFluidSimulation();
        std::vector<FluidParticle*> body;
        int64_t steps = 0;
        int64_t turned = 0;
        bool sameBodies = true;
        for (auto _ : state)
        {
            const bool boiling = sim.getParticlesForFluid(FT_Water).mCount > 0;
            FluidParticle* start = firstLive(world, boiling ? FT_Water : FT_Steam);
            if (PLAIN)
            {
                turned += static_cast<int64_t>(plainBody(world, *start, body));
                for (FluidParticle* p : body)
                    sim.changeParticleToFluidType(*p, boiling ? FT_Steam : FT_Water);
            }
            else
            {
                // The plain way finds the body too, untimed, so that every step checks the world's body by it.
                state.PauseTiming();
                const size_t plain = plainBody(world, *start, body);
                state.ResumeTiming();
                const FluidReactions::TempChange change = boiling ? FluidReactions::TC_Heat : FluidReactions::TC_Cool;
                const int count = world.changePoolTemperature(*start, change, 1.0f);
                sameBodies = sameBodies && static_cast<size_t>(count) == plain;
                turned += count;
            }
            world.update(PhysicsUpdateRate);
            PondleTest::clampToBox(sim, POT); // the pot over the coal, in place of terrain
            ++steps;
        }
        // The body spreads as it boils and falls, but most of it must turn over every step.
        if (turned < steps * 200)
            state.SkipWithError("the bodies turned over were too small");
        else if (!sameBodies)
            state.SkipWithError("a body turned over is not the one found by testing every slot");
        state.counters["body"] = static_cast<double>(turned) / static_cast<double>(std::max<int64_t>(1, steps));
        state.counters["per_step"] =
            benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    template <bool PLAIN>
    void cloudsUnderWind(benchmark::State& state)
    {
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        std::srand(5);
        World world(0.8f, COLUMNS);
        openLevel(world);
        block(world, FT_Cloud, 300, 30, 1.0f, Vector2(-20.0f, 0.0f));
        block(world, FT_CloudWater, 150, 30, 1.0f, Vector2(-19.5f, 2.5f));
        world.loadLevelDone();
        Pondle::WindSimulation& wind = *world.weather().getWindSimulation();
        Pondle::FluidParticleSet& clouds = world.getFluidSimulation()->getParticlesForFluid(FT_Cloud);
        const auto meanX = [&clouds]() {
            float sum = 0.0f;
            for (int i = 0; i <= clouds.mHighestIndex; ++i)
                sum += clouds.at(i).mAlive ? clouds.at(i).mPosition.x : 0.0f;
            return sum / static_cast<float>(std::max(1, clouds.mCount));
        };
        const float startX = meanX();
        int64_t steps = 0;
        for (auto _ : state)
        {
            // A fan at the left sends two particles a step across the cloud.
            for (int k = 0; k < 2; ++k)
            {
                const Vector2 at(-34.0f, -1.0f + static_cast<float>((steps * 2 + k) % 8));
                wind.addParticle(0.0f, at, at - Vector2(0.35f, 0.0f), 60.0f);
            }
            if (PLAIN)
            {
                // Each cloud particle takes the mean velocity of the wind particles within 2.5 units.
                Pondle::WindParticleSet& set = *wind.getParticleSet();
                for (int i = 0; i <= clouds.mHighestIndex; ++i)
                {
                    FluidParticle& p = clouds.at(i);
                    Vector2 sum;
                    int n = 0;
                    for (int j = 0; j <= set.mHighestIndex; ++j)
                        if (set.at(j).mAlive && (set.at(j).mPosition - p.mPosition).lengthSquared() < 6.25f)
                        {
                            sum += set.at(j).mVelocity;
                            ++n;
                        }
                    if (n > 0)
                        p.mAcceleration += sum / static_cast<float>(n) * p.mMass;
                }
            }
            world.update(PhysicsUpdateRate);
            world.postUpdate(PhysicsUpdateRate);
            ++steps;
        }
        if (!(meanX() > startX + 0.5f) || wind.getParticleSet()->mLiveCount == 0)
            state.SkipWithError("the cloud did not drift downwind");
        state.counters["per_step"] =
            benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void BM_SteamUnderCoal(benchmark::State& state) { steamUnderCoal<false>(state); }
    void BM_SteamUnderCoalPlain(benchmark::State& state) { steamUnderCoal<true>(state); }
    void BM_CloudsUnderWind(benchmark::State& state) { cloudsUnderWind<false>(state); }
    void BM_CloudsUnderWindPlain(benchmark::State& state) { cloudsUnderWind<true>(state); }
}

BENCHMARK(BM_SteamUnderCoal)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_SteamUnderCoalPlain)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_CloudsUnderWind)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_CloudsUnderWindPlain)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_MAIN();
