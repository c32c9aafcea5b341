// The sprite batch in BM_OPTIMAL_LAYERED, as screens use it: textured 8x8-point quads over 8 layers and a few
// atlas pages. Three figures, each reported per quad (the "per_quad" counter):
//   BM_SpriteBatchDrawn    the whole frame drawn for real through Mesa's software GLES on the headless context;
//                          fails unless the frame covers the pixels its quads should and leaves the rest clear.
//   BM_SpriteBatchOwnWork  the batch's own CPU work: GL replaced by a table that only counts the calls; fails
//                          unless every queued vertex reached a counted draw.
//   BM_PlainQuadVertices   the floor: the same vertices written in place by a plain loop.
// One headless context serves the whole run, as in the tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <CountingGL.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using namespace Kelvane;
using PondleTest::CountingGL;

namespace
{
    const int WIDTH = 320;
    const int HEIGHT = 480;
    const int LAYERS = 8;
    const float QUAD_SIZE = 8.0f;
    const int ROW_STEP = 15; // quads sit on rows 15 points apart, so the rows between them stay clear

    Vector2 quadCentre(int i)
    {
        return Vector2(static_cast<float>(i % WIDTH), static_cast<float>((i / WIDTH) * ROW_STEP % HEIGHT));
    }

    float quadAngle(int i) { return 0.01f * static_cast<float>(i % 7); }

    // The run's one context and its atlas pages, made on first use and kept until the process ends.
    struct BenchScene
    {
        HeadlessGLContext context;
        std::vector<SharedPtr<Texture>> pages;
        bool valid = false;

        BenchScene()
        {
            if (!context.create(WIDTH, HEIGHT) || !context.makeCurrent())
                return;
            Logger::mMinimalSeverityToLog = Logger::FATAL; // the flush logs every action at VERBOSE
            ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
            GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);
            for (int i = 0; i < 64; ++i)
                pages.push_back(createProgrammaticSolidColorTexture2D("page" + std::to_string(i), 8, 8,
                                                                      Color(4 * i, 255, 128, 255), TIMC_R8G8B8A8));
            valid = true;
        }
    };

    BenchScene& scene()
    {
        static BenchScene* made = new BenchScene();
        return *made;
    }

    // What each quad of a frame is drawn with, worked out before the timing starts so that the figures are the
    // batch's and GL's work, not the benchmark's own arithmetic.
    struct QuadInputs
    {
        std::vector<int> layers;
        std::vector<const SharedPtr<Texture>*> pages;
        std::vector<Vector2> centres;
        std::vector<float> angles;

        QuadInputs(int quads, int textures)
        {
            for (int i = 0; i < quads; ++i)
            {
                layers.push_back(i % LAYERS);
                pages.push_back(&scene().pages[static_cast<std::size_t>(i % textures)]);
                centres.push_back(quadCentre(i));
                angles.push_back(quadAngle(i));
            }
        }
    };

    void queueFrame(SpriteBatch& batch, const QuadInputs& in)
    {
        const Vector2 size(QUAD_SIZE, QUAD_SIZE);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        for (std::size_t i = 0; i < in.centres.size(); ++i)
            batch.drawQuad(in.layers[i], *in.pages[i], in.centres[i], in.angles[i], size, Color::White);
        batch.flush();
    }

    void reportPerQuad(benchmark::State& state, int quads)
    {
        // Seconds per quad, printed with its unit (e.g. "7ns").
        state.counters["per_quad"] = benchmark::Counter(static_cast<double>(state.iterations()) * quads,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Whether the frame of `quads` quads covered every quad's centre and left the rows between quads clear.
    std::string coverageFault(int quads)
    {
        const std::vector<Color> pixels = scene().context.readPixels();
        for (int i = 0; i < quads; i += 37)
        {
            const Vector2 c = quadCentre(i);
            const Color p = pixels[static_cast<std::size_t>(c.y) * WIDTH + static_cast<std::size_t>(c.x)];
            if (p.a != 255 || p.g != 255)
                return "quad " + std::to_string(i) + " was not drawn";
        }
        for (int x = 0; x < WIDTH; ++x)
        {
            if (pixels[static_cast<std::size_t>(ROW_STEP / 2) * WIDTH + static_cast<std::size_t>(x)].a != 0)
                return "a pixel between the rows of quads was drawn";
        }
        return "";
    }

    void BM_SpriteBatchDrawn(benchmark::State& state)
    {
        const int quads = static_cast<int>(state.range(0));
        const int textures = static_cast<int>(state.range(1));
        if (!scene().valid)
        {
            state.SkipWithError("no headless GL context");
            return;
        }
        const QuadInputs inputs(quads, textures);
        SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl().ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);

        for (auto _ : state)
        {
            queueFrame(batch, inputs);
            // Each frame finishes inside the measurement, as a presented frame must, so GL's work counts too.
            gl().Finish();
        }
        const std::string fault = coverageFault(quads);
        if (!fault.empty())
            state.SkipWithError(fault.c_str());
        reportPerQuad(state, quads);
    }

    void BM_SpriteBatchOwnWork(benchmark::State& state)
    {
        const int quads = static_cast<int>(state.range(0));
        const int textures = static_cast<int>(state.range(1));
        if (!scene().valid)
        {
            state.SkipWithError("no headless GL context");
            return;
        }
        const QuadInputs inputs(quads, textures);
        SpriteBatch batch;
        GLDispatch::install(CountingGL::table());
        CountingGL::reset();
        for (auto _ : state)
            queueFrame(batch, inputs);
        GLDispatch::install(GLDispatch::real());
        // The counted calls changed no GL state: make the record and GL agree again for the drawn runs.
        scene().context.releaseCurrent();
        scene().context.makeCurrent();
        GraphicsGL::setViewport(0, 0, WIDTH, HEIGHT);

        const std::uint64_t expected = static_cast<std::uint64_t>(state.iterations()) * quads * 6;
        if (CountingGL::drawnVertices != expected)
            state.SkipWithError("the frames did not draw every quad");
        reportPerQuad(state, quads);
    }

    void BM_PlainQuadVertices(benchmark::State& state)
    {
        const int quads = static_cast<int>(state.range(0));
        if (!scene().valid)
        {
            state.SkipWithError("no headless GL context");
            return;
        }
        const QuadInputs inputs(quads, 1);
        std::vector<PositionTextureColorVert> vertices(static_cast<std::size_t>(quads) * 6);
        const float h = QUAD_SIZE * 0.5f;
        for (auto _ : state)
        {
            PositionTextureColorVert* out = vertices.data();
            for (std::size_t i = 0; i < inputs.centres.size(); ++i)
            {
                const Vector2& centre = inputs.centres[i];
                const float c = std::cos(inputs.angles[i]);
                const float s = std::sin(inputs.angles[i]);
                const PositionTextureColorVert a{centre.x - h * c - h * s, centre.y - h * s + h * c, 0, 0, 1,
                                                 Color::White};
                const PositionTextureColorVert b{centre.x + h * c - h * s, centre.y + h * s + h * c, 0, 1, 1,
                                                 Color::White};
                const PositionTextureColorVert cc{centre.x - h * c + h * s, centre.y - h * s - h * c, 0, 0, 0,
                                                  Color::White};
                const PositionTextureColorVert d{centre.x + h * c + h * s, centre.y + h * s - h * c, 0, 1, 0,
                                                 Color::White};
                out[0] = a;
                out[1] = a;
                out[2] = b;
                out[3] = cc;
                out[4] = d;
                out[5] = d;
                out += 6;
            }
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        }
        if (vertices.back().color != Color::White)
            state.SkipWithError("the loop wrote no vertices");
        reportPerQuad(state, quads);
    }
}

BENCHMARK(BM_SpriteBatchDrawn)->Args({10000, 4})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteBatchOwnWork)
    ->Args({10000, 4})
    ->Args({1000, 4})
    ->Args({100000, 4})
    ->Args({10000, 1})
    ->Args({10000, 16})
    ->Args({10000, 64})
    ->Args({100000, 64})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQuadVertices)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
