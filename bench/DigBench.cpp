// A finger stroke across a 90 x 120 dirt level, dug move by move as the touch handling digs it: reported per
// dig ("per_dig"). The floor ("Plain") tests every cell of the level against the capsule instead of the
// capsule's rectangle. A run fails unless its stroke clears cells, and exactly the cells the other way clears.
// The "WithRebuild" runs add what the frame does after each dig: the rebuild of the drawing blocks the dig
// marked (erosion, collision segments, polygons), against the floor of rebuilding every block. GL is replaced by
// a table whose buffer calls do nothing, so only the world's own work is timed; a run fails unless it builds
// vertices, as many as the other way of rebuilding builds from the same cells.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    const int COLUMNS = 90;
    const int ROWS = 120;
    const int MOVES = 40; // one stroke, bottom left to top right

    void fillWithDirt(World& world)
    {
        std::vector<Kelvane::Color> image(static_cast<size_t>(COLUMNS * ROWS), LevelEditorPalette[PE_Dirt]);
        world.createGridFromPixels(image.data(), COLUMNS, ROWS, COLUMNS);
        world.terrain().mDiggableMaterials.assign(1, MT_Dirt);
    }

    Vector2 strokePoint(const World& world, int move)
    {
        const Kelvane::AABB& level = world.getLevelBounds();
        const float t = static_cast<float>(move) / static_cast<float>(MOVES);
        return level.min + (level.max - level.min) * t;
    }

    // Cell by cell, whether the level's cell is empty.
    std::vector<bool> emptyCells(World& world)
    {
        std::vector<bool> empty(static_cast<size_t>(world.getMaterialGrid()->getCount()));
        for (int i = 0; i < world.getMaterialGrid()->getCount(); ++i)
            empty[static_cast<size_t>(i)] = (*world.getMaterialGrid())[i].material == MT_Empty;
        return empty;
    }

    // The same clearing, every cell of the level tested against the capsule.
    void plainDig(World& world, const Vector2& p0, const Vector2& p1, float radius)
    {
        Pondle::IndexGrid<World::MaterialInfo>& grid = *world.getMaterialGrid();
        Vector2 d = p1 - p0;
        const float length = d.length();
        if (length > 1e-8f)
            d /= length;
        for (int x = 0; x < COLUMNS; ++x)
            for (int y = 0; y < ROWS; ++y)
            {
                const Vector2 c = world.getGrid()->getCellPos(GridCell(x, y));
                float t = d.dot(c - p0);
                t = t > length ? length : t < 0.0f ? 0.0f : t;
                if ((c - (p0 + d * t)).lengthSquared() < radius * radius && grid.at(x, y).material == MT_Dirt)
                    world.terrain().clearCell(grid, GridCell(x, y));
            }
    }

    // Seconds per dig, printed with its SI prefix (u: microseconds).
    void reportPerDig(benchmark::State& state, int64_t digs)
    {
        state.counters["per_dig"] =
            benchmark::Counter(static_cast<double>(digs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The stroke's moves dug into the level, by the capsule's rectangle or, with plain, every cell.
    void digStroke(World& world, bool plain)
    {
        for (int move = 0; move < MOVES; ++move)
        {
            const Vector2 p0 = strokePoint(world, move);
            const Vector2 p1 = strokePoint(world, move + 1);
            if (plain)
                plainDig(world, p0, p1, TOUCH_RADIUS);
            else
                world._clearMaterialInCapsule(world.getMaterialGrid(), p0, p1, TOUCH_RADIUS, {MT_Dirt}, false, false);
        }
    }

    template <bool PLAIN>
    void runStroke(benchmark::State& state)
    {
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        World world(0.8f, COLUMNS);
        int64_t digs = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            fillWithDirt(world);
            state.ResumeTiming();
            digStroke(world, PLAIN);
            digs += MOVES;
        }
        const std::vector<bool> cleared = emptyCells(world);
        World other(0.8f, COLUMNS);
        fillWithDirt(other);
        digStroke(other, !PLAIN);
        const int count = static_cast<int>(std::count(cleared.begin(), cleared.end(), true));
        if (count == 0)
            state.SkipWithError("the stroke cleared nothing");
        else if (cleared != emptyCells(other))
            state.SkipWithError("the stroke cleared other cells than the other way of digging it");
        reportPerDig(state, digs);
        state.counters["cells_cleared"] = count;
    }

    void BM_DigStroke(benchmark::State& state) { runStroke<false>(state); }
    void BM_DigStrokePlain(benchmark::State& state) { runStroke<true>(state); }

    // GL whose buffer calls do nothing: the rebuild's uploads cost what the world does, not the driver.
    Kelvane::GLDispatch silentBuffers()
    {
        Kelvane::GLDispatch table = Kelvane::GLDispatch::real();
        table.GenBuffers = [](GLsizei n, GLuint* buffers) {
            for (GLsizei i = 0; i < n; ++i)
                buffers[i] = 1;
        };
        table.BindBuffer = [](GLenum, GLuint) {};
        table.BufferData = [](GLenum, GLsizeiptr, const void*, GLenum) {};
        table.BufferSubData = [](GLenum, GLintptr, GLsizeiptr, const void*) {};
        table.DeleteBuffers = [](GLsizei, const GLuint*) {};
        return table;
    }

    int builtVertices(World& world)
    {
        int vertices = 0;
        for (int i = 0; i < world.terrain().getFillBuffers()->getCount(); ++i)
            for (const auto& entry : (*world.terrain().getFillBuffers())[i])
                vertices += entry.second.vertexCount;
        return vertices;
    }

    // A level filled and drawn whole, ready for a stroke.
    void prepareDrawnLevel(World& world)
    {
        fillWithDirt(world);
        world.terrain().initializeMaterialVBOs();
        world.terrain().rebuildPolygonsForGrid();
    }

    // The stroke dug move by move, each dig followed by the rebuild of the blocks it marked or of every block.
    void digStrokeWithRebuild(World& world, bool everyBlock)
    {
        for (int move = 0; move < MOVES; ++move)
        {
            world.terrain().getBlockRedrawMarks()->setValueForEntireGrid(0);
            world._clearMaterialInCapsule(world.getMaterialGrid(), strokePoint(world, move),
                                          strokePoint(world, move + 1), TOUCH_RADIUS, {MT_Dirt}, false, false);
            if (everyBlock)
                world.terrain().rebuildPolygonsForGrid();
            else
                world.terrain().createPolygonsForGrid(world.getMaterialGrid());
        }
    }

    template <bool EVERY_BLOCK>
    void runStrokeWithRebuild(benchmark::State& state)
    {
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        const Kelvane::GLDispatch table = silentBuffers();
        Kelvane::GLDispatch::install(table);
        World world(0.8f, COLUMNS);
        int64_t digs = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            prepareDrawnLevel(world);
            state.ResumeTiming();
            digStrokeWithRebuild(world, EVERY_BLOCK);
            digs += MOVES;
        }
        const int vertices = builtVertices(world);
        World other(0.8f, COLUMNS);
        prepareDrawnLevel(other);
        digStrokeWithRebuild(other, !EVERY_BLOCK);
        const bool sameCells = emptyCells(world) == emptyCells(other);
        const int otherVertices = builtVertices(other);
        Kelvane::GLDispatch::install(Kelvane::GLDispatch::real());
        if (vertices == 0)
            state.SkipWithError("the rebuild built no vertices");
        else if (!sameCells || vertices != otherVertices)
            state.SkipWithError("the rebuild built other vertices than the other way of rebuilding");
        reportPerDig(state, digs);
        state.counters["fill_vertices"] = vertices;
    }

    void BM_DigStrokeWithRebuild(benchmark::State& state) { runStrokeWithRebuild<false>(state); }
    void BM_DigStrokeWithRebuildPlain(benchmark::State& state) { runStrokeWithRebuild<true>(state); }
}

BENCHMARK(BM_DigStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigStrokePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigStrokeWithRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigStrokeWithRebuildPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
