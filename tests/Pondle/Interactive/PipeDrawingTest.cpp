// Pipes drawn on the headless context: a smooth pipe's strip follows its curve, and a segmented pipe shows
// its straight sprite stretched or tiled.

#include <memory>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Interactive/Pipe.h>

#include "ImageFiles.h"
#include "ObjectDrawingSupport.h"
#include "ObjectTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::Pipe;

namespace
{
    const Color NONE(0, 0, 0, 0);
    const Color BLUE(0, 0, 255, 255);
    const Color RED(255, 0, 0, 255);

    class PipeDrawingTest : public ObjectTest::ObjectDrawingFixture
    {
    protected:
        /// Both passes of `layer` in screen pixels (the pipe's units are pixels here).
        static void drawLayer(Pipe& pipe, InteractiveObject::DrawLayer layer)
        {
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            Kelvane::SpriteBatch batch;
            batch.setDefaultProjectionMatrix();
            batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            pipe.drawBackground(&batch, layer, false, 1.0f);
            pipe.draw(&batch, layer, false, 1.0f);
            batch.flush();
        }
    };

    TEST_F(PipeDrawingTest, ASmoothPipesStripFollowsItsCurveOnTheMiddleLayer)
    {
        const std::string texture = ObjectTest::contentDir().write(
            "pipedraw_blue.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, BLUE)));
        Pipe pipe(Vector2::Zero, 0.0f, Vector2::One);
        pipe.setProperties(ObjectTest::properties({{"PipeType", "smooth"}, {"PipeWidth", "20"},
                                                   {"Smooth_Texture", texture},
                                                   {"PathPoints", "60 240,100 140,220 140,260 240"}}));
        ASSERT_EQ(pipe.mStripVertexCount, 20);
        clear(NONE);
        drawLayer(pipe, InteractiveObject::DL_Back);
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(160, 165))) << "not on the back layer";
        drawLayer(pipe, InteractiveObject::DL_Mid);
        // The curve's top lies at y = 240 - 0.75 x 100 = 165 in the middle.
        EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(160, 165)));
        EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(62, 236))) << "its start";
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(160, 200))) << "under the arch";
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(160, 140))) << "above it";
    }

    TEST_F(PipeDrawingTest, StraightSpritesAreStretchedOrTiledAlongTheirSegment)
    {
        // A texture red in its left half and blue in its right: stretched it shows once, tiled every 20 pixels.
        std::vector<Color> halves(64);
        for (int i = 0; i < 64; ++i)
            halves[static_cast<size_t>(i)] = (i % 8) < 4 ? RED : BLUE;
        const std::string texture =
            ObjectTest::contentDir().write("pipedraw_halves.png", PondleTest::encodePNG(8, 8, halves));
        const struct
        {
            const char* repeat;
            Color at75, at95;
        } cases[] = {{"0", RED, RED}, {"20", RED, BLUE}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.repeat);
            Pipe pipe(Vector2::Zero, 0.0f, Vector2::One);
            pipe.setProperties(ObjectTest::properties({{"SegmentedSprite_StraightName", texture},
                                                       {"SegmentedSprite_StraightRepeatStep", c.repeat},
                                                       {"PipeWidth", "20"}}));
            pipe.setProperties(ObjectTest::properties({{"PathPoints", "40 240,280 240"}}));
            clear(NONE);
            drawLayer(pipe, InteractiveObject::DL_Back);
            EXPECT_FALSE(PondleTest::sameColor(NONE, pixelAt(160, 240)));
            EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(160, 255))) << "20 wide";
            // The sprite is turned half a turn, so the texture runs from the right end.
            EXPECT_TRUE(PondleTest::sameColor(c.at75, pixelAt(275, 240)));
            EXPECT_TRUE(PondleTest::sameColor(c.at95, pixelAt(265, 240)));
        }
    }
}
