/*
 * Checks the save database that the SQL scripts build, the keyed access to its rows, and the
 * builder itself. One group of tests opens the shipped database and expects a row behind every key
 * and setting, and levels that belong to known packs. Another opens the bare schema with a single
 * settings row to see what happens when rows are missing. The builder test needs no fixture: it
 * writes small scripts into its own folder and watches the order they run in and what a failure
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>

#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Core/SaveKeys.h>

#include "DatabaseBuilder.h"
#include "LogCapture.h"
#include "SaveDataFixture.h"

namespace
{
    using namespace PondleConstants;
    using Pondle::SaveKeys;
    using PondleTest::SaveDataFixture;

    // Opening for reading is the whole test: nothing is read, so an empty file counts as existing
    // too.
    bool fileExists(const std::string& path)
    {
        return std::ifstream(path).good();
    }
}

class SaveDatabaseShippedTest : public SaveDataFixture
{
};

// Number and text are both written before either is read, so a text write that disturbed the
// number would show. The fallbacks -7 and "?" can't equal a written value: key 3 expects 4003, and
// a fallback in its place means the row was not found.
TEST_F(SaveDatabaseShippedTest, EveryPlayerDataKeyRoundTripsThroughItsGetterAndSetter)
{
    openShippedDatabase();
    for (int i = 0; i < PDE_Count; ++i)
    {
        const PlayerDataEvent event = static_cast<PlayerDataEvent>(i);
        SCOPED_TRACE(PlayerDataEventNames[i]);
        // Stops at the first key without a row, since the writes below need one to succeed.
        ASSERT_TRUE(SaveKeys::hasEvent(event));
        EXPECT_TRUE(SaveKeys::setEventValue(event, 4000 + i));
        // The quote in "it's" would end a string literal early if the text were pasted into SQL
        // unescaped.
        EXPECT_TRUE(SaveKeys::setEventString(event, std::string("it's ") + PlayerDataEventNames[i]));
        EXPECT_EQ(4000 + i, SaveKeys::getEventValue(event, -7));
        EXPECT_EQ(std::string("it's ") + PlayerDataEventNames[i], SaveKeys::getEventString(event, "?"));
    }
}

TEST_F(SaveDatabaseShippedTest, EverySettingRoundTripsThroughItsGetterAndSetter)
{
    openShippedDatabase();
    for (int i = 0; i < SN_Count; ++i)
    {
        const SettingName name = static_cast<SettingName>(i);
        SCOPED_TRACE(SettingNames[i]);
        ASSERT_TRUE(SaveKeys::hasSetting(name));
        EXPECT_TRUE(SaveKeys::setSetting(name, 70 + i));
        // The values start at 70, so the fallback -7 can't pass for a stored one.
        EXPECT_EQ(70 + i, SaveKeys::getSetting(name, -7));
    }
}

TEST_F(SaveDatabaseShippedTest, LevelRowsNameContentLevelsOfKnownPacksInEveryStoryline)
{
    openShippedDatabase();
    // The left join keeps a level whose pack has no row and gives it a null storyline. An inner
    // join would drop that level and hide the mistake.
    Kelvane::DatabaseIterator rows(SaveDatabaseKey,
                                   "SELECT LevelInfo.Filename, LevelPackInfo.Storyline FROM LevelInfo LEFT JOIN "
                                   "LevelPackInfo ON LevelInfo.PackName = LevelPackInfo.PackName");
    std::map<int, int> levelsPerStoryline;
    while (rows.next())
    {
        SCOPED_TRACE(rows.getStringAtIndex(0));
        EXPECT_TRUE(Pondle::GameSettings::isContentLevelPath(rows.getStringAtIndex(0)));
        // Must precede the read of the storyline, which has no meaning for a null column.
        ASSERT_FALSE(rows.isNullAtIndex(1)) << "level of an unknown pack";
        ++levelsPerStoryline[rows.getIntAtIndex(1)];
    }
    // A storyline without any level is created by the map with a count of 0 and fails here.
    EXPECT_GE(levelsPerStoryline[ST_Pondle], 6);
    EXPECT_GE(levelsPerStoryline[ST_Tarbo], 6);
    // Counts the packs marked as level packs with an ID of 0 or more; negative IDs are left out.
    for (StorylineType storyline : {ST_Pondle, ST_Tarbo})
        EXPECT_GE(Kelvane::DatabaseManager::numResults(SaveDatabaseKey, "ID", "LevelPackInfo",
                                                       "Storyline = ? AND IsLevelPack = 1 AND ID >= 0",
                                                       {Kelvane::DatabaseValue(static_cast<int>(storyline))}),
                  2);
}

TEST_F(SaveDatabaseShippedTest, EachStorylineStartsWithItsFirstLevelOpen)
{
    openShippedDatabase();
    for (const char* file : {"/Pondle/Levels/Pondle/varore_01", "/Pondle/Levels/Tarbo/growing_01"})
        EXPECT_EQ("1", query(std::string("SELECT Unlocked FROM LevelInfo WHERE Filename = '") + file + "'")) << file;
    EXPECT_EQ("0", query("SELECT Unlocked FROM LevelInfo WHERE Filename = '/Pondle/Levels/Pondle/varore_02'"));
}

class SaveKeysMissingRowTest : public SaveDataFixture
{
};

TEST_F(SaveKeysMissingRowTest, WritesToAMissingRowCreateNothingAndReadsFallBack)
{
    // One setting exists and PlayerData stays empty, so the writes below aim at rows that are not
    // there.
    openSchemaWith("INSERT INTO Settings (Name, Value) VALUES ('AllowFacebookPublishing', 0);");
    EXPECT_FALSE(SaveKeys::setEventValue(PDE_CloudSyncPrompted, 1));
    EXPECT_FALSE(SaveKeys::setEvent(PDE_PreferredLanguage, 0, "GERMAN"));
    EXPECT_FALSE(SaveKeys::setSetting(SN_CloudSync, 1));
    // The counts prove that a refused write did not insert its row after all.
    EXPECT_EQ("0", query("SELECT COUNT(*) FROM PlayerData"));
    EXPECT_EQ("1", query("SELECT COUNT(*) FROM Settings"));
    EXPECT_EQ(-5, SaveKeys::getEventValue(PDE_CloudSyncPrompted, -5));
    EXPECT_EQ("none", SaveKeys::getEventString(PDE_ThemeSuffix, "none"));

    // An explicit 0 is not the missing row's -1.
    EXPECT_EQ(0, SaveKeys::getSetting(SN_AllowFacebookPublishing, -1));
    EXPECT_EQ(-1, SaveKeys::getSetting(SN_CloudSync, -1));
}

TEST(SaveDatabaseBuilderTest, ScriptsRunInFileNameOrderAndAFailingScriptLeavesNoDatabase)
{
    PondleTest::TempDir dir;
    // Written in the reverse of their name order. The insert fails unless the table exists, so the
    // build succeeds only if 10 runs before 20.
    dir.write("sql/20_rows.sql", "INSERT INTO T (v) VALUES ('second');");
    dir.write("sql/10_schema.sql", "CREATE TABLE T (v TEXT);");
    dir.write("sql/notes.txt", "not a script");
    const std::vector<std::string> scripts = Pondle::SaveDatabaseBuilder::scriptsInFolder(dir.file("sql"));
    // Fatal on purpose: the element read below needs a list that is not empty, and notes.txt must
    // not be in it.
    ASSERT_EQ(2u, scripts.size());
    EXPECT_EQ(dir.file("sql/10_schema.sql"), scripts[0]);

    const std::string db = dir.file("out.db");
    ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(dir.file("sql"), db));
    EXPECT_EQ("second", PondleTest::queryText(db, "SELECT v FROM T"));

    // Fails only after the two good scripts have run, because no table is called Missing. The file
    // at this path must be gone afterwards, including the database that the earlier build left
    // there.
    dir.write("sql/30_broken.sql", "INSERT INTO Missing VALUES (1);");
    std::string log = PondleTest::loggedDuring([&] { EXPECT_FALSE(Pondle::SaveDatabaseBuilder::buildFromFolder(dir.file("sql"), db)); });
    EXPECT_NE(std::string::npos, log.find("30_broken.sql"));
    EXPECT_FALSE(fileExists(db));

    // No script was ever written under this folder, so the build must fail with its own message.
    log = PondleTest::loggedDuring([&] { EXPECT_FALSE(Pondle::SaveDatabaseBuilder::buildFromFolder(dir.file("none"), db)); });
    EXPECT_NE(std::string::npos, log.find("no SQL scripts"));
}
