// The profile page on the generated content: the entries the platform's answers reveal, the log-out that fades
// and shrinks its entries while the ones below close up, the switches' rows, and its drawing.
#include <Pondle/Screens/Screen_SettingsProfile.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Pondle::GameSettings;
using Pondle::Screen_SettingsProfile;

namespace PondleTest
{
    class SettingsProfileTest : public MenuScreenFixture
    {
    protected:
        // The cast is unchecked: the id must load a Screen_SettingsProfile. Platform answers and
        // settings have to be in place before this call, because the page sends its requests while
        // it opens.
        Screen_SettingsProfile* open()
        {
            return static_cast<Screen_SettingsProfile*>(push(Pondle::ST_SETTINGS_PROFILE));
        }
        // Calls the page's handler directly, without a touch. For a toggle, the widget's own state
        // and the action's value are set alike first, so the handler sees the same answer
        // whichever it reads; a plain button has only the action's value.
        static void press(Screen_SettingsProfile* profile, int id, bool on = true)
        {
            if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(profile, id)))
                toggle->mOn = on;
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = on;
            profile->handleEvent(id, ret, nullptr);
        }
        static float yOf(Screen_SettingsProfile* profile, int id) { return widgetOf(profile, id)->getLocalPosition2D().y; }
    };
}

using PondleTest::SettingsProfileTest;

TEST_F(SettingsProfileTest, AnswersRevealTheirEntriesOnly)
{
    platform.mFacebookLoggedIn = 1;
    platform.mCloudAvailable = 1;
    GameSettings::setAllowFacebookPublishing(-1);
    GameSettings::setCloudSyncSetting(true);
    Screen_SettingsProfile* profile = open();
    // Taken straight after opening, before a frame has run; the comparison checks the order of the
    // requests as well as their ids.
    const std::vector<int> asked = platform.requestIds();
    EXPECT_EQ(asked, (std::vector<int>{1098, 1099, 1007, 1070, 1071, 1062}));
    // A timer of 0 marks an entry that is shown and at rest, -1 one that is hidden. Entry 139
    // stays hidden here although the log-in flag is set, because publishing is -1; the log-out
    // test opens with 1 and finds it at 0.
    const struct
    {
        int id;
        float timer;
    } expected[] = {{110, 0.0f}, {120, 0.0f}, {125, -1.0f}, {129, 0.0f}, {139, -1.0f}};
    ASSERT_EQ(profile->entries().size(), 5u);
    for (const auto& e : expected)
    {
        EXPECT_EQ(profile->entryOf(e.id)->timer, e.timer) << e.id;
        EXPECT_EQ(widgetOf(profile, e.id)->isVisible(), e.timer == 0.0f) << e.id;
    }
    EXPECT_TRUE(dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(profile, 130))->mOn);
    EXPECT_FALSE(widgetOf(profile, 1000)->isVisible());
    EXPECT_FALSE(widgetOf(profile, 1001)->isVisible());
    // The hidden micro-blog entry takes no room: the cloud entry follows the log-out directly.
    const float logoutRoom = 0.5f * widgetOf(profile, 120)->getSize().y + 0.01f * float(HEIGHT);
    const float cloudRoom = 0.5f * widgetOf(profile, 129)->getSize().y + 0.01f * float(HEIGHT);
    // Positions are centres, so neighbours lie half of each height apart plus a margin of 0.01 of
    // the screen height for each. With heights 40 and 60 on a screen 480 high that is 20 + 4.8 +
    // 30 + 4.8 = 59.6.
    EXPECT_NEAR(yOf(profile, 129) - yOf(profile, 120), logoutRoom + cloudRoom, 0.01f);
}

TEST_F(SettingsProfileTest, LogOutFadesShrinksAndClosesUp)
{
    platform.mFacebookLoggedIn = 1;
    platform.mCloudAvailable = 1;
    GameSettings::setAllowFacebookPublishing(1);
    Screen_SettingsProfile* profile = open();
    ASSERT_EQ(profile->entryOf(139)->timer, 0.0f);
    const float cloudBefore = yOf(profile, 129);
    const float resetY = yOf(profile, 110);
    press(profile, 120);
    EXPECT_EQ(messagesWithId(1073).size(), 1u);
    // The setting drops to -1 in the press itself; no frame has run yet.
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1);

    frames(15, 1.0f / 60.0f); // a quarter second: fading, full size
    auto* logout = dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(profile, 120));
    EXPECT_FALSE(logout->mEnabled);
    // The button is disabled by now, so the fade is read from its disabled colour. Half of 255 is
    // about 127, so the bounds 100 and 155 accept a fade that is half done after 0.25 s.
    EXPECT_GT(logout->mDisabledColor.a, 100);
    EXPECT_LT(logout->mDisabledColor.a, 155);
    EXPECT_FLOAT_EQ(logout->getLocalScale2D().x, 1.0f);
    frames(30, 1.0f / 60.0f); // three quarters: faded out, shrinking
    EXPECT_EQ(logout->mDisabledColor.a, 0);
    EXPECT_GT(logout->getLocalScale2D().x, 0.0f);
    EXPECT_LT(logout->getLocalScale2D().x, 1.0f);
    // 65 frames in all, about 1.08 s, which leaves a few frames to spare after a one-second
    // log-out.
    frames(20, 1.0f / 60.0f);
    EXPECT_TRUE(profile->entryOf(120)->gone);
    EXPECT_EQ(logout->getLocalScale2D().x, 0.0f);
    EXPECT_LT(yOf(profile, 129), cloudBefore) << "the cloud entry moved up into the free room";
    const float resetRoom = 0.5f * widgetOf(profile, 110)->getSize().y + 0.01f * float(HEIGHT);
    const float cloudRoom = 0.5f * widgetOf(profile, 129)->getSize().y + 0.01f * float(HEIGHT);
    // With the log-out gone, the cloud entry stands directly below the reset entry, whose place
    // was noted before the press.
    EXPECT_NEAR(yOf(profile, 129), resetY + resetRoom + cloudRoom, 0.01f);
    // A later log-in answer does not bring a gone entry back.
    profile->messageRx([] {
        // Built in a lambda called on the spot, since the value must be set on a named message
        // before it is passed on. 1071 is also among the ids requested on opening.
        Kelvane::Message message(16, 1071);
        message.setValueForKey("isLoggedIn", Kelvane::Property(1));
        return message;
    }());
    EXPECT_TRUE(profile->entryOf(120)->gone);
    EXPECT_EQ(logout->getLocalScale2D().x, 0.0f);
}

TEST_F(SettingsProfileTest, SwitchesWriteTheirSettings)
{
    platform.mFacebookLoggedIn = 1;
    platform.mCloudAvailable = 1;
    GameSettings::setAllowFacebookPublishing(0);
    Screen_SettingsProfile* profile = open();
    press(profile, 130, true);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ(settingsValue("CloudSync"), "1");
    // Changed behind the open page, which was built with 0, so the press has to start from the
    // current setting.
    GameSettings::setAllowFacebookPublishing(-1);
    press(profile, 140, true);
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), 1) << "from -1 it becomes 1";
    press(profile, 140, false);
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), 0);
    profile->backKeyPressed();
    profile->backKeyPressed();
    // Two back presses queue one way out: the second adds nothing. 535 is pushed first, so 534
    // ends up above it.
    EXPECT_EQ(queueText(), "pop push 535 push 534");
    frames(60);
    // Counted after a further 60 frames, so a message sent again during them would fail the test.
    EXPECT_EQ(messagesWithId(1097).size(), 1u);
}

// Drawn headless: the reset entry shows, the hidden ones leave their place empty.
TEST_F(SettingsProfileTest, DrawsOnlyTheShownEntries)
{
    Screen_SettingsProfile* profile = open();
    clear(Kelvane::Color(0, 0, 0, 255));
    profile->draw(1);
    // Sampled left of the centre on the entry's middle line. The cleared black sums to 0, so a sum
    // above 60 means something was drawn there.
    const Kelvane::Color reset = pixelAt(WIDTH / 2 - 85, int(yOf(profile, 110)));
    EXPECT_GT(reset.r + reset.g + reset.b, 60) << "the reset button";
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 255), pixelAt(WIDTH / 2, int(0.55f * HEIGHT))))
        << "no cloud entry without the cloud";
}
