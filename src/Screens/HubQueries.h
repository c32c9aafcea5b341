#pragma once

#include <string>

namespace Pondle
{
    /// The few save-database reads and writes the hub repeats: PlayerData events and Settings values by name,
    /// always with the name bound as a parameter. Main thread only.
    namespace HubQueries
    {
        /// The `EventValue` of the PlayerData row `eventName` into `value`; false (value untouched) without a row.
        bool playerEventValue(const std::string& eventName, int& value);
        /// Sets the `EventValue` of the PlayerData row `eventName`.
        void setPlayerEventValue(const std::string& eventName, int value);
        /// The `Value` of the Settings row `name` read as an int into `value`; false without a row.
        bool settingValue(const std::string& name, int& value);
    }
}
