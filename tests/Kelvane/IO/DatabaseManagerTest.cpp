/*
 * Runs the database manager against real SQLite files in a temporary directory and checks its
 * results, its stored data and its log output. The static functions find their connection through
 * an integer key, so the fixture opens a fresh database under one key before each test and closes
 * it afterwards. Most checks change data through the manager and read it back through an iterator
 * or a row count. Scripts report through callbacks, which the tests collect in a recorder. Guard,
 * transaction and log threshold are state outside the single call, so the tests set them
 * explicitly around the statements they affect.
 */
#include <Kelvane/IO/DatabaseManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include "DatabaseBuilder.h"
#include <Kelvane/Core/Color.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::DatabaseIterator;
using Kelvane::DatabaseManager;
using Kelvane::DatabaseValue;

namespace
{
    const int kKey = 1000;

    // Collects what runSQL reports and supplies the answers of the error callback. Set the two
    // flags before the script starts, because failed reads them at the moment of each error.
    struct ScriptRun
    {
        std::vector<DatabaseManager::SqlScriptCallbackParameters> completions;
        std::vector<DatabaseManager::SqlErrorCallbackParameters> errors;
        bool continueOnError = false;
        bool markHandled = false;

        void completed(void* params)
        {
            completions.push_back(*static_cast<DatabaseManager::SqlScriptCallbackParameters*>(params));
        }
        // The parameters are copied before the answers are written, so errors keeps what runSQL
        // passed in. The answers go back through the pointer, and writing them to the copy would
        // have no effect on the script.
        void failed(void* params)
        {
            auto* error = static_cast<DatabaseManager::SqlErrorCallbackParameters*>(params);
            errors.push_back(*error);
            error->continueOnError = continueOnError;
            error->handled = markHandled;
        }
    };
}

class DatabaseManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hides messages below warnings, so that tests which capture stderr see little besides the
        // failures they provoke.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
        mPath = mDir.file("save.db");
        // The three Settings rows are counted on by many tests: 9999 is about to gain a digit, -1
        // is the value the increment helper refuses, and 5 is an ordinary number.
        ASSERT_TRUE(PondleTest::makeDatabase(mPath,
                                             "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value INTEGER);"
                                             "INSERT INTO Settings VALUES ('Stars', 9999);"
                                             "INSERT INTO Settings VALUES ('Unset', -1);"
                                             "INSERT INTO Settings VALUES ('Coins', 5);"
                                             "CREATE TABLE Players (Name TEXT, Tint TEXT, Note TEXT)"));
        ASSERT_TRUE(DatabaseManager::openDatabase(mPath, kKey));
    }

    void TearDown() override
    {
        // This runs before the members are destroyed, so the connection is closed while the
        // temporary directory still exists. Closing a key that is not open does no harm, which
        // covers a SetUp that stopped early.
        DatabaseManager::closeDatabase(kKey);
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    // Returns -12345 when no row matches. The number differs from -1, which is both the stored
    // value of Unset and what the iterator returns without a row.
    int stored(const std::string& name)
    {
        DatabaseIterator rows(kKey, "SELECT Value FROM Settings WHERE Name = ?", {name});
        return rows.next() ? rows.getIntAtIndex(0) : -12345;
    }

    PondleTest::TempDir mDir;
    std::string mPath;
};

TEST(DatabaseManagerBuilders, BuildTheStatementTexts)
{
    struct Case
    {
        std::string built;
        std::string expected;
    };
    // An empty column list, condition or order drops its whole clause, keyword included. The other
    // texts go into the statement unchanged, so values belong in it as question marks and are
    // bound later.
    const Case cases[] = {
        {DatabaseManager::constructQuery("Name, Value", "Settings", "", ""), "SELECT Name, Value FROM Settings"},
        {DatabaseManager::constructQuery("Name", "Settings", "Value > 1", ""), "SELECT Name FROM Settings WHERE Value > 1"},
        {DatabaseManager::constructQuery("Name", "Settings", "", "Name ASC"), "SELECT Name FROM Settings ORDER BY Name ASC"},
        {DatabaseManager::constructInsertQuery("T", "", "1, 2"), "INSERT INTO T VALUES (1, 2)"},
        {DatabaseManager::constructInsertQuery("T", "a, b", "?, ?"), "INSERT INTO T (a, b) VALUES (?, ?)"},
        {DatabaseManager::constructUpdateQuery("T", "a = 1", ""), "UPDATE T SET a = 1"},
        {DatabaseManager::constructUpdateQuery("T", "a = 1", "b = ?"), "UPDATE T SET a = 1 WHERE b = ?"},
        {DatabaseManager::constructDeleteQuery("T", ""), "DELETE FROM T"},
        {DatabaseManager::constructDeleteQuery("T", "a = 2"), "DELETE FROM T WHERE a = 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST_F(DatabaseManagerTest, KeysOpenCloseAndAnUnopenedKeyFailsQuietly)
{
    EXPECT_EQ(DatabaseManager::firstEntryInMap(), kKey);
    ASSERT_TRUE(DatabaseManager::openDatabase(mPath, 7));
    // With 7 and 1000 both open, the smaller key is reported although it was opened second.
    EXPECT_EQ(DatabaseManager::firstEntryInMap(), 7);
    DatabaseManager::closeDatabase(7);
    DatabaseManager::closeDatabase(7);
    EXPECT_EQ(DatabaseManager::firstEntryInMap(), kKey);

    // The engine never creates a database: a missing file stays missing and the key unopened.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DatabaseManager::openDatabase(mDir.file("missing.db"), 8));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[TRV] FATAL:Can't open database: "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mDir.file("missing.db")));

    // Without a connection, statements return false, sums and counts return 0, and the iterator
    // has no rows. A 0 therefore does not tell an empty result from a key that was never opened.
    EXPECT_FALSE(DatabaseManager::queryDatabase(8, "DELETE FROM Settings"));
    EXPECT_EQ(DatabaseManager::sumColAsInt(8, "Value", "Settings", ""), 0);
    EXPECT_EQ(DatabaseManager::numResults(8, "Value", "Settings", ""), 0);
    DatabaseIterator none(8, "Value", "Settings");
    EXPECT_FALSE(none.next());
    EXPECT_EQ(none.getIntAtIndex(0), -1);
    EXPECT_EQ(none.getLongAtIndex(0), -1);
    EXPECT_EQ(none.getFloatAtIndex(0), -1.0f);
    EXPECT_FALSE(none.getBoolAtIndex(0));
    EXPECT_EQ(none.getStringAtIndex(0), "");
    // No row is not the same as NULL, so this is false even though the getters return their
    // fallback values.
    EXPECT_FALSE(none.isNullAtIndex(0));
    const Kelvane::Color white = none.getColorAtIndex(0);
    // With 255 as the highest channel value, a sum of 1020 means that all four are full, so the
    // fallback color is opaque white.
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4 * 255);
}

TEST_F(DatabaseManagerTest, BoundValuesAreStoredVerbatimAndNeverRunAsSQL)
{
    // Pasted into the insert statement, this text would close the string and drop the table. As a
    // bound value it is only data, which the three remaining Settings rows confirm.
    const std::string hostile = "O'Brien'); DROP TABLE Settings; --";
    // A default-constructed DatabaseValue is bound as NULL, as the isNullAtIndex check below
    // shows.
    ASSERT_TRUE(DatabaseManager::insertEntry(kKey, "Players", "Name, Tint, Note", "?, ?, ?",
                                             {hostile, "12 34 56", DatabaseValue()}));
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Settings", ""), 3);

    DatabaseIterator rows(kKey, "Name, Tint, Note", "Players", "Name = ?", "", {hostile});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.getStringAtIndex(0), hostile);
    // The text holds three numbers, so alpha falls back to 255.
    const Kelvane::Color tint = rows.getColorAtIndex(1);
    EXPECT_EQ(tint.r, 12);
    EXPECT_EQ(tint.g, 34);
    EXPECT_EQ(tint.b, 56);
    EXPECT_EQ(tint.a, 255);
    EXPECT_TRUE(rows.isNullAtIndex(2));
    // NULL reads as an empty string, so only isNullAtIndex can tell the two apart.
    EXPECT_EQ(rows.getStringAtIndex(2), "");
    EXPECT_FALSE(rows.next());
    // After the last row, reset goes back to the start and keeps the bound name, so the same row
    // is found again without binding anew.
    EXPECT_TRUE(rows.reset());
    EXPECT_TRUE(rows.next());

    // Values fill the question marks from left to right across the whole statement: first the SET
    // part, then the WHERE part.
    EXPECT_TRUE(DatabaseManager::updateEntry(kKey, "Players", "Note = ?", "Name = ?", {"seen", hostile}));
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Players", "Note = ?", {"seen"}), 1);
    EXPECT_TRUE(DatabaseManager::deleteEntry(kKey, "Players", "Name = ?", {hostile}));
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Players", ""), 0);

    // A wrong number of values is refused rather than run with NULLs in the gaps.
    EXPECT_FALSE(DatabaseManager::insertEntry(kKey, "Players", "Name, Tint", "?, ?", {"only one"}));
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Players", ""), 0);
}

TEST_F(DatabaseManagerTest, BoundFloatsKeepTheirValueAndCompareAsNumbers)
{
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "CREATE TABLE Scores (Name TEXT, Score REAL, Count INTEGER)"));
    struct Case
    {
        const char* name;
        // The same value goes into both the REAL and the INTEGER column, so one row tests both.
        DatabaseValue value;
        double stored;
    };
    const Case cases[] = {
        {"quarter", DatabaseValue(0.25), 0.25},
        {"float", DatabaseValue(0.1f), double(0.1f)}, // a float argument binds as the same double, not rounded to int
        {"negative", DatabaseValue(-1.5), -1.5},
        {"large", DatabaseValue(1e300), 1e300},
        {"tiny", DatabaseValue(1e-300), 1e-300},
    };
    for (const Case& c : cases)
    {
        // If the value were held as an integer, the later checks would compare a number that had
        // already lost its fraction.
        ASSERT_EQ(c.value.getType(), DatabaseValue::DV_Float) << c.name;
        ASSERT_TRUE(DatabaseManager::insertEntry(kKey, "Scores", "Name, Score, Count", "?, ?, ?", {c.name, c.value, c.value}));
        // typeof reports how SQLite stored the single value, which can differ from the declared
        // type of the column.
        DatabaseIterator rows(kKey, "SELECT Score, typeof(Score), Count, typeof(Count) FROM Scores WHERE Name = ?", {c.name});
        ASSERT_TRUE(rows.next()) << c.name;
        EXPECT_EQ(rows.getStringAtIndex(1), "real") << c.name;
        EXPECT_FLOAT_EQ(rows.getFloatAtIndex(0), float(c.stored)) << c.name;
        // An INTEGER column keeps a fraction as a real rather than cutting it off.
        EXPECT_EQ(rows.getStringAtIndex(3), "real") << c.name;
    }
    // Bound floats compare with stored numbers numerically, not as text.
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Scores", "Score > ?", {0.2}), 2);
    // Equality is reliable here because 0.25 has an exact binary form.
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Scores", "Score = ?", {0.25}), 1);
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Scores", "Score < ?", {-1.0}), 1);
}

TEST_F(DatabaseManagerTest, QueryDatabaseIsForStatementsWithoutRows)
{
    testing::internal::CaptureStderr();
    // A statement that produces rows is reported as an error and returns false. Use
    // DatabaseIterator to read data.
    EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "SELECT Value FROM Settings"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[Kelvane] ERROR:Database error: "), std::string::npos);
    EXPECT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE Settings SET Value = 6 WHERE Name = 'Coins'"));
    EXPECT_EQ(stored("Coins"), 6);
    EXPECT_TRUE(DatabaseManager::clearTable(kKey, "Settings"));
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Settings", ""), 0);
}

TEST_F(DatabaseManagerTest, ReadModifyWriteHelpers)
{
    EXPECT_TRUE(DatabaseManager::incrementValue(kKey, "Settings", "Value", "Name = ?", {"Stars"}));
    // Going from 9999 to 10000 adds a digit, which would show up if the number were handled as
    // text of fixed length.
    EXPECT_EQ(stored("Stars"), 10000);
    // A stored -1 is refused and left alone. It is the same number the iterator returns when it
    // has no row, and a missing row is refused too.
    EXPECT_FALSE(DatabaseManager::incrementValue(kKey, "Settings", "Value", "Name = 'Unset'"));
    EXPECT_EQ(stored("Unset"), -1);
    EXPECT_FALSE(DatabaseManager::incrementValue(kKey, "Settings", "Value", "Name = 'Nobody'"));

    EXPECT_TRUE(DatabaseManager::updateEntryViaAddition(kKey, "Settings", "Value", 7, "Name = 'Coins'"));
    // The starting value is 5, and 5 + 7 = 12. The next checks build on this 12.
    EXPECT_EQ(stored("Coins"), 12);
    EXPECT_FALSE(DatabaseManager::updateEntryViaAddition(kKey, "Settings", "Value", 7, "Name = 'Nobody'"));

    // An equal value counts as no improvement, so 12 against 12 returns false just like 3. Only
    // the 20 is written.
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue(kKey, "Settings", "Value", 12, "Name = 'Coins'"));
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue(kKey, "Settings", "Value", 3, "Name = 'Coins'"));
    EXPECT_TRUE(DatabaseManager::updateEntryWithLargestValue(kKey, "Settings", "Value", 20, "Name = ?", {"Coins"}));
    EXPECT_EQ(stored("Coins"), 20);
    EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue(kKey, "Settings", "Value", 20, "Name = 'Nobody'"));
    // Still three rows, so none of the helpers inserted one for the unknown name.
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Settings", ""), 3);

    // Stars is now 10000 and Coins 20, while Unset is left out by the bound name.
    EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "Value", "Settings", "Name <> ?", {"Unset"}), 10020);
    EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "SELECT Value FROM Settings WHERE Value < 0"), -1);
    EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "SELECT Value FROM Settings WHERE 0"), 0);
    // Stars and Coins are above 0 and Unset is -1, so two rows match.
    EXPECT_EQ(DatabaseManager::numResults(kKey, "Name", "Settings", "Value > ?", {0}), 2);
}

TEST_F(DatabaseManagerTest, ScriptsRunStatementByStatement)
{
    struct Case
    {
        const char* name;
        std::string script;
        bool withErrorCallback;
        bool continueOnError;
        bool markHandled;
        // Counts the rows of A with x above 1, which the last statement of each script inserts. It
        // is 0 when the script stopped before reaching that statement.
        int expectedRows;
        // This is the count given to the completion callback. An error marked as handled is left
        // out of it, so it can be lower than the number of error calls: in the third case 0
        // against 1.
        int expectedErrors;
        int expectedErrorCalls;
    };
    const Case cases[] = {
        {"two statements and a trailing newline", "CREATE TABLE A (x INTEGER);\nINSERT INTO A VALUES (2);\n", false, false,
         false, 1, 0, 0},
        {"second fails, the callback goes on", "CREATE TABLE A (x INTEGER);INSERT INTO Nowhere VALUES (1);INSERT INTO A VALUES (2)",
         true, true, false, 1, 1, 1},
        {"second fails, handled and going on", "CREATE TABLE A (x INTEGER);INSERT INTO Nowhere VALUES (1);INSERT INTO A VALUES (2)",
         true, true, true, 1, 0, 1},
        {"second fails, no error callback", "CREATE TABLE A (x INTEGER);INSERT INTO Nowhere VALUES (1);INSERT INTO A VALUES (2)",
         false, false, false, 0, 1, 0},
        {"rows of a select are stepped through", "CREATE TABLE A (x INTEGER);SELECT * FROM Settings;INSERT INTO A VALUES (3)",
         false, false, false, 1, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PondleTest::TempDir dir;
        const std::string scriptPath = dir.write("script" + std::to_string(index++) + ".sql", c.script);
        // The cases share one database, so a table left by the previous case would make CREATE
        // TABLE fail and change the error counts.
        DatabaseManager::queryDatabase(kKey, "DROP TABLE IF EXISTS A");

        ScriptRun run;
        run.continueOnError = c.continueOnError;
        run.markHandled = c.markHandled;
        // Without an error callback nobody can ask to continue, so the script stops at its first
        // failure. The completion callback still runs once, and in that case it reports one error.
        DatabaseManager::runSQL(kKey, scriptPath, Kelvane::CreateMemberCallbackPtr(run, &ScriptRun::completed),
                                c.withErrorCallback ? Kelvane::CreateMemberCallbackPtr(run, &ScriptRun::failed)
                                                    : Kelvane::SharedPtr<Kelvane::Callback>());
        ASSERT_EQ(run.completions.size(), 1u);
        EXPECT_EQ(run.completions[0].scriptPath, scriptPath);
        EXPECT_EQ(run.completions[0].fullPath, scriptPath);
        EXPECT_EQ(run.completions[0].errorCount, c.expectedErrors);
        ASSERT_EQ(run.errors.size(), static_cast<size_t>(c.expectedErrorCalls));
        // The scripts without error calls leave the list empty, so there is no first entry to look
        // at.
        if (!run.errors.empty())
        {
            EXPECT_EQ(run.errors[0].code, 1);
            // The callback gets the single failing statement, without the semicolon that separated
            // it from the next one.
            EXPECT_EQ(run.errors[0].query, "INSERT INTO Nowhere VALUES (1)");
            EXPECT_EQ(run.errors[0].message, "no such table: Nowhere");
        }
        EXPECT_EQ(DatabaseManager::numResults(kKey, "x", "A", "x > 1"), c.expectedRows) << "the statement after the failure";
    }
}

TEST_F(DatabaseManagerTest, ScriptEdgeCases)
{
    // A missing script completes without errors.
    ScriptRun missing;
    // The completion looks the same as for a script that ran without trouble, so an errorCount of
    // 0 does not prove that the file was there.
    DatabaseManager::runSQL(kKey, mDir.file("absent.sql"), Kelvane::CreateMemberCallbackPtr(missing, &ScriptRun::completed),
                            Kelvane::SharedPtr<Kelvane::Callback>());
    ASSERT_EQ(missing.completions.size(), 1u);
    EXPECT_EQ(missing.completions[0].errorCount, 0);

    // A script for a key that is not open tells nobody, and does not block a later request of the same script.
    const std::string scriptPath = mDir.write("late.sql", "CREATE TABLE Late (x INTEGER)");
    ScriptRun unopened;
    DatabaseManager::runSQL(55, scriptPath, Kelvane::CreateMemberCallbackPtr(unopened, &ScriptRun::completed),
                            Kelvane::SharedPtr<Kelvane::Callback>());
    // Not even the completion callback runs for an unopened key. A caller that waits for it would
    // wait forever.
    EXPECT_TRUE(unopened.completions.empty());
    ScriptRun later;
    DatabaseManager::runSQL(kKey, scriptPath, Kelvane::CreateMemberCallbackPtr(later, &ScriptRun::completed),
                            Kelvane::SharedPtr<Kelvane::Callback>());
    ASSERT_EQ(later.completions.size(), 1u);
    EXPECT_EQ(DatabaseManager::numResults(kKey, "x", "Late", ""), 0) << "the table exists";
}

TEST_F(DatabaseManagerTest, TheGuardRefusesAttachDetachAndExtensionsWhileSet)
{
    const std::string other = mDir.file("other.db");
    ASSERT_TRUE(PondleTest::makeDatabase(other, "CREATE TABLE Other (x INTEGER)"));
    const std::string attach = "ATTACH DATABASE '" + other + "' AS other";

    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_NoAttachOrExtensions);
    EXPECT_EQ(DatabaseManager::getStatementGuard(kKey), DatabaseManager::SG_NoAttachOrExtensions);
    // The guard belongs to the key and stays in force for later statements until it is set again.
    EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, attach));
    const std::string loadExtension = "SELECT load_extension('/nonexistent/libx.so')";
    {
        DatabaseIterator refused(kKey, loadExtension);
        // The refusal comes while the statement is prepared, so the iterator is already invalid
        // before the first next.
        EXPECT_FALSE(refused.isValid()) << "refused when prepared";
    }
    // Ordinary statements still pass while the guard is set.
    EXPECT_TRUE(DatabaseManager::queryDatabase(kKey, "INSERT INTO Players (Name) VALUES ('still works')"));

    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_None);
    // The same text succeeds once the guard is lifted, so the earlier refusal came from the guard
    // and not from the path or the syntax. The attached database is also needed for the DETACH
    // checks below.
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, attach)) << "without the guard the same statement runs";
    {
        DatabaseIterator prepared(kKey, loadExtension);
        // Now preparing works and the failure moves to next. The two layers are separate, so
        // lifting the guard does not enable extensions.
        EXPECT_TRUE(prepared.isValid());
        EXPECT_FALSE(prepared.next()) << "extension loading is off on the connection as well";
    }
    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_NoAttachOrExtensions);
    // The refused DETACH leaves the database attached, which is why the same statement can succeed
    // two lines later.
    EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "DETACH DATABASE other"));
    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_None);
    EXPECT_TRUE(DatabaseManager::queryDatabase(kKey, "DETACH DATABASE other"));

    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_NoTransactionControl);
    EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "BEGIN"));
    EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "SAVEPOINT s"));
    DatabaseManager::setStatementGuard(kKey, DatabaseManager::SG_None);
    // Both refused statements left no transaction open. A leftover one would make a later
    // beginTransaction fail.
    EXPECT_FALSE(DatabaseManager::isInTransaction(kKey));
}

TEST_F(DatabaseManagerTest, TransactionsCommitOrLeaveNoTrace)
{
    ASSERT_TRUE(DatabaseManager::beginTransaction(kKey));
    EXPECT_TRUE(DatabaseManager::isInTransaction(kKey));
    // The refused second call leaves the first transaction running, so the update below is still
    // part of it and can be rolled back.
    EXPECT_FALSE(DatabaseManager::beginTransaction(kKey)) << "no nesting";
    DatabaseManager::updateEntry(kKey, "Settings", "Value = 1", "Name = 'Coins'");
    DatabaseManager::rollbackTransaction(kKey);
    // The rollback brings back 5, the value from SetUp, so the 1 was never kept.
    EXPECT_EQ(stored("Coins"), 5);

    ASSERT_TRUE(DatabaseManager::beginTransaction(kKey));
    DatabaseManager::updateEntry(kKey, "Settings", "Value = 2", "Name = 'Coins'");
    EXPECT_TRUE(DatabaseManager::commitTransaction(kKey));
    EXPECT_FALSE(DatabaseManager::isInTransaction(kKey));
    EXPECT_EQ(stored("Coins"), 2);
    // With no transaction open there is nothing to commit, and the call returns false.
    EXPECT_FALSE(DatabaseManager::commitTransaction(kKey));
}

TEST_F(DatabaseManagerTest, InspectTellsMissingHealthyLockedAndDamagedApart)
{
    EXPECT_EQ(DatabaseManager::inspectDatabaseFile(mDir.file("none.db")), DatabaseManager::DF_Missing);
    // The file can be inspected while the fixture has it open, as long as no exclusive lock is
    // held.
    EXPECT_EQ(DatabaseManager::inspectDatabaseFile(mPath), DatabaseManager::DF_Healthy);

    // The file has the size of a plausible database page but not the header SQLite expects, so it
    // counts as damaged and not as missing.
    const std::string garbage = mDir.write("garbage.db", std::string(4096, 'x'));
    EXPECT_EQ(DatabaseManager::inspectDatabaseFile(garbage), DatabaseManager::DF_Damaged);

    // The exclusive lock is held by the fixture's own connection and shuts out other readers. The
    // inspection must report this apart from damage, because the file is healthy again once the
    // lock is gone.
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "BEGIN EXCLUSIVE"));
    EXPECT_EQ(DatabaseManager::inspectDatabaseFile(mPath), DatabaseManager::DF_Locked);
    // This also ends a transaction that was started with plain SQL and not through
    // beginTransaction.
    DatabaseManager::rollbackTransaction(kKey);
    EXPECT_EQ(DatabaseManager::inspectDatabaseFile(mPath), DatabaseManager::DF_Healthy);
}

TEST_F(DatabaseManagerTest, SqlIsLoggedOnlyAtDebugAndBoundValuesNever)
{
    const std::string secret = "player-typed-7f3a";
    const std::string scriptPath = mDir.write("logged.sql", "UPDATE Settings SET Value = 3 WHERE Name = 'Coins';"
                                                            "INSERT INTO Nowhere VALUES (1)");
    // The steps send the secret through a working insert, a query refused for its rows, an insert
    // into a missing table and an iterator. The script carries no secret but has one statement
    // that works and one that fails. It runs once per log level, and the second run only adds
    // another row.
    auto exercise = [&]() {
        DatabaseManager::insertEntry(kKey, "Players", "Name", "?", {secret});
        DatabaseManager::queryDatabase(kKey, "SELECT Name FROM Players WHERE Name = ?", {secret});
        DatabaseManager::insertEntry(kKey, "Nowhere", "Name", "?", {secret});
        DatabaseIterator rows(kKey, "Name", "Players", "Name = ?", "", {secret});
        rows.next();
        DatabaseManager::runSQL(kKey, scriptPath, Kelvane::SharedPtr<Kelvane::Callback>(),
                                Kelvane::SharedPtr<Kelvane::Callback>());
    };

    // Lets more through than the WARN level from SetUp but still leaves out debug lines, where the
    // statement texts are written.
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::INFO;
    testing::internal::CaptureStderr();
    exercise();
    const std::string aboveDebug = testing::internal::GetCapturedStderr();
    EXPECT_NE(aboveDebug.find("Database error: "), std::string::npos) << "failures are still reported";
    EXPECT_EQ(aboveDebug.find(secret), std::string::npos);
    // The name occurs in the statements that exercise sends, so its absence shows that their text
    // is not logged at this level.
    EXPECT_EQ(aboveDebug.find("Players"), std::string::npos);
    EXPECT_EQ(aboveDebug.find("UPDATE"), std::string::npos);

    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::VERBOSE;
    testing::internal::CaptureStderr();
    exercise();
    const std::string everything = testing::internal::GetCapturedStderr();
    // Proves that debug output was really captured. Without it, the check for the secret would
    // also pass on an empty log.
    EXPECT_NE(everything.find("[Kelvane] DEBUG:got query: UPDATE Settings"), std::string::npos);
    EXPECT_EQ(everything.find(secret), std::string::npos);
}
