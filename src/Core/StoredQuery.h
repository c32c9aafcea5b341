#pragma once

#include <string>

namespace Pondle
{
    /// Runs SELECT statements that are stored in the save database (the hub's star and item counts) and that
    /// downloaded content may rewrite. A statement is run only when it is exactly one statement, SQLite reports
    /// it read-only, and it reads nothing but the game's own tables through ordinary functions; anything else
    /// is refused with a WARN line and counts as no result. A statement that runs past a budget of steps (far
    /// more than counting the game's tables takes) is stopped and refused alike.
    class StoredQuery
    {
    public:
        /// The first column of the first row of `statement` on database `key`, as text, in `value`. False (and
        /// `value` unchanged) when the statement is refused, fails, or yields no row.
        static bool firstValue(int key, const std::string& statement, std::string& value);

        /// As firstValue, read as a 32-bit integer (NULL reads 0); a value past the integer's range is refused.
        static bool firstInt(int key, const std::string& statement, int& value);

        /// Whether `table` is one of the game's tables that stored statements may read.
        static bool isReadableTable(const std::string& table);
    };
}
