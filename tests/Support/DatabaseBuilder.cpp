/*
 * Builds and queries SQLite files through the engine's DatabaseManager. Each function opens the
 * file under one scratch key and closes it again before it returns, so calls must not overlap.
 */
#include "DatabaseBuilder.h"

#include <cstdio>
#include <vector>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/StringHelper.h>

namespace PondleTest
{
    namespace
    {
        // Far from the keys the engine and the tests use.
        const int kScratchKey = 987654;
    }

    bool runStatements(const std::string& path, const std::string& sql)
    {
        if (!Kelvane::DatabaseManager::openDatabase(path, kScratchKey))
            return false;
        bool ok = true;
        // The text is cut at semicolons without regard to SQL quoting, so a statement must not
        // hold one inside a string.
        for (const std::string& statement : Kelvane::StringHelper::split(sql, ';'))
        {
            if (statement.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            // The query stands before `&& ok`, so later statements still run after one has failed,
            // and the failure is remembered.
            ok = Kelvane::DatabaseManager::queryDatabase(kScratchKey, statement) && ok;
        }
        Kelvane::DatabaseManager::closeDatabase(kScratchKey);
        return ok;
    }

    bool makeDatabase(const std::string& path, const std::string& sql)
    {
        // SQLite takes an empty file for an empty database; the engine itself never creates one.
        std::remove(path.c_str());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        std::fclose(file);
        return runStatements(path, sql);
    }

    std::string queryText(const std::string& path, const std::string& sql)
    {
        if (!Kelvane::DatabaseManager::openDatabase(path, kScratchKey))
            return "<unopened>";
        std::string result = "<none>";
        {
            // The iterator has a block of its own, so it is destroyed before the database it reads
            // is closed.
            Kelvane::DatabaseIterator rows(kScratchKey, sql);
            if (rows.next())
                result = rows.getStringAtIndex(0);
        }
        Kelvane::DatabaseManager::closeDatabase(kScratchKey);
        return result;
    }
}
