#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// Builds the initial save database from the SQL scripts of one folder: every "*.sql" file, run in file-name
    /// order with sqlite3_exec on a fresh file (the schema first, then the game's own rows). The content build and
    /// the tests use it, so the database the game ships is the database the tests check.
    class SaveDatabaseBuilder
    {
    public:
        /// The "*.sql" files of `folder` (full paths), sorted by file name; empty when the folder cannot be read.
        static std::vector<std::string> scriptsInFolder(const std::string& folder);

        /// Replaces `databasePath` with a new database made by running `scripts` in the order given. False, with
        /// an ERROR line naming the script, when a script cannot be read or a statement fails; the partial file is
        /// then removed.
        static bool build(const std::vector<std::string>& scripts, const std::string& databasePath);

        /// build(scriptsInFolder(folder), databasePath); false also when the folder holds no script.
        static bool buildFromFolder(const std::string& folder, const std::string& databasePath);
    };
}
