// The results screen's choices: next, replay, levels, home, main menu, collection, the character's gag and tap,
// the short film link, their analytics, the button sounds, and the steps that hand play back to the gameplay
// screen after a next, a replay or a lost level (track 3).

#include <Pondle/Screens/Screen_ResultsPortal.h>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Actions/Action_Fades.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Action_WaitForWorldLoad.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/PortalSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "Screen_ResultsPortal";
        // Names this screen as the origin of the navigation events that go through
        // _sendNavigation.
        const char* const FROM = "screen_level_results";

        // Reads the global level selection at the moment of the call, so an event about the
        // finished level has to be sent before that selection moves on. _nextPressed does this by
        // reporting a skipped gag at the press, before the queued step advances the level.
        std::string context()
        {
            return GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex,
                                                           GameSettings::currentLevelPackIndex,
                                                           GameSettings::currentStoryline,
                                                           GameSettings::currentLevelIsBonus);
        }

        // Queries the save database on each call instead of caching, so a changed setting counts
        // at the next press. A missing row reads as music off.
        bool musicSettingOn()
        {
            Kelvane::DatabaseIterator row(SaveDatabaseKey, "SELECT Value FROM Settings WHERE Name = 'MusicOn'");
            return row.next() && row.getBoolAtIndex(0);
        }

        void playMenuMusic(int group)
        {
            // Leaves a group that is already current alone, so walking between menu screens does
            // not restart its music or reset its volume.
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            if (sound->mCurrentMusicGroup == group)
                return;
            sound->setMusicVolume(MUSIC_VOL);
            sound->playMusicFromGroup(group, false);
        }
    }

    void Screen_ResultsPortal::_sendGameAction(const std::string& action)
    {
        // The level index counts from zero while analytics count from one, so index 0 is reported
        // as level 1.
        AnalyticsEvents::send(AnalyticsEvents::levelAction(action, context(), GameSettings::currentLevelIndex + 1));
    }

    void Screen_ResultsPortal::_sendNavigation(const std::string& button, const std::string& to,
                                               const std::string& packContext)
    {
        AnalyticsEvents::send(AnalyticsEvents::navigationAction(button, FROM, to, packContext));
    }

    // Routes widget events to the press handlers. The tap area is let past the press filter
    // because it is a canvas that reports its gesture in valInt, not a button with a pressed state
    // in valBool.
    void Screen_ResultsPortal::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        // Buttons report their press and then their release; they act on the press.
        if (widgetId != W_TAP_AREA && !ret.valBool)
            return;
        switch (widgetId)
        {
        // A tap brings the score up before the gag has finished. _showScoreUI copes with taps that
        // come too early or twice, so no state is checked here beyond the stand-alone mode, where
        // a tap does nothing.
        case W_TAP_AREA:
            if (ret.valInt == Kelvane::Widget_Canvas::CE_TAP && !_standAlone())
                _showScoreUI();
            break;
        // The navigation event goes out before the login starts, so it counts the press and not
        // the outcome of the login.
        case W_SHARE:
            _sendNavigation("facebook", "Facebook");
            _doFacebookLogin();
            break;
        case W_REPLAY:
            _replayPressed();
            break;
        case W_LEVELS:
            _levelsPressed();
            break;
        case W_COLLECTION:
            _sendNavigation("collectibles", "screen_collection");
            _collectionPressed();
            break;
        case W_NEXT:
            _nextPressed();
            break;
        case W_HOME:
            _homePressed();
            break;
        case W_MAIN_MENU:
            ScreenSettings::goMainMenu(false);
            break;
        case W_REWIND:
            _rewindPressed();
            break;
        case W_CHARACTER_TAP:
            _animationPressed();
            break;
        case W_LINK:
            _linkPressed();
            break;
        default:
            break;
        }
    }

    // Passes on focus events from push buttons except the character's tap area, then moves the
    // link's picture along with its button.
    void Screen_ResultsPortal::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON || widget->getWidgetNameAsInt() == W_CHARACTER_TAP)
            return;
        RWScreen::handleFocus(widget, event);
        Kelvane::Widget* picture = _widget(W_LINK_PICTURE);
        if (widget->getWidgetNameAsInt() != W_LINK || !picture)
            return;
        // The link's picture sinks with the button while a finger holds it.
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // Finger down gives the positive offset and the other focus events its exact negative. On
        // a 1000 by 800 screen that is 22 and 8 units one way, then the same distance back.
        const float direction = event == Kelvane::FE_FINGER_DOWN ? 1.0f : -1.0f;
        picture->applyPositionOffset2D(Vector2(direction * 0.022f * screen.x, direction * 0.01f * screen.y));
    }

    // Leaves the results for the next level. The handler hides the score, empties the timeline and
    // queues one step on the progression track; the level change itself happens later in
    // _onProgressToNextLevel.
    void Screen_ResultsPortal::_nextPressed()
    {
        Kelvane::Widget* rewind = _widget(W_REWIND);
        // A disabled rewind button is read as a gag still playing, so this press counts as a skip
        // and reports how long the gag had run. With the button enabled or absent nothing is sent.
        if (rewind && !rewind->mEnabled)
        {
            _sendGameAction("gag_skip");
            AnalyticsEvents::send(
                AnalyticsEvents::levelTiming(context(), GameSettings::currentLevelIndex + 1, mGagElapsed));
            mGagTimingOn = false;
        }
        _setupScoreUI();
        // The timeline is cleared before the progression step is queued further down; clearing it
        // afterwards would throw that step away as well. It also drops what is left of the score
        // reveal, which would otherwise bring the rows back.
        mTimeline.clearActions();
        mGagOver = true;
        // Input goes off before the unlock check, so a second press cannot queue another level
        // change on either path.
        _onDisableWidgetMgr();
        if (!GameSettings::nextLevelUnlockable())
        {
            // Nothing follows this level: the player goes to where the levels are chosen instead of being left
            // with a hidden score and no input.
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::INFO,
                                    "no next level after '%s': back to the levels\n",
                                    GameSettings::currentLevelName.c_str());
            _levelsPressed();
            return;
        }
        _fadeAmbientLoopOut();
        _stopCharacterSounds();
        mTimeline.addActionToTrack(
            TRACK_PROGRESSION,
            new Kelvane::Action_Callback(
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onProgressToNextLevel), nullptr));
        // The next level is an ordinary one, so the challenge flag and its id are cleared
        // together; -1 stands for no challenge.
        GameSettings::currentLevelIsChallenge = false;
        GameSettings::currentLevelChallengeID = -1;
        mPendingCollectibleID.clear();
        _sendNavigation("next", "screen_game");
    }

    // Replays the finished level by one of three routes. Bonus and LOTW levels are started through
    // GameSettings and return early, while an ordinary level is reset inside the existing gameplay
    // screen through the progression track.
    void Screen_ResultsPortal::_replayPressed()
    {
        // Sent ahead of the branches so that the three routes report the same navigation event.
        _sendNavigation("replay", "screen_game");
        mPendingCollectibleID.clear();
        _setupScoreUI();
        if (mIsBonus)
        {
            GameSettings::goPlayLevel(GameSettings::mCurrentBonusFileName, false, -1, false, false);
            return;
        }
        if (mIsLOTWResults)
        {
            GameSettings::goPlayInspiredByLevel(GameSettings::currentLevelPackName, GameSettings::currentLevelName,
                                                GameSettings::mLOTWMorvaneFileName, GameSettings::currentStoryline);
            return;
        }
        // Pause and reset stay off while the level is swapped, and _onProgressToReplayLevel turns
        // them off again after the reset.
        if (Screen_Game* game = _game())
            game->setEnabledPauseAndReset(false);
        mTimeline.clearActions();
        _onDisableWidgetMgr();
        mTimeline.addActionToTrack(
            TRACK_PROGRESSION,
            new Kelvane::Action_Callback(
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onProgressToReplayLevel), nullptr));
        if (mResultsAnimation && mResultsAnimation->mActor)
            mResultsAnimation->mActor->stopAllLoopingSFX();
        _stopCharacterSounds();
        // An ordinary replay is reported twice, as a replay and as a new game start. The bonus and
        // LOTW routes return before this point and send neither.
        _sendGameAction("replay");
        _sendGameAction("game_start");
    }

    // Goes to the place where levels are chosen. _nextPressed also ends here when no further level
    // can be unlocked, so this must work with the score already hidden and input already off.
    void Screen_ResultsPortal::_levelsPressed()
    {
        _onDisableWidgetMgr();
        GameSettings::currentLevelIsChallenge = false;
        GameSettings::currentLevelChallengeID = -1;
        // Secret and bonus levels go back to the main menu, as do LOTW levels outside the USA
        // locale. That leaves the next branch with LOTW results in the USA locale, and the last
        // one with ordinary levels.
        if (GameSettings::currentLevelIsSecret || mIsBonus || (mIsLOTWResults && !GameSettings::localeIsUSA))
        {
            _sendNavigation("levels", "screen_mainmenu");
            ScreenSettings::goMainMenu_v2(false);
        }
        else if (mIsLOTWResults)
        {
            _sendNavigation("levels", "screen_inspired_by");
            ScreenSettings::goInspiredByLevelSelect();
        }
        else
        {
            // Here the pack context goes along with the event, because the level select that opens
            // belongs to a pack.
            _sendNavigation("levels", "screen_levelselect_sandbox", context());
            ScreenSettings::goLevelSelect(Kelvane::PropertyList());
        }
    }

    void Screen_ResultsPortal::_homePressed()
    {
        _onDisableWidgetMgr();
        // A secret level returns to the screen it was entered from. The value -1 means none was
        // recorded, and then the button behaves as it does for other levels.
        if (!GameSettings::currentLevelIsSecret || GameSettings::mHiddenLevelPreviousScreen == -1)
        {
            if (mIsLOTWResults && GameSettings::localeIsUSA)
                ScreenSettings::goInspiredByLevelSelect();
            else
                ScreenSettings::goMainMenu_v2(false);
            return;
        }
        const unsigned int previous = static_cast<unsigned int>(GameSettings::mHiddenLevelPreviousScreen);
        // The whole stack is emptied before the earlier screen is pushed, so neither the results
        // nor the gameplay screen stays beneath it. The pop and the push are committed together.
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(previous);
        Kelvane::ScreenManager::commitScreenChanges();
        if (previous == ST_COLLECTION && musicSettingOn())
            playMenuMusic(0);
    }

    // Opens the collection. In the stand-alone mode this screen stays active; otherwise it goes
    // inactive and the character's sounds are paused while the collection is open.
    void Screen_ResultsPortal::_collectionPressed()
    {
        mActive = false;
        if (_standAlone())
        {
            mActive = true;
            ScreenSettings::goCollectibles(W_COLLECTION, true);
        }
        else
        {
            if (mResultsAnimation && mResultsAnimation->mActor)
                mResultsAnimation->mActor->pauseSounds();
            ScreenSettings::goCollectibles(W_COLLECTION, false);
        }
        // Menu music is started if the gag has not ended or the score reveal still has actions on
        // its track. Once both are done the handler leaves the music as it is.
        const bool scoreRunning = !mTimeline.mTracks[TRACK_SCORE]->mChildren.empty();
        if (mGagOver && !scoreRunning)
            return;
        if (musicSettingOn() && GameSettings::currentStoryline == ST_Pondle)
            playMenuMusic(0);
    }

    // Plays the gag again. The button is disabled first and handed back by a callback on the last
    // gag animation, which also keeps _animationPressed quiet and lets _nextPressed count a skip
    // in the meantime.
    void Screen_ResultsPortal::_rewindPressed()
    {
        disableRewindButton();
        _sendGameAction("gag_replay");
        if (!mResultsAnimation)
            return;
        PortalSettings* settings = PortalSettings::getInstance();
        const std::string& pack = GameSettings::currentLevelPackName;
        const int level = GameSettings::currentLevelIndex;
        const std::string gag = settings->getAnimation(pack, level, "resultsGag");
        const std::string postGag = settings->getAnimation(pack, level, "resultsPostGag");
        const Kelvane::SharedPtr<Kelvane::Callback> enable =
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::enableRewindButton);
        // Animations still waiting from the previous run are dropped, or they would mix with the
        // replayed gag.
        mResultsAnimation->clearAnimationQueue();
        // The enabling callback belongs to whichever animation ends the gag. With a post-gag it is
        // attached there and the gag gets an empty callback; without one the gag carries it. The
        // idle animation follows in both cases.
        if (!postGag.empty())
        {
            mResultsAnimation->playAnimation(gag, Kelvane::APM_PlayOnce, 0, Kelvane::SharedPtr<Kelvane::Callback>());
            mResultsAnimation->enqueueAnimation(postGag, Kelvane::APM_PlayOnce, 0, enable);
        }
        else
            mResultsAnimation->playAnimation(gag, Kelvane::APM_PlayOnce, 0, enable);
        mResultsAnimation->enqueueAnimation(settings->getAnimation(pack, level, "resultsIdle"), Kelvane::APM_PlayOnce, 0,
                                            Kelvane::SharedPtr<Kelvane::Callback>());
    }

    // Taps count only while rewind is enabled, so a tap animation cannot cut into a running gag.
    void Screen_ResultsPortal::_animationPressed()
    {
        Kelvane::Widget* rewind = _widget(W_REWIND);
        if (mResultsAnimation && rewind && rewind->mEnabled)
            mResultsAnimation->playTapAnimation();
    }

    // Does not open the link itself. It marks the link as pending and asks for a connection test;
    // an empty address ends the press before either happens.
    void Screen_ResultsPortal::_linkPressed()
    {
        if (mLinkURL.empty())
            return;
        mLinkPending = true;
        broadcastMessage(MID_RequestConnectionTest);
    }

    // Chooses the music for the stand-alone results: group 0 for ST_Pondle and group 1 for
    // ST_Tarbo. Other storylines keep whatever is playing, as does the screen when it sits over a
    // game.
    void Screen_ResultsPortal::_playMusic()
    {
        if (!_standAlone() || !musicSettingOn())
            return;
        if (GameSettings::currentStoryline == ST_Pondle)
            playMenuMusic(0);
        else if (GameSettings::currentStoryline == ST_Tarbo)
            playMenuMusic(1);
    }

    // ---- handing play back ----

    void Screen_ResultsPortal::_onProgressToNextLevel(void*)
    {
        // Runs from the progression track after _nextPressed. The level is advanced first, then
        // the wait and the portal's intro are queued behind this step.
        Screen_Game* game = _game();
        if (!game)
            return;
        game->nextLevel(false, false);
        game->setEnabledPauseAndReset(false);
        _queueReturnToPlay(*game, Kelvane::CreateMemberCallbackPtr(*mPortal, &FloatingPortal::transitionPortalToIntro),
                           nullptr);
    }

    void Screen_ResultsPortal::_onProgressToReplayLevel(void*)
    {
        Screen_Game* game = _game();
        if (!game)
            return;
        // Follows the same path as the next level, but resets the current one and passes a Replay
        // property to the portal's transition.
        game->replayLevel(false);
        game->setEnabledPauseAndReset(false);
        Kelvane::PropertyList replay;
        replay.setValueForKey("Replay", Kelvane::Property(true));
        _queueReturnToPlay(*game, Kelvane::CreateMemberCallbackPtr(*mPortal, &FloatingPortal::transitionPortalToIntro),
                           &replay);
    }

    // Queues the common ending of a next, a replay or a lost level. The track runs its actions in
    // order: wait for the world, restore the gameplay state, then call the step the caller chose.
    // Putting the restore ahead of the wait would resume drawing before the level had loaded.
    void Screen_ResultsPortal::_queueReturnToPlay(Screen_Game& game, Kelvane::SharedPtr<Kelvane::Callback> then,
                                                  Kelvane::PropertyList* properties)
    {
        // The hold is set at once, not as a queued action, so the game is already held when the
        // wait begins.
        game.holdUntilPlayable();
        mTimeline.addActionToTrack(TRACK_PROGRESSION, new Action_WaitForWorldLoad(game));
        mTimeline.addActionToTrack(
            TRACK_PROGRESSION,
            new Kelvane::Action_Callback(Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onProgressToGame),
                                         nullptr));
        mTimeline.addActionToTrack(TRACK_PROGRESSION, new Kelvane::Action_Callback(then, properties));
    }

    // A lost level has no results to show, so drawing is turned off and the portal is told to
    // place itself again. The sequence ends in _onPlayable instead of the portal's intro.
    void Screen_ResultsPortal::_onProgressToFailedReplayLevel(void*)
    {
        mPortal->mWorldPlacementPending = true;
        mDrawEnabled = false;
        Screen_Game* game = _game();
        if (!game)
            return;
        game->replayLevel(false);
        _fadeAmbientLoopOut();
        _queueReturnToPlay(*game, Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onPlayable), nullptr);
    }

    // Brings the gameplay screen back once the world is loaded. Clearing mGameEnded lets the same
    // screen object serve the new attempt. Pause and reset remain off here, since the step that
    // follows decides when they return.
    void Screen_ResultsPortal::_onProgressToGame(void*)
    {
        if (Screen_Game* game = _game())
        {
            game->setIsDrawPause(false);
            game->setEnabledPauseAndReset(false);
            game->mGameEnded = false;
        }
        mPortal->resetVudadMeter();
        _stopCharacterSounds();
    }

    // Last step after a lost level. It has to come after _onProgressToGame, which switches pause
    // and reset off.
    void Screen_ResultsPortal::_onPlayable(void*)
    {
        if (Screen_Game* game = _game())
            game->setEnabledPauseAndReset(true);
    }

    void Screen_ResultsPortal::_onSendGagStartAnalytics(void*)
    {
        // Starts timing from zero, so a replayed gag does not add to the time of the previous one.
        // _nextPressed reports this time if the gag is skipped.
        _sendGameAction("gag_start");
        mGagTimingOn = true;
        mGagElapsed = 0.0f;
    }

    void Screen_ResultsPortal::_onSendGagEndAnalytics(void*)
    {
        // A gag that ran to its end stops the timing but sends no timing event; that event belongs
        // to the skip in _nextPressed.
        _sendGameAction("gag_completed");
        mGagTimingOn = false;
    }
}
