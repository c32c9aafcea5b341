// The text helpers: the wrap's starting scale at the three screen widths, one scale for a group of widgets,
// and numbered copies of template widgets.
#include <Pondle/Screens/Boot/ScreenSettings.h>

#include <gtest/gtest.h>

#include <memory>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>

#include "../../Kelvane/GUI/Widgets/WidgetKit.h"

using Kelvane::Vector2;
using Pondle::ScreenSettings;

namespace PondleTest
{
    /// Registers a "normal" font built in code: line height 20, every character 10 wide and 12 high.
    class CodeNormalFont
    {
    public:
        CodeNormalFont() : mFont(codeFont()), mName("normal", mFont.get()) {}

    private:
        static std::unique_ptr<Kelvane::BitmapFont> codeFont()
        {
            auto font = std::make_unique<Kelvane::BitmapFont>();
            font->mLineHeight = 20.0f;
            font->mBase = 16.0f;
            font->mWrapMode = 1;
            for (unsigned code = 32; code < 127; ++code)
            {
                Kelvane::BitmapFont::GlyphInfo glyph;
                glyph.id = code;
                // A space has no size but still advances by 10, so it takes room in a line's width
                // without drawing. The other glyphs are 9 wide, which leaves a gap of 1 before the
                // next.
                glyph.size = Vector2(code == 32 ? 0.0f : 9.0f, code == 32 ? 0.0f : 12.0f);
                glyph.xAdvance = 10.0f;
                font->mGlyphs[code] = glyph;
            }
            return font;
        }

        // Declared before mName, which is built from its raw pointer. Members are destroyed in
        // reverse order, so the name scope ends while the font still exists.
        std::unique_ptr<Kelvane::BitmapFont> mFont;
        FontNameScope mName;
    };

    class TextHelperTest : public ::testing::Test
    {
    protected:
        // The screen size is static and outlives a test, so it is reset on both sides of each one;
        // the first test below changes it.
        void SetUp() override { Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f); }
        void TearDown() override { Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f); }

        CodeNormalFont mFont;
    };
}

using PondleTest::TextHelperTest;

TEST_F(TextHelperTest, AWrapStartsFromTheWantedLineHeightGrownWithTheScreenWidth)
{
    // 544 lies halfway between 320 and 768, and its factor lies halfway between theirs.
    const struct
    {
        float width;
        float factor;
    } cases[] = {{320.0f, 1.0f}, {768.0f, 2.0f}, {544.0f, 1.5f}};
    for (const auto& c : cases)
    {
        Kelvane::ScreenCoord::sScreenSize = Vector2(c.width, 1024.0f);
        EXPECT_FLOAT_EQ(ScreenSettings::screenTextFactor(c.width), c.factor) << c.width;
        // A short text in a roomy label fits at the starting scale itself.
        Kelvane::Widget_Label label(1, Vector2(100, 100), Vector2(900, 400));
        label.mText = "ab";
        ScreenSettings::wrapTextInLabel(&label, 2.0f);
        EXPECT_FLOAT_EQ(label.mTextScale, 21.0f * 2.0f / 20.0f * c.factor) << c.width;

        Kelvane::Widget_PushButton button(2, Vector2(100, 100), Vector2(900, 400));
        button.mText = "ab";
        ScreenSettings::wrapTextInButton(&button, 1.0f);
        EXPECT_FLOAT_EQ(button.mTextScale, 21.0f / 20.0f * c.factor) << c.width;
    }
}

TEST_F(TextHelperTest, ALongTextIsWrappedIntoTheLabelAtAScaleThatFits)
{
    // The text has 37 characters, so it is 370 wide at scale 1 against a label of 120. Shrinking
    // alone could fit it at about 0.32, hence the check below for a line break.
    Kelvane::Widget_Label label(1, Vector2(100, 100), Vector2(120, 200));
    label.mText = "many words that cannot share one line";
    ScreenSettings::wrapTextInLabel(&label, 1.0f);
    EXPECT_NE(label.mText.find('\n'), std::string::npos) << label.mText;
    // 1.05 is the starting scale at width 320, and fitting may only lower it. Zero is ruled out
    // next, since at that scale any text would fit.
    EXPECT_LE(label.mTextScale, 21.0f / 20.0f);
    EXPECT_GT(label.mTextScale, 0.0f);
}

TEST_F(TextHelperTest, AGroupTakesTheSmallestScaleOfItsWidgetsWithText)
{
    Kelvane::WidgetManager manager(nullptr, Vector2(320, 480));
    const float scales[] = {0.8f, 0.6f, 0.9f};
    const char* texts[] = {"one", "two", ""};
    for (int i = 0; i < 3; ++i)
    {
        auto* label = new Kelvane::Widget_Label(10 + i, Vector2(100, 50.0f * i), Vector2(100, 40));
        label->mText = texts[i];
        label->mTextScale = scales[i];
        manager.addWidget(label, 1);
    }
    auto* button = new Kelvane::Widget_PushButton(13, Vector2(100, 300), Vector2(100, 40));
    button->mText = "tap";
    // The smallest scale of the four, on a widget inside the id range. A search that ignored the
    // kind would pull the labels down to 0.3.
    button->mTextScale = 0.3f;
    manager.addWidget(button, 1);

    ScreenSettings::setTextToSmallestScale(&manager, 10, 13, Kelvane::WT_LABEL);
    // Label 12 has no text, yet it is given the group's scale too: 0.9 becomes 0.6.
    for (int id = 10; id <= 12; ++id)
        EXPECT_FLOAT_EQ(static_cast<Kelvane::Widget_Label*>(manager.getWidget(id))->mTextScale, 0.6f) << id;
    EXPECT_FLOAT_EQ(button->mTextScale, 0.3f) << "not of the chosen kind";

    // With both kinds admitted the button's 0.3 is the minimum, and the labels drop from 0.6 to
    // it.
    ScreenSettings::setTextToSmallestScale(&manager, 10, 13, ScreenSettings::ANY_TEXT_WIDGET);
    EXPECT_FLOAT_EQ(static_cast<Kelvane::Widget_Label*>(manager.getWidget(10))->mTextScale, 0.3f);

    ScreenSettings::setTextToSmallestScale(&manager, 13, 10, ScreenSettings::ANY_TEXT_WIDGET); // an empty range
    ScreenSettings::setTextToSmallestScale(&manager, 12, 12, Kelvane::WT_LABEL); // no text: nothing to take
    // Still 0.3 from the call for any kind: when no widget supplies a scale, the search's initial
    // value must not be written to the widgets.
    EXPECT_FLOAT_EQ(static_cast<Kelvane::Widget_Label*>(manager.getWidget(12))->mTextScale, 0.3f);
    manager.clearAndDestroyAllWidgets();
}

TEST_F(TextHelperTest, CopiesAreNamedMovedAndTextedOrRefused)
{
    Kelvane::WidgetManager manager(nullptr, Vector2(320, 480));
    // The template stays on the stack and is not added to the manager, which destroys its widgets
    // at the end.
    Kelvane::Widget_Label templateLabel(5, Vector2(50, 60), Vector2(100, 30));
    templateLabel.mText = "template";

    // The first flag makes an empty first string a reason to refuse, and the second flag does the
    // same for the second string, even when the first is "x".
    EXPECT_EQ(ScreenSettings::copyAndFormatLabel(&templateLabel, 2100, 1, Vector2(0, 40), "", "", true, false, false),
              nullptr);
    EXPECT_EQ(ScreenSettings::copyAndFormatLabel(&templateLabel, 2100, 1, Vector2(0, 40), "x", "", false, true, false),
              nullptr);

    // The offset is multiplied by the index and added to the template's position: index 3 gives 60
    // + 3 * 40 = 180, index 0 stays at 60. Without the flags an empty text is no refusal and keeps
    // the template's own.
    const struct
    {
        int index;
        const char* text;
        bool localise;
        Vector2 position;
        const char* shown;
    } cases[] = {
        {3, "", false, Vector2(50, 180), "template"},
        {0, "plain", false, Vector2(50, 60), "plain"},
        {1, "KEY", true, Vector2(50, 100), "KEY*L*"},
    };
    // Each copy needs its own id, because all of them stay in the manager together and are looked
    // up by it.
    int id = 2105;
    for (const auto& c : cases)
    {
        Kelvane::Widget_Label* copy = ScreenSettings::copyAndFormatLabel(&templateLabel, id, c.index, Vector2(0, 40),
                                                                         c.text, "", false, false, c.localise);
        ASSERT_NE(copy, nullptr);
        manager.addWidget(copy, 1);
        EXPECT_EQ(manager.getWidget(id), copy) << "found under its new id";
        EXPECT_FLOAT_EQ(copy->getWorldPosition2D().x, c.position.x) << c.index;
        EXPECT_FLOAT_EQ(copy->getWorldPosition2D().y, c.position.y) << c.index;
        EXPECT_EQ(copy->mText, c.shown) << c.index;
        ++id;
    }

    Kelvane::Widget_PushButton templateButton(6, Vector2(10, 10), Vector2(50, 20));
    templateButton.mText = "press";
    EXPECT_EQ(ScreenSettings::copyAndFormatButton(&templateButton, 3000, 1, Vector2(5, 0), "", "", "", true, false),
              nullptr);
    // This form takes no index and applies the offset once: 10 + 30 = 40.
    Kelvane::Widget_PushButton* button = ScreenSettings::copyAndFormatButton(&templateButton, 3001, Vector2(30, 0), "", "");
    manager.addWidget(button, 1);
    EXPECT_EQ(manager.getWidget(3001), button);
    EXPECT_FLOAT_EQ(button->getWorldPosition2D().x, 40.0f);
    EXPECT_EQ(button->mText, "press") << "the short form changes no text";
    manager.clearAndDestroyAllWidgets();
}
