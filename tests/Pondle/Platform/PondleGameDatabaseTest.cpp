// The game's answers to the save database's update steps: its version row, the revert after a failed step and
// the reset, on databases built here.
#include <Pondle/Platform/Shell/PondleGame_Linux.h>

#include <sqlite3.h>

#include <filesystem>

#include <Kelvane/IO/DatabaseManager.h>

#include <fstream>

#include "DatabaseBuilder.h"
#include "LinuxGameFixture.h"
#include "LogCapture.h"
#include "ZipBuilder.h"

using Kelvane::DatabaseManager;
using PondleTest::LinuxGameTest;

namespace PondleTest
{
    // The key every test here opens, looks up and closes the save database under. Opening it under
    // another key would slip past the close in TearDown.
    const int kSaveKey = Pondle::PondleGame::SAVE_DATABASE_KEY;

    // SQL for a small database at the given version. CloudSync starts at 1 so that a later 0 can
    // only have been written by the code under test. The last statement has no closing semicolon,
    // so text appended to the result has to begin with one.
    std::string settingsAt(int version)
    {
        return "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value INTEGER);"
               "INSERT INTO Settings VALUES ('DatabaseVersion', " + std::to_string(version) + ");"
               "INSERT INTO Settings VALUES ('CloudSync', 1)";
    }

    // Gives the game a user directory without a save and a bundle whose initial copy is at version
    // 7. A test that finds 7 in the user's file after starting from a lower version, or from none,
    // knows that the initial copy was installed.
    class LinuxGameDatabaseTest : public LinuxGameTest
    {
    protected:
        void SetUp() override
        {
            LinuxGameTest::SetUp();
            std::filesystem::create_directories(records.file("user"));
            std::filesystem::create_directories(records.file("bundle/Data"));
            // Set before the bundle path is asked for in the next line. The directories above have
            // to exist by then too, since SQLite creates a database file but not the folder it
            // lies in.
            game.setDatabasePaths(records.file("user/"), records.file("bundle"), "/Data/", records.file("store"));
            ASSERT_TRUE(makeDatabase(game.getBundleDatabasePath(), settingsAt(7)));
        }
        void TearDown() override
        {
            // The manager is static, so a connection left open by a test that stopped early would
            // outlast it. It is closed before the base fixture takes its own parts down.
            DatabaseManager::closeDatabase(kSaveKey);
            LinuxGameTest::TearDown();
        }
        std::string userPath() { return game.getUserDatabasePath(); }
    };
}

using PondleTest::LinuxGameDatabaseTest;

// Three different situations share the answer -1: no file, no table and no row. The null database
// afterwards shows that the connection used for reading is closed again on each of these paths,
// not just when a version was found.
TEST_F(LinuxGameDatabaseTest, TheVersionIsTheSettingsRowOrMinusOneAndTheDatabaseIsLeftClosed)
{
    const struct
    {
        const char* name;
        const char* sql; // null: no file at all
        int version;
    } cases[] = {
        {"missing file", nullptr, -1},
        {"version row", "CREATE TABLE Settings (Name TEXT, Value INTEGER); INSERT INTO Settings VALUES ('DatabaseVersion', 12)", 12},
        {"no version row", "CREATE TABLE Settings (Name TEXT, Value INTEGER); INSERT INTO Settings VALUES ('Other', 3)", -1},
        {"no Settings table", "CREATE TABLE Progress (Level INTEGER)", -1},
    };
    for (const auto& c : cases)
    {
        // Each case starts without the previous one's file. Removing a file that isn't there is no
        // error, which the first case relies on.
        std::filesystem::remove(userPath());
        if (c.sql)
        {
            ASSERT_TRUE(PondleTest::makeDatabase(userPath(), c.sql)) << c.name;
        }
        EXPECT_EQ(game.getDatabaseVersion(PondleTest::kSaveKey, userPath()), c.version) << c.name;
        EXPECT_EQ(DatabaseManager::getDatabase(PondleTest::kSaveKey), nullptr) << c.name;
    }
}

// A first start has no save yet: counting the steps and installing the initial copy is routine, so nothing of it
// reaches the fatal level a shipped build writes.
TEST_F(LinuxGameDatabaseTest, AFirstStartInstallsTheInitialCopyWithoutAFatalLine)
{
    std::filesystem::remove(userPath());
    int steps = 0;
    // Both calls run inside the capture, so a fatal line from either would be seen. The step count
    // is searched for together with its line end, so a count of 10 or 12 would not pass for 1.
    const std::string log = PondleTest::loggedDuring([&] {
        steps = game.getNumberOfDatabaseUpdateSteps(PondleTest::kSaveKey);
        game.updateDatabase(PondleTest::kSaveKey);
    });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(game.getDatabaseVersion(PondleTest::kSaveKey, userPath()), 7) << "the initial copy is in place";
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    EXPECT_NE(log.find("Num Steps Path: 1\n"), std::string::npos) << log;
}

// A locked file gives the same -1 as a missing one, yet the update has to tell them apart:
// installing the initial copy here would wipe a healthy save that is merely busy.
TEST_F(LinuxGameDatabaseTest, ALockedSaveDatabaseReadsAsNoVersionButIsNeverReplaced)
{
    ASSERT_TRUE(PondleTest::makeDatabase(userPath(), PondleTest::settingsAt(3) + ";CREATE TABLE Progress (Stars INTEGER);"
                                                                                 "INSERT INTO Progress VALUES (3)"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(userPath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes its lock at once instead of at the first write, so in
    // SQLite's default journal mode other connections can't even read the version row.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(game.getDatabaseVersion(PondleTest::kSaveKey, userPath()), -1);
    PondleTest::loggedDuring([&] { game.updateDatabase(PondleTest::kSaveKey); });

    // The lock has to go before the query below can read the file. Finding the star row again and
    // no backup file shows that the save was neither replaced nor set aside.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(PondleTest::queryText(userPath(), "SELECT Stars FROM Progress"), "3") << "the player's progress stays";
    EXPECT_FALSE(std::filesystem::exists(userPath() + ".backup"));
}

// Here the -1 comes from content that SQLite can't read as a database. Unlike the locked file this
// one is replaced, but only after its bytes have been put aside next to it.
TEST_F(LinuxGameDatabaseTest, ADamagedSaveDatabaseIsKeptAsABackupBeforeTheInitialCopyReplacesIt)
{
    const std::string damaged = "this is not a database, but it is the player's file";
    PondleTest::writeFileBytes(userPath(), damaged);
    EXPECT_EQ(game.getDatabaseVersion(PondleTest::kSaveKey, userPath()), -1);
    PondleTest::loggedDuring([&] { game.updateDatabase(PondleTest::kSaveKey); });

    EXPECT_EQ(game.getDatabaseVersion(PondleTest::kSaveKey, userPath()), 7) << "the initial copy is in place";
    // Read in binary so the comparison is byte for byte. The extra parentheses around the first
    // iterator keep the next line from being parsed as a function declaration.
    std::ifstream backup(userPath() + ".backup", std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, damaged);
}

// The revert works on a connection already open under the key, so the test opens the file itself.
// The row goes from 4 to the 2 passed in, and the log text is matched letter for letter.
TEST_F(LinuxGameDatabaseTest, ARevertWritesTheVersionBackAndSaysSo)
{
    ASSERT_TRUE(PondleTest::makeDatabase(userPath(), PondleTest::settingsAt(4)));
    ASSERT_TRUE(DatabaseManager::openDatabase(userPath(), PondleTest::kSaveKey));
    const std::string log = PondleTest::loggedDuring([&] { game.revertDatabaseVersion(PondleTest::kSaveKey, 2); });
    DatabaseManager::closeDatabase(PondleTest::kSaveKey);
    EXPECT_EQ(PondleTest::queryText(userPath(), "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'"), "2");
    EXPECT_NE(log.find("[GVK_INIT] FATAL:update of databse failed!! breaking out of loop!"), std::string::npos) << log;
}

// The player's copy is at version 7 like the initial one, so the version can't tell them apart;
// the Progress table, which only the player's copy has, does. Both copies hold CloudSync 1, so the
// 0 at the end is written by the reset itself.
TEST_F(LinuxGameDatabaseTest, AResetInstallsTheInitialCopyWithCloudSyncOff)
{
    ASSERT_TRUE(PondleTest::makeDatabase(userPath(), PondleTest::settingsAt(7) + ";CREATE TABLE Progress (Stars INTEGER)"));
    EXPECT_TRUE(game.resetUserDatabase(PondleTest::kSaveKey));
    DatabaseManager::closeDatabase(PondleTest::kSaveKey);
    EXPECT_EQ(PondleTest::queryText(userPath(), "SELECT count(*) FROM sqlite_master WHERE name = 'Progress'"), "0")
        << "the player's copy is gone";
    EXPECT_EQ(PondleTest::queryText(userPath(), "SELECT Value FROM Settings WHERE Name = 'CloudSync'"), "0");
}
