#pragma once

#include <string>

#include <Kelvane/Core/PropertyList.h>

namespace Pondle
{
    /// One analytics report: an event name and its text values by key.
    struct AnalyticsEvent
    {
        std::string name;
        Kelvane::PropertyList properties;
    };

    /// The catalogue of the game's analytics events: the five event names, their keys and the values callers
    /// put in them. Builders return the event; send hands it to the game object, which adds the empty
    /// "device_id" and "player_id" defaults that an event's own keys replace. Main thread only.
    class AnalyticsEvents
    {
    public:
        static const char* const PAGE_VIEW;         ///< "page_view": a screen was shown
        static const char* const NAVIGATION_ACTION; ///< "navigation_action": a button led somewhere
        static const char* const GAME_ACTION;       ///< "game_action": something happened in play
        static const char* const TIMING;            ///< "timing": how long something took
        static const char* const MISC_EVENT;        ///< "MiscEvent": an answer to a prompt

        /// "page_view" with "location".
        static AnalyticsEvent pageView(const std::string& location);
        /// "page_view" with "location" and "context" (the pack name).
        static AnalyticsEvent pageView(const std::string& location, const std::string& context);
        /// "page_view" with "location" and "player_id" = "NULL", for screens seen before a player is known.
        static AnalyticsEvent anonymousPageView(const std::string& location);

        /// "navigation_action" with "button_pressed", "from_location" and, each only when not empty,
        /// "to_location" and "context" (the pack name).
        static AnalyticsEvent navigationAction(const std::string& button, const std::string& from,
                                               const std::string& to = std::string(),
                                               const std::string& context = std::string());

        /// "game_action" with "context", "action" and, when not empty, "type".
        static AnalyticsEvent gameAction(const std::string& context, const std::string& action,
                                         const std::string& type = std::string());
        /// "game_action" of a level: "context" = the pack name, "action", "level" = the level number (1 for the
        /// first level of a pack) and, when not empty, "type".
        static AnalyticsEvent levelAction(const std::string& action, const std::string& packName, int levelNumber,
                                          const std::string& type = std::string());
        /// "game_action" "success" of a level with "type" = the stars earned (0 to 3).
        static AnalyticsEvent levelSuccess(const std::string& packName, int levelNumber, int stars);
        /// "game_action" "unlocked" in context "achievement" with "type" = the achievement id.
        static AnalyticsEvent achievementUnlocked(const std::string& achievementId);
        /// "game_action" in context "reward" ("level_play" or "level_play_cancel") with an empty "type" and
        /// "message", and "Event" = "game_action".
        static AnalyticsEvent rewardPrompt(const std::string& action);
        /// "game_action" "download_failure" in context "vant_lotw" with "message" = the failed asset's name and
        /// "player_id" = "NULL".
        static AnalyticsEvent levelOfTheWeekDownloadFailure(const std::string& assetName);

        /// "timing" with "location" = "<pack name>-<level number>" and "elapsed_time" in seconds.
        static AnalyticsEvent levelTiming(const std::string& packName, int levelNumber, float elapsedSeconds);

        /// "MiscEvent" with the one key ("RatePrompt" or "GiftApp") and its value.
        static AnalyticsEvent miscEvent(const std::string& key, const Kelvane::Property& value);

        /// Hands the event to the game object's sendAnalyticsEvent; nothing without a game object.
        static void send(const AnalyticsEvent& event);
    };
}
