// The end of a level on the gameplay screen: deciding win and loss, the score and the results' values, the
// visit's progress in the save database, replays and the next level, and the achievements of play. Every value
// that reaches SQL is bound.

#include <Pondle/Screens/Gameplay/Screen_Game.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Results/FloatingPortal.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Results/Screen_ResultsPortal.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::DatabaseManager;
    using Kelvane::DatabaseValue;
    using Kelvane::Property;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        const char* const LEVEL_ROW = "Filename = ?";
        const int SPEED_RUN_LEVELS = 20;
        const long SPEED_RUN_SECONDS = 3600;
        // Compared with a greater-than, so the achievement comes with the twentieth counted loss.
        const int LOSS_COUNT_FOR_ACHIEVEMENT = 19;

        // Makes no check of its own: the caller must have tested the condition, and the same
        // achievement can be reported again after a later level.
        void report(const std::string& achievement, int screen)
        {
            Kelvane::AchievementManager::getInstancePtr()->reportAchievement(achievement, screen, 100.0f, true);
        }

        // A column name cannot be bound as an SQL parameter, so it is joined into the text and
        // must be a fixed name from the code, such as "Stars" or "ParTime". The fallback is
        // returned when the level has no row.
        int intFromLevelRow(const std::string& column, const std::string& file, int fallback)
        {
            Kelvane::DatabaseIterator row(SaveDatabaseKey, "SELECT " + column + " FROM LevelInfo WHERE Filename = ?",
                                          {DatabaseValue(file)});
            return row.next() ? row.getIntAtIndex(0) : fallback;
        }

        // An empty result means either that there is no row or that the column is empty; callers
        // cannot tell the two apart.
        std::string textFromLevelRow(const std::string& column, const std::string& file)
        {
            Kelvane::DatabaseIterator row(SaveDatabaseKey, "SELECT " + column + " FROM LevelInfo WHERE Filename = ?",
                                          {DatabaseValue(file)});
            return row.next() ? row.getStringAtIndex(0) : std::string();
        }

        std::string analyticsContext()
        {
            return GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex,
                                                           GameSettings::currentLevelPackIndex,
                                                           GameSettings::currentStoryline,
                                                           GameSettings::currentLevelIsBonus);
        }
    }

    void Screen_Game::_sendLevelAction(const std::string& action, const std::string& type, int levelIndex)
    {
        // Level indexes count from zero here but are sent counting from one, so index 4 goes out
        // as 5.
        AnalyticsEvents::send(AnalyticsEvents::levelAction(action, analyticsContext(), levelIndex + 1, type));
    }

    // Acts once per attempt, because _gameWon and _gameLost both set mGameEnded. A loss is tested
    // first and wins if the state reports both.
    void Screen_Game::_checkWinLoseCondition()
    {
        if (!mPlaying || !mWorld || mGameEnded)
            return;
        const GameStateView state = mServices->gameState(*mWorld);
        if (!state.exists)
            return;
        if (state.gameOver)
            _gameLost();
        else if (state.gameWon)
            _gameWon();
    }

    // Ends the attempt but does not always show the results. A bonus level waits for
    // _updateTransition, and a level with the portal screen stacked leaves
    // updateLevelResultsScreen to be called later.
    void Screen_Game::_gameWon()
    {
        mGameEnded = true;
        // The world runs on under the portal's fly-out and its spouts keep pouring, so what the player let past
        // the goal's quota is what stood at the win.
        mGoalOverflow = mServices->gameState(*mWorld).goalOverflow;
        _hideHints(true, false, true);
        if (isBonusLevel())
        {
            // The last argument is queueOnly, so the camera stays on the cloud and the 2.25 hold
            // is not used. The countdown below outlasts the move, leaving about two seconds on the
            // cloud before the results.
            _focusOnPosition(mServices->cloudPosition(*mWorld), 0.75f, 1.0f, 2.25f, true);
            mBonusResultsCountdown = 3.0f;
        }
        else
        {
            if (Kelvane::Widget* pause = _widget(W_PAUSE))
                pause->setEnabled(false);
            _recordSpeedRun();
        }
        mFingerFadeIn = 0.25f;
        // Without the results screen stacked there is no portal to fly out of the level, so the results come at
        // once.
        if (!isBonusLevel() && !Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL))
            updateLevelResultsScreen();
    }

    // Keeps a comma-separated list of level indexes, such as "3,7,", so winning a level again adds
    // nothing. The time is examined only at the win that finds 19 entries already listed.
    void Screen_Game::_recordSpeedRun()
    {
        std::string completed = SaveKeys::getEventString(PDE_SpeedDemon_LevelsCompleted, std::string());
        const std::vector<std::string> listed = Kelvane::StringHelper::split(completed, ',');
        const std::string index = std::to_string(GameSettings::currentLevelIndex);
        if (std::find(listed.begin(), listed.end(), index) != listed.end())
            return;
        SaveKeys::setEventString(PDE_SpeedDemon_LevelsCompleted, completed + index + ",");
        if (static_cast<int>(listed.size()) != SPEED_RUN_LEVELS - 1)
            return;
        const std::string stamp = SaveKeys::getEventString(PDE_SpeedDemon_TimeStamp, "-1");
        // A missing or empty stamp becomes -1, which makes the elapsed time enormous and fails the
        // test. With a real stamp, 3599 seconds passes and 3600 does not.
        const long started = stamp.empty() ? -1 : std::atol(stamp.c_str());
        if (static_cast<long>(std::time(nullptr)) - started < SPEED_RUN_SECONDS)
            report(AchievementNames[AN_SpeedDemon], ST_GAME);
    }

    // An ordinary level stays ended, with its loss shown on the portal. A bonus level restarts at
    // once, and replayLevel clears the mGameEnded set here. Either way the run of consecutive
    // retries is broken, after replayLevel has done its work.
    void Screen_Game::_gameLost()
    {
        mGameEnded = true;
        _hideHints(true, false, true);
        setEnabledPauseAndReset(false);
        if (!isBonusLevel())
        {
            _checkSpecialAchievements();
            _endLevelOnPortal(mServices->gameState(*mWorld).lossReason);
            mSliderShown = false;
        }
        else
        {
            _stopVoiceLines();
            mWidgetManager->_clearFingers();
            replayLevel(false);
            mChallengeProgress = -1.0f;
        }
        mConsecutiveRetries = 0;
    }

    // Counts down the delay set by _gameWon and opens the bonus results once. Zero means idle, so
    // the countdown is put back to exactly zero before the results are built.
    void Screen_Game::_updateTransition(float dt)
    {
        if (mBonusResultsCountdown <= 0.0f)
            return;
        mBonusResultsCountdown -= dt;
        if (mBonusResultsCountdown > 0.0f)
            return;
        mBonusResultsCountdown = 0.0f;
        // A merged cloud finishes the bonus level as a goal finishes any other.
        ++mTimesFinished;
        // Read before updateDatabase raises the stored stars, or the first three-star finish could
        // not be recognised. A level without a row gives -1 and counts as a first.
        const int stored = intFromLevelRow("Stars", _levelRowFile(), -1);
        mStars = 3;
        Kelvane::PropertyList results;
        results.setValueForKey("IsBonus", Property(1));
        results.setValueForKey("Stars", Property(mStars));
        results.setValueForKey("TimeUsed", Property(static_cast<int>(mPlayTime)));
        results.setValueForKey("TimeRequired", Property(mServices->bonusTristarTime(*mWorld)));
        results.setValueForKey("IsFirstTristar", Property(stored < 3));
        mLastResults = results;
        ScreenSettings::goLevelResults(results);
        updateDatabase(true);
    }

    // Reports mParTime, mStars, mIsHighScore and mGoalOverflow as they stand. For an ordinary
    // level updateDatabase(true) must run first, since it loads the par time and decides the high
    // score.
    Kelvane::PropertyList Screen_Game::getLevelResultsProperties()
    {
        const std::vector<int> scores =
            GameSettings::calculateScores(static_cast<int>(mPlayTime), mParTime, mStars, mGoalOverflow);
        Kelvane::PropertyList results;
        results.setValueForKey("ScoreTime", Property(scores[0]));
        results.setValueForKey("ScoreStars", Property(scores[1]));
        results.setValueForKey("ScoreOverflow", Property(scores[2]));
        results.setValueForKey("ScoreTotal", Property(scores[3]));
        results.setValueForKey("Stars", Property(mStars));
        // With a par time of 60 and 42.5 seconds played this is 17, as the fraction is dropped.
        // The upper end is capped, but a slow finish gives a negative number: 75.5 seconds gives
        // -15.
        results.setValueForKey(
            "BonusTime", Property(std::min(static_cast<int>(static_cast<float>(mParTime) - mPlayTime), MAX_SCORE_UNDER_PAR_TIME)));
        results.setValueForKey("OverflowDropCount", Property(mGoalOverflow));
        results.setValueForKey("IsHighScore", Property(mIsHighScore));
        results.setValueForKey("IsBonus", Property(isBonusLevel()));
        results.setValueForKey("IsSecret", Property(GameSettings::currentLevelIsSecret));
        results.setValueForKey("LocationTag", Property(mWorld ? mServices->locationTag(*mWorld) : std::string()));
        // The key is set only to forbid the attempt; for other levels it is left out altogether.
        if (GameSettings::currentLevelIsSecret || isBonusLevel())
            results.setValueForKey("AttemptPackUnlock", Property(false));
        if (!mCollectibleID.empty())
            results.setValueForKey("CollectibleID", Property(mCollectibleID));
        return results;
    }

    // Finishes a won level in a fixed order: read the old records, save the new ones, build the
    // results from both, then hand them to the portal. A challenge saves to its own table and
    // keeps the defaults of no earlier stars and no earlier collectible.
    void Screen_Game::updateLevelResultsScreen()
    {
        ++mTimesFinished;
        int previousStars = 0;
        std::string previousCollectible;
        if (GameSettings::currentLevelIsChallenge)
            _updateDatabaseChallengeInfo();
        else
        {
            // These have to be read before updateDatabase, which overwrites both columns.
            previousStars = intFromLevelRow("Stars", _levelRowFile(), 0);
            previousCollectible = textFromLevelRow("CollectibleFound", _levelRowFile());
            updateDatabase(true);
        }
        GameSettings::unlockNextLevel();
        Kelvane::PropertyList results = getLevelResultsProperties();
        // Stored stars of 2 and a new 3 make this true; a stored 3 makes it false, so it holds
        // only for the first time.
        results.setValueForKey("IsFirstTristar", Property(previousStars <= 2 && mStars == 3));
        // Both an empty column and "0" stand for no collectible found yet.
        results.setValueForKey("IsFirstCollectible",
                               Property((previousCollectible.empty() || previousCollectible == "0") &&
                                        !mCollectibleID.empty()));
        if (!mCollectibleID.empty())
            _sendLevelAction("collectible", mCollectibleID, GameSettings::currentLevelIndex);
        _sendLevelAction("success", std::to_string(mStars), GameSettings::currentLevelIndex);
        if (mGoalOverflow == 0)
            report(AchievementNames[AN_VudadWise], ST_GAME);
        mLastResults = results;
        // A level opened from the editor shows its result in the title line and stops here,
        // without achievements or the portal. An overflow of 3 reads as 23/20.
        if (mCameFromEditor)
        {
            if (auto* title = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_TITLE)))
            {
                title->mTextColor = Kelvane::Color(255, 255, 255, 255);
                title->mTransparency = 1.0f;
                title->setVisible(true);
                title->setText("LEVEL WON! (" + std::to_string(mGoalOverflow + 20) + "/20)");
            }
            return;
        }
        checkAchievements();
        if (Screen_ResultsPortal* portal = _resultsPortal())
            portal->updateUI(results);
    }

    // The counters hold only what happened since the last write. They are added to the stored
    // totals and then zeroed, so calling this again does not count anything twice.
    void Screen_Game::updateDatabase(bool won)
    {
        mIsHighScore = false;
        // Without a path there is no row to write to. The counters are kept, but the high score
        // flag has already been cleared.
        if (mLevelPath.empty())
            return;
        const std::string file = _levelRowFile();
        const Kelvane::DatabaseValues row = {DatabaseValue(file)};
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "LevelInfo", "TimesPlayed", mTimesPlayed, LEVEL_ROW, row);
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "LevelInfo", "TimesFinished", mTimesFinished, LEVEL_ROW,
                                                row);
        // After a win at 42.7 seconds 42 is added, and the next write adds 0 because the flag is
        // set. That next write, if not a win, also restarts the clock and clears the flag.
        const int playTime = mPlayTimeWritten ? 0 : static_cast<int>(mPlayTime);
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "LevelInfo", "PlayTime", playTime, LEVEL_ROW, row);
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "LevelInfo", "TimesRetried", mTimesRetried, LEVEL_ROW,
                                                row);
        mTimesPlayed = mTimesFinished = mTimesRetried = 0;
        if (won)
        {
            // Only a larger value replaces the stored one, so a two-star replay of a three-star
            // level leaves 3. BestScore follows the same rule.
            DatabaseManager::updateEntryWithLargestValue(SaveDatabaseKey, "LevelInfo", "Stars", mStars, LEVEL_ROW, row);
            // The par time must be loaded before the score is calculated from it, and
            // getLevelResultsProperties uses the same value afterwards.
            mParTime = intFromLevelRow("ParTime", file, 0);
            const int total =
                GameSettings::calculateScores(static_cast<int>(mPlayTime), mParTime, mStars, mGoalOverflow)[3];
            mIsHighScore =
                DatabaseManager::updateEntryWithLargestValue(SaveDatabaseKey, "LevelInfo", "BestScore", total, LEVEL_ROW, row);
            // A collectible is stored only with a win; one picked up in a lost attempt does not
            // reach the database from here.
            _checkCollectibleReceived();
            // The results still show this visit's time, but it is written once: the next write must not add it.
            mPlayTimeWritten = true;
        }
        else
        {
            mPlayTime = 0.0f;
            mPlayTimeWritten = false;
        }
    }

    // The challenge counterpart of updateDatabase, keyed by challenge ID. It writes and clears
    // only the played and finished counts, leaving the retry count and play time untouched.
    void Screen_Game::_updateDatabaseChallengeInfo()
    {
        const Kelvane::DatabaseValues row = {DatabaseValue(GameSettings::currentLevelChallengeID)};
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "VexoChallengeInfo", "TimesPlayed", mTimesPlayed,
                                                "ID = ?", row);
        DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "VexoChallengeInfo", "TimesCompleted", mTimesFinished,
                                                "ID = ?", row);
        // Must be tested before the counter is zeroed below. Nothing here sets Completed back, so
        // a later unfinished visit does not undo it.
        if (mTimesFinished > 0)
            DatabaseManager::updateEntry(SaveDatabaseKey, "VexoChallengeInfo", "Completed = 1", "ID = ?", row);
        mTimesPlayed = mTimesFinished = 0;
    }

    void Screen_Game::_collectibleCallback(void* parameters)
    {
        // The argument must point to a World::CollectibleNotice, since the cast cannot check it
        // and the pointer is used without a null test.
        const auto* found = static_cast<const World::CollectibleNotice*>(parameters);
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::DEBUG, "GOT COLLECTIBLE '%s' !!\n",
                                found->collectibleId.c_str());
        mCollectibleID = found->collectibleId;
        _startCollectibleFlyIn(found->position, found->size, found->colour);
        // The world runs on after a win, so a collectible can arrive when updateDatabase has
        // already saved without it. In that case it is stored here.
        if (mWorld && mServices->gameState(*mWorld).gameWon)
            _checkCollectibleReceived();
        if (Screen_ResultsPortal* results = _resultsPortal())
            results->gotCollectibleAfterLevelComplete(found->collectibleId);
    }

    // Stores the found collectible with the level and, when it completes its set, unlocks the
    // set's reward level. It can run more than once for the same find, as it only sets fixed
    // values.
    void Screen_Game::_checkCollectibleReceived()
    {
        if (mCollectibleID.empty())
            return;
        const DatabaseValue id(mCollectibleID);
        // The collectible itself is marked only in these two storylines, while the level's record
        // below is written in all of them.
        if (GameSettings::currentStoryline == ST_Pondle || GameSettings::currentStoryline == ST_Tarbo)
            DatabaseManager::updateEntry(SaveDatabaseKey, "CollectibleInfo", "Unlocked = 1", "BaseName = ?", {id});
        DatabaseManager::updateEntry(SaveDatabaseKey, "LevelInfo", "CollectibleFound = ?", LEVEL_ROW,
                                     {id, DatabaseValue(_levelRowFile())});
        if (GameSettings::currentStoryline == ST_Vexo)
            GameSettings::lastCollectedObjName = mCollectibleID;

        Kelvane::DatabaseIterator group(SaveDatabaseKey, "SELECT GroupTitle, RowID FROM CollectibleInfo WHERE BaseName = ?",
                                        {id});
        if (!group.next())
            return;
        const std::string title = group.getStringAtIndex(0);
        const int rowId = group.getIntAtIndex(1);
        const Kelvane::DatabaseValues groupRow = {DatabaseValue(title), DatabaseValue(rowId)};
        // Counts the set's members still locked. It has to follow the update above, so that the
        // piece just found is no longer among them: the last piece of three gives 0 and goes on to
        // the reward.
        const int missing = DatabaseManager::numResults(SaveDatabaseKey, "ID", "CollectibleInfo",
                                                        "GroupTitle = ? AND RowID = ? AND Unlocked != 1", groupRow);
        if (missing > 0)
            return;
        Kelvane::DatabaseIterator reward(SaveDatabaseKey,
                                         "SELECT LevelFile FROM CollectionInfo WHERE GroupTitle = ? AND RowID = ?", groupRow);
        // A set without a row in CollectionInfo unlocks nothing.
        if (reward.next())
            DatabaseManager::updateEntry(SaveDatabaseKey, "LevelInfo", "Unlocked = 1", LEVEL_ROW,
                                         {DatabaseValue(reward.getStringAtIndex(0))});
    }

    // Restarts the current level from its loaded state. Both counters go up for every replay,
    // including the automatic one after a lost bonus level, while mConsecutiveRetries is left to
    // _onRetryEvent.
    void Screen_Game::replayLevel(bool)
    {
        mTouchAllowed = false;
        ++mTimesRetried;
        ++mRetriesSinceTooltip;
        // Set before reloadLevel, because _loadLevelHints reads it to keep the hint steps instead
        // of loading the file again.
        mReloading = true;
        if (isBonusLevel())
        {
            mBonusClockRunning = false;
            mCountdownAlpha = 1.0f;
            mTimeline.mTracks[TRACK_BONUS]->clear();
            _runBonusTutorialStage2();
            // Lets _checkWinLoseCondition act again. Only the bonus branch clears it here.
            mGameEnded = false;
        }
        else if (Screen_ResultsPortal* results = _resultsPortal())
            results->resetAfterLevelSkip();
        reloadLevel();
    }

    void Screen_Game::_onRetryEvent()
    {
        // The retry is ignored once the level has ended, so it cannot interrupt a win or loss in
        // progress.
        if (mGameEnded || !mPlaying)
            return;
        if (Kelvane::Widget* pause = _widget(W_PAUSE))
            pause->setEnabled(true);
        // Before a bonus level has started, the same press starts its countdown instead and is not
        // counted as a retry.
        if (isBonusLevel() && !mBonusStarted)
        {
            _startBonusCountdownNow();
            return;
        }
        _sendLevelAction("retry", std::string(), GameSettings::currentLevelIndex);
        _stopVoiceLines();
        mWidgetManager->_clearFingers();
        replayLevel(false);
        // Counts only retries the player asked for. A loss or a pass through
        // _checkOneTimeAchievements sets it back to zero.
        ++mConsecutiveRetries;
        mChallengeProgress = -1.0f;
        Screen_ResultsPortal* results = _resultsPortal();
        if (mResultsPortalWanted && results)
        {
            results->clearFlowTrack();
            results->getPortal()->setPortalToWorld(true);
            setEnabledPauseAndReset(true);
            results->clearFlowTrack();
        }
        else if (mResultsPortalWanted)
            setEnabledPauseAndReset(true);
    }

    // Moves on to the following level of the pack, or to the payoff after the last one. The visit
    // is saved before mLevelPath changes, because the rows to update are chosen from the level
    // being left.
    void Screen_Game::nextLevel(bool, bool)
    {
        mTooltipShown = false;
        mRetriesSinceTooltip = 0;
        mCameFromNextLevel = true;
        mReloading = false;
        mTouchAllowed = false;
        if (GameSettings::onLastLevelInPack())
        {
            ScreenSettings::goPayoff(GameSettings::currentLevelPackIndex);
            return;
        }
        if (GameSettings::currentLevelName == "NULL")
            return;
        _writeVisit(); // to the level just played, before the path moves on
        // An index of -1 has no place in a pack's list, so the next path comes from GameSettings
        // instead of the query below.
        if (GameSettings::currentLevelIndex == -1)
            GameSettings::getNextLevelPath(mLevelPath);
        else
        {
            GameSettings::unlockNextLevel();
            Kelvane::DatabaseIterator rows(SaveDatabaseKey,
                                           "SELECT Name, Filename FROM LevelInfo WHERE PackName = ?",
                                           {DatabaseValue(GameSettings::currentLevelPackName)});
            // A level's index is its position among the rows this query returns. From index 4 the
            // loop stops at position 5, takes its name and file, and moves the index to 5.
            for (int position = 0; rows.next(); ++position)
                if (position == GameSettings::currentLevelIndex + 1)
                {
                    GameSettings::currentLevelName = rows.getStringAtIndex(0);
                    mLevelPath = rows.getStringAtIndex(1) + ".png";
                    // Raised before the event is sent, so the start is reported for the new level
                    // and not the one just finished.
                    ++GameSettings::currentLevelIndex;
                    _sendLevelAction("game_start", std::string(), GameSettings::currentLevelIndex);
                    GameSettings::getChallengeAvailability(-1, rows.getStringAtIndex(1));
                    _setupChallengeButton();
                    break;
                }
        }
        mSkipHUD = false;
        // The slider starts hidden for the new level; _fitCamera brings it back if the level is
        // tall enough to scroll.
        mSliderShown = false;
        reloadLevel();
        _show(W_TITLE, false);
    }

    // ---- achievements ----

    void Screen_Game::checkAchievements()
    {
        // Only these two storylines earn achievements here; the others leave before any query is
        // made.
        if (GameSettings::currentStoryline != ST_Pondle && GameSettings::currentStoryline != ST_Tarbo)
            return;
        _checkProgressAchievements();
        _checkOneTimeAchievements(mPlayTime);
        if (mWorld)
            mWorld->checkOneTimeAchievements();
        _checkSpecialAchievements();
    }

    // Relies on updateDatabase having stored this win already, since both tests read the saved
    // rows. A pack of 15 levels needs no row with TimesFinished at zero for the first, and 45
    // stars for the second.
    void Screen_Game::_checkProgressAchievements()
    {
        const std::string& pack = GameSettings::currentLevelPackName;
        const Kelvane::DatabaseValues packRows = {DatabaseValue(pack)};
        const int rows = DatabaseManager::numResults(SaveDatabaseKey, "Name", "LevelInfo", "PackName = ?", packRows);
        const int unfinished = DatabaseManager::numResults(SaveDatabaseKey, "Name", "LevelInfo",
                                                           "PackName = ? AND TimesFinished <= 0", packRows);
        if (unfinished == 0)
            report(packFinishedAchievement(pack), ST_RESULTS_PORTAL);
        const int stars = DatabaseManager::sumColAsInt(SaveDatabaseKey, "Stars", "LevelInfo", "PackName = ?", packRows);
        if (stars >= 3 * rows)
            report(packStarsAchievement(pack), ST_RESULTS_PORTAL);
    }

    void Screen_Game::_checkOneTimeAchievements(float playTime)
    {
        if (GameSettings::currentStoryline == QUICKFINISH_ACHIEVEMENT_STORYLINE &&
            GameSettings::currentLevelPackIndex == QUICKFINISH_ACHIEVEMENT_LEVEL_PACK_INDEX &&
            GameSettings::currentLevelIndex == QUICKFINISH_ACHIEVEMENT_LEVEL_INDEX &&
            playTime <= QUICKFINISH_ACHIEVEMENT_TIME)
            report(AchievementNames[AN_QuickFinish], ST_RESULTS_PORTAL);
        const int found = DatabaseManager::numResults(SaveDatabaseKey, "ID", "CollectibleInfo", "Unlocked = 1");
        // The tenth collectible earns this one, while the first is enough for the one below.
        if (found > 9)
            report(AchievementNames[AN_TreasureHunter], ST_RESULTS_PORTAL);
        if (found >= 1)
            report(AchievementNames[AN_HowdThatGetThere], ST_RESULTS_PORTAL);
        // A level of dirt whose last frame showed none of it: the player dug it all away.
        if (mWorld && mWorld->dirtAllDugAway())
            report(AchievementNames[AN_Cleanliness], ST_RESULTS_PORTAL);
        // Looks for a finished set only when this visit has a collectible. For each group it
        // checks rows 0 and 1 and needs exactly three unlocked pieces in one of them; the first
        // complete set ends both loops.
        if (!mCollectibleID.empty())
        {
            bool complete = false;
            Kelvane::DatabaseIterator groups(SaveDatabaseKey, "SELECT DISTINCT GroupTitle FROM CollectionInfo");
            while (!complete && groups.next())
                for (int rowId = 0; rowId <= 1 && !complete; ++rowId)
                    complete = DatabaseManager::numResults(
                                   SaveDatabaseKey, "ID", "CollectibleInfo", "GroupTitle = ? AND RowID = ? AND Unlocked = 1",
                                   {DatabaseValue(groups.getStringAtIndex(0)), DatabaseValue(rowId)}) == 3;
            if (complete)
                report(AchievementNames[AN_BonusTime], ST_RESULTS_PORTAL);
        }
        // Summed by name, so rows sharing this level's name are counted together.
        const int timesPlayed = DatabaseManager::sumColAsInt(SaveDatabaseKey, "TimesPlayed", "LevelInfo", "Name = ?",
                                                             {DatabaseValue(GameSettings::currentLevelName)});
        // Either enough retries in a row or enough plays stored over earlier visits will do. The
        // run of retries then starts afresh, whether or not it was reported.
        if (mConsecutiveRetries >= RETRY_ACHIEVEMENT_PRESSED_COUNT || timesPlayed >= RETRY_ACHIEVEMENT_PRESSED_COUNT)
            report(AchievementNames[AN_NotAQuitter], ST_RESULTS_PORTAL);
        mConsecutiveRetries = 0;
    }

    // Counts losses of two kinds across visits. The progress lives in the Achievements table, so
    // it survives the level and the session.
    void Screen_Game::_checkSpecialAchievements()
    {
        if (!mWorld)
            return;
        const struct
        {
            int reason;
            // Reasons 6 and 5 are the same values that Screen_GamePortal.cpp names as the acid
            // burn and the wrong fluid, so the two places must change together.
            const char* achievement;
        } counted[] = {{6, AchievementNames[AN_AcidWash]}, {5, AchievementNames[AN_VudadUDoing]}};
        const int reason = mServices->gameState(*mWorld).lossReason;
        for (const auto& entry : counted)
        {
            if (reason != entry.reason)
                continue;
            const Kelvane::DatabaseValues row = {DatabaseValue(entry.achievement)};
            DatabaseManager::updateEntryViaAddition(SaveDatabaseKey, "Achievements", "Progress", 1, "ID = ?", row);
            const int progress =
                DatabaseManager::sumColAsInt(SaveDatabaseKey, "Progress", "Achievements", "ID = ?", row);
            // Progress is read back after adding this loss: 19 is not enough and 20 is.
            if (progress > LOSS_COUNT_FOR_ACHIEVEMENT)
                report(entry.achievement, ST_RESULTS_PORTAL);
        }
    }

    // Needs the sandbox flag, preset 2 and a touched object together. Clearing the flag afterwards
    // keeps later calls from reporting again until it is set once more.
    void Screen_Game::_checkSandboxAchievement()
    {
        if (!GameSettings::mPlaySandbox || !mWorld || !isGamePreset(2) || !mServices->objectTouched(*mWorld))
            return;
        report(AchievementNames[AN_Sandbox], ST_GAME);
        GameSettings::mPlaySandbox = false;
    }
}
