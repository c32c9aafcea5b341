// The catalogue of analytics events as they reach the platform's client: names, keys and the device and
// player defaults.
#include <Pondle/Core/AnalyticsEvents.h>

#include <fstream>

#include "LinuxGameFixture.h"

using Pondle::AnalyticsEvent;
using Pondle::AnalyticsEvents;
using PondleTest::LinuxGameTest;

namespace PondleTest
{
    using Context = std::map<std::string, std::string>;

    /// `keys` with the empty defaults every event carries unless it sets them.
    Context withDefaults(Context keys)
    {
        // emplace leaves a key that is already there, so a case listing player_id as "NULL" keeps
        // it and gains only the empty device_id.
        keys.emplace("device_id", "");
        keys.emplace("player_id", "");
        return keys;
    }

    // One row of the table: the event as its factory builds it, and the name and full context
    // expected at the client.
    struct AnalyticsCase
    {
        // Printed with a failed check, since the loop would otherwise not tell which row it was
        // on.
        const char* what;
        AnalyticsEvent event;
        const char* name;
        Context context;
    };
}

TEST_F(LinuxGameTest, EveryEventReachesTheClientWithItsKeysAndDefaults)
{
    using PondleTest::withDefaults;
    // The factories run while this table is filled and nothing is sent until the loop. The rows
    // also fix how optional arguments behave: a page without a pack has no context key at all,
    // while the reward prompt carries type and message even though they are empty. Numbers arrive
    // as text, so level 4 becomes "4", 12.5f becomes "12.5", and pack "Bonus" with level 2 becomes
    // the location "Bonus-2".
    const PondleTest::AnalyticsCase cases[] = {
        {"boot screen", AnalyticsEvents::anonymousPageView("screen_loading"), "page_view",
         withDefaults({{"location", "screen_loading"}, {"player_id", "NULL"}})},
        {"plain page", AnalyticsEvents::pageView("screen_credits"), "page_view",
         withDefaults({{"location", "screen_credits"}})},
        {"page of a pack", AnalyticsEvents::pageView("screen_levelselect_sandbox", "Pondle Episode 2"), "page_view",
         withDefaults({{"location", "screen_levelselect_sandbox"}, {"context", "Pondle Episode 2"}})},
        {"navigation", AnalyticsEvents::navigationAction("pause", "screen_game", "screen_pause"), "navigation_action",
         withDefaults({{"button_pressed", "pause"}, {"from_location", "screen_game"}, {"to_location", "screen_pause"}})},
        {"navigation with pack", AnalyticsEvents::navigationAction("levels", "screen_pause", "screen_levelselect_sandbox", "Bonus"),
         "navigation_action",
         withDefaults({{"button_pressed", "levels"}, {"from_location", "screen_pause"},
                       {"to_location", "screen_levelselect_sandbox"}, {"context", "Bonus"}})},
        {"navigation nowhere", AnalyticsEvents::navigationAction("tristar_tweet", "screen_level_select"), "navigation_action",
         withDefaults({{"button_pressed", "tristar_tweet"}, {"from_location", "screen_level_select"}})},
        {"first level started", AnalyticsEvents::levelAction("game_start", "Secret", 1), "game_action",
         withDefaults({{"action", "game_start"}, {"context", "Secret"}, {"level", "1"}})},
        {"level lost", AnalyticsEvents::levelAction("fail", "Bonus", 4, "hot_ooze"), "game_action",
         withDefaults({{"action", "fail"}, {"context", "Bonus"}, {"level", "4"}, {"type", "hot_ooze"}})},
        {"level won", AnalyticsEvents::levelSuccess("Bonus", 4, 3), "game_action",
         withDefaults({{"action", "success"}, {"context", "Bonus"}, {"level", "4"}, {"type", "3"}})},
        {"setting", AnalyticsEvents::gameAction("settings", "change", "music_off"), "game_action",
         withDefaults({{"action", "change"}, {"context", "settings"}, {"type", "music_off"}})},
        {"demo download", AnalyticsEvents::gameAction("vudad_demo", "download_assets"), "game_action",
         withDefaults({{"action", "download_assets"}, {"context", "vudad_demo"}})},
        {"achievement", AnalyticsEvents::achievementUnlocked("DIGGER"), "game_action",
         withDefaults({{"action", "unlocked"}, {"context", "achievement"}, {"type", "DIGGER"}})},
        {"reward prompt", AnalyticsEvents::rewardPrompt("level_play_cancel"), "game_action",
         withDefaults({{"action", "level_play_cancel"}, {"context", "reward"}, {"type", ""}, {"Event", "game_action"},
                       {"message", ""}})},
        {"weekly download failed", AnalyticsEvents::levelOfTheWeekDownloadFailure("lotw_12"), "game_action",
         withDefaults({{"action", "download_failure"}, {"context", "vant_lotw"}, {"player_id", "NULL"},
                       {"message", "lotw_12"}})},
        {"results timing", AnalyticsEvents::levelTiming("Bonus", 2, 12.5f), "timing",
         withDefaults({{"location", "Bonus-2"}, {"elapsed_time", "12.5"}})},
        {"gift prompt", AnalyticsEvents::miscEvent("GiftApp", Kelvane::Property(1)), "MiscEvent",
         withDefaults({{"GiftApp", "1"}})},
        {"rate prompt declined", AnalyticsEvents::miscEvent("RatePrompt", Kelvane::Property("LP_ARTIST")), "MiscEvent",
         withDefaults({{"RatePrompt", "LP_ARTIST"}})},
    };
    for (const auto& c : cases)
    {
        // Without this the events of earlier rows would pile up, and both the count of one and
        // events[0] would be wrong from the second row on.
        game.getAnalytics().clearCapture();
        // send is given no game, yet the event has to turn up in the analytics of the fixture's
        // game.
        AnalyticsEvents::send(c.event);
        const auto& events = game.getAnalytics().capturedEvents();
        // A failed ASSERT leaves the whole test, which keeps events[0] from being read on an empty
        // list but also skips the remaining rows. The two checks below let the loop go on.
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].name, c.name) << c.what;
        // The maps are compared whole, so a key too many fails just as a missing or different one
        // does. A new default key therefore has to be added to withDefaults as well.
        EXPECT_EQ(events[0].context, c.context) << c.what;
    }
}

// This goes past the catalogue and calls the game directly, showing that the defaults are filled
// in by the game's own sending and only where the caller left a key out.
TEST_F(LinuxGameTest, AnEventSettingThePlayerReplacesTheEmptyDefault)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("player_id", Kelvane::Property("x"));
    // An integer on purpose: the client's context holds only strings, so 7 has to come out as "7".
    properties.setValueForKey("device_id", Kelvane::Property(7));
    game.sendAnalyticsEvent("page_view", properties);
    const auto& events = game.getAnalytics().capturedEvents();
    ASSERT_EQ(events.size(), 1u);
    // The extra parentheses are needed because the preprocessor does not group by braces and would
    // split the map at its commas into several macro arguments.
    EXPECT_EQ(events[0].context, (PondleTest::Context{{"device_id", "7"}, {"player_id", "x"}}));
}

TEST_F(LinuxGameTest, EventsAreAppendedToTheRecordFolderAsJsonLines)
{
    AnalyticsEvents::send(AnalyticsEvents::pageView("screen_settings"));
    AnalyticsEvents::send(AnalyticsEvents::pageView("screen_credits"));
    // The game is still running when the file is read, so each event must have reached the disk by
    // the time send returns, not when the game shuts down.
    std::ifstream file(records.file(Pondle::PondleGame_Linux::ANALYTICS_RECORD_FILE));
    std::string first, second, third;
    std::getline(file, first);
    std::getline(file, second);
    // Exactly two lines: after the second line's newline nothing is left, so a third read fails.
    EXPECT_FALSE(std::getline(file, third));
    // An exact text comparison, so it also fixes the layout: no spaces, and keys in alphabetical
    // order at both levels, context before event.
    EXPECT_EQ(first, "{\"context\":{\"device_id\":\"\",\"location\":\"screen_settings\",\"player_id\":\"\"},"
                     "\"event\":\"page_view\"}");
    // The first line has settled the format; this only shows that the second event was appended
    // after it instead of replacing it.
    EXPECT_NE(second.find("screen_credits"), std::string::npos);
}
