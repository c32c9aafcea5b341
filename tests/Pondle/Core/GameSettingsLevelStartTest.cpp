/*
 * Covers what GameSettings does when a level or pack is started: which level comes next, whether
 * it may be opened, and which screen the player ends up on. The rows in kStartRows give every case
 * its own pack or level, and a RecordingNavigation takes the place of the real screen changes,
 * turning each request into a line of text. Tests set the static level state, call GameSettings,
 * and compare the recorded lines and the rows in the database. Since that state, the recorder and
 * the database all carry over between calls, the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <ctime>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/LevelNavigation.h>

#include "LogCapture.h"
#include "SaveDataFixture.h"

namespace
{
    using Pondle::GameSettings;

    // LP_A's levels are stored in ID order: an ordinary locked level, a level that needs Available without it,
    // a dated level, one that needs Available with it, and an open one. The reward pack has one open window.
    const char* const kStartRows = R"SQL(
        INSERT INTO LevelPackInfo (ID, Storyline, PackName, IsLevelPack, FB_AlbumName) VALUES
            (0, 1000, 'LP_A', 1, 'Alpha'), (1, 1000, 'LP_B', 1, 'Beta'), (2, 1000, 'LP_EMPTY', 1, ''),
            (3, 1000, 'LP_ARTIST', 1, 'Artist'), (9999, 1000, 'LP_SECRET', 0, 'Secret'),
            (9998, 1000, 'LP_BURSTLY_REWARD', 0, 'Reward');
        INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, Type, Available) VALUES
            (1, 'a1', '/Pondle/Levels/a1', 'LP_A', 1, 0, 1),
            (2, 'a2', '/Pondle/Levels/a2', 'LP_A', 0, 0, 1),
            (3, 'a3', '/Pondle/Levels/a3', 'LP_A', 0, 1, 0),
            (4, 'a4', '/Pondle/Levels/a4', 'LP_A', 0, 2, 1),
            (5, 'a5', '/Pondle/Levels/a5', 'LP_A', 0, 1, 1),
            (6, 'a6', '/Pondle/Levels/a6', 'LP_A', 1, 0, 1),
            (1, 'b1', '/Pondle/Levels/b1', 'LP_B', 1, 0, 1),
            (2, 'b2', '/Pondle/Levels/b2', 'LP_B', 1, 0, 1),
            (1, 'art1', '/Pondle/Levels/art1', 'LP_ARTIST', 1, 0, 1),
            (2, 'art2', '/Pondle/Levels/art2', 'LP_ARTIST', 1, 0, 1),
            (1, 's1', '/Pondle/Levels/s1', 'LP_SECRET', 0, 0, 1);
        INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, StartDate, EndDate) VALUES
            (1, 'r1', '/Pondle/Levels/r1', 'LP_BURSTLY_REWARD', 1, datetime('now', 'localtime', '-1 day'),
             datetime('now', 'localtime', '+1 day')),
            (2, 'r2', '/Pondle/Levels/r2', 'LP_BURSTLY_REWARD', 1, datetime('now', 'localtime', '+1 day'),
             datetime('now', 'localtime', '+2 day')),
            (3, 'r3', '/Pondle/Levels/r3', 'LP_BURSTLY_REWARD', 1, datetime('now', 'localtime', '-2 day'),
             datetime('now', 'localtime', '-1 day'));
        INSERT INTO VexoChallengeInfo (ID, Available, LevelName, LevelRequirements) VALUES
            (4, 1, '/Pondle/Levels/b2', 'NoDigging');
        INSERT INTO PlayerData (EventName, EventValue, EventStringValue) VALUES
            ('SpeedDemon_PreviousLevelPack', 1, ''), ('SpeedDemon_TimeStamp', 0, '1000'),
            ('SpeedDemon_LevelsCompleted', 0, '0,'), ('LOTWBaseAssetsDownloaded', 0, '');
    )SQL";

    /// Every screen change and analytics event a level start asks for, as text.
    class RecordingNavigation : public Pondle::LevelNavigation
    {
    public:
        // Besides the text line, the whole property list is kept, so that tests can check entries
        // such as CameraSize or LevelRequirements.
        void goGame(const Kelvane::PropertyList& properties) override
        {
            calls.push_back("game " + properties.getValueForKey("Level")->asString());
            lastGame = properties;
        }
        void goLevelSelect(const Kelvane::PropertyList&) override { calls.push_back("levelselect"); }
        void goChapterSelect(bool, const Kelvane::PropertyList&) override { calls.push_back("chapterselect"); }
        // Writes the pack index and the level path as received: "preoff 0 /Pondle/Levels/a1" has
        // no ".png", unlike the path that reaches goGame.
        void goPreoff(int packIndex, const std::string& levelFile) override
        {
            calls.push_back("preoff " + std::to_string(packIndex) + " " + levelFile);
        }
        // Joins context, action and level, so a start of b2 reads "game_action Pondle1_Episode2
        // game_start 2".
        void sendAnalyticsEvent(const char* name, const Kelvane::PropertyList& properties) override
        {
            calls.push_back(std::string(name) + " " + properties.getValueForKey("context")->asString() + " " +
                            properties.getValueForKey("action")->asString() + " " +
                            properties.getValueForKey("level")->asString());
        }

        // Events and screen changes share one list, so comparing it also checks that the event is
        // sent before the game screen is asked for.
        std::vector<std::string> calls;
        // Overwritten by each goGame and not emptied by the fixture's calls, so it keeps the
        // properties of the last start that got as far as the game.
        Kelvane::PropertyList lastGame;
    };

    // Notes the level and pack of each message 1104 as "<LevelID> <LevelPackID>" and ignores all
    // other messages.
    class LevelStartRecorder : public Kelvane::MessageReceiver
    {
    public:
        LevelStartRecorder() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == 1104)
                seen.push_back(message.mProperties.getValueForKey("LevelID")->asString() + " " +
                               message.mProperties.getValueForKey("LevelPackID")->asString());
            return false;
        }
        std::vector<std::string> seen;
    };

    class StartTestScreen : public Kelvane::GameScreen
    {
    public:
        explicit StartTestScreen(unsigned id) : GameScreen(id) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
    };

    // Makes a screen for id 518 and leaves the record untouched for any other id.
    void loadGameScreen(void* parameters)
    {
        auto* record = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
        if (record->name == 518)
            record->screen = new StartTestScreen(518);
    }
}

class GameSettingsLevelStartTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        SaveDataFixture::SetUp();
        openSchemaWith(kStartRows);
        // GameSettings keeps a pointer to the fixture's recorder, so calls made by the test reach
        // mNavigation and no real screen.
        GameSettings::setNavigation(&mNavigation);
    }
    // Puts the player inside a level by writing the static state directly, without a level start
    // and its side effects. The index counts from 0, so index 0 of LP_A is a1, whose ID is 1.
    void enterLevel(const std::string& pack, int index, bool bonus = false, bool challenge = false)
    {
        GameSettings::currentLevelPackName = pack;
        GameSettings::currentLevelIndex = index;
        GameSettings::currentLevelIsBonus = bonus;
        GameSettings::currentLevelIsChallenge = challenge;
    }
    // Hands over the recorded lines and leaves the recorder empty, so each call returns what
    // happened since the previous one. Tests also call it just to throw lines away.
    std::vector<std::string> calls()
    {
        std::vector<std::string> made;
        made.swap(mNavigation.calls);
        return made;
    }

    RecordingNavigation mNavigation;
};

TEST_F(GameSettingsLevelStartTest, NextLevelRules)
{
    struct Case
    {
        int index;
        bool bonus, challenge;
        // An empty path is a real answer, given after the last level, so "unchanged" needs a mark
        // of its own.
        const char* nextPath; ///< "=" for unchanged
        bool unlocks, unlockable, last;
    };
    // The rows build on each other, since opened levels stay open: the first row opens a2, and the
    // last one, a challenge, may still move on to a2 but opens nothing. With index 3 the next
    // level is a5, which has the same type as a3 but has Available set, so it is opened where a3
    // is refused.
    const Case cases[] = {
        {0, false, false, "/Pondle/Levels/a2", true, true, false},
        {1, false, false, "=", false, false, false},  // needs Available, without it
        {2, false, false, "=", false, false, false},  // dated
        {3, false, false, "/Pondle/Levels/a5", true, true, false},
        {4, false, false, "/Pondle/Levels/a6", true, true, false},
        {5, false, false, "", true, true, true},      // after the last level
        {6, false, false, "=", false, false, false},  // beyond the pack
        {0, true, false, "=", false, false, false},
        {0, false, true, "/Pondle/Levels/a2", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " bonus " << c.bonus << " challenge " << c.challenge);
        enterLevel("LP_A", c.index, c.bonus, c.challenge);
        // Starts as "=", so that a call that leaves the path alone can be told from one that sets
        // it to empty.
        std::string path = "=";
        GameSettings::getNextLevelPath(path);
        EXPECT_EQ(c.nextPath, path);
        EXPECT_EQ(c.unlockable, GameSettings::nextLevelUnlockable());
        EXPECT_EQ(c.last, GameSettings::onLastLevelInPack());
        // Comes after the other questions because it changes the database, and an open level
        // answers nextLevelUnlockable differently.
        EXPECT_EQ(c.unlocks, GameSettings::unlockNextLevel());
        // After the last level the unlock reports success with an empty path, so there is no row
        // to look up.
        if (c.unlocks && path != "=" && !path.empty())
        {
            EXPECT_EQ("1", query("SELECT Unlocked FROM LevelInfo WHERE Filename = '" + path + "'"));
        }
    }
    EXPECT_EQ("4", query("SELECT SUM(Unlocked) FROM LevelInfo WHERE PackName = 'LP_A'"))
        << "a1 and a6 were open; a2 and a5 were opened; the update after the last level changed nothing";

    // A level already open may be moved on to whatever its type.
    exec("UPDATE LevelInfo SET Unlocked = 1 WHERE Name = 'a3'");
    // At this same index a3 was refused in the table above; with Unlocked set to 1 it is accepted.
    enterLevel("LP_A", 1);
    EXPECT_TRUE(GameSettings::nextLevelUnlockable());
    // Without a pack name there is no last level to be on, whatever the index.
    enterLevel("", 0);
    EXPECT_FALSE(GameSettings::onLastLevelInPack());
}

TEST_F(GameSettingsLevelStartTest, StartingALevelOfTheSamePackKeepsTheSpeedRunAndAnotherPackResetsIt)
{
    // The content pack stays the one last set (0 at start) until a pack is chosen.
    GameSettings::goPlayLevel("/Pondle/Levels/b2", false, -1, true, false);
    // LP_B has ID 1 and is reported as Episode2, and b2 is level 2. The path given to the game
    // gains ".png".
    EXPECT_EQ((std::vector<std::string>{"game_action Pondle1_Episode2 game_start 2", "game /Pondle/Levels/b2.png"}), calls());
    // The seed names 1, the ID of LP_B, as the previous pack, so the time stamp and the list of
    // finished levels stay as they were.
    EXPECT_EQ("1000", query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_TimeStamp'"));
    EXPECT_EQ("0,", query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_LevelsCompleted'"));
    EXPECT_EQ("b2", GameSettings::currentLevelName);
    EXPECT_EQ("Beta", GameSettings::currentLevelPackFacebookName);
    EXPECT_EQ(1000, GameSettings::currentStoryline);
    EXPECT_EQ(64.0f, mNavigation.lastGame.getValueForKey("CameraSize")->asVector2().x);
    EXPECT_EQ(96.0f, mNavigation.lastGame.getValueForKey("CameraSize")->asVector2().y);
    // b2 has a challenge row in the database, but this start is not a challenge, so no
    // requirements are passed on.
    EXPECT_FALSE(mNavigation.lastGame.keyExists("LevelRequirements"));
    EXPECT_FALSE(mNavigation.lastGame.keyExists("PerformanceTest"));

    // Read before the start, so the new stamp cannot be earlier; the 5 seconds allow for a slow
    // run.
    const long now = static_cast<long>(time(nullptr));
    GameSettings::setIAPNameForPack();
    GameSettings::goPlayLevel("/Pondle/Levels/a6", false, -1, true, false);
    calls();
    const long stamp = std::stol(query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_TimeStamp'"));
    EXPECT_GE(stamp, now);
    EXPECT_LE(stamp, now + 5);
    // A level of LP_A begins a new run: the stamp is renewed and the list goes from "0," to empty.
    EXPECT_EQ("", query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_LevelsCompleted'"));
}

TEST_F(GameSettingsLevelStartTest, TheWaysALevelStartEnds)
{
    struct Case
    {
        const char* what;
        const char* file;
        bool ignoreLock, allowIntro, performanceTest;
        std::vector<std::string> expected;
    };
    // The first two rows differ just in allowIntro, and the a2 rows in ignoreLock, so each pair
    // shows the effect of one flag. s1 is locked too, yet it starts without ignoreLock, so the
    // lock does not hold for the secret pack. The last row ignores the lock and still expects
    // nothing: no event and no screen.
    const std::vector<Case> cases = {
        {"first level opens the pack intro", "/Pondle/Levels/a1", false, true, false, {"preoff 0 /Pondle/Levels/a1"}},
        {"first level without the intro", "/Pondle/Levels/a1", false, false, false,
         {"game_action Pondle1_Episode1 game_start 1", "game /Pondle/Levels/a1.png"}},
        {"locked level", "/Pondle/Levels/a2", false, true, false, {"chapterselect"}},
        {"locked level, lock ignored", "/Pondle/Levels/a2", true, true, false,
         {"game_action Pondle1_Episode1 game_start 2", "game /Pondle/Levels/a2.png"}},
        {"secret level", "/Pondle/Levels/s1", false, false, false,
         {"game_action Secret game_start 1", "game /Pondle/Levels/s1.png"}},
        // Unknown to the database: the level is open and the rest of the state stays as it was.
        {"a file the database does not know", "/Pondle/Levels/brellin", false, false, false,
         {"game_action Secret game_start 1", "game /Pondle/Levels/brellin.png"}},
        {"performance test", "/Pondle/Levels/b1", false, false, true,
         {"game_action Pondle1_Episode2 game_start 1", "game /Pondle/Levels/b1.png"}},
        {"a path outside the level folder", "/Pondle/Levels/../Data/brisko", true, false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the static level state, so that a row does not start from the level the row
        // before it entered. The navigation is then set again.
        PondleTest::resetCurrentLevelState();
        GameSettings::setNavigation(&mNavigation);
        // Runs the start with its log output captured, and the text is dropped because the
        // recorded calls are what is compared.
        PondleTest::loggedDuring([&] { GameSettings::goPlayLevel(c.file, c.ignoreLock, -1, c.allowIntro, c.performanceTest); });
        EXPECT_EQ(c.expected, calls());
    }
    EXPECT_EQ(-1, GameSettings::currentLevelPackIndex);
    // The path outside the level folder never reached goGame, so lastGame still holds the
    // performance test before it.
    EXPECT_TRUE(mNavigation.lastGame.keyExists("PerformanceTest"));

    // The starts above may have changed player data, so the seed rows are loaded afresh before the
    // stamp is compared with 1000.
    openSchemaWith(kStartRows);
    PondleTest::resetCurrentLevelState();
    GameSettings::setNavigation(&mNavigation);
    GameSettings::goPlayLevel("/Pondle/Levels/a1", false, -1, true, false);
    // The intro comes instead of the level, so GameSettings remembers that it is showing and which
    // level is to follow.
    EXPECT_TRUE(GameSettings::mAtPreoff);
    EXPECT_EQ("/Pondle/Levels/a1", GameSettings::mLevelAfterPreoff);
    EXPECT_EQ("1000", query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_TimeStamp'"))
        << "the intro changes no player data";
}

TEST_F(GameSettingsLevelStartTest, AChallengeLevelCarriesItsRequirementsAndAContentPackItsContext)
{
    // The flag is set before the start. The level's path then finds the challenge row, which gives
    // ID 4 and the requirement "NoDigging".
    GameSettings::currentLevelIsChallenge = true;
    GameSettings::goPlayLevel("/Pondle/Levels/b2", false, -1, false, false);
    EXPECT_EQ(4, GameSettings::currentLevelChallengeID);
    EXPECT_EQ("NoDigging", mNavigation.lastGame.getValueForKey("LevelRequirements")->asString());
    calls();

    bool showedLevelSelect = false;
    // A pack with levels begins with its first one, art1, behind the intro, and the index 3 is
    // handed on to it.
    GameSettings::goPlayPack("LP_ARTIST", 3, showedLevelSelect);
    EXPECT_FALSE(showedLevelSelect);
    EXPECT_EQ((std::vector<std::string>{"preoff 3 /Pondle/Levels/art1"}), calls());
    GameSettings::goPlayLevel("/Pondle/Levels/art2", false, -1, true, false);
    // LP_ARTIST has ID 3, so the event names Episode4.
    EXPECT_EQ("game_action Pondle1_Episode4 game_start 2", calls().at(0));

    // This pack has no level to start, so the player gets the level selection instead.
    GameSettings::goPlayPack("LP_EMPTY", 2, showedLevelSelect);
    EXPECT_TRUE(showedLevelSelect);
    // LP_A does have levels, but a pack index of -1 leads to the level selection as well.
    GameSettings::goPlayPack("LP_A", -1, showedLevelSelect);
    EXPECT_TRUE(showedLevelSelect);
    EXPECT_EQ((std::vector<std::string>{"levelselect", "levelselect"}), calls());
}

TEST_F(GameSettingsLevelStartTest, ALevelStartedInsideALevelReplacesTheGameplayScreen)
{
    // Without a loader for 518 the push below would yield no gameplay screen, and the start would
    // not happen inside a level.
    Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&loadGameScreen), 20);
    Kelvane::ScreenManager::pushScreen(518);
    Kelvane::ScreenManager::commitScreenChanges();
    Kelvane::ScreenManager::update(0.0f);
    ASSERT_NE(nullptr, Kelvane::ScreenManager::getScreenWithName(518));

    GameSettings::goPlayLevel("/Pondle/Levels/b1", false, -1, false, false);
    EXPECT_TRUE(Kelvane::ScreenManager::isScreenInQueue(518));
    // Removes the screen that is up and the one the start queued, since the screen manager
    // outlives the test.
    Kelvane::ScreenManager::popAllScreens();
    Kelvane::ScreenManager::commitScreenChanges();
    Kelvane::ScreenManager::update(0.0f);
}

TEST_F(GameSettingsLevelStartTest, RewardAndInspiredByLevels)
{
    // Of the three reward levels just r1 has a window around the current time: r2 starts tomorrow
    // and r3 ended yesterday.
    EXPECT_EQ((std::vector<std::string>{"/Pondle/Levels/r1"}), GameSettings::getRewardLevelList());
    GameSettings::goPlayRewardLevel();
    EXPECT_EQ((std::vector<std::string>{"game_action Secret game_start 1", "game /Pondle/Levels/r1.png"}), calls());
    // r2 and r3 remain, but neither window is open, so the list is empty and the start below
    // records nothing at all.
    exec("DELETE FROM LevelInfo WHERE Name = 'r1'");
    EXPECT_TRUE(GameSettings::getRewardLevelList().empty());
    GameSettings::goPlayRewardLevel();
    EXPECT_TRUE(calls().empty());

    EXPECT_FALSE(GameSettings::isInspiredByContentAvailable());
    // The flag alone is not enough: the content also needs a row in InspiredByLevelInfo, which is
    // added next.
    exec("UPDATE PlayerData SET EventValue = 1 WHERE EventName = 'LOTWBaseAssetsDownloaded'");
    EXPECT_FALSE(GameSettings::isInspiredByContentAvailable());
    exec("INSERT INTO InspiredByLevelInfo (ID, LevelName) VALUES (1, 'ib1')");
    EXPECT_TRUE(GameSettings::isInspiredByContentAvailable());

    // Read just before the start, because the reward level played above may have renewed the
    // stamp.
    const std::string stamp = query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_TimeStamp'");
    // No seeded pack has ID 5, so a start that took part in the speed run would see a change of
    // pack and reset it. The unchanged stamp shows that this kind of level leaves the run alone.
    exec("UPDATE PlayerData SET EventValue = 5 WHERE EventName = 'SpeedDemon_PreviousLevelPack'");
    GameSettings::goPlayInspiredByLevel("LP_IB", "ib1", "/Pondle/Levels/Downloaded/ib1", 1001);
    EXPECT_EQ((std::vector<std::string>{"game /Pondle/Levels/Downloaded/ib1.png"}), calls()) << "no analytics event";
    EXPECT_TRUE(GameSettings::currentLevelIsLOTW);
    // The level has no row in LevelInfo and so no place in a pack; its name and storyline come
    // from the arguments.
    EXPECT_EQ(-1, GameSettings::currentLevelIndex);
    EXPECT_EQ("ib1", GameSettings::currentLevelName);
    EXPECT_EQ(1001, GameSettings::currentStoryline);
    EXPECT_EQ(stamp, query("SELECT EventStringValue FROM PlayerData WHERE EventName = 'SpeedDemon_TimeStamp'"));
}

TEST_F(GameSettingsLevelStartTest, LevelStartedIsBroadcast)
{
    LevelStartRecorder recorder;
    // The message counts levels from 1, so index 2 is sent as "3", together with the pack's
    // Facebook name and not its PackName.
    GameSettings::currentLevelIndex = 2;
    GameSettings::currentLevelPackFacebookName = "Alpha";
    GameSettings::levelStarted();
    EXPECT_EQ((std::vector<std::string>{"3 Alpha"}), recorder.seen);
}
