/*
 * Reads and writes single rows of the PlayerData and Settings tables, found by name. Each call
 * goes to the database manager under SaveDatabaseKey and nothing is cached here, so the database
 * must be open under that key and a read after a write asks the table again. Column and row names
 * come from the constant arrays, indexed by the enum values. Writers first check that the row
 * exists, then update it.
 */
#include <Pondle/Core/SaveKeys.h>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>

namespace Pondle
{
    using namespace PondleConstants;

    namespace
    {
        const char* kSettingsTable = "Settings";

        // The name is left as a placeholder, so each caller has to bind it after any values that
        // come earlier in the statement.
        std::string eventCondition()
        {
            return std::string(PlayerDataColumns[PD_EventName]) + " = ?";
        }

        std::string settingCondition()
        {
            return std::string(SettingsColumns[SC_Name]) + " = ?";
        }

        /// Runs the update only on an existing row: SQLite reports success for an update that matched nothing.
        bool updateEvent(PlayerDataEvent event, const std::string& assignments, Kelvane::DatabaseValues bindings)
        {
            if (!SaveKeys::hasEvent(event))
                return false;
            // Placeholders are filled from left to right and the condition follows the
            // assignments, so the name goes last: setEvent with 7 and "x" binds 7, "x", then the
            // event's name. The list was passed by value, so the caller's copy stays as it was.
            bindings.push_back(Kelvane::DatabaseValue(PlayerDataEventNames[event]));
            return Kelvane::DatabaseManager::updateEntry(SaveDatabaseKey, PlayerDataColumns[PD_Table], assignments,
                                                         eventCondition(), bindings);
        }
    }

    int SaveKeys::getEventValue(PlayerDataEvent event, int fallback)
    {
        Kelvane::DatabaseIterator row(SaveDatabaseKey, PlayerDataColumns[PD_EventValue], PlayerDataColumns[PD_Table],
                                      eventCondition(), {Kelvane::DatabaseValue(PlayerDataEventNames[event])});
        // The fallback stands in for a missing row only; a stored 0 is returned as 0. One column
        // is selected, hence index 0.
        return row.next() ? row.getIntAtIndex(0) : fallback;
    }

    std::string SaveKeys::getEventString(PlayerDataEvent event, const std::string& fallback)
    {
        Kelvane::DatabaseIterator row(SaveDatabaseKey, PlayerDataColumns[PD_EventStringValue],
                                      PlayerDataColumns[PD_Table], eventCondition(),
                                      {Kelvane::DatabaseValue(PlayerDataEventNames[event])});
        return row.next() ? row.getStringAtIndex(0) : fallback;
    }

    bool SaveKeys::hasEvent(PlayerDataEvent event)
    {
        // Counts the matching rows, so a name held by two rows also counts as present.
        return Kelvane::DatabaseManager::numResults(SaveDatabaseKey, PlayerDataColumns[PD_EventName],
                                                    PlayerDataColumns[PD_Table], eventCondition(),
                                                    {Kelvane::DatabaseValue(PlayerDataEventNames[event])}) > 0;
    }

    bool SaveKeys::setEventValue(PlayerDataEvent event, int value)
    {
        // Only EventValue is assigned; the row's EventStringValue keeps its content.
        return updateEvent(event, std::string(PlayerDataColumns[PD_EventValue]) + " = ?", {Kelvane::DatabaseValue(value)});
    }

    bool SaveKeys::setEventString(PlayerDataEvent event, const std::string& value)
    {
        return updateEvent(event, std::string(PlayerDataColumns[PD_EventStringValue]) + " = ?",
                           {Kelvane::DatabaseValue(value)});
    }

    bool SaveKeys::setEvent(PlayerDataEvent event, int value, const std::string& text)
    {
        // One statement sets both columns, so a failed update cannot leave a new number beside an
        // old text. The bindings must keep the order of the two assignments.
        return updateEvent(event,
                           std::string(PlayerDataColumns[PD_EventValue]) + " = ?, " +
                               PlayerDataColumns[PD_EventStringValue] + " = ?",
                           {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(text)});
    }

    int SaveKeys::getSetting(SettingName name, int fallback)
    {
        Kelvane::DatabaseIterator row(SaveDatabaseKey, SettingsColumns[SC_Value], kSettingsTable, settingCondition(),
                                      {Kelvane::DatabaseValue(SettingNames[name])});
        return row.next() ? row.getIntAtIndex(0) : fallback;
    }

    bool SaveKeys::hasSetting(SettingName name)
    {
        return Kelvane::DatabaseManager::numResults(SaveDatabaseKey, SettingsColumns[SC_Name], kSettingsTable,
                                                    settingCondition(), {Kelvane::DatabaseValue(SettingNames[name])}) > 0;
    }

    bool SaveKeys::setSetting(SettingName name, int value)
    {
        // The same guard as in updateEvent: without it, a missing row would be reported as
        // written.
        if (!hasSetting(name))
            return false;
        return Kelvane::DatabaseManager::updateEntry(SaveDatabaseKey, kSettingsTable,
                                                     std::string(SettingsColumns[SC_Value]) + " = ?",
                                                     settingCondition(),
                                                     {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(SettingNames[name])});
    }
}
