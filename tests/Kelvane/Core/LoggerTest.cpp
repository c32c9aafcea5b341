/*
 * Captures stderr to compare the logger's output character for character: channel in brackets,
 * severity name, colon, then the formatted message. The minimum severity is a static shared by the
 * whole program, so the fixture saves it before a test and restores it afterwards, and the tests
 * set the value they depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include <Kelvane/Core/Logger.h>

using Kelvane::Logger;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { mSavedMinimum = Logger::mMinimalSeverityToLog; }
    void TearDown() override { Logger::mMinimalSeverityToLog = mSavedMinimum; }

private:
    int mSavedMinimum = 0;
};

TEST_F(LoggerTest, WritesExactPrefixAndMessage)
{
    Logger::mMinimalSeverityToLog = 0;
    CaptureStderr();
    // The line feed is part of the message; the logger adds none.
    Logger::printf("Kelvane", Logger::DEBUG, "BroadcastManager::BroadcastManager()\n");
    Logger::printf("Kelvane-Sound", Logger::ERROR, "group %d of %s\n", 3, "sfx");
    EXPECT_EQ(GetCapturedStderr(),
              "[Kelvane] DEBUG:BroadcastManager::BroadcastManager()\n"
              "[Kelvane-Sound] ERROR:group 3 of sfx\n");
}

TEST_F(LoggerTest, EverySeverityNamePrinted)
{
    Logger::mMinimalSeverityToLog = 0;
    const char* names[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    // Severities 0 to 5 index the names in order, so reordering the enum breaks this test.
    for (int severity = 0; severity <= 5; ++severity)
    {
        CaptureStderr();
        Logger::printf("c", static_cast<Logger::Severity>(severity), "x");
        EXPECT_EQ(GetCapturedStderr(), std::string("[c] ") + names[severity] + ":x");
    }
}

TEST_F(LoggerTest, FiltersBelowMinimumAndNeverWritesProfile)
{
    // 5 is FATAL, the highest of the six names listed above; WARN is 3 and is dropped.
    Logger::mMinimalSeverityToLog = 5;
    CaptureStderr();
    Logger::printf("Kelvane", Logger::WARN, "dropped\n");
    Logger::printf("Kelvane", Logger::FATAL, "kept\n");
    EXPECT_EQ(GetCapturedStderr(), "[Kelvane] FATAL:kept\n");

    // PROFILE stays silent even at minimum 0, where the other severities are written.
    for (int minimum = 0; minimum <= 6; ++minimum)
    {
        Logger::mMinimalSeverityToLog = minimum;
        CaptureStderr();
        Logger::printf("Kelvane", Logger::PROFILE, "never\n");
        EXPECT_EQ(GetCapturedStderr(), "");
    }
}

TEST_F(LoggerTest, MissingLineFeedRunsIntoNextPrefix)
{
    Logger::mMinimalSeverityToLog = 0;
    CaptureStderr();
    Logger::printf("A", Logger::INFO, "one");
    Logger::printf("B", Logger::INFO, "two\n");
    EXPECT_EQ(GetCapturedStderr(), "[A] INFO:one[B] INFO:two\n");
}

TEST_F(LoggerTest, FilteredUnknownSeverityIsHarmless)
{
    // With the minimum at 5, -1 is filtered out before its missing name can matter.
    Logger::mMinimalSeverityToLog = 5;
    CaptureStderr();
    Logger::printf("Kelvane", static_cast<Logger::Severity>(-1), "below the minimum\n");
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(LoggerDeathTest, UnknownSeverityIsProgrammingError)
{
    // Minimum 0 lets 7 past the filter, so the check for unknown severities is reached.
    Logger::mMinimalSeverityToLog = 0;
    EXPECT_DEATH(Logger::printf("Kelvane", static_cast<Logger::Severity>(7), "x\n"), "Unknown severity");
}
