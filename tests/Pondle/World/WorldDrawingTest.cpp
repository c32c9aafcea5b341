#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <GLES/gl.h>

#include <GLCallCounter.h>
#include <GLTestFixture.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WorldRenderer.h>
#include <ValuePrinters.h>

#include "WorldDrawingSupport.h"
#include "WorldTestSupport.h"

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::gl;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    const Color DIRT(150, 90, 40, 255);
    const Color ROCK(90, 90, 110, 255);
    const Color ICE(170, 220, 250, 255);
    const Color SKY(20, 30, 80, 255);
    const Color WATER_BACK(40, 40, 40, 255);

    // 64 x 96 cells of 0.8 (51.2 x 76.8 world units, three by three drawing blocks): the top block row dirt on
    // the left and rock on the right, the middle one ice on the left and open on the right, the bottom one open.
    const int COLUMNS = 64;
    const int ROWS = 96;

    // Whether two colours differ by at most `tolerance` per channel (the rock silhouette keeps 4 bits a channel).
    ::testing::AssertionResult near(const Color& expected, const Color& actual, int tolerance)
    {
        for (int d : {expected.r - actual.r, expected.g - actual.g, expected.b - actual.b, expected.a - actual.a})
            if (std::abs(d) > tolerance)
                return PondleTest::sameColor(expected, actual);
        return ::testing::AssertionSuccess();
    }

    SharedPtr<Texture> solid(const std::string& name, const Color& colour)
    {
        return Kelvane::createProgrammaticSolidColorTexture2D("world-drawing-" + name, 4, 4, colour,
                                                               Kelvane::TIMC_R8G8B8A8);
    }
}

class WorldDrawingFixture : public WorldCameraFixture
{
protected:
    // The level above, or the one `paint` makes of an open grid, loaded with solid-colour textures.
    World& load(std::vector<Color> image)
    {
        World& w = newWorld();
        w.terrain().mMaterialTextures = {solid("dirt", DIRT), solid("rock", ROCK), solid("ice", ICE)};
        w.terrain().mOutlineTextures[MT_Dirt] = solid("dirt-outline", Color(40, 160, 40, 255));
        w.terrain().mOutlineTextures[MT_Rock] = solid("rock-outline", Color(60, 60, 60, 255));
        w.terrain().mOutlineTextures[MT_Ice] = solid("ice-outline", Color(230, 250, 255, 255));
        w.mBackgroundTexture = solid("sky", SKY);
        w.mWaterBackgroundTexture = solid("water-back", WATER_BACK);
        EXPECT_TRUE(w.createGridFromPixels(image.data(), COLUMNS, ROWS, COLUMNS));
        w.loadLevelPart2();
        return w;
    }

    World& loadBlocks()
    {
        std::vector<Color> image = paintedImage(COLUMNS, ROWS, PE_Empty);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < COLUMNS; ++x)
                if (y < 32)
                    paint(image, COLUMNS, x, y, x < 32 ? PE_Dirt : PE_Rock);
                else if (x < 32)
                    paint(image, COLUMNS, x, y, PE_Ice);
        return load(image);
    }
};

// The whole level in view: 6.25 pixels a world unit.
const Vector2 WHOLE_LEVEL(51.2f, 76.8f);

TEST_F(WorldDrawingFixture, EachMaterialShowsInItsOwnColourOverTheBackground)
{
    World& w = loadBlocks();
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);

    EXPECT_TRUE(near(DIRT, pixelAtWorld(cell(10, 10)), 0));
    EXPECT_TRUE(near(ROCK, pixelAtWorld(cell(48, 12)), 0));
    EXPECT_TRUE(near(ICE, pixelAtWorld(cell(12, 48)), 0));
    EXPECT_TRUE(near(SKY, pixelAtWorld(cell(48, 48)), 0)) << "the background shows where there is no terrain";
    EXPECT_TRUE(near(SKY, pixelAtWorld(cell(20, 80)), 0));
    EXPECT_TRUE(w.mDirtDrawn);
}

// The level's layers blend premultiplied; a half-transparent white quad drawn after the level, with the plain
// blending its drawer had set before, still shows as half white over the level and not as full white.
TEST_F(WorldDrawingFixture, WhatDrawsAfterTheLevelKeepsTheBlendingItHad)
{
    loadBlocks();
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);
    const Kelvane::GraphicsGL::State& state = Kelvane::GraphicsGL::getState();
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), state.blendSourceFactor);
    EXPECT_EQ(static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA), state.blendDestinationFactor);

    int x = 0;
    int y = 0;
    pixelOf(cell(48, 48), x, y);
    Kelvane::SpriteBatch overlay;
    gl().MatrixMode(GL_PROJECTION);
    gl().LoadIdentity();
    gl().Orthof(0.0f, float(WIDTH), float(HEIGHT), 0.0f, -1.0f, 1.0f);
    gl().MatrixMode(GL_MODELVIEW);
    gl().LoadIdentity();
    overlay.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    overlay.drawQuadColored(0, Vector2(float(x), float(y)), 0.0f, Vector2(20.0f, 20.0f), Color(255, 255, 255, 128));
    overlay.flush();
    // Half of white over the sky, (255 + 20) / 2 and so on; premultiplied blending would give full white.
    const Color blended = pixelAt(x, y);
    EXPECT_NEAR(137, blended.r, 3);
    EXPECT_NEAR(142, blended.g, 3);
    EXPECT_NEAR(167, blended.b, 3);
}

TEST_F(WorldDrawingFixture, OnlyTheBlocksUnderTheCameraAreDrawn)
{
    loadBlocks();
    const GridCell allFirst(0, 0);
    const GridCell allLast(mWorld->terrain().getBlockGrid()->getColumns() - 1, mWorld->terrain().getBlockGrid()->getRows() - 1);
    const int all = filledBuffers(allFirst, allLast);
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL); // the first draw also renders the rock silhouette, from every block

    struct CameraCase
    {
        const char* name;
        Vector2 centre;
        Vector2 size;
        bool dirt;
    };
    // Block (0, 0) spans x -25.6 .. 0 and y 38.4 .. 12.8 of the level.
    const CameraCase cases[] = {
        {"the top-left block", Vector2(-12.8f, 25.6f), Vector2(20.0f, 20.0f), true},
        {"the rock of the top-right block", Vector2(12.8f, 25.6f), Vector2(20.0f, 20.0f), false},
        {"the open bottom row", Vector2(0.0f, -30.0f), Vector2(40.0f, 10.0f), false},
        {"everything", Vector2(0.0f, 0.0f), WHOLE_LEVEL, true},
    };
    for (const CameraCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCell first;
        GridCell last;
        mWorld->getRenderer().visibleBlocks(c.centre, c.size, first, last);
        PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
        draw(c.centre, c.size, World::DM_Terrain);
        const int bufferDraws = terrainDraws(counter);
        EXPECT_EQ(bufferDraws, filledBuffers(first, last));
        EXPECT_LE(bufferDraws, all);
        EXPECT_EQ(mWorld->mDirtDrawn, c.dirt);
    }
    EXPECT_LT(filledBuffers(GridCell(0, 0), GridCell(0, 0)), all);
}

TEST_F(WorldDrawingFixture, AClosedTopGetsARockCeilingOutsideTheEditor)
{
    std::vector<Color> image = paintedImage(COLUMNS, ROWS, PE_Empty);
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < 4; ++y)
            paint(image, COLUMNS, x, y, PE_Rock);
    World& w = load(image);
    ASSERT_TRUE(w.mTopEdge);
    w.mCeilingHeight = w.getLevelBounds().max.y + 10.0f;
    const Vector2 aboveTop(0.0f, w.getLevelBounds().max.y + 5.0f);

    for (bool editor : {false, true})
    {
        SCOPED_TRACE(editor);
        w.mEditorMode = editor;
        draw(aboveTop, Vector2(40.0f, 20.0f));
        EXPECT_TRUE(near(editor ? SKY : ROCK, pixelAtWorld(aboveTop), 0));
        EXPECT_TRUE(near(ROCK, pixelAtWorld(cell(32, 1)), 0)) << "the level's own rock";
    }

    // A ceiling height at or below the level's top closes nothing.
    w.mEditorMode = false;
    w.mCeilingHeight = 0.0f;
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);
    EXPECT_TRUE(near(SKY, pixelAtWorld(cell(32, 40)), 0));
}

TEST_F(WorldDrawingFixture, ARockOutlineIsOneFlatColourFromTheCentreOfItsTexture)
{
    std::vector<Color> image = paintedImage(COLUMNS, ROWS, PE_Empty);
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < 8; ++y)
            paint(image, COLUMNS, x, y, PE_Rock);
    // Blue all round, red in the middle four texels: only the very centre is red.
    auto pixels = Kelvane::SharedPtr<std::vector<Color>>(new std::vector<Color>(16, Color(0, 0, 200, 255)));
    for (int i : {5, 6, 9, 10})
        (*pixels)[static_cast<size_t>(i)] = Color(200, 0, 0, 255);
    SharedPtr<Texture> outline = Kelvane::createProgrammaticTexture2D("world-drawing-centred-outline", 4, 4,
                                                                       Kelvane::TIMC_R8G8B8A8);
    outline->setData(pixels);
    World& w = load(image);
    w.terrain().mOutlineTextures[MT_Rock] = outline;
    w.terrain().rebuildPolygonsForGrid();
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);

    // Down through the rock's lower edge: rock, then its outline band, then the background.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 12; ++y)
    {
        const Color c = pixelAtWorld(cell(32, 4) + Vector2(0.0f, -0.8f * 0.25f * static_cast<float>(y)) -
                                     Vector2(0.0f, 0.8f * 2.0f));
        red += c == Color(200, 0, 0, 255) ? 1 : 0;
        blue += c.b > 150 && c.r < 60 ? 1 : 0;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(blue, 0);
}

TEST_F(WorldDrawingFixture, LiquidsAndCloudsDrawOverTheTerrainAtBothMemoryClasses)
{
    for (int memoryClass : {64, 256})
    {
        SCOPED_TRACE(memoryClass);
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = memoryClass;
        World& w = loadBlocks();
        Pondle::FluidSimulation& fluids = *w.getFluidSimulation();
        const Vector2 water = cell(48, 48);
        const Vector2 cloud = cell(20, 80);
        fluids.addParticle(FT_Water, 1.0f, water, 0.0f)->scale() = Vector2(4.0f, 4.0f);
        fluids.addParticle(FT_Cloud, 1.0f, cloud, 0.0f)->scale() = Vector2(4.0f, 4.0f);
        w.weather().getCloudTracker().detectCloudPools(); // clouds are drawn while the tracker holds one
        draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);

        const int t = memoryClass >= 128 ? 9 : 0;
        EXPECT_TRUE(near(FluidDescriptions[FT_Water].mColor, pixelAtWorld(water), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_Water].mOutlineColor, pixelAtWorld(water + Vector2(0.0f, 2.25f)), t));
        EXPECT_TRUE(near(FluidDescriptions[FT_Cloud].mColor, pixelAtWorld(cloud), t));
        EXPECT_TRUE(near(DIRT, pixelAtWorld(cell(10, 10)), 0)) << "the fluid target leaves the terrain be";
        EXPECT_TRUE(near(SKY, pixelAtWorld(cell(60, 60)), 0));
    }
}

// Where the memory class affords it, the terrain and background of a frame whose camera and terrain are as in
// the frame before are kept from that frame and copied in the frames after: they look exactly as drawn straight
// (the water still hidden where it lies behind the terrain), and a rebuilt terrain or a moved camera is drawn
// straight again before it is kept.
TEST_F(WorldDrawingFixture, ASteadyFrameCopiesItsTerrainAndBackgroundExactlyUntilEitherChanges)
{
    Kelvane::PlatformManager& platform = *Kelvane::PlatformManager::getInstancePtr();
    const int cachingClass = Pondle::FluidRenderer::FULL_SIZE_TARGET_MEMORY_CLASS;
    platform.mGraphicsClass = cachingClass;
    World& w = loadBlocks();
    // Water across the ice's right edge: part of it behind the ice, part over the open sky.
    w.getFluidSimulation()->addParticle(FT_Water, 1.0f, cell(32, 48), 0.0f)->scale() = Vector2(6.0f, 6.0f);
    const GLuint sky = w.mBackgroundTexture->getName();
    PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
    const auto frame = [&](const Vector2& centre) {
        Pondle::FluidRenderer::resetRefractionPhase();
        counter.clear();
        draw(centre, WHOLE_LEVEL);
        return readPixels();
    };
    // The frame drawn straight, the cache out of reach below its memory class (the fluid targets stay).
    const auto straight = [&](const Vector2& centre) {
        platform.mGraphicsClass = 64;
        const std::vector<Color> pixels = frame(centre);
        platform.mGraphicsClass = cachingClass;
        return pixels;
    };
    // After a straight frame of the same camera and terrain: one frame drawn and kept, then copies.
    const auto expectSteadyFrames = [&](const Vector2& centre, const std::vector<Color>& expected) {
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(frame(centre), expected);
            const bool kept = i == 0;
            EXPECT_EQ(counter.count("CopyTexSubImage2D"), kept ? 1 : 0);
            EXPECT_EQ(counter.countExactly(counter.format("BindTexture", GL_TEXTURE_2D, sky)) > 0, kept)
                << "the background is drawn only when not copied";
        }
    };
    const Vector2 home(0.0f, 0.0f);
    const std::vector<Color> first = straight(home);
    EXPECT_TRUE(near(SKY, pixelAtWorld(cell(60, 60)), 0));
    expectSteadyFrames(home, first);

    // A hole dug in the dirt shows from the next frame on.
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            w.getMaterialGrid()->at(x, y).material = MT_Empty;
    w.terrain().rebuildPolygonsForGrid();
    const std::vector<Color> afterDig = frame(home);
    const std::vector<Color> dug = straight(home);
    EXPECT_EQ(afterDig, dug) << "the copy kept before the dig is not used";
    EXPECT_NE(dug, first);
    EXPECT_TRUE(near(SKY, pixelAtWorld(cell(12, 12)), 0)) << "the hole shows the sky";
    expectSteadyFrames(home, dug);

    // A camera moved by a few pixels.
    const Vector2 moved(0.48f, -0.32f);
    const std::vector<Color> movedFirst = straight(moved);
    EXPECT_NE(movedFirst, dug);
    expectSteadyFrames(moved, movedFirst);
}

// Whether `c` is `own` darkened by a factor, as the silhouette's shading darkens a material, by a tenth at least.
bool shadedFrom(const Color& own, const Color& c)
{
    const float k = static_cast<float>(c.r) / static_cast<float>(own.r);
    const auto scaled = [k](int channel, int actual) { return std::abs(static_cast<float>(channel) * k - actual) <= 3.0f; };
    return k < 0.9f && k > 0.3f && scaled(own.g, c.g) && scaled(own.b, c.b);
}

// Rock over dirt, the whole width: the top block row rock from the level's top edge, the middle one rock over
// dirt, the bottom one dirt to the bottom edge. Near their boundary the silhouette fades, and dirt (which reads
// it a little above) and rock (a little below) are shaded darker there; far from it each is its own colour.
TEST_F(WorldDrawingFixture, DirtAndRockAreShadedOnlyWhereTheRockSilhouetteFades)
{
    std::vector<Color> image = paintedImage(COLUMNS, ROWS, PE_Empty);
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x)
            paint(image, COLUMNS, x, y, y < 48 ? PE_Rock : PE_Dirt);
    load(image);
    draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);

    EXPECT_TRUE(near(ROCK, pixelAtWorld(cell(32, 10)), 0)) << "rock far from the dirt";
    EXPECT_TRUE(near(DIRT, pixelAtWorld(cell(32, 85)), 0)) << "dirt far from the rock";
    // Down through the boundary, a quarter of a cell at a time.
    int shadedRock = 0;
    int shadedDirt = 0;
    for (int step = 0; step < 64; ++step)
    {
        const Vector2 p = cell(32, 40) - Vector2(0.0f, 0.8f * 0.25f * static_cast<float>(step));
        const Color c = pixelAtWorld(p);
        shadedRock += shadedFrom(ROCK, c) ? 1 : 0;
        shadedDirt += shadedFrom(DIRT, c) ? 1 : 0;
    }
    EXPECT_GT(shadedRock, 0);
    EXPECT_GT(shadedDirt, 0);
}

namespace
{
    // An object of the front pass (a star seed or a wind generator by its type) drawn as a solid square on the
    // layer that pass asks it for.
    class FrontMarker : public Pondle::InteractiveObject
    {
    public:
        FrontMarker(const Vector2& at, int type, DrawLayer layer, const Color& colour)
            : InteractiveObject(at, 0.0f, Vector2(1.0f, 1.0f), true, false), mLayer(layer), mColour(colour)
        {
            mInteractiveType = type;
            mTexture = solid("marker-" + std::to_string(type), colour);
        }

        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool, float) override
        {
            if (layer == mLayer)
                batch->drawQuad(0, mTexture, getWorldPosition2D(), 0.0f, Vector2(4.0f, 4.0f), Color::White);
        }

    private:
        DrawLayer mLayer;
        Color mColour;
        SharedPtr<Texture> mTexture;
    };
}

TEST_F(WorldDrawingFixture, SeedsAndWindGeneratorsDrawInFrontOfTheCloudsAtBothMemoryClasses)
{
    const Color seed(250, 200, 60, 255);
    const Color fan(200, 40, 200, 255);
    for (int memoryClass : {64, 256})
    {
        SCOPED_TRACE(memoryClass);
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = memoryClass;
        World& w = loadBlocks();
        // The seed over a cloud, the fan over open sky: the last passes must lie inside the camera's depth range.
        const Vector2 cloud = cell(20, 80);
        w.getFluidSimulation()->addParticle(FT_Cloud, 1.0f, cloud, 0.0f)->scale() = Vector2(4.0f, 4.0f);
        w.weather().getCloudTracker().detectCloudPools();
        w.levelObjects().mObjects.push_back(
            new FrontMarker(cloud, Pondle::IT_Star, Pondle::InteractiveObject::DL_Front, seed));
        w.levelObjects().mObjects.push_back(
            new FrontMarker(cell(48, 80), Pondle::IT_WindGenerator, Pondle::InteractiveObject::DL_Mid, fan));
        draw(Vector2(0.0f, 0.0f), WHOLE_LEVEL);

        EXPECT_TRUE(near(seed, pixelAtWorld(cloud), 0)) << "the seed over its cloud";
        EXPECT_TRUE(near(fan, pixelAtWorld(cell(48, 80)), 0)) << "the fan";
        EXPECT_TRUE(near(SKY, pixelAtWorld(cell(60, 60)), 0));
    }
}

TEST(WorldRendererTest, CoalHalosGlowFromOrangeTowardTransparentWithTheirPhase)
{
    struct HaloCase
    {
        float phase;
        Color colour;
    };
    // b = 256 - trunc(10.24 x phase + 217.6), limited to 0 .. 255, then the colour is 0.9 of the way from
    // (255, 167, 0) toward (b, b, b) with alpha b.
    const HaloCase cases[] = {
        {0.0f, Color(61, 52, 35, 39)},
        {-20.0f, Color(246, 236, 219, 244)},
        {4.0f, Color(26, 17, 0, 0)},
    };
    for (const HaloCase& c : cases)
        EXPECT_EQ(Pondle::WorldRenderer::haloColour(c.phase), c.colour) << c.phase;
}
