#include "GameContent.h"

#include <map>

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

    namespace
    {
        std::string columnText(sqlite3_stmt* statement, int column)
        {
            const unsigned char* text = sqlite3_column_text(statement, column);
            return text ? reinterpret_cast<const char*>(text) : std::string();
        }

        // A level file name as the database stores it: a path under /Pondle/Levels/ without extension,
        // written either in full or by its bare name.
        std::string levelPath(const std::string& filename)
        {
            if (!filename.empty() && filename[0] == '/')
                return filename;
            return "/Pondle/Levels/" + filename;
        }
    }

    std::vector<LevelRecord> levelsInDatabase(const std::string& databasePath)
    {
        std::vector<LevelRecord> levels;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            sqlite3_close(db);
            return levels;
        }
        // Packs may be missing from LevelPackInfo while the data is being written: such levels sort last and
        // count as main-storyline levels.
        const char* const query =
            "SELECT l.Name, l.Filename, l.PackName, COALESCE(p.Storyline, 1000) FROM LevelInfo l "
            "LEFT JOIN LevelPackInfo p ON p.PackName = l.PackName "
            "ORDER BY p.ID IS NULL, p.ID, l.PackName, l.ID";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK)
        {
            std::map<std::string, int> perPack;
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                LevelRecord level;
                level.name = columnText(statement, 0);
                level.path = levelPath(columnText(statement, 1));
                level.pack = columnText(statement, 2);
                level.storyline = sqlite3_column_int(statement, 3);
                level.indexInPack = perPack[level.pack]++;
                if (level.path.find("..") == std::string::npos && level.path.size() > 15)
                    levels.push_back(level);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return levels;
    }
}
