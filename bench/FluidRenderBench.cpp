// One frame of the fluids of a busy level: all five pools full (2,000 particles, every drop moving so that the
// liquids are drawn as stretched teardrops), drawn by the fluid renderer with its liquid and cloud passes on one
// headless 320 x 480 context. Per memory class (64: straight to the screen; 256: through the render targets
// with the refraction grid):
//   BM_FluidFrameDrawn   the whole frame drawn for real through Mesa's software GLES and finished; fails unless
//                        every fluid's colour shows at its blob and the clear corner stays clear.
//   BM_FluidFrameCpu     the same frame with GL replaced by a table that only counts: the renderer's CPU work,
//                        nearly all of it the vertex fill; fails unless every particle reached a counted draw in
//                        both passes. GL's share of the frame is Drawn minus Cpu.
//   BM_PlainFluidFill    the floor: the same 40,000 vertices written the plainest way, a fresh vector per frame
//                        and each corner's offset turned with its own sine and cosine.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <CountingGL.h>
#include <FluidScenes.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/PositionTextureColorVert2D.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Fluids/FluidSimulation.h>

using namespace Kelvane;
using namespace PondleConstants;
using Pondle::FluidParticle;
using Pondle::FluidParticleSet;
using Pondle::FluidRenderer;
using Pondle::FluidSimulation;
using PondleTest::CountingGL;

namespace
{
    const int WIDTH = 320;
    const int HEIGHT = 480;
    const int PER_FLUID = 400;
    // The camera: 72 x 108 world units, 4.44 pixels a unit.
    const Vector2 CAMERA_CENTRE(0.0f, 0.0f);
    const Vector2 CAMERA_SIZE(72.0f, 108.0f);
    // Each fluid is a block of 20 x 20 drops at 0.6 spacing; the blocks stand in a column, 20 units apart.
    const float SPACING = 0.6f;
    const int PER_ROW = 20;

    Vector2 blockCorner(int type) { return Vector2(-6.0f, -48.0f + 20.0f * static_cast<float>(type)); }
    // The middle of a block, on the column halfway between two of the acid's glows (every fourth drop carries one,
    // at most 2 units wide): there the fill itself shows.
    Vector2 blockCentre(int type) { return blockCorner(type) + Vector2(6.0f, 5.7f); }

    struct BenchScene
    {
        HeadlessGLContext context;
        bool valid = false;

        BenchScene()
        {
            if (!context.create(WIDTH, HEIGHT) || !context.makeCurrent())
                return;
            Logger::mMinimalSeverityToLog = Logger::FATAL; // the flushes and targets log at VERBOSE and DEBUG
            ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
            GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);
            valid = true;
        }
    };

    BenchScene& scene()
    {
        static BenchScene* made = new BenchScene();
        return *made;
    }

    // The busy level's fluids: every pool full, each drop 1.2 units wide and moving down-left, its trail
    // reaching back up-right.
    std::unique_ptr<FluidSimulation> busyLevel()
    {
        const PondleTest::FluidBox box = PondleTest::fluidBox(72.0f, 108.0f);
        std::unique_ptr<FluidSimulation> sim(new FluidSimulation(PER_FLUID, box.sim, box.level));
        for (int type = 0; type < FT_Count; ++type)
        {
            PondleTest::addBlock(*sim, type, PER_FLUID, PER_ROW, SPACING, blockCorner(type));
            FluidParticleSet& set = sim->getParticlesForFluid(type);
            for (int i = 0; i <= set.mHighestIndex; ++i)
            {
                FluidParticle& p = set.at(i);
                p.scale() = Vector2(1.2f, 1.2f);
                for (int k = 0; k < FluidParticle::TRAIL_LENGTH; ++k)
                    p.mTrail[k] = p.mPosition + Vector2(0.15f, 0.2f) * static_cast<float>(k);
            }
        }
        // One step lists the drops in the neighbour grid with their densities, which the refraction grid reads;
        // the positions are put back so that the picture stays where the checks look.
        std::vector<Vector2> positions;
        for (int type = 0; type < FT_Count; ++type)
            for (int i = 0; i < PER_FLUID; ++i)
                positions.push_back(sim->getParticlesForFluid(type).at(i).mPosition);
        sim->update(1.0f / 60.0f);
        size_t next = 0;
        for (int type = 0; type < FT_Count; ++type)
            for (int i = 0; i < PER_FLUID; ++i)
                sim->getParticlesForFluid(type).at(i).mPosition = positions[next++];
        return sim;
    }

    void drawFrame(FluidSimulation& sim, SpriteBatch& batch)
    {
        sim.draw(batch, CAMERA_CENTRE, CAMERA_SIZE);
        sim.drawClouds(batch, CAMERA_CENTRE, CAMERA_SIZE);
    }

    // The busy level at the memory class of the run's argument, the camera set and the screen cleared; null
    // (and the run skipped) without a context.
    std::unique_ptr<FluidSimulation> prepare(benchmark::State& state, SpriteBatch& batch)
    {
        if (!scene().valid)
        {
            state.SkipWithError("no headless GL context");
            return nullptr;
        }
        PlatformManager::getInstancePtr()->mGraphicsClass = static_cast<int>(state.range(0));
        Vector2 centre = CAMERA_CENTRE;
        Vector2 size = CAMERA_SIZE;
        batch.setCameraProjectionMatrix(centre, size);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        return busyLevel();
    }

    void reportPerParticle(benchmark::State& state)
    {
        state.counters["per_particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * PER_FLUID * FT_Count,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Whether the frame shows every fluid's fill colour at its block's centre and leaves a far corner clear.
    std::string pictureFault(int tolerance)
    {
        const std::vector<Color> pixels = scene().context.readPixels();
        const auto at = [&](const Vector2& p) {
            const int x = static_cast<int>((p.x - (CAMERA_CENTRE.x - CAMERA_SIZE.x * 0.5f)) * WIDTH / CAMERA_SIZE.x);
            const int y = static_cast<int>((CAMERA_CENTRE.y + CAMERA_SIZE.y * 0.5f - p.y) * HEIGHT / CAMERA_SIZE.y);
            return pixels[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)];
        };
        for (int type = 0; type < FT_Count; ++type)
        {
            const Color want = FluidDescriptions[type].mColor;
            const Color got = at(blockCentre(type));
            // Refraction only brightens, and clouds deepen only in pools: the fill colour is the floor.
            if (got.a < 250 || got.r + tolerance < want.r || got.g + tolerance < want.g || got.b + tolerance < want.b)
                return std::string("fluid ") + FluidTypeNames[type] + " does not show at its block";
        }
        if (at(Vector2(30.0f, 45.0f)).a != 0)
            return "a corner far from every fluid was drawn";
        return "";
    }

    void BM_FluidFrameDrawn(benchmark::State& state)
    {
        SpriteBatch batch;
        const std::unique_ptr<FluidSimulation> sim = prepare(state, batch);
        if (!sim)
            return;
        const int memoryClass = static_cast<int>(state.range(0));
        for (auto _ : state)
        {
            drawFrame(*sim, batch);
            gl().Finish(); // a presented frame must finish, so GL's work counts
        }
        const std::string fault = pictureFault(memoryClass >= 128 ? 17 : 0);
        if (!fault.empty())
            state.SkipWithError(fault.c_str());
        reportPerParticle(state);
    }

    void BM_FluidFrameCpu(benchmark::State& state)
    {
        SpriteBatch batch;
        const std::unique_ptr<FluidSimulation> sim = prepare(state, batch);
        if (!sim)
            return;
        drawFrame(*sim, batch); // makes the renderer's buffers and targets on the real GL
        const bool targets = sim->getRenderer().usesRenderTargets();

        GLDispatch::install(CountingGL::table());
        CountingGL::reset();
        for (auto _ : state)
            drawFrame(*sim, batch);
        GLDispatch::install(GLDispatch::real());
        // The counted calls changed no GL state: make the record and GL agree again for the drawn runs.
        scene().context.releaseCurrent();
        scene().context.makeCurrent();
        GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);

        // Two passes of ten vertices per particle, plus per frame two composites (the refraction grid's cells
        // are indexed, and only the arrays are counted) and a quad of six for each decoration.
        const int decorations = sim->getBubbles().mLiveCount + sim->getAcidDecorations().mLiveCount +
                                sim->getCloudDecorations().mLiveCount;
        const std::uint64_t perFrame = 2ull * PER_FLUID * FT_Count * FluidParticleSet::VERTICES_PER_PARTICLE +
                                       (targets ? 2 * 4 : 0) + 6ull * static_cast<std::uint64_t>(decorations);
        if (CountingGL::drawnVertices != perFrame * state.iterations())
            state.SkipWithError("the frames did not draw every particle");
        reportPerParticle(state);
    }

    void BM_PlainFluidFill(benchmark::State& state)
    {
        std::unique_ptr<FluidSimulation> sim = busyLevel();
        const float s = 0.70710677f;
        const Vector2 corners[8] = {Vector2(0, 1),  Vector2(-s, s),  Vector2(s, s),  Vector2(-1, 0),
                                    Vector2(1, 0),  Vector2(-s, -s), Vector2(s, -s), Vector2(0, -1)};
        size_t written = 0;
        for (auto _ : state)
        {
            std::vector<PositionTextureColorVert2D> vertices;
            for (int pass = 0; pass < 2; ++pass)
                for (int type = 0; type < FT_Count; ++type)
                {
                    const FluidParticleSet& set = sim->getParticlesForFluid(type);
                    const float extra = pass == 0 ? FluidDescriptions[type].mOutlineWidth : 0.0f;
                    for (int i = 0; i <= set.mHighestIndex; ++i)
                    {
                        const FluidParticle& p = set.at(i);
                        const Vector2 tail = p.mTrail[3];
                        const float angle = std::atan2(tail.y - p.mPosition.y, tail.x - p.mPosition.x) - 1.5707964f;
                        const float r = p.scale().x * 0.5f + extra;
                        for (int k = 0; k < 10; ++k)
                        {
                            const int corner = k == 0 ? 0 : k == 9 ? 7 : k - 1;
                            const Vector2 o = corners[corner];
                            const Vector2 centre = corner == 0 ? tail : corner < 3 ? p.mTrail[1] : p.mPosition;
                            PositionTextureColorVert2D v;
                            v.x = centre.x + r * (o.x * std::cos(angle) - o.y * std::sin(angle));
                            v.y = centre.y + r * (o.x * std::sin(angle) + o.y * std::cos(angle));
                            v.u = 0.5f + 0.5f * o.x;
                            v.v = 0.5f + 0.5f * o.y;
                            v.color = FluidDescriptions[type].mColor;
                            vertices.push_back(v);
                        }
                    }
                }
            written = vertices.size();
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        }
        if (written != 2u * PER_FLUID * FT_Count * 10u)
            state.SkipWithError("the loop wrote the wrong number of vertices");
        reportPerParticle(state);
    }
}

// Mesa rasterises on threads of its own: the frame is timed by the clock, not by this thread's CPU time.
BENCHMARK(BM_FluidFrameDrawn)->Arg(64)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FluidFrameCpu)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFluidFill)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
