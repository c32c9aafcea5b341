// The full-screen alert on the generated content: its text wrapped at the alert's scale, the once-only close,
// the closing fade that starts at once during the opening, and its drawing.
#include <Pondle/Screens/Screen_FullScreenAlert.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Pondle::Screen_FullScreenAlert;

namespace PondleTest
{
    class FullScreenAlertTest : public MenuScreenFixture
    {
    protected:
        // The cast is unchecked, so the screen type pushed here must stay one that is built as a
        // Screen_FullScreenAlert.
        Screen_FullScreenAlert* open(const std::string& text)
        {
            PropertyList properties;
            properties.setValueForKey("Text", Property(text));
            return static_cast<Screen_FullScreenAlert*>(push(Pondle::ST_FULL_SCREEN_ALERT, properties));
        }
        // Looks the label up afresh on whatever screen is on top, so the alert must still be
        // there; a widget 100 of another type gives null.
        Kelvane::Widget_Label* textLabel() const
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(Kelvane::ScreenManager::peekTop(), 100));
        }
    };
}

using PondleTest::FullScreenAlertTest;

TEST_F(FullScreenAlertTest, WrapsItsTextAndSwingsInFromTheSide)
{
    Screen_FullScreenAlert* alert =
        open("This level opens on the first day of spring, when the snow on the hills has melted away.");
    ASSERT_NE(textLabel(), nullptr);
    EXPECT_NE(textLabel()->mText.find('\n'), std::string::npos) << "wrapped into the card";
    EXPECT_GT(alert->textScale(), 0.0f);
    // A frame of zero length applies the opening's first pose without moving time on: turned by
    // -SWING and at half size.
    frames(1, 0.0f);
    EXPECT_NEAR(textLabel()->getLocalAngleZ(), -Screen_FullScreenAlert::SWING, 1e-4f);
    EXPECT_NEAR(textLabel()->getLocalScale2D().x, 0.5f, 1e-4f);
    frames(40);
    EXPECT_NEAR(textLabel()->getLocalAngleZ(), 0.0f, 1e-4f);
    EXPECT_NEAR(textLabel()->getLocalScale2D().x, 1.0f, 1e-4f);
    // The swing animates the widget's own scale, which ends at 1, while the scale the text was
    // wrapped at is kept apart in mTextScale.
    EXPECT_NEAR(textLabel()->mTextScale, alert->textScale(), 1e-4f);
    EXPECT_EQ(textLabel()->mTextColor.a, 255);
}

TEST_F(FullScreenAlertTest, BackTwiceClosesOnceAndBackDuringTheOpeningClosesAtOnce)
{
    Screen_FullScreenAlert* alert = open("Locked");
    // Six frames of 0.02 s put the back press 0.12 s into the opening.
    frames(6, 0.02f);
    alert->backKeyPressed();
    frames(1, 0.01f);
    EXPECT_TRUE(alert->fade().closing());
    EXPECT_GT(alert->fade().eased(), 0.9f) << "the closing fade starts from fully shown";
    // The close is now 0.21 s old (0.01 + 10 * 0.02). No frame runs between reading the timer and
    // the second back, so a changed timer could only come from that press.
    frames(10, 0.02f);
    const float timer = alert->fade().timer();
    alert->backKeyPressed();
    EXPECT_FLOAT_EQ(alert->fade().timer(), timer) << "a second back does not restart the fade";
    // Another 0.4 s lets the fade run out, and the alert leaves the stack.
    frames(20, 0.02f);
    EXPECT_EQ(stackText(), "");
}

TEST_F(FullScreenAlertTest, TheCloseButtonClosesLikeBack)
{
    Screen_FullScreenAlert* alert = open("");
    Kelvane::Widget::WidgetActionRet press;
    press.valBool = true;
    // The widget is passed as null, so the handler has to recognise the button by its id, 200, and
    // the press by valBool.
    alert->handleEvent(200, press, nullptr);
    frames(40);
    EXPECT_EQ(stackText(), "");
}

TEST_F(FullScreenAlertTest, DrawsTheCardOverTheDimmedScreen)
{
    Screen_FullScreenAlert* alert = open("Locked until spring");
    frames(40);
    // On a white background, dimming shows as a drop in the red channel.
    clear(Kelvane::Color(255, 255, 255, 255));
    // Pass 0 must leave the pixel white; the dimming and the card come with pass 1.
    alert->draw(0);
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(255, 255, 255, 255), pixelAt(5, 5)));
    alert->draw(1);
    const Kelvane::Color corner = pixelAt(5, 5);
    const Kelvane::Color card = pixelAt(WIDTH / 2, int(0.45f * HEIGHT) + 40);
    EXPECT_LT(corner.r, 200) << "dimmed";
    EXPECT_FALSE(PondleTest::sameColor(corner, card));
}
