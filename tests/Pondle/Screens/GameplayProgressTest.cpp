// The end of a level on the gameplay screen: scores, the progress rows after a win and after a loss, the
// achievement checks at and just below their thresholds, the broadcasts it answers and the music it chooses.
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

#include <DatabaseBuilder.h>
#include <TempDir.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/Screens/Screen_Game_Sandbox.h>
#include <Pondle/Screens/Screen_LoadingOverlay.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "NavigationRecorder.h"
#include "StandInScreen.h"

using Kelvane::Property;
using Pondle::GameSettings;

namespace PondleTest
{
    /// A gameplay screen on the first level of the first pack, over a save database built by the game's scripts.
    class GameplayProgressTest : public GameplayScreenFixture
    {
    protected:
        static constexpr const char* VARORE_01 = "/Pondle/Levels/Pondle/varore_01";

        void SetUp() override
        {
            GameplayScreenFixture::SetUp();
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDir.file("save.db")));
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDir.file("save.db"), Pondle::PondleGame::SAVE_DATABASE_KEY));
            Kelvane::AchievementManager::getInstancePtr()->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                                            "Achievements");
            GameSettings::currentLevelPackName = "LP_VARORE";
            GameSettings::currentLevelPackIndex = 0;
            GameSettings::currentLevelIndex = 0;
            GameSettings::currentStoryline = 1000;
            GameSettings::currentLevelName = "varore_01";
            GameSettings::currentTrackPlayCount = 0;
            GameSettings::currentLevelMusic.clear();
            serveLevelAt(std::string(VARORE_01) + ".png");
        }
        void TearDown() override
        {
            screen.reset();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            GameplayScreenFixture::TearDown();
        }

        void serveLevelAt(const std::string& path) { serveLevel(80, 120, 20, path); }
        OpenGameScreen* openVarore()
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Property(std::string(VARORE_01) + ".png"));
            return openLevel(properties);
        }
        /// The columns (", " between them) of the level's row, joined by "|".
        std::string row(std::string columns, const std::string& file = VARORE_01)
        {
            for (size_t at = columns.find(", "); at != std::string::npos; at = columns.find(", "))
                columns.replace(at, 2, " || '|' || ");
            return queryText(mDir.file("save.db"),
                             "SELECT " + columns + " FROM LevelInfo WHERE Filename = '" + file + "'");
        }
        float percentOf(const std::string& achievement)
        {
            const Kelvane::Achievement* entry =
                Kelvane::AchievementManager::getInstancePtr()->getAchievement(achievement);
            return entry ? entry->percentComplete : -1.0f;
        }
        /// Declares the level won with `stars` stars and `overflow` drops beyond the quota, and runs one frame.
        void win(int stars, int overflow)
        {
            rules->state.exists = true;
            rules->state.gameWon = true;
            rules->state.secondaryGoals = 3;
            rules->state.secondarySuccesses = stars;
            rules->state.goalOverflow = overflow;
            frame();
        }
        void lose(int reason)
        {
            rules->state.exists = true;
            rules->state.gameOver = true;
            rules->state.lossReason = reason;
            frame();
        }

        TempDir mDir;
    };
}

using PondleTest::GameplayProgressTest;

TEST_F(GameplayProgressTest, TheResultsCarryTheScoresOfTimeStarsAndOverflow)
{
    ASSERT_NE(nullptr, openVarore());
    const struct
    {
        float playTime;
        int par;
        int stars;
        int overflow;
        int time, starScore, overflowScore, total, bonusTime;
    } table[] = {{7.0f, 15, 2, 3, 800, 2000, 300, 3100, 8},
                 {20.0f, 15, 2, 3, 0, 2000, 300, 2300, -5},
                 {1.0f, 30, 3, 14, 1000, 3000, 1000, 5000, 10}};
    for (const auto& row : table)
    {
        screen->mPlayTime = row.playTime;
        screen->mParTime = row.par;
        screen->mStars = row.stars;
        screen->mGoalOverflow = row.overflow;
        const Kelvane::PropertyList results = screen->getLevelResultsProperties();
        EXPECT_EQ(row.time, results["ScoreTime"].asInt()) << row.playTime;
        EXPECT_EQ(row.starScore, results["ScoreStars"].asInt()) << row.playTime;
        EXPECT_EQ(row.overflowScore, results["ScoreOverflow"].asInt()) << row.playTime;
        EXPECT_EQ(row.total, results["ScoreTotal"].asInt()) << row.playTime;
        EXPECT_EQ(row.bonusTime, results["BonusTime"].asInt()) << row.playTime;
        EXPECT_EQ(row.overflow, results["OverflowDropCount"].asInt()) << row.playTime;
        EXPECT_FALSE(results.keyExists("CollectibleID"));
    }
}

TEST_F(GameplayProgressTest, AWinWritesStarsBestScoreAndFinishesAndItsPlayTimeOnce)
{
    ASSERT_NE(nullptr, openVarore());
    for (int i = 0; i < 60 * 7; ++i)
        frame();
    win(2, 3);
    EXPECT_TRUE(screen->mGameEnded);
    // Par 30 s, 7 s played: time 1000, stars 2000, overflow 300.
    EXPECT_EQ("2|3300|1|1|7|0", row("Stars, BestScore, TimesFinished, TimesPlayed, PlayTime, TimesRetried"));
    EXPECT_EQ("1", row("Unlocked", "/Pondle/Levels/Pondle/varore_02"));
    EXPECT_TRUE(screen->getLastResults()["IsHighScore"].asBool());
    EXPECT_TRUE(screen->getLastResults()["IsFirstTristar"].asBool() == false);
    // Leaving the screen writes the visit again: nothing more is added.
    screen->exit();
    EXPECT_EQ("2|3300|1|1|7", row("Stars, BestScore, TimesFinished, TimesPlayed, PlayTime"));
}

// The world runs on while the results portal flies out and the spout keeps pouring into the goal: the overflow
// the results show and "Water Wise" judge is what the player had let past the quota when the level was won.
TEST_F(GameplayProgressTest, TheOverflowIsWhatStoodWhenTheLevelWasWon)
{
    const struct
    {
        int atWin, afterwards;
        bool waterWise;
    } table[] = {{0, 6, true}, {2, 9, false}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.atWin);
        Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                "UPDATE Achievements SET PercentComplete = 0");
        Kelvane::AchievementManager::getInstancePtr()->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                                        "Achievements");
        ASSERT_NE(nullptr, openVarore());
        // The results screen stacked over the level holds the results back until its portal has flown out.
        PondleTest::StandInScreen portal(Pondle::ST_RESULTS_PORTAL);
        Kelvane::ScreenManager::mScreenStack.push_back(&portal);
        win(3, row.atWin);
        rules->state.goalOverflow = row.afterwards;
        frame();
        screen->updateLevelResultsScreen(); // the portal has flown out
        Kelvane::ScreenManager::mScreenStack.pop_back();
        EXPECT_EQ(row.atWin, screen->getLevelResultsProperties()["OverflowDropCount"].asInt());
        EXPECT_FLOAT_EQ(row.waterWise ? 100.0f : 0.0f, percentOf("ACH_VUDAD_WISE"));
    }
}

TEST_F(GameplayProgressTest, ALossWritesOnlyTheVisitAndAReplayCountsARetry)
{
    ASSERT_NE(nullptr, openVarore());
    playUntilTouchable();
    for (int i = 0; i < 60 * 3; ++i)
        frame();
    lose(2);
    EXPECT_TRUE(screen->mGameEnded);
    EXPECT_EQ(0, screen->mConsecutiveRetries);
    screen->replayLevel(false); // the replay's load writes the lost visit
    EXPECT_EQ("0|0|0|1|4", row("Stars, BestScore, TimesFinished, TimesPlayed, PlayTime"));
    screen->exit();
    EXPECT_EQ("0|2|1", row("TimesFinished, TimesPlayed, TimesRetried"));
}

TEST_F(GameplayProgressTest, TheLevelLiveBehindTheLevelGridIsNoPlayOfIt)
{
    {
        Pondle::Screen_Game_Sandbox sandbox(new PondleTest::ScriptedWorldServices());
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Property(std::string(VARORE_01) + ".png"));
        sandbox.loadPropertyList(properties);
        sandbox.enter();
        ASSERT_NE(nullptr, sandbox.getWorld());
        for (int i = 0; i < 60 * 3; ++i)
            sandbox.update(1.0f / 60.0f, false);
        sandbox.exit();
    }
    Kelvane::ScreenManager::mPrepList.clear(); // the grid it queued over itself
    EXPECT_EQ("0|0|0", row("TimesPlayed, PlayTime, TimesFinished"));
    // The same level chosen from the grid is a play.
    ASSERT_NE(nullptr, openVarore());
    screen->exit();
    EXPECT_EQ("1", row("TimesPlayed"));
}

TEST_F(GameplayProgressTest, AchievementsComeAtTheirThresholdsAndNotJustBelow)
{
    ASSERT_NE(nullptr, openVarore());
    screen->getWorld()->mDirtDrawn = true; // as drawn: the level's dirt is in view
    // The quick finish: level 18 of pack 3 of the main storyline within 25 s.
    GameSettings::currentLevelPackIndex = 3;
    GameSettings::currentLevelIndex = 18;
    screen->_checkOneTimeAchievements(25.1f);
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_QUICK_FINISH"));
    screen->_checkOneTimeAchievements(25.0f);
    EXPECT_FLOAT_EQ(100.0f, percentOf("ACH_QUICK_FINISH"));

    // Eight retries in a row; the check resets the count.
    screen->mConsecutiveRetries = 7;
    screen->_checkOneTimeAchievements(100.0f);
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_NOT_A_QUITTER"));
    screen->mConsecutiveRetries = 8;
    screen->_checkOneTimeAchievements(100.0f);
    EXPECT_FLOAT_EQ(100.0f, percentOf("ACH_NOT_A_QUITTER"));
    EXPECT_EQ(0, screen->mConsecutiveRetries);

    // The level's dirt all dug away out of the last frame's view.
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_CLEANLINESS"));
    screen->getWorld()->mDirtDrawn = false;
    screen->_checkOneTimeAchievements(100.0f);
    EXPECT_FLOAT_EQ(100.0f, percentOf("ACH_CLEANLINESS"));

    // The acid wash: the twentieth loss to acid, not the nineteenth.
    for (int loss = 1; loss <= 20; ++loss)
    {
        rules->state = Pondle::GameStateView();
        screen->mGameEnded = false;
        lose(6);
        EXPECT_EQ(loss == 20 ? 100.0f : 0.0f, percentOf("ACH_ACID_WASH")) << loss;
    }
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_VUDAD_U_DOING"));
}

TEST_F(GameplayProgressTest, TheTwentiethDifferentLevelWithinTheHourIsASpeedRun)
{
    ASSERT_NE(nullptr, openVarore());
    std::string listed;
    for (int i = 1; i <= 19; ++i)
        listed += std::to_string(i) + ",";
    const auto setRun = [this, &listed](long startedAgo) {
        PondleTest::runStatements(mDir.file("save.db"),
                      "UPDATE PlayerData SET EventStringValue = '" + listed +
                          "' WHERE EventName = 'SpeedDemon_LevelsCompleted';"
                          "UPDATE PlayerData SET EventStringValue = '" +
                          std::to_string(static_cast<long>(std::time(nullptr)) - startedAgo) +
                          "' WHERE EventName = 'SpeedDemon_TimeStamp'");
    };
    // An already listed level does not count.
    GameSettings::currentLevelIndex = 5;
    setRun(100);
    win(3, 0);
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_SPEED_DEMON"));
    EXPECT_FLOAT_EQ(100.0f, percentOf("ACH_VUDAD_WISE"));

    // A new twentieth level after more than an hour: no.
    ASSERT_NE(nullptr, openVarore());
    GameSettings::currentLevelIndex = 0;
    setRun(3700);
    win(3, 1);
    EXPECT_FLOAT_EQ(0.0f, percentOf("ACH_SPEED_DEMON"));

    ASSERT_NE(nullptr, openVarore());
    setRun(100);
    win(3, 1);
    EXPECT_FLOAT_EQ(100.0f, percentOf("ACH_SPEED_DEMON"));
}

TEST_F(GameplayProgressTest, TheScreenAnswersItsOwnDialogueAndLeavesOtherBroadcasts)
{
    ASSERT_NE(nullptr, openVarore());
    const struct
    {
        int id;
        int dialogue;
        bool consumed;
    } table[] = {{Pondle::MID_DialogueAccepted, 11, true},
                 {Pondle::MID_DialogueAccepted, 3, false},
                 {Pondle::MID_NotifyChallengeReady, -1, true},
                 {Pondle::MID_ShowTopMenuBar, -1, false},
                 {Pondle::MID_RequestLevelRetry, -1, false},
                 {Pondle::MID_NotifyMovieFinished, -1, false}};
    for (const auto& row : table)
    {
        Kelvane::Message message(Kelvane::MC_Game, row.id);
        if (row.dialogue >= 0)
            message.setValueForKey("ID", Property(row.dialogue));
        EXPECT_EQ(row.consumed, screen->messageRx(message)) << row.id << " " << row.dialogue;
    }
    // The retry request replayed the level.
    EXPECT_EQ(1, screen->mConsecutiveRetries);
}

// The challenge dialogue's "Try now" plays the level again as the challenge it offered, a moment after the
// dialogue has gone; "Maybe later" leaves the level as it is.
TEST_F(GameplayProgressTest, TryNowOnTheChallengeDialoguePlaysTheLevelAsItsChallenge)
{
    PondleTest::NavigationRecorder navigation;
    GameSettings::setNavigation(&navigation);
    ASSERT_NE(nullptr, openVarore());
    GameSettings::currentLevelChallengeID = 4; // vexo_04 with three seeds
    GameSettings::currentLevelIsChallenge = false;
    Kelvane::Message later(Kelvane::MC_Game, Pondle::MID_DialogueDeclined);
    later.setValueForKey("ID", Property(11));
    screen->messageRx(later);
    Kelvane::Message tryNow(Kelvane::MC_Game, Pondle::MID_DialogueAccepted);
    tryNow.setValueForKey("ID", Property(11));
    ASSERT_TRUE(screen->messageRx(tryNow));
    EXPECT_TRUE(navigation.went.empty()) << "not before the dialogue has gone";
    for (int i = 0; i < 20; ++i)
        frame();
    GameSettings::setNavigation(nullptr);
    ASSERT_EQ(1u, navigation.went.size());
    EXPECT_EQ("game /Pondle/Levels/Vexo/vexo_04.png", navigation.went[0]);
    EXPECT_TRUE(GameSettings::currentLevelIsChallenge);
}

TEST_F(GameplayProgressTest, PackMusicMovesToTheNextTrackEveryFourthPlayAndWraps)
{
    ASSERT_NE(nullptr, openVarore());
    GameSettings::currentTrackPlayCount = 0; // the load played the level's music once already
    GameSettings::currentLevelMusic.clear();
    std::string tracks;
    for (int play = 0; play < 10; ++play)
    {
        screen->_setupMusic();
        tracks += std::to_string(screen->mLevelMusicTrack);
    }
    EXPECT_EQ(4, screen->mLevelMusicGroup);
    EXPECT_EQ("0001112220", tracks);

    GameSettings::currentStoryline = 1001;
    GameSettings::currentTrackPlayCount = 3;
    screen->_setupMusic();
    EXPECT_EQ(5, screen->mLevelMusicGroup);
    EXPECT_EQ(1, screen->mLevelMusicTrack);
}

TEST_F(GameplayProgressTest, TheLoadingOverlayGoingAwayStartsTheStackedLevelsMusic)
{
    ASSERT_NE(nullptr, openVarore());
    GameSettings::musicOn = true;
    GameSettings::currentTrackPlayCount = 0;
    Pondle::Screen_LoadingOverlay overlay;
    overlay.exit();
    EXPECT_EQ(0, GameSettings::currentTrackPlayCount) << "no gameplay screen stacked: nothing to play";

    Kelvane::ScreenManager::mScreenStack.push_back(screen.get());
    overlay.exit();
    Kelvane::ScreenManager::mScreenStack.pop_back();
    EXPECT_EQ(1, GameSettings::currentTrackPlayCount) << "the level's music was asked for once";
}
