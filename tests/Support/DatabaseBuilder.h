#pragma once

#include <string>

namespace PondleTest
{
    /// Creates (or replaces) an SQLite database at `path` and runs `sql` on it, statements separated by ";".
    /// Uses the engine's DatabaseManager under a scratch key that is closed again. False when a statement failed.
    bool makeDatabase(const std::string& path, const std::string& sql);

    /// Runs `sql` (statements separated by ";") on the database at `path`; false when a statement failed.
    bool runStatements(const std::string& path, const std::string& sql);

    /// The first column of the first row of `sql` on the database at `path`, as text; "<none>" without a row.
    std::string queryText(const std::string& path, const std::string& sql);
}
