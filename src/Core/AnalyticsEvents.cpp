/*
 * Builds analytics events as a name plus a property list, and passes finished events to the game
 * object. The specific builders start from a more general one, such as levelSuccess from
 * levelAction and that from gameAction, and then add their own keys. Building an event sends
 * nothing: the caller has to pass the result to send. The builders keep no state between calls.
 */
#include <Pondle/Core/AnalyticsEvents.h>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Core/PondleGame.h>

namespace Pondle
{
    namespace
    {
        // This is the four-letter text, not a null pointer, so the key is present with a readable
        // value.
        const char* const kNoPlayer = "NULL";

        // Leaves the key out altogether when the value is empty, so an optional argument left at
        // its default adds nothing to the event.
        void setIfNotEmpty(Kelvane::PropertyList& properties, const char* key, const std::string& value)
        {
            if (!value.empty())
                properties.setValueForKey(key, Kelvane::Property(value));
        }
    }

    const char* const AnalyticsEvents::PAGE_VIEW = "page_view";
    const char* const AnalyticsEvents::NAVIGATION_ACTION = "navigation_action";
    const char* const AnalyticsEvents::GAME_ACTION = "game_action";
    const char* const AnalyticsEvents::TIMING = "timing";
    // Spelled unlike the other four names. The text itself goes out as the event name, so changing
    // it changes what is reported.
    const char* const AnalyticsEvents::MISC_EVENT = "MiscEvent";

    AnalyticsEvent AnalyticsEvents::pageView(const std::string& location)
    {
        AnalyticsEvent event{PAGE_VIEW, {}};
        event.properties.setValueForKey("location", Kelvane::Property(location));
        return event;
    }

    // The context is set even when it is empty, unlike the optional context of navigationAction.
    AnalyticsEvent AnalyticsEvents::pageView(const std::string& location, const std::string& context)
    {
        AnalyticsEvent event = pageView(location);
        event.properties.setValueForKey("context", Kelvane::Property(context));
        return event;
    }

    AnalyticsEvent AnalyticsEvents::anonymousPageView(const std::string& location)
    {
        AnalyticsEvent event = pageView(location);
        event.properties.setValueForKey("player_id", Kelvane::Property(kNoPlayer));
        return event;
    }

    // The button and the starting location are written whatever they hold, and only the last two
    // arguments can drop out.
    AnalyticsEvent AnalyticsEvents::navigationAction(const std::string& button, const std::string& from,
                                                     const std::string& to, const std::string& context)
    {
        AnalyticsEvent event{NAVIGATION_ACTION, {}};
        event.properties.setValueForKey("button_pressed", Kelvane::Property(button));
        event.properties.setValueForKey("from_location", Kelvane::Property(from));
        setIfNotEmpty(event.properties, "to_location", to);
        setIfNotEmpty(event.properties, "context", context);
        return event;
    }

    AnalyticsEvent AnalyticsEvents::gameAction(const std::string& context, const std::string& action,
                                               const std::string& type)
    {
        AnalyticsEvent event{GAME_ACTION, {}};
        event.properties.setValueForKey("context", Kelvane::Property(context));
        event.properties.setValueForKey("action", Kelvane::Property(action));
        setIfNotEmpty(event.properties, "type", type);
        return event;
    }

    AnalyticsEvent AnalyticsEvents::levelAction(const std::string& action, const std::string& packName,
                                                int levelNumber, const std::string& type)
    {
        // The argument order differs between the two builders: gameAction takes the context first,
        // so the pack name goes ahead of the action here. Swapping them would still compile, as
        // both are strings.
        AnalyticsEvent event = gameAction(packName, action, type);
        // Stored as a number, while levelSuccess passes its star count as text.
        event.properties.setValueForKey("level", Kelvane::Property(levelNumber));
        return event;
    }

    AnalyticsEvent AnalyticsEvents::levelSuccess(const std::string& packName, int levelNumber, int stars)
    {
        // Zero stars become the text "0", which is not empty, so "type" is present for every
        // result.
        return levelAction("success", packName, levelNumber, std::to_string(stars));
    }

    AnalyticsEvent AnalyticsEvents::achievementUnlocked(const std::string& achievementId)
    {
        // The id travels as the type, so an empty id yields an event without that key.
        return gameAction("achievement", "unlocked", achievementId);
    }

    AnalyticsEvent AnalyticsEvents::rewardPrompt(const std::string& action)
    {
        AnalyticsEvent event = gameAction("reward", action);
        // Set directly because gameAction leaves out an empty type, and this event carries the key
        // even without a value.
        event.properties.setValueForKey("type", Kelvane::Property(std::string()));
        event.properties.setValueForKey("Event", Kelvane::Property(GAME_ACTION));
        event.properties.setValueForKey("message", Kelvane::Property(std::string()));
        return event;
    }

    AnalyticsEvent AnalyticsEvents::levelOfTheWeekDownloadFailure(const std::string& assetName)
    {
        // Built without a type, so the asset name appears only under "message".
        AnalyticsEvent event = gameAction("vant_lotw", "download_failure");
        event.properties.setValueForKey("player_id", Kelvane::Property(kNoPlayer));
        event.properties.setValueForKey("message", Kelvane::Property(assetName));
        return event;
    }

    AnalyticsEvent AnalyticsEvents::levelTiming(const std::string& packName, int levelNumber, float elapsedSeconds)
    {
        AnalyticsEvent event{TIMING, {}};
        // Pack and level are joined into one value, unlike the separate "context" and "level" keys
        // of levelAction: pack "Pack" and level 4 give "Pack-4".
        event.properties.setValueForKey("location", Kelvane::Property(packName + "-" + std::to_string(levelNumber)));
        event.properties.setValueForKey("elapsed_time", Kelvane::Property(elapsedSeconds));
        return event;
    }

    // The key is the caller's choice and the value is passed on as it is, so neither is checked
    // here.
    AnalyticsEvent AnalyticsEvents::miscEvent(const std::string& key, const Kelvane::Property& value)
    {
        AnalyticsEvent event{MISC_EVENT, {}};
        event.properties.setValueForKey(key, value);
        return event;
    }

    void AnalyticsEvents::send(const AnalyticsEvent& event)
    {
        // The game object is looked up at each call, so an event sent while there is none is lost:
        // it is neither queued nor retried.
        PondleGame* game = PondleGame::getInstance();
        if (!game)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "analytics event %s dropped: no game object\n",
                                    event.name.c_str());
            return;
        }
        // The name is passed as a pointer into the event's own string, so it is valid only while
        // the event lives and must be copied to be kept longer.
        game->sendAnalyticsEvent(event.name.c_str(), event.properties);
    }
}
