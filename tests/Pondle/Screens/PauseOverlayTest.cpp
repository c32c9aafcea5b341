// The pause overlay over a live level of the game's own content: it pauses and resumes the level, its
// switches write their rows, skip offers the hint once and then loads the next level, the layout follows the
// kind of level, and it draws over the level.
#include <Pondle/Screens/Screen_MenuOverlay.h>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>

#include "MenuScreenBench.h"

using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_MenuOverlay;

namespace PondleTest
{
    // Stacks the pause overlay on a running level and feeds it button events directly. Tests that
    // need the level call playLevel before pauseOverlay, so that the overlay has a game beneath it
    // to pause; layout tests can do without one.
    class PauseOverlayTest : public MenuScreenFixture
    {
    protected:
        void SetUp() override
        {
            MenuScreenFixture::SetUp();
            // These settings are static and the skip test moves them on to the next level, so they
            // are written afresh for each test. Index 1 is the second level of the pack, which
            // matches varore_02.
            GameSettings::currentLevelPackName = "LP_VARORE";
            GameSettings::currentLevelPackIndex = 0;
            GameSettings::currentLevelIndex = 1;
            GameSettings::currentStoryline = 1000;
            GameSettings::currentLevelName = "varore_02";
            GameSettings::currentLevelIsBonus = false;
            GameSettings::currentLevelIsSecret = false;
            GameSettings::currentLevelIsLOTW = false;
        }

        /// The level varore_02 loaded in a gameplay screen at the bottom of the stack, played for a second.
        Pondle::Screen_Game* playLevel()
        {
            auto* game = new Pondle::Screen_Game_PondleStory();
            game->mResultsPortalWanted = false;
            PropertyList properties;
            properties.setValueForKey("Level", Property("/Pondle/Levels/Pondle/varore_02.png"));
            game->loadPropertyList(properties);
            // The screen goes straight onto the stack rather than through the queue of screen
            // changes, so it has to be entered by hand first.
            game->enter();
            ScreenManager::mScreenStack.push_back(game);
            frames(60);
            return game;
        }
        // The defaults describe an ordinary level. Both properties are passed in every case, and
        // they help to choose the layout.
        Screen_MenuOverlay* pauseOverlay(int isBonus = 0, int isSecret = 0)
        {
            PropertyList properties;
            properties.setValueForKey("IsBonus", Property(isBonus));
            properties.setValueForKey("IsSecret", Property(isSecret));
            return static_cast<Screen_MenuOverlay*>(push(Pondle::ST_MENU_OVERLAY, properties));
        }
        // The event goes directly to the overlay and the widget sees no touch, so a switch has to
        // be flipped here beforehand for the handler to find it in its new state. For a plain
        // button the cast gives null and the flip is skipped.
        static void press(Kelvane::GameScreen* overlay, int id)
        {
            if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(overlay, id)))
                toggle->mOn = !toggle->mOn;
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            static_cast<Screen_MenuOverlay*>(overlay)->handleEvent(id, ret, nullptr);
        }
        // Joins the newest events, oldest first, with " | " between them. A key that an event
        // lacks is still printed with nothing after the equals sign, so every entry lists the same
        // keys.
        std::string lastEvents(size_t count, const std::vector<std::string>& keys) const
        {
            std::string text;
            // The minimum keeps the unsigned subtraction from wrapping round when fewer events
            // were logged than asked for; then all of them are printed.
            for (size_t i = game.events.size() - std::min(count, game.events.size()); i < game.events.size(); ++i)
                text += (text.empty() ? "" : " | ") + game.eventText(i, keys);
            return text;
        }
    };
}

using PondleTest::PauseOverlayTest;

TEST_F(PauseOverlayTest, PausesTheLevelAndResumeContinuesIt)
{
    Pondle::Screen_Game* level = playLevel();
    ASSERT_TRUE(level->finishedLoading());
    Screen_MenuOverlay* overlay = pauseOverlay();
    EXPECT_TRUE(level->mPaused);
    // The overlay's screen type is logged as a positive number when it opens and as a negative one
    // once it has gone.
    EXPECT_EQ(game.ads.back(), int(Pondle::ST_MENU_OVERLAY));
    auto* title = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(overlay, 100));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mText, Screen_MenuOverlay::levelTitle(false));
    EXPECT_NE(title->mText.find(": "), std::string::npos) << title->mText;

    // Exact equality is fair for this float because a paused level adds nothing to it, however
    // many frames run.
    const float pausedAt = level->mPlayTime;
    frames(30);
    EXPECT_FLOAT_EQ(level->mPlayTime, pausedAt) << "the level stands still under the overlay";

    // Resume and the back key arrive within the same frame. Together they must remove one screen,
    // or the level itself would leave the stack as well.
    press(overlay, 500);
    overlay->backKeyPressed();
    frames(1);
    EXPECT_EQ(stackText(), "518");
    EXPECT_FALSE(level->mPaused);
    frames(30);
    EXPECT_GT(level->mPlayTime, pausedAt);
    EXPECT_EQ(lastEvents(1, {"button_pressed", "from_location", "to_location"}),
              "navigation_action button_pressed=back from_location=screen_pause to_location=screen_game");
    EXPECT_EQ(game.ads.back(), -int(Pondle::ST_MENU_OVERLAY));
}

TEST_F(PauseOverlayTest, SwitchesWriteTheirRowsAndMusicWaitsForPlay)
{
    playLevel();
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    // Set before the overlay is made, because the music switch takes its first position from this
    // setting.
    GameSettings::musicOn = true;
    sound->setSoundVolume(1.0f);
    Screen_MenuOverlay* overlay = pauseOverlay();
    auto* music = dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(overlay, 111));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->mOn);

    press(overlay, 111);
    EXPECT_FALSE(GameSettings::musicOn);
    EXPECT_EQ(sound->mMusicVolume, 0.0f);
    EXPECT_EQ(settingsValue("MusicOn"), "0");
    // Switching back on restores a music volume of 0.5 and writes the row at once, but starts no
    // track while the level is paused.
    press(overlay, 111);
    EXPECT_TRUE(GameSettings::musicOn);
    EXPECT_FLOAT_EQ(sound->mMusicVolume, 0.5f);
    EXPECT_EQ(settingsValue("MusicOn"), "1");
    EXPECT_FALSE(sound->isMusicPlaying()) << "music waits for play to resume";
    press(overlay, 110);
    EXPECT_EQ(settingsValue("AudioOn"), "0");
    EXPECT_FALSE(GameSettings::soundOn);
    // One event is logged for each press, in the order of the presses.
    EXPECT_EQ(lastEvents(3, {"type"}), "game_action type=music_off | game_action type=music_on | game_action type=audio_off");
}

TEST_F(PauseOverlayTest, SkipOffersTheHintOnceThenLoadsTheNextLevel)
{
    Pondle::Screen_Game* level = playLevel();
    Screen_MenuOverlay* overlay = pauseOverlay();
    press(overlay, 503);
    // The first press just queues the hint screen: the overlay stays and the level is not changed
    // yet.
    EXPECT_EQ(queueText(), "push 552") << "a level without three stars or hints offers the hint first";
    frames(1);
    // Closes the hint screen without using it. The stack is then the game with the overlay on top,
    // as before, so the next press shows what a refused offer leads to.
    ScreenManager::popScreen(true);
    ScreenManager::commitScreenChanges();
    frames(1);
    EXPECT_EQ(stackText(), "518 529");

    // The second press changes the settings immediately and gives the same game screen a new level
    // path, rather than stacking another game.
    press(overlay, 503);
    EXPECT_EQ(GameSettings::currentLevelName, "varore_03");
    EXPECT_NE(level->mLevelPath.find("varore_03"), std::string::npos) << level->mLevelPath;
    // Levels are counted from 1 in the events: the level at index 1 is logged as 2 when skipped,
    // and the one started after it as 3.
    EXPECT_EQ(lastEvents(3, {"button_pressed", "to_location", "action", "level"}),
              "navigation_action button_pressed=skiplevel to_location=screen_game action= level= | "
              "game_action button_pressed= to_location= action=skip level=2 | "
              "game_action button_pressed= to_location= action=game_start level=3");
    // Called before a frame has had the chance to take the overlay away. Had it counted again, the
    // level would have moved on past varore_03.
    overlay->skipLevel();
    frames(1);
    EXPECT_EQ(stackText(), "518");
    EXPECT_EQ(GameSettings::currentLevelName, "varore_03") << "one skip per overlay";
    EXPECT_TRUE(level->finishedLoading());
}

TEST_F(PauseOverlayTest, LayoutFollowsTheKindOfLevel)
{
    struct Case
    {
        int isBonus, isSecret, storyline;
        bool lotw, challenge;
        const char* layout;
    };
    // Several rows set more than one flag, to pin which kind wins. Secret beats bonus in the third
    // row, level of the week beats challenge in the fourth, and challenge beats bonus in the
    // second. The last row shows that storyline 1001 by itself still gets the ordinary layout.
    const Case cases[] = {
        {1, 0, 1000, false, false, Screen_MenuOverlay::BONUS_LAYOUT_PATH},
        {1, 0, 1001, false, true, Screen_MenuOverlay::CHALLENGES_LAYOUT_PATH},
        {1, 1, 1001, false, false, Screen_MenuOverlay::SECRET_LAYOUT_PATH},
        {0, 0, 1000, true, true, Screen_MenuOverlay::LEVEL_OF_THE_WEEK_LAYOUT_PATH},
        {0, 0, 1001, false, false, Screen_MenuOverlay::LAYOUT_PATH},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        GameSettings::currentStoryline = c.storyline;
        GameSettings::currentLevelIsLOTW = c.lotw;
        GameSettings::currentLevelIsChallenge = c.challenge;
        // The overlay is never entered or pushed here; the layout path follows from the properties
        // and the settings alone.
        Screen_MenuOverlay overlay;
        PropertyList properties;
        properties.setValueForKey("IsBonus", Property(c.isBonus));
        properties.setValueForKey("IsSecret", Property(c.isSecret));
        overlay.loadPropertyList(properties);
        EXPECT_EQ(overlay.layoutPath(), c.layout);
    }
}

TEST_F(PauseOverlayTest, ChallengeLevelsHideSkipAndCloseUpTheButtons)
{
    GameSettings::currentLevelIsChallenge = true;
    GameSettings::currentLevelChallengeID = -1;
    // The challenge flag must be set by now, since the buttons are arranged while the overlay is
    // being entered. No level is running beneath it.
    Screen_MenuOverlay* overlay = pauseOverlay();
    EXPECT_FALSE(widgetOf(overlay, 503)->isVisible());
    // The hub button takes the midpoint towards the hidden skip button.
    EXPECT_NEAR(widgetOf(overlay, 502)->getLocalPosition2D().y, 0.73f * float(HEIGHT), 0.5f);
    EXPECT_TRUE(widgetOf(overlay, 505)->isVisible());
}

// Drawn headless over the level: the dimmed level, the panel and its buttons.
TEST_F(PauseOverlayTest, DrawsOverTheLevel)
{
    Pondle::Screen_Game* level = playLevel();
    Screen_MenuOverlay* overlay = pauseOverlay();
    // Adds up the three colour channels, so the result runs from 0 to 765.
    const auto brightness = [this](int x, int y) {
        const Kelvane::Color c = pixelAt(x, y);
        return c.r + c.g + c.b;
    };
    clear(Kelvane::Color(0, 0, 0, 255));
    // Depth is cleared along with colour, so that values left by earlier drawing cannot hide parts
    // of the level.
    Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
    level->draw(0);
    level->draw(1);
    // Both samples are taken before the overlay is drawn, because it paints into the same buffer.
    // The first lies near the edge, clear of the buttons, and the second where the resume button
    // will be.
    const int open = brightness(WIDTH / 2, 20);
    const Kelvane::Color underButton = pixelAt(WIDTH / 2, int(0.48f * HEIGHT));
    // A black spot could not get any darker, so the dimming check below means something only if
    // the level is bright enough here.
    ASSERT_GT(open, 60) << "the level shows";
    overlay->draw(0);
    overlay->draw(1);
    EXPECT_LT(brightness(WIDTH / 2, 20), open) << "the level is dimmed";
    EXPECT_FALSE(PondleTest::sameColor(underButton, pixelAt(WIDTH / 2, int(0.48f * HEIGHT)))) << "the resume button";
}
