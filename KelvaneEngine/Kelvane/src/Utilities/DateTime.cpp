#include <Kelvane/Utilities/DateTime.h>

#include <ctime>

namespace Kelvane
{
    long DateTime::getCurrentUnixLocalTime()
    {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        if (!gmtime_r(&now, &utc))
            return static_cast<long>(now);
        // mktime reads the UTC fields as local time; the difference is the zone's offset from UTC.
        const std::time_t utcAsLocal = std::mktime(&utc);
        if (utcAsLocal == static_cast<std::time_t>(-1))
            return static_cast<long>(now);
        return static_cast<long>(now) + (static_cast<long>(now) - static_cast<long>(utcAsLocal));
    }

    bool DateTime::hasDatePassedUnixTime(long unixTime)
    {
        return unixTime < getCurrentUnixLocalTime();
    }
}
