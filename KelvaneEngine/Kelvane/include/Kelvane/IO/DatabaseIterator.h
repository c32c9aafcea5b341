#pragma once

#include <initializer_list>
#include <string>

#include <Kelvane/IO/DatabaseValue.h>

struct sqlite3_stmt;

namespace Kelvane
{
    struct Color;

    /// One prepared statement of a database key, read row by row and column by column. Without a statement
    /// (the key is not open, or preparing failed) every getter returns its default and next() is false.
    class DatabaseIterator
    {
    public:
        /// Prepares the complete statement `sql`, binding `bindings` to its `?` placeholders in order.
        DatabaseIterator(int key, const std::string& sql, const DatabaseValues& bindings = DatabaseValues());
        /// As above; taking braces here keeps `{value}` from being read as the (columns, table) form.
        DatabaseIterator(int key, const std::string& sql, std::initializer_list<DatabaseValue> bindings)
            : DatabaseIterator(key, sql, DatabaseValues(bindings))
        {
        }
        /// SELECT columns FROM table.
        DatabaseIterator(int key, const std::string& columns, const std::string& table);
        /// SELECT columns FROM table WHERE where.
        DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where);
        /// SELECT columns FROM table[ WHERE where][ ORDER BY orderBy].
        DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where,
                         const std::string& orderBy);
        /// SELECT columns FROM table WHERE where, binding `bindings` to its placeholders.
        DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where,
                         std::initializer_list<DatabaseValue> bindings)
            : DatabaseIterator(key, columns, table, where, std::string(), DatabaseValues(bindings))
        {
        }
        /// SELECT columns FROM table[ WHERE where][ ORDER BY orderBy], binding `bindings` to the placeholders.
        DatabaseIterator(int key, const std::string& columns, const std::string& table, const std::string& where,
                         const std::string& orderBy, const DatabaseValues& bindings);
        /// Finalises the statement.
        ~DatabaseIterator();
        DatabaseIterator(const DatabaseIterator&) = delete;
        DatabaseIterator& operator=(const DatabaseIterator&) = delete;

        /// Steps to the next row; true while a row is available.
        bool next();
        /// Rewinds the statement (bindings stay); true on success.
        bool reset();
        /// True when a statement was prepared.
        bool isValid() const { return mStatement != nullptr; }

        int getIntAtIndex(int index) const;
        long long getLongAtIndex(int index) const;
        float getFloatAtIndex(int index) const;
        bool getBoolAtIndex(int index) const;
        /// The column as text; the empty string for NULL.
        std::string getStringAtIndex(int index) const;
        /// The column's text "r g b" as an opaque colour; white without a statement.
        Color getColorAtIndex(int index) const;
        bool isNullAtIndex(int index) const;

        /// Prepares `sql` on `key` for the constructors; null (with an ERROR line) when the key is not open or
        /// preparing failed.
        static sqlite3_stmt* queryDatabase(int key, const std::string& sql, const DatabaseValues& bindings = DatabaseValues());

    private:
        sqlite3_stmt* mStatement = nullptr;
    };
}
