// An object drawn on the headless context, layer by layer as the world draws it, with its debug outlines.

#include <memory>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/Interactive/InteractiveObject.h>

#include "GLTestFixture.h"
#include "ObjectTestSupport.h"
#include "TestObjectWorld.h"

using Kelvane::Color;
using Kelvane::SpriteBatch;
using Kelvane::Vector2;
using Pondle::InteractiveObject;

namespace
{
    // Each test clears to this colour, so a pixel that still reads as NONE is one that no pass has
    // painted since the last clear.
    const Color NONE(0, 0, 0, 0);
    const Color RED(255, 0, 0, 255);
    const Color GREEN(0, 255, 0, 255);
    const Color BLUE(0, 0, 255, 255);

    // Draws one object off screen and judges it by single pixels: a test clears the target, makes
    // one or more drawPass calls and compares pixelAt samples with the expected colours. The
    // object stands at pixel (160, 240) with a scale of 10, so a point (x, y) of the description
    // lands on pixel (160 + 10x, 240 + 10y); the red sprite at (-4, 0), 2 units wide, covers x
    // from 110 to 130.
    class ObjectDrawingTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            // Has to come before init, because textures made while no GL context exists stay
            // blank.
            PondleTest::GLTestFixture::SetUp();
            Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
            // The threshold is a static of the logger and would outlast this test, so TearDown
            // puts it back to 0.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            // Object space is 1:10 of the screen: sprites 2 units wide show as 20-pixel squares.
            const std::string path = ObjectTest::contentDir().write(
                "drawn.hs",
                ObjectTest::description(
                    "<Shapes>" + ObjectTest::shapeXml({{-8, -3}, {8, -3}, {8, 3}, {-8, 3}}) + "</Shapes><Sprites>" +
                    ObjectTest::spriteXml("red", "-4 0", "2 2", "isBackground=\"yes\"", "0", true) +
                    ObjectTest::spriteXml("green", "0 0", "2 2", "drawLayer=\"mid\"", "0", true) +
                    ObjectTest::spriteXml("blue", "4 0", "2 2", "drawLayer=\"front\"", "0", true) +
                    ObjectTest::spriteXml("red", "1 0", "2 2", "drawLayer=\"front\"", "0", true) +
                    ObjectTest::spriteXml("blue", "0 2", "2 2", "drawLayer=\"mid\" visible=\"false\"", "0", true) + "</Sprites>"));
            object.reset(new InteractiveObject(Vector2(160.0f, 240.0f), 0.0f, Vector2(10.0f, 10.0f), true, false));
            // The next line expects exactly one report, with result 1, so loading has to be
            // finished by the time init returns.
            object->init(path, Kelvane::PropertyList(), record.callback());
            ASSERT_EQ(record.results, std::vector<int>{1});
        }

        void TearDown() override
        {
            // The object goes while the base fixture is still up, so that whatever it holds of the
            // graphics context is given back before that is taken down.
            object.reset();
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            PondleTest::GLTestFixture::TearDown();
        }

        // Takes the pass as a member pointer, so draw and drawBackground run through the same
        // setup; their signatures therefore have to stay identical.
        void drawPass(void (InteractiveObject::*pass)(SpriteBatch*, InteractiveObject::DrawLayer, bool, float),
                      InteractiveObject::DrawLayer layer, bool debug)
        {
            // Blending is switched on for this pass and off again at its end, so the state does
            // not leak into a clear or a later pass.
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            SpriteBatch batch;
            batch.setDefaultProjectionMatrix();
            batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
            ((*object).*pass)(&batch, layer, debug, 2.0f);
            // Must happen before the function returns: callers read pixels straight afterwards,
            // and the batch is gone by then.
            batch.flush();
            Kelvane::GraphicsGL::setBlending(false);
        }

        // Declared before the object so that it is destroyed after it, since the callback given to
        // init points back to this record.
        ObjectTest::LoadRecord record;
        std::unique_ptr<InteractiveObject> object;
    };

    TEST_F(ObjectDrawingTest, EachPassDrawsOnlyItsListsSpritesOfItsLayer)
    {
        // Sample points: the red background sprite, the green middle one, the blue front one, the hidden one.
        const int left = 120, centre = 155, right = 200, hiddenY = 260;
        // The samples avoid overlaps. Pixel 155 is x = -0.5 in object space, inside the green
        // sprite (-1 to 1) but left of the second front sprite, the red one covering 0 to 2. That
        // is why the front row expects NONE in the centre although a sprite is drawn close by.
        const struct
        {
            const char* name;
            bool background;
            InteractiveObject::DrawLayer layer;
            Color atLeft, atCentre, atRight, atHidden;
        } cases[] = {
            {"background, back", true, InteractiveObject::DL_Back, RED, NONE, NONE, NONE},
            {"background, mid", true, InteractiveObject::DL_Mid, NONE, NONE, NONE, NONE},
            {"foreground, back", false, InteractiveObject::DL_Back, NONE, NONE, NONE, NONE},
            {"foreground, mid", false, InteractiveObject::DL_Mid, NONE, GREEN, NONE, NONE},
            {"foreground, front", false, InteractiveObject::DL_Front, NONE, NONE, BLUE, NONE},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Without a fresh clear a sprite from an earlier row would still be there and hide a
            // pass that draws too little or too much.
            clear(NONE);
            drawPass(c.background ? &InteractiveObject::drawBackground : &InteractiveObject::draw, c.layer, false);
            EXPECT_TRUE(PondleTest::sameColor(c.atLeft, pixelAt(left, 240)));
            EXPECT_TRUE(PondleTest::sameColor(c.atCentre, pixelAt(centre, 240)));
            EXPECT_TRUE(PondleTest::sameColor(c.atRight, pixelAt(right, 240)));
            // The row that matters here is "foreground, mid", the pass the hidden blue sprite
            // belongs to; pixel (155, 260) is (-0.5, 2), inside that sprite.
            EXPECT_TRUE(PondleTest::sameColor(c.atHidden, pixelAt(centre, hiddenY)));
        }
    }

    TEST_F(ObjectDrawingTest, LaterLayersCoverEarlierOnesInTheWorldsOrder)
    {
        // Cleared once for the six passes, so that they pile up and the last one to paint a pixel
        // decides its colour.
        clear(NONE);
        for (InteractiveObject::DrawLayer layer :
             {InteractiveObject::DL_Back, InteractiveObject::DL_Mid, InteractiveObject::DL_Front})
            drawPass(&InteractiveObject::drawBackground, layer, false);
        for (InteractiveObject::DrawLayer layer :
             {InteractiveObject::DL_Back, InteractiveObject::DL_Mid, InteractiveObject::DL_Front})
            drawPass(&InteractiveObject::draw, layer, false);
        EXPECT_TRUE(PondleTest::sameColor(RED, pixelAt(120, 240)));
        EXPECT_TRUE(PondleTest::sameColor(GREEN, pixelAt(153, 240))) << "left of the front sprite";
        // Pixel 165 is x = 0.5, covered by both the green sprite (150 to 170) and the front red
        // one (160 to 180), so it tells which was painted last.
        EXPECT_TRUE(PondleTest::sameColor(RED, pixelAt(165, 240))) << "the front red sprite over the green one";
        EXPECT_TRUE(PondleTest::sameColor(BLUE, pixelAt(200, 240)));
    }

    TEST_F(ObjectDrawingTest, DebugOutlinesTheShapeInRedOnTheFrontLayerOnly)
    {
        // The shape runs from (80, 210) to (240, 270); its top edge is a red line 2 pixels wide.
        clear(NONE);
        // Debug is on here too, but for another pass and layer, so the sample on the top edge has
        // to stay empty.
        drawPass(&InteractiveObject::drawBackground, InteractiveObject::DL_Mid, true);
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(100, 210)));
        drawPass(&InteractiveObject::draw, InteractiveObject::DL_Front, true);
        EXPECT_TRUE(PondleTest::sameColor(RED, pixelAt(100, 210)));
        // Pixel (80, 250) is (-8, 1) in object space, on the left edge, which shows that the
        // outline goes round to the side.
        EXPECT_TRUE(PondleTest::sameColor(RED, pixelAt(80, 250)));
        // This is (-6, -1), inside the shape but left of the red sprite's first column at 110, so
        // neither a sprite nor the outline may colour it.
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(100, 230))) << "an outline, not a fill";
    }

    TEST_F(ObjectDrawingTest, TheVacuumConeIsOutlinedWhileTheLevelDrawsDebugOutlines)
    {
        // A cone of length 6 pointing right from the object's centre: its arc crosses (220, 240).
        const std::string path = ObjectTest::contentDir().write(
            "drawn_vacuum.hs",
            ObjectTest::description("<Sprites/>" + ObjectTest::defaultsXml({{"VacuumMaxD", "6"},
                                                                           {"VacuumMinAngle", "-20"},
                                                                           {"VacuumMaxAngle", "20"}})));
        // This record ends with the test body while the object lives on until TearDown, so the
        // report has to arrive before then; the assertion below makes sure of it.
        ObjectTest::LoadRecord coneRecord;
        object.reset(new InteractiveObject(Vector2(160.0f, 240.0f), 0.0f, Vector2(10.0f, 10.0f), true, false));
        object->init(path, Kelvane::PropertyList(), coneRecord.callback());
        ASSERT_EQ(coneRecord.results, std::vector<int>{1});

        ObjectTest::TestObjectWorld level;
        // The debug argument stays false in both rounds, so the outline can come from nothing but
        // the level's own flag. The round with outlines runs last and leaves the flag on for the
        // check after the loop.
        for (bool outlines : {false, true})
        {
            SCOPED_TRACE(outlines);
            level.debugOutlines = outlines;
            clear(NONE);
            drawPass(&InteractiveObject::drawBackground, InteractiveObject::DL_Front, false);
            // The arc stands at 160 + 6 * 10 = 220, and the sample is taken one pixel inside it,
            // on the line's inner half.
            EXPECT_TRUE(PondleTest::sameColor(outlines ? RED : NONE, pixelAt(219, 240)));
            EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(190, 240))) << "inside the cone";
        }
        // The level's flag is still true here, so an empty pixel means that the foreground pass
        // leaves the cone out, not that outlines were off.
        clear(NONE);
        drawPass(&InteractiveObject::draw, InteractiveObject::DL_Front, false);
        EXPECT_TRUE(PondleTest::sameColor(NONE, pixelAt(219, 240))) << "the foreground pass draws no cone";
    }
}
