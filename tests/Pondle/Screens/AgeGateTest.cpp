// The age gate on the generated content: the first-run state, the wheel's changes and their sound, the
// confirm that stores the age (making the row when there is none), the back key in and out of boot mode,
// and its drawing.
#include <Pondle/Screens/Screen_AgeGate.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Widgets/Widget_NumberSpinner.h>

#include "MenuScreenBench.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Pondle::Screen_AgeGate;

namespace PondleTest
{
    // The helpers drive the screen by passing handleEvent the id of a widget: 21 is the wheel, 23
    // the confirm button. The tests read the result from label 22, from the enabled state of 23,
    // from the queued screen changes and from the EDOB row of PlayerData.
    class AgeGateScreenTest : public MenuScreenFixture
    {
    protected:
        Screen_AgeGate* open(bool boot)
        {
            PropertyList properties;
            if (boot)
                properties.setValueForKey("BootSet", Property(1));
            return static_cast<Screen_AgeGate*>(push(Pondle::ST_AGE_GATE, properties));
        }
        // Sets the wheel first and then sends the change event with the same value, so the wheel's
        // own selection and the number the screen is told always agree.
        static void turnTo(Screen_AgeGate* gate, int value)
        {
            gate->wheel()->setSelection(value);
            Kelvane::Widget::WidgetActionRet ret;
            ret.valInt = value;
            gate->handleEvent(21, ret, gate->wheel());
        }
        // Goes straight to the screen's handler, so the event arrives even when the button is
        // disabled. That lets a test check the screen's own refusal and not just the greyed
        // button.
        static void confirm(Screen_AgeGate* gate)
        {
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            gate->handleEvent(23, ret, nullptr);
        }
        static std::string ageLabel(Screen_AgeGate* gate)
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(gate, 22))->mText;
        }
        // No test here stores -5, so that result can never be mistaken for a saved age.
        static int storedAge() { return Pondle::SaveKeys::getEventValue(PondleConstants::PDE_EDOB, -5); }
    };
}

using PondleTest::AgeGateScreenTest;

TEST_F(AgeGateScreenTest, FirstRunAsksAndTheWheelEnablesConfirm)
{
    Screen_AgeGate* gate = open(true);
    ASSERT_NE(gate->wheel(), nullptr);
    EXPECT_EQ(game.eventText(0, {"location"}), "page_view location=screen_agegate");
    EXPECT_FALSE(widgetOf(gate, 10)->isVisible()) << "no back button while booting";
    EXPECT_EQ(ageLabel(gate), Kelvane::TextManager::getString("SELECT_AGE"));
    EXPECT_FALSE(widgetOf(gate, 23)->mEnabled);
    // -1 is the wheel's blank entry, which stands for no age chosen.
    EXPECT_EQ(gate->wheel()->getSelectedValue(), -1);
    EXPECT_EQ(widgetOf(gate, 21)->getLayer(), 2);

    turnTo(gate, 13);
    EXPECT_EQ(ageLabel(gate), "13");
    EXPECT_TRUE(widgetOf(gate, 23)->mEnabled);
    // Going back to the blank entry must undo the choice completely: the question returns and
    // confirm is disabled again.
    turnTo(gate, -1);
    EXPECT_EQ(ageLabel(gate), Kelvane::TextManager::getString("SELECT_AGE"));
    EXPECT_FALSE(widgetOf(gate, 23)->mEnabled);
    confirm(gate);
    EXPECT_EQ(storedAge(), 0) << "no age, no write";
    EXPECT_TRUE(messagesWithId(1190).empty());
}

TEST_F(AgeGateScreenTest, ConfirmStoresTheAgeAndGoesToTheHub)
{
    // Both neighbouring ages must take the same path: the value is stored, one message goes out
    // and the same screen follows.
    for (int age : {12, 13})
    {
        SCOPED_TRACE(age);
        // Requests of the previous pass would otherwise add to the count of exactly one message
        // expected below.
        platform.mRequests.clear();
        Screen_AgeGate* gate = open(true);
        turnTo(gate, age);
        confirm(gate);
        EXPECT_EQ(storedAge(), age);
        EXPECT_EQ(messagesWithId(1190).size(), 1u);
        EXPECT_EQ(queueText(), "pop push 526");
        // The queue is compared as a whole text, so the next pass has to start without this pass's
        // pop and push.
        resetScreens();
    }
    // A save database without the row gets one.
    execute("DELETE FROM PlayerData WHERE EventName = 'EDOB'");
    // An update alone would change nothing while the row is absent, so reading 40 back shows that
    // confirming inserted it.
    Screen_AgeGate* gate = open(true);
    turnTo(gate, 40);
    confirm(gate);
    EXPECT_EQ(storedAge(), 40);
}

TEST_F(AgeGateScreenTest, AStoredAgeIsShownAndBackDependsOnBootMode)
{
    execute("UPDATE PlayerData SET EventValue = 120 WHERE EventName = 'EDOB'");
    Screen_AgeGate* gate = open(false);
    // 120 has no entry on the wheel, which stays at -1. The label and the confirm button must
    // therefore follow the stored age and not the wheel's selection.
    EXPECT_EQ(ageLabel(gate), "120");
    EXPECT_TRUE(widgetOf(gate, 23)->mEnabled) << "an age beyond the wheel is still an age";
    EXPECT_EQ(gate->wheel()->getSelectedValue(), -1);
    EXPECT_TRUE(widgetOf(gate, 10)->isVisible());
    gate->backKeyPressed();
    EXPECT_TRUE(gate->mLeaving);
    resetScreens();

    gate = open(true);
    gate->backKeyPressed();
    // The second press shows that boot mode sets no leaving flag: two presses give two messages,
    // and the screen stays.
    gate->backKeyPressed();
    EXPECT_EQ(messagesWithId(1189).size(), 2u) << "every back while booting tells the platform";
    EXPECT_FALSE(gate->mLeaving);
}

// Drawn headless: the backdrop with its multiplied shading, the wheel's frame over it.
TEST_F(AgeGateScreenTest, DrawsTheShadedBackdropAndTheWheel)
{
    Screen_AgeGate* gate = open(true);
    clear(Kelvane::Color(0, 0, 0, 255));
    gate->draw(0);
    // Layer 0 must leave the cleared black untouched; the picture belongs to layer 1.
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 255), pixelAt(4, 4)));
    gate->draw(1);
    const Kelvane::Color open = pixelAt(4, 4);
    // This point lies under the shading and the corner at (4, 4) outside it, so the corner must
    // have the larger channel sum.
    const Kelvane::Color shaded = pixelAt(int(0.15f * WIDTH), int(0.8f * HEIGHT));
    EXPECT_GT(open.r + open.g + open.b, shaded.r + shaded.g + shaded.b);
    EXPECT_FALSE(PondleTest::sameColor(shaded, pixelAt(WIDTH / 2, int(0.42f * HEIGHT)))) << "the wheel";
}

// The question and the chosen age sit on the dark panel, so their ink must be light to be read at all.
TEST_F(AgeGateScreenTest, TheAgeLabelIsLightInkOnTheDarkPanel)
{
    Screen_AgeGate* gate = open(true);
    const Kelvane::Widget* label = widgetOf(gate, 22);
    const Kelvane::Vector2 centre = label->getWorldPosition2D();
    const Kelvane::Vector2 scale = label->getWorldScale2D();
    // Half the label's size on screen, so that centre minus half and centre plus half bound the
    // pixels scanned below.
    const Kelvane::Vector2 half(0.5f * label->mBaseSize.x * scale.x, 0.5f * label->mBaseSize.y * scale.y);
    // -1 puts the question on the label and 42 puts digits there; both texts must be readable.
    for (int age : {-1, 42})
    {
        SCOPED_TRACE(age);
        turnTo(gate, age);
        clear(Kelvane::Color(0, 0, 0, 255));
        gate->draw(1);
        const std::vector<Kelvane::Color> pixels = readPixels();
        int light = 0;
        for (int row = int(centre.y - half.y); row < int(centre.y + half.y); ++row)
            for (int column = int(centre.x - half.x); column < int(centre.x + half.x); ++column)
            {
                const Kelvane::Color& c = pixels[size_t(row * WIDTH + column)];
                // Adds one only if all three channels exceed 200, so a strong colour such as (255,
                // 210, 90) does not pass for light ink.
                light += c.r > 200 && c.g > 200 && c.b > 200;
            }
        EXPECT_GT(light, 30);
    }
}

// Drawn headless on the generated content: the frame lies over the wheel, so its window must let the cells and
// their digits through. The blank entry shows an empty cell between 99 above and 1 below; a chosen age shows
// its digits in the centre cell.
TEST_F(AgeGateScreenTest, TheWheelShowsItsCellsAndDigitsThroughTheFrame)
{
    Screen_AgeGate* gate = open(true);
    const Pondle::Widget_NumberSpinner* wheel = gate->wheel();
    ASSERT_NE(wheel, nullptr);
    const Kelvane::Vector2 centre = wheel->getWorldPosition2D();
    // The padding is taken off the scaled height at both ends before dividing. A wheel 340 high
    // with padding 20 and 3 visible cells gives cells of 100.
    const float cellHeight =
        (wheel->mBaseSize.y * wheel->getWorldScale2D().y - 2.0f * wheel->mPaddingY) / wheel->mVisibleCells;
    const float cellWidth = wheel->mBaseSize.x * wheel->getWorldScale2D().x - 2.0f * wheel->mPaddingX;
    EXPECT_NEAR(wheel->mVerticalOffset, -0.027f * wheel->mBaseSize.y * wheel->getWorldScale2D().y, 1e-3f);
    // The middle of a cell, clear of its outline: where the glyphs are and the cell's face shows around them.
    typedef bool (*PixelTest)(const Kelvane::Color&);
    // Rows grow downwards, so cell -1 is above the centre cell and 1 below it. With a cell height
    // of 100, cell 1 is sampled from 70 to 130 below the shifted centre, and across the middle
    // half of its width.
    const auto countInCell = [&](const std::vector<Kelvane::Color>& pixels, int cell, PixelTest test)
    {
        const int x0 = int(centre.x - 0.25f * cellWidth), x1 = int(centre.x + 0.25f * cellWidth);
        const float y = centre.y + wheel->mVerticalOffset + float(cell) * cellHeight;
        const int y0 = int(y - 0.3f * cellHeight), y1 = int(y + 0.3f * cellHeight);
        int count = 0;
        for (int row = y0; row <= y1; ++row)
            for (int column = x0; column <= x1; ++column)
                count += test(pixels[size_t(row * WIDTH + column)]);
        return count;
    };
    // Dark pixels count as ink, and so would cleared black that nothing covered. The zero expected
    // for the blank cell therefore also demands that its sampled area is filled.
    const PixelTest glyph = [](const Kelvane::Color& c) { return c.r + c.g + c.b < 180; };
    // Blue must be strong and well ahead of red: (40, 120, 200) passes, while black and grey fail.
    const PixelTest face = [](const Kelvane::Color& c) { return c.b > 150 && c.b > c.r + 60; };
    const auto drawn = [&]
    {
        clear(Kelvane::Color(0, 0, 0, 255));
        gate->draw(1);
        return readPixels();
    };

    // Taken before any turn, while the wheel still rests on its blank entry.
    std::vector<Kelvane::Color> pixels = drawn();
    for (int cell : {-1, 0, 1})
    {
        SCOPED_TRACE(cell);
        EXPECT_GT(countInCell(pixels, cell, face), 0) << "the cell's face shows";
    }
    EXPECT_EQ(countInCell(pixels, 0, glyph), 0) << "the blank entry has no digits";
    EXPECT_GT(countInCell(pixels, -1, glyph), 0) << "99 above the blank";
    EXPECT_GT(countInCell(pixels, 1, glyph), 0) << "1 below the blank";

    turnTo(gate, 13);
    // The earlier pixels are a copy of the old picture, so the turned wheel has to be drawn and
    // read again.
    pixels = drawn();
    EXPECT_GT(countInCell(pixels, 0, glyph), 8) << "the chosen age's digits";
    EXPECT_GT(countInCell(pixels, 0, face), 0);
}
