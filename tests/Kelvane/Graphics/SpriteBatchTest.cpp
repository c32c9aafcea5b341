/*
 * Tests how a SpriteBatch turns draw calls into vertices and how a flush turns those into GL
 * calls. A table of cases runs the batch modes through drawsOf, which flushes against a
 * GLCallCounter and reduces the recorded calls to short draw strings. The geometry, layer and pool
 * tests read the batch's own layers, depth list and pool instead, while the flush and projection
 * tests compare GL calls or log text. GL state is remembered per thread, so a flush in the test
 * process goes through onFreshThread; otherwise the state left by one test would change which
 * calls the next one records.
 */
#include <Kelvane/Graphics/SpriteBatch.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Core/Logger.h>

using Kelvane::Color;
using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::Vector3;
using PondleTest::GLCallCounter;

// One row of the ordering table: the calls to make in a given mode and the draws the flush must
// then issue, in order.
struct OrderingCase
{
    // Becomes part of the test's name through caseName, so it must be unique in the table and hold
    // only letters, digits and underscores, as googletest demands.
    const char* name;
    SpriteBatch::BatchMode mode;
    std::function<void(SpriteBatch&)> draw;
    // Written in the format of drawsIn: "7/strip 0+12" is texture 7 drawn as a strip of 12
    // vertices starting at vertex 0.
    std::vector<std::string> draws;
};

namespace
{
    // A texture with a fixed GL name and UV bounds; nothing of it reaches GL.
    class NamedTexture : public Texture
    {
    public:
        // The default bounds cover the whole texture; tests of texture coordinates pass narrower
        // ones to see that they reach the vertices.
        NamedTexture(unsigned name, Vector2 minUV = Vector2(0.0f, 0.0f), Vector2 maxUV = Vector2(1.0f, 1.0f))
            : Texture("named", Kelvane::TT_Programmatic)
        {
            name_ = name;
            minUV_ = minUV;
            maxUV_ = maxUV;
        }
    };

    SharedPtr<Texture> named(unsigned name) { return SharedPtr<Texture>(new NamedTexture(name)); }

    // The names 7, 8 and 9 are what the expected draw strings begin with. The table's lambdas can
    // use these textures without a capture because they live at namespace scope.
    const SharedPtr<Texture> T = named(7);
    const SharedPtr<Texture> U = named(8);
    const SharedPtr<Texture> V = named(9);

    const Vector2 CENTRE(10.0f, 10.0f);
    const Vector2 SIZE(4.0f, 2.0f);

    // The GL state record is per thread: each stubbed run gets a fresh thread and so a fresh record.
    void onFreshThread(const std::function<void()>& body)
    {
        // The join keeps the body's reference captures valid, and what the body wrote can be read
        // as soon as this returns.
        std::thread thread(body);
        thread.join();
    }

    // The draws a flush made, each as "texture/primitive first+count", read from the recorded GL calls.
    std::vector<std::string> drawsIn(const std::vector<std::string>& calls)
    {
        std::vector<std::string> draws;
        // A bind holds for the draws after it until the next bind, so the name is carried along.
        // Starting at 0 lets an untextured draw read as texture 0 even if no bind was recorded.
        unsigned bound = 0;
        for (const std::string& call : calls)
        {
            unsigned target = 0, name = 0, mode = 0, first = 0, count = 0;
            // sscanf returns the number of fields it filled, so a call with another name gives
            // less than 2 here, or less than 3 below, and is passed over.
            if (std::sscanf(call.c_str(), "BindTexture(%u, %u)", &target, &name) == 2)
                bound = name;
            else if (std::sscanf(call.c_str(), "DrawArrays(%u, %u, %u)", &mode, &first, &count) == 3)
                draws.push_back(std::to_string(bound) + (mode == GL_TRIANGLE_FAN ? "/fan " : "/strip ") +
                                std::to_string(first) + "+" + std::to_string(count));
        }
        return draws;
    }

    // Runs `draw` in a batch opened in `mode` against stubbed GL and returns the draws of its flush.
    std::vector<std::string> drawsOf(SpriteBatch::BatchMode mode, const std::function<void(SpriteBatch&)>& draw)
    {
        std::vector<std::string> draws;
        // Declared outside the thread so that the stub is in place for the batch's whole life
        // there.
        GLCallCounter counter;
        onFreshThread([&] {
            SpriteBatch batch;
            batch.start(mode);
            draw(batch);
            // Drops whatever was recorded up to here, so that only the flush's own calls are
            // turned into draws.
            counter.clear();
            batch.flush();
            draws = drawsIn(counter.calls());
        });
        return draws;
    }

    // Names no layer, so the mode picks it. A quad adds 6 vertices, its four corners with the
    // first and last doubled, which is where the multiples of 6 in the table come from.
    void quad(SpriteBatch& b, const SharedPtr<Texture>& t) { b.drawQuad(t, CENTRE, 0.0f, SIZE, Color::White); }
    void quadOn(SpriteBatch& b, int layer, const SharedPtr<Texture>& t)
    {
        b.drawQuad(layer, t, CENTRE, 0.0f, SIZE, Color::White);
    }
    // Queues a unit square whose four points all lie at `depth`. The `false` leaves out the
    // doubled end vertices, so a call adds 4 vertices where a quad adds 6.
    void verts(SpriteBatch& b, float depth, int layer, const SharedPtr<Texture>& t)
    {
        const Vector3 p[4] = {Vector3(0, 0, depth), Vector3(1, 0, depth), Vector3(0, 1, depth), Vector3(1, 1, depth)};
        b.drawVertsWithDepth(depth, layer, t, 4, false, p, nullptr, nullptr);
    }
    // A quarter circle in 4 segments: the centre and 5 rim points, so 6 vertices in a fan.
    void swept(SpriteBatch& b, const SharedPtr<Texture>& t)
    {
        b.drawSweptCircle(t, CENTRE, 5.0f, Rect::UnitRect, Color::White, 4, 0.25f);
    }

    std::string caseName(const testing::TestParamInfo<OrderingCase>& info) { return info.param.name; }
}

class SpriteBatchOrdering : public testing::TestWithParam<OrderingCase>
{
};

// Runs once for each row of the table, on a fresh batch and a fresh GL state record.
TEST_P(SpriteBatchOrdering, FlushDrawsInTheModesOrder)
{
    EXPECT_EQ(drawsOf(GetParam().mode, GetParam().draw), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteBatchOrdering,
    testing::Values(
        // Layer by layer; within a layer one action per texture, drawn where its first call was.
        OrderingCase{"OptimalLayeredSharesByLayerAndTexture", SpriteBatch::BM_OPTIMAL_LAYERED,
                     [](SpriteBatch& b) {
                         // Layer 1 comes first although it was called second. On layer 2 the last
                         // call joins the first action of T, giving 6 + 6 = 12 vertices, and V
                         // follows because its first call came later.
                         quadOn(b, 2, T);
                         quadOn(b, 1, U);
                         quadOn(b, 2, V);
                         quadOn(b, 2, T);
                     },
                     {"8/strip 0+6", "7/strip 0+12", "9/strip 0+6"}},
        // Without layers every call takes the next free layer: nothing is shared.
        OrderingCase{"OptimalLayeredWithoutLayersKeepsCallOrder", SpriteBatch::BM_OPTIMAL_LAYERED,
                     [](SpriteBatch& b) {
                         // The three quads take layers 0, 1 and 2, so the second T cannot reach
                         // the action of the first.
                         quad(b, T);
                         quad(b, U);
                         quad(b, T);
                     },
                     {"7/strip 0+6", "8/strip 0+6", "7/strip 0+6"}},
        OrderingCase{"OptimalPutsEveryCallOnTheCurrentLayer", SpriteBatch::BM_OPTIMAL,
                     [](SpriteBatch& b) {
                         // The third quad joins the first across the U call between them, so U is
                         // drawn after both T quads.
                         quad(b, T);
                         quadOn(b, 5, U); // the layer is ignored
                         quad(b, T);
                     },
                     {"7/strip 0+12", "8/strip 0+6"}},
        // Neighbours with one texture are merged at flush; call order stays.
        OrderingCase{"ImmediateMergesNeighbours", SpriteBatch::BM_IMMEDIATE,
                     [](SpriteBatch& b) {
                         // Only the first two quads are neighbours of one texture. The last T
                         // stays apart, since joining it to them would move it in front of U.
                         quad(b, T);
                         quad(b, T);
                         quad(b, U);
                         quad(b, T);
                     },
                     {"7/strip 0+12", "8/strip 0+6", "7/strip 0+6"}},
        OrderingCase{"ImmediateLayeredDrawsNegativeLayersFirst", SpriteBatch::BM_IMMEDIATE_LAYERED,
                     [](SpriteBatch& b) {
                         // An explicit layer of 5 lifts the counter to 6, so the next call without
                         // a layer lands above it. The layers are then drawn in the order -1, 0,
                         // 5, 6.
                         quad(b, T);      // layer 0
                         quadOn(b, 5, U); // layer 5, counter 6
                         quad(b, T);      // layer 6
                         quadOn(b, -1, V);
                     },
                     {"9/strip 0+6", "7/strip 0+6", "8/strip 0+6", "7/strip 0+6"}},
        // A depth-carrying list outside BM_DEPTH joins the layer's first action of its texture.
        OrderingCase{"ImmediateVertexListJoinsTheLayersFirstAction", SpriteBatch::BM_IMMEDIATE,
                     [](SpriteBatch& b) {
                         // The list's 4 vertices follow the first quad's 6, giving 10, and so are
                         // drawn before U although they were queued after it.
                         quad(b, T);
                         quad(b, U);
                         verts(b, 0.0f, 0, T);
                     },
                     {"7/strip 0+10", "8/strip 0+6"}},
        // Quads sit at depth 100 on increasing layers; a list at depth 50 drawn after them comes first.
        OrderingCase{"DepthOrdersByDepthThenLayer", SpriteBatch::BM_DEPTH,
                     [](SpriteBatch& b) {
                         // The quads get layers 0, 1 and 2 at one depth, which keeps their call
                         // order. The two T quads are not neighbours after sorting, so they stay
                         // separate draws.
                         quad(b, T);
                         quad(b, U);
                         quad(b, T);
                         verts(b, 50.0f, 0, V);
                     },
                     {"9/strip 0+4", "7/strip 0+6", "8/strip 0+6", "7/strip 0+6"}},
        OrderingCase{"DepthSharesAnActionWithinTheTolerance", SpriteBatch::BM_DEPTH,
                     [](SpriteBatch& b) {
                         // The depths differ by about 0.000003 and the layer is the same, so both
                         // lists land in one action of 4 + 4 vertices.
                         verts(b, 7.000001f, 3, T);
                         verts(b, 7.000004f, 3, T);
                     },
                     {"7/strip 0+8"}},
        // The list at depth 1 goes to the front, next to the two at depth 7 that share its texture.
        OrderingCase{"DepthMergesNeighboursOfOneTexture", SpriteBatch::BM_DEPTH,
                     [](SpriteBatch& b) {
                         // Sorted by depth, the T list at depth 1 comes before layers 1 and 2 at
                         // depth 7. These three make one draw of 12 vertices, and U on layer 3
                         // ends the run.
                         verts(b, 7.0f, 1, T);
                         verts(b, 7.0f, 2, T);
                         verts(b, 7.0f, 3, U);
                         verts(b, 1.0f, 9, T);
                     },
                     {"7/strip 0+12", "8/strip 0+4"}},
        // A fan holds one sector: swept circles never share or merge, also with strips of their texture.
        OrderingCase{"OptimalGivesEverySweptCircleItsOwnFan", SpriteBatch::BM_OPTIMAL,
                     [](SpriteBatch& b) {
                         // Both quads share the strip opened by the first of them, across the
                         // second circle. The strip is therefore drawn between the two fans.
                         swept(b, T);
                         quad(b, T);
                         swept(b, T);
                         quad(b, T);
                     },
                     {"7/fan 0+6", "7/strip 0+12", "7/fan 0+6"}},
        OrderingCase{"ImmediateDoesNotMergeAFanIntoStrips", SpriteBatch::BM_IMMEDIATE,
                     [](SpriteBatch& b) {
                         // All three calls use texture 7, yet the fan between the strips keeps
                         // them from becoming neighbours.
                         quad(b, T);
                         swept(b, T);
                         quad(b, T);
                     },
                     {"7/strip 0+6", "7/fan 0+6", "7/strip 0+6"}},
        // Sections: a new run only where the blend mode changes.
        OrderingCase{"SectionsSplitAtABlendModeChange", SpriteBatch::BM_OPTIMAL_LAYERED,
                     [](SpriteBatch& b) {
                         // All four quads share one action of 24 vertices. The last returns to
                         // VCBM_MODULATE but does not rejoin the first section, as a section is
                         // one unbroken run of vertices: 0 to 11, 12 to 17 and 18 to 23.
                         b.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
                         b.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
                         b.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_ADDITIVE);
                         b.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
                     },
                     {"7/strip 0+12", "7/strip 12+6", "7/strip 18+6"}},
        // Merging joins the sections where the modes meet.
        OrderingCase{"ImmediateMergeJoinsEqualSections", SpriteBatch::BM_IMMEDIATE,
                     [](SpriteBatch& b) {
                         // Three actions become one at flush. The two additive sections meet and
                         // join into 12 vertices, and the modulated one starts at vertex 12.
                         b.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_ADDITIVE);
                         b.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_ADDITIVE);
                         b.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
                     },
                     {"7/strip 0+12", "7/strip 12+6"}},
        OrderingCase{"UntexturedCallsShareTextureZero", SpriteBatch::BM_OPTIMAL,
                     [](SpriteBatch& b) {
                         // The quad and the line add 6 vertices each and the circle 10, which
                         // makes 22 in one action.
                         b.drawQuadColored(CENTRE, 0.0f, SIZE, Color::Red);
                         b.drawLineColored(0, Vector2(0, 0), Vector2(10, 0), 2.0f, Color::Red);
                         b.drawCircleColored(CENTRE, 3.0f, Color::Red);
                     },
                     {"0/strip 0+22"}}),
    caseName);

namespace
{
    struct Position
    {
        float x, y;
    };

    // Compares only x and y, within 1e-4, because rotated points carry rounding errors. The size
    // check leaves the helper before the loop can index past the end.
    void expectPositions(const SpriteBatch::DrawAction& action, const std::vector<Position>& expected)
    {
        ASSERT_EQ(action.vertices.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NEAR(action.vertices[i].x, expected[i].x, 1e-4f) << "vertex " << i;
            EXPECT_NEAR(action.vertices[i].y, expected[i].y, 1e-4f) << "vertex " << i;
        }
    }

    // The only action queued on `layer`.
    const SpriteBatch::DrawAction& onlyAction(const SpriteBatch& batch, int layer = 0)
    {
        const auto& actions = batch.getLayers().at(layer);
        EXPECT_EQ(actions.size(), 1u);
        return *actions.front();
    }

    // Closes a batch without drawing into a real GL: a stub counter takes the calls.
    void flushStubbed(SpriteBatch& batch)
    {
        // Outlives the thread, since the join comes before its destructor, and so covers the whole
        // flush.
        GLCallCounter counter;
        onFreshThread([&] { batch.flush(); });
    }
}

TEST(SpriteBatchGeometry, QuadCornersAndTextureCoordinates)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL);
    const SharedPtr<Texture> atlas(new NamedTexture(3, Vector2(0.25f, 0.5f), Vector2(0.75f, 1.0f)));
    batch.drawQuad(atlas, CENTRE, 0.0f, SIZE, Color::Red);
    const auto& action = onlyAction(batch);
    // Half of SIZE is (2, 1), so the corners around (10, 10) run from 8 to 12 in x and 9 to 11 in
    // y. The doubled first and last vertices form triangles without area, which lets a strip
    // continue into the next quad without a visible link.
    expectPositions(action, {{8, 11}, {8, 11}, {12, 11}, {8, 9}, {12, 9}, {12, 9}});
    // A = (-w, +h) takes (ua, vb), D = (+w, -h) takes (ub, va), from the texture's own UV bounds.
    EXPECT_FLOAT_EQ(action.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(action.vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(action.vertices[5].u, 0.75f);
    EXPECT_FLOAT_EQ(action.vertices[5].v, 0.5f);
    for (const auto& v : action.vertices)
    {
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.color, Color::Red);
    }
    flushStubbed(batch);
}

TEST(SpriteBatchGeometry, FourCornerColoursAndRotation)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_IMMEDIATE);
    const Color corners[4] = {Color::Red, Color::Green, Color::Blue, Color::Yellow};
    // The four colours belong to the corners in strip order and are spread over six vertices, the
    // end colours being doubled with their corners. Corner A at (-2, 1) turns to (-1, -2).
    batch.drawQuad(T, Vector2(0, 0), static_cast<float>(M_PI / 2), SIZE, Rect::UnitRect, corners);
    const auto& action = onlyAction(batch);
    // A quarter turn maps (x, y) to (-y, x).
    expectPositions(action, {{-1, -2}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {1, 2}});
    const Color expected[6] = {Color::Red, Color::Red, Color::Green, Color::Blue, Color::Yellow, Color::Yellow};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(action.vertices[i].color, expected[i]) << "vertex " << i;
    flushStubbed(batch);
}

TEST(SpriteBatchGeometry, LinesAreQuadsAlongTheirDirection)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    // The line is a quad around its midpoint (5, 0), 10 long and 2 wide, so its edges lie at y = 1
    // and y = -1. The second line goes on another layer; on this one it would join the same
    // untextured action.
    batch.drawLineColored(0, Vector2(0, 0), Vector2(10, 0), 2.0f, Color::White);
    expectPositions(onlyAction(batch, 0), {{0, 1}, {0, 1}, {10, 1}, {0, -1}, {10, -1}, {10, -1}});
    // Upward: angle pi/2, so the length runs along y.
    batch.drawLineColored(1, Vector2(0, 0), Vector2(0, 10), 2.0f, Color::White);
    expectPositions(onlyAction(batch, 1), {{-1, 0}, {-1, 0}, {-1, 10}, {1, 0}, {1, 10}, {1, 10}});
    EXPECT_EQ(onlyAction(batch, 1).texture, 0u);
    flushStubbed(batch);
}

TEST(SpriteBatchGeometry, CirclesTrianglesAndVertexLists)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);

    // Layer 0: the disc of 8 segments is one closed strip, its first and last points doubled; the section
    // counts every vertex appended.
    batch.drawCircleColored(Vector2(0, 0), 1.0f, Color::White);
    const auto& disc = onlyAction(batch, 0);
    const float s = std::sqrt(0.5f);
    // The strip climbs from the lowest point to the highest in left and right pairs: 1 + 3 * 2 + 1
    // = 8 rim points, and the two doubled ends make 10.
    expectPositions(disc, {{0, -1}, {0, -1}, {-s, -s}, {s, -s}, {-1, 0}, {1, 0}, {-s, s}, {s, s}, {0, 1}, {0, 1}});
    ASSERT_EQ(disc.sections.size(), 1u);
    EXPECT_EQ(disc.sections[0].vertexCount, 10u);
    EXPECT_FLOAT_EQ(disc.vertices[4].u, 0.0f); // texture centre (0.5, 0.5), radii 0.5
    EXPECT_FLOAT_EQ(disc.vertices[4].v, 0.5f);

    // Layer 1: a quarter sector of 4 segments: the centre, then 0, 22.5, 45, 67.5 and 90 degrees.
    batch.drawSweptCircle(T, Vector2(0, 0), 1.0f, Rect(0, 0, 1, 1), Color::White, 4, 0.25f);
    const auto& sector = onlyAction(batch, 1);
    EXPECT_EQ(sector.drawMode, SpriteBatch::DRAWMODE_FAN);
    // The rim starts at (0, -1) and angle a gives (sin a, -cos a). So 22.5 degrees is (n, -c), and
    // 67.5 degrees is (c, -n), as the sine of one is the cosine of the other.
    const float c = std::cos(static_cast<float>(M_PI / 8)), n = std::sin(static_cast<float>(M_PI / 8));
    expectPositions(sector, {{0, 0}, {0, -1}, {n, -c}, {s, -s}, {c, -n}, {1, 0}});
    EXPECT_EQ(sector.sections[0].vertexCount, 6u);
    EXPECT_FLOAT_EQ(sector.vertices[0].u, 0.5f);
    // The last rim point (1, 0) maps to 0.5 + 0.5 * 1 = 1, the right edge of the texture
    // rectangle.
    EXPECT_FLOAT_EQ(sector.vertices[5].u, 1.0f);

    // Layer 2: a triangle with no colours: first, first, second, third, third, all white.
    const Vector2 tri[3] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    batch.drawTri(SharedPtr<Texture>(), tri, nullptr, nullptr);
    const auto& triangle = onlyAction(batch, 2);
    expectPositions(triangle, {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 1}});
    EXPECT_EQ(triangle.sections[0].vertexCount, 5u);
    EXPECT_EQ(triangle.texture, 0u);
    for (const auto& v : triangle.vertices)
        EXPECT_EQ(v.color, Color::White);

    // Layer 3: four vertices joined: first, first, second, third, fourth, fourth. No vertices: nothing.
    const Vector2 strip[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)};
    batch.drawVerts(3, T, 4, true, strip, nullptr, nullptr);
    // A zero count must add neither the doubled end vertices nor a section, so the checks below
    // still see just the first call.
    batch.drawVerts(3, T, 0, true, strip, nullptr, nullptr);
    const auto& joined = onlyAction(batch, 3);
    expectPositions(joined, {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}});
    ASSERT_EQ(joined.sections.size(), 1u);
    EXPECT_EQ(joined.sections[0].vertexCount, 6u);

    // Depth-carrying lists keep their z (never sent to GL).
    const Vector3 deep[3] = {Vector3(0, 0, 4), Vector3(1, 0, 5), Vector3(0, 1, 6)};
    batch.drawVertsWithDepth(4.0f, 9, T, 3, false, deep, nullptr, nullptr);
    // The z of 6 is the vertex's own value, not the depth of 4 given for the whole list.
    EXPECT_EQ(onlyAction(batch, 9).vertices[2].z, 6.0f);
    flushStubbed(batch);
}

TEST(SpriteBatchGeometry, DepthModeQuadsWithAndWithoutTexture)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_DEPTH);
    const SharedPtr<Texture> atlas(new NamedTexture(3, Vector2(0.5f, 0.0f), Vector2(1.0f, 0.5f)));
    batch.drawQuad(atlas, CENTRE, 0.0f, SIZE, Color::White);
    batch.drawQuad(SharedPtr<Texture>(), CENTRE, 0.0f, SIZE, Color::White);
    // In BM_DEPTH the actions go into this list and not into the layers, which stay empty. Both
    // quads have depth 100; only their layers, 0 and 1, order them.
    const auto& list = batch.getDepthList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->texture, 3u);
    EXPECT_FLOAT_EQ(list[0]->vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(list[0]->vertices[0].v, 0.5f);
    EXPECT_EQ(list[0]->depth, 100.0f);
    EXPECT_EQ(list[1]->texture, 0u);
    // Without a texture the coordinates run over the full 0 to 1 range.
    EXPECT_FLOAT_EQ(list[1]->vertices[5].u, 1.0f);
    EXPECT_EQ(list[1]->layer, 1);
    EXPECT_TRUE(batch.getLayers().empty());
    flushStubbed(batch);
}

TEST(SpriteBatchLayers, LayerCounterFollowsTheModesRule)
{
    struct Case
    {
        SpriteBatch::BatchMode mode;
        int currentAfter; // after: no layer, layer 5, no layer, layer 2
        int counterAfter;
    };
    // In the last three modes the first call takes layer 0 and sets the counter to 1, layer 5
    // raises it to 6, and the next call takes 6 and leaves 7. Layer 2 then becomes current, but
    // lies below 7 and does not lower the counter. The first two modes ignore layers, so both
    // values stay 0.
    const Case cases[] = {
        {SpriteBatch::BM_IMMEDIATE, 0, 0},
        {SpriteBatch::BM_OPTIMAL, 0, 0},
        {SpriteBatch::BM_IMMEDIATE_LAYERED, 2, 7},
        {SpriteBatch::BM_OPTIMAL_LAYERED, 2, 7},
        {SpriteBatch::BM_DEPTH, 2, 7},
    };
    for (const Case& c : cases)
    {
        SpriteBatch batch;
        batch.start(c.mode);
        batch.drawQuadColored(CENTRE, 0.0f, SIZE, Color::White);
        batch.drawQuadColored(5, CENTRE, 0.0f, SIZE, Color::White);
        batch.drawQuadColored(CENTRE, 0.0f, SIZE, Color::White);
        EXPECT_EQ(batch.getCurrentLayer(), c.mode == SpriteBatch::BM_IMMEDIATE || c.mode == SpriteBatch::BM_OPTIMAL
                                               ? 0
                                               : 6)
            << "mode " << c.mode;
        batch.drawQuadColored(2, CENTRE, 0.0f, SIZE, Color::White);
        EXPECT_EQ(batch.getCurrentLayer(), c.currentAfter) << "mode " << c.mode;
        EXPECT_EQ(batch.getLayerCounter(), c.counterAfter) << "mode " << c.mode;
        // A depth-carrying list makes its layer current and leaves the counter alone.
        verts(batch, 1.0f, 40, T);
        EXPECT_EQ(batch.getCurrentLayer(), 40) << "mode " << c.mode;
        EXPECT_EQ(batch.getLayerCounter(), c.counterAfter) << "mode " << c.mode;
        flushStubbed(batch);
        EXPECT_EQ(batch.getMode(), SpriteBatch::BM_NONE);
        EXPECT_EQ(batch.getCurrentLayer(), 0);
        EXPECT_EQ(batch.getLayerCounter(), 0);
    }
}

TEST(SpriteBatchPool, ActionsAreReusedInTheOrderTheyWereCreated)
{
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_IMMEDIATE);
    quad(batch, T);
    quad(batch, U);
    quad(batch, V);
    // A copy of the pointers, so the later comparisons do not depend on how the batch's own list
    // changes.
    const std::vector<SpriteBatch::DrawAction*> created = batch.getPool();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(batch.getLayers().at(0), created);
    flushStubbed(batch);
    // The flush may leave the layer entries in place; only their action lists have to be empty.
    for (const auto& layer : batch.getLayers())
        EXPECT_TRUE(layer.second.empty());

    // The next frame takes the pooled actions first, emptied; a fourth call creates a new one.
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    quadOn(batch, 4, V);
    quadOn(batch, 4, V); // shares the first
    quadOn(batch, 2, U);
    quadOn(batch, 3, T);
    EXPECT_EQ(batch.getPool().size(), 3u);
    // Actions are handed out in call order, not layer order: layer 4 was asked for first and gets
    // the first one.
    EXPECT_EQ(batch.getLayers().at(4).front(), created[0]);
    EXPECT_EQ(batch.getLayers().at(2).front(), created[1]);
    EXPECT_EQ(batch.getLayers().at(3).front(), created[2]);
    // Two quads of 6 vertices. The vertices of the last frame, and its texture 7, must be gone
    // from the reused action.
    EXPECT_EQ(created[0]->vertices.size(), 12u);
    EXPECT_EQ(created[0]->sections.size(), 1u);
    EXPECT_EQ(created[0]->texture, 9u);
    EXPECT_EQ(created[0]->layer, 4);
    quadOn(batch, 1, T);
    ASSERT_EQ(batch.getPool().size(), 4u);
    EXPECT_EQ(batch.getLayers().at(1).front(), batch.getPool()[3]);
    flushStubbed(batch);
}

TEST(SpriteBatchFlush, OneDrawGoesThroughTheStateCacheAndRestoresBlending)
{
    GLCallCounter counter;
    onFreshThread([&] {
        // Sets factors that differ from those of the additive section, so that a missing restore
        // would show. It has to run on this thread, whose state record the flush consults.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
        SpriteBatch batch;
        batch.start(SpriteBatch::BM_OPTIMAL);
        batch.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_ADDITIVE);
        batch.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
        counter.clear();
        batch.flush();

        auto f = [](auto... a) { return GLCallCounter::format(a...); };
        // A stride of 24 bytes covers the floats x, y, z, u and v and four colour bytes: 5 * 4 +
        // 4. Positions are passed with size 2, so z is stepped over. The move by -0.5 brings the
        // flat sprites between the near and far planes, 0.1 and 1.0, of the batch's projections.
        const std::vector<std::string> expected = {
            f("GetIntegerv", GL_MATRIX_MODE, (void*)1),
            f("MatrixMode", GL_MODELVIEW),
            f("PushMatrix"),
            f("Translatef", 0.0f, 0.0f, -0.5f),
            f("Enable", GL_TEXTURE_2D),
            f("BindTexture", GL_TEXTURE_2D, 7),
            f("TexCoordPointer", 2, GL_FLOAT, 24, (void*)1),
            f("EnableClientState", GL_TEXTURE_COORD_ARRAY),
            f("VertexPointer", 2, GL_FLOAT, 24, (void*)1),
            f("EnableClientState", GL_VERTEX_ARRAY),
            f("ColorPointer", 4, GL_UNSIGNED_BYTE, 24, (void*)1),
            f("EnableClientState", GL_COLOR_ARRAY),
        };
        std::vector<std::string> calls = counter.calls();
        // Guards the iterator arithmetic below; a failure here leaves only the lambda.
        ASSERT_GE(calls.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);

        // The additive section blends with source alpha, the modulated one with the caller's factors, which
        // are current again afterwards; blending stays on.
        const std::string additiveBlend = f("BlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const std::string callerBlend = f("BlendFunc", GL_ONE, GL_ONE);
        const std::vector<std::string> tail(calls.begin() + expected.size(), calls.end());
        const std::vector<std::string> draws = drawsIn(calls);
        // Both sections come from one action, so the texture is bound once and the second draw
        // starts at vertex 6.
        EXPECT_EQ(draws, (std::vector<std::string>{"7/strip 0+6", "7/strip 6+6"}));
        EXPECT_EQ(counter.countExactly(additiveBlend), 1);
        EXPECT_EQ(counter.countExactly(callerBlend), 1);
        EXPECT_EQ(counter.count("TexEnvi"), 12); // into VCBM_ADDITIVE (11) and back (1)
        EXPECT_EQ(tail.back(), f("PopMatrix"));
        EXPECT_TRUE(Kelvane::GraphicsGL::getState().blendingEnabled);
        EXPECT_EQ(Kelvane::GraphicsGL::getState().blendSourceFactor, static_cast<GLenum>(GL_ONE));
        EXPECT_EQ(Kelvane::GraphicsGL::getState().textures[0].textureEnvironmentMode, Kelvane::VCBM_MODULATE);
    });
}

TEST(SpriteBatchFlush, CallersMatrixModeIsGivenBack)
{
    GLCallCounter counter;
    // Makes the stub report projection as the caller's current matrix mode when the flush asks for
    // it.
    counter.setInteger(GL_MATRIX_MODE, GL_PROJECTION);
    onFreshThread([&] {
        SpriteBatch batch;
        batch.start(SpriteBatch::BM_OPTIMAL);
        batch.drawQuadColored(CENTRE, 0.0f, SIZE, Color::White);
        counter.clear();
        batch.flush();
        const std::vector<std::string> calls = counter.calls();
        // The restore has to come after the pop, because glPopMatrix works on the stack of the
        // current mode. Checking the very last call covers that order.
        EXPECT_EQ(calls.back(), GLCallCounter::format("MatrixMode", GL_PROJECTION));
    });
}

TEST(SpriteBatchFlush, OptimalModesLogEachAction)
{
    GLCallCounter counter;
    // The severity is a global of the logger, so it is put back for the tests that follow. The
    // checks come after that and cannot skip it.
    const int previous = Kelvane::Logger::mMinimalSeverityToLog;
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::VERBOSE;
    testing::internal::CaptureStderr();
    onFreshThread([&] {
        SpriteBatch batch;
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        batch.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_MODULATE);
        batch.drawQuad(0, T, CENTRE, 0.0f, SIZE, Color::White, Kelvane::VCBM_ADDITIVE);
        batch.flush();
    });
    // Read only after the thread was joined, so the whole log of the flush is in the captured
    // text.
    const std::string log = testing::internal::GetCapturedStderr();
    Kelvane::Logger::mMinimalSeverityToLog = previous;
    EXPECT_NE(log.find("[Kelvane] VERBOSE:numVerts in DA: 12 blends sections: 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[Kelvane] VERBOSE:Drawing with texture name: 7\n"), std::string::npos) << log;
}

TEST(SpriteBatchProjection, DefaultAndCameraProjections)
{
    GLCallCounter counter;
    // The screen size is a global as well and is restored at the end. The comparison is an EXPECT,
    // so a mismatch still reaches that line.
    const Vector2 previous = Kelvane::ScreenCoord::sScreenSize;
    Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
    SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    Vector2 centre(100.0f, 50.0f), size(40.0f, 20.0f);
    batch.setCameraProjectionMatrix(centre, size);
    auto f = [](auto... a) { return GLCallCounter::format(a...); };
    // The default projection has bottom 480 and top 0, so y grows downwards from the top of the
    // screen. The camera's runs from centre minus half size to centre plus half size, 100 - 20 to
    // 100 + 20 and 50 - 10 to 50 + 10, with y growing upwards.
    const std::vector<std::string> expected = {
        f("MatrixMode", GL_PROJECTION), f("LoadIdentity"),
        f("Orthof", 0.0f, 320.0f, 480.0f, 0.0f, 0.1f, 1.0f),
        f("MatrixMode", GL_MODELVIEW), f("LoadIdentity"),
        f("MatrixMode", GL_PROJECTION), f("LoadIdentity"),
        f("Orthof", 80.0f, 120.0f, 40.0f, 60.0f, 0.1f, 1.0f),
        f("MatrixMode", GL_MODELVIEW), f("LoadIdentity"),
    };
    EXPECT_EQ(counter.calls(), expected);
    Kelvane::ScreenCoord::sScreenSize = previous;
}

using SpriteBatchProtocolDeathTest = testing::Test;

// Googletest runs suites whose names end in DeathTest before the others, which matters here
// because the other tests start threads. Each block runs in a child process, so the stop does not
// end the test run, and its stderr is matched against the message.
TEST_F(SpriteBatchProtocolDeathTest, MisuseStopsTheProgramWithItsMessage)
{
    EXPECT_DEATH(
        {
            SpriteBatch batch;
            batch.start(SpriteBatch::BM_OPTIMAL);
            batch.start(SpriteBatch::BM_OPTIMAL);
        },
        "ERROR: start has been called before calling flush after the last call to start");
    // The first flush is valid and issues GL calls, hence the counter; the second one stops the
    // program.
    EXPECT_DEATH(
        {
            GLCallCounter counter;
            SpriteBatch batch;
            batch.start(SpriteBatch::BM_OPTIMAL);
            batch.flush();
            batch.flush();
        },
        "ERROR: flush has been called before a call to start");
    EXPECT_DEATH(
        {
            SpriteBatch batch;
            batch.drawQuad(T, CENTRE, 0.0f, SIZE, Color::White);
        },
        "ERROR: draw has been called before a call to start");
    // A batch is open here, but circles are not accepted in BM_DEPTH, and the message is the same
    // as for a draw without start.
    EXPECT_DEATH(
        {
            SpriteBatch batch;
            batch.start(SpriteBatch::BM_DEPTH);
            batch.drawCircleColored(CENTRE, 1.0f, Color::White);
        },
        "ERROR: draw has been called before a call to start");
    // Declared outside the macro because the preprocessor would take the commas of a braced list
    // as separators between macro arguments.
    const Color corners[4] = {Color::Red, Color::Red, Color::Red, Color::Red};
    // The quad with four corner colours is refused in BM_DEPTH, while the one with a single colour
    // is accepted there.
    EXPECT_DEATH(
        {
            SpriteBatch batch;
            batch.start(SpriteBatch::BM_DEPTH);
            batch.drawQuad(T, CENTRE, 0.0f, SIZE, Rect::UnitRect, corners);
        },
        "ERROR: draw has been called before a call to start");
}

// The list is queued on its layer without a start and does not open a batch. No flush follows,
// since a flush without a start stops the program.
TEST(SpriteBatchProtocol, VertexListsWithDepthNeedNoOpenBatch)
{
    SpriteBatch batch;
    verts(batch, 1.0f, 2, T);
    EXPECT_EQ(onlyAction(batch, 2).vertices.size(), 4u);
    EXPECT_EQ(batch.getMode(), SpriteBatch::BM_NONE);
}
