/*
 * Receives the outcome of a database update script. Completion stores the error count; each
 * reported error is either recognised as expected or logged and sent as an analytics event through
 * the game object, and in both cases the script is asked to carry on.
 */
#include <Kelvane/DatabaseCallbackClass.h>

#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    DatabaseCallbackClass::DatabaseCallbackClass(KelvaneGame& game) : mGame(game)
    {
    }

    // The cast is unchecked, so params must point to SqlScriptCallbackParameters and must not be
    // null.
    void DatabaseCallbackClass::databaseCompletedCallback(void* params)
    {
        mErrorCount = static_cast<DatabaseManager::SqlScriptCallbackParameters*>(params)->errorCount;
    }

    void DatabaseCallbackClass::databaseErrorCallback(void* params)
    {
        auto* error = static_cast<DatabaseManager::SqlErrorCallbackParameters*>(params);
        // Update scripts add columns and tables that an earlier, interrupted run may already have made.
        if (error->code == 1 &&
            (StringHelper::stringContains(error->query, "ALTER") || StringHelper::stringContains(error->query, "CREATE")))
            error->handled = true;

        // The flag can also arrive already set, and then the error is neither logged nor reported.
        if (!error->handled)
        {
            Logger::printf("TRV", Logger::DEBUG, "Update Script Error -> code: [%i] -> query: [%s] -> desc: [%s] \n",
                           error->code, error->query.c_str(), error->message.c_str());
            PropertyList properties;
            properties.setValueForKey("context", Property(std::string("update_script")));
            properties.setValueForKey("action", Property(std::string("error")));
            properties.setValueForKey("message", Property(error->message));
            mGame.sendAnalyticsEvent("game_action", properties);
        }
        // Set for handled and unhandled errors alike, so one failing statement does not ask for
        // the script to stop.
        error->continueOnError = true;
    }
}
