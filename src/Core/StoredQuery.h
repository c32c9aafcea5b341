#pragma once

#include <string>

namespace Pondle
{
    /// Runs SELECT statements that are stored in the save database (the hub's star and item counts) and that
    /// downloaded content may rewrite. A statement is run only when it is exactly one statement, SQLite reports
    /// it read-only, and it reads nothing but the game's own tables through ordinary functions; anything else
    /// is refused with a WARN line naming the statement's origin and counts as no result. Bounds far above what
    /// counting the game's tables needs act before and while it runs, so that no statement can hold up the main
    /// thread or take the game's memory: its length, the texts it makes, the depth of its expressions and
    /// compound selects, the number of selects it prepares, SQLite's memory for the call and its steps.
    class StoredQuery
    {
    public:
        static constexpr int LONGEST_STATEMENT = 512;          ///< bytes of statement text
        static constexpr int LONGEST_TEXT = 65536;             ///< bytes of any text or blob it reads or makes
        static constexpr int DEEPEST_EXPRESSION = 24;          ///< SQLite's expression depth
        static constexpr int MOST_COMPOUND_TERMS = 4;          ///< selects joined by UNION and the like
        static constexpr int MOST_SELECTS = 8;                 ///< selects prepared, the statement's own included
        static constexpr long long MEMORY_BUDGET = 1 << 20;    ///< bytes SQLite may take on top of what it holds

        /// The first column of the first row of `statement` on database `key`, as text, in `value`. False (and
        /// `value` unchanged) when the statement is refused, fails, or yields no row. `origin` names where the
        /// statement is kept (e.g. "HubInfo row 2 StarSQL1") in the log line of a refusal.
        static bool firstValue(int key, const std::string& statement, const std::string& origin, std::string& value);

        /// As firstValue, read as a 32-bit integer (NULL reads 0); a value past the integer's range is refused.
        static bool firstInt(int key, const std::string& statement, const std::string& origin, int& value);

        /// Whether `table` is one of the game's tables that stored statements may read.
        static bool isReadableTable(const std::string& table);
    };
}
