#include <Pondle/Core/StoredQuery.h>

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <string>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseManager.h>

namespace Pondle
{
    namespace
    {
        const char* kChannel = "StoredQuery";

        const char* const kReadableTables[] = {
            "LevelInfo",       "LevelPackInfo",  "PlayerData",         "Settings",          "IAPInfo",
            "HubInfo",         "LOWInfo",        "VexoChallengeInfo",  "CollectibleInfo",   "CollectionInfo",
            "Achievements",    "VoiceInfo",      "TimebasedEventInfo", "InspiredByLevelInfo", "InspiredByShortsInfo"};

        // Functions a counting statement has use for; everything else (load_extension, randomblob, the
        // sqlite_* introspection functions and whatever an extension may add) is refused.
        const char* const kAllowedFunctions[] = {"count", "sum",    "total",  "min",  "max",    "avg",
                                                 "abs",   "coalesce", "ifnull", "length", "lower", "upper",
                                                 "round", "strftime", "date", "time", "datetime", "julianday"};

        bool inList(const char* name, const char* const* list, size_t count)
        {
            if (name == nullptr)
                return false;
            for (size_t i = 0; i < count; ++i)
            {
                if (sqlite3_stricmp(name, list[i]) == 0)
                    return true;
            }
            return false;
        }

        // A hub count reads a few hundred rows in some thousands of steps of SQLite's machine. A statement still
        // running after kMostChecks * kStepsBetweenChecks steps (some milliseconds) is no count, and would hold
        // up the main thread: it is stopped.
        const int kStepsBetweenChecks = 1000;
        const int kMostChecks = 1000;

        struct AuthorizerState
        {
            bool refused = false;
            int selects = 0;
            int checks = 0;
        };

        int stopPastBudget(void* userData)
        {
            return ++static_cast<AuthorizerState*>(userData)->checks > kMostChecks ? 1 : 0;
        }

        int readOnlyAuthorizer(void* userData, int action, const char* argument1, const char* argument2,
                               const char* database, const char*)
        {
            AuthorizerState& state = *static_cast<AuthorizerState*>(userData);
            bool allowed = false;
            switch (action)
            {
                case SQLITE_SELECT:
                    // Told for every select as it is coded, so also for each copy SQLite makes of a sub-select
                    // that a statement names more than once.
                    allowed = ++state.selects <= StoredQuery::MOST_SELECTS;
                    break;
                case SQLITE_READ:
                    // Reads of the main database's own tables only: no attached or temporary schema. A whole-table
                    // count is reported without a schema name.
                    allowed = (database == nullptr || std::strcmp(database, "main") == 0) &&
                              StoredQuery::isReadableTable(argument1 ? argument1 : "");
                    break;
                case SQLITE_FUNCTION:
                    allowed = inList(argument2, kAllowedFunctions, sizeof(kAllowedFunctions) / sizeof(kAllowedFunctions[0]));
                    break;
                default:
                    allowed = false;
                    break;
            }
            if (!allowed)
                state.refused = true;
            return allowed ? SQLITE_OK : SQLITE_DENY;
        }

        /// SQLite's limits on the connection and its heap limit, set for one stored statement and put back
        /// afterwards, so that the game's own statements and update scripts on the same connection keep theirs.
        /// The heap limit is SQLite's one for the process and would bind other SQLite work meanwhile too; the
        /// game does none while a screen is being built, which is when stored statements run.
        class BoundsInForce
        {
        public:
            explicit BoundsInForce(sqlite3* db) : mDb(db)
            {
                for (size_t i = 0; i < kBounds; ++i)
                    mPrevious[i] = sqlite3_limit(db, kLimits[i].id, kLimits[i].value);
                mHardHeapLimit = sqlite3_hard_heap_limit64(-1);
                mSoftHeapLimit = sqlite3_soft_heap_limit64(-1);
                const sqlite3_int64 ceiling = sqlite3_memory_used() + StoredQuery::MEMORY_BUDGET;
                sqlite3_hard_heap_limit64(mHardHeapLimit > 0 && mHardHeapLimit < ceiling ? mHardHeapLimit : ceiling);
            }
            ~BoundsInForce()
            {
                // The hard limit lowered the soft one with it.
                sqlite3_hard_heap_limit64(mHardHeapLimit);
                sqlite3_soft_heap_limit64(mSoftHeapLimit);
                for (size_t i = 0; i < kBounds; ++i)
                    sqlite3_limit(mDb, kLimits[i].id, mPrevious[i]);
            }
            BoundsInForce(const BoundsInForce&) = delete;
            BoundsInForce& operator=(const BoundsInForce&) = delete;

        private:
            struct Limit
            {
                int id;
                int value;
            };
            static constexpr size_t kBounds = 4;
            static constexpr Limit kLimits[kBounds] = {
                {SQLITE_LIMIT_SQL_LENGTH, StoredQuery::LONGEST_STATEMENT},
                {SQLITE_LIMIT_LENGTH, StoredQuery::LONGEST_TEXT},
                {SQLITE_LIMIT_EXPR_DEPTH, StoredQuery::DEEPEST_EXPRESSION},
                {SQLITE_LIMIT_COMPOUND_SELECT, StoredQuery::MOST_COMPOUND_TERMS}};

            sqlite3* mDb;
            int mPrevious[kBounds] = {};
            sqlite3_int64 mHardHeapLimit = 0;
            sqlite3_int64 mSoftHeapLimit = 0;
        };

        /// Has SQLite read the database's schema now, if it has not yet: it does so at a connection's first
        /// statement and again after the schema changed, and under a stored statement's bounds the schema's own
        /// CREATE statements would break them.
        void readSchema(sqlite3* db)
        {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master", -1, &statement, nullptr);
            sqlite3_finalize(statement);
        }

        bool onlySpaceLeft(const char* tail)
        {
            if (tail == nullptr)
                return true;
            for (; *tail != '\0'; ++tail)
            {
                if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n')
                    return false;
            }
            return true;
        }

        /// Why SQLite gave `rc` for the statement: the bound of ours it met, or SQLite's own message.
        std::string failure(sqlite3* db, int rc, const AuthorizerState& state, size_t length)
        {
            if (state.selects > StoredQuery::MOST_SELECTS)
                return "it prepares more than " + std::to_string(StoredQuery::MOST_SELECTS) + " selects";
            if (state.refused)
                return "it reads or does more than the game's tables";
            if (state.checks > kMostChecks)
                return "it runs past its budget of steps";
            if (rc == SQLITE_NOMEM)
                return "it needs more than " + std::to_string(StoredQuery::MEMORY_BUDGET) + " bytes of memory";
            if (rc == SQLITE_TOOBIG && length > static_cast<size_t>(StoredQuery::LONGEST_STATEMENT))
                return "it is longer than " + std::to_string(StoredQuery::LONGEST_STATEMENT) + " bytes";
            if (rc == SQLITE_TOOBIG)
                return "it makes a text longer than " + std::to_string(StoredQuery::LONGEST_TEXT) + " bytes";
            return sqlite3_errmsg(db);
        }

        void refuse(const std::string& origin, const std::string& why)
        {
            // The statement itself stays out of the log: it is content and may be long.
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN, "stored statement refused (%s): %s\n",
                                    origin.c_str(), why.c_str());
        }

        /// Prepares, checks and steps the statement under the read-only authorizer and the bounds; calls `read`
        /// on the first row, which answers an empty text when it took the value and otherwise why it did not.
        template <typename Reader>
        bool runFirstRow(int key, const std::string& statement, const std::string& origin, Reader read)
        {
            sqlite3* db = Kelvane::DatabaseManager::getDatabase(key);
            if (db == nullptr || statement.empty())
                return false;

            AuthorizerState state;
            std::string why;
            bool found = false;
            readSchema(db);
            {
                BoundsInForce bounds(db);
                sqlite3_set_authorizer(db, &readOnlyAuthorizer, &state);
                sqlite3_stmt* prepared = nullptr;
                const char* tail = nullptr;
                const int rc =
                    sqlite3_prepare_v2(db, statement.c_str(), static_cast<int>(statement.size()), &prepared, &tail);
                if (rc != SQLITE_OK || prepared == nullptr)
                    why = failure(db, rc, state, statement.size());
                else if (!onlySpaceLeft(tail))
                    why = "more than one statement";
                else if (!sqlite3_stmt_readonly(prepared))
                    why = "it writes";
                else
                {
                    sqlite3_progress_handler(db, kStepsBetweenChecks, &stopPastBudget, &state);
                    const int step = sqlite3_step(prepared);
                    sqlite3_progress_handler(db, 0, nullptr, nullptr);
                    if (step == SQLITE_ROW && sqlite3_column_count(prepared) > 0)
                    {
                        why = read(prepared);
                        found = why.empty();
                    }
                    else if (step != SQLITE_ROW && step != SQLITE_DONE)
                        why = failure(db, step, state, statement.size());
                }
                sqlite3_finalize(prepared);
            }
            if (!why.empty())
                refuse(origin, why);
            // Put back whatever guard the database manager keeps on this key.
            Kelvane::DatabaseManager::setStatementGuard(key, Kelvane::DatabaseManager::getStatementGuard(key));
            return found;
        }
    }

    bool StoredQuery::isReadableTable(const std::string& table)
    {
        return inList(table.c_str(), kReadableTables, sizeof(kReadableTables) / sizeof(kReadableTables[0]));
    }

    bool StoredQuery::firstValue(int key, const std::string& statement, const std::string& origin, std::string& value)
    {
        return runFirstRow(key, statement, origin, [&value](sqlite3_stmt* row) {
            const unsigned char* text = sqlite3_column_text(row, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
            return std::string();
        });
    }

    bool StoredQuery::firstInt(int key, const std::string& statement, const std::string& origin, int& value)
    {
        return runFirstRow(key, statement, origin, [&value](sqlite3_stmt* row) {
            // Read as a number first: a value past an int (or infinite) is no count.
            const double number = sqlite3_column_double(row, 0);
            if (!(number >= INT_MIN && number <= INT_MAX))
                return std::string("its value is past any count");
            value = sqlite3_column_int(row, 0);
            return std::string();
        });
    }
}
