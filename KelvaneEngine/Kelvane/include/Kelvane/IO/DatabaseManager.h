#pragma once

#include <map>
#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/IO/DatabaseValue.h>

struct sqlite3;
struct sqlite3_stmt;

namespace Kelvane
{
    class Callback;

    /// Open SQLite databases kept under integer keys (the save database is key 1000), statement builders and a
    /// runner for SQL script files.
    ///
    /// Every string argument of the builders is an SQL fragment and is pasted unchanged. A value that is not a
    /// literal of the program goes into the fragment as a `?` placeholder and is passed in `bindings`, in
    /// placeholder order.
    class DatabaseManager
    {
    public:
        /// Handed to a script's error callbacks; lives only during the call.
        struct SqlErrorCallbackParameters
        {
            int code = 0;                 ///< SQLite result code of the failing prepare or step.
            std::string query;            ///< The statement as it stood in the script.
            std::string message;          ///< SQLite's error message for the database.
            bool continueOnError = false; ///< Set by a callback to go on with the next statement.
            bool handled = false;         ///< Set by a callback to say the error does not count.
        };

        /// Handed to a script's completion callbacks; lives only during the call.
        struct SqlScriptCallbackParameters
        {
            std::string scriptPath; ///< The script path as requested.
            std::string fullPath;   ///< The path the file manager actually read.
            int errorCount = 0;     ///< Failed statements that no error callback marked as handled.
        };

        /// What a database file on disk looks like to SQLite (see inspectDatabaseFile).
        enum FileState
        {
            DF_Missing = 0, ///< No file at the path.
            DF_Healthy,     ///< Opens and passes SQLite's quick integrity check.
            DF_Locked,      ///< Another connection holds a lock; the file may well be fine.
            DF_Damaged      ///< Not a database, corrupt or unreadable.
        };

        /// Statement kinds refused while a guard is set on a key (bits, see setStatementGuard).
        enum StatementGuard
        {
            SG_None = 0,
            SG_NoAttachOrExtensions = 1, ///< ATTACH, DETACH and load_extension().
            SG_NoTransactionControl = 2  ///< BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE.
        };

        /// Opens an existing file for reading and writing under `key` (an earlier handle of the key is closed).
        static bool openDatabase(const std::string& path, int key);
        /// Closes and forgets the handle of `key`; nothing when the key is not open.
        static void closeDatabase(int key);
        /// The lowest open key, -1 when none is open.
        static int firstEntryInMap();
        /// The open handle of `key`, null when the key is not open. The manager keeps ownership.
        static sqlite3* getDatabase(int key);

        /// Runs one statement that yields no rows; true when it ran to completion.
        static bool queryDatabase(int key, const std::string& sql, const DatabaseValues& bindings = DatabaseValues());

        /// "SELECT columns FROM table[ WHERE where][ ORDER BY orderBy]".
        static std::string constructQuery(const std::string& columns, const std::string& table, const std::string& where,
                                          const std::string& orderBy);
        /// "INSERT INTO table[ (columns)] VALUES (values)".
        static std::string constructInsertQuery(const std::string& table, const std::string& columns, const std::string& values);
        /// "UPDATE table SET set[ WHERE where]".
        static std::string constructUpdateQuery(const std::string& table, const std::string& set, const std::string& where);
        /// "DELETE FROM table[ WHERE where]".
        static std::string constructDeleteQuery(const std::string& table, const std::string& where);

        static bool insertEntry(int key, const std::string& table, const std::string& columns, const std::string& values,
                                const DatabaseValues& bindings = DatabaseValues());
        static bool updateEntry(int key, const std::string& table, const std::string& set, const std::string& where,
                                const DatabaseValues& bindings = DatabaseValues());
        static bool deleteEntry(int key, const std::string& table, const std::string& where,
                                const DatabaseValues& bindings = DatabaseValues());
        /// Deletes every row of `table`.
        static bool clearTable(int key, const std::string& table);

        /// The sum of the first column, read as int, over all rows of the select; 0 when nothing was read.
        static int sumColAsInt(int key, const std::string& columns, const std::string& table, const std::string& where,
                               const DatabaseValues& bindings = DatabaseValues());
        static int sumColAsInt(int key, const std::string& sql, const DatabaseValues& bindings = DatabaseValues());
        /// The number of rows the select yields; 0 when it cannot be prepared.
        static int numResults(int key, const std::string& columns, const std::string& table, const std::string& where,
                              const DatabaseValues& bindings = DatabaseValues());

        /// Adds 1 to the int `column` of the first matching row; false without a row or for a stored -1.
        static bool incrementValue(int key, const std::string& table, const std::string& column, const std::string& where,
                                   const DatabaseValues& bindings = DatabaseValues());
        /// Adds `addend` to the int `column` of the first matching row; false without a row.
        static bool updateEntryViaAddition(int key, const std::string& table, const std::string& column, const int& addend,
                                           const std::string& where, const DatabaseValues& bindings = DatabaseValues());
        /// Raises the int `column` of the first matching row to `value` when it is smaller; true when it wrote.
        static bool updateEntryWithLargestValue(int key, const std::string& table, const std::string& column, const int& value,
                                                const std::string& where, const DatabaseValues& bindings = DatabaseValues());

        /// Reads the script file and runs its statements on `key` before returning. The completion callback receives
        /// SqlScriptCallbackParameters*, the error callback SqlErrorCallbackParameters* (either may be empty).
        static void runSQL(int key, const std::string& scriptPath, SharedPtr<Callback> completionCallback,
                           SharedPtr<Callback> errorCallback);
        /// The file-read callback of runSQL.
        static void _readSQL(void* params);

        /// Opens a transaction on `key`; false when the key is not open, one is already open, or SQLite refused.
        static bool beginTransaction(int key);
        /// Commits the open transaction of `key`; false (and rolled back) when that failed.
        static bool commitTransaction(int key);
        /// Rolls back the open transaction of `key`; nothing when none is open.
        static void rollbackTransaction(int key);
        /// True while a transaction is open on `key`.
        static bool isInTransaction(int key);

        /// Refuses the statement kinds of `guards` (StatementGuard bits) on `key` until set back to SG_None; an
        /// SQLite authorizer refuses them when they are prepared.
        static void setStatementGuard(int key, int guards);
        /// The guard bits set on `key`.
        static int getStatementGuard(int key);

        /// Tells apart a missing, healthy, locked and damaged database file without changing it.
        static FileState inspectDatabaseFile(const std::string& path);

        /// Prepares `sql` on `key` and binds `bindings`; null (and an ERROR line) when that failed. The caller
        /// finalises the statement.
        static sqlite3_stmt* prepareStatement(int key, const std::string& sql, const DatabaseValues& bindings);

    private:
        static std::map<int, sqlite3*> databaseMap;
        static std::multimap<std::string, SharedPtr<Callback>> mSqlScriptCallbacks;
        static std::multimap<std::string, SharedPtr<Callback>> mSqlScriptErrorCallbacks;
        static std::map<int, int> mStatementGuards;

        static sqlite3_stmt* _prepareFirstRow(int key, const std::string& table, const std::string& column,
                                              const std::string& where, const DatabaseValues& bindings, bool& hasRow);
        static void _runScript(int key, const std::string& scriptPath, const std::string& fullPath, const char* buffer,
                               size_t length);
    };
}
