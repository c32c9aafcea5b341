#pragma once

namespace Kelvane
{
    /// The one logging facade: writes "[category] SEVERITY:" and the formatted message to stderr when the
    /// severity reaches mMinimalSeverityToLog. Messages bring their own line feed.
    class Logger
    {
    public:
        enum Severity : int
        {
            VERBOSE = 0,
            DEBUG = 1,
            INFO = 2,
            WARN = 3,
            ERROR = 4,
            FATAL = 5,
            PROFILE = 6 // never written
        };

        /// Lowest severity written; 0 at start, the platform shell raises it to FATAL.
        static int mMinimalSeverityToLog;

        /// Formats with printf conventions; nothing is written below the minimum or for PROFILE.
        static void printf(const char* category, Severity severity, const char* format, ...)
#if defined(__GNUC__)
            __attribute__((format(printf, 3, 4)))
#endif
            ;

        /// The printed name of a severity 0..5; any other value is a programming error.
        static const char* severityToString(int severity);
    };
}
