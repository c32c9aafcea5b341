// The initial save database: the SQL scripts of sql/ run in file-name order into /Pondle/Data/brisko.db.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <sqlite3.h>

#include <Kelvane/Core/Logger.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        std::vector<std::string> scriptsInOrder(const std::string& folder)
        {
            std::vector<std::string> scripts;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                if (entry.is_regular_file() && entry.path().extension() == ".sql")
                    scripts.push_back(entry.path().string());
            std::sort(scripts.begin(), scripts.end());
            return scripts;
        }

        bool runScript(sqlite3* db, const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            char* message = nullptr;
            if (sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &message) == SQLITE_OK)
                return true;
            Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "%s: %s\n", path.c_str(),
                                    message ? message : "unknown error");
            sqlite3_free(message);
            return false;
        }

        bool generateDatabase(GenerationContext& context)
        {
            const std::string path = context.tree.fullPath(kSaveDatabasePath);
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            {
                sqlite3_close(db);
                return false;
            }
            bool ok = true;
            for (const std::string& script : scriptsInOrder(context.inputs.sqlFolder))
                ok = runScript(db, script) && ok;
            sqlite3_close(db);
            return context.tree.adopt(kSaveDatabasePath) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("save database", ORDER_DATABASE, generateDatabase);
} // namespace PondleContent
