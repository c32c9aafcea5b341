#include <Pondle/Core/StoredQuery.h>

#include <sqlite3.h>

#include <climits>
#include <cstring>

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
            int checks = 0;
        };

        int stopPastBudget(void* userData)
        {
            return ++static_cast<AuthorizerState*>(userData)->checks > kMostChecks ? 1 : 0;
        }

        int readOnlyAuthorizer(void* userData, int action, const char* argument1, const char* argument2,
                               const char* database, const char*)
        {
            bool allowed = false;
            switch (action)
            {
                case SQLITE_SELECT:
                    allowed = true;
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
                static_cast<AuthorizerState*>(userData)->refused = true;
            return allowed ? SQLITE_OK : SQLITE_DENY;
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

        void refuse(const char* why)
        {
            // The statement itself stays out of the log: it is content and may be long.
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN, "stored statement refused: %s\n", why);
        }

        /// Prepares, checks and steps the statement under the read-only authorizer and the budget of steps;
        /// calls `read` on the first row, which says whether it could read it.
        template <typename Reader>
        bool runFirstRow(int key, const std::string& statement, Reader read)
        {
            sqlite3* db = Kelvane::DatabaseManager::getDatabase(key);
            if (db == nullptr || statement.empty())
                return false;

            AuthorizerState state;
            sqlite3_set_authorizer(db, &readOnlyAuthorizer, &state);
            sqlite3_stmt* prepared = nullptr;
            const char* tail = nullptr;
            const int rc = sqlite3_prepare_v2(db, statement.c_str(), static_cast<int>(statement.size()), &prepared, &tail);

            bool found = false;
            if (rc != SQLITE_OK || prepared == nullptr)
                refuse(state.refused ? "it reads or does more than the game's tables" : sqlite3_errmsg(db));
            else if (!onlySpaceLeft(tail))
                refuse("more than one statement");
            else if (!sqlite3_stmt_readonly(prepared))
                refuse("it writes");
            else
            {
                sqlite3_progress_handler(db, kStepsBetweenChecks, &stopPastBudget, &state);
                const int step = sqlite3_step(prepared);
                sqlite3_progress_handler(db, 0, nullptr, nullptr);
                if (step == SQLITE_INTERRUPT)
                    refuse("it runs past its budget of steps");
                else if (step == SQLITE_ROW && sqlite3_column_count(prepared) > 0)
                    found = read(prepared);
            }
            sqlite3_finalize(prepared);
            // Put back whatever guard the database manager keeps on this key.
            Kelvane::DatabaseManager::setStatementGuard(key, Kelvane::DatabaseManager::getStatementGuard(key));
            return found;
        }
    }

    bool StoredQuery::isReadableTable(const std::string& table)
    {
        return inList(table.c_str(), kReadableTables, sizeof(kReadableTables) / sizeof(kReadableTables[0]));
    }

    bool StoredQuery::firstValue(int key, const std::string& statement, std::string& value)
    {
        return runFirstRow(key, statement, [&value](sqlite3_stmt* row) {
            const unsigned char* text = sqlite3_column_text(row, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
            return true;
        });
    }

    bool StoredQuery::firstInt(int key, const std::string& statement, int& value)
    {
        return runFirstRow(key, statement, [&value](sqlite3_stmt* row) {
            // Read as a number first: a value past an int (or infinite) is no count.
            const double number = sqlite3_column_double(row, 0);
            if (!(number >= INT_MIN && number <= INT_MAX))
            {
                refuse("its value is past any count");
                return false;
            }
            value = sqlite3_column_int(row, 0);
            return true;
        });
    }
}
