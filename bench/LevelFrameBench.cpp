// One busy frame of level 1-1 drawn as the game draws it, headless through Mesa's software GLES: the content the
// game's boot readies (texture settings, atlases, fluid textures, fonts), the level played by its own winning
// script until its water pours down the dug channel, then the frame loop's clear and the gameplay screen's two
// draw layers (the world, then the HUD) at the game's own memory class, repeated on the same state. Per view size
// (320 x 480 and 640 x 960 pixels):
//   BM_LevelFrame       the frame drawn and finished; reports `overdraw` (the pixels of every draw, clipped to the
//                       view, summed, over the view's pixels), `cleared` (colour clears, in views), the draws and
//                       clears. Time is wall clock and the process's CPU time (Mesa rasterises on threads of its
//                       own). Fails when a texture could not be read or its stand-in shows, when the dirt does
//                       not show its picture where the level is dirt, or the water not at its particles.
//   BM_WholeFrame       the whole frame the player sees: the same level with the results screen stacked over the
//                       gameplay screen (its portal over the goal) and the notification overlay installed, drawn
//                       by the screen manager after the frame loop's clear, one untimed frame of play before
//                       each timed one. Reports, per part of the frame (the clear, the gameplay screen, the
//                       results screen, the overlay), the draws, vertices, clears, binds of offscreen targets and
//                       the pixels filled (drawn and cleared, in views). Fails as BM_LevelFrame does, and unless
//                       the portal's disc shows the results' scene.
//   BM_PlainViewFill    the floor: every pixel of the view filled once, by one textured quad of the level's
//                       background over the view and finished: overdraw 1. Fails unless the meter measures
//                       exactly that and no pixel of the view keeps the colour cleared before.
// The smaller view is drawn on the same surface, scissored to its lower left corner, so that both sizes share
// the one GL context and its texture cache. With LEVEL_FRAME_PNG=<prefix> set, the first measured frame of each
// benchmark and size is written as a picture as well (see writePicture).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <ContentSave.h>
#include <FillMeter.h>
#include <ImageFiles.h>
#include <NotificationOverlayState.h>
#include <ScreenManagerState.h>
#include <TempDir.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/HeadlessGLContext.h>
#include <Kelvane/Graphics/QuadHelper.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>
#include <Pondle/World/World.h>

#include "LevelPlay.h"

using namespace Kelvane;
using namespace PondleConstants;
using Pondle::GameSettings;

namespace
{
    const int LARGEST_WIDTH = 640;
    const int LARGEST_HEIGHT = 960;
    // The memory class the game gives this machine: fluids through full-size render targets.
    const int GAME_MEMORY_CLASS = 1024;
    // Frames of the winning script played before the frame is drawn: the channel is dug and the water runs.
    const int PLAYED_FRAMES = 240;
    const char* const BACKGROUND = "/Pondle/Textures/materials_bg_beach_pondle.webp";
    // The dirt's picture changes in both directions: at one in DIRT_ROUGH_SHARE or more of the dirt's samples,
    // the pixel DIRT_ROUGH_GAP design pixels further down is at least DIRT_ROUGH_STEP brighter or darker (in
    // r + g + b). Drawn with its picture clamped to an edge, the dirt is stripes that never change down the view.
    const int DIRT_ROUGH_GAP = 3;
    const int DIRT_ROUGH_STEP = 24;
    const int DIRT_ROUGH_SHARE = 8;

    struct Surface
    {
        HeadlessGLContext context;
        PondleTest::TempDir folder;
        bool valid = false;

        Surface()
        {
            if (!context.create(LARGEST_WIDTH, LARGEST_HEIGHT) || !context.makeCurrent())
                return;
            Logger::mMinimalSeverityToLog = Logger::FATAL;
            PondleTest::useGameContent();
            PondleTest::loadBootContent();
            valid = PondleTest::openContentSaveDatabase(folder.file("brisko.db"));
            GameSettings::musicOn = false;
            GameSettings::gamePaused = false;
            GameSettings::currentLevelIsBonus = false;
            GameSettings::currentLevelIsChallenge = false;
            PlatformManager::getInstancePtr()->mGraphicsClass = GAME_MEMORY_CLASS;
        }
    };

    Surface& surface()
    {
        static Surface* made = new Surface();
        return *made;
    }

    // The view of `width` x `height` pixels as the shell sets it up, scissored to the surface's lower left corner.
    void useView(int width, int height)
    {
        const Vector2 size(static_cast<float>(width), static_cast<float>(height));
        ScreenCoord::sScreenSize = size;
        ScreenCoord::sDesignRes = Vector2(320.0f, 480.0f);
        ScreenCoord::sResConvert = Vector2(size.x / 320.0f, size.y / 480.0f);
        GraphicsGL::bindFramebuffer(0);
        GraphicsGL::setViewport(0, 0, width, height);
        gl().Enable(GL_SCISSOR_TEST);
        gl().Scissor(0, 0, width, height);
    }

    // The benchmark's view, a 2:3 screen as wide as its argument, set up for drawing into; false, with the run
    // skipped, when there is no surface to draw on.
    bool startView(benchmark::State& state, int& width, int& height)
    {
        width = static_cast<int>(state.range(0));
        height = width * 3 / 2;
        if (!surface().valid)
        {
            state.SkipWithError("no headless GL context or no save database");
            return false;
        }
        useView(width, height);
        return true;
    }

    // What the frame loop does each refresh once the level plays: clear (only depth while the screen covers the
    // view), then every draw layer of the screen.
    void drawFrame(PondleTest::PlayedScreen& screen)
    {
        gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl().Clear(screen.coversView() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        screen.draw(0);
        screen.draw(1);
        gl().Finish();
    }

    // The view's pixels, top row first, cut from the surface's lower left corner.
    std::vector<Color> viewPixels(int width, int height)
    {
        const std::vector<Color> all = surface().context.readPixels();
        std::vector<Color> view;
        view.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = LARGEST_HEIGHT - height; y < LARGEST_HEIGHT; ++y)
            for (int x = 0; x < width; ++x)
                view.push_back(all[static_cast<size_t>(y) * LARGEST_WIDTH + static_cast<size_t>(x)]);
        return view;
    }

    bool dirtColour(const Color& c) { return c.r > c.b + 60 && c.r > c.g + 20; }
    int brightness(const Color& c) { return c.r + c.g + c.b; }
    // The two colours of the checks the texture manager draws for a file it could not read.
    bool errorTextureColour(const Color& c)
    {
        return c.r == 255 && ((c.g == 26 && c.b == 85) || (c.g == 25 && c.b == 255));
    }
    // Water's fill (cyan, brightened by refraction) or its green outline.
    bool waterColour(const Color& c)
    {
        return (c.g > c.r + 60 && c.b > c.r + 60) || (c.g > c.r + 60 && c.g > c.b + 60);
    }

    // Why the frame is wrong, or "" when every texture was read, the dirt shows its picture where the level is
    // dirt and the water shows at its drops.
    std::string pictureFault(PondleTest::PlayedScreen& screen, int width, int height)
    {
        const std::vector<std::string> missing = TextureManager::getManager()->namesOfMissingFiles();
        if (!missing.empty())
            return "a texture could not be read: " + missing.front();
        const std::vector<Color> pixels = viewPixels(width, height);
        const auto errorPixels = std::count_if(pixels.begin(), pixels.end(), errorTextureColour);
        if (errorPixels > 0)
            return std::to_string(errorPixels) + " pixels show the texture of a file that could not be read";
        Pondle::World& world = *screen.getWorld();
        const Vector2 topLeft = screen.screenToWorld(Vector2(0.0f, 0.0f));
        const Vector2 bottomRight = screen.screenToWorld(ScreenCoord::sScreenSize);
        const auto pixelAt = [&](const Vector2& p) {
            const int x = static_cast<int>((p.x - topLeft.x) / (bottomRight.x - topLeft.x) * static_cast<float>(width));
            const int y = static_cast<int>((p.y - topLeft.y) / (bottomRight.y - topLeft.y) * static_cast<float>(height));
            const bool inside = x >= 0 && y >= 0 && x < width && y < height;
            return inside ? &pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                          : nullptr;
        };

        // Dirt well inside the dirt (a cell's width from any other material) in the middle of the view, clear
        // of the HUD along its edges.
        const float cell = world.getGrid()->getCellWidth();
        int dirt = 0;
        int dirtShown = 0;
        int dirtRough = 0;
        for (int y = height / 8; y < height * 7 / 8; y += height / 48)
            for (int x = width / 8; x < width * 7 / 8; x += width / 32)
            {
                const Vector2 p = screen.screenToWorld(Vector2(static_cast<float>(x), static_cast<float>(y)));
                bool inside = true;
                for (const Vector2& d : {Vector2(0, 0), Vector2(cell, 0), Vector2(-cell, 0), Vector2(0, cell),
                                         Vector2(0, -cell), Vector2(cell, cell), Vector2(-cell, -cell)})
                    inside = inside && world.getMaterialForPosition(*world.getMaterialGrid(), p + d * 1.5f) == MT_Dirt;
                if (!inside)
                    continue;
                ++dirt;
                const Color* c = pixelAt(p);
                if (!c || !dirtColour(*c))
                    continue;
                ++dirtShown;
                const int belowY = y + DIRT_ROUGH_GAP * width / static_cast<int>(ScreenCoord::sDesignRes.x);
                const Color& below = pixels[static_cast<size_t>(belowY) * width + static_cast<size_t>(x)];
                dirtRough += std::abs(brightness(*c) - brightness(below)) >= DIRT_ROUGH_STEP ? 1 : 0;
            }
        if (dirt < 50 || dirtShown * 10 < dirt * 9)
            return "the dirt does not show where the level is dirt (" + std::to_string(dirtShown) + " of " +
                   std::to_string(dirt) + ")";
        if (dirtRough * DIRT_ROUGH_SHARE < dirtShown)
            return "the dirt is drawn without its picture (" + std::to_string(dirtRough) + " of " +
                   std::to_string(dirtShown) + " samples change down the view)";

        const Pondle::FluidParticleSet& water = world.getFluidSimulation()->getParticlesForFluid(FT_Water);
        int drops = 0;
        int dropsShown = 0;
        for (int i = 0; i <= water.mHighestIndex; ++i)
        {
            const Color* c = pixelAt(water.at(i).mPosition);
            if (!water.at(i).mAlive || !c)
                continue;
            ++drops;
            dropsShown += waterColour(*c) ? 1 : 0;
        }
        if (drops < 50 || dropsShown * 10 < drops * 8)
            return "the water does not show at its drops (" + std::to_string(dropsShown) + " of " +
                   std::to_string(drops) + ")";
        return "";
    }

    // With LEVEL_FRAME_PNG=<prefix> set, the first measured frame of each benchmark and size the process draws
    // goes to <prefix><kind><width>.png (kind "" for the level's frame, "whole-" for the whole frame), so that
    // builds can be compared picture by picture. Run one size per process: a second size starts from the level's
    // state after the first.
    void writePicture(const std::string& kind, int width, int height)
    {
        static std::set<std::string> written;
        const char* prefix = std::getenv("LEVEL_FRAME_PNG");
        const std::string name = std::string(prefix ? prefix : "") + kind + std::to_string(width) + ".png";
        if (!prefix || !written.insert(name).second)
            return;
        std::ofstream(name, std::ios::binary) << PondleTest::encodePNG(width, height, viewPixels(width, height));
    }

    void reportFill(benchmark::State& state, const PondleTest::FillMeter& meter, int frames, int width, int height)
    {
        const double view = static_cast<double>(width) * height * frames;
        state.counters["overdraw"] = meter.drawnPixels() / view;
        state.counters["cleared"] = meter.clearedPixels() / view;
        state.counters["draws"] = static_cast<double>(meter.draws()) / frames;
        state.counters["clears"] = static_cast<double>(meter.clears()) / frames;
    }

    void BM_LevelFrame(benchmark::State& state)
    {
        int width = 0;
        int height = 0;
        if (!startView(state, width, height))
            return;
        const PondleTest::ShippedLevel first = PondleTest::firstLevel();
        PondleTest::ScriptedLevelPlay play(PondleTest::winningScript(first), 0);
        {
            // The meter sees the level's terrain buffers filled; it leaves before the timed frames.
            PondleTest::FillMeter meter;
            if (!play.start(first))
            {
                state.SkipWithError("level 1-1 did not load");
                return;
            }
            while (play.frames() < PLAYED_FRAMES)
                play.frame();
            // The blending every screen before a level leaves set (premultiplied), which the gameplay screen's
            // world hands back after its passes and its HUD draws with.
            GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            drawFrame(play.screen()); // the first draw renders the rock silhouette once
            drawFrame(play.screen()); // the same again keeps the terrain and background for the frames after
            meter.reset();
            drawFrame(play.screen());
            reportFill(state, meter, 1, width, height);
        }
        writePicture("", width, height);
        for (auto _ : state)
            drawFrame(play.screen());

        const std::string fault = pictureFault(play.screen(), width, height);
        if (!fault.empty())
            state.SkipWithError(fault.c_str());
        gl().Disable(GL_SCISSOR_TEST);
    }

    // ---- the whole frame ----

    // What one part of the frame sent GL.
    struct PartCounts
    {
        std::string part;
        int draws = 0;
        long long vertices = 0;
        int clears = 0;
        int targetBinds = 0;
        double filled = 0.0; ///< pixels, drawn and cleared

        void add(const PondleTest::FillMeter& meter)
        {
            draws += meter.draws();
            vertices += meter.vertices();
            clears += meter.clears();
            targetBinds += meter.targetBinds();
            filled += meter.drawnPixels() + meter.clearedPixels();
        }
    };

    // The frame loop's clear each refresh: only depth while a screen covers the view.
    void clearFrame()
    {
        gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl().Clear(ScreenManager::screensCoverView() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // One refresh's drawing as the game makes it: the clear, then the screen manager's draw of the stack and of
    // the overlay after it; finished.
    void drawWholeFrame()
    {
        clearFrame();
        ScreenManager::draw(ScreenManager::DM_All);
        gl().Finish();
    }

    // The same frame drawn in the screen manager's order (layer by layer, the bottom screen first, then the
    // overlay), metered part by part: the clear, each screen over all its layers, the overlay.
    std::vector<PartCounts> meterWholeFrame(PondleTest::FillMeter& meter)
    {
        const std::vector<GameScreen*>& stack = ScreenManager::mScreenStack;
        std::vector<PartCounts> parts{{"clear"}, {"game"}, {"results"}, {"overlay"}};
        meter.reset();
        clearFrame();
        parts[0].add(meter);
        for (int layer = 0; layer < ScreenManager::mLayerCount; ++layer)
            for (size_t i = 0; i < stack.size(); ++i)
            {
                meter.reset();
                stack[i]->draw(layer);
                parts[1 + i].add(meter);
            }
        meter.reset();
        ScreenManager::draw(ScreenManager::DM_PostDrawCallback);
        gl().Finish();
        parts[3].add(meter);
        return parts;
    }

    void reportParts(benchmark::State& state, const std::vector<PartCounts>& parts, int width, int height)
    {
        const double view = static_cast<double>(width) * height;
        for (const PartCounts& counts : parts)
        {
            state.counters[counts.part + ".draws"] = counts.draws;
            state.counters[counts.part + ".verts"] = static_cast<double>(counts.vertices);
            state.counters[counts.part + ".clears"] = counts.clears;
            state.counters[counts.part + ".binds"] = counts.targetBinds;
            state.counters[counts.part + ".fill"] = counts.filled / view;
        }
    }

    // Whether the results' portal over the goal shows their scene: "" when at least half of its disc's pixels
    // differ from the same frame drawn without the results screen.
    std::string portalFault(int width, int height)
    {
        std::vector<GameScreen*>& stack = ScreenManager::mScreenStack;
        auto& results = static_cast<Pondle::Screen_ResultsPortal&>(*stack.back());
        const Pondle::FloatingPortal& portal = *results.getPortal();
        if (portal.getScale() != portal.mWorldScreenScale)
            return "the portal is not over the goal: the level ended, or its portal was never placed";
        const std::vector<Color> with = viewPixels(width, height);
        stack.pop_back();
        drawWholeFrame();
        const std::vector<Color> without = viewPixels(width, height);
        stack.push_back(&results);
        const float radius = portal.getScale() * static_cast<float>(width);
        const Vector2 centre(portal.mScreenPos.x * static_cast<float>(width),
                             portal.mScreenPos.y * static_cast<float>(height));
        int inside = 0;
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float dx = static_cast<float>(x) - centre.x;
                const float dy = static_cast<float>(y) - centre.y;
                if (dx * dx + dy * dy > radius * radius * 0.8f)
                    continue;
                const Color& a = with[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                const Color& b = without[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                ++inside;
                differ += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
            }
        if (inside < 50 || differ * 2 < inside)
            return "the portal does not show the results' scene (" + std::to_string(differ) + " of " +
                   std::to_string(inside) + " pixels of its disc)";
        return "";
    }

    // The level played on the gameplay screen with the results screen over it and the notification overlay
    // installed, as the game stacks them for a level. Each timed frame is drawn after an untimed frame of play
    // (the script's touches, the gameplay screen's and the results screen's updates), so the water moves and the
    // kept terrain layer and the results' kept picture are used as in play.
    void BM_WholeFrame(benchmark::State& state)
    {
        int width = 0;
        int height = 0;
        if (!startView(state, width, height))
            return;
        const PondleTest::ShippedLevel first = PondleTest::firstLevel();
        PondleTest::ScriptedLevelPlay play(PondleTest::winningScript(first), 0);
        ScreenManager::mLayerCount = 2;
        Pondle::NotificationSingleton::getInstancePtr()->install();
        Pondle::Screen_ResultsPortal* results = nullptr;
        const auto step = [&] {
            play.frame();
            results->update(PondleTest::ScriptedLevelPlay::FRAME, true);
        };
        std::string fault;
        {
            // The meter sees the level's terrain buffers filled; it leaves before the timed frames.
            PondleTest::FillMeter meter;
            if (!play.start(first))
            {
                state.SkipWithError("level 1-1 did not load");
                return;
            }
            results = &play.screen().stackResults();
            while (play.frames() < PLAYED_FRAMES)
                step();
            GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            drawWholeFrame(); // renders the rock silhouette and the results' picture
            step();
            drawWholeFrame(); // keeps the terrain layer
            step();
            meter.reset();
            drawWholeFrame();
            const int draws = meter.draws();
            const std::vector<PartCounts> parts = meterWholeFrame(meter);
            int partDraws = 0;
            for (const PartCounts& counts : parts)
                partDraws += counts.draws;
            if (partDraws != draws)
                fault = "the frame drawn part by part is not the frame the screen manager draws";
            reportParts(state, parts, width, height);
            step();
        }
        drawWholeFrame();
        writePicture("whole-", width, height);
        for (auto _ : state)
        {
            state.PauseTiming();
            step();
            state.ResumeTiming();
            drawWholeFrame();
        }

        if (fault.empty())
            fault = pictureFault(play.screen(), width, height);
        if (fault.empty())
            fault = portalFault(width, height);
        if (!fault.empty())
            state.SkipWithError(fault.c_str());
        // The stack owns the results screen, not the played one.
        ScreenManager::mScreenStack.erase(ScreenManager::mScreenStack.begin());
        PondleTest::resetScreenManagerState();
        PondleTest::resetNotificationOverlay();
        gl().Disable(GL_SCISSOR_TEST);
    }

    void BM_PlainViewFill(benchmark::State& state)
    {
        int width = 0;
        int height = 0;
        if (!startView(state, width, height))
            return;
        const SharedPtr<Texture> texture = TextureManager::getManager()->getTexture(BACKGROUND);
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().Orthof(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        GraphicsGL::setBlending(false);
        const Vector2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        const Vector2 size(static_cast<float>(width), static_cast<float>(height));
        const Rect picture(texture->getMinUV().x, texture->getMinUV().y, texture->getMaxUV().x - texture->getMinUV().x,
                           texture->getMaxUV().y - texture->getMinUV().y);
        const auto fill = [&] {
            QuadHelper::drawQuad(texture->getName(), centre, 0.0f, size, picture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
                                 Color::White, false);
            gl().Finish();
        };
        gl().ClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        gl().Clear(GL_COLOR_BUFFER_BIT);
        {
            PondleTest::FillMeter meter;
            fill();
            reportFill(state, meter, 1, width, height);
            // The meter's own proof: one quad over the view is one view of pixels.
            if (std::fabs(meter.drawnPixels() - static_cast<double>(width) * height) > 1.0)
                state.SkipWithError("the fill meter does not count one quad over the view as the view");
        }
        for (auto _ : state)
            fill();
        for (const Color& c : viewPixels(width, height))
            if (c.r == 255 && c.g == 0 && c.b == 255)
            {
                state.SkipWithError("the quad left pixels of the view unfilled");
                break;
            }
        GraphicsGL::setBlending(true);
        gl().Disable(GL_SCISSOR_TEST);
    }
}

BENCHMARK(BM_LevelFrame)->Arg(320)->Arg(640)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->Arg(320)->Arg(640)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewFill)->Arg(320)->Arg(640)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
