// What the gameplay screen does with its HUD buttons, the broadcasts it receives, the hint button and tooltip,
// the back key and pause, and the level's music.

#include <Pondle/Screens/Screen_Game.h>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/VisualHint.h>
#include <Pondle/Widgets/Widget_ToolTip.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Property;
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // Sent along with the dialogue in _showChallengeDialog and compared in messageRx, so that
        // accepting some other dialogue does not start the challenge.
        const int CHALLENGE_DIALOGUE_ID = 11;
        const float MESSAGE_REACTION_DELAY = 0.2f;
        // Keys into the sound manager's music groups. The two storyline groups also select the
        // remembered track in GameSettings::currentLevelMusic.
        const int BONUS_MUSIC_GROUP = 6;
        const int TARBO_MUSIC_GROUP = 5;
        const int PONDLE_MUSIC_GROUP = 4;
        /// The HUD widgets that make room for the hint button, in the order of the saved positions.
        const int HUD_BAR[5] = {Screen_Game::W_STAR_FIRST, Screen_Game::W_STAR_FIRST + 1, Screen_Game::W_STAR_LAST,
                                Screen_Game::W_COLLECTIBLE_SLOT, Screen_Game::W_COLLECTIBLE_ICON};
    }

    void Screen_Game::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget)
    {
        switch (widgetId)
        {
        case W_PAUSE:
            if (ret.valBool)
                backKeyPressed();
            break;
        case W_RETRY:
        case W_RETRY_2:
            if (ret.valBool)
                _onRetryEvent();
            break;
        case W_CHALLENGE:
            _showChallengeDialog();
            break;
        case W_END_LEVEL:
            _hideHints(true, false, true);
            if (Screen_ResultsPortal* results = _resultsPortal())
                results->getPortal()->gameEnded(FloatingPortal::GES_SUCCESS);
            break;
        case W_PORTAL_BUTTON_2:
            // A tap counts only once the results portal is wanted, and a performance test ignores
            // it altogether.
            if (!mPerformanceTest && mResultsPortalWanted)
                if (Screen_ResultsPortal* results = _resultsPortal())
                    results->startSkeletonTapAnimation();
            break;
        case W_FINGER_CATCHER:
            _handleFingers();
            break;
        case W_CAMERA_SLIDER:
            // While the camera animates, the slider keeps its hands off; both would be setting the
            // same camera.
            if (mSliderShown && !mCameraController->isAnimating())
            {
                _setCameraFromSlider();
                _updateCharacterButtonPlacement();
            }
            break;
        // Once the level is won the button does nothing. The world is tested first because the
        // game state is read through it.
        case W_HINT:
            if (mWorld && mServices->gameState(*mWorld).gameWon)
                break;
            _showTooltip(false);
            // The column is set by the MID_UseHintToken message below. A level unlocked that way
            // shows its hints at once; any other opens the hint screen, which has to come first.
            if (Kelvane::DatabaseManager::sumColAsInt(SaveDatabaseKey, "HintsUnlocked", "LevelInfo", "Filename = ?",
                                                      {Kelvane::DatabaseValue(_levelRowFile())}) > 0)
                _activateVisualHints(true);
            else
            {
                Kelvane::PropertyList properties;
                properties.setValueForKey("UnlockStep", Property(1));
                Kelvane::ScreenManager::pushScreen(ST_HINTS, properties);
                Kelvane::ScreenManager::commitScreenChanges();
            }
            break;
        case W_TOOLTIP_CLOSE:
            // The area reports every frame; only a finger on the tooltip closes it, and that tap is spent.
            if (ret.valInt > 0)
            {
                _showTooltip(false);
                widget->reset();
            }
            break;
        default:
            break;
        }
    }

    void Screen_Game::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        // The portal buttons and a null widget get none of the base class's focus handling.
        if (!widget || widget->getWidgetNameAsInt() == W_PORTAL_BUTTON ||
            widget->getWidgetNameAsInt() == W_PORTAL_BUTTON_2)
            return;
        RWScreen::handleFocus(widget, event);
    }

    // Returns true for the two challenge messages alone. Retry, the menu bar and the hint token
    // are acted on as well but still answer false, just like a message that is not known here.
    bool Screen_Game::messageRx(const Kelvane::Message& message)
    {
        // Puts the challenge on the message track with a short delay instead of starting it at
        // once. The level change then happens from the timeline, after this handler has returned
        // to its sender.
        const auto challengeSoon = [this] {
            mTimeline.addActionToTrack(
                TRACK_MESSAGES,
                new Kelvane::Action_TimedCallback(MESSAGE_REACTION_DELAY,
                                                  Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_onChallenge),
                                                  nullptr));
        };
        switch (message.mID)
        {
        case MID_DialogueAccepted:
            if (!message.mProperties.keyExists("ID") || message.mProperties["ID"].asInt() != CHALLENGE_DIALOGUE_ID)
                return false;
            challengeSoon();
            return true;
        case MID_NotifyChallengeReady:
            challengeSoon();
            return true;
        case MID_RequestLevelRetry:
            _onRetryEvent();
            return false;
        case MID_ShowTopMenuBar:
            _showTopMenuBar(true);
            return false;
        case MID_UseHintToken:
            // Spending lets the hint through also when no token is left.
            GameSettings::currency.decreaseCount(CurrencySystem::CT_HintTokens);
            // Written to the save before the hints are shown, so that the next press of the hint
            // button finds the level unlocked and skips the hint screen.
            Kelvane::DatabaseManager::updateEntry(SaveDatabaseKey, "LevelInfo", "HintsUnlocked = 1", "Filename = ?",
                                                  {Kelvane::DatabaseValue(_levelRowFile())});
            // The hint token can also be spent with no overlay open; without this test the pop
            // would then take away some other screen.
            if (Kelvane::ScreenManager::getScreenWithName(ST_MENU_OVERLAY))
            {
                Kelvane::ScreenManager::popScreen(true);
                Kelvane::ScreenManager::commitScreenChanges();
            }
            _activateVisualHints(true);
            return false;
        default:
            return false;
        }
    }

    void Screen_Game::_showChallengeDialog()
    {
        bool available = false;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Property(2));
        properties.setValueForKey("Header", Property(Kelvane::TextManager::getString("CHALLENGE_AVAILABLE")));
        properties.setValueForKey(
            "Body", Property(GameSettings::getChallengeDescription(GameSettings::currentLevelChallengeID, available)));
        properties.setValueForKey("NoText", Property(Kelvane::TextManager::getString("LITE_UPSELL_MAYBELATER")));
        properties.setValueForKey("VexoUI", Property(1));
        properties.setValueForKey("ID", Property(CHALLENGE_DIALOGUE_ID));
        properties.setValueForKey("YesText", Property(Kelvane::TextManager::getString("TRY_NOW")));
        Kelvane::ScreenManager::pushScreen(ST_DIALOGUE, properties);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    void Screen_Game::_onChallenge(void*)
    {
        bool available = false;
        std::string level;
        std::string requirements;
        GameSettings::getChallengeInfo(GameSettings::currentLevelChallengeID, available, level, requirements);
        // An empty name means there is nothing to start. Returning here leaves the current level's
        // challenge flag as it was.
        if (level.empty())
            return;
        // Set before the level starts, so that code run by the call already sees a challenge.
        // _setupChallengeButton reads the flag too and then offers no further challenge.
        GameSettings::currentLevelIsChallenge = true;
        GameSettings::goPlayLevel(level, true, GameSettings::currentLevelChallengeID, false, false);
    }

    void Screen_Game::_showTopMenuBar(bool show)
    {
        _show(W_HINT, show && _hintFileExists());
        if (mCameFromEditor)
            _show(W_SAVE_HINT, show);
        for (int id : {int(W_STAR_FIRST), W_STAR_FIRST + 1, int(W_STAR_LAST), int(W_PAUSE), int(W_RETRY)})
            _show(id, show);
        // Hidden in both directions: showing the bar again does not bring this button back.
        _show(W_END_LEVEL, false);
        Kelvane::Widget* slot = _widget(W_COLLECTIBLE_SLOT);
        Kelvane::Widget* icon = _widget(W_COLLECTIBLE_ICON);
        // The collectible's slot and icon may be hidden for reasons of their own, so their state
        // is saved on hiding and put back on showing. mTopBarHidden keeps the two paired. Without
        // it, hiding twice would first save "visible" and then overwrite that with "hidden", and
        // the next show would leave the collectible missing.
        if (show && mTopBarHidden)
        {
            _show(W_COLLECTIBLE_SLOT, mSavedSlotVisible);
            _show(W_COLLECTIBLE_ICON, mSavedIconVisible);
            mTopBarHidden = false;
        }
        else if (!show && !mTopBarHidden)
        {
            mSavedSlotVisible = slot && slot->isVisible();
            mSavedIconVisible = icon && icon->isVisible();
            _show(W_COLLECTIBLE_SLOT, false);
            _show(W_COLLECTIBLE_ICON, false);
            mTopBarHidden = true;
        }
    }

    void Screen_Game::_showTooltip(bool show)
    {
        if (mTooltip)
            mTooltip->setVisible(show);
        // The close area lies on the tooltip's box alone: a finger anywhere else goes into the level, and the
        // world's touch callback puts the tooltip away.
        Kelvane::Widget* area = _widget(W_TOOLTIP_CLOSE);
        // Position and size are copied on each showing, since the tooltip's box may have changed
        // after the last one, for instance when _setupHintButtons moves its arrow.
        if (show && area && mTooltip)
        {
            area->setLocalPosition2D(mTooltip->getLocalPosition2D());
            area->setBaseSize(mTooltip->getBoxSize());
        }
        _show(W_TOOLTIP_CLOSE, show);
    }

    void Screen_Game::_setupHintButtons()
    {
        const bool hints = _hintFileExists();
        _show(W_HINT, hints);
        if (mCameFromEditor)
            _show(W_SAVE_HINT, true);
        // The arrow takes the button's x and lies three quarters of the button's height further
        // along y: a button at y = 20 with height 40 puts it at 50. The tooltip has to exist by
        // now.
        if (Kelvane::Widget* button = _widget(W_HINT))
            mTooltip->setArrowPosition(Vector2(button->getLocalPosition2D().x,
                                               button->getLocalPosition2D().y + 0.75f * button->mBaseSize.y));
        if (!mTooltipShown)
        {
            // The tooltip comes up at once only when the level has a hint, at least three retries
            // have passed since the last tooltip, and the hint is not on display already.
            // Otherwise it is left to the idle timer.
            if (!hints || mRetriesSinceTooltip < 3 || _hintOverlayShowsHints())
                _showTooltip(false);
            else
            {
                // Records that the tooltip has been offered, not that it is visible: closing it
                // leaves the flag set. Both this method and _updateIdleTooltip stop offering once
                // it is set.
                mTooltipShown = true;
                _showTooltip(true);
            }
        }
        // The unshifted x positions are read a single time, before the first shift. On a screen
        // 1000 wide a widget at 200 moves to 280, and it lands on 280 again at each later call;
        // reading the position anew would carry it on to 360.
        if (!mHUDPositionsSaved)
        {
            for (int i = 0; i < 5; ++i)
                if (Kelvane::Widget* widget = _widget(HUD_BAR[i]))
                    mSavedHUDx[i] = widget->getLocalPosition2D().x;
            mHUDPositionsSaved = true;
        }
        // A level without a hint gets a shift of zero, which moves the widgets back to their saved
        // places.
        const float dx = hints ? 0.08f * Kelvane::ScreenCoord::sScreenSize.x : 0.0f;
        for (int i = 0; i < 5; ++i)
            _offsetWidget(HUD_BAR[i], mSavedHUDx[i], dx);
    }

    void Screen_Game::_offsetWidget(int id, float x, float dx)
    {
        if (Kelvane::Widget* widget = _widget(id))
            widget->setLocalPosition2D(Vector2(x + dx, widget->getLocalPosition2D().y));
    }

    void Screen_Game::_updateIdleTooltip(float dt)
    {
        // A player who already has the hint in front of them is not pointed at its button, nor is one whose level
        // is decided: the world runs on under the portal and the results, with no one left to idle.
        if (mTooltipShown || !_hintFileExists() || _hintOverlayShowsHints())
            return;
        const GameStateView state = mServices->gameState(*mWorld);
        if (mGameEnded || state.gameWon || state.gameOver)
        {
            // Cleared so that time gathered before the decision does not count if play goes on
            // afterwards.
            mTooltipIdleTimer = 0.0f;
            return;
        }
        mTooltipIdleTimer += dt;
        // _touchCallback sets the timer back to zero, so it takes one unbroken stretch without a
        // touch to get here.
        if (mTooltipIdleTimer > TOOLTIP_IDLE_TIME)
        {
            _showTooltip(true);
            mTooltipShown = true;
            mTooltipIdleTimer = 0.0f;
        }
    }

    void Screen_Game::_touchCallback(void* parameters)
    {
        mTooltipIdleTimer = 0.0f;
        // The flag stays set after the first offer, so later touches come through here too and
        // merely hide what is already hidden.
        if (mTooltipShown)
            _showTooltip(false);
        mVisualHint->onTouchCallback(parameters);
    }

    void Screen_Game::backKeyPressed()
    {
        AnalyticsEvents::send(AnalyticsEvents::navigationAction("pause", "screen_game", "screen_pause"));
        // Fingers still held down are dropped before another screen takes over, so that none of
        // them goes on acting on this screen's widgets.
        mWidgetManager->_clearFingers();
        // A level started from the editor has no pause menu: the back key leaves it, first
        // clearing whatever lies above it so that the last pop removes this screen itself.
        if (mCameFromEditor)
        {
            _popAllChildScreens();
            Kelvane::ScreenManager::popScreen(true);
            Kelvane::ScreenManager::commitScreenChanges();
            return;
        }
        Kelvane::PropertyList properties;
        properties.setValueForKey("IsBonus", Property(isBonusLevel()));
        properties.setValueForKey("IsSecret", Property(GameSettings::currentLevelIsSecret));
        ScreenSettings::goGameMenu(properties);
        _pauseSounds();
    }

    void Screen_Game::_popAllChildScreens()
    {
        // Ends in one of three ways: this screen is on top, the stack is empty, or a pass changed
        // nothing. The last keeps the loop from running forever when a pop is not carried out.
        while (Kelvane::GameScreen* top = Kelvane::ScreenManager::peekTop())
        {
            if (top == this)
                break;
            Kelvane::ScreenManager::popScreen(true);
            Kelvane::ScreenManager::commitScreenChanges();
            // A zero time step lets the manager carry out the pop without advancing any animation.
            // Only after that can peekTop tell whether the screen has gone.
            Kelvane::ScreenManager::update(0.0f);
            if (Kelvane::ScreenManager::peekTop() == top)
                break; // nothing was popped: leave it to the next frame
        }
    }

    void Screen_Game::pause(bool paused)
    {
        mPaused = paused;
        if (paused)
            _pauseSounds();
        else
            _resumeSounds();
    }

    void Screen_Game::_pauseSounds()
    {
        if (mWorld)
            mWorld->stopSounds();
        if (mPlaying)
            Kelvane::SoundManager::getInstancePtr()->pauseMusic();
        _pauseSubtitles();
    }

    void Screen_Game::_resumeSounds()
    {
        // Not forced, so with the music off it does nothing. With it on, the level's own track
        // comes back if something else was played during the pause.
        ensureMusicIsPlaying(false);
        if (GameSettings::musicOn)
            Kelvane::SoundManager::getInstancePtr()->resumeMusic();
        _resumeSubtitles();
    }

    void Screen_Game::setEnabledPauseAndReset(bool enabled)
    {
        // A bonus level cannot have its buttons disabled through here; enabling still works.
        if (isBonusLevel() && !enabled)
            return;
        if (enabled)
            mHeldUntilPlayable = false;
        for (int id : {W_RETRY, W_PAUSE, W_HINT})
            if (Kelvane::Widget* widget = _widget(id))
                widget->setEnabled(enabled);
        if (Kelvane::Widget* end = _widget(W_END_LEVEL))
            end->setEnabled(false);
    }

    void Screen_Game::_setupMusic()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (isBonusLevel())
        {
            mLevelMusicGroup = BONUS_MUSIC_GROUP;
            mLevelMusicTrack = 0;
            sound->setMusicVolume(MUSIC_VOL);
            const auto group = sound->mMusicGroups.find(BONUS_MUSIC_GROUP);
            // If the bonus track was the last one played, it goes on from where it stood, so a
            // retry does not restart the piece. The lookup uses find because the group may not be
            // there.
            if (sound->mCurrentMusicGroup == BONUS_MUSIC_GROUP && group != sound->mMusicGroups.end() &&
                group->second.lastTrack == 0)
                sound->resumeMusic();
            else
                sound->playSpecificMusicFromGroup(BONUS_MUSIC_GROUP, 0);
        }
        else
        {
            const bool tarbo = GameSettings::currentStoryline == ST_Tarbo;
            mLevelMusicGroup = tarbo ? TARBO_MUSIC_GROUP : PONDLE_MUSIC_GROUP;
            const int tracks = tarbo ? NUM_TARBO_LEVEL_PACK_TRACKS : NUM_PONDLE_LEVEL_PACK_TRACKS;
            // A reference, so a rotation below is remembered in GameSettings and the next level of
            // the same storyline carries on with that track.
            int& track = GameSettings::currentLevelMusic[mLevelMusicGroup];
            // The track changes after a number of plays and not with each level. The index wraps
            // round: with three tracks, 2 is followed by 0. The counter is cleared first, and the
            // call below then counts the new track's first play.
            if (GameSettings::currentTrackPlayCount >= NUM_PLAYS_BEFORE_ROTATION)
            {
                GameSettings::currentTrackPlayCount = 0;
                track = (track + 1) % tracks;
            }
            mLevelMusicTrack = track;
            // Forced, so the right track is loaded even with the music off. The pause at the end
            // then silences it, and turning the music on later has the level's own track to
            // resume.
            ensureMusicIsPlaying(true);
        }
        if (!GameSettings::musicOn)
            sound->pauseMusic();
    }

    void Screen_Game::ensureMusicIsPlaying(bool force)
    {
        // Forcing overrides the music setting but neither of the other two: the sandbox has no
        // level music, and a negative group means that none has been chosen yet.
        if ((!force && !GameSettings::musicOn) || mSandbox || mLevelMusicGroup < 0)
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->setMusicVolume(MUSIC_VOL);
        const auto group = sound->mMusicGroups.find(static_cast<unsigned>(mLevelMusicGroup));
        // Both the group and the track have to match for a resume; after a rotation the group is
        // the same but the track differs, and the new one has to be started.
        if (sound->mCurrentMusicGroup == mLevelMusicGroup && group != sound->mMusicGroups.end() &&
            group->second.lastTrack == mLevelMusicTrack)
            sound->resumeMusic();
        else
            sound->playSpecificMusicFromGroup(mLevelMusicGroup, mLevelMusicTrack);
        // Counts whichever branch was taken, so resuming after a pause also brings the next
        // rotation closer.
        ++GameSettings::currentTrackPlayCount;
    }
}
