#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <Kelvane/Utilities/DateTime.h>

using Kelvane::DateTime;

namespace
{
    // Switches the process's time zone for one test and restores it afterwards.
    class ScopedTimeZone
    {
    public:
        explicit ScopedTimeZone(const char* zone)
        {
            const char* old = std::getenv("TZ");
            mHadOld = old != nullptr;
            if (mHadOld)
                mOld = old;
            setenv("TZ", zone, 1);
            tzset();
        }
        ~ScopedTimeZone()
        {
            if (mHadOld)
                setenv("TZ", mOld.c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }

    private:
        bool mHadOld = false;
        std::string mOld;
    };
}

TEST(DateTimeTest, LocalTimeIsShiftedByZoneOffset)
{
    struct Case
    {
        const char* zone;
        long offset;
    };
    // POSIX zone strings count west positive: "XXX-2" is two hours east of UTC.
    const Case cases[] = {{"UTC0", 0}, {"XXX-2", 7200}, {"YYY+5:30", -19800}};
    for (const Case& c : cases)
    {
        ScopedTimeZone zone(c.zone);
        const long before = static_cast<long>(std::time(nullptr));
        const long local = DateTime::getCurrentUnixLocalTime();
        const long after = static_cast<long>(std::time(nullptr));
        EXPECT_GE(local, before + c.offset) << c.zone;
        EXPECT_LE(local, after + c.offset) << c.zone;
    }
}

TEST(DateTimeTest, DeadlinePassedOnlyWhenEarlier)
{
    ScopedTimeZone zone("XXX-2");
    const long now = DateTime::getCurrentUnixLocalTime();
    EXPECT_TRUE(DateTime::hasDatePassedUnixTime(now - 10));
    EXPECT_FALSE(DateTime::hasDatePassedUnixTime(now + 3600));
    // A deadline in UTC terms only one hour ahead has already passed in a zone two hours east.
    EXPECT_TRUE(DateTime::hasDatePassedUnixTime(static_cast<long>(std::time(nullptr)) + 3600));
}
