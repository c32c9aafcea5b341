/*
 * Checks a text box whose lines scroll through it and a bar that fills with a value. The ticker is
 * owned by a manager, which carries touches to it and its events to a recording screen, while the
 * motion tests call update on the box itself. The bar stands alone: a value goes in through
 * updateValue, comes back out through the next update and shows in the quad that draw queues. The
 * last test draws through real textures and GL and reads pixels back.
 */
#include <Kelvane/GUI/Widgets/Widget_MovingTextBox.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_MovingTextBox;
using Kelvane::Widget_ProgressBar;
using PondleTest::NamedTexture;
using PondleTest::QueuedQuad;

// A ticker of 200 x 40 at (160, 100) moving left at 50 points per second, in the code font (10 points a glyph).
class Ticker : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the code font is in place before setFont asks for
    // it by name, and the screen exists before the manager takes its address.
    Ticker()
        : fonts(SharedPtr<Texture>(new NamedTexture(9))), manager(&screen, Vector2(320, 480)),
          box(new Widget_MovingTextBox(1, Vector2(160, 100), Vector2(200, 40)))
    {
        box->setFont("normal");
        box->mSpeed = 50.0f;
        manager.addWidget(box, 0);
    }
    ~Ticker() override { manager.clearAndDestroyAllWidgets(); }

    PondleTest::CodeFontScope fonts;
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_MovingTextBox* box;
};

TEST_F(Ticker, ALineCrossesTheBoxAndTheNextEntersFromTheRight)
{
    // Only the first string sets the starting offset. With both added it is still 150, half the
    // box plus half of the 100-point line; the second line would start at 100 + 25 = 125.
    box->addString("ABCDEFGHIJ"); // 100 x 10
    box->addString("KLMNO");      // 50 x 10
    EXPECT_EQ(box->mLines[0].size, Vector2(100, 10));
    // The first line's left end starts on the box's right edge (260).
    EXPECT_EQ(box->mTextOffset, Vector2(150, -5));
    // Each update moves it 25 points; once its right end is past the left edge (60) the next line starts.
    struct Row
    {
        int updates;
        std::size_t line;
        float offset;
    };
    // Offset 150 less 25 an update gives -125 after 11 and -150 after 12. There the line's right
    // end lies exactly on the left edge and the line is kept. The 13th update passes the limit,
    // and the next line starts at its own 125, without carrying over the excess.
    const Row rows[] = {{1, 0, 125}, {11, 0, -125}, {12, 0, -150}, {13, 1, 125}};
    int done = 0;
    Kelvane::Widget::WidgetActionRet ret;
    for (const Row& row : rows)
    {
        for (; done < row.updates; ++done)
            EXPECT_FALSE(box->update(0.5f, ret));
        EXPECT_EQ(box->mCurrentLine, row.line) << row.updates;
        EXPECT_FLOAT_EQ(box->mTextOffset.x, row.offset) << row.updates;
    }
    // The second line (50 wide) has left once it is more than (200 + 50) / 50 = 5 s in; the first comes again.
    for (int i = 0; i < 11; ++i)
        box->update(0.5f, ret);
    EXPECT_EQ(box->mCurrentLine, 0u);
    EXPECT_FLOAT_EQ(box->mTextOffset.x, 150.0f);
}

TEST_F(Ticker, OtherDirectionsEnterFromTheirSide)
{
    struct Case
    {
        Widget_MovingTextBox::MovementDirection direction;
        Vector2 start;
    };
    // Along the direction of travel the start is half the box plus half the line, 100 + 50 or 20 +
    // 5, signed for the side it enters from. Across it the offset is minus half the line, -50 or
    // -5.
    const Case cases[] = {{Widget_MovingTextBox::MD_RIGHT, Vector2(-150, -5)},
                          {Widget_MovingTextBox::MD_UP, Vector2(-50, 25)},
                          {Widget_MovingTextBox::MD_DOWN, Vector2(-50, -25)}};
    for (const Case& c : cases)
    {
        // The offset is placed when a line is added to an empty list, so each case clears the
        // lines and sets the direction before adding.
        box->mLines.clear();
        box->mDirection = c.direction;
        box->addString("ABCDEFGHIJ");
        EXPECT_EQ(box->mTextOffset, c.start) << c.direction;
    }
    EXPECT_EQ(Widget_MovingTextBox::stringToMovementDirection("UP"), Widget_MovingTextBox::MD_UP);
    EXPECT_EQ(Widget_MovingTextBox::stringToMovementDirection("sideways"), Widget_MovingTextBox::MD_LEFT);
}

TEST_F(Ticker, PaddingsCutTheClipRectangle)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("Padding", Kelvane::Property("10 20 5"));
    box->setProperties(properties);
    EXPECT_EQ(box->mBorder, Kelvane::Rect(60, 80, 200, 40)) << "three numbers are ignored";
    // The four numbers cut left, right, top and bottom in that order: x 60 + 10, y 80 + 5, width
    // 200 - 10 - 20, height 40 - 5 - 0.
    properties.setValueForKey("Padding", Kelvane::Property("10 20 5 0"));
    properties.setValueForKey("Text", Kelvane::Property("AB"));
    box->setProperties(properties);
    EXPECT_EQ(box->mBorder, Kelvane::Rect(70, 85, 170, 35));
    ASSERT_EQ(box->mLines.size(), 1u);
    EXPECT_EQ(box->mLines[0].text, "AB");
    box->setLocalPosition2D(Vector2(100, 100));
    EXPECT_EQ(box->mBorder.x, 10.0f) << "the clip rectangle follows the box";
}

TEST_F(Ticker, ATapIsReportedOnceAndDarkensTheBackgroundWhileHeld)
{
    box->setTexture(0, SharedPtr<Texture>(new NamedTexture(5)));
    box->mBGColor = Color(200, 100, 50, 255);
    box->addString("AB");
    const auto backgroundTint = [&] {
        PondleTest::RecordingBatch batch;
        box->draw(&batch);
        return PondleTest::queuedQuads(batch, 5).at(0).colour;
    };
    EXPECT_EQ(backgroundTint(), Color(200, 100, 50, 255));
    manager.touchDown(1, Vector2(160, 100));
    manager.update(0.016f);
    // The held tint replaces mBGColor instead of multiplying it: 200, 100, 50 becomes an even 128,
    // 128, 128.
    EXPECT_EQ(backgroundTint(), Color(128, 128, 128, 255));
    manager.touchUp(1, Vector2(160, 100));
    manager.update(0.016f);
    manager.update(0.016f);
    EXPECT_EQ(screen.takeEvents(), (std::vector<std::string>{"event:1:1"}));

    // Down, out of the box, up: no tap.
    manager.touchDown(2, Vector2(160, 100));
    manager.update(0.016f);
    manager.touchMoved(2, Vector2(160, 300), Vector2());
    manager.update(0.016f);
    manager.touchUp(2, Vector2(160, 300));
    manager.update(0.016f);
    EXPECT_TRUE(screen.takeEvents().empty());
    // -1 means that no finger is held: a release outside the box must still let go of it, though
    // it reports nothing.
    EXPECT_EQ(box->mFingerId, -1);
}

TEST_F(Ticker, TheLineIsClippedToTheBoxAndGreyWhenDisabled)
{
    box->addString("ABCDEFGHIJ");
    Kelvane::Widget::WidgetActionRet ret;
    box->update(2.0f, ret); // 100 points in: the line covers x 160..260, half inside the box
    PondleTest::RecordingBatch batch;
    box->draw(&batch);
    std::vector<QueuedQuad> glyphs = PondleTest::queuedQuads(batch, 9);
    ASSERT_FALSE(glyphs.empty());
    float right = 0.0f;
    for (const QueuedQuad& glyph : glyphs)
        right = std::max(right, glyph.maxX);
    EXPECT_LE(right, 260.0f);
    EXPECT_EQ(glyphs[0].colour, Color::Black);

    box->setEnabled(false);
    PondleTest::RecordingBatch greyed;
    box->draw(&greyed);
    EXPECT_EQ(PondleTest::queuedQuads(greyed, 9).at(0).colour, Color(0, 0, 0, 96));
}

// A 200 x 20 bar at (160, 100) with a background (texture 1) and a fill (texture 2).
class ProgressFill : public ::testing::Test
{
protected:
    ProgressFill()
        : bar(1, Vector2(160, 100), Vector2(200, 20), SharedPtr<Texture>(new NamedTexture(1)),
              SharedPtr<Texture>(new NamedTexture(2)), 0.0f, Widget_ProgressBar::FM_STRETCH)
    {
    }

    QueuedQuad fill()
    {
        PondleTest::RecordingBatch batch;
        bar.draw(&batch);
        return PondleTest::queuedQuads(batch, 2).at(0);
    }

    Widget_ProgressBar bar;
};

TEST_F(ProgressFill, TheFillGrowsFromTheLeftOfItsArea)
{
    struct Case
    {
        float left, right, top, bottom, value;
        float width, height, centreX;
    };
    // Paddings are fractions of the bar's own size, and the value scales the width of the area
    // they leave, whose left end stays fixed. In the last row the area is 180 wide from x 60 + 20
    // = 80; half of it is 90, so the centre is 80 + 45 = 125.
    const Case cases[] = {
        {0, 0, 0, 0, 0.5f, 100, 20, 110},            // centre 50 left of the bar's
        {0.05f, 0.05f, 0.1f, 0.1f, 1.0f, 180, 16, 160}, // centred
        {0.1f, 0, 0, 0, 1.0f, 180, 20, 170},           // 10 points right of the bar's centre
        {0.1f, 0, 0, 0, 0.5f, 90, 20, 125},            // the left end stays at x 80
    };
    for (const Case& c : cases)
    {
        bar.setPadding(c.left, c.right, c.top, c.bottom);
        bar.updateValue(c.value);
        const QueuedQuad quad = fill();
        EXPECT_NEAR(quad.width(), c.width, 1e-3f) << c.left << " " << c.value;
        EXPECT_NEAR(quad.height(), c.height, 1e-3f);
        EXPECT_NEAR(quad.centre().x, c.centreX, 1e-3f);
        EXPECT_NEAR(quad.centre().y, 100.0f, 1e-3f);
    }
    PondleTest::RecordingBatch batch;
    bar.draw(&batch);
    const std::vector<QueuedQuad> quads = PondleTest::queuedQuads(batch);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, 1u);
    EXPECT_LT(quads[0].layer, quads[1].layer) << "the fill lies over the background";
    EXPECT_NEAR(quads[0].width(), 200.0f, 1e-3f);
}

TEST_F(ProgressFill, FillModesStretchCutOrRepeatTheTexture)
{
    struct Case
    {
        Widget_ProgressBar::FillMode mode;
        float step, value, uvWidth;
    };
    // The texture width used is 1 for a stretch, the value itself for a clamp, and value / step
    // for a repeat: 1.0 / 0.25 = 4 and 0.5 / 0.1 = 5 tiles.
    const Case cases[] = {{Widget_ProgressBar::FM_STRETCH, 0.1f, 0.5f, 1.0f},
                          {Widget_ProgressBar::FM_CLAMP, 0.1f, 0.5f, 0.5f},
                          {Widget_ProgressBar::FM_REPEAT, 0.25f, 1.0f, 4.0f},
                          {Widget_ProgressBar::FM_REPEAT, 0.1f, 0.5f, 5.0f}};
    for (const Case& c : cases)
    {
        bar.mFillMode = c.mode;
        bar.mRepeatStep = c.step;
        bar.updateValue(c.value);
        const QueuedQuad quad = fill();
        EXPECT_NEAR(quad.maxU - quad.minU, c.uvWidth, 1e-4f) << c.mode;
    }
    EXPECT_EQ(Widget_ProgressBar::stringToFillMode("Repeat"), Widget_ProgressBar::FM_REPEAT);
    EXPECT_EQ(Widget_ProgressBar::stringToFillMode("CLAMP"), Widget_ProgressBar::FM_CLAMP);
    EXPECT_EQ(Widget_ProgressBar::stringToFillMode("tile"), Widget_ProgressBar::FM_STRETCH);
}

TEST_F(ProgressFill, ValuesAreClampedAndReportedOncePerUpdate)
{
    Kelvane::Widget::WidgetActionRet ret;
    EXPECT_FALSE(bar.update(0.016f, ret));
    // Comparisons with NaN are false, so it can slip through a plain range check; here it has to
    // end as 0. The last two rows both give 0 and each is still reported, so it is the call to
    // updateValue that triggers a report, not a change of value.
    const float cases[][2] = {{1.7f, 1.0f}, {-3.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases)
    {
        bar.updateValue(c[0]);
        ASSERT_TRUE(bar.update(0.016f, ret));
        EXPECT_EQ(ret.valFloat, c[1]);
    }
    bar.updateValue(0.2f);
    bar.updateValue(0.4f);
    ASSERT_TRUE(bar.update(0.016f, ret));
    EXPECT_FLOAT_EQ(ret.valFloat, 0.4f);
    EXPECT_FALSE(bar.update(0.016f, ret));
}

class ProgressBarRendering : public PondleTest::GLTestFixture
{
};

TEST_F(ProgressBarRendering, HalfFullShowsTheFillOnTheLeftHalfOnly)
{
    PondleTest::ScreenSizeScope screen(Vector2(WIDTH, HEIGHT));
    PondleTest::MemoryFileHandler files;
    files.add("/Bar/grey.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, Color(90, 90, 90, 255))));
    files.add("/Bar/green.png", PondleTest::encodePNG(4, 4, std::vector<Color>(16, Color(0, 255, 0, 255))));
    Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
    // The padding of 0.2 is shared by the two sides of each axis: 0.1 of 200 is 20 points left and
    // right, 0.1 of 20 is 2 points top and bottom.
    Widget_ProgressBar bar(1, Vector2(160, 100), Vector2(200, 20), textures->getTexture("/Bar/grey.png"),
                           textures->getTexture("/Bar/green.png"), 0.2f, Widget_ProgressBar::FM_STRETCH);
    bar.updateValue(0.5f); // fill area 160 x 16 from x 80: the fill covers 80..160
    clear(Color(0, 0, 0, 0));
    Kelvane::SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    bar.draw(&batch);
    batch.flush();
    // The samples sit close to the borders: x 155 and 165 on either side of the fill's end at 160,
    // x 70 in the left padding, and y 91 between the bar's top at 90 and the fill's at 92.
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 255, 0, 255), pixelAt(100, 100)));
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 255, 0, 255), pixelAt(155, 100)));
    EXPECT_TRUE(PondleTest::sameColor(Color(90, 90, 90, 255), pixelAt(165, 100)));
    EXPECT_TRUE(PondleTest::sameColor(Color(90, 90, 90, 255), pixelAt(70, 100)));
    EXPECT_TRUE(PondleTest::sameColor(Color(90, 90, 90, 255), pixelAt(100, 91))) << "above the fill's 16 points";
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(100, 120)));
}
