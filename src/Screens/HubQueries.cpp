#include <Pondle/Screens/HubQueries.h>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/PondleGame.h>

namespace Pondle
{
    namespace HubQueries
    {
        namespace
        {
            bool firstInt(const std::string& sql, const std::string& name, int& value)
            {
                Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, sql, {Kelvane::DatabaseValue(name)});
                if (!rows.isValid() || !rows.next())
                    return false;
                value = rows.getIntAtIndex(0);
                return true;
            }
        }

        bool playerEventValue(const std::string& eventName, int& value)
        {
            return firstInt("SELECT EventValue FROM PlayerData WHERE EventName = ?", eventName, value);
        }

        void setPlayerEventValue(const std::string& eventName, int value)
        {
            Kelvane::DatabaseManager::queryDatabase(PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE PlayerData SET EventValue = ? WHERE EventName = ?",
                                                    {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(eventName)});
        }

        bool settingValue(const std::string& name, int& value)
        {
            return firstInt("SELECT Value FROM Settings WHERE Name = ?", name, value);
        }
    }
}
