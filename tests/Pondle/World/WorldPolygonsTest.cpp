/*
 * Checks the vertices that terrain cells are turned into. The plain tests build one block of a
 * small drawn level and compare its corners with coordinates worked out by hand. The fixture tests
 * load a large hilly level and look at the GL buffers: a recorder put in front of the GL calls
 * keeps the uploaded bytes, so two levels dug alike, one rebuilt by its marks and one in full, can
 * be compared byte for byte. The last test rebuilds everything after a lost context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include <GLES/gl.h>

#include <GLTestFixture.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // Returns the fill vertices of one material in one block; the outline is built as well but
    // dropped. The block is given in block coordinates of 32 cells a side, so block (1, 0) starts
    // at column 32.
    std::vector<Pondle::Terrain::Vertex> polygonsOf(DrawnLevel& level, GridCell block, MaterialType material)
    {
        std::vector<Pondle::Terrain::Vertex> fill;
        std::vector<Pondle::Terrain::Vertex> edge;
        level.world.terrain().createPolygonsForGrid(&level.grid(), fill, edge, block, material);
        return fill;
    }

    std::vector<Vector2> positions(const std::vector<Pondle::Terrain::Vertex>& vertices)
    {
        std::vector<Vector2> out;
        for (const Pondle::Terrain::Vertex& v : vertices)
            out.emplace_back(v.x, v.y);
        return out;
    }

    // Keeps a copy of what every GL buffer was last given, and passes every call on to GL.
    class BufferRecorder
    {
    public:
        // The table starts as a copy of the real one and only two entries are replaced, so the
        // other calls go straight to GL.
        BufferRecorder() : mTable(Kelvane::GLDispatch::real())
        {
            sActive = this;
            // The replacement functions capture nothing and find the recorder through sActive,
            // which is why only one recorder can be at work at a time.
            mTable.BindBuffer = [](GLenum target, GLuint buffer) {
                // Only the array buffer binding is followed. Binding an index buffer must not
                // change which copy the next vertex upload is stored under.
                if (target == GL_ARRAY_BUFFER)
                    sActive->mBound = buffer;
                Kelvane::GLDispatch::real().BindBuffer(target, buffer);
            };
            mTable.BufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
                std::vector<unsigned char>& copy = sActive->mContents[sActive->mBound];
                // The copy is replaced as a whole and the offset plays no part in it: it holds
                // exactly the bytes of the last upload to that buffer.
                copy.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
                Kelvane::GLDispatch::real().BufferSubData(target, offset, size, data);
            };
            Kelvane::GLDispatch::install(mTable);
        }
        ~BufferRecorder()
        {
            // The real table goes back first. With sActive cleared before that, a GL call in
            // between would reach a null recorder.
            Kelvane::GLDispatch::install(Kelvane::GLDispatch::real());
            sActive = nullptr;
        }
        // A buffer that was never uploaded to gives an empty vector, since the map makes the entry
        // on demand.
        const std::vector<unsigned char>& contents(GLuint buffer) { return mContents[buffer]; }

    private:
        static BufferRecorder* sActive;
        Kelvane::GLDispatch mTable;
        GLuint mBound = 0;
        std::map<GLuint, std::vector<unsigned char>> mContents;
    };
    BufferRecorder* BufferRecorder::sActive = nullptr;

    // A 90 x 120 level of rolling dirt hills over rock, with an ice lens and caves, loaded to its end.
    std::vector<std::string> hillyLevel()
    {
        std::vector<std::string> rows(120, std::string(90, '.'));
        for (int x = 0; x < 90; ++x)
        {
            // Row 0 is the top. The surface moves between rows 23 and 37 and the rock's top
            // between 75 and 85; at x = 0 dirt fills rows 30 to 79 and rock the rest.
            const int surface = 30 + static_cast<int>(8.0 * std::sin(x / 6.0));
            const int rock = 80 + static_cast<int>(6.0 * std::sin(x / 4.0));
            for (int y = surface; y < 120; ++y)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = y < rock ? 'd' : 'r';
        }
        // The ice lies wholly within the dirt and crosses the block seam at column 64.
        for (int y = 50; y < 56; ++y)
            for (int x = 40; x < 70; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'i';
        // The cave also lies within the dirt and crosses the block seam at row 64.
        for (int y = 60; y < 66; ++y)
            for (int x = 10; x < 25; ++x)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
        return rows;
    }

    class WorldPolygonsFixture : public PondleTest::GLTestFixture
    {
    protected:
        // Loads the drawn level into `level` up to the first full rebuild.
        void load(DrawnLevel& level)
        {
            level.world.loadLevelPart2();
            // The tests go through the fill buffers straight after loading, so a null pointer has
            // to be a fatal failure.
            ASSERT_NE(level.world.terrain().getFillBuffers(), nullptr);
        }

        // The bytes each block's buffers hold, by block, material and kind, with the built vertex counts.
        std::map<std::string, std::vector<unsigned char>> buffersOf(World& world, BufferRecorder& recorder)
        {
            std::map<std::string, std::vector<unsigned char>> out;
            for (int kind = 0; kind < 2; ++kind)
            {
                Pondle::IndexGrid<Pondle::MaterialBuffers>& grid =
                    kind == 0 ? *world.terrain().getFillBuffers() : *world.terrain().getOutlineBuffers();
                for (int by = 0; by < grid.getRows(); ++by)
                    for (int bx = 0; bx < grid.getColumns(); ++bx)
                        for (const auto& entry : grid.at(bx, by))
                        {
                            const std::string key = std::to_string(kind) + "/" + std::to_string(bx) + "," +
                                                    std::to_string(by) + "/" + std::to_string(entry.first) + "/" +
                                                    std::to_string(entry.second.vertexCount);
                            out[key] = recorder.contents(entry.second.buffer);
                        }
            }
            return out;
        }
    };

    // Both grids must have the same size, since one index walks both. The dirty and cloud flags
    // are not compared. It stops at the first difference, so a shifted grid gives one failure and
    // not thousands.
    bool sameCells(Pondle::IndexGrid<World::MaterialInfo>& a, Pondle::IndexGrid<World::MaterialInfo>& b)
    {
        for (int i = 0; i < a.getCount(); ++i)
        {
            const World::MaterialInfo& p = a[i];
            const World::MaterialInfo& q = b[i];
            if (p.material != q.material || p.collisionStatus != q.collisionStatus || p.position != q.position ||
                p.offset != q.offset || p.edgeMaterial != q.edgeMaterial || p.closestEdgeCell != q.closestEdgeCell ||
                p.smoothingEdges != q.smoothingEdges || p.outlineEdges != q.outlineEdges ||
                p.collisionEdges != q.collisionEdges)
            {
                // Turns the running index back into column and row: in a grid 90 wide, index 95 is
                // cell 5, 1.
                ADD_FAILURE() << "cell " << i % a.getColumns() << ", " << i / a.getColumns() << " differs";
                return false;
            }
        }
        return true;
    }
}

TEST(WorldPolygonsTest, AFullBlockOfOneMaterialIsOneQuad)
{
    DrawnLevel level(std::vector<std::string>(32, std::string(32, 'd')));
    level.fillEdges();
    const std::vector<Pondle::Terrain::Vertex> fill = polygonsOf(level, GridCell(0, 0), MT_Dirt);
    // Top-left twice, bottom-left, top-right, bottom-right twice: one strip segment over the whole block.
    const std::vector<Vector2> quad = {Vector2(-16, 16), Vector2(-16, 16), Vector2(-16, -16),
                                       Vector2(16, 16),  Vector2(16, -16), Vector2(16, -16)};
    // The doubled corners make triangles without area, which lets several quads follow each other
    // in one triangle strip.
    EXPECT_EQ(positions(fill), quad);
    for (const Pondle::Terrain::Vertex& v : fill)
        EXPECT_TRUE(v.color == Color(140, 140, 140, 255)) << "dirt's material colour";
}

TEST(WorldPolygonsTest, TheGreedyQuadsGrowAColumnAndARowAtATime)
{
    // An L: three cells down the left, then the rest of the bottom row.
    DrawnLevel level({"rrrrrrr", "rd....r", "rd....r", "rddd..r", "rrrrrrr"});
    const std::vector<Pondle::Terrain::Vertex> fill = polygonsOf(level, GridCell(0, 0), MT_Dirt);
    ASSERT_EQ(fill.size(), 12u);
    // Column 1, rows 1 to 3 of a 7 by 5 level: x runs from 1 - 3.5 = -2.5 to -1.5, and y from 2.5
    // - 1 = 1.5 down to -1.5.
    const Vector2 first[6] = {Vector2(-2.5f, 1.5f), Vector2(-2.5f, 1.5f), Vector2(-2.5f, -1.5f),
                              Vector2(-1.5f, 1.5f), Vector2(-1.5f, -1.5f), Vector2(-1.5f, -1.5f)};
    // The L's corner cell belongs to the first quad already, so only columns 2 and 3 of row 3 are
    // left: x = -1.5 to 0.5 and y = -0.5 to -1.5.
    const Vector2 second[6] = {Vector2(-1.5f, -0.5f), Vector2(-1.5f, -0.5f), Vector2(-1.5f, -1.5f),
                               Vector2(0.5f, -0.5f),  Vector2(0.5f, -1.5f),  Vector2(0.5f, -1.5f)};
    const std::vector<Vector2> got = positions(fill);
    EXPECT_EQ(std::vector<Vector2>(got.begin(), got.begin() + 6), std::vector<Vector2>(first, first + 6));
    EXPECT_EQ(std::vector<Vector2>(got.begin() + 6, got.end()), std::vector<Vector2>(second, second + 6));
}

TEST(WorldPolygonsTest, ABlockAtTheRightEdgeCoversOnlyTheRealColumns)
{
    DrawnLevel level(std::vector<std::string>(32, std::string(40, 'r')));
    level.fillEdges();
    // A whole second block would reach column 63, far past the grid, so the quad has to be cut at
    // column 39.
    const std::vector<Pondle::Terrain::Vertex> fill = polygonsOf(level, GridCell(1, 0), MT_Rock);
    ASSERT_EQ(fill.size(), 6u);
    EXPECT_EQ(fill[0].x, 12.0f) << "column 32 starts 12 units right of the centre";
    EXPECT_EQ(fill[4].x, 20.0f) << "and the grid ends 8 columns later";
}

TEST_F(WorldPolygonsFixture, AMarkedRebuildAfterADigEqualsAFullRebuild)
{
    // Made before the levels so that it sees their uploads, and therefore destroyed after them,
    // when their own clean-up is done.
    BufferRecorder recorder;
    DrawnLevel marked(hillyLevel());
    DrawnLevel full(hillyLevel());
    load(marked);
    load(full);
    // A stroke just left of the seam between blocks (0, 0) and (1, 0).
    for (DrawnLevel* level : {&marked, &full})
    {
        Pondle::Grid& geometry = *level->world.getGrid();
        // Loading may leave marks behind. Clearing them makes the ones checked below come from the
        // dig alone.
        level->world.terrain().getBlockRedrawMarks()->setValueForEntireGrid(0);
        level->world._clearMaterialInCapsule(level->world.getMaterialGrid(), geometry.getCellPos(GridCell(24, 26)),
                                             geometry.getCellPos(GridCell(30, 40)));
    }
    Pondle::IndexGrid<int>& marks = *marked.world.terrain().getBlockRedrawMarks();
    EXPECT_EQ(marks.at(0, 0), 1);
    // The stroke's centre line stays in columns 24 to 30, yet the block from column 32 on must be
    // marked too.
    EXPECT_EQ(marks.at(1, 0), 1);
    // Block row 3 starts at row 96, far below the stroke, and must stay unmarked.
    EXPECT_EQ(marks.at(0, 3), 0);
    marked.world.terrain().createPolygonsForGrid(marked.world.getMaterialGrid());
    full.world.terrain().rebuildPolygonsForGrid();

    // If the marks missed a block whose edges the dig had changed, that block would keep its old
    // cells and vertices and differ from the full rebuild.
    EXPECT_TRUE(sameCells(*marked.world.getMaterialGrid(), *full.world.getMaterialGrid()));
    const auto markedBuffers = buffersOf(marked.world, recorder);
    EXPECT_EQ(markedBuffers, buffersOf(full.world, recorder));
    // Two kinds, three materials and 3 by 4 blocks make 72 entries, so a block without ice, say,
    // still has its ice buffers.
    EXPECT_EQ(markedBuffers.size(), 2u * 3u * 3u * 4u) << "fill and outline buffers of dirt, rock and ice per block";
    // The buffers hold real vertices: dirt's fill of the dug block starts with a quad in the level.
    const World::VBOData& dirt = marked.world.terrain().getFillBuffers()->at(0, 1).at(MT_Dirt);
    EXPECT_GT(dirt.vertexCount, 6);
    Pondle::Terrain::Vertex first;
    // Copies the bytes into a real vertex, as the recorded data is only a run of unsigned chars.
    std::memcpy(&first, recorder.contents(dirt.buffer).data(), sizeof(first));
    EXPECT_LE(std::fabs(first.x), 45.0f);
}

TEST_F(WorldPolygonsFixture, AfterTheContextIsLostEverythingDrawnIsMadeAgain)
{
    DrawnLevel level(hillyLevel());
    load(level);
    // Taken by value, so it keeps the old count when the buffers are made again.
    const World::VBOData before = level.world.terrain().getFillBuffers()->at(0, 1).at(MT_Dirt);
    ASSERT_GT(before.vertexCount, 0);
    ASSERT_TRUE(level.world.terrain().getRockRenderTexture());
    // Set to false by hand, so that finding it true afterwards can only be the work of
    // recreateGraphicsContext().
    level.world.terrain().mRockRenderTextureDirty = false;
    level.world.recreateGraphicsContext();
    const World::VBOData after = level.world.terrain().getFillBuffers()->at(0, 1).at(MT_Dirt);
    EXPECT_NE(after.buffer, 0u);
    EXPECT_EQ(after.vertexCount, before.vertexCount) << "the same polygons, uploaded again";
    EXPECT_TRUE(level.world.terrain().mRockRenderTextureDirty);
    // 90 x 4 = 360 and 120 x 4 = 480; 512 is the next power of two for both.
    EXPECT_EQ(level.world.terrain().getRockRenderTexture()->getWidth(), 512u) << "4 pixels a cell, 90 x 120 cells";
    EXPECT_EQ(level.world.terrain().getRockRenderTexture()->getHeight(), 512u);
}
