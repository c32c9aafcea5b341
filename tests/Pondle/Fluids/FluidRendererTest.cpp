/*
 * Draws small fluid scenes through a simulation into a real framebuffer and compares the pixels,
 * vertices and GL calls that result. The graphics class picks the path: below 128 the fluids are
 * drawn directly, from 128 up they go through render targets with a background supplied by a
 * callback. Each test makes a simulation for a class, adds particles, draws with the shared camera
 * and reads pixels back by world position. The class has to be set before the simulation is made,
 * and since it belongs to the whole process it is put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <GLES/gl.h>

#include <ContentFolder.h>
#include <FluidScenes.h>
#include <GLCallCounter.h>
#include <GLTestFixture.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <ValuePrinters.h>

using Kelvane::Color;
using Kelvane::Vector2;
using Kelvane::gl;
using Pondle::FluidParticle;
using Pondle::FluidRenderer;
using Pondle::FluidSimulation;
using namespace PondleConstants;

namespace
{
    // A camera of 32 x 48 world units over the 320 x 480 pixel framebuffer: 10 pixels a unit.
    const Vector2 CAMERA_CENTRE(0.0f, 0.0f);
    const Vector2 CAMERA_SIZE(32.0f, 48.0f);
    const float PIXELS_PER_UNIT = 10.0f;

    // Whether two colours differ by at most `tolerance` per channel (render targets keep 4 bits a channel).
    ::testing::AssertionResult near(const Color& expected, const Color& actual, int tolerance)
    {
        // The tolerance holds for each channel alone, alpha included: 60 against 52 passes at 9,
        // while 60 against 50 fails. Past the tolerance the colours are certainly unequal, so the
        // exact comparison supplies the failing result and its message.
        const int d[4] = {expected.r - actual.r, expected.g - actual.g, expected.b - actual.b, expected.a - actual.a};
        for (int v : d)
            if (std::abs(v) > tolerance)
                return PondleTest::sameColor(expected, actual);
        return ::testing::AssertionSuccess();
    }

    // Counts the background callback's calls and keeps the record of the last one.
    struct BackgroundRecorder
    {
        int calls = 0;
        FluidRenderer::BackgroundParameters last{};
        void received(void* parameters)
        {
            ++calls;
            // The callback passes an untyped pointer, so the cast must name the type the renderer
            // sends. The parameters are copied so that a test can look at them after the draw has
            // returned.
            last = *static_cast<FluidRenderer::BackgroundParameters*>(parameters);
        }
    };
}

// Owns one simulation at a time together with the batch it draws with and the recorder its
// background callback reports to. A test may call makeSimulation repeatedly, and each call
// replaces the simulation before it.
class FluidRendererDrawing : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // The graphics class lives in a process-wide manager, so it is saved here for TearDown to
        // put back; otherwise the last class used would leak into later tests.
        mSavedClass = Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass;
        Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    }

    void TearDown() override
    {
        // The simulation goes first, before the base fixture tears down what it draws with. It
        // also holds a callback into mBackground, which is declared after it and would otherwise
        // be destroyed before it.
        mSimulation.reset();
        // Later tests may serve pictures of these names of their own.
        forgetDecorationTextures();
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = mSavedClass;
        GLTestFixture::TearDown();
    }

    // The class is written before the construction, so both the simulation and the renderer made
    // at its first draw see it. References from an earlier call, to the simulation or its
    // particles, dangle once this replaces it.
    FluidSimulation& makeSimulation(int memoryClass)
    {
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = memoryClass;
        const PondleTest::FluidBox box = PondleTest::fluidBox(72.0f, 96.0f);
        mSimulation.reset(new FluidSimulation(400, box.sim, box.level));
        mSimulation->mDrawBackgroundCallback =
            Kelvane::CreateMemberCallbackPtr(mBackground, &BackgroundRecorder::received);
        return *mSimulation;
    }

    // The result of addParticle is used without a null check, so a test must stay within the
    // pool's 400 particles. The scale is the blob's width in world units: 4 gives a radius of 2.
    FluidParticle& add(int type, const Vector2& position, float scale)
    {
        FluidParticle* p = mSimulation->addParticle(type, 1.0f, position, 0.0f);
        p->scale() = Vector2(scale, scale);
        return *p;
    }

    // The batch's projection and the camera given to the simulation have to be the same one,
    // because pixelAtWorld works out its pixel from these constants.
    void drawLiquids()
    {
        Vector2 centre = CAMERA_CENTRE;
        Vector2 size = CAMERA_SIZE;
        mBatch.setCameraProjectionMatrix(centre, size);
        mSimulation->draw(mBatch, centre, size);
    }

    void drawClouds()
    {
        Vector2 centre = CAMERA_CENTRE;
        Vector2 size = CAMERA_SIZE;
        mBatch.setCameraProjectionMatrix(centre, size);
        mSimulation->drawClouds(mBatch, centre, size);
    }

    // The framebuffer pixel under a world position of the camera.
    Color pixelAtWorld(const Vector2& p)
    {
        // World x = -16 is column 0, and y is turned over because rows count from the top: world y
        // = 24 is row 0. The point (0, 2.25) lands at column 160 and row 217, the half pixel being
        // cut off.
        const float x = (p.x - (CAMERA_CENTRE.x - CAMERA_SIZE.x * 0.5f)) * PIXELS_PER_UNIT;
        const float y = (CAMERA_CENTRE.y + CAMERA_SIZE.y * 0.5f - p.y) * PIXELS_PER_UNIT;
        return pixelAt(static_cast<int>(x), static_cast<int>(y));
    }

    // A simulation whose decorations are the content's pictures: other tests of this program make simulations
    // without the content, whose missing pictures the texture cache keeps under the same names.
    FluidSimulation& makeSimulationWithContentDecorations()
    {
        // The folder is registered and the cached names dropped before the simulation is made, so
        // that its decorations are looked up afresh and found in the content.
        PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
        forgetDecorationTextures();
        return makeSimulation(64);
    }

    void forgetDecorationTextures()
    {
        for (const char* name : {"part_vudad_bubble_1.png", "part_acid_dark_soft.png", "part_acid_light_hard.png"})
            Kelvane::TextureManager::getManager()->clearTexture(std::string("/Pondle/Textures/") + name);
    }

    // The pixels at `points` drawn with the decoration at `index` of `set` and then without it.
    struct WithAndWithout
    {
        std::vector<Color> with, without;
    };
    // Nothing steps the simulation between the two draws, so any difference at a point comes from
    // the decoration. It is removed for good: the caller cannot draw it again afterwards.
    WithAndWithout drawWithAndWithout(Kelvane::ParticleSet& set, int index, const std::vector<Vector2>& points)
    {
        WithAndWithout drawn;
        drawn.with = drawnPixels(points);
        set.removeParticle(index);
        drawn.without = drawnPixels(points);
        return drawn;
    }

    std::vector<Color> drawnPixels(const std::vector<Vector2>& points)
    {
        // Each draw starts from transparent black, so blending never builds on the picture before
        // it. All points are read from one single draw.
        clear(Color(0, 0, 0, 0));
        drawLiquids();
        std::vector<Color> pixels;
        for (const Vector2& p : points)
            pixels.push_back(pixelAtWorld(p));
        return pixels;
    }

    std::unique_ptr<FluidSimulation> mSimulation;
    Kelvane::SpriteBatch mBatch;
    BackgroundRecorder mBackground;
    int mSavedClass = 0;
};

// Runs the same three blobs through both paths on either side of the switch at 128, checking fill,
// outline and empty space around them as well as the sizes of the targets.
TEST_F(FluidRendererDrawing, EachMemoryClassDrawsLiquidsAsFilledBlobsWithTheirOutlineAround)
{
    struct ClassCase
    {
        int memoryClass;
        bool targets;
        int targetWidth;
        // Zero on the direct path, which must give the exact colour. Four bits a channel put the
        // levels 17 apart, so rounding to the nearest is off by at most 8.5, which 9 covers.
        int tolerance;
    };
    // The fluid target is 160 wide at class 128, half the framebuffer, and 320 at 256, its full
    // width; the background target is half of that, 80 and 160. The widths of 0 are not read,
    // since those classes have no targets.
    const ClassCase cases[] = {{64, false, 0, 0}, {127, false, 0, 0}, {128, true, 160, 9}, {256, true, 320, 9}};
    for (const ClassCase& c : cases)
    {
        SCOPED_TRACE(c.memoryClass);
        clear(Color(0, 0, 0, 0));
        // The recorder is shared by all cases, so its count starts again here; otherwise the call
        // from class 128 would still be counted at 256.
        mBackground = BackgroundRecorder();
        makeSimulation(c.memoryClass);
        // Blobs 4 units wide (radius 2, outline to 2.5) in each liquid, side by side.
        const Vector2 water(-8.0f, 0.0f), steam(0.0f, 0.0f), acid(8.0f, 0.0f);
        add(FT_Water, water, 4.0f);
        add(FT_Steam, steam, 4.0f);
        add(FT_AcidWater, acid, 4.0f);
        drawLiquids();

        const FluidRenderer& renderer = mSimulation->getRenderer();
        EXPECT_EQ(renderer.usesRenderTargets(), c.targets);
        EXPECT_EQ(mBackground.calls, c.targets ? 1 : 0);
        if (c.targets)
        {
            EXPECT_EQ(renderer.getFluidTarget()->getRealSize().x, static_cast<float>(c.targetWidth));
            EXPECT_EQ(renderer.getBackgroundTarget()->getRealSize().x, static_cast<float>(c.targetWidth / 2));
            EXPECT_EQ(mBackground.last.batch, &mBatch);
            EXPECT_EQ(mBackground.last.cameraSize, CAMERA_SIZE);
        }
        // Midway between the fill's edge at 2 and the outline's at 2.5, so a pixel of rounding
        // still falls on the outline. The check at 3.0 further down lies outside both and must
        // find the cleared colour.
        const Vector2 outlineOffset(0.0f, 2.25f);
        const int t = c.tolerance;
        EXPECT_TRUE(near(FluidDescriptions[FT_Water].mColor, pixelAtWorld(water), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_Water].mOutlineColor, pixelAtWorld(water + outlineOffset), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_Steam].mColor, pixelAtWorld(steam), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_Steam].mOutlineColor, pixelAtWorld(steam - outlineOffset), t));
        // The first acid drop carries a glow of at most 2 units over its middle: its fill shows beside it.
        EXPECT_TRUE(near(FluidDescriptions[FT_AcidWater].mColor, pixelAtWorld(acid - Vector2(1.5f, 0.0f)), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_AcidWater].mOutlineColor, pixelAtWorld(acid + outlineOffset), t));
        EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAtWorld(water + Vector2(0.0f, 3.0f))));
    }
}

TEST_F(FluidRendererDrawing, CloudsAndCloudWaterAreDrawnOnlyByTheCloudPass)
{
    for (int memoryClass : {64, 256})
    {
        SCOPED_TRACE(memoryClass);
        clear(Color(0, 0, 0, 0));
        makeSimulation(memoryClass);
        const Vector2 cloud(-6.0f, 5.0f), drop(6.0f, 5.0f);
        add(FT_Cloud, cloud, 4.0f);
        add(FT_CloudWater, drop, 4.0f);

        // The liquid pass is checked on a clear frame before the cloud pass runs, because once the
        // cloud is drawn its pixel no longer tells which pass put it there.
        drawLiquids();
        EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAtWorld(cloud)));
        drawClouds();
        const int t = memoryClass >= 128 ? 9 : 0;
        EXPECT_TRUE(near(FluidDescriptions[FT_Cloud].mColor, pixelAtWorld(cloud), t));
        // 2.3 from the middle falls in the outline, which runs from the radius of 2 out to 2.5.
        EXPECT_TRUE(near(FluidDescriptions[FT_Cloud].mOutlineColor, pixelAtWorld(cloud + Vector2(2.3f, 0.0f)), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_CloudWater].mColor, pixelAtWorld(drop), t));
    }
}

TEST_F(FluidRendererDrawing, TheDirectPathReachesFurtherBackAlongTheTrail)
{
    for (int memoryClass : {64, 128})
    {
        makeSimulation(memoryClass);
        FluidParticle& p = add(FT_Water, Vector2(0.0f, 0.0f), 2.0f);
        for (int k = 0; k < FluidParticle::TRAIL_LENGTH; ++k)
            p.mTrail[k] = Vector2(0.0f, static_cast<float>(k)); // entry k lies k units above the head
        drawLiquids();
        const Kelvane::PositionTextureColorVert2D& tip = mSimulation->getRenderer().getVertices(FT_Water)[0];
        // The tail circle of a fully tapered drop, as the last pass left it: the fill when drawing directly, the
        // outline (0.5 wider) through the targets.
        const float expected = memoryClass < 128 ? 7.0f + 0.3f : 3.0f + 0.3f + 0.5f;
        EXPECT_NEAR(tip.y, expected, 1e-4f) << memoryClass;
    }
}

TEST_F(FluidRendererDrawing, EveryFluidIsOneDrawCallFromBuffersMadeOnce)
{
    makeSimulation(64);
    // A 20 by 20 grid from -10 to 9 on both axes, filling all 400 slots; at ten vertices a
    // particle that makes the strip of 4000.
    for (int i = 0; i < 400; ++i)
        add(FT_Water, Vector2(static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 10.0f), 1.0f);
    drawLiquids(); // makes the renderer
    // The address is kept to show at the end that a second draw writes into the same vertex
    // storage. That first draw also has to come before the counter, or the making of the buffers
    // would be counted.
    const Kelvane::PositionTextureColorVert2D* store = mSimulation->getRenderer().getVertices(FT_Water);

    PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
    drawLiquids();
    EXPECT_EQ(counter.countExactly(PondleTest::GLCallCounter::format("DrawArrays", GL_TRIANGLE_STRIP, 0, 4000)), 2)
        << "a full pool is one strip of 4000 vertices, outline and fill";
    EXPECT_EQ(counter.count("DrawArrays"), 2) << "fluids without particles draw nothing";
    EXPECT_EQ(counter.count("GenBuffers"), 0);
    // Three liquids times two passes, outline and fill, make six, although only water has
    // particles here.
    EXPECT_EQ(counter.count("BufferData"), 6) << "each pass orphans the storage of each liquid";
    EXPECT_EQ(mSimulation->getRenderer().getVertices(FT_Water), store);
}

TEST_F(FluidRendererDrawing, TheRefractionGridBrightensTheBackgroundWhereLiquidIsDense)
{
    FluidSimulation& sim = makeSimulation(256);
    // A dense block of water: the solver's step gives the particles their densities and grid cells.
    PondleTest::addBlock(sim, FT_Water, 200, 20, 0.6f, Vector2(-6.0f, -3.0f));
    sim.update(1.0f / 60.0f);

    // The background: a mid-grey quad over the whole camera.
    const Kelvane::SharedPtr<Kelvane::Texture> grey =
        Kelvane::createProgrammaticSolidColorTexture2D("refraction-grey", 4, 4, Color(60, 60, 60, 255),
                                                        Kelvane::TIMC_R8G8B8A8);
    // Stands in for the recorder that makeSimulation attached and paints the grey through the
    // batch it is handed. The callback refers to this local object, so no draw may happen after
    // the test body ends; TearDown only destroys the simulation.
    struct GreyBackground
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture;
        void received(void* parameters)
        {
            auto* p = static_cast<FluidRenderer::BackgroundParameters*>(parameters);
            p->batch->drawQuad(0, texture, p->cameraCentre, 0.0f, p->cameraSize, Color::White);
        }
    } background{grey};
    sim.mDrawBackgroundCallback = Kelvane::CreateMemberCallbackPtr(background, &GreyBackground::received);

    // The phase is static and moves on with draws in other tests too, so the check is one step
    // from the value read here, not a fixed number.
    const float phase = FluidRenderer::getRefractionPhase();
    drawLiquids();
    const FluidRenderer& renderer = sim.getRenderer();
    EXPECT_FLOAT_EQ(FluidRenderer::getRefractionPhase(), phase + FluidRenderer::REFRACTION_PHASE_STEP);
    ASSERT_EQ(renderer.getRefractionVertices().size(), static_cast<size_t>(FluidRenderer::REFRACTION_VERTICES));
    // Counts the grid vertices that picked up any red. One is enough to show that the density of
    // the block reached the grid; their alpha has to stay zero throughout.
    int bright = 0;
    for (const Kelvane::PositionTextureColorVert2D& v : renderer.getRefractionVertices())
    {
        EXPECT_EQ(v.color.a, 0);
        bright += v.color.r > 0 ? 1 : 0;
    }
    EXPECT_GT(bright, 0);

    // Inside the block the water is lighter than its plain fill colour: the grey shows through.
    const Color inside = pixelAtWorld(Vector2(-0.3f, 0.0f));
    const Color fill = FluidDescriptions[FT_Water].mColor;
    // The margin of 20 is well above the 9 that four-bit targets can be off by, so rounding alone
    // cannot pass for the grey showing through.
    EXPECT_GT(inside.r, fill.r + 20) << "r " << int(inside.r);
    EXPECT_EQ(inside.a, 255);
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAtWorld(Vector2(12.0f, 15.0f))))
        << "the background itself is not drawn to the screen";
}

TEST_F(FluidRendererDrawing, ARecreatedContextGetsNewTargetsAndBuffersAndStillDraws)
{
    makeSimulation(128);
    const Vector2 water(2.0f, -4.0f);
    add(FT_Water, water, 4.0f);
    drawLiquids();
    // Kept as a bare address to compare with later; it is not followed once the context has been
    // recreated.
    const Kelvane::RenderTexture2D* oldTarget = mSimulation->getRenderer().getFluidTarget().get();

    mSimulation->recreateGraphicsContext();
    clear(Color(0, 0, 0, 0));
    // The drop is not added again: the simulation keeps its particles, and this draw has to make
    // the new targets and buffers before it can show them.
    drawLiquids();
    EXPECT_NE(mSimulation->getRenderer().getFluidTarget().get(), oldTarget);
    EXPECT_TRUE(near(FluidDescriptions[FT_Water].mColor, pixelAtWorld(water), 9));
}

// The bubble is 4 wide on a drop 6 wide, so both sample points lie on the water's fill and only
// the bubble can change them.
TEST_F(FluidRendererDrawing, AWaterBubbleIsAWhiteRimOverTheWaterWithTheWaterSeenInside)
{
    FluidSimulation& sim = makeSimulationWithContentDecorations();
    const Vector2 water(0.0f, 0.0f);
    add(FT_Water, water, 6.0f);
    Kelvane::ParticleSet& bubbles = sim.getBubbles();
    // Gives the index of a free slot, which the test then fills in by hand instead of waiting for
    // the simulation to make a bubble. The same index later removes it for the second draw.
    const int index = bubbles.takeParticle();
    Kelvane::Particle& bubble = bubbles.mParticles[static_cast<size_t>(index)];
    bubble.mPosition = water;
    bubble.mSize = Vector2(4.0f, -4.0f);
    bubble.mLifetime = -1.0f; // endless: drawn at its own size and alpha
    bubble.mAlphaFactor = 1.0f;
    bubble.mTextureIndex = sim.getDecorationTextureList(FT_Water)[0];
    bubble.mAlive = true;

    // The rim runs round at a little over a third of the bubble's width from its middle.
    const WithAndWithout drawn = drawWithAndWithout(bubbles, index, {water + Vector2(1.44f, 0.0f), water});
    const Color rimWith = drawn.with[0], rimWithout = drawn.without[0];
    EXPECT_GT(rimWith.r, rimWithout.r + 60) << "r " << int(rimWith.r) << " over " << int(rimWithout.r);
    EXPECT_GE(rimWith.g, rimWithout.g);
    EXPECT_TRUE(near(drawn.without[1], drawn.with[1], 2)) << "the bubble is clear inside";
}

TEST_F(FluidRendererDrawing, AnAcidDropsGlowDarkensOrLightensTheAcidUnderIt)
{
    struct GlowCase
    {
        int listEntry; // in the acid's decoration list, among its partner pictures
        bool lighter;
    };
    // Entry 2 must darken the acid and entry 3 lighten it. Both use the same scene, rebuilt for
    // each case because the glow is removed while measuring.
    const GlowCase cases[] = {{2, false}, {3, true}};
    for (const GlowCase& c : cases)
    {
        SCOPED_TRACE(c.listEntry);
        FluidSimulation& sim = makeSimulationWithContentDecorations();
        const Vector2 acid(0.0f, 0.0f);
        add(FT_AcidWater, acid, 6.0f);
        Kelvane::ParticleSet& glows = sim.getAcidDecorations();
        ASSERT_EQ(glows.mLiveCount, 1) << "the first acid drop has a partner";
        // Adding the drop made its glow as well, and with a single live particle in the set the
        // highest index is that particle's slot.
        const int index = glows.mHighestIndex;
        Kelvane::Particle& glow = glows.mParticles[static_cast<size_t>(index)];
        // Size and picture are overwritten so that the case does not depend on what the simulation
        // chose. At 2 wide the glow covers only the middle of the drop, where the pixel is read.
        glow.mSize = Vector2(2.0f, -2.0f);
        glow.mTextureIndex = sim.getDecorationTextureList(FT_AcidWater)[static_cast<size_t>(c.listEntry)];

        const WithAndWithout drawn = drawWithAndWithout(glows, index, {acid});
        // The three channels are summed to give one brightness, so the margin of 60 is for all of
        // them together, or 20 a channel on average.
        const int with = drawn.with[0].r + drawn.with[0].g + drawn.with[0].b;
        const int without = drawn.without[0].r + drawn.without[0].g + drawn.without[0].b;
        // Without the glow the pixel must be the plain fill exactly, as class 64 draws directly;
        // this makes sure the comparison starts from bare acid.
        EXPECT_TRUE(PondleTest::sameColor(FluidDescriptions[FT_AcidWater].mColor, drawn.without[0]));
        if (c.lighter)
            EXPECT_GT(with, without + 60) << with << " over " << without;
        else
            EXPECT_LT(with, without - 60) << with << " over " << without;
    }
}
