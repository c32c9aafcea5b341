/*
 * Turns a folder of SQL scripts into a SQLite file. The folder is listed and sorted, then build
 * opens a fresh file and runs the scripts one after another inside a single transaction. The first
 * failure ends the run, and the false result travels back to the caller after the file is deleted.
 */
#include <Pondle/Core/SaveDatabaseBuilder.h>

#include <dirent.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/FileManager.h>

namespace Pondle
{
    namespace
    {
        const char* kChannel = "SaveDatabase";

        bool hasSqlExtension(const std::string& name)
        {
            const std::string extension = ".sql";
            // The name must be longer than the extension, so a file called just ".sql" is passed
            // over; the comparison is case-sensitive, so "a.SQL" is too.
            return name.size() > extension.size() &&
                   name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
        }

        bool runScript(sqlite3* db, const std::string& scriptPath)
        {
            unsigned long size = 0;
            std::unique_ptr<char[]> bytes(Kelvane::FileManager::openReadFile(scriptPath, size));
            if (!bytes)
            {
                Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "cannot read SQL script %s\n",
                                        scriptPath.c_str());
                return false;
            }
            // The copy adds the terminating zero that sqlite3_exec needs; the buffer is used only
            // with its size.
            const std::string text(bytes.get(), size);
            char* message = nullptr;
            if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            {
                Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "SQL script %s failed: %s\n",
                                        scriptPath.c_str(), message ? message : sqlite3_errmsg(db));
                // SQLite allocated the message, so SQLite has to free it; a null pointer is
                // harmless here.
                sqlite3_free(message);
                return false;
            }
            return true;
        }
    }

    std::vector<std::string> SaveDatabaseBuilder::scriptsInFolder(const std::string& folder)
    {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr)
            return names;
        while (dirent* entry = readdir(dir))
        {
            if (hasSqlExtension(entry->d_name))
                names.push_back(entry->d_name);
        }
        closedir(dir);
        // Sorted as text, not by number: "10.sql" comes before "2.sql", so numbered scripts need
        // leading zeros.
        std::sort(names.begin(), names.end());
        for (std::string& name : names)
            name = folder + "/" + name;
        return names;
    }

    bool SaveDatabaseBuilder::build(const std::vector<std::string>& scripts, const std::string& databasePath)
    {
        // SQLITE_OPEN_CREATE would open an existing file with its old tables, so that file goes
        // first.
        std::remove(databasePath.c_str());
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "cannot create %s\n", databasePath.c_str());
            // SQLite usually hands out a handle even when opening fails, and it must still be
            // closed.
            sqlite3_close(db);
            return false;
        }
        // One transaction for all scripts: the build either yields the whole database or none.
        bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const std::string& script : scripts)
        {
            if (!ok)
                break;
            ok = runScript(db, script);
        }
        // Reached with ok set only when every script succeeded. A script must not hold its own
        // COMMIT: that would end this transaction early and make this one fail.
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok)
            std::remove(databasePath.c_str());
        return ok;
    }

    bool SaveDatabaseBuilder::buildFromFolder(const std::string& folder, const std::string& databasePath)
    {
        const std::vector<std::string> scripts = scriptsInFolder(folder);
        // Without this check build would run no script, commit nothing and still return true.
        if (scripts.empty())
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "no SQL scripts in %s\n", folder.c_str());
            return false;
        }
        return build(scripts, databasePath);
    }
}
