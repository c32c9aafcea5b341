/*
 * Turns clock readings into what the hub shows and counts: a countdown's text key with its number,
 * and whether a daily streak is kept, extended or restarted. The current time goes through one
 * replaceable function, so localDate follows a replaced clock too. The countdown and streak rules
 * read no clock themselves; they work on the values passed in, and the streak rule expects dates
 * and days in the form localDate writes.
 */
#include <Pondle/Screens/Menus/HubCalendar.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Pondle
{
    namespace
    {
        const int kHour = 3600;
        const int kDay = 86400;
        const int kHalfDay = 43200;
        const int kWeek = 604800;
        const int kNewLevelThreshold = 432000; // five days

        std::function<std::time_t()>& clock()
        {
            static std::function<std::time_t()> instance;
            return instance;
        }

        int roundedUp(int seconds, int unit)
        {
            // Adding unit - 1 before the division rounds up: 3601 seconds in hours is 7200 / 3600
            // = 2, while 0 stays 0.
            return (seconds + unit - 1) / unit;
        }

        struct Date
        {
            int month = 0;
            int day = 0;
            int year = 0;
        };

        bool parseDate(const std::string& text, Date& date)
        {
            char extra = 0;
            // A fourth converted field means that text follows the year, so only a result of
            // exactly 3 passes.
            return std::sscanf(text.c_str(), "%d/%d/%d%c", &date.month, &date.day, &date.year, &extra) == 3;
        }

        bool parseDay(const std::string& text, int& day)
        {
            if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), ::isdigit))
                return false;
            day = std::atoi(text.c_str());
            return true;
        }
    }

    std::time_t HubCalendar::now()
    {
        return clock() ? clock()() : std::time(nullptr);
    }

    void HubCalendar::setClock(std::function<std::time_t()> replacement)
    {
        clock() = std::move(replacement);
    }

    void HubCalendar::localDate(std::string& date, std::string& dayOfYear)
    {
        const std::time_t seconds = now();
        std::tm local{};
        localtime_r(&seconds, &local);
        char buffer[16];
        std::strftime(buffer, sizeof(buffer), "%D", &local);
        date = buffer;
        std::strftime(buffer, sizeof(buffer), "%j", &local);
        dayOfYear = buffer;
    }

    HubCalendar::Countdown HubCalendar::countdown(int secondsLeft, bool played, int storyline)
    {
        const int seconds = std::min(std::max(secondsLeft, 0), kWeek);
        if (seconds >= kNewLevelThreshold && !played)
            return {storyline == 0 ? "NEW_FEATURED_LEVEL" : "NEW_LEVEL", 0};
        const bool hours = seconds < kHalfDay;
        // 43200 seconds already count as 1 day, while 43199 give 12 hours; 0 gives 0 hours with
        // the plural key.
        const int count = hours ? roundedUp(seconds, kHour) : roundedUp(seconds, kDay);
        const std::string unit = std::string(hours ? "HOUR" : "DAY") + (count == 1 ? "" : "S");
        return {played ? "NEW_LEVEL_IN_" + unit : unit + "_LEFT_TO_PLAY", count};
    }

    std::string HubCalendar::trimDay(const std::string& day)
    {
        const size_t first = day.find_first_not_of('0');
        // An empty string stays empty instead of becoming "0", so parseDay rejects it and the
        // streak restarts.
        return first == std::string::npos ? (day.empty() ? day : "0") : day.substr(first);
    }

    HubCalendar::DoseStep HubCalendar::dailyDoseStep(int count, const std::string& stamp, const std::string& today,
                                                     const std::string& day)
    {
        const size_t colon = stamp.find(':');
        if (colon == std::string::npos)
            return DOSE_RESTART;
        const std::string storedDate = stamp.substr(0, colon);
        int storedDay = 0;
        int todayDay = 0;
        if (!parseDay(trimDay(stamp.substr(colon + 1)), storedDay) || !parseDay(trimDay(day), todayDay))
            return DOSE_RESTART;
        const int difference = todayDay - storedDay;
        // From a count of 3 on, missed days no longer restart the streak: the same date and day
        // keeps it, and any other readable stamp adds.
        if (count >= 3)
            return difference == 0 && storedDate == today ? DOSE_KEEP : DOSE_ADD;
        if (difference == 1)
            return DOSE_ADD;
        if (difference >= 2)
            return DOSE_RESTART;
        if (difference == 0)
            return DOSE_KEEP;
        // Only a negative difference gets here, as when the year turns: 12/31/14 with day 365 to
        // 01/01/15 with day 1 gives -364, yet the days are consecutive.
        Date stored;
        Date now;
        const bool newYearsDay = parseDate(storedDate, stored) && parseDate(today, now) && now.year - stored.year == 1 &&
                                 now.month == 1 && now.day == 1 && stored.month == 12 && stored.day == 31;
        return newYearsDay ? DOSE_ADD : DOSE_RESTART;
    }
}
