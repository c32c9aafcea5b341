// The save database's set-up and update steps, on databases the tests build from SQL.
#include <Kelvane/KelvaneGame.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DatabaseBuilder.h"
#include <Kelvane/IO/DatabaseManager.h>
#include "TempDir.h"
#include "TestGame.h"
#include <Kelvane/Core/Logger.h>
#include "ZipBuilder.h"

using Kelvane::DatabaseManager;

namespace
{
    // The archive description further down names this key as databaseKey="1000", so the two have
    // to agree.
    const int kKey = 1000;
    // Starts and ends with a slash because the paths are joined as plain text, with no separator
    // added.
    const char* kScripts = "/Content/Pondle/Data/";

    // SQL for a save database at the given version. It has no Collected column and no Extra table;
    // those are what the update steps 3 to 4 and 4 to 5 add.
    std::string databaseAt(int version)
    {
        return "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value INTEGER);"
               "INSERT INTO Settings VALUES ('DatabaseVersion', " +
               std::to_string(version) +
               ");"
               "CREATE TABLE Progress (Level INTEGER PRIMARY KEY, Stars INTEGER);";
    }
}

// Every test starts with a bundle database at version 5, a user copy at version 3 with two rows of
// progress, and one script for each step between them. Tests that need another starting point
// overwrite one of these files first.
class KelvaneGameDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Silences the errors that failing steps log; FATAL messages still come through, and two
        // tests below rely on that.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        std::filesystem::create_directories(mDir.file("user"));
        mGame.setDatabaseName("brisko.db");
        // The user folder is given with its final slash and the bundle without one, because the
        // database name is appended directly to the first while kScripts brings its own slash to
        // the second.
        mGame.setDatabasePaths(mDir.file("user/"), mDir.file("bundle"), kScripts, mDir.file("store"));
        mUser = mGame.getUserDatabasePath();
        mBundle = mGame.getBundleDatabasePath();
        // The folders have to exist before the databases and scripts are written into them.
        std::filesystem::create_directories(std::filesystem::path(mBundle).parent_path() / "UpdateScripts");
        std::filesystem::create_directories(mDir.file("store/VANT/Content"));

        // The bundle already has the column and the table that the scripts add, so an updated copy
        // and a fresh one end up with the same tables.
        ASSERT_TRUE(PondleTest::makeDatabase(mBundle, databaseAt(5) + "ALTER TABLE Progress ADD COLUMN Collected INTEGER;"
                                                                      "CREATE TABLE Extra (x INTEGER)"));
        // These rows read back as "3,2" through stars(). Tests use that to tell a copy that kept
        // its progress from one replaced by the bundle's empty table.
        ASSERT_TRUE(PondleTest::makeDatabase(mUser, databaseAt(3) + "INSERT INTO Progress VALUES (1, 3);"
                                                                    "INSERT INTO Progress VALUES (2, 2)"));
        // The step 3 -> 4 adds a column; its ALTER is written twice, as a re-run after an interruption meets it.
        script(3, "ALTER TABLE Progress ADD COLUMN Collected INTEGER DEFAULT 0;\n"
                  "ALTER TABLE Progress ADD COLUMN Collected INTEGER DEFAULT 0;\n"
                  "UPDATE Settings SET Value = 4 WHERE Name = 'DatabaseVersion';\n");
        // Each script sets the version in its own last statement, so a script that stops early
        // leaves the old number in place.
        script(4, "CREATE TABLE Extra (x INTEGER);\n"
                  "UPDATE Settings SET Value = 5 WHERE Name = 'DatabaseVersion';\n");
    }

    void TearDown() override
    {
        // The key is static state and would carry over into the next test if a failed assertion
        // left it open.
        DatabaseManager::closeDatabase(kKey);
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    // Writes the script for the step from this version to the next, so 3 goes to
    // update_db_3_4.sql. Calling it again replaces the script SetUp wrote.
    void script(int from, const std::string& sql)
    {
        PondleTest::writeFileBytes(mGame.getUpdateScriptFilename(from), sql);
    }

    // Reads the file by its path and not through kKey, so it works while the game has the key
    // closed. The result is text, hence "4" and not 4 in the checks.
    std::string version(const std::string& path)
    {
        return PondleTest::queryText(path, "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'");
    }

    // The inner query sorts by level first, so the result doesn't depend on the order the rows are
    // stored in. An empty table gives an empty string.
    std::string stars(const std::string& path)
    {
        return PondleTest::queryText(path, "SELECT group_concat(Stars) FROM (SELECT Stars FROM Progress ORDER BY Level)");
    }

    PondleTest::TempDir mDir;
    PondleTest::TestGame mGame;
    std::string mUser;
    std::string mBundle;
};

TEST_F(KelvaneGameDatabaseTest, PathsAreDerivedByConcatenation)
{
    EXPECT_EQ(mUser, mDir.file("user/brisko.db"));
    EXPECT_EQ(mBundle, mDir.file("bundle/Content/Pondle/Data/brisko.db"));
    // The file name holds both versions of the step, the given one and the one after it; 11 and 12
    // below show that two digits are not padded or cut.
    EXPECT_EQ(mGame.getUpdateScriptFilename(3), mDir.file("bundle/Content/Pondle/Data/UpdateScripts/update_db_3_4.sql"));
    EXPECT_EQ(mGame.getVantUpdateScriptFilename(11),
              mDir.file("bundle/Content/Pondle/Data/UpdateScripts/vant_update_11_12.xml"));
}

TEST_F(KelvaneGameDatabaseTest, AVersion3CopyUpgradesInTwoStepsAndKeepsItsData)
{
    // The step's archive description runs a script from the content store inside the same step.
    PondleTest::writeFileBytes(mDir.file("store/VANT/Content/extra.sql"), "INSERT INTO Extra VALUES (42)");
    PondleTest::writeFileBytes(mGame.getVantUpdateScriptFilename(4),
                               "<ArchiveDescription><Files><SQLScripts><Script databaseKey=\"1000\" path=\"" +
                                   mDir.file("store/VANT/Content/extra.sql") +
                                   "\"/></SQLScripts></Files></ArchiveDescription>");

    // The bundle's version 5 less the copy's 3.
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 2);
    EXPECT_EQ(DatabaseManager::getDatabase(kKey), nullptr) << "every version check closes the key";

    // Each call runs a single step, so going from 3 to 5 takes two calls. Completion is counted
    // only by the call that reaches the bundle's version.
    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "4");
    EXPECT_EQ(mGame.mUpdatingCompleteCount, 0);
    EXPECT_TRUE(mGame.mAnalyticsEvents.empty()) << "the repeated ALTER is an expected error";
    EXPECT_TRUE(mGame.mRevertedVersions.empty());
    EXPECT_EQ(DatabaseManager::getDatabase(kKey), nullptr);

    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "5");
    EXPECT_EQ(mGame.mUpdatingCompleteCount, 1);
    EXPECT_EQ(stars(mUser), "3,2");
    EXPECT_EQ(PondleTest::queryText(mUser, "SELECT x FROM Extra"), "42");
    EXPECT_FALSE(std::filesystem::exists(mDir.file("store/VANT/Content/extra.sql"))) << "a clean script is removed";

    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 0);
    // With no steps left, the call does nothing, and completion is not counted a second time.
    mGame.updateDatabase(kKey);
    EXPECT_EQ(mGame.mUpdatingCompleteCount, 1);
    EXPECT_TRUE(mGame.openUserDatabase(kKey));
    EXPECT_NE(DatabaseManager::getDatabase(kKey), nullptr);
}

TEST_F(KelvaneGameDatabaseTest, AFailingStepLeavesTheCopyAsItWasAtItsOldVersion)
{
    // The failure is placed third on purpose: an UPDATE and a CREATE TABLE come before it and must
    // both be undone, and the version change after it must not happen.
    script(4, "UPDATE Progress SET Stars = 0;\n"
              "CREATE TABLE Extra (x INTEGER);\n"
              "INSERT INTO Missing VALUES (1);\n"
              "UPDATE Settings SET Value = 5 WHERE Name = 'DatabaseVersion';\n");
    const std::string keep = mDir.write("store/VANT/Content/keep.txt", "k");
    PondleTest::writeFileBytes(mGame.getVantUpdateScriptFilename(4),
                               "<ArchiveDescription><DeleteFiles><DeleteFile relative=\"1\" path=\"/keep.txt\"/>"
                               "</DeleteFiles></ArchiveDescription>");

    // The first call takes the copy from 3 to 4 with the normal script; the second one meets the
    // failing step.
    mGame.updateDatabase(kKey);
    mGame.updateDatabase(kKey);

    EXPECT_EQ(version(mUser), "4");
    EXPECT_EQ(stars(mUser), "3,2") << "the statements before the failure were rolled back";
    // sqlite_master lists the tables of the database, so "0" shows that the new table was rolled
    // back along with the changed rows.
    EXPECT_EQ(PondleTest::queryText(mUser, "SELECT count(*) FROM sqlite_master WHERE name = 'Extra'"), "0");
    EXPECT_EQ(mGame.mRevertedVersions, std::vector<int>{4});
    EXPECT_EQ(mGame.mUpdatingCompleteCount, 0);
    EXPECT_TRUE(std::filesystem::exists(keep)) << "a failed step's description waits for the step's next run";

    // Just one event for two calls: the repeated ALTER in the first step is not reported, the
    // missing table in the second is.
    ASSERT_EQ(mGame.mAnalyticsEvents.size(), 1u);
    const Kelvane::PropertyList& event = mGame.mAnalyticsEvents[0].properties;
    EXPECT_EQ(mGame.mAnalyticsEvents[0].name, "game_action");
    EXPECT_EQ(event["context"].asString(), "update_script");
    EXPECT_EQ(event["action"].asString(), "error");
    EXPECT_EQ(event["message"].asString(), "no such table: Missing");
    EXPECT_EQ(DatabaseManager::getDatabase(kKey), nullptr);

    // The same step runs again once its script is mended.
    script(4, "CREATE TABLE Extra (x INTEGER);\nUPDATE Settings SET Value = 5 WHERE Name = 'DatabaseVersion';\n");
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 1);
    // CREATE TABLE Extra works this time only because the failed run left no such table behind.
    // The step now completes, so its description is applied and keep.txt goes.
    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "5");
    EXPECT_EQ(mGame.mUpdatingCompleteCount, 1);
    EXPECT_FALSE(std::filesystem::exists(keep));
}

TEST_F(KelvaneGameDatabaseTest, AScriptCannotEndTheStepsTransactionItself)
{
    // If the COMMIT took effect, the zeroed stars would be permanent before the next statement
    // fails. Finding "3,2" afterwards shows that the whole step was still undone.
    script(3, "UPDATE Progress SET Stars = 0;\nCOMMIT;\nINSERT INTO Missing VALUES (1);\n"
              "UPDATE Settings SET Value = 4 WHERE Name = 'DatabaseVersion';\n");
    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "3");
    EXPECT_EQ(stars(mUser), "3,2");
}

TEST_F(KelvaneGameDatabaseTest, StepCountsForCurrentNewerAndMissingCopies)
{
    ASSERT_TRUE(PondleTest::makeDatabase(mUser, databaseAt(5) + "INSERT INTO Progress VALUES (1, 1)"));
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 0);
    // Comparing the bytes of the whole file also catches a write that would leave the visible data
    // the same.
    const std::string before = PondleTest::readFileBytes(mUser);
    mGame.updateDatabase(kKey);
    EXPECT_EQ(PondleTest::readFileBytes(mUser), before);

    ASSERT_TRUE(PondleTest::makeDatabase(mUser, databaseAt(6)));
    // Minus one stands for a copy newer than the bundle, here 6 against 5, so callers can't take
    // the result as a plain count.
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), -1);

    std::filesystem::remove(mUser);
    // A missing copy counts as one step, whatever the bundle's version: that step copies the
    // bundle and runs no scripts.
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 1);
    testing::internal::CaptureStderr();
    mGame.updateDatabase(kKey);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a first start is nothing to report";
    // The new copy is the bundle's file byte for byte, and the temporary file beside it is gone.
    EXPECT_EQ(PondleTest::readFileBytes(mUser), PondleTest::readFileBytes(mBundle));
    EXPECT_FALSE(std::filesystem::exists(mUser + ".tmp"));
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 0);
}

TEST_F(KelvaneGameDatabaseTest, AnUnreadableCopyIsKeptAsABackupBeforeTheInitialOneReplacesIt)
{
    // Two ways of being unreadable: a file that is no valid database, and a valid one without the
    // Settings table, from which no version can be read.
    struct Case
    {
        const char* name;
        bool garbage;
    };
    for (const Case c : {Case{"corrupted bytes", true}, Case{"no version row", false}})
    {
        SCOPED_TRACE(c.name);
        // Makes the name ".backup" free again for the second case; otherwise its backup would get
        // the next name and the checks below would look at the first one.
        std::filesystem::remove(mUser + ".backup");
        if (c.garbage)
            PondleTest::writeFileBytes(mUser, "SQLite format 3" + std::string(2000, '\x5a'));
        else
            ASSERT_TRUE(PondleTest::makeDatabase(mUser, "CREATE TABLE Progress (Level INTEGER, Stars INTEGER);"
                                                        "INSERT INTO Progress VALUES (9, 3)"));
        // Has to be read before the update, which puts the bundle's database in place of this
        // file.
        const std::string damaged = PondleTest::readFileBytes(mUser);

        // An unreadable copy counts as one step, like a missing one, because it is replaced in one
        // go.
        EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 1);
        testing::internal::CaptureStderr();
        mGame.updateDatabase(kKey);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("[Kelvane] FATAL:updateDatabase: the save database could not be read; kept it as " + mUser +
                           ".backup"),
                  std::string::npos)
            << log;
        EXPECT_EQ(PondleTest::readFileBytes(mUser + ".backup"), damaged);
        EXPECT_EQ(version(mUser), "5") << "the player now has the bundle's database";
    }
    // A second damaged copy does not overwrite the first backup.
    PondleTest::writeFileBytes(mUser, std::string(3000, '\x01'));
    // The backup from the loop is still there, so this one becomes ".backup2".
    mGame.updateDatabase(kKey);
    EXPECT_TRUE(std::filesystem::exists(mUser + ".backup"));
    EXPECT_EQ(PondleTest::readFileBytes(mUser + ".backup2"), std::string(3000, '\x01'));
}

TEST_F(KelvaneGameDatabaseTest, BackupsOfUnreadableCopiesAreBoundedAndTheOldestMakesWay)
{
    const std::string backups[] = {mUser + ".backup", mUser + ".backup2", mUser + ".backup3"};
    for (int round = 0; round < 5; ++round)
    {
        // Fills the file with a different letter each round, from a to e, so each backup shows
        // which round it came from. The first three rounds fill the three names; round d then
        // pushes out a, leaving b, c, d, and round e pushes out b.
        PondleTest::writeFileBytes(mUser, std::string(3000, static_cast<char>('a' + round)));
        mGame.updateDatabase(kKey);
        EXPECT_EQ(version(mUser), "5") << round;
    }
    // Rounds a and b made way for d and e; the newest three are kept, the newest under the highest number.
    EXPECT_EQ(PondleTest::readFileBytes(backups[0]), std::string(3000, 'c'));
    EXPECT_EQ(PondleTest::readFileBytes(backups[1]), std::string(3000, 'd'));
    EXPECT_EQ(PondleTest::readFileBytes(backups[2]), std::string(3000, 'e'));
    EXPECT_FALSE(std::filesystem::exists(mUser + ".backup4"));
}

TEST_F(KelvaneGameDatabaseTest, TemporaryCopiesLeftByAnInterruptedStartAreRemoved)
{
    // The doubled slash comes from the user folder already ending in one; the path still means the
    // file checked_tmp.db in that folder.
    const std::string stale[] = {mUser + ".tmp", mUser + ".tmp-journal", mDir.file("user//checked_tmp.db")};
    for (const std::string& path : stale)
        PondleTest::writeFileBytes(path, "half a copy");
    mGame.updateDatabase(kKey);
    for (const std::string& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(version(mUser), "4") << "the step still ran";
}

TEST_F(KelvaneGameDatabaseTest, ALockedCopyIsLeftAlone)
{
    // Another key gives a second connection to the same file, which holds the lock while the game
    // tries to get in under kKey.
    const int otherConnection = 77;
    ASSERT_TRUE(DatabaseManager::openDatabase(mUser, otherConnection));
    ASSERT_TRUE(DatabaseManager::queryDatabase(otherConnection, "BEGIN EXCLUSIVE"));
    // Not committed, so the rollback below restores the old stars. If the game replaced the file
    // in between, the final checks would show it.
    ASSERT_TRUE(DatabaseManager::queryDatabase(otherConnection, "UPDATE Progress SET Stars = 1"));

    // A locked copy gives the same count as an unreadable one. Only updateDatabase tells them
    // apart, and it must neither replace the file nor make a backup of it.
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 1);
    testing::internal::CaptureStderr();
    mGame.updateDatabase(kKey);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is locked by another connection; left as it is"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(mUser + ".backup"));

    // The lock has to go before version() and stars() can read the file.
    DatabaseManager::rollbackTransaction(otherConnection);
    DatabaseManager::closeDatabase(otherConnection);
    EXPECT_EQ(version(mUser), "3");
    EXPECT_EQ(stars(mUser), "3,2");
}

TEST_F(KelvaneGameDatabaseTest, AnUnreadableInitialDatabaseReplacesNothing)
{
    PondleTest::writeFileBytes(mBundle, "not a database at all, not even close to one");
    // The count is 1 here too, although the update then changes nothing. With no readable bundle
    // there is no version to aim for, so not even the step from 3 to 4 is run.
    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 1);
    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "3");
    EXPECT_FALSE(std::filesystem::exists(mUser + ".backup"));
}

TEST_F(KelvaneGameDatabaseTest, ABundleArchiveIsReadThroughATemporaryCopy)
{
    const std::string archive = mDir.file("bundle.zip");
    // The entry name is kScripts without its leading slash, followed by the database name. The
    // content is taken from the unpacked bundle that SetUp built.
    ASSERT_TRUE(PondleTest::writeZip(archive, {{"Content/Pondle/Data/brisko.db", PondleTest::readFileBytes(mBundle)}}));
    mGame.setDatabasePaths(mDir.file("user/"), archive, kScripts, mDir.file("store"));
    // The path runs on through the archive as if it were a folder, so it can't be opened as a
    // file; the database has to be extracted first.
    ASSERT_EQ(mGame.getBundleDatabasePath(), archive + "/Content/Pondle/Data/brisko.db");

    EXPECT_EQ(mGame.getNumberOfDatabaseUpdateSteps(kKey), 2);
    // Even a mere version check extracts the database, and must remove the copy again before it
    // returns.
    EXPECT_FALSE(std::filesystem::exists(mDir.file("user//checked_tmp.db")));

    // Without a user copy the update has to take the whole database out of the archive, which is
    // why the version goes straight to 5.
    std::filesystem::remove(mUser);
    mGame.updateDatabase(kKey);
    EXPECT_EQ(version(mUser), "5");
}

TEST_F(KelvaneGameDatabaseTest, ResetGivesTheInitialCopyOpenUnderTheKey)
{
    // Opened first so that the reset has to replace a file that is in use under the same key.
    ASSERT_TRUE(mGame.openUserDatabase(kKey));
    EXPECT_TRUE(mGame.resetUserDatabase(kKey));
    EXPECT_NE(DatabaseManager::getDatabase(kKey), nullptr);
    DatabaseManager::closeDatabase(kKey);
    EXPECT_EQ(version(mUser), "5");
    // The bundle's Progress table has no rows, so the player's two are gone after the reset.
    EXPECT_EQ(stars(mUser), "");
}
