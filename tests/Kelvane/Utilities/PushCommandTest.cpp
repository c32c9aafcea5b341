/*
 * Follows a command URI from parsing to its handlers. The text is split into command, id, fragment
 * and pairs, then handed to each matching callback, or kept while notifications are held and
 * dispatched on resume. Kept URIs go into the CommandURI table of the database whose key was set,
 * or into memory when no key is set or the insert fails. Each test starts in the held state, so
 * direct dispatch needs ResumeNotifications first. Teardown closes the database and resets the
 * push commands, as both outlive a single test.
 */
#include <Kelvane/Utilities/PushCommand.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include "DatabaseBuilder.h"
#include "PushCommandState.h"
#include <Kelvane/IO/DatabaseManager.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::CommandData;
using Kelvane::DatabaseManager;
using Kelvane::PushCommand;

namespace
{
    const int kSaveKey = 1000;

    /// Records every command it is handed; optionally holds notifications again from inside the handler.
    struct CommandRecorder
    {
        std::vector<CommandData> received;
        // Shared by several recorders to show the order of calls across handlers; null when a test
        // does not care.
        std::vector<std::string>* order = nullptr;
        std::string name;
        bool holdWhenCalled = false;

        void handle(void* params)
        {
            // Stores a copy, so the command can be examined after the dispatch is over.
            received.push_back(*static_cast<CommandData*>(params));
            if (order)
                order->push_back(name);
            // Calls back into PushCommand in the middle of its dispatch, the case that
            // AHandlerThatHoldsAgainLosesNothing relies on.
            if (holdWhenCalled)
                PushCommand::Get()->HoldNotifications();
        }

        Kelvane::SharedPtr<Kelvane::Callback> callback()
        {
            // The callback refers to this recorder, so no matching command may be dispatched once
            // the recorder is out of scope.
            return Kelvane::CreateMemberCallbackPtr(*this, &CommandRecorder::handle);
        }
    };
}

class PushCommandTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL; }
    void TearDown() override
    {
        // Runs while mDir, which holds the database file, still exists: fixture members are
        // destroyed after TearDown.
        DatabaseManager::closeDatabase(kSaveKey);
        PondleTest::resetPushCommands();
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    std::string makeSaveDatabase()
    {
        const std::string path = mDir.file("save.db");
        // EXPECT and not ASSERT, since a fatal gtest assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(PondleTest::makeDatabase(path, "CREATE TABLE CommandURI (HeldPushCommand TEXT)"));
        EXPECT_TRUE(DatabaseManager::openDatabase(path, kSaveKey));
        return path;
    }

    int heldRows() { return DatabaseManager::numResults(kSaveKey, "HeldPushCommand", "CommandURI", ""); }

    PushCommand* mPush = PushCommand::Get();
    PondleTest::TempDir mDir;
};

TEST_F(PushCommandTest, UrisParseIntoTheirParts)
{
    struct Case
    {
        std::string uri;
        bool parses;
        std::string command;
        std::string id;
        std::string fragment;
        std::map<std::string, std::string> pairs;
    };
    const Case cases[] = {
        {"app://show:7?a=1;b=2#top", true, "show", "7", "top", {{"a", "1"}, {"b", "2"}}},
        {"app://show", true, "show", "", "", {}},
        {"x://cmd?k=v", true, "cmd", "", "", {{"k", "v"}}},
        {"x://cmd?k", true, "cmd", "", "", {}},
        {"x://cmd?a=1;b", true, "cmd", "", "", {{"a", "1"}}},
        {"x://cmd?a=1;a=2", true, "cmd", "", "", {{"a", "2"}}},
        {"x://open#f", true, "open", "", "f", {}},
        {"x://open:5#f", true, "open", "5", "f", {}},
        // A separator that stands inside a later part belongs to that part.
        {"x://a#frag?q=1", true, "a", "", "frag?q=1", {}},
        {"x://a?k=v:1", true, "a", "", "", {{"k", "v:1"}}},
        {"x://a#b:c", true, "a", "", "b:c", {}},
        {"x://a?x;k=v", true, "a", "", "", {}},
        {"no separator", false, "", "", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uri);
        // Fresh for each case, so pairs cannot carry over; a URI that fails to parse must leave
        // all parts empty.
        CommandData data;
        EXPECT_EQ(mPush->ParseURI(c.uri, data), c.parses);
        EXPECT_EQ(data.command, c.command);
        EXPECT_EQ(data.id, c.id);
        EXPECT_EQ(data.fragment, c.fragment);
        EXPECT_EQ(data.keyValues, c.pairs);
    }
}

TEST_F(PushCommandTest, DispatchMatchesCaseInsensitivelyAndCallsEveryMatch)
{
    std::vector<std::string> order;
    CommandRecorder any{{}, &order, "any"};
    CommandRecorder five{{}, &order, "five"};
    CommandRecorder second{{}, &order, "second"};
    mPush->Register(any.callback(), "Open", "", "");
    mPush->Register(five.callback(), "open", "5", "");
    mPush->Register(second.callback(), "OPEN", "", "F");
    mPush->ResumeNotifications();

    EXPECT_TRUE(mPush->Parse("x://open:5"));
    EXPECT_TRUE(mPush->Parse("x://OPEN#f"));
    EXPECT_TRUE(mPush->Parse("x://open:6"));
    EXPECT_TRUE(mPush->Parse("x://unknown")) << "parsed, although nobody takes it";
    EXPECT_FALSE(mPush->Parse("open"));

    EXPECT_EQ(order, (std::vector<std::string>{"any", "five", "any", "second", "any"}));
    ASSERT_EQ(any.received.size(), 3u);
    EXPECT_EQ(any.received[1].command, "OPEN") << "handlers see the URI as it came";
}

TEST_F(PushCommandTest, HeldInMemoryWithoutADatabaseInArrivalOrder)
{
    CommandRecorder memory;
    mPush->Register(memory.callback(), "memo", "", "");
    // While held, Parse answers false even for a well-formed URI; the result tells whether it was
    // dispatched now, not whether it was kept.
    EXPECT_FALSE(mPush->Parse("x://memo:1"));
    EXPECT_FALSE(mPush->Parse("x://memo:2"));
    EXPECT_TRUE(memory.received.empty());

    mPush->ResumeNotifications();
    ASSERT_EQ(memory.received.size(), 2u);
    EXPECT_EQ(memory.received[0].id, "1");
    EXPECT_EQ(memory.received[1].id, "2");

    // A second hold and resume would deliver both commands again if the first resume had not
    // emptied the queue.
    mPush->HoldNotifications();
    mPush->ResumeNotifications();
    EXPECT_EQ(memory.received.size(), 2u) << "dispatched once";
}

TEST_F(PushCommandTest, HeldInTheDatabaseSurviveAReopenAndDispatchOnce)
{
    const std::string path = makeSaveDatabase();
    mPush->SetDataBaseKey(kSaveKey);
    CommandRecorder stored;
    mPush->Register(stored.callback(), "store", "", "");

    // The quotes and the SQL in the text must be stored as plain data. Parsed later, the part
    // after "?" splits at each ";", and " DROP TABLE CommandURI" and " --" fall away for want of
    // an "=".
    const std::string quoted = "x://store:it's?name=O'Brien'); DROP TABLE CommandURI; --";
    EXPECT_FALSE(mPush->Parse(quoted));
    EXPECT_FALSE(mPush->Parse("x://store:2"));
    EXPECT_EQ(heldRows(), 2);
    EXPECT_EQ(PondleTest::queryText(path, "SELECT HeldPushCommand FROM CommandURI ORDER BY rowid"), quoted);

    // As after a restart: the database is closed and opened again before the game resumes.
    DatabaseManager::closeDatabase(kSaveKey);
    ASSERT_TRUE(DatabaseManager::openDatabase(path, kSaveKey));
    mPush->ResumeNotifications();
    ASSERT_EQ(stored.received.size(), 2u);
    EXPECT_EQ(stored.received[0].id, "it's");
    EXPECT_EQ(stored.received[0].keyValues.at("name"), "O'Brien')") << "pairs end at the \";\"";
    EXPECT_EQ(stored.received[1].id, "2");
    EXPECT_EQ(heldRows(), 0);

    mPush->HoldNotifications();
    mPush->ResumeNotifications();
    EXPECT_EQ(stored.received.size(), 2u);
}

TEST_F(PushCommandTest, AHandlerThatHoldsAgainLosesNothing)
{
    makeSaveDatabase();
    mPush->SetDataBaseKey(kSaveKey);
    CommandRecorder leaving;
    leaving.holdWhenCalled = true;
    CommandRecorder later;
    mPush->Register(leaving.callback(), "leave", "", "");
    mPush->Register(later.callback(), "later", "", "");

    mPush->Parse("x://leave");
    mPush->Parse("x://later");
    // "leave" is dispatched first and its handler holds again, so "later" has to stay stored: one
    // row remains. The next resume delivers "later" without repeating "leave".
    mPush->ResumeNotifications();
    EXPECT_EQ(leaving.received.size(), 1u);
    EXPECT_TRUE(later.received.empty()) << "held again by the first handler";
    EXPECT_EQ(heldRows(), 1);

    mPush->ResumeNotifications();
    EXPECT_EQ(leaving.received.size(), 1u);
    EXPECT_EQ(later.received.size(), 1u);
    EXPECT_EQ(heldRows(), 0);
}

TEST_F(PushCommandTest, AStoreThatFailsFallsBackToMemory)
{
    const std::string path = mDir.file("noschema.db");
    // Without a CommandURI table the insert fails although the database is open and its key is
    // set.
    ASSERT_TRUE(PondleTest::makeDatabase(path, "CREATE TABLE Other (x INTEGER)"));
    ASSERT_TRUE(DatabaseManager::openDatabase(path, kSaveKey));
    mPush->SetDataBaseKey(kSaveKey);
    CommandRecorder kept;
    mPush->Register(kept.callback(), "kept", "", "");

    mPush->Parse("x://kept");
    mPush->ResumeNotifications();
    EXPECT_EQ(kept.received.size(), 1u);
}
