// The showcase level of the generated content (one of every material and fluid, clouds in its sky) loaded and
// drawn headless with the game's own textures as the gameplay screen sets them up, plus a gust of wind, at the
// memory class that draws fluids straight to the screen and at the one that draws them through render targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <GLES/gl.h>

#include <AtlasImages.h>
#include <ContentFolder.h>
#include <GLCallCounter.h>
#include <GLTestFixture.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Screens/Gameplay/FluidTextures.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindParticle.h>
#include <Pondle/World/WindSimulation.h>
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

namespace
{
    const char* const SHOWCASE = "/Pondle/Levels/Showcase/showcase_01.png";
    // The whole 80 x 120-cell level (64 x 96 world units) fills the 320 x 480 framebuffer: 5 pixels a unit.
    const Vector2 CENTRE(0.0f, 0.0f);
    const Vector2 LEVEL_SIZE(64.0f, 96.0f);

    // The ribbon the world's wind simulation takes for its gusts.
    const char* const WIND_RIBBON = "wind_ribbon_particle.png";

    int brightness(const Color& c) { return c.r + c.g + c.b; }
}

class WorldContentDrawing : public WorldTest::WorldCameraFixture
{
protected:
    void SetUp() override
    {
        WorldCameraFixture::SetUp();
        PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
        content(WIND_RIBBON);
        // The world draws algae and coal cells with dots of its own: pictures of the particles atlas.
        for (const char* stem : {"dot_algae_", "dot_coal_"})
            for (int n = 1; n <= 4; ++n)
                mContentTextures.push_back(std::string("/Pondle/Textures/") + stem + std::to_string(n) + ".png");
        PondleTest::loadAtlasAfresh("/Pondle/Textures/particles.imagelist", mContentTextures);
        for (int t = 0; t < FT_Count; ++t)
            mSavedFluids[t] = FluidDescriptions[t];
        Pondle::FluidTextures::loadFluidTextures();
    }

    void TearDown() override
    {
        mWorld.reset();
        for (int t = 0; t < FT_Count; ++t)
            FluidDescriptions[t] = mSavedFluids[t];
        // Later tests serve files of these names of their own and look for the world asking for them.
        for (const std::string& name : mContentTextures)
            Kelvane::TextureManager::getManager()->clearTexture(name);
        WorldCameraFixture::TearDown();
    }

    // The content's texture `name`. Other tests of this program cache textures of these names of their own (a
    // world made without the content caches the missing picture for its wind ribbon): take the content's file.
    SharedPtr<Texture> content(const std::string& name)
    {
        const std::string path = "/Pondle/Textures/" + name;
        Kelvane::TextureManager::getManager()->clearTexture(path);
        mContentTextures.push_back(path);
        return Kelvane::TextureManager::getManager()->getTexture(path);
    }

    // The showcase level with the textures the gameplay screen and the level's beach environment give it.
    World& loadShowcase(int memoryClass)
    {
        Kelvane::PlatformManager::getInstancePtr()->mGraphicsClass = memoryClass;
        World& w = newWorld();
        mRecorder.results.clear();
        w.terrain().mMaterialTextures = {content("materials_dirt.webp"), content("materials_stone_beach.webp"),
                               content("materials_ice.webp")};
        w.terrain().mOutlineTextures[MT_Dirt] = content("material_outline_dirt.webp");
        w.terrain().mOutlineTextures[MT_Rock] = content("material_outline_rock_beach.webp");
        w.terrain().mOutlineTextures[MT_Ice] = content("material_outline_ice.webp");
        w.mBackgroundTexture = content("materials_bg_beach_pondle.webp");
        w.mWaterBackgroundTexture = content("materials_bg_BRIGHT.webp");
        w.loadLevel(SHOWCASE, Kelvane::CreateMemberCallbackPtr(mRecorder, &WorldTest::WorldRecorder::loaded));
        EXPECT_EQ(mRecorder.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
        return w;
    }

    // Every drop drawn at its full size, as it is once the level has run a moment.
    void growDrops()
    {
        for (int t = 0; t < FT_Count; ++t)
        {
            Pondle::FluidParticleSet& set = mWorld->getFluidSimulation()->getParticlesForFluid(t);
            for (int i = 0; i <= set.mHighestIndex; ++i)
                set.at(i).scale() = Vector2(1.0f, 1.0f);
        }
    }

    // A gust flying right along y, its ribbon `length` long ending at x.
    void addGust(float x, float y, float length)
    {
        Pondle::WindParticle* gust =
            mWorld->weather().getWindSimulation()->addParticle(1.0f, Vector2(x, y), Vector2(x - 0.5f, y), 80.0f);
        ASSERT_NE(gust, nullptr);
        gust->mHead = Vector2(x, y);
        for (size_t k = 0; k < gust->mOldPositions.size(); ++k)
        {
            const Vector2 back(x - 0.5f * static_cast<float>(k + 1), y);
            gust->mOldPositions[k] = Pondle::WindParticle::PrevPosition{back, back};
        }
        gust->mRibbonLength = length;
        gust->mAlpha = 1.0f;
        gust->mUserFlag = true;
    }

    // How many pixels of the square reaching `half` pixels round the centre of cell (x, y) pass `test` (a cell
    // is 5 pixels wide at the whole-level camera).
    template <typename Test>
    int countNear(int x, int y, int half, Test test)
    {
        const std::vector<Color> pixels = readPixels();
        int cx = 0;
        int cy = 0;
        pixelOf(cell(x, y), cx, cy);
        int count = 0;
        for (int py = cy - half; py <= cy + half; ++py)
            for (int px = cx - half; px <= cx + half; ++px)
                count += test(pixels[static_cast<size_t>(py * WIDTH + px)]) ? 1 : 0;
        return count;
    }

    WorldTest::WorldRecorder mRecorder;
    FluidDescription mSavedFluids[FT_Count];
    std::vector<std::string> mContentTextures;
};

TEST_F(WorldContentDrawing, TheShowcaseShowsEveryLayerAtBothMemoryClasses)
{
    const auto dirt = [](const Color& c) { return c.r > c.b + 60 && c.r > c.g + 20; };
    const auto grey = [](const Color& c) { return std::abs(c.r - c.b) < 30 && c.r > 120 && c.r < 200; };
    const auto icy = [](const Color& c) { return c.b > 240 && c.g > 200 && c.r < c.g; };
    const auto sky = [](const Color& c) { return c.b > c.r + 100; };
    const auto waterFill = [](const Color& c) { return c.r < 110 && c.g > 150 && c.b > 150; };
    const auto waterOutline = [](const Color& c) { return c.r > 140 && c.g > 215 && c.b > 215; };
    const auto cloudFill = [](const Color& c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const auto cloudOutline = [](const Color& c) { return brightness(c) < 120; };
    const auto cloudWater = [](const Color& c) { return c.g > c.r + 40 && c.b > c.r + 60; };
    const auto white = [](const Color& c) { return c.r == 255 && c.g == 255 && c.b == 255; };
    const auto moss = [](const Color& c) { return c.g > c.r + 60 && c.g > c.b + 40; };

    for (int memoryClass : {64, 256})
    {
        SCOPED_TRACE(memoryClass);
        loadShowcase(memoryClass);
        growDrops();
        addGust(-6.0f, 30.0f, 16.0f); // from about x = -14 to -6 at y = 30, in the sky
        draw(CENTRE, LEVEL_SIZE);

        EXPECT_EQ(countNear(40, 70, 2, dirt), 25) << "dirt";
        EXPECT_EQ(countNear(58, 50, 2, grey), 25) << "the rock boulder";
        EXPECT_EQ(countNear(16, 71, 2, icy), 25) << "ice";
        EXPECT_GT(countNear(66, 96, 2, moss), 20) << "algae, drawn with the world's own tufts";
        EXPECT_EQ(mWorld->decorations().coalTextures().size(), 4u) << "coal's lumps, under its glow";
        EXPECT_EQ(countNear(40, 3, 2, sky), 25) << "the background's sky";
        // Drops in their fill colour inside a field of their outline colour.
        EXPECT_GT(countNear(38, 52, 5, waterFill), 5) << "water";
        EXPECT_GT(countNear(38, 52, 5, waterOutline), 20) << "water's outline";
        EXPECT_GT(countNear(58, 10, 5, cloudFill), 5) << "cloud";
        EXPECT_GT(countNear(58, 10, 5, cloudOutline), 5) << "the cloud's outline";
        EXPECT_GT(countNear(22, 12, 4, cloudWater), 5) << "the cloud's water";
        // The gust's ribbon across the sky, sky just above and below it.
        EXPECT_TRUE(white(pixelAtWorld(Vector2(-10.0f, 30.0f))));
        EXPECT_TRUE(sky(pixelAtWorld(Vector2(-10.0f, 31.5f))));
        EXPECT_TRUE(sky(pixelAtWorld(Vector2(-10.0f, 28.5f))));
    }
}

TEST_F(WorldContentDrawing, ACameraOverPartOfTheLevelDrawsOnlyItsBlocks)
{
    loadShowcase(64);
    draw(CENTRE, LEVEL_SIZE); // renders the rock silhouette once, from every block
    const Vector2 centre(-16.0f, -24.0f);
    const Vector2 size(24.0f, 36.0f);
    GridCell first;
    GridCell last;
    mWorld->getRenderer().visibleBlocks(centre, size, first, last);
    const GridCell end(mWorld->terrain().getBlockGrid()->getColumns() - 1, mWorld->terrain().getBlockGrid()->getRows() - 1);

    PondleTest::GLCallCounter counter(PondleTest::GLCallCounter::Forward);
    draw(centre, size, World::DM_Terrain);
    const int drawn = terrainDraws(counter);
    EXPECT_EQ(drawn, filledBuffers(first, last));
    EXPECT_LT(drawn, filledBuffers(GridCell(0, 0), end));
    EXPECT_GT(drawn, 0);
}

// A cloud without water is white inside, its dark outline only round its edge: the fill of its overlapping
// particles covers the target, so the outline drawn behind it does not grey the soft edges of particles within.
TEST_F(WorldContentDrawing, ADryCloudIsWhiteInside)
{
    const auto light = [](const Color& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (int memoryClass : {64, 256})
    {
        SCOPED_TRACE(memoryClass);
        loadShowcase(memoryClass);
        growDrops();
        // Cloud particles grow to the sizes their pool deals them, 3 to 6 units; 4 is the most common.
        Pondle::FluidParticleSet& cloud = mWorld->getFluidSimulation()->getParticlesForFluid(FT_Cloud);
        for (int i = 0; i <= cloud.mHighestIndex; ++i)
            cloud.at(i).scale() = Vector2(4.0f, 4.0f);
        draw(CENTRE, LEVEL_SIZE);
        EXPECT_GE(countNear(58, 10, 4, light), 60) << "of the 81 pixels round the dry cloud's middle";
    }
}
