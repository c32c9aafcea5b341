/*
 * Answers the questions several content kinds share: which languages exist, what a text key says
 * in each, and which levels and collectibles the save database holds. Database lookups go through
 * databaseRows, which opens and closes its own read-only connection on each call, so no state is
 * kept between them. Missing input gives an empty result instead of an error, except that
 * collectibleNames falls back to fixed names. The tables and the database must therefore be
 * written before a kind asks for them.
 */
#include "GameContent.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <sqlite3.h>

namespace PondleContent
{
    const std::vector<GameLanguage>& gameLanguages()
    {
        static const std::vector<GameLanguage> languages = {
            {"ENGLISH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
            {"FRENCH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
            {"ITALIAN", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
            {"GERMAN", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
            {"SPANISH", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
            {"JAPANESE", "japanese.fnt", "japanese-outline.fnt", "japanese-outline-huge.fnt", true},
            {"CHINESESIMPLE", "ChineseSimple-26.fnt", "ChineseSimple-26-outline.fnt", "ChineseSimple-50-outline.fnt",
             true},
            {"CHINESETRADITIONAL", "ChineseTrad-26.fnt", "ChineseTrad-26-outline.fnt", "ChineseTrad-50-outline.fnt",
             true},
            {"RUSSIAN", "russian.fnt", "russian-outline.fnt", "russian-outline-huge.fnt", false},
            {"KOREAN", "KoreanFont.fnt", "KoreanFont-outline.fnt", "KoreanFont-outline-huge.fnt", true},
            {"BRAZILIANPORTUGUESE", "LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false},
        };
        return languages;
    }

    // The header row maps columns to languages, so the table's column order is free while the
    // result follows gameLanguages(). The first row whose first cell equals the key decides the
    // result; later rows with the same key are not looked at.
    std::vector<std::string> textsOf(const std::string& tablePath, const std::string& key)
    {
        std::ifstream file(tablePath);
        std::string line;
        const auto fields = [](const std::string& row) {
            std::vector<std::string> cells;
            std::istringstream stream(row);
            std::string cell;
            // Reading up to each tab yields no cell after a trailing tab, so a row whose last
            // cells are empty can come out shorter than the header; hence the bound on both sizes
            // below.
            while (std::getline(stream, cell, '\t'))
                cells.push_back(cell);
            return cells;
        };
        if (!std::getline(file, line))
            return {};
        const std::vector<std::string> header = fields(line);
        while (std::getline(file, line))
        {
            const std::vector<std::string> row = fields(line);
            if (row.empty() || row[0] != key)
                continue;
            std::vector<std::string> texts;
            for (const GameLanguage& language : gameLanguages())
                for (size_t column = 1; column < header.size() && column < row.size(); ++column)
                    if (header[column] == language.column)
                        texts.push_back(row[column]);
            // Callers index the result by language, so a row that does not give exactly one text
            // per language count is dropped whole instead of returning shifted texts.
            return texts.size() == gameLanguages().size() ? texts : std::vector<std::string>();
        }
        return {};
    }

    namespace
    {
        // A level file name as the database stores it: a path under /Pondle/Levels/ without extension,
        // written either in full or by its bare name.
        std::string levelPath(const std::string& filename)
        {
            if (!filename.empty() && filename[0] == '/')
                return filename;
            return "/Pondle/Levels/" + filename;
        }
    } // namespace

    std::vector<std::vector<std::string>> databaseRows(const std::string& databasePath, const std::string& query)
    {
        std::vector<std::vector<std::string>> rows;
        sqlite3* db = nullptr;
        // Read-only mode also keeps SQLite from creating an empty database when the file does not
        // exist yet.
        if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed;
            // closing null does nothing.
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                std::vector<std::string> row;
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                {
                    const unsigned char* text = sqlite3_column_text(statement, column);
                    // The text pointer is only valid until the next step or finalize, so the cell
                    // is copied into a string here.
                    row.push_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(row);
            }
        }
        // The statement has to be finalized before the connection can close; after a failed
        // prepare it is null, which finalize accepts.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    std::vector<std::string> collectibleNames(const std::string& databasePath)
    {
        std::vector<std::string> names;
        // Names holding a slash or a dot are passed over. If that leaves none, the fallback names
        // apply just as they do for a missing table.
        for (const auto& row : databaseRows(databasePath, "SELECT BaseName FROM CollectibleInfo ORDER BY ID"))
            if (!row[0].empty() && row[0].find_first_of("/.") == std::string::npos)
                names.push_back(row[0]);
        if (names.empty())
            names = {"shell", "pebble", "leaf"};
        return names;
    }

    std::vector<LevelRecord> levelsInDatabase(const std::string& databasePath)
    {
        // Packs may be missing from LevelPackInfo while the data is being written: such levels sort last and
        // count as main-storyline levels.
        const auto rows =
            databaseRows(databasePath, "SELECT l.Name, l.Filename, l.PackName, COALESCE(p.Storyline, 1000), "
                                       "COALESCE(p.IAP_item_id, '') FROM LevelInfo l LEFT JOIN LevelPackInfo p ON p.PackName = l.PackName "
                                       "ORDER BY p.ID IS NULL, p.ID, l.PackName, l.ID");
        // The cells below are read by position, so their indices must follow the order of the
        // SELECT list.
        std::vector<LevelRecord> levels;
        std::map<std::string, int> perPack;
        for (const auto& row : rows)
        {
            LevelRecord level;
            level.name = row[0];
            level.path = levelPath(row[1]);
            level.pack = row[2];
            level.storyline = std::atoi(row[3].c_str());
            level.contentItem = row[4];
            // The position is counted before the path check, so a rejected level still uses up its
            // number: if the second of three is dropped, the others keep 0 and 2. The length check
            // rejects an empty file name, which levelPath turns into the bare 15-character folder
            // "/Pondle/Levels/".
            level.indexInPack = perPack[level.pack]++;
            // Paths are written into the tree: one that climbs out of it is not a level of ours.
            if (level.path.find("..") == std::string::npos && level.path.size() > 15)
                levels.push_back(level);
        }
        return levels;
    }
} // namespace PondleContent
