#pragma once

// The game's own content tree for tests of programs that link PondleContentDir: its files registered with the
// file manager once per program, and a fresh copy of its save database opened as the save database.

#include <filesystem>
#include <string>

#include <Kelvane/IO/DatabaseManager.h>

#include "ContentFolder.h"

namespace PondleTest
{
    /// Registers the content tree with the file manager, once per program.
    inline void useGameContent()
    {
        registerContentFolder(PONDLE_CONTENT_DIR);
    }

    /// Copies the content's initial save database to `path` (which must not exist) and opens it as key 1000.
    inline bool openContentSaveDatabase(const std::string& path)
    {
        std::error_code error;
        std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", path, error);
        return !error && Kelvane::DatabaseManager::openDatabase(path, 1000);
    }
}
