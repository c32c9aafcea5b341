// A star seed drawn on the headless context under a world camera (y up): the fill rises from the frame's foot
// through the second texture unit, and full or dead seeds leave their overlay and faces out.

#include <memory>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Interactive/StarSeed.h>

#include "ImageFiles.h"
#include "ObjectDrawingSupport.h"
#include "StarSeedFixture.h"
#include "TestObjectWorld.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::StarSeed;

namespace
{
    const Color NONE(0, 0, 0, 0);
    const Color WHITE(255, 255, 255, 255);
    const Color BLUE(0, 0, 255, 255);
    const Color YELLOW(255, 255, 0, 255);

    class StarSeedDrawingTest : public ObjectTest::ObjectDrawingFixture
    {
    protected:
        void SetUp() override
        {
            ObjectTest::ObjectDrawingFixture::SetUp();
            // The fill: opaque blue inside, its first and last rows clear, so beyond its ends it shows nothing.
            std::vector<Color> fill(64, BLUE);
            for (int x = 0; x < 8; ++x)
                fill[static_cast<size_t>(x)] = fill[static_cast<size_t>(56 + x)] = NONE;
            fillPath = ObjectTest::contentDir().write("seeddraw_fill.png", PondleTest::encodePNG(8, 8, fill));
            white = ObjectTest::seedSpriteFile("draw_white", WHITE);
            clearSprite = ObjectTest::seedSpriteFile("draw_clear", NONE);
            yellow = ObjectTest::seedSpriteFile("draw_yellow", YELLOW);
        }

        /// A seed at the origin, 8 units square, that hatches at 2; `overlay` is the overlay sprite's file.
        std::unique_ptr<StarSeed> seed(const std::string& overlay)
        {
            const std::string path = ObjectTest::seedDescription(
                "star_drawn.hs", {white, white, white, overlay, clearSprite, clearSprite},
                {{"GnomeType", "vudad"}, {"NumParticlesToHatch", "2"}, {"FillTexture", fillPath}}, "8 8");
            std::unique_ptr<StarSeed> made(new StarSeed(Vector2::Zero, 0.0f, Vector2::One));
            ObjectTest::LoadRecord record;
            made->init(path, Kelvane::PropertyList(), record.callback());
            EXPECT_EQ(record.results, std::vector<int>{1});
            return made;
        }

        /// Draws the seed `times` times (the fill eases toward its level on each draw) under a 32 x 48 world
        /// camera centred on the origin: 10 pixels a unit, the seed from (120, 200) to (200, 280).
        void drawSeed(StarSeed& star, int times)
        {
            for (int i = 0; i < times; ++i)
            {
                clear(NONE);
                Kelvane::SpriteBatch batch;
                startWorldBatch(batch, Vector2::Zero);
                star.draw(&batch, Pondle::InteractiveObject::DL_Front, false, 1.0f);
                batch.flush();
            }
        }

        void absorbOne(StarSeed& star)
        {
            for (int i = 0; i < 12; ++i)
                star.update(1.0f / 60.0f);
            Pondle::FluidParticle* water =
                world.simulation.addParticle(PondleConstants::FT_Water, 1.0f, Vector2::Zero, 0.0f);
            bool consumed = false;
            star.particleHasCollided(*water, consumed);
            ASSERT_TRUE(consumed);
            world.simulation.removeParticle(*water);
        }

        ObjectTest::TestObjectWorld world;
        std::string fillPath, white, clearSprite, yellow;
    };

    TEST_F(StarSeedDrawingTest, AHalfFullSeedShowsItsFillInItsLowerHalfOnly)
    {
        std::unique_ptr<StarSeed> star = seed(clearSprite);
        drawSeed(*star, 12);
        EXPECT_TRUE(PondleTest::sameColor(WHITE, pixelAt(160, 270))) << "empty: the frame alone";
        absorbOne(*star);
        drawSeed(*star, 12);
        EXPECT_NEAR(star->mFillOffset, -0.5f, 0.01f);
        for (int y : {205, 220, 232})
            EXPECT_TRUE(PondleTest::sameColor(WHITE, pixelAt(160, y))) << "upper half, row " << y;
        for (int y : {258, 266, 274})
            EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(160, y))) << "lower half, row " << y;
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(160, 290))) << "nothing beyond the frame";
        EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(125, 270))) << "across the whole width";
    }

    TEST_F(StarSeedDrawingTest, AFallingFillStartsAtTheTop)
    {
        std::unique_ptr<StarSeed> star = seed(clearSprite);
        star->setProperties(ObjectTest::properties({{"FillDirection", "down"}}));
        star->mFillOffset = 0.85f;
        absorbOne(*star);
        drawSeed(*star, 12);
        EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(160, 215)));
        EXPECT_TRUE(PondleTest::sameColor(WHITE, pixelAt(160, 265)));
    }

    TEST_F(StarSeedDrawingTest, DeadSeedsDrawTheirFillButNoOverlayOrFaces)
    {
        std::unique_ptr<StarSeed> star = seed(yellow);
        drawSeed(*star, 1);
        EXPECT_TRUE(PondleTest::sameColor(YELLOW, pixelAt(160, 240))) << "the overlay over the fill";
        for (int i = 0; i < 12; ++i)
            star->update(1.0f / 60.0f);
        Pondle::FluidParticle* acid =
            world.simulation.addParticle(PondleConstants::FT_AcidWater, 1.0f, Vector2::Zero, 0.0f);
        bool consumed = false;
        star->particleHasCollided(*acid, consumed);
        world.simulation.removeParticle(*acid);
        ASSERT_EQ(star->mState, StarSeed::SS_Dead);
        drawSeed(*star, 1);
        const Color pixel = pixelAt(160, 240);
        EXPECT_EQ(pixel.r, pixel.b) << "no yellow overlay: the grey frame of a dead seed";
        EXPECT_GT(pixel.a, 0);
    }
}
