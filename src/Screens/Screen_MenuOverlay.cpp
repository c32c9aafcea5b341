/*
 * Pauses the level and offers the ways out of it: resume, level list, hub, collectibles or skip.
 * loadPropertyList() has to run before enter(), since its flags choose the layout that _buildUI()
 * loads; the title, captions and button positions are set once that load reports back. Button
 * presses reach handleEvent(), which passes them on to the route methods. Those routes read and
 * change the static state in GameSettings, so the order of their resets and screen changes
 * matters. mLeaving keeps skipLevel() and backKeyPressed() from changing screens twice.
 */
#include <Pondle/Screens/VoiceController.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>
#include <Pondle/Screens/Screen_MenuOverlay.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/AudioSwitches.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_MenuOverlay::LAYOUT_PATH = "/Pondle/Data/SN_MenuOverlay.xml";
    const char* const Screen_MenuOverlay::BONUS_LAYOUT_PATH = "/Pondle/Data/SN_MenuOverlay_Bonus.xml";
    const char* const Screen_MenuOverlay::SECRET_LAYOUT_PATH = "/Pondle/Data/SN_MenuOverlay_Secret.xml";
    const char* const Screen_MenuOverlay::LEVEL_OF_THE_WEEK_LAYOUT_PATH = "/Pondle/Data/SN_MenuOverlay_LOTW.xml";
    const char* const Screen_MenuOverlay::CHALLENGES_LAYOUT_PATH = "/Pondle/Data/SN_MenuOverlay_Challenges.xml";

    namespace
    {
        // These ids must match the layouts. Resume, levels, hub and skip must also stay
        // consecutive, because _closeUpButtons() counts from 500 to 502 and looks at id + 1 for
        // the neighbour.
        enum OverlayWidget
        {
            TITLE = 100,
            RESUME_BUTTON = 500,
            LEVELS_BUTTON = 501,
            HUB_BUTTON = 502,
            SKIP_BUTTON = 503,
            COLLECTIBLES_BUTTON = 504,
            CHALLENGE_TEXT = 505
        };

        const char* const kLocation = "screen_pause";
        const char* const kBonusChallengePack = "LP_BONUS_VEXO";
        // The language whose colon takes a space on both sides.
        const int kSpacedColonLanguage = 3;

        std::string packForAnalytics()
        {
            return GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex, GameSettings::currentLevelPackIndex,
                                                           GameSettings::currentStoryline, GameSettings::currentLevelIsBonus);
        }

        // Does nothing if the widget is missing or is not a push button. The text is assigned
        // directly to the member, so the font has to be fitted again by hand afterwards.
        void setCaption(Kelvane::WidgetManager* widgets, int id, const char* key)
        {
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(widgets->getWidget(id)))
            {
                button->mText = Kelvane::TextManager::getString(key);
                button->_resizeFont();
            }
        }
    }

    Screen_MenuOverlay::Screen_MenuOverlay() : RWScreen(ST_MENU_OVERLAY), mIsBonus(false), mIsSecret(false)
    {
    }

    // A key that is absent leaves its flag as it was, and any value other than 1 clears it.
    void Screen_MenuOverlay::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (properties.keyExists("IsBonus"))
            mIsBonus = properties.getValueForKey("IsBonus")->asInt() == 1;
        if (properties.keyExists("IsSecret"))
            mIsSecret = properties.getValueForKey("IsSecret")->asInt() == 1;
    }

    // The first match wins, so the order is the priority. A bonus level gets its own layout in
    // storyline 1000 only; in 1002 it falls through to the secret, level-of-the-week, challenge
    // and plain cases in turn.
    std::string Screen_MenuOverlay::layoutPath() const
    {
        if (mIsBonus && GameSettings::currentStoryline == 1000)
            return BONUS_LAYOUT_PATH;
        if (mIsSecret)
            return SECRET_LAYOUT_PATH;
        if (GameSettings::currentLevelIsLOTW)
            return LEVEL_OF_THE_WEEK_LAYOUT_PATH;
        if (GameSettings::currentLevelIsChallenge)
            return CHALLENGES_LAYOUT_PATH;
        return LAYOUT_PATH;
    }

    void Screen_MenuOverlay::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView(kLocation));
        _buildUI();
        _showAds();
        _pauseLevel(true);
        // Repeated in _finishedLoadingWidgets(), so the switches show the right state whether the
        // widgets are built during _buildUI() or only later.
        AudioSwitches::showStates(mWidgetManager, AudioSwitches::PAUSE_OVERLAY);
    }

    // Undoes what enter() did to the level and the ads. Most routes have hidden the ads already by
    // then, so hideAds() can be called twice for one visit.
    void Screen_MenuOverlay::exit()
    {
        _pauseLevel(false);
        _hideAds();
    }

    void Screen_MenuOverlay::regainedTop()
    {
        // Needed after the hints screen, since _offerHintOrSkip() hides the ads before it pushes
        // that screen on top.
        _showAds();
    }

    void Screen_MenuOverlay::_pauseLevel(bool paused)
    {
        // Either screen may be absent, and a missing one is passed over. Both get the same state,
        // so that neither runs on under the overlay.
        for (unsigned int id : {static_cast<unsigned int>(ST_GAME), static_cast<unsigned int>(ST_RESULTS_PORTAL)})
            if (Kelvane::GameScreen* screen = Kelvane::ScreenManager::getScreenWithName(id))
                screen->pause(paused);
    }

    void Screen_MenuOverlay::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            layoutPath(), mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_MenuOverlay::_finishedLoadingWidgets));
    }

    // Joins the level's shorthand and its name with a colon. A shorthand of 1-2 and the name
    // Bridge give "1-2: Bridge", or "1-2 : Bridge" in the language with the spaced colon. Without
    // a shorthand the colon is left out too.
    std::string Screen_MenuOverlay::levelTitle(bool isSecret)
    {
        const std::string& name = GameSettings::currentLevelName;
        std::string title = Kelvane::TextManager::getString(name);
        const int index = GameSettings::currentLevelIndex;
        // A level whose name is the text NULL is shown by its file name, without folder and
        // extension: "Levels/dock.xml" becomes "dock". The index is checked first because it may
        // lie outside the level list.
        if (name == "NULL" && index >= 0 && index < static_cast<int>(GameSettings::mLevelList.size()))
            title = Kelvane::StringHelper::removeExtension(Kelvane::StringHelper::removePath(GameSettings::mLevelList[index]));
        std::string prefix = GameSettings::levelShorthand(GameSettings::currentLevelPackIndex, index,
                                                          GameSettings::currentStoryline, GameSettings::currentLevelIsBonus,
                                                          false);
        // Only one of the two branches can run: a secret level takes the looked-up string, even in
        // place of a file name, just when it has no shorthand.
        if (!prefix.empty())
            prefix += Kelvane::TextManager::mCurrentLanguage == kSpacedColonLanguage ? " : " : ": ";
        else if (isSecret && !name.empty())
            title = Kelvane::TextManager::getString(name);
        return prefix + title;
    }

    void Screen_MenuOverlay::_finishedLoadingWidgets(void* result)
    {
        // Any result other than a finished build leaves the overlay's widgets alone.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        if (auto* title = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(TITLE)))
            title->setText(levelTitle(mIsSecret));
        // Has to come before the text is scaled, because it replaces captions, and the smallest
        // scale shared by the push buttons depends on their final texts.
        _applyChallengeVariant();
        ScreenSettings::setTextToSmallestScale(mWidgetManager, 0, mWidgetManager->mHighestId, Kelvane::WT_PUSH_BUTTON);
        AudioSwitches::showStates(mWidgetManager, AudioSwitches::PAUSE_OVERLAY);
    }

    // Adapts the overlay to challenges. Plain levels, and bonus levels that are neither challenges
    // nor in the bonus challenge pack, stay as laid out. A challenge outside the bonus levels gets
    // new captions and its description, and the bonus challenge pack gets one new caption. Each
    // case that passes the two early returns also loses its skip button and has the other buttons
    // moved.
    void Screen_MenuOverlay::_applyChallengeVariant()
    {
        const bool bonus = GameSettings::currentLevelIsBonus;
        const bool challenge = GameSettings::currentLevelIsChallenge;
        const bool bonusChallengePack = bonus && GameSettings::currentLevelPackName == kBonusChallengePack;
        if (!bonus && !challenge)
            return;
        if (bonus && !bonusChallengePack && !challenge)
            return;
        if (!bonus)
        {
            setCaption(mWidgetManager, LEVELS_BUTTON, "CHALLENGES");
            // The hub button is renamed because on a challenge _goMainHub() leads to the level
            // select instead of the main menu.
            setCaption(mWidgetManager, HUB_BUTTON, "LEVELS");
            if (auto* text = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(CHALLENGE_TEXT)))
            {
                bool available = false;
                // Set before _closeUpButtons() is called, which takes the height of this text as
                // the distance to move the buttons.
                text->setText(Kelvane::TextManager::getString("VEXO_CHALLENGE") + "\n" +
                              GameSettings::getChallengeDescription(GameSettings::currentLevelChallengeID, available));
                text->setVisible(true);
            }
        }
        else if (bonusChallengePack)
        {
            setCaption(mWidgetManager, LEVELS_BUTTON, "CHALLENGES");
        }
        if (Kelvane::Widget* skip = mWidgetManager->getWidget(SKIP_BUTTON))
            skip->setVisible(false);
        // With a challenge id of 0 or more the buttons move down to make room for the description;
        // a negative id has them close the gap of the skip button instead.
        _closeUpButtons(GameSettings::currentLevelChallengeID < 0);
    }

    void Screen_MenuOverlay::_closeUpButtons(bool aroundSkip)
    {
        Kelvane::Widget* text = mWidgetManager->getWidget(CHALLENGE_TEXT);
        // A layout without the challenge text gives a drop of 0, and the buttons then stay in
        // place.
        const float drop = text ? text->getSize().y : 0.0f;
        // The order must be ascending, so that the neighbour is still in its old place when it is
        // read. Heights of 100, 200 and 300 with the skip button at 400 become 150, 250 and 350;
        // counting down would mix in positions that had already been moved.
        for (int id = RESUME_BUTTON; id <= HUB_BUTTON; ++id)
        {
            Kelvane::Widget* button = mWidgetManager->getWidget(id);
            if (!button)
                continue;
            if (!aroundSkip)
            {
                button->applyPositionOffset2D(Vector2(0.0f, drop));
                continue;
            }
            // Each button moves halfway towards the next, so the hidden skip button leaves no gap.
            if (Kelvane::Widget* next = mWidgetManager->getWidget(id + 1))
                button->setLocalPosition2D((button->getLocalPosition2D() + next->getLocalPosition2D()) * 0.5f);
        }
    }

    void Screen_MenuOverlay::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_MenuOverlay::draw(int layer)
    {
        // Layer 0 is left out, so the overlay appears only in the passes that follow it.
        if (layer == 0)
            return;
        _drawWidgets();
    }

    void Screen_MenuOverlay::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        RWScreen::handleFocus(widget, event);
        AudioSwitches::playToggleSound(widget, event);
    }

    void Screen_MenuOverlay::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        // Runs for every widget event, the audio switches included, and before the branch, so that
        // each route starts with the pause on all sounds lifted.
        Kelvane::SoundManager::getInstancePtr()->setAllPaused(false);
        switch (widgetId)
        {
        case RESUME_BUTTON:
            backKeyPressed();
            break;
        case LEVELS_BUTTON:
            _goLevels();
            break;
        case HUB_BUTTON:
            _goMainHub();
            break;
        case SKIP_BUTTON:
            _offerHintOrSkip();
            break;
        case COLLECTIBLES_BUTTON:
            _goCollectibles();
            break;
        default:
            // Ids that are not buttons of this screen are handed on as possible audio switches.
            AudioSwitches::flip(mWidgetManager, widgetId, AudioSwitches::PAUSE_OVERLAY, false);
            break;
        }
    }

    // Sends the analytics event for a screen change. Without context the pack is passed as an
    // empty string.
    void Screen_MenuOverlay::_navigation(const std::string& button, const std::string& to, bool withContext)
    {
        AnalyticsEvents::send(
            AnalyticsEvents::navigationAction(button, kLocation, to, withContext ? packForAnalytics() : std::string()));
    }

    void Screen_MenuOverlay::_goLevels()
    {
        // Lets the hint offer appear again on the next skip, since the player is leaving this
        // level.
        GameSettings::suppressHintUpsell = false;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        const bool bonusChallengePack =
            GameSettings::currentLevelIsBonus && GameSettings::currentLevelPackName == kBonusChallengePack;
        // The challenge and level-of-the-week routes resume paused music themselves and send no
        // navigation event from here; the plain route does the opposite.
        if (bonusChallengePack || GameSettings::currentLevelIsChallenge)
        {
            if (sound->isMusicPaused())
                sound->resumeMusic();
            ScreenSettings::goChallenges(LEVELS_BUTTON);
        }
        else if (GameSettings::currentLevelIsLOTW)
        {
            if (sound->isMusicPaused())
                sound->resumeMusic();
            ScreenSettings::goInspiredByLevelSelect();
        }
        else
        {
            _navigation("levels", "screen_levelselect_sandbox", true);
            ScreenSettings::goLevelSelect(Kelvane::PropertyList());
        }
        _hideAds();
    }

    void Screen_MenuOverlay::_goMainHub()
    {
        GameSettings::suppressHintUpsell = false;
        // A challenge goes back to the level select, in line with the caption set by
        // _applyChallengeVariant(), and returns before the navigation event and the music stop.
        if (GameSettings::currentLevelIsChallenge)
        {
            ScreenSettings::goLevelSelect(Kelvane::PropertyList());
            _hideAds();
            // Cleared after goLevelSelect(), so that during the call the level still counts as a
            // challenge.
            GameSettings::currentLevelIsChallenge = false;
            return;
        }
        _navigation("mainmenu", "screen_mainmenu", false);
        // A secret level's music is stopped here, as it would otherwise play on into the main
        // menu.
        if (GameSettings::currentLevelIsSecret)
            Kelvane::SoundManager::getInstancePtr()->stopMusic();
        ScreenSettings::goMainMenu(false);
        _hideAds();
    }

    // Offers hints once before it lets the player skip. With 2 stars and no hints unlocked, the
    // first press opens the hints screen and the second calls skipLevel(); with 3 stars, or with
    // hints unlocked, the first press skips at once.
    void Screen_MenuOverlay::_offerHintOrSkip()
    {
        std::string level = GameSettings::currentLevelName;
        if (!GameSettings::suppressHintUpsell && GameSettings::getStarsEarnedForLevel(level) < 3 &&
            !GameSettings::hintsUnlockedOnLevel(level))
        {
            // Set before the hints screen is pushed, so that the next press passes this test and
            // reaches skipLevel(). _goLevels() and _goMainHub() reset it.
            GameSettings::suppressHintUpsell = true;
            _hideAds();
            Kelvane::PropertyList properties;
            properties.setValueForKey("UnlockStep", Kelvane::Property(true));
            properties.setValueForKey("SkipButton", Kelvane::Property(true));
            Kelvane::ScreenManager::pushScreen(ST_HINTS, properties);
            Kelvane::ScreenManager::commitScreenChanges();
            return;
        }
        skipLevel();
    }

    void Screen_MenuOverlay::_goCollectibles()
    {
        _navigation("collectibles", "screen_collection", false);
        Kelvane::DatabaseIterator music(PondleGame::SAVE_DATABASE_KEY, "Value", "Settings", "Name = 'MusicOn'");
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // next() has to come first, as it moves to the row that getBoolAtIndex() reads. Group 0 is
        // started only if music is switched on and another group is current, so music from group 0
        // that is already playing is not restarted.
        if (music.next() && music.getBoolAtIndex(0) && sound->mCurrentMusicGroup != 0)
        {
            sound->setMusicVolume(PondleConstants::MUSIC_VOL);
            sound->playMusicFromGroup(0, false);
        }
        ScreenSettings::goCollectibles(COLLECTIBLES_BUTTON, true);
        _hideAds();
    }

    // Leaves the level unfinished and moves on in one of three ways: to the level select if the
    // next level cannot be unlocked, to the pack's payoff after its last level, or straight into
    // the next level.
    void Screen_MenuOverlay::skipLevel()
    {
        // The challenge state goes first, because the checks and screen changes below read
        // GameSettings and should see an ordinary level.
        GameSettings::currentLevelIsChallenge = false;
        GameSettings::currentLevelChallengeID = -1;
        Screen_Game* game = _gameScreen();
        // A collectible found in a skipped level is not the player's.
        if (game)
            game->mCollectibleID.clear();
        Screen_ResultsPortal* results = _resultsScreen();
        if (results)
            results->resetAfterLevelSkip();
        // The resets above run even when the overlay is already on its way out; only the screen
        // change is guarded against a second press.
        if (mLeaving)
            return;
        mLeaving = true;
        if (!GameSettings::nextLevelUnlockable())
        {
            _navigation("skiplevel", "screen_levelselect_sandbox", true);
            _hideAds();
            ScreenSettings::goLevelSelect(Kelvane::PropertyList());
            return;
        }
        if (GameSettings::onLastLevelInPack())
        {
            _navigation("skiplevel", "screen_video", false);
            ScreenSettings::goPayoff(GameSettings::currentLevelPackIndex);
        }
        else
        {
            _navigation("skiplevel", "screen_game", false);
            // The index counts from 0 and the event from 1, so the first level in a pack is
            // reported as 1.
            AnalyticsEvents::send(AnalyticsEvents::levelAction("skip", packForAnalytics(), GameSettings::currentLevelIndex + 1));
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            sound->stopMusic();
            VoiceController* voices = VoiceController::getInstancePtr();
            // Asked before stopVoices(), since afterwards there would be no playing or paused
            // voice left to find. Paused ones count too, because opening the overlay may have
            // paused them.
            if (voices->voiceIsPlaying() || voices->voicesArePaused())
                GameSettings::stopVO = true;
            voices->stopVoices();
            // The next level loads in the gameplay screen below, whether or not a results portal frames it.
            if (results && results->getPortal())
                results->getPortal()->mWorldPlacementPending = true;
            // The game moves on while the overlay still covers it, and the pop below then uncovers
            // the new level.
            if (game)
                game->nextLevel(true, true);
            Kelvane::ScreenManager::popScreen(false);
            Kelvane::ScreenManager::commitScreenChanges();
        }
        _hideAds();
    }

    // Serves the resume button as well as the back key. The guard keeps a quick second press from
    // popping the screen beneath.
    void Screen_MenuOverlay::backKeyPressed()
    {
        if (mLeaving)
            return;
        mLeaving = true;
        _navigation("back", "screen_game", false);
        Kelvane::ScreenManager::popScreen(false);
        Kelvane::ScreenManager::commitScreenChanges();
        _hideAds();
    }

    // Null when the screen does not exist or is of another type, so callers have to test the
    // result.
    Screen_Game* Screen_MenuOverlay::_gameScreen() const
    {
        return dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME));
    }

    Screen_ResultsPortal* Screen_MenuOverlay::_resultsScreen() const
    {
        return dynamic_cast<Screen_ResultsPortal*>(Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL));
    }

    void Screen_MenuOverlay::_showAds()
    {
        if (PondleGame* game = PondleGame::getInstance())
            game->showAds(ST_MENU_OVERLAY);
    }

    // Does nothing without a game instance, so it can be called on any way out, including after
    // the ads have been hidden.
    void Screen_MenuOverlay::_hideAds()
    {
        if (PondleGame* game = PondleGame::getInstance())
            game->hideAds(ST_MENU_OVERLAY);
    }
}
