// The hub's countdown choice, its number formatter and the daily-dose streak rule, as tables.
#include <Pondle/Core/TextTableFormat.h>
#include <Pondle/Screens/Menus/HubCalendar.h>

#include <gtest/gtest.h>

using Pondle::HubCalendar;

namespace PondleTest
{
    struct CountdownCase
    {
        int seconds;
        bool played;
        int storyline;
        const char* key;
        int count;
    };

    // Time is rounded up: 3601 s is 2 hours and 86401 s is 2 days. Hours give way to days at 43200
    // s, and a count of 1 takes the singular key. From 432000 s an unplayed level gets a text
    // without a number, while a played one counts days up to 7, so 864000 s (10 days) still gives
    // 7.
    TEST(HubCalendarCountdown, PicksKeyAndCountByRemainingTime)
    {
        const CountdownCase cases[] = {
            {0, false, 0, "HOURS_LEFT_TO_PLAY", 0},       {-5, true, 0, "NEW_LEVEL_IN_HOURS", 0},
            {3600, false, 0, "HOUR_LEFT_TO_PLAY", 1},     {3601, false, 0, "HOURS_LEFT_TO_PLAY", 2},
            {43199, true, 0, "NEW_LEVEL_IN_HOURS", 12},   {43200, false, 0, "DAY_LEFT_TO_PLAY", 1},
            {86401, false, 0, "DAYS_LEFT_TO_PLAY", 2},    {431999, false, 0, "DAYS_LEFT_TO_PLAY", 5},
            {432000, false, 0, "NEW_FEATURED_LEVEL", 0},  {432000, false, 3, "NEW_LEVEL", 0},
            {432000, true, 0, "NEW_LEVEL_IN_DAYS", 5},    {864000, true, 0, "NEW_LEVEL_IN_DAYS", 7},
        };
        for (const CountdownCase& c : cases)
        {
            const HubCalendar::Countdown got = HubCalendar::countdown(c.seconds, c.played, c.storyline);
            EXPECT_EQ(c.key, got.key) << c.seconds << " s, played " << c.played;
            // False only for a plain NEW_LEVEL key, whose count is not compared.
            // NEW_FEATURED_LEVEL differs within the first nine characters, so its 0 is checked.
            const bool counted = got.key.compare(0, 9, "NEW_LEVEL") != 0 || got.key.find("_IN_") != std::string::npos;
            if (counted)
            {
                EXPECT_EQ(c.count, got.count) << c.seconds << " s";
            }
        }
    }

    TEST(HubCalendarCountdown, FillsOnlyTheOneNumber)
    {
        EXPECT_EQ("3 days left", Pondle::TextTableFormat::fillNumber("%d days left", 3));
        EXPECT_EQ("100%% in 2 %s", Pondle::TextTableFormat::fillNumber("100%% in %d %s", 2));
        EXPECT_EQ("no number %s", Pondle::TextTableFormat::fillNumber("no number %s", 4));
    }

    // The stamp is the last dose's date and day of the year, joined by a colon.
    struct DoseCase
    {
        int count;
        const char* stamp;
        const char* today;
        const char* day;
        HubCalendar::DoseStep step;
    };

    // The same day keeps the streak, the next day adds to it, and a gap restarts it, also across
    // New Year: 364 to 001 skips day 365. At a count of 3 a gap no longer matters, so day 60 to
    // day 110 still adds.
    TEST(HubCalendarDailyDose, GrowsOnlyOnTheNextDay)
    {
        const DoseCase cases[] = {
            {1, "12/30/14:364", "12/31/14", "365", HubCalendar::DOSE_ADD},
            {2, "12/31/14:365", "01/01/15", "001", HubCalendar::DOSE_ADD},
            {1, "12/30/14:364", "01/01/15", "001", HubCalendar::DOSE_RESTART},
            {1, "02/27/15:058", "03/01/15", "060", HubCalendar::DOSE_RESTART},
            {1, "03/01/15:60", "03/01/15", "060", HubCalendar::DOSE_KEEP},
            {3, "03/01/15:60", "04/20/15", "110", HubCalendar::DOSE_ADD},
            {3, "03/01/15:60", "03/01/15", "060", HubCalendar::DOSE_KEEP},
            {1, "no colon", "03/01/15", "060", HubCalendar::DOSE_RESTART},
        };
        for (const DoseCase& c : cases)
            EXPECT_EQ(c.step, HubCalendar::dailyDoseStep(c.count, c.stamp, c.today, c.day)) << c.stamp << " -> " << c.today;
        // Stamps may hold "60" where today's day is "060", so leading zeros must go before the two
        // are compared.
        EXPECT_EQ("1", HubCalendar::trimDay("001"));
    }

    TEST(HubCalendarClock, TestsCanSetTheClock)
    {
        HubCalendar::setClock([] { return std::time_t(86400 * 365); });
        EXPECT_EQ(std::time_t(86400 * 365), HubCalendar::now());
        // An empty clock brings back the system time. Without this the fixed time would stay set
        // for later tests.
        HubCalendar::setClock({});
        EXPECT_GT(HubCalendar::now(), std::time_t(86400 * 365 * 40));
    }
}
