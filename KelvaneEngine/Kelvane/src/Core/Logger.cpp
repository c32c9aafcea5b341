/*
 * Writes printf-style messages to stderr, each prefixed with its category and severity name, after
 * dropping those below a shared threshold.
 */
#include <Kelvane/Core/Logger.h>

#include <cstdarg>
#include <cstdio>

#include <Kelvane/Core/Assert.h>

namespace Kelvane
{
    // 0 is the index of VERBOSE, so by default the threshold holds back none of the six named
    // severities.
    int Logger::mMinimalSeverityToLog = 0;

    const char* Logger::severityToString(int severity)
    {
        static const char* const names[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
        const int idx = severity;
        KELVANE_ASSERT_MSG(0 <= idx && idx <= 5, "Unknown severity");
        return names[idx];
    }

    void Logger::printf(const char* category, Severity severity, const char* format, ...)
    {
        // The filter comes first so a suppressed line costs no formatting.
        if (static_cast<int>(severity) < mMinimalSeverityToLog || static_cast<int>(severity) == PROFILE)
            return;
        const char* name = severityToString(static_cast<int>(severity));

        std::fprintf(stderr, "[%s] %s:", category ? category : "", name);
        va_list args;
        va_start(args, format);
        // No newline is added, so the format has to bring its own.
        std::vfprintf(stderr, format, args);
        va_end(args);
    }
}
