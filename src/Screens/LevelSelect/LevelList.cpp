/*
 * Reads and updates the LevelInfo and LevelPackInfo tables of the save database for the level
 * selects. readRows takes a snapshot of a pack, stateOf turns one row and a clock value into a
 * display state, and isPlayable turns that state into a yes or no. The class keeps no state
 * between calls, so a write by an unlock method shows only in rows read afterwards.
 */
#include <Pondle/Screens/LevelSelect/LevelList.h>

#include <ctime>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutFolder = "/Pondle/Data/";
        // readRows fetches these columns by position, with BestScore at index 10, so inserting or
        // reordering one shifts the indexes there.
        const char* const kRowColumns = "Name, Filename, Stars, Unlocked, CollectibleFound, Type, "
                                        "strftime('%s', StartDate), strftime('%s', EndDate), Available, IsBonus, "
                                        "BestScore";
    }

    std::vector<LevelListRow> LevelList::readRows(const std::string& packName)
    {
        std::vector<LevelListRow> rows;
        Kelvane::DatabaseIterator query(PondleGame::SAVE_DATABASE_KEY, kRowColumns, "LevelInfo", "PackName = ?",
                                        "ID ASC, IsBonus ASC", {Kelvane::DatabaseValue(packName)});
        // The size test comes first, so a full list stops without stepping the query again. Twenty
        // rows fill buttons 300 to 319.
        while (rows.size() < size_t(MAX_BUTTONS) && query.next())
        {
            LevelListRow row;
            row.name = query.getStringAtIndex(0);
            row.file = query.getStringAtIndex(1);
            row.stars = query.getIntAtIndex(2);
            row.storedUnlocked = query.getIntAtIndex(3) != 0;
            row.collectible = query.getStringAtIndex(4);
            row.type = query.getIntAtIndex(5);
            // A NULL date becomes 0. As a start, that is already past for any present-day clock;
            // as an end, stateOf takes it as no expiry.
            row.start = query.isNullAtIndex(6) ? 0 : query.getLongAtIndex(6);
            row.end = query.isNullAtIndex(7) ? 0 : query.getLongAtIndex(7);
            row.bestScore = query.getIntAtIndex(10);
            rows.push_back(row);
        }
        return rows;
    }

    // With start 100 and end 200, a calendar row stored as locked is Gift at 99 and Opening at
    // 100. Once stored as unlocked, it is Open at 199 and Expired at 200, so the end itself no
    // longer counts as open.
    LevelRowState LevelList::stateOf(const LevelListRow& row, long long now)
    {
        if (row.type != CALENDAR_LEVEL_TYPE)
            return LevelRowState::Plain;
        // A row stored as locked opens on or after its start whatever its end says; the end only locks a row
        // that was opened before.
        if (!row.storedUnlocked)
            return now < row.start ? LevelRowState::Gift : LevelRowState::Opening;
        return row.end != 0 && now >= row.end ? LevelRowState::Expired : LevelRowState::Open;
    }

    bool LevelList::isPlayable(LevelRowState state, const LevelListRow& row)
    {
        switch (state)
        {
        case LevelRowState::Plain:
            return row.storedUnlocked;
        // An Opening row still carries storedUnlocked false, because it was read before the unlock
        // was written, so the state decides here and not the flag.
        case LevelRowState::Opening:
        case LevelRowState::Open:
            return true;
        case LevelRowState::Gift:
        case LevelRowState::Expired:
            break;
        }
        return false;
    }

    bool LevelList::unlockLevel(const std::string& name, const std::string& packName)
    {
        // Level names repeat across packs, so the pack belongs to the condition.
        return Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "LevelInfo", "Unlocked = 1",
                                                     "Name = ? AND PackName = ?",
                                                     {Kelvane::DatabaseValue(name), Kelvane::DatabaseValue(packName)});
    }

    bool LevelList::unlockFirstLevel(const std::string& packName)
    {
        long long first = 0;
        {
            // The inner block ends the iterator before the update writes to the same table.
            // Selecting rowid pins the update to a single row even when several share the lowest
            // ID.
            Kelvane::DatabaseIterator query(PondleGame::SAVE_DATABASE_KEY, "rowid", "LevelInfo", "PackName = ?",
                                            "ID ASC, rowid ASC", {Kelvane::DatabaseValue(packName)});
            if (!query.next())
                return false;
            first = query.getLongAtIndex(0);
        }
        return Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "LevelInfo", "Unlocked = 1",
                                                     "rowid = ?", {Kelvane::DatabaseValue(first)});
    }

    // The column name becomes part of the query itself, since SQL can bind values but not
    // identifiers, so callers must pass a fixed column name. The fallback is returned as given,
    // without the folder prefix.
    std::string LevelList::packLayoutPath(const std::string& column, const std::string& packName,
                                          const std::string& fallback)
    {
        Kelvane::DatabaseIterator query(PondleGame::SAVE_DATABASE_KEY, column, "LevelPackInfo", "PackName = ?", "",
                                        {Kelvane::DatabaseValue(packName)});
        return query.next() ? checkedLayoutPath(query.getStringAtIndex(0), fallback) : fallback;
    }

    std::string LevelList::checkedLayoutPath(const std::string& stored, const std::string& fallback)
    {
        if (stored.empty())
            return fallback;
        // Any ".." rejects the name, even inside a file name such as "a..b.xml". Reading the first
        // character relies on the empty check above.
        if (stored.find("..") != std::string::npos || stored[0] == '/')
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN, "layout '%s' is not a name under %s\n",
                                    stored.c_str(), kLayoutFolder);
            return fallback;
        }
        return kLayoutFolder + stored;
    }

    std::string LevelList::lockedLevelText(const std::string& name, const std::string& packName)
    {
        Kelvane::DatabaseIterator query(PondleGame::SAVE_DATABASE_KEY,
                                        "SELECT Type, strftime('%s', StartDate), Available FROM LevelInfo "
                                        "WHERE Name = ? AND PackName = ?",
                                        {Kelvane::DatabaseValue(name), Kelvane::DatabaseValue(packName)});
        if (!query.next() || query.getIntAtIndex(0) != CALENDAR_LEVEL_TYPE)
            return std::string();
        const std::time_t start = static_cast<std::time_t>(query.getLongAtIndex(1));
        std::tm calendar{};
        // SQLite's '%s' reads the stored date as UTC, so breaking it down as UTC gives back the
        // date as written, whatever the device's time zone.
        gmtime_r(&start, &calendar);
        char text[512];
        const std::string format = Kelvane::TextManager::getString("DO_NOT_OPEN");
        // strftime returns 0 when the text and its terminator exceed 512 bytes, and the buffer's
        // contents are then unspecified, so the result is an empty string.
        return std::strftime(text, sizeof text, format.c_str(), &calendar) ? std::string(text) : std::string();
    }

    void LevelList::requestLevelFiles()
    {
        Kelvane::Message message(16, MID_RequestFileList);
        message.setValueForKey("extension", Kelvane::Property("png"));
        message.setValueForKey("dir", Kelvane::Property("/Content/Levels"));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }
}
