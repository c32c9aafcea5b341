/*
 * Runs an SQL query and walks its rows, reading columns by index from the current one. The
 * constructors all end in queryDatabase(), which yields a prepared statement that the iterator
 * owns and finalizes. Call next() before reading the first row, and read columns only after it
 * returned true. If no statement could be made, next() returns false and the getters give fixed
 * fallback values.
 */
#include <Kelvane/IO/DatabaseIterator.h>

#include <sqlite3.h>

#include <Kelvane/Core/Color.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    DatabaseIterator::DatabaseIterator(int key, const std::string& sql, const DatabaseValues& bindings)
        : mStatement(queryDatabase(key, sql, bindings))
    {
    }

    DatabaseIterator::DatabaseIterator(int key, const std::string& columns, const std::string& table)
        : mStatement(queryDatabase(key, DatabaseManager::constructQuery(columns, table, "", "")))
    {
    }

    DatabaseIterator::DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where)
        : mStatement(queryDatabase(key, DatabaseManager::constructQuery(columns, table, where, "")))
    {
    }

    DatabaseIterator::DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where,
                                       const std::string& orderBy)
        : mStatement(queryDatabase(key, DatabaseManager::constructQuery(columns, table, where, orderBy)))
    {
    }

    DatabaseIterator::DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where,
                                       const std::string& orderBy, const DatabaseValues& bindings)
        : mStatement(queryDatabase(key, DatabaseManager::constructQuery(columns, table, where, orderBy), bindings))
    {
    }

    DatabaseIterator::~DatabaseIterator()
    {
        // SQLite accepts a null statement here and does nothing.
        sqlite3_finalize(mStatement);
    }

    // Checks for an open database first, so a wrong key is logged and gives a null statement
    // instead of reaching prepareStatement().
    sqlite3_stmt* DatabaseIterator::queryDatabase(int key, const std::string& sql, const DatabaseValues& bindings)
    {
        if (DatabaseManager::getDatabase(key) == nullptr)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Database error: %s\n", "no database is open under this key");
            return nullptr;
        }
        return DatabaseManager::prepareStatement(key, sql, bindings);
    }

    // False covers both the end of the rows and an error during the step.
    bool DatabaseIterator::next()
    {
        return mStatement != nullptr && sqlite3_step(mStatement) == SQLITE_ROW;
    }

    // Puts the statement back before its first row, so next() must be called again; bound values
    // are kept. SQLite also reports an error from the preceding step here, so false can stem from
    // that.
    bool DatabaseIterator::reset()
    {
        return mStatement != nullptr && sqlite3_reset(mStatement) == SQLITE_OK;
    }

    // Indexes start at 0. The -1 marks a missing statement but may also be a stored value, and a
    // NULL column reads as 0.
    int DatabaseIterator::getIntAtIndex(int index) const
    {
        return mStatement ? sqlite3_column_int(mStatement, index) : -1;
    }

    long long DatabaseIterator::getLongAtIndex(int index) const
    {
        return mStatement ? sqlite3_column_int64(mStatement, index) : -1;
    }

    float DatabaseIterator::getFloatAtIndex(int index) const
    {
        return mStatement ? static_cast<float>(sqlite3_column_double(mStatement, index)) : -1.0f;
    }

    bool DatabaseIterator::getBoolAtIndex(int index) const
    {
        // The column is converted to an integer first, so a stored 0.5 or the text "abc" reads as
        // false.
        return mStatement ? sqlite3_column_int(mStatement, index) != 0 : false;
    }

    std::string DatabaseIterator::getStringAtIndex(int index) const
    {
        if (mStatement == nullptr)
            return std::string();
        const unsigned char* text = sqlite3_column_text(mStatement, index);
        // SQLite returns null text for a NULL column, so that looks the same as an empty string;
        // isNullAtIndex() tells them apart.
        if (text == nullptr)
            return std::string();
        // The byte count is taken after the text call, which may convert the value, so it matches
        // the converted text. Passing it also keeps zeros inside the text.
        return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(mStatement, index)));
    }

    Color DatabaseIterator::getColorAtIndex(int index) const
    {
        // Without a statement the result is opaque white; otherwise the column's text is parsed,
        // with NULL parsed as an empty string.
        if (mStatement == nullptr)
            return Color(255, 255, 255, 255);
        return Color::parseColorFromString(getStringAtIndex(index));
    }

    // Ask this before a getter on the same column, because SQLite leaves the reported type
    // undefined once a value has been converted. Without a statement the answer is false.
    bool DatabaseIterator::isNullAtIndex(int index) const
    {
        return mStatement ? sqlite3_column_type(mStatement, index) == SQLITE_NULL : false;
    }
}
