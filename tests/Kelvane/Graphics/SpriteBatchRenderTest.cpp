// The sprite batch drawn for real on the headless GL context, in both projections, with pixels read back.

#include <Kelvane/Graphics/SpriteBatch.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>

using Kelvane::BitmapFont;
using Kelvane::Color;
using Kelvane::GraphicsGL;
using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;
using PondleTest::GLTestFixture;

namespace
{
    const float W = static_cast<float>(GLTestFixture::WIDTH);
    const float H = static_cast<float>(GLTestFixture::HEIGHT);
}

// Where the batch's units land on the framebuffer. The scene is laid out in pixels (top left origin) and
// handed to the batch in the projection's own units.
struct Projection
{
    const char* name;
    bool camera; // false: the screen projection in points; true: a camera of half the size, y upward

    // Batch units per pixel.
    float unitsPerPixel() const { return camera ? 0.5f : 1.0f; }
    Vector2 toUnits(const Vector2& pixel) const
    {
        return camera ? Vector2((pixel.x - W / 2) * 0.5f, (H / 2 - pixel.y) * 0.5f) : pixel;
    }
    Vector2 toPixel(const Vector2& units) const
    {
        return camera ? Vector2(units.x * 2 + W / 2, H / 2 - units.y * 2) : units;
    }
    void load(SpriteBatch& batch) const
    {
        if (camera)
        {
            Vector2 centre(0.0f, 0.0f), size(W / 2, H / 2);
            batch.setCameraProjectionMatrix(centre, size);
        }
        else
        {
            Kelvane::ScreenCoord::sScreenSize = Vector2(W, H);
            batch.setDefaultProjectionMatrix();
        }
    }
};

struct RenderCase
{
    Projection projection;
    SpriteBatch::BatchMode mode;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.projection.name << " mode " << c.mode; }

namespace
{
    struct PixelRect
    {
        float x0, y0, x1, y1;

        bool holds(float x, float y, float margin) const
        {
            return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
        }
    };

    // The pixel rectangle covering a rectangle given by two opposite corners in batch units.
    PixelRect pixelRect(const Projection& p, const Vector2& a, const Vector2& b)
    {
        const Vector2 pa = p.toPixel(a), pb = p.toPixel(b);
        return PixelRect{std::fmin(pa.x, pb.x), std::fmin(pa.y, pb.y), std::fmax(pa.x, pb.x), std::fmax(pa.y, pb.y)};
    }

    struct Probe
    {
        Vector2 pixel;
        Color colour;
        const char* what;
    };

    std::string renderCaseName(const testing::TestParamInfo<RenderCase>& info)
    {
        static const char* const modes[] = {"None", "Immediate", "ImmediateLayered", "OptimalLayered", "Optimal"};
        return std::string(info.param.projection.name) + modes[info.param.mode];
    }
}

class SpriteBatchRender : public GLTestFixture, public testing::WithParamInterface<RenderCase>
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        mRed = solid("red", Color::Red);
        mBlue = solid("blue", Color::Blue);
        mWhite = solid("white", Color::White);
        // Glyphs of the white page: "A" 16 x 24 at offset (0, 4), advance 20; "B" 8 x 24 at (4, 4), advance 12.
        mFont.mLineHeight = 32.0f;
        mFont.mBase = 28.0f;
        mFont.mPageTextures.push_back(mWhite);
        glyph('A', Vector2(16, 24), Vector2(0, 4), 20.0f);
        glyph('B', Vector2(8, 24), Vector2(4, 4), 12.0f);
    }

    static SharedPtr<Texture> solid(const char* name, Color colour)
    {
        return Kelvane::createProgrammaticSolidColorTexture2D(name, 8, 8, colour, Kelvane::TIMC_R8G8B8A8);
    }

    void glyph(unsigned id, Vector2 size, Vector2 offset, float advance)
    {
        BitmapFont::GlyphInfo& g = mFont.mGlyphs[id];
        g.id = id;
        g.uvRect = Rect(0, 0, 1, 1);
        g.size = size;
        g.offset = offset;
        g.xAdvance = advance;
        g.page = 0;
    }

    SharedPtr<Texture> mRed, mBlue, mWhite;
    BitmapFont mFont;
};

TEST_P(SpriteBatchRender, ShapesLandWhereTheyShouldAndNowhereElse)
{
    const Projection& p = GetParam().projection;
    const float k = p.unitsPerPixel();
    auto at = [&](float x, float y) { return p.toUnits(Vector2(x, y)); };
    auto sized = [&](float w, float h) { return Vector2(w * k, h * k); };

    SpriteBatch batch;
    p.load(batch);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(GetParam().mode);

    // Quads of several textures and colours; one turned by 45 degrees; two of one texture on one layer.
    batch.drawQuad(1, mRed, at(60, 60), 0.0f, sized(60, 40), Color::White);
    batch.drawQuad(1, mBlue, at(160, 60), 0.0f, sized(40, 40), Color::White);
    batch.drawQuad(1, mRed, at(60, 140), 0.0f, sized(40, 40), Color(128, 128, 128, 255));
    batch.drawQuad(2, mWhite, at(260, 60), static_cast<float>(M_PI / 4), sized(40, 40), Color::Green);
    // A line, a textured disc of 16 segments, a quarter sector and a line of text.
    batch.drawLineColored(3, at(20, 200), at(300, 200), 6.0f * k, Color::Cyan);
    batch.drawCircle(mWhite, at(160, 300), 40.0f * k, Rect(0.5f, 0.5f, 0.5f, 0.5f), Color::Magenta, 16);
    batch.drawSweptCircle(mWhite, at(260, 300), 40.0f * k, Rect(0, 0, 1, 1), Color::Yellow, 8, 0.25f);
    const Vector2 pen = at(40, 400);
    batch.drawString(4, &mFont, "AB", pen, 0.0f, k, Color::White, SpriteBatch::JUSTIFY_LEFT);
    batch.flush();

    // Where things are, in pixels: bounding rectangles of every shape.
    const Vector2 a0 = pen + Vector2(0, 4) * k, b0 = pen + Vector2(24, 4) * k;
    std::vector<PixelRect> shapes = {
        {30, 40, 90, 80}, {140, 40, 180, 80}, {40, 120, 80, 160},
        {260 - 28.3f, 60 - 28.3f, 260 + 28.3f, 60 + 28.3f},
        {20, 197, 300, 203},
        {120, 260, 200, 340},
        pixelRect(p, at(260, 300), at(260, 300) + Vector2(40.0f * k, -40.0f * k)),
        pixelRect(p, a0, a0 + Vector2(16, 24) * k),
        pixelRect(p, b0, b0 + Vector2(8, 24) * k),
    };

    // Chosen points and their colours. The sector's quarter runs from angle 0 (towards -y in batch units) to
    // 90 degrees (towards +x); the glyphs hang below (screen) or above (camera) the pen by their offsets.
    const Color none(0, 0, 0, 0);
    auto polar = [&](Vector2 centrePixel, float degrees, float radiusPixels) {
        const float r = static_cast<float>(degrees * M_PI / 180.0);
        return p.toPixel(p.toUnits(centrePixel) + Vector2(std::sin(r), -std::cos(r)) * (radiusPixels * k));
    };
    auto middle = [&](const PixelRect& r) { return Vector2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2); };
    std::vector<Probe> probes = {
        {Vector2(60, 60), Color::Red, "red quad"},
        {Vector2(33, 43), Color::Red, "red quad corner"},
        {Vector2(87, 77), Color::Red, "red quad corner"},
        {Vector2(160, 60), Color::Blue, "blue quad"},
        {Vector2(60, 140), Color(128, 0, 0, 255), "grey-tinted red quad"},
        {Vector2(260, 60), Color::Green, "diamond"},
        {Vector2(260, 35), Color::Green, "diamond top"},
        {Vector2(243, 43), none, "outside the diamond"},
        {Vector2(160, 200), Color::Cyan, "line"},
        {Vector2(25, 199), Color::Cyan, "line start"},
        {Vector2(160, 206), none, "below the line"},
        {Vector2(160, 300), Color::Magenta, "disc centre"},
        {polar(Vector2(160, 300), 90, 36), Color::Magenta, "disc edge"},
        {polar(Vector2(160, 300), 200, 36), Color::Magenta, "disc edge"},
        {Vector2(160 + 37, 300 + 37), none, "outside the disc"},
        {polar(Vector2(260, 300), 45, 25), Color::Yellow, "sector"},
        {polar(Vector2(260, 300), 135, 25), none, "beside the sector"},
        {polar(Vector2(260, 300), 225, 25), none, "opposite the sector"},
        {middle(shapes[7]), Color::White, "glyph A"},
        {middle(shapes[8]), Color::White, "glyph B"},
        {p.toPixel(pen + Vector2(18, 16) * k), none, "between the glyphs"},
    };

    const std::vector<Color> pixels = readPixels();
    for (const Probe& probe : probes)
    {
        const Color c = pixels[static_cast<int>(probe.pixel.y) * GLTestFixture::WIDTH + static_cast<int>(probe.pixel.x)];
        EXPECT_TRUE(std::abs(c.r - probe.colour.r) <= 2 && std::abs(c.g - probe.colour.g) <= 2 &&
                    std::abs(c.b - probe.colour.b) <= 2 && std::abs(c.a - probe.colour.a) <= 2)
            << probe.what << " at (" << probe.pixel.x << ", " << probe.pixel.y << "): got " << int(c.r) << " "
            << int(c.g) << " " << int(c.b) << " " << int(c.a);
    }

    int stray = 0;
    for (int y = 0; y < GLTestFixture::HEIGHT; ++y)
        for (int x = 0; x < GLTestFixture::WIDTH; ++x)
        {
            if (pixels[y * GLTestFixture::WIDTH + x] == none)
                continue;
            bool inside = false;
            for (const PixelRect& r : shapes)
                inside = inside || r.holds(x + 0.5f, y + 0.5f, 1.0f);
            if (!inside && stray++ < 5)
                ADD_FAILURE() << "drawn outside every shape at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Projections, SpriteBatchRender,
    testing::Values(RenderCase{{"Screen", false}, SpriteBatch::BM_OPTIMAL_LAYERED},
                    RenderCase{{"Screen", false}, SpriteBatch::BM_IMMEDIATE_LAYERED},
                    RenderCase{{"Screen", false}, SpriteBatch::BM_OPTIMAL},
                    RenderCase{{"Camera", true}, SpriteBatch::BM_OPTIMAL_LAYERED},
                    RenderCase{{"Camera", true}, SpriteBatch::BM_IMMEDIATE}),
    renderCaseName);

using SpriteBatchNearPlane = GLTestFixture;

// Why the flush pushes its flat geometry back: under the batch's projection (near plane at +0.1) a quad at z = 0
// is clipped away by this GL, while the same quad through the batch shows.
TEST_F(SpriteBatchNearPlane, FlatGeometryAtZeroIsClippedButTheBatchsIsNot)
{
    const SharedPtr<Texture> red = Kelvane::createProgrammaticSolidColorTexture2D("red", 8, 8, Color::Red,
                                                                                 Kelvane::TIMC_R8G8B8A8);
    SpriteBatch batch;
    Kelvane::ScreenCoord::sScreenSize = Vector2(W, H);
    batch.setDefaultProjectionMatrix();
    drawTexture(red->getName(), 10, 10, 40, 40, 0, 0, 1, 1);
    EXPECT_EQ(pixelAt(30, 30), Color(0, 0, 0, 0));

    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    batch.drawQuad(red, Vector2(30, 30), 0.0f, Vector2(40, 40), Color::White);
    batch.flush();
    EXPECT_EQ(pixelAt(30, 30), Color::Red);

    // The model-view the batch pushed is popped again: identity, with the model-view matrix current.
    GLfloat modelView[16];
    Kelvane::gl().GetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[14], 0.0f);
    GLint mode = 0;
    Kelvane::gl().GetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(SpriteBatchNearPlane, AdditiveSectionsAddTheVertexColour)
{
    const SharedPtr<Texture> blue = Kelvane::createProgrammaticSolidColorTexture2D("blue", 8, 8, Color::Blue,
                                                                                  Kelvane::TIMC_R8G8B8A8);
    SpriteBatch batch;
    Kelvane::ScreenCoord::sScreenSize = Vector2(W, H);
    batch.setDefaultProjectionMatrix();
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ZERO);
    batch.start(SpriteBatch::BM_OPTIMAL);
    batch.drawQuad(blue, Vector2(30, 30), 0.0f, Vector2(20, 20), Color(255, 0, 0, 255), Kelvane::VCBM_MODULATE);
    batch.drawQuad(blue, Vector2(80, 30), 0.0f, Vector2(20, 20), Color(255, 0, 0, 255), Kelvane::VCBM_ADDITIVE);
    batch.flush();
    EXPECT_EQ(pixelAt(30, 30), Color(0, 0, 0, 255));   // red x blue
    EXPECT_EQ(pixelAt(80, 30), Color(255, 0, 255, 255)); // red + blue
    EXPECT_EQ(GraphicsGL::getState().blendSourceFactor, static_cast<GLenum>(GL_ONE));
}
