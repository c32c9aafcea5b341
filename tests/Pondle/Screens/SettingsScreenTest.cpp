// The settings page over its backdrop on the generated content: the requests of its set-up and the platform's
// answers, the switches and the rows they write, the posting buttons, back, and its drawing.
#include <Pondle/Screens/Screen_Settings.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Pondle::GameSettings;

namespace PondleTest
{
    // The fixture opens the settings page over its backdrop and drives it by widget id, handing
    // events straight to handleEvent instead of going through touches. The tests then read what
    // came out: platform requests, GameSettings and its stored rows, volumes, logged events,
    // queued navigation and pixels. The lookups visible, toggle and caption search the screen on
    // top of the stack, so they need open() first and the page still on top.
    class SettingsScreenTest : public MenuScreenFixture
    {
    protected:
        // The backdrop is pushed first so that it lies under the page. The cast is unchecked and
        // relies on push returning the screen it made for ST_SETTINGS.
        Pondle::Screen_Settings* open()
        {
            push(Pondle::ST_SETTINGS_BACKGROUND);
            return static_cast<Pondle::Screen_Settings*>(push(Pondle::ST_SETTINGS));
        }
        // Also serves for plain buttons such as 124 and 126: the cast to a toggle then gives null,
        // no state is set, and just the event is sent.
        static void flip(Kelvane::GameScreen* screen, int id, bool on)
        {
            // A switch flips itself before it reports its new state.
            if (auto* widget = dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(screen, id)))
                widget->mOn = on;
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = on;
            static_cast<Pondle::Screen_Settings*>(screen)->handleEvent(id, ret, widgetOf(screen, id));
        }
        bool visible(int id) const { return widgetOf(Kelvane::ScreenManager::peekTop(), id)->isVisible(); }
        // Null when the widget under this id is not a toggle, so an id of another kind must not be
        // dereferenced.
        Kelvane::Widget_Toggle* toggle(int id) const
        {
            return dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(Kelvane::ScreenManager::peekTop(), id));
        }
        Kelvane::Widget_Label* caption(int id) const
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(Kelvane::ScreenManager::peekTop(), id));
        }
    };
}

using PondleTest::SettingsScreenTest;

TEST_F(SettingsScreenTest, SetUpAsksThePlatformAndShowsItsAnswers)
{
    // One row: the platform's login answer and the stored posting choice, then the expected
    // visibility of 124 (on), 125 (off) and 126 (logout).
    struct Case
    {
        int loggedIn;
        int posting;
        bool on, off, logout;
    };
    // Posting 1 shows 124, 0 shows 125 and -1 shows neither. The last row keeps posting at 1 but
    // is logged out, which must hide all three.
    const Case cases[] = {{1, 1, true, false, true},
                          {1, 0, false, true, true},
                          {1, -1, false, false, true},
                          {0, 1, false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "logged in " << c.loggedIn << ", posting " << c.posting);
        // The request list is emptied for each row, and the answers and settings are put in place
        // before open(), because the page asks and reads them during its set-up.
        platform.mRequests.clear();
        platform.mFacebookLoggedIn = c.loggedIn;
        platform.mCloudAvailable = 1;
        GameSettings::setAllowFacebookPublishing(c.posting);
        GameSettings::setCloudSyncSetting(true);
        open();
        const std::vector<int> asked = platform.requestIds();
        // Comparing whole vectors checks the order as well as the ids. The list is the same for
        // each row, so being logged out must not shorten it.
        const std::vector<int> expected = {1007, 1098, 1099, 1070, 1071};
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(visible(124), c.on);
        EXPECT_EQ(visible(125), c.off);
        EXPECT_EQ(visible(126), c.logout);
        EXPECT_FALSE(visible(127));
        EXPECT_TRUE(toggle(112)->mOn);
        // A caption's id is its switch's id plus 200: 112 goes with 312, as 110 does with 310 and
        // 111 with 311.
        EXPECT_EQ(caption(312)->mText, Kelvane::TextManager::getString("ON"));
        resetScreens();
    }
    // An unavailable cloud leaves the switch as the layout made it, and its caption says so.
    GameSettings::setCloudSyncSetting(true);
    // The stored setting is still true here, so an OFF can come only from the platform's answer.
    platform.mCloudAvailable = 0;
    open();
    EXPECT_FALSE(toggle(112)->mOn);
    EXPECT_EQ(caption(312)->mText, Kelvane::TextManager::getString("OFF"));
}

TEST_F(SettingsScreenTest, SwitchesWriteTheirRowsAndVolumes)
{
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    // The volumes are set before the page opens, and the switches must agree with them: 1.0 has
    // 110 on, 0.0 has 111 off.
    sound->setSoundVolume(1.0f);
    sound->setMusicVolume(0.0f);
    Kelvane::GameScreen* settings = open();
    EXPECT_TRUE(toggle(110)->mOn);
    EXPECT_FALSE(toggle(111)->mOn);

    // One flip has to reach the volume, the GameSettings flag, the stored row and the caption, so
    // each is checked separately.
    flip(settings, 110, false);
    EXPECT_EQ(sound->mSoundVolume, 0.0f);
    EXPECT_FALSE(GameSettings::soundOn);
    EXPECT_EQ(settingsValue("AudioOn"), "0");
    EXPECT_FALSE(toggle(110)->mOn);
    EXPECT_EQ(caption(310)->mText, Kelvane::TextManager::getString("OFF"));
    // The caption changes sides with its state: left for off, right for on.
    EXPECT_EQ(caption(310)->mHAlign, Kelvane::Widget_Label::HA_LEFT);

    flip(settings, 111, true);
    // Switching music on gives half volume, not full. It stood at 0.0 before, so the 0.5 comes
    // from the switch.
    EXPECT_FLOAT_EQ(sound->mMusicVolume, 0.5f);
    EXPECT_TRUE(GameSettings::musicOn);
    EXPECT_EQ(settingsValue("MusicOn"), "1");
    EXPECT_EQ(caption(311)->mHAlign, Kelvane::Widget_Label::HA_RIGHT);
    flip(settings, 111, false);
    EXPECT_EQ(sound->mMusicVolume, 0.0f);
    EXPECT_EQ(settingsValue("MusicOn"), "0");
    EXPECT_FALSE(sound->isMusicPlaying());

    // The three flips logged the last three events, so counting back from the end skips whatever
    // opening the page logged. With one page view before them the size is 4 and first is 1. The
    // subtraction is unsigned and needs at least three events.
    const size_t first = game.events.size() - 3;
    EXPECT_EQ(game.eventText(first, {"context", "action", "type"}), "game_action context=settings action=change type=audio_off");
    EXPECT_EQ(game.eventText(first + 1, {"type"}), "game_action type=music_on");
    EXPECT_EQ(game.eventText(first + 2, {"type"}), "game_action type=music_off");
    EXPECT_EQ(game.eventText(0, {"location"}), "page_view location=screen_settings");
}

TEST_F(SettingsScreenTest, CloudSwitchSyncsNowAndWhenLeaving)
{
    Kelvane::GameScreen* settings = open();
    flip(settings, 112, true);
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    // The flip itself syncs once, before the page is left.
    EXPECT_EQ(game.cloudSyncs, 1);
    EXPECT_EQ(caption(312)->mText, Kelvane::TextManager::getString("ON"));
    settings->backKeyPressed();
    // The second press must add nothing: the queue still holds one double pop, for the page and
    // its backdrop, and one push.
    settings->backKeyPressed();
    EXPECT_EQ(queueText(), "pop*2 push 526");
    // The frames let the queued navigation run. The count of 1097 covers the whole test, so
    // neither the flip nor the second press may send another.
    frames(60);
    EXPECT_EQ(messagesWithId(1097).size(), 1u) << "the cloud is fetched when the page goes";
}

TEST_F(SettingsScreenTest, LogOutHidesEveryPostingButton)
{
    platform.mFacebookLoggedIn = 1;
    GameSettings::setAllowFacebookPublishing(1);
    Kelvane::GameScreen* settings = open();
    // Pressing 124 takes posting from 1 to 0, and 125 appears in its place.
    flip(settings, 124, true);
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), 0);
    EXPECT_TRUE(visible(125));
    flip(settings, 126, true);
    EXPECT_EQ(messagesWithId(1073).size(), 1u);
    // Logging out stores -1 rather than 0, because 0 would still show 125.
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1);
    EXPECT_FALSE(visible(124));
    EXPECT_FALSE(visible(125));
    EXPECT_FALSE(visible(126));
}

// Drawn headless over the backdrop: the backdrop's shading multiplies the picture, the page draws on top.
TEST_F(SettingsScreenTest, DrawsThePageOverItsShadedBackdrop)
{
    Kelvane::GameScreen* settings = open();
    // open() returns just the page, so the backdrop is looked up by its id.
    Kelvane::GameScreen* backdrop = Kelvane::ScreenManager::getScreenWithName(Pondle::ST_SETTINGS_BACKGROUND);
    clear(Kelvane::Color(0, 0, 0, 255));
    backdrop->draw(0);
    settings->draw(0);
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 255), pixelAt(WIDTH / 2, HEIGHT / 2))) << "layer 0 is empty";
    backdrop->draw(1);
    // From here on `open` is a colour and hides the helper of that name. This corner pixel lies
    // outside the shading, the next one inside it.
    const Kelvane::Color open = pixelAt(4, HEIGHT - 4);
    const Kelvane::Color shaded = pixelAt(24, HEIGHT / 2);
    // The channel sums serve as brightness: multiplying by a shade can lower a channel but not
    // raise it.
    EXPECT_GT(open.r + open.g + open.b, shaded.r + shaded.g + shaded.b) << "the shading darkens the picture";
    // The page's layer 1 comes after the backdrop's, or the shading would darken the page too.
    settings->draw(1);
    EXPECT_FALSE(PondleTest::sameColor(shaded, pixelAt(WIDTH / 2, int(0.56f * HEIGHT)))) << "the languages button";
}
