/*
 * Checks how a label fits, places and draws its text, scrolls its background tiles and reads its
 * properties. The labels live on the stack without a manager: a test calls the setters, then reads
 * the label's fields or the actions it queued in a sprite batch. Glyphs of a fixed 10 x 10 size
 * let every expected number be worked out by hand. Order matters in the tests, because setting the
 * text is what measures and scales it; paddings and alignment are therefore set beforehand.
 */
#include <Kelvane/GUI/Widgets/Widget_Label.h>

#include <gtest/gtest.h>

#include "WidgetKit.h"
#include <Kelvane/Core/PropertyList.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::Widget_Label;
using PondleTest::CodeFontScope;
using PondleTest::NamedTexture;

// Labels over the code font (10 x 10 glyphs, line height 10) with glyph page GL name 41.
class LabelLayout : public ::testing::Test
{
protected:
    // The name 41 comes back as the texture of every text action, which tells text from an
    // untextured background with texture 0.
    LabelLayout() : fonts(SharedPtr<Texture>(new NamedTexture(41))) {}
    CodeFontScope fonts;
};

TEST_F(LabelLayout, TheFitOnlyShrinks)
{
    struct Case
    {
        const char* text;
        Vector2 size;
        float left, right, top, bottom; // fractions of the size
        float expected;
    };
    // Available space is the size less the paddings. In the first row 120 - 10 - 10 leaves 100 for
    // 20 glyphs of 10, so 0.5. In the second, 40 - 5 - 5 leaves 30 for four lines, so 0.75. The
    // last text would fit several times over, yet its scale stays at 1.
    const Case cases[] = {
        {"01234567890123456789", {120, 40}, 10.f / 120, 10.f / 120, 0, 0, 0.5f}, // 200 wide in 100
        {"A\nB\nC\nD", {100, 40}, 0, 0, 0.125f, 0.125f, 0.75f},                    // 40 high in 30
        {"ABCDEFGHIJ\nB\nC\nD", {50, 40}, 0, 0, 0.125f, 0.125f, 0.5f},            // both: the smaller
        {"AB", {100, 40}, 0.1f, 0.1f, 0.1f, 0.1f, 1.0f},                           // fits: unchanged
    };
    for (const Case& c : cases)
    {
        Widget_Label label(1, Vector2(100, 100), c.size);
        label.setPadding(c.left, c.right, c.top, c.bottom);
        label.setText(c.text);
        EXPECT_FLOAT_EQ(label.mTextScale, c.expected) << c.text;
    }

    Widget_Label label(1, Vector2(100, 100), Vector2(120, 40));
    label.setPadding(10.f / 120, 10.f / 120, 0, 0);
    label.setText("01234567890123456789");
    label.setBaseSize(Vector2(240, 40));
    EXPECT_FLOAT_EQ(label.mTextScale, 0.5f); // no growth until the next text
    // The very same text, but setting it again still measures anew; the wider box now holds all
    // 200 points.
    label.setText("01234567890123456789");
    EXPECT_FLOAT_EQ(label.mTextScale, 1.0f);
}

TEST_F(LabelLayout, TheAnchorFollowsAlignmentAndPaddings)
{
    struct Case
    {
        Widget_Label::VAlign v;
        Widget_Label::HAlign h;
        float left, right, top, bottom; // points on a 200 x 50 label at (100, 100)
        Vector2 anchor;                 // world position - offset: top of the first line, at the justification
    };
    // The label spans x 0 to 200 and y 75 to 125. Top left with paddings 10 and 5 gives (10, 80).
    // Bottom right gives 200 - 10 = 190 and 125 - 5 - 10 = 110, the last 10 being the line height.
    // Centred, the line starts at 100 - 5 = 95, and a left padding of 10 moves x by half of it to
    // 105.
    const Case cases[] = {
        {Widget_Label::VA_TOP, Widget_Label::HA_LEFT, 10, 0, 5, 0, {10, 80}},
        {Widget_Label::VA_BOTTOM, Widget_Label::HA_RIGHT, 0, 10, 0, 5, {190, 110}},
        // Centred vertically the paddings play no part; centred horizontally they shift by half their difference.
        {Widget_Label::VA_CENTER, Widget_Label::HA_CENTER, 10, 0, 10, 0, {105, 95}},
        {Widget_Label::VA_CENTER, Widget_Label::HA_CENTER, 0, 0, 0, 0, {100, 95}},
    };
    for (const Case& c : cases)
    {
        Widget_Label label(1, Vector2(100, 100), Vector2(200, 50));
        // The alignments are plain fields and lay nothing out when assigned, so they go before the
        // calls that do.
        label.mVAlign = c.v;
        label.mHAlign = c.h;
        // setPadding takes fractions of the size, so the points of the table are divided by 200
        // and 50.
        label.setPadding(c.left / 200, c.right / 200, c.top / 50, c.bottom / 50);
        label.setText("AB");
        const Vector2 anchor = label.getWorldPosition2D() - label.mTextOffset;
        // Compared with a tolerance because the paddings pass through a division and may come back
        // slightly rounded.
        EXPECT_NEAR(anchor.x, c.anchor.x, 1e-4f) << c.v << " " << c.h;
        EXPECT_NEAR(anchor.y, c.anchor.y, 1e-4f) << c.v << " " << c.h;
        label.setLocalPosition2D(Vector2(300, 300));
        // A move leaves the offset as it is, so the anchor travels the same (200, 200) as the
        // label.
        EXPECT_EQ(label.getWorldPosition2D() - label.mTextOffset, anchor + Vector2(200, 200));
    }
}

TEST_F(LabelLayout, BackgroundAndTextLayersAndColours)
{
    struct Case
    {
        Color background;
        bool enabled;
        float transparency;
        std::vector<PondleTest::QueuedAction> expected;
    };
    // A white background without a texture is not drawn at all, and the text then takes the
    // label's own layer 3. Any other background colour takes layer 3 and pushes the text to 4. The
    // two glyphs of "AB" make one action.
    const Case cases[] = {
        {Color::White, true, 1.0f, {{3, 41, Color(0, 0, 255, 255), 0}}},
        {Color(0, 0, 0, 191), true, 1.0f, {{3, 0, Color(0, 0, 0, 191), 0}, {4, 41, Color(0, 0, 255, 255), 0}}},
        // A disabled label's text is translucent black whatever its colour; transparency scales every channel.
        {Color(200, 100, 50, 255), false, 0.5f, {{3, 0, Color(100, 50, 25, 127), 0}, {4, 41, Color(0, 0, 0, 48), 0}}},
    };
    for (const Case& c : cases)
    {
        Widget_Label label(1, Vector2(100, 100), Vector2(200, 50));
        label.setText("AB");
        label.setLayer(3);
        label.mBGColor = c.background;
        label.mTextColor = Color(0, 0, 255, 255);
        label.setEnabled(c.enabled);
        // Works as a factor, with 1 meaning opaque: at 0.5 the background (200, 100, 50, 255)
        // becomes (100, 50, 25, 127), fractions cut off.
        label.mTransparency = c.transparency;
        Kelvane::SpriteBatch batch;
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        label.draw(&batch);
        // The batch is started but never ended, so the actions are still queued and can be
        // inspected without drawing.
        const auto actions = PondleTest::queuedActions(batch);
        // An ASSERT, since the loop below indexes both lists with the same counter.
        ASSERT_EQ(actions.size(), c.expected.size());
        for (std::size_t i = 0; i < actions.size(); ++i)
        {
            EXPECT_EQ(actions[i].layer, c.expected[i].layer) << i;
            EXPECT_EQ(actions[i].texture, c.expected[i].texture) << i;
            EXPECT_EQ(actions[i].colour, c.expected[i].colour) << i;
        }
    }
}

TEST_F(LabelLayout, AnEmptyTextKeepsTheMeasureAndDrawsNothing)
{
    Widget_Label label(1, Vector2(100, 100), Vector2(200, 50));
    label.setText("ABC");
    label.setText("");
    // The size is still that of "ABC", three glyphs of 10 by one line; code that reads it must not
    // take it for the size of the current text.
    EXPECT_EQ(label.mTextSize, Vector2(30, 10));
    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    label.draw(&batch);
    EXPECT_TRUE(PondleTest::queuedActions(batch).empty());
}

TEST_F(LabelLayout, TilesScrollPerUpdateAndResetWithTheTile)
{
    SharedPtr<Texture> background(new NamedTexture(42, Vector2(0.25f, 0.0f), Vector2(0.75f, 0.5f)));
    Widget_Label label(1, Vector2(100, 100), Vector2(200, 50), background);
    // The texture gives two corners, the rectangle a corner and a size: (0.75, 0.5) - (0.25, 0) =
    // (0.5, 0.5).
    EXPECT_EQ(label.mUVRect, Kelvane::Rect(0.25f, 0.0f, 0.5f, 0.5f));
    label.setTile(Vector2(2, 3));
    // Tiling multiplies the size only: 2 * 0.5 = 1 and 3 * 0.5 = 1.5, with the corner unchanged.
    EXPECT_EQ(label.mUVRect, Kelvane::Rect(0.25f, 0.0f, 1.0f, 1.5f));
    label.setTileAnimation(Vector2(0.01f, 0));
    Kelvane::Widget::WidgetActionRet ret;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(label.update(1.0f, ret)); // per update, not per second
    // Three updates add 0.01 each to 0.25, although every one was told that a full second had
    // passed.
    EXPECT_NEAR(label.mUVRect.x, 0.28f, 1e-6f);
    label.setTileOffset(Vector2(0.5f, 0.5f));
    EXPECT_EQ(label.mUVRect.getPosition(), Vector2(0.5f, 0.5f));
    label.setTile(Vector2(1, 1), 2.0f); // tiles keep a 2:1 shape on a 4:1 box: half as many down
    // The box is 200:50 = 4:1, so 2:1 tiles repeat 2 / 4 = 0.5 times downwards and the height is
    // 0.5 * 0.5 = 0.25. The corner is back at the texture's own (0.25, 0), which discards the
    // scrolling and the offset.
    EXPECT_EQ(label.mUVRect, Kelvane::Rect(0.25f, 0.0f, 0.5f, 0.25f));
    // This equals the width and height of the rectangle, not its corner.
    EXPECT_EQ(label.getTileOffsetBySize(), Vector2(0.5f, 0.25f));
}

TEST_F(LabelLayout, PropertyKeys)
{
    Widget_Label label(1, Vector2(100, 100), Vector2(200, 50));
    Kelvane::PropertyList properties;
    properties.setValueForKey("TextPaddingPercent", 0.1f);
    properties.setValueForKey("TextPaddingPercentT", -1.0f); // a negative pair leaves its paddings
    // Alignment names are matched without regard to case.
    properties.setValueForKey("TextAlignV", std::string("BoTTom"));
    properties.setValueForKey("TextAlignH", std::string("left"));
    properties.setValueForKey("Text", std::string("AB"));
    label.setProperties(properties);
    // 0.1 of the width 200 is 20 points on either side, while the top stays at 0 because its own
    // key is negative.
    EXPECT_FLOAT_EQ(label.mPaddingLeft, 20.0f);
    EXPECT_FLOAT_EQ(label.mPaddingRight, 20.0f);
    EXPECT_FLOAT_EQ(label.mPaddingTop, 0.0f);
    EXPECT_EQ(label.mVAlign, Widget_Label::VA_BOTTOM);
    EXPECT_EQ(label.mHAlign, Widget_Label::HA_LEFT);
    EXPECT_EQ(label.mText, "AB");
    EXPECT_EQ(label.mTextSize, Vector2(20, 10));
}

TEST_F(LabelLayout, LabelsWithoutAFontNameKeepTheDefaultFontAcrossAReload)
{
    Widget_Label plain(1, Vector2(100, 100), Vector2(200, 50));
    Widget_Label named(2, Vector2(100, 100), Vector2(200, 50), SharedPtr<Texture>(), "AB", "missing", 0.0f,
                       Widget_Label::VA_CENTER, Widget_Label::HA_CENTER);
    plain.setText("AB");
    // Looks the font up again; with no name given, the label has to end up with the default font
    // once more.
    plain.reloadFont();
    EXPECT_EQ(plain.mFont, fonts.font());
    EXPECT_EQ(named.mFont, nullptr); // a font name that is not registered: stored, never drawn
    // The constructor was given "AB", but without a font the text is not taken over.
    EXPECT_EQ(named.mText, "");
}
