#pragma once

// Programming errors stop the program in every build type, with the failed condition's text on stderr.
// Ordinary failures never come here: they are return values and log lines.

namespace Kelvane
{
    /// Writes "Assertion failed: (expression)" [", message"] and where, to stderr, then aborts.
    [[noreturn]] void assertionFailed(const char* expression, const char* message, const char* file, int line,
                                      const char* function);
}

#define KELVANE_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::Kelvane::assertionFailed(#expr, nullptr, __FILE__, __LINE__, __func__))

#define KELVANE_ASSERT_MSG(expr, message) \
    ((expr) ? static_cast<void>(0) : ::Kelvane::assertionFailed(#expr, message, __FILE__, __LINE__, __func__))
