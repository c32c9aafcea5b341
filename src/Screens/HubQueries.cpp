/*
 * Reads and updates the few save-database values the hubs need and decides when the rating prompt
 * is due. The integer lookups share one helper that reports a missing row as false and leaves the
 * caller's variable alone. The prompt rule builds on them and writes its next threshold back, so
 * asking it can change the stored state. The texture and storyline mappings work on their
 * arguments alone.
 */
#include <Pondle/Screens/HubQueries.h>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>

namespace Pondle
{
    namespace HubQueries
    {
        namespace
        {
            // Takes the first column of the first row and ignores further rows. The name fills the
            // query's single placeholder.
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
            // An UPDATE creates no row, so an event without one stays without one.
            Kelvane::DatabaseManager::queryDatabase(PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE PlayerData SET EventValue = ? WHERE EventName = ?",
                                                    {Kelvane::DatabaseValue(value), Kelvane::DatabaseValue(eventName)});
        }

        bool settingValue(const std::string& name, int& value)
        {
            return firstInt("SELECT Value FROM Settings WHERE Name = ?", name, value);
        }

        std::string textureName(const std::string& texture)
        {
            const std::string folder = "/Pondle/Textures/";
            // "/Pondle/Textures/hub.png" becomes "hub.png"; a name without the prefix comes back
            // unchanged.
            return texture.compare(0, folder.size(), folder) == 0 ? texture.substr(folder.size()) : texture;
        }

        int storylineOfPage(int hubStoryline)
        {
            return hubStoryline == THIRD_STORYLINE_PAGE ? int(PondleConstants::ST_Vexo) : hubStoryline;
        }

        void requestFirstPackLikes()
        {
            Kelvane::DatabaseIterator pack(PondleGame::SAVE_DATABASE_KEY,
                                           "SELECT FB_AlbumName FROM LevelPackInfo WHERE PackName = ?",
                                           {Kelvane::DatabaseValue("LP_VARORE")});
            if (!pack.isValid() || !pack.next())
                return;
            // Without a row the earlier name stays and no message goes out.
            GameSettings::currentLevelPackFacebookName = pack.getStringAtIndex(0);
            broadcastMessage(MID_RequestFacebookPackLikes, "LevelPackID",
                             Kelvane::Property(GameSettings::currentLevelPackFacebookName));
        }

        bool takeRatePromptTurn(bool needsStoreRating, bool promptAtThreshold)
        {
            int eligible = 0;
            int available = 1;
            // The store setting is read only when it is required. A missing row counts as a
            // refusal.
            if (!playerEventValue("RateMePromptEligible", eligible) || eligible == 0 ||
                (needsStoreRating && (!settingValue("RateAppAvailable", available) || available == 0)))
                return false;
            // SQLite's TOTAL gives 0 for an empty table, where SUM would give NULL.
            const int finished = Kelvane::DatabaseManager::sumColAsInt(PondleGame::SAVE_DATABASE_KEY,
                                                                       "SELECT TOTAL(TimesFinished) FROM LevelInfo");
            int threshold = 0;
            if (!playerEventValue("RateMePromptNumToPrompt", threshold) || finished < threshold ||
                (finished == threshold && !promptAtThreshold))
                return false;
            // Counts on from the levels finished, not from the old threshold: 13 finished against
            // a threshold of 10 moves it to 23 with an increment of ten. Until then further calls
            // return false.
            setPlayerEventValue("RateMePromptNumToPrompt", finished + PondleConstants::CompletionRatePromptIncrement);
            return true;
        }
    }
}
