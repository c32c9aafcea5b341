/*
 * Keeps SQLite connections under integer keys and runs SQL on them, from single statements with
 * bound values to transactions and whole script files. Single statements go through
 * prepareStatement, which compiles and binds; the method that asked for the statement then steps
 * and finalizes it. Scripts take a longer way: runSQL registers callbacks under the script path
 * and asks the file manager for the text, _readSQL receives it, and _runScript executes it and
 * empties the registrations. The maps are static and shared by all methods, and a key has to be
 * opened before work on it can succeed. inspectDatabaseFile stands apart and checks a file through
 * a connection of its own.
 */
#include <Kelvane/IO/DatabaseManager.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    // Holds successfully opened handles only. closeDatabase is the place that closes a handle and
    // removes its entry.
    std::map<int, sqlite3*> DatabaseManager::databaseMap;
    // A path that has an entry here has a read or run under way, which is how runSQL decides
    // whether to start a new read.
    std::multimap<std::string, SharedPtr<Callback>> DatabaseManager::mSqlScriptCallbacks;
    // Filled in step with mSqlScriptCallbacks, one entry for each registration, even when the
    // error callback is null.
    std::multimap<std::string, SharedPtr<Callback>> DatabaseManager::mSqlScriptErrorCallbacks;
    // SQLite's authorizer keeps a pointer to the int stored here, so an entry may be erased only
    // after the authorizer has been taken off the connection.
    std::map<int, int> DatabaseManager::mStatementGuards;

    namespace
    {
        const char* kScriptKeyProperty = "DatabaseKey";
        // The requested path travels with the read because the file manager reports the tagged name it found.
        const char* kScriptPathProperty = "ScriptPath";

        // Refuses a wrong number of values up front because SQLite treats an unbound placeholder
        // as NULL and would run the statement anyway. For "a=? AND b=?" with one value, expected
        // is 2 and the size is 1, so the result is false and nothing is bound.
        bool bindValues(sqlite3* db, sqlite3_stmt* statement, const DatabaseValues& bindings)
        {
            const int expected = sqlite3_bind_parameter_count(statement);
            if (expected != static_cast<int>(bindings.size()))
            {
                // The values themselves are never written to the log.
                Logger::printf("Kelvane", Logger::ERROR, "Database error: %d values given for %d placeholders\n",
                               static_cast<int>(bindings.size()), expected);
                return false;
            }
            for (int i = 0; i < expected; ++i)
            {
                const DatabaseValue& value = bindings[static_cast<size_t>(i)];
                int rc = SQLITE_OK;
                switch (value.getType())
                {
                    case DatabaseValue::DV_Integer:
                        // SQLite numbers placeholders from 1 while the vector starts at 0, hence i
                        // + 1 here and below.
                        rc = sqlite3_bind_int64(statement, i + 1, value.getInteger());
                        break;
                    case DatabaseValue::DV_Float:
                        rc = sqlite3_bind_double(statement, i + 1, value.getFloat());
                        break;
                    case DatabaseValue::DV_Text:
                        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bindings need
                        // not outlive this call even though the statement is stepped later.
                        rc = sqlite3_bind_text(statement, i + 1, value.getText().c_str(),
                                               static_cast<int>(value.getText().size()), SQLITE_TRANSIENT);
                        break;
                    case DatabaseValue::DV_Null:
                        rc = sqlite3_bind_null(statement, i + 1);
                        break;
                }
                if (rc != SQLITE_OK)
                {
                    Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(db));
                    return false;
                }
            }
            return true;
        }

        // SQLite calls this while it compiles a statement, not while it runs it. A denial makes
        // the prepare call fail, so a guarded statement never gets as far as its first step.
        int guardAuthorizer(void* userData, int action, const char*, const char* argument2, const char*, const char*)
        {
            const int guards = *static_cast<const int*>(userData);
            if (guards & DatabaseManager::SG_NoAttachOrExtensions)
            {
                if (action == SQLITE_ATTACH || action == SQLITE_DETACH)
                    return SQLITE_DENY;
                // For SQLITE_FUNCTION the second argument is the function name. SQL function names
                // ignore case, so the comparison has to as well.
                if (action == SQLITE_FUNCTION && argument2 != nullptr && sqlite3_stricmp(argument2, "load_extension") == 0)
                    return SQLITE_DENY;
            }
            // BEGIN, COMMIT, ROLLBACK and savepoints all fall under these two actions. The
            // manager's own transaction methods use the same connection, so this bit applies to
            // them too.
            if ((guards & DatabaseManager::SG_NoTransactionControl) &&
                (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT))
                return SQLITE_DENY;
            return SQLITE_OK;
        }

        // Extended result codes carry the primary code in their low byte. SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xff gives 5, which is SQLITE_BUSY.
        bool isLockCode(int rc)
        {
            const int primary = rc & 0xff;
            return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        }
    }

    // Replaces whatever was open under the key. The old connection is closed first, so after a
    // failed open the key has no database at all.
    bool DatabaseManager::openDatabase(const std::string& path, int key)
    {
        closeDatabase(key);

        sqlite3* handle = nullptr;
        // Without SQLITE_OPEN_CREATE a missing file is an error and is not created empty.
        const int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        Logger::printf("Kelvane", Logger::DEBUG, "opening database: %s", path.c_str());
        if (rc != SQLITE_OK)
        {
            Logger::printf("TRV", Logger::FATAL, "Can't open database: %s %s\n",
                           handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc), path.c_str());
            // SQLite can hand out a handle even when opening fails, and it must still be closed. A
            // null handle is accepted here.
            sqlite3_close(handle);
            return false;
        }
        // Extension loading stays off whatever the library's build default is.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        databaseMap[key] = handle;
        Logger::printf("Kelvane", Logger::DEBUG, "SQLite Library version: %s  libversion no: %d\n", sqlite3_libversion(),
                       sqlite3_libversion_number());
        return true;
    }

    // Discards an open transaction and forgets the guard along with the connection. Statements
    // obtained from prepareStatement must be finalized before this, because sqlite3_close refuses
    // a connection that still has some.
    void DatabaseManager::closeDatabase(int key)
    {
        auto found = databaseMap.find(key);
        if (found == databaseMap.end())
            return;
        // Comes first for two reasons: a guard against transaction control would deny the ROLLBACK
        // below, and the authorizer points into the mStatementGuards entry erased at the end.
        sqlite3_set_authorizer(found->second, nullptr, nullptr);
        if (!sqlite3_get_autocommit(found->second))
            sqlite3_exec(found->second, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(found->second);
        databaseMap.erase(found);
        mStatementGuards.erase(key);
    }

    // The map is sorted, so this is the lowest key and not the one opened first: after opening 7
    // and then 3 it returns 3. With nothing open it returns -1.
    int DatabaseManager::firstEntryInMap()
    {
        return databaseMap.empty() ? -1 : databaseMap.begin()->first;
    }

    // Uses find and not operator[], which would add a null handle for an unknown key and make that
    // key look open to closeDatabase.
    sqlite3* DatabaseManager::getDatabase(int key)
    {
        auto found = databaseMap.find(key);
        return found == databaseMap.end() ? nullptr : found->second;
    }

    // Returns a bound statement that has not been stepped yet and that the caller must finalize.
    // Null stands for an unknown key, SQL that does not compile, or values that do not fit the
    // placeholders. Only the first statement in the text is compiled, as the position of the rest
    // is not asked for.
    sqlite3_stmt* DatabaseManager::prepareStatement(int key, const std::string& sql, const DatabaseValues& bindings)
    {
        sqlite3* db = getDatabase(key);
        if (db == nullptr)
            return nullptr;

        sqlite3_stmt* statement = nullptr;
        // The length includes the terminating zero, which spares SQLite a copy of the text. Empty
        // or comment-only SQL compiles with SQLITE_OK but yields no statement, so the null test is
        // needed as well.
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &statement, nullptr) != SQLITE_OK ||
            statement == nullptr)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            return nullptr;
        }
        if (!bindValues(db, statement, bindings))
        {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }

    // Meant for statements that produce no rows. It steps once and accepts only SQLITE_DONE, so a
    // SELECT that finds a row returns false.
    bool DatabaseManager::queryDatabase(int key, const std::string& sql, const DatabaseValues& bindings)
    {
        sqlite3* db = getDatabase(key);
        if (db == nullptr)
            return false;

        sqlite3_stmt* statement = prepareStatement(key, sql, bindings);
        if (statement == nullptr)
            return false;

        const int result = sqlite3_step(statement);
        Logger::printf("Kelvane", Logger::DEBUG, "result [%d]\n", result);
        if (result == SQLITE_DONE)
        {
            Logger::printf("Kelvane", Logger::DEBUG, "SUCCESS!\n");
            sqlite3_finalize(statement);
            return true;
        }
        // The text belongs to the connection and later calls may overwrite it, so it is copied
        // before the statement is finalized.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", message.c_str());
        return false;
    }

    // Joins the parts as they are, without quoting, so outside values belong in placeholders and
    // bindings. The parts "name", "items", "id=?" and "name" give "SELECT name FROM items WHERE
    // id=? ORDER BY name".
    std::string DatabaseManager::constructQuery(const std::string& columns, const std::string& table, const std::string& where,
                                                const std::string& orderBy)
    {
        std::string sql = "SELECT " + columns + " FROM " + table;
        if (!where.empty())
            sql += " WHERE " + where;
        if (!orderBy.empty())
            sql += " ORDER BY " + orderBy;
        return sql;
    }

    // Without a column list, the values must cover the table's columns in their declared order.
    std::string DatabaseManager::constructInsertQuery(const std::string& table, const std::string& columns,
                                                      const std::string& values)
    {
        std::string sql = "INSERT INTO " + table;
        if (!columns.empty())
            sql += " (" + columns + ")";
        sql += " VALUES (" + values + ")";
        return sql;
    }

    // An empty condition leaves out WHERE, so the update reaches every row of the table.
    std::string DatabaseManager::constructUpdateQuery(const std::string& table, const std::string& set, const std::string& where)
    {
        std::string sql = "UPDATE " + table + " SET " + set;
        if (!where.empty())
            sql += " WHERE " + where;
        return sql;
    }

    // An empty condition deletes every row, which is what clearTable relies on.
    std::string DatabaseManager::constructDeleteQuery(const std::string& table, const std::string& where)
    {
        std::string sql = "DELETE FROM " + table;
        if (!where.empty())
            sql += " WHERE " + where;
        return sql;
    }

    bool DatabaseManager::insertEntry(int key, const std::string& table, const std::string& columns, const std::string& values,
                                      const DatabaseValues& bindings)
    {
        return queryDatabase(key, constructInsertQuery(table, columns, values), bindings);
    }

    // Placeholders are numbered from left to right through the finished text, so values for the
    // set part come before those for the condition. With "a=?" and "id=?", the bindings 5 and 9
    // set a to 5 where id is 9.
    bool DatabaseManager::updateEntry(int key, const std::string& table, const std::string& set, const std::string& where,
                                      const DatabaseValues& bindings)
    {
        return queryDatabase(key, constructUpdateQuery(table, set, where), bindings);
    }

    // True means the statement ran to its end, which it also does when no row matched.
    bool DatabaseManager::deleteEntry(int key, const std::string& table, const std::string& where,
                                      const DatabaseValues& bindings)
    {
        return queryDatabase(key, constructDeleteQuery(table, where), bindings);
    }

    bool DatabaseManager::clearTable(int key, const std::string& table)
    {
        return queryDatabase(key, constructDeleteQuery(table, ""));
    }

    int DatabaseManager::sumColAsInt(int key, const std::string& columns, const std::string& table, const std::string& where,
                                     const DatabaseValues& bindings)
    {
        return sumColAsInt(key, constructQuery(columns, table, where, ""), bindings);
    }

    // Adds up the first column of the rows, reading NULL as 0: rows of 4, NULL and 3 give 7. A
    // statement that could not be prepared also gives 0, so the result alone does not tell failure
    // from an empty sum.
    int DatabaseManager::sumColAsInt(int key, const std::string& sql, const DatabaseValues& bindings)
    {
        sqlite3_stmt* statement = prepareStatement(key, sql, bindings);
        if (statement == nullptr)
            return 0;
        int sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            sum += sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return sum;
    }

    // Counts rows by stepping through them, so the cost grows with the result. Asking for
    // "COUNT(*)" as the column would give 1, the number of rows that query returns, and not the
    // count it holds.
    int DatabaseManager::numResults(int key, const std::string& columns, const std::string& table, const std::string& where,
                                    const DatabaseValues& bindings)
    {
        sqlite3_stmt* statement = prepareStatement(key, constructQuery(columns, table, where, ""), bindings);
        if (statement == nullptr)
            return 0;
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(statement);
        return rows;
    }

    // Leaves the statement standing on its first row so that the caller can read the column. The
    // caller finalizes the result whether or not hasRow is set; finalizing null does nothing.
    sqlite3_stmt* DatabaseManager::_prepareFirstRow(int key, const std::string& table, const std::string& column,
                                                    const std::string& where, const DatabaseValues& bindings, bool& hasRow)
    {
        hasRow = false;
        sqlite3_stmt* statement = prepareStatement(key, constructQuery(column, table, where, ""), bindings);
        if (statement != nullptr)
            hasRow = sqlite3_step(statement) == SQLITE_ROW;
        return statement;
    }

    // Reads the value, adds one and writes it back as a literal. A stored 4 in column hits leads
    // to "SET hits=5". The new value comes from the first matching row and goes to all matching
    // rows, so the condition should pick out one row. The same bindings serve both statements
    // because the set part has no placeholder.
    bool DatabaseManager::incrementValue(int key, const std::string& table, const std::string& column, const std::string& where,
                                         const DatabaseValues& bindings)
    {
        bool hasRow = false;
        sqlite3_stmt* statement = _prepareFirstRow(key, table, column, where, bindings, hasRow);
        const int stored = hasRow ? sqlite3_column_int(statement, 0) : -1;
        // The value has already been copied out, since column data is gone after this. The read
        // also has to end before the update starts on the same connection.
        sqlite3_finalize(statement);
        // A stored -1 is treated like a missing row, so such a value is left as it is.
        if (!hasRow || stored == -1)
            return false;
        return updateEntry(key, table, column + "=" + std::to_string(stored + 1), where, bindings);
    }

    // Works like incrementValue, but a stored -1 is an ordinary number here, and a negative addend
    // subtracts. A stored 10 with an addend of -3 is written as 7.
    bool DatabaseManager::updateEntryViaAddition(int key, const std::string& table, const std::string& column,
                                                 const int& addend, const std::string& where, const DatabaseValues& bindings)
    {
        bool hasRow = false;
        sqlite3_stmt* statement = _prepareFirstRow(key, table, column, where, bindings, hasRow);
        const int stored = hasRow ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (!hasRow)
            return false;
        updateEntry(key, table, column + "=" + std::to_string(stored + addend), where, bindings);
        return true;
    }

    // Only ever raises the stored value. With a value of 50, a stored 30 becomes 50, while a
    // stored 50 or 70 is left alone and the result is false.
    bool DatabaseManager::updateEntryWithLargestValue(int key, const std::string& table, const std::string& column,
                                                      const int& value, const std::string& where,
                                                      const DatabaseValues& bindings)
    {
        bool hasRow = false;
        sqlite3_stmt* statement = _prepareFirstRow(key, table, column, where, bindings, hasRow);
        const int stored = hasRow ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (!hasRow || stored >= value)
            return false;
        updateEntry(key, table, column + "=" + std::to_string(value), where, bindings);
        return true;
    }

    // The first request for a path starts the read. Requests that arrive while it is under way
    // only add their callbacks and are answered by that same run.
    void DatabaseManager::runSQL(int key, const std::string& scriptPath, SharedPtr<Callback> completionCallback,
                                 SharedPtr<Callback> errorCallback)
    {
        auto running = mSqlScriptCallbacks.find(scriptPath);
        const bool alreadyRunning = running != mSqlScriptCallbacks.end();
        // Repeating a request with the callback already found here adds nothing, so that callback
        // is not told twice. Two null callbacks count as the same.
        if (alreadyRunning && running->second.get() == completionCallback.get())
            return;

        // Both registrations are made before readFile is called, so they are in place however
        // early the answer arrives.
        mSqlScriptCallbacks.insert(std::make_pair(scriptPath, completionCallback));
        mSqlScriptErrorCallbacks.insert(std::make_pair(scriptPath, errorCallback));
        if (alreadyRunning)
            return;

        PropertyList userData;
        userData.setValueForKey(kScriptKeyProperty, Property(key));
        userData.setValueForKey(kScriptPathProperty, Property(scriptPath));
        FileManager::getInstancePtr()->readFile(scriptPath, CreateCallbackPtr(&DatabaseManager::_readSQL), userData,
                                                FileManager::PP_PlatformSpecific);
    }

    // Receives the script text from the file manager. The buffer belongs to this side from here on
    // and is freed either below or in _runScript.
    void DatabaseManager::_readSQL(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const PropertyList* userData = read->userData;

        const Property* keyProperty = userData ? userData->getValueForKey(kScriptKeyProperty) : nullptr;
        const int key = keyProperty ? keyProperty->asInt() : -1;
        const Property* pathProperty = userData ? userData->getValueForKey(kScriptPathProperty) : nullptr;
        // This must be the very string runSQL registered under, or the callbacks would not be
        // found.
        const std::string scriptPath = pathProperty ? pathProperty->asString() : read->path;

        // The connection may have been closed between the request and this answer.
        if (getDatabase(key) == nullptr)
        {
            // Nobody will be told: drop the registrations so that a later request reads the script again.
            delete[] read->buffer;
            mSqlScriptCallbacks.erase(scriptPath);
            mSqlScriptErrorCallbacks.erase(scriptPath);
            return;
        }

        _runScript(key, scriptPath, read->fullPath, read->buffer, read->length);
    }

    namespace
    {
        // A script's statements are its text cut at every ";" (scripts carry no ";" inside literals).
        std::vector<std::string> scriptStatements(const char* buffer, size_t length)
        {
            std::vector<std::string> pieces;
            // A script that could not be read (an update step whose script is missing) comes without a buffer:
            // it has no statements. Cut as text, it would give one empty piece, which the runner passes over
            // too, but only after making a string of a null pointer.
            if (buffer == nullptr)
                return pieces;
            size_t start = 0;
            // Runs one past the last character so that text after the final ";" becomes a piece
            // too. "A;B" gives "A" and "B", and "A;" gives "A" and an empty piece. The length is
            // tested first, so the buffer is not read beyond its end.
            for (size_t i = 0; i <= length; ++i)
            {
                if (i == length || buffer[i] == ';')
                {
                    pieces.emplace_back(buffer + start, i - start);
                    start = i + 1;
                }
            }
            return pieces;
        }

        // Prepares and steps one statement through all its rows; false, with SQLite's code and message, when
        // it failed.
        bool runScriptStatement(sqlite3* db, const std::string& piece, int& code, std::string& message)
        {
            sqlite3_stmt* statement = nullptr;
            int rc = sqlite3_prepare_v2(db, piece.c_str(), static_cast<int>(piece.size()), &statement, nullptr);
            bool failed = rc != SQLITE_OK;
            // A piece holding only blanks or a comment compiles to no statement; the loop is
            // skipped and the piece counts as a success.
            while (!failed && statement != nullptr)
            {
                rc = sqlite3_step(statement);
                if (rc == SQLITE_DONE || rc == SQLITE_OK)
                    break;
                if (rc == SQLITE_ROW)
                {
                    Logger::printf("Kelvane", Logger::DEBUG, "ret[%d] ", SQLITE_ROW);
                    continue;
                }
                failed = true;
            }
            code = rc;
            // Copied before the finalize call, which may change the connection's message.
            message = sqlite3_errmsg(db);
            sqlite3_finalize(statement);
            return !failed;
        }
    }

    // Expects an open database under the key, which _readSQL has checked, and takes over the
    // buffer. Statements run first, then the completion callbacks, then the remaining
    // registrations go.
    void DatabaseManager::_runScript(int key, const std::string& scriptPath, const std::string& fullPath, const char* buffer,
                                     size_t length)
    {
        sqlite3* db = getDatabase(key);
        // A copy of the list lets an error callback change the registrations without disturbing
        // the loop that is calling it.
        std::vector<SharedPtr<Callback>> errorCallbacks;
        auto range = mSqlScriptErrorCallbacks.equal_range(scriptPath);
        for (auto it = range.first; it != range.second; ++it)
            errorCallbacks.push_back(it->second);

        // A script that runs inside a caller's transaction must not go on once SQLite has rolled that transaction
        // back: the statements after it would each commit on their own.
        const bool startedInTransaction = !sqlite3_get_autocommit(db);

        int errorCount = 0;
        for (const std::string& piece : scriptStatements(buffer, length))
        {
            Logger::printf("Kelvane", Logger::DEBUG, "got query: %s", piece.c_str());
            // Pieces of up to five characters, such as the line break after the last ";", are
            // passed over. "COMMIT", with six, is executed.
            if (piece.size() <= 5)
            {
                Logger::printf("Kelvane", Logger::DEBUG, "\n");
                continue;
            }
            Logger::printf("Kelvane", Logger::DEBUG, "...executing...");

            // One object goes to all error callbacks in turn, so each sees what earlier ones set,
            // and the last value written to handled and continueOnError decides.
            SqlErrorCallbackParameters error;
            if (!runScriptStatement(db, piece, error.code, error.message))
            {
                error.query = piece;
                Logger::printf("Kelvane", Logger::DEBUG, "ERROR! [%s]", error.message.c_str());
                for (SharedPtr<Callback>& callback : errorCallbacks)
                {
                    if (callback.get() != nullptr)
                        callback->invoke(&error);
                }
                // Only errors that no callback marked as handled are reported in the completion's
                // errorCount.
                if (!error.handled)
                {
                    Logger::printf("Kelvane", Logger::DEBUG, "\n ignoring error\n");
                    ++errorCount;
                }
                // Autocommit being on again means that the transaction open at the start has
                // ended, so the script stops even if a callback asked to continue.
                const bool transactionLost = startedInTransaction && sqlite3_get_autocommit(db);
                if (!error.continueOnError || transactionLost)
                {
                    Logger::printf("Kelvane", Logger::DEBUG, "\n not continuing after error, aborting!\n");
                    break;
                }
            }
            Logger::printf("Kelvane", Logger::DEBUG, "\n");
        }
        // The pieces were copies, so the text can go before the completion callbacks run.
        delete[] buffer;

        // Completion is reported after an aborted script too, with errorCount telling how it went.
        // A script that came without a buffer has run nothing and reports 0.
        SqlScriptCallbackParameters completion;
        completion.scriptPath = scriptPath;
        completion.fullPath = fullPath;
        completion.errorCount = errorCount;
        // Looks the path up afresh each time, because a callback may call runSQL for the same
        // path. The entry being served is still in the map then, so no new read starts and the
        // added callback is served by this loop.
        for (auto it = mSqlScriptCallbacks.find(scriptPath); it != mSqlScriptCallbacks.end();
             it = mSqlScriptCallbacks.find(scriptPath))
        {
            SharedPtr<Callback> callback = it->second;
            if (callback.get() != nullptr)
                callback->invoke(&completion);
            // The callback may have added registrations; `it` itself stays valid.
            mSqlScriptCallbacks.erase(it);
        }
        mSqlScriptErrorCallbacks.erase(scriptPath);
    }

    // Transactions do not nest: false also means that one was already open. The caller should
    // commit only after getting true, or it would end a transaction begun elsewhere.
    bool DatabaseManager::beginTransaction(int key)
    {
        sqlite3* db = getDatabase(key);
        if (db == nullptr || !sqlite3_get_autocommit(db))
            return false;
        // IMMEDIATE asks for the write lock at once, so a busy database shows up here and not at
        // the first write in the middle of the work.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    bool DatabaseManager::commitTransaction(int key)
    {
        sqlite3* db = getDatabase(key);
        if (db == nullptr || sqlite3_get_autocommit(db))
            return false;
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", sqlite3_errmsg(db));
            // A COMMIT that fails, for instance with SQLITE_BUSY, can leave the transaction open,
            // and later statements would then join it. The message is logged first because the
            // rollback may replace it.
            rollbackTransaction(key);
            return false;
        }
        return true;
    }

    void DatabaseManager::rollbackTransaction(int key)
    {
        sqlite3* db = getDatabase(key);
        // SQLite can roll back on its own after some errors; the autocommit test then makes this
        // call do nothing.
        if (db != nullptr && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool DatabaseManager::isInTransaction(int key)
    {
        sqlite3* db = getDatabase(key);
        return db != nullptr && !sqlite3_get_autocommit(db);
    }

    // Replaces the guard bits and does not add to them. The guard belongs to the connection, so it
    // has to be set again after openDatabase has reopened the key.
    void DatabaseManager::setStatementGuard(int key, int guards)
    {
        sqlite3* db = getDatabase(key);
        if (db == nullptr)
            return;
        if (guards == SG_None)
        {
            // Taken off before the erase, since the authorizer reads its bits through a pointer
            // into that entry.
            sqlite3_set_authorizer(db, nullptr, nullptr);
            mStatementGuards.erase(key);
            return;
        }
        // Map nodes stay put, so the authorizer may keep a pointer to the stored bits.
        int& stored = mStatementGuards[key];
        stored = guards;
        sqlite3_set_authorizer(db, &guardAuthorizer, &stored);
    }

    int DatabaseManager::getStatementGuard(int key)
    {
        auto found = mStatementGuards.find(key);
        return found == mStatementGuards.end() ? SG_None : found->second;
    }

    // Judges a file without registering it under a key. The stat call comes first because a failed
    // open would not by itself tell a missing file from an unusable one.
    DatabaseManager::FileState DatabaseManager::inspectDatabaseFile(const std::string& path)
    {
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            return DF_Missing;

        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // Damage is the starting assumption, and only a clear "ok" from the check lifts it.
        FileState state = DF_Damaged;
        if (rc == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            // quick_check returns a single row "ok" when it finds nothing, and otherwise rows that
            // describe problems, so the first row settles the verdict.
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
            if (rc == SQLITE_OK)
            {
                rc = sqlite3_step(statement);
                if (rc == SQLITE_ROW)
                {
                    const unsigned char* verdict = sqlite3_column_text(statement, 0);
                    if (verdict != nullptr && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0)
                        state = DF_Healthy;
                }
            }
            sqlite3_finalize(statement);
        }
        // rc holds the result of the last SQLite call made. If that was a lock, the check never
        // reached a verdict, and reporting damage would be wrong.
        if (state != DF_Healthy && isLockCode(rc))
            state = DF_Locked;
        sqlite3_close(db);
        return state;
    }
}
