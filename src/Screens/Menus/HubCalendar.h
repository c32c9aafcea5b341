#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace Pondle
{
    /// The hub's dates: a clock tests can set, the level-of-the-week countdown text choice and the daily-dose
    /// streak rule. Static; main thread only.
    class HubCalendar
    {
    public:
        HubCalendar() = delete;

        /// The text key of a countdown and the number it shows.
        struct Countdown
        {
            std::string key;
            int count;
        };
        /// What a daily-dose check does with the streak.
        enum DoseStep
        {
            DOSE_KEEP = 0,    ///< the same day again: nothing
            DOSE_ADD = 1,     ///< the next day: one more day
            DOSE_RESTART = 2  ///< a day was missed (or no stamp): the streak starts again at 1
        };

        /// Seconds since the epoch; time() unless a test clock is set.
        static std::time_t now();
        /// Replaces the clock; an empty function brings back time().
        static void setClock(std::function<std::time_t()> clock);
        /// Today in local time: `date` as "%D" (12/31/14) and `dayOfYear` as "%j" (001 to 366).
        static void localDate(std::string& date, std::string& dayOfYear);

        /// The countdown for `secondsLeft` (negative counts as 0, more than seven days as seven), whether the level
        /// was `played`, and its storyline (0: the featured level); five days or more before an unplayed level
        /// gives the "new level" key.
        static Countdown countdown(int secondsLeft, bool played, int storyline);

        /// The streak step for a stored `count` and `stamp` ("date:day") on `today` (day of year `day`): a
        /// streak of three or more still grows only on a new day.
        static DoseStep dailyDoseStep(int count, const std::string& stamp, const std::string& today,
                                      const std::string& day);
        /// `day` without its leading zeros ("001" gives "1"; "000" gives "0").
        static std::string trimDay(const std::string& day);
    };
}
