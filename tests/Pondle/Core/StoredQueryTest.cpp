/*
 * Checks the runner for SQL statements that are themselves kept in the database, such as those of
 * the hub pages. The shipped statements must run and give their counts, while anything other than
 * one bounded read of the game's tables is refused, with the caller's value left as it was. Every
 * test works on the shipped database, and refusals are recognised by their log lines. Several
 * tests then run ordinary statements on the same connection, because the guard and limits of a
 * stored statement must end with it.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <vector>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/StoredQuery.h>

#include "HostileStatements.h"
#include "LogCapture.h"
#include "SaveDataFixture.h"
#include "RunCost.h"

namespace
{
    using PondleConstants::SaveDatabaseKey;
    using Pondle::StoredQuery;

    // Passed along as the place a statement is kept; refusals must repeat it in the log so that
    // the row can be found.
    const char* const kOrigin = "HubInfo row 7 StarSQL1";
    // The longest of the project's own hub statements.
    const char* const kShippedStatement =
        "SELECT TOTAL(Stars) FROM LevelInfo WHERE IgnoreInStarCount = 0 AND PackName IN (SELECT PackName FROM "
        "LevelPackInfo WHERE Storyline = 1001 AND IsLevelPack = 1 AND ID >= 0)";
    const double kMostSeconds = 0.1;
    // 16 * 1,048,576 = 16,777,216 bytes. Like the time above, it is an allowance on top of what
    // the shipped statement costs.
    const long long kMostBytes = 16ll << 20;
}

// If the database can't be built or opened, the fatal failure in SetUp keeps the test body from
// running at all.
class StoredQueryTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        SaveDataFixture::SetUp();
        openShippedDatabase();
    }
};

TEST_F(StoredQueryTest, TheShippedHubStatementsRunAndCount)
{
    // One level with stars and one unlocked collectible make the expected counts differ from those
    // of an untouched database.
    exec("UPDATE LevelInfo SET Stars = 2 WHERE Name = 'growing_01'");
    exec("UPDATE CollectibleInfo SET Unlocked = 1 WHERE BaseName = 'leaf_maple'");
    Kelvane::DatabaseIterator hub(SaveDatabaseKey, "Storyline, StarSQL1, StarSQL2, ItemSQL1, ItemSQL2", "HubInfo");
    std::map<int, std::vector<std::string>> results;
    while (hub.next())
    {
        for (int column = 1; column <= 4; ++column)
        {
            // Marks a column without a statement, so that each row still yields four entries in
            // column order.
            std::string value = "-";
            const std::string statement = hub.getStringAtIndex(column);
            if (!statement.empty())
            {
                EXPECT_TRUE(StoredQuery::firstValue(SaveDatabaseKey, statement, kOrigin, value)) << statement;
            }
            results[hub.getIntAtIndex(0)].push_back(value);
        }
    }
    // A storyline without a hub row gives an empty list, and one with two rows gives eight
    // entries, so these comparisons also require exactly one row each. The "1" is the collectible
    // unlocked above.
    EXPECT_EQ((std::vector<std::string>{"-", "-", "1", "12"}), results[1000]);
    // TOTAL yields a floating-point number even for whole stars, hence "2.0"; the other counts are
    // integers.
    EXPECT_EQ((std::vector<std::string>{"2.0", "54", "-", "-"}), results[1001]);
    EXPECT_EQ((std::vector<std::string>{"-", "-", "0", "6"}), results[1199]) << "the third storyline's page";
}

TEST_F(StoredQueryTest, AnythingButOneReadOfTheGameTablesIsRefusedAndChangesNothing)
{
    // A table that exists but is not one of the game's, so a refusal can't be put down to a
    // missing table.
    exec("CREATE TABLE Private (secret TEXT); INSERT INTO Private VALUES ('x')");
    const std::string playerRows = query("SELECT COUNT(*) FROM PlayerData");
    // Several entries look like reads or return rows. DELETE with RETURNING yields rows while it
    // deletes, a harmless second SELECT is still a second statement, the recursive query would
    // never end by itself, and randomblob would ask for a billion bytes from a very short text.
    const char* const refused[] = {
        "UPDATE LevelInfo SET Stars = 3",
        "SELECT COUNT(*) FROM LevelInfo; UPDATE LevelInfo SET Stars = 3",
        "SELECT COUNT(*) FROM LevelInfo; SELECT 1",
        "ATTACH DATABASE 'other.db' AS other",
        "SELECT name FROM sqlite_master",
        "SELECT secret FROM Private",
        "SELECT load_extension('libevil')",
        "PRAGMA writable_schema = 1",
        "DELETE FROM PlayerData RETURNING ID",
        "CREATE TEMP TABLE t AS SELECT * FROM LevelInfo",
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT COUNT(*) FROM n",
        "SELECT randomblob(1000000000)",
        "",
    };
    for (const char* statement : refused)
    {
        SCOPED_TRACE(statement);
        // Shows that a refusal leaves the output alone, so a caller can keep a default in it.
        std::string value = "untouched";
        const std::string log =
            PondleTest::loggedDuring([&] { EXPECT_FALSE(StoredQuery::firstValue(SaveDatabaseKey, statement, kOrigin, value)); });
        EXPECT_EQ("untouched", value);
        // The empty statement must fail too, but no log line is asked of it.
        if (statement[0] != '\0')
        {
            EXPECT_NE(std::string::npos, log.find("stored statement refused")) << log;
        }
    }
    // The total reads "0.0", of which the first character is enough: had one of the updates run,
    // every level would have 3 stars.
    EXPECT_EQ("0", query("SELECT TOTAL(Stars) FROM LevelInfo").substr(0, 1));
    EXPECT_EQ(playerRows, query("SELECT COUNT(*) FROM PlayerData"));
}

TEST_F(StoredQueryTest, TheDatabaseGuardStaysInForceAfterAStoredStatement)
{
    Kelvane::DatabaseManager::setStatementGuard(SaveDatabaseKey, Kelvane::DatabaseManager::SG_NoAttachOrExtensions);
    int count = -1;
    // Runs under the guard set above; the stored statement must work with it and leave it in
    // place.
    EXPECT_TRUE(StoredQuery::firstInt(SaveDatabaseKey, "SELECT COUNT(*) FROM LevelPackInfo", kOrigin, count));
    EXPECT_EQ(query("SELECT COUNT(*) FROM LevelPackInfo"), std::to_string(count));
    EXPECT_EQ(Kelvane::DatabaseManager::SG_NoAttachOrExtensions,
              Kelvane::DatabaseManager::getStatementGuard(SaveDatabaseKey));
    // The reported guard alone would not prove that it still acts, so a forbidden statement is
    // tried as well.
    PondleTest::loggedDuring([&] {
        EXPECT_FALSE(Kelvane::DatabaseManager::queryDatabase(SaveDatabaseKey, "ATTACH DATABASE ':memory:' AS other"));
    });

    // Without a guard the ordinary statements of the game run unhindered afterwards.
    Kelvane::DatabaseManager::setStatementGuard(SaveDatabaseKey, Kelvane::DatabaseManager::SG_None);
    EXPECT_TRUE(StoredQuery::firstInt(SaveDatabaseKey, "SELECT COUNT(*) FROM LevelInfo", kOrigin, count));
    // A write, which a stored statement may not do, must succeed again on this connection.
    exec("UPDATE Settings SET Value = 1 WHERE Name = 'CloudSync'");
    EXPECT_EQ("1", query("SELECT Value FROM Settings WHERE Name = 'CloudSync'"));
}

TEST_F(StoredQueryTest, AStatementWithoutRowsIsNoResult)
{
    int value = 42;
    EXPECT_FALSE(StoredQuery::firstInt(SaveDatabaseKey, "SELECT ID FROM LevelInfo WHERE Name = 'none'", kOrigin, value));
    EXPECT_EQ(42, value);
    // No database is open under the next key, so even a valid statement has no result.
    EXPECT_FALSE(StoredQuery::firstInt(SaveDatabaseKey + 1, "SELECT 1", kOrigin, value));
}

TEST_F(StoredQueryTest, AStatementPastItsBudgetOfStepsIsStoppedAndRefused)
{
    std::string joins = "SELECT COUNT(*) FROM LevelInfo a";
    // Adds seven more copies of the table, b to h, with no condition joining them. The rows to
    // count grow as the eighth power of the level count: 12 levels would already give 429,981,696.
    // The text stays short, so its length can't be what stops it.
    for (char table = 'b'; table <= 'h'; ++table)
        joins += std::string(", LevelInfo ") + table;
    std::string value = "untouched";
    const auto start = std::chrono::steady_clock::now();
    const std::string log =
        PondleTest::loggedDuring([&] { EXPECT_FALSE(StoredQuery::firstValue(SaveDatabaseKey, joins, kOrigin, value)); });
    // A generous ceiling that tells a stopped statement from an unbounded one even on a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "unbounded, it runs for minutes";
    EXPECT_EQ("untouched", value);
    EXPECT_NE(std::string::npos, log.find("stored statement refused (HubInfo row 7 StarSQL1): it runs past its budget of steps")) << log;

    // The budget is the statement's own: the next one runs whole.
    int count = -1;
    EXPECT_TRUE(StoredQuery::firstInt(SaveDatabaseKey, "SELECT COUNT(*) FROM LevelInfo", kOrigin, count));
    EXPECT_GT(count, 0);
}

TEST_F(StoredQueryTest, AnIntegerPastTheRangeOfAnIntIsRefused)
{
    // The 42 in the refused cases is the starting value and shows that nothing was written. The
    // first two are the exact ends of a 32-bit int, and 2147483648 is one past the upper end. 12.0
    // has no fraction and reads as 12, NULL counts as a read of 0, and 1e999 is infinity to
    // SQLite.
    const struct
    {
        const char* statement;
        bool read;
        int value;
    } cases[] = {
        {"SELECT 2147483647", true, 2147483647}, {"SELECT -2147483648", true, -2147483648},
        {"SELECT 12.0", true, 12},               {"SELECT NULL", true, 0},
        {"SELECT 2147483648", false, 42},        {"SELECT 1e30", false, 42},
        {"SELECT -1e30", false, 42},             {"SELECT 1e999", false, 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.statement);
        int value = 42;
        PondleTest::loggedDuring(
            [&] { EXPECT_EQ(StoredQuery::firstInt(SaveDatabaseKey, c.statement, kOrigin, value), c.read); });
        EXPECT_EQ(value, c.value);
    }
}

// Statements that once took seconds and hundreds of megabytes while SQLite prepared or stepped them, and those near
// them within the runner's length, are refused before they cost more than a tenth of a second and 16 MB beyond
// what a shipped statement takes, each with a line naming where it is kept and why.
TEST_F(StoredQueryTest, HostileStatementsAreRefusedBeforeTheyCostTimeOrMemory)
{
    std::string shipped;
    // Measured first, as the baseline for this machine and build. The assertion inside the lambda
    // leaves only the lambda.
    const PondleTest::RunCost plain = PondleTest::costOf(
        [&] { ASSERT_TRUE(StoredQuery::firstValue(SaveDatabaseKey, kShippedStatement, kOrigin, shipped)); });
    // The statements are made to fit the runner's own length limit, so they follow it when the
    // constant changes.
    for (const PondleTest::HostileStatement& hostile : PondleTest::hostileStatements(StoredQuery::LONGEST_STATEMENT))
    {
        SCOPED_TRACE(hostile.name + ": " + hostile.statement);
        std::string value = "untouched";
        // Declared outside both lambdas: the cost is measured inside the log capture and compared
        // after it.
        PondleTest::RunCost cost;
        const std::string log = PondleTest::loggedDuring([&] {
            cost = PondleTest::costOf(
                [&] { EXPECT_FALSE(StoredQuery::firstValue(SaveDatabaseKey, hostile.statement, kOrigin, value)); });
        });
        EXPECT_EQ("untouched", value);
        EXPECT_NE(std::string::npos, log.find(std::string("stored statement refused (") + kOrigin + "): ")) << log;
        EXPECT_NE(std::string::npos, log.find(hostile.refusal)) << log;
        // Relative to the baseline: if the shipped statement took 0.002 seconds, a refusal may
        // take up to 0.102.
        EXPECT_LT(cost.cpuSeconds, plain.cpuSeconds + kMostSeconds);
        EXPECT_LT(cost.sqliteBytes, plain.sqliteBytes + kMostBytes);
    }
    std::string again;
    // After all the refusals the shipped statement must still run on this connection and give its
    // first answer.
    EXPECT_TRUE(StoredQuery::firstValue(SaveDatabaseKey, kShippedStatement, kOrigin, again));
    EXPECT_EQ(shipped, again);
}

// The bounds hold for the stored statement alone: the game's own statements on the same connection, refused or
// not, are as long, deep and large as SQLite lets them be, and SQLite's heap is unlimited again.
TEST_F(StoredQueryTest, TheBoundsEndWithTheStoredStatement)
{
    // A negative argument only asks for the limit and changes nothing. The limit holds for the
    // whole process, so one left behind would reach every other connection.
    const sqlite3_int64 heapLimit = sqlite3_hard_heap_limit64(-1);
    std::string value;
    PondleTest::loggedDuring([&] {
        EXPECT_FALSE(StoredQuery::firstValue(SaveDatabaseKey, PondleTest::tableExpressionChain(16, 2), kOrigin, value));
    });
    EXPECT_EQ(heapLimit, sqlite3_hard_heap_limit64(-1));

    // Twice the longest text a stored statement may hold.
    const std::string name(StoredQuery::LONGEST_TEXT * 2, 'n');
    std::string longUpdate = "UPDATE PlayerData SET EventStringValue = '" + name + "' WHERE 1";
    // Each AND nests the condition one level deeper, so together with the first term it passes the
    // depth allowed to a stored statement. Every term is true and all rows are updated.
    for (int term = 0; term < StoredQuery::DEEPEST_EXPRESSION; ++term)
        longUpdate += " AND 1";
    exec(longUpdate);
    EXPECT_EQ(query("SELECT LENGTH(EventStringValue) FROM PlayerData LIMIT 1"), std::to_string(name.size()));
    // UNION ALL keeps equal rows, so six parts count as 6; a plain UNION would leave 1.
    EXPECT_EQ("6", query("SELECT COUNT(*) FROM (" +
                         std::string("SELECT 1 UNION ALL SELECT 1 UNION ALL SELECT 1 UNION ALL SELECT 1 UNION ALL ") +
                         "SELECT 1 UNION ALL SELECT 1)"));
}
