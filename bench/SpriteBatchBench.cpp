// Queueing and flushing 10,000 textured quads through the sprite batch in BM_OPTIMAL_LAYERED, on the headless
// GL context: reported per quad (the "per_quad" counter, in nanoseconds).

#include <cstdio>
#include <vector>

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;

namespace
{
    const int QUADS = 10000;

    // A frame as screens draw it: sprites on a handful of layers, drawn from a few atlas pages.
    void BM_SpriteBatchOptimalLayered(benchmark::State& state)
    {
        const int layers = static_cast<int>(state.range(0));
        const int textures = 4;
        HeadlessGLContext context;
        if (!context.create(320, 480) || !context.makeCurrent())
        {
            state.SkipWithError("no headless GL context");
            return;
        }
        Logger::mMinimalSeverityToLog = Logger::FATAL; // the flush logs every action at VERBOSE
        ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
        GraphicsGL::setViewport(0, 0, 320, 480);
        std::vector<SharedPtr<Texture>> pages;
        for (int i = 0; i < textures; ++i)
            pages.push_back(createProgrammaticSolidColorTexture2D("page", 8, 8, Color(60 * i, 255, 128, 255),
                                                                  TIMC_R8G8B8A8));
        SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        for (auto _ : state)
        {
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            for (int i = 0; i < QUADS; ++i)
            {
                const Vector2 centre(static_cast<float>(i % 320), static_cast<float>((i / 320) * 15 % 480));
                batch.drawQuad(i % layers, pages[i % textures], centre, 0.01f * static_cast<float>(i % 7),
                               Vector2(8.0f, 8.0f), Color::White);
            }
            batch.flush();
        }
        // Let GL finish outside the timed loop's last frame, so the figure is the CPU side plus GL queueing.
        gl().Finish();
        // Seconds per quad, printed with its unit (e.g. "90ns").
        state.counters["per_quad"] = benchmark::Counter(static_cast<double>(state.iterations()) * QUADS,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        pages.clear();
        context.releaseCurrent();
    }
}

BENCHMARK(BM_SpriteBatchOptimalLayered)->Arg(8)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
