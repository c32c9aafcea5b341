/*
 * Checks that the player's tables in the save database turn into compact cloud text, and that such
 * text merges back without lowering progress. A test opens a small database, initAndMergeLocalInfo
 * reads its rows into the serializer's records, and the serialize calls print those records. In
 * the other direction a merge raises records and rows, and a query on the database shows what was
 * written. The records belong to the class, not to an object, so they are reset around each
 * database test and again wherever a test starts over with a new database.
 */
#include <gtest/gtest.h>

#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/PlayerDataSerializer.h>

#include "LogCapture.h"
#include "SaveDataFixture.h"

namespace
{
    using Pondle::PlayerDataSerializer;

    // The starting state that the expected texts and merge cases are computed from; a change here
    // shifts them. lvl1 is open with 2 stars, lvl2 is locked with 3 stars and a found text, the
    // third level has a quote in its name, and week1 is serialized with the weekly flag. ID 1
    // occurs in two packs, so the checks select levels by Name. Challenge 12 is inserted before 3
    // to make the sorted output visible.
    const char* const kPlayerRows = R"SQL(
        INSERT INTO LevelPackInfo (ID, Storyline, PackName, Unlocked) VALUES (0, 1000, 'LP_A', 0), (1, 1000, 'LP_B', 1);
        INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesFinished, BestScore,
                               CollectibleFound, HintsUnlocked) VALUES
            (1, 'lvl1', '/Pondle/Levels/lvl1', 'LP_A', 2, 1, 2, 1500, '', 0),
            (2, 'lvl2', '/Pondle/Levels/lvl2', 'LP_A', 3, 0, 0, 0, 'shell', 0),
            (3, 'it''s', '/Pondle/Levels/its', 'LP_A', 0, 0, 0, 0, '', 0),
            (1, 'week1', '/Pondle/Levels/week1', 'LP_LOTW_PONDLE', 1, 1, 1, 10, '', 0);
        INSERT INTO Achievements (RowID, ID, PercentComplete) VALUES (0, 'ACH_A', 50), (1, 'ACH_B', 0);
        INSERT INTO CollectibleInfo (ID, BaseName, Unlocked, HasViewed) VALUES (1, 'shell', 0, 0), (2, 'leaf', 1, 0);
        INSERT INTO VexoChallengeInfo (ID, Completed, LevelName) VALUES (12, 0, '/Pondle/Levels/lvl1'),
                                                                         (3, 1, '/Pondle/Levels/lvl2');
    )SQL";

    enum Kind
    {
        K_Packs,
        K_Levels,
        K_Achievements,
        K_Collectibles,
        K_Challenges
    };

    // Lets one table of cases drive all five merge functions. The result is the merge's own: true
    // when the text brought something new.
    bool mergeText(Kind kind, const std::string& text)
    {
        switch (kind)
        {
            case K_Packs: return PlayerDataSerializer::deserializeAndMergeLevelPackInfo(text);
            case K_Levels: return PlayerDataSerializer::deserializeAndMergeLevelInfo(text);
            case K_Achievements: return PlayerDataSerializer::deserializeAndMergeAchievementInfo(text);
            case K_Collectibles: return PlayerDataSerializer::deserializeAndMergeCollectibleInfo(text);
            case K_Challenges: return PlayerDataSerializer::deserializeAndMergeChallengeInfo(text);
        }
        // Reached only by a value outside the enumerators. The switch has no default, so a
        // compiler can still warn when a new Kind lacks its case.
        return false;
    }

    // Counts the MC_Game messages with ID 0 that arrive during its lifetime, so it must exist
    // before the merge whose reports a test wants to count.
    class AchievementRecorder : public Kelvane::MessageReceiver
    {
    public:
        AchievementRecorder() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == 0)
                ++reports;
            return false;
        }
        int reports = 0;
    };
}

// Adds a clean set of records to the fixture's fresh database. Records left by an earlier test
// would make the first read of the tables find nothing new.
class PlayerDataSerializerTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        SaveDataFixture::SetUp();
        PlayerDataSerializer::resetAll();
    }
    void TearDown() override
    {
        PlayerDataSerializer::resetAll();
        SaveDataFixture::TearDown();
    }
    // Leaves rows, achievement manager and records in agreement, so a later merge result tells
    // only of the merged text. A failed assertion here leaves this helper but not the test that
    // called it.
    void openPlayerDatabase()
    {
        openSchemaWith(kPlayerRows);
        // The manager holds its own copy of the achievements, which a later test reads back after
        // a merge, so it is filled from the same table.
        Kelvane::AchievementManager::getInstancePtr()->loadAchievements(PondleConstants::SaveDatabaseKey, "Achievements");
        ASSERT_TRUE(PlayerDataSerializer::initAndMergeLocalInfo());
    }
};

TEST_F(PlayerDataSerializerTest, LocalTablesBecomeCloudText)
{
    openPlayerDatabase();
    EXPECT_FALSE(PlayerDataSerializer::initAndMergeLocalInfo()) << "a second read brings nothing new";
    // A capital letter stands for a set flag and a small one for a clear flag: LP_A has Unlocked 0
    // and gives "u", LP_B has 1 and gives "U".
    EXPECT_EQ("LP_A:up;LP_B:Up;", PlayerDataSerializer::serializeLevelPackInfo());
    // The fields are stars, unlocked, times finished, best score, found text, hints unlocked and
    // weekly flag, with records in order of name. An empty found text still keeps its place
    // between two commas.
    EXPECT_EQ("it's:0,u,0,0,,0,w;lvl1:2,U,2,1500,,0,w;lvl2:3,u,0,0,shell,0,w;week1:1,U,1,10,,0,W;",
              PlayerDataSerializer::serializeLevelInfo());
    // Percentages travel on a scale of 0 to 255: 50 percent is 127.5, cut to 127.
    EXPECT_EQ("ACH_A:127;ACH_B:0;", PlayerDataSerializer::serializeAchievementInfo());
    EXPECT_EQ("leaf:Uv;shell:uv;", PlayerDataSerializer::serializeCollectibleInfo());
    // Challenges are ordered by number; ordered as text, 12 would come before 3.
    EXPECT_EQ("3:C;12:c;", PlayerDataSerializer::serializeChallengeInfo());

    // Writes behind the serializer's back, so only the next read of the tables can notice the
    // third star.
    exec("UPDATE LevelInfo SET Stars = 3 WHERE Name = 'lvl1'");
    EXPECT_TRUE(PlayerDataSerializer::initAndMergeLocalInfo());

    // The reset empties the records alone. The rows stay in the database, which is why the next
    // read finds all of them again.
    PlayerDataSerializer::resetAll();
    EXPECT_EQ("", PlayerDataSerializer::serializeLevelInfo());
    EXPECT_TRUE(PlayerDataSerializer::initAndMergeLocalInfo()) << "after a reset every row is new";
}

// One merge into the starting rows: the text goes to the function chosen by kind, and both its
// result and one value in the database are compared.
struct MergeCase
{
    const char* what;
    Kind kind;
    const char* text;
    // The result expected of the first merge. It can be true while the checked column stays as it
    // was, as for a level the table lacks.
    bool changed;
    const char* check;    ///< a query on the save database after the merge
    const char* expected; ///< its first value
};

// Each field merges on its own, so one text can raise some values and leave others.
// "lvl1:2,U,7,900,,4,w;" lifts the finish count from 2 to 7 and the hints from 0 to 4, while the
// best score stays 1500 because 900 is lower.
TEST_F(PlayerDataSerializerTest, MergesOnlyRaiseProgress)
{
    // Some inputs are picked so that a wrong reading would show. 259 stars cut to a byte would be
    // 3 and beat lvl1's 2, but the record is refused whole. The SQL-looking key must act as a
    // plain name: the star total stays 2 + 3 + 0 + 1 = 6, where a condition true for every row
    // would give 12. An achievement at 200 becomes 200 / 255 * 100 = 78.43 percent. "uV" on the
    // unlocked leaf sets the viewed flag and keeps the unlocked one, giving "11".
    const MergeCase cases[] = {
        {"more stars", K_Levels, "lvl1:3,U,2,1500,,0,w;", true, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "3"},
        {"fewer stars", K_Levels, "lvl2:2,u,0,0,,0,w;", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl2'", "3"},
        {"unlocked", K_Levels, "lvl2:3,U,0,0,,0,w;", true, "SELECT Unlocked FROM LevelInfo WHERE Name = 'lvl2'", "1"},
        {"locked never relocks", K_Levels, "lvl1:2,u,2,1500,,0,w;", false,
         "SELECT Unlocked FROM LevelInfo WHERE Name = 'lvl1'", "1"},
        {"counts rise", K_Levels, "lvl1:2,U,7,900,,4,w;", true,
         "SELECT TimesFinished || '/' || BestScore || '/' || HintsUnlocked FROM LevelInfo WHERE Name = 'lvl1'", "7/1500/4"},
        {"hexadecimal and octal", K_Levels, "lvl1:2,U,0x10,010,,0,w;", true,
         "SELECT TimesFinished || '/' || BestScore FROM LevelInfo WHERE Name = 'lvl1'", "16/1500"},
        {"a found text is taken", K_Levels, "lvl1:0,u,0,0,pebble,0,w;", true,
         "SELECT CollectibleFound FROM LevelInfo WHERE Name = 'lvl1'", "pebble"},
        {"a found text stays", K_Levels, "lvl2:3,u,0,0,pebble,0,w;", false,
         "SELECT CollectibleFound FROM LevelInfo WHERE Name = 'lvl2'", "shell"},
        {"an empty text never clears", K_Levels, "lvl2:0,u,0,0,,0,w;", false,
         "SELECT CollectibleFound FROM LevelInfo WHERE Name = 'lvl2'", "shell"},
        {"a quote in the name", K_Levels, "it's:2,U,0,0,,0,w;", true, "SELECT Stars FROM LevelInfo WHERE Name = 'it''s'", "2"},
        {"an unknown level", K_Levels, "far:3,U,1,1,,0,w;", true, "SELECT COUNT(*) FROM LevelInfo", "4"},
        {"three fields", K_Levels, "lvl1:3,U,2;", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"not a number", K_Levels, "lvl1:three,U,2,1500,,0,w;", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"stars out of range", K_Levels, "lvl1:259,U,2,1500,,0,w;", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"negative count", K_Levels, "lvl1:3,U,-1,1500,,0,w;", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"two colons and no colon", K_Levels, "lvl1:3:U,2,1500,,0,w;nocolon;", false,
         "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"the empty text", K_Levels, "", false, "SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'", "2"},
        {"an SQL-looking key", K_Levels, "x' OR '1'='1:3,U,9,9,,9,w;", true, "SELECT TOTAL(Stars) FROM LevelInfo", "6.0"},
        {"pack P flag only", K_Packs, "LP_A:uP;", true, "SELECT Unlocked FROM LevelPackInfo WHERE PackName = 'LP_A'", "0"},
        {"pack unlocked", K_Packs, "LP_A:Up;", true, "SELECT Unlocked FROM LevelPackInfo WHERE PackName = 'LP_A'", "1"},
        {"pack locked again", K_Packs, "LP_B:up;", false, "SELECT Unlocked FROM LevelPackInfo WHERE PackName = 'LP_B'", "1"},
        {"pack bad letters", K_Packs, "LP_A:XY;LP_A:Upz;", false, "SELECT Unlocked FROM LevelPackInfo WHERE PackName = 'LP_A'", "0"},
        {"achievement raised", K_Achievements, "ACH_A:200;", true,
         "SELECT ROUND(PercentComplete, 2) FROM Achievements WHERE ID = 'ACH_A'", "78.43"},
        {"achievement full", K_Achievements, "ACH_B:255;", true,
         "SELECT ROUND(PercentComplete, 3) FROM Achievements WHERE ID = 'ACH_B'", "100.0"},
        {"achievement lower", K_Achievements, "ACH_A:100;", false, "SELECT PercentComplete FROM Achievements WHERE ID = 'ACH_A'", "50.0"},
        {"achievement out of range", K_Achievements, "ACH_A:300;", false,
         "SELECT PercentComplete FROM Achievements WHERE ID = 'ACH_A'", "50.0"},
        {"collectible found and viewed", K_Collectibles, "shell:UV;", true,
         "SELECT Unlocked || HasViewed FROM CollectibleInfo WHERE BaseName = 'shell'", "11"},
        {"collectible viewed only", K_Collectibles, "leaf:uV;", true,
         "SELECT Unlocked || HasViewed FROM CollectibleInfo WHERE BaseName = 'leaf'", "11"},
        {"collectible lower", K_Collectibles, "leaf:uv;", false,
         "SELECT Unlocked || HasViewed FROM CollectibleInfo WHERE BaseName = 'leaf'", "10"},
        {"challenge completed", K_Challenges, "12:C;", true, "SELECT Completed FROM VexoChallengeInfo WHERE ID = 12", "1"},
        {"challenge stays completed", K_Challenges, "3:c;", false, "SELECT Completed FROM VexoChallengeInfo WHERE ID = 3", "1"},
        {"challenge id not a number", K_Challenges, "twelve:C;", false, "SELECT Completed FROM VexoChallengeInfo WHERE ID = 12", "0"},
    };
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Must come before the database is opened. With the previous case's records still in place
        // the same rows would bring nothing new, and the assertion in openPlayerDatabase would
        // fail.
        PlayerDataSerializer::resetAll();
        openPlayerDatabase();
        // Starts as the opposite of the expected result, so the comparison fails if the merge
        // never assigns it.
        bool changed = !c.changed;
        // Malformed cases write log lines; they are captured and dropped here, since another test
        // checks their wording.
        PondleTest::loggedDuring([&] { changed = mergeText(c.kind, c.text); });
        EXPECT_EQ(c.changed, changed);
        EXPECT_EQ(c.expected, query(c.check));
        // Merging is idempotent: a text that changed something the first time must report no
        // change the second time, even for a level that exists only as a record.
        PondleTest::loggedDuring([&] { EXPECT_FALSE(mergeText(c.kind, c.text)) << "the same text again"; });
    }
}

TEST_F(PlayerDataSerializerTest, AMergeNeverLowersWhatThisDevicePlayedSinceItsRecordsWereRead)
{
    openPlayerDatabase();
    // A level's end writes its row directly; the records learn of it only when the tables are read again.
    exec("UPDATE LevelInfo SET TimesFinished = 6, BestScore = 1800, HintsUnlocked = 4 WHERE Name = 'lvl1'");
    // Another device's figures lie above the records' and below what this device wrote.
    EXPECT_TRUE(mergeText(K_Levels, "lvl1:2,U,5,1700,,3,w;"));
    // Three sets of figures meet here: the records hold 2/1500/0, the text brings 5/1700/3 and the
    // row already has 6/1800/4. The merge reports a change because the records rise, yet the row
    // must keep its larger values.
    EXPECT_EQ("6/1800/4",
              query("SELECT TimesFinished || '/' || BestScore || '/' || HintsUnlocked FROM LevelInfo WHERE Name = 'lvl1'"));
    // The read returns true because the row's 6/1800/4 exceeds the 5/1700/3 that the records took
    // from the text.
    EXPECT_TRUE(PlayerDataSerializer::initAndMergeLocalInfo());
    EXPECT_NE(PlayerDataSerializer::serializeLevelInfo().find("lvl1:2,U,6,1800,,4,w;"), std::string::npos)
        << "the next upload carries this device's figures: " << PlayerDataSerializer::serializeLevelInfo();
}

TEST_F(PlayerDataSerializerTest, MalformedRecordsAreSkippedWithALogLineAndTheRestApplies)
{
    openPlayerDatabase();
    bool changed = false;
    // "lvl1:x;" has a single field and "::;" has no valid shape, which makes the 2 skipped
    // records. The valid record between them must still raise lvl1 from 2 stars to 3.
    const std::string log = PondleTest::loggedDuring([&] {
        changed = PlayerDataSerializer::deserializeAndMergeLevelInfo("lvl1:x;lvl1:3,U,2,1500,,0,w;::;");
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ("3", query("SELECT Stars FROM LevelInfo WHERE Name = 'lvl1'"));
    EXPECT_NE(std::string::npos, log.find("skipped 2 malformed level records")) << log;
}

TEST_F(PlayerDataSerializerTest, ARecordForALevelThisDeviceLacksIsKeptAndWrittenWhenTheLevelArrives)
{
    openPlayerDatabase();
    const std::string weekly = "week9:3,U,4,2500,shell,1,W;";
    // Neither name has a row, so the change reported is in the records alone.
    EXPECT_TRUE(PlayerDataSerializer::deserializeAndMergeLevelInfo(weekly + "gone:2,U,1,800,,0,w;"));
    // Already kept from the first merge, so the same record is no news although no row was ever
    // written.
    EXPECT_FALSE(PlayerDataSerializer::deserializeAndMergeLevelInfo(weekly));
    // Kept as received, so it is uploaded again unchanged.
    EXPECT_NE(std::string::npos, PlayerDataSerializer::serializeLevelInfo().find(weekly));
    EXPECT_NE(std::string::npos, PlayerDataSerializer::serializeLevelInfo().find("gone:2,U,1,800,,0,w;"));

    // The new row names no progress columns and starts at the schema's defaults. The next read of
    // the tables brings row and waiting record together and writes the record's values into the
    // row.
    exec("INSERT INTO LevelInfo (ID, Name, Filename, PackName) VALUES (2, 'week9', '/Pondle/Levels/week9', 'LP_LOTW_PONDLE')");
    PlayerDataSerializer::initAndMergeLocalInfo();
    EXPECT_EQ("3|1|4|2500|shell|1", query("SELECT Stars || '|' || Unlocked || '|' || TimesFinished || '|' || BestScore || '|' || "
                                          "CollectibleFound || '|' || HintsUnlocked FROM LevelInfo WHERE Name = 'week9'"));
}

TEST_F(PlayerDataSerializerTest, AchievementsRaisedFromTheCloudAreReported)
{
    openPlayerDatabase();
    AchievementRecorder recorder;
    // Only ACH_A rises, from 50 to about 78.43 percent. ACH_B is already at 0, so exactly one
    // report is expected.
    EXPECT_TRUE(PlayerDataSerializer::deserializeAndMergeAchievementInfo("ACH_A:200;ACH_B:0;"));
    EXPECT_EQ(1, recorder.reports);
    // The manager's copy in memory must follow as well as the table. The tolerance covers the
    // rounding of 78.431.
    EXPECT_NEAR(78.43f, Kelvane::AchievementManager::getInstancePtr()->getAchievement("ACH_A")->percentComplete, 0.01f);
}

TEST_F(PlayerDataSerializerTest, KeysHoldingSeparatorsAreNotMirrored)
{
    // Semicolon, colon and comma divide the cloud text, so a name or found text holding one could
    // not be split again. Each of the three appears in a level row here, and the pack name holds a
    // comma; only "ok" can be written.
    openSchemaWith("INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars) VALUES "
                   "(1, 'a;b', '/Pondle/Levels/a', 'LP_A', 3), (2, 'c:d', '/Pondle/Levels/c', 'LP_A', 1), "
                   "(3, 'ok', '/Pondle/Levels/ok', 'LP_A', 2);"
                   "INSERT INTO LevelInfo (ID, Name, Filename, PackName, CollectibleFound) VALUES "
                   "(4, 'e', '/Pondle/Levels/e', 'LP_A', 'x,y');"
                   "INSERT INTO LevelPackInfo (ID, PackName) VALUES (0, 'LP,X');");
    const std::string log = PondleTest::loggedDuring([] { PlayerDataSerializer::initAndMergeLocalInfo(); });
    EXPECT_EQ("ok:2,u,0,0,,0,w;", PlayerDataSerializer::serializeLevelInfo());
    EXPECT_EQ("", PlayerDataSerializer::serializeLevelPackInfo());
    EXPECT_NE(std::string::npos, log.find("holding a separator")) << log;
}

// Works on a bare record without a database. The arguments follow the order of the text's fields:
// stars, unlocked, times finished, best score, found text, hints and weekly flag.
TEST(PlayerDataLevelRecordTest, MergeTakesTheLargerOfEveryField)
{
    PlayerDataSerializer::LevelInfo record;
    EXPECT_TRUE(record.merge(2, 0, 5, 100, "", 1, 0));
    EXPECT_FALSE(record.merge(1, 0, 4, 99, "", 0, 0));
    // Stars, count and score are lower than the record's, but the two flags are new, and one
    // raised field is enough for true.
    EXPECT_TRUE(record.merge(1, 1, 4, 99, "", 0, 1));
    EXPECT_EQ(2, record.stars);
    EXPECT_EQ(1, record.unlocked);
    EXPECT_EQ(1, record.isWeekly);
    EXPECT_EQ(5u, record.timesFinished);
    // 4000000000 is past the largest signed 32-bit value, 2147483647. Compared as signed it would
    // turn negative and lose to the stored 100.
    EXPECT_TRUE(record.merge(0, 0, 0, 4000000000u, "a", 0, 0));
    EXPECT_EQ(4000000000u, record.bestScore) << "counts compare unsigned";
    // Found texts have no larger or smaller: the first one that is not empty stays, and "b" does
    // not replace "a".
    EXPECT_FALSE(record.merge(0, 0, 0, 0, "b", 0, 0));
    EXPECT_EQ("a", record.collectibleFound);
}
