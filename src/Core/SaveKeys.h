#pragma once

#include <string>

#include <Pondle/Core/GameConstants.h>

namespace Pondle
{
    /// The key rows of the save database's two key-value tables: PlayerData (EventName, EventValue,
    /// EventStringValue) and Settings (Name, Value). Readers fall back to the default they are given when the row
    /// is missing; writers update an existing row and never insert one, so a missing row stays missing.
    class SaveKeys
    {
    public:
        /// EventValue of the PlayerData row `event`; `fallback` without a row.
        static int getEventValue(PondleConstants::PlayerDataEvent event, int fallback);
        /// EventStringValue of the PlayerData row `event`; `fallback` without a row.
        static std::string getEventString(PondleConstants::PlayerDataEvent event, const std::string& fallback);
        /// Whether the PlayerData row `event` exists.
        static bool hasEvent(PondleConstants::PlayerDataEvent event);
        /// Writes EventValue; false when the row is missing or the update failed.
        static bool setEventValue(PondleConstants::PlayerDataEvent event, int value);
        /// Writes EventStringValue; false when the row is missing or the update failed.
        static bool setEventString(PondleConstants::PlayerDataEvent event, const std::string& value);
        /// Writes both values in one update; false when the row is missing or the update failed.
        static bool setEvent(PondleConstants::PlayerDataEvent event, int value, const std::string& text);

        /// Value of the Settings row `name`; `fallback` without a row.
        static int getSetting(PondleConstants::SettingName name, int fallback);
        /// Whether the Settings row `name` exists.
        static bool hasSetting(PondleConstants::SettingName name);
        /// Writes Value; false when the row is missing or the update failed.
        static bool setSetting(PondleConstants::SettingName name, int value);
    };
}
