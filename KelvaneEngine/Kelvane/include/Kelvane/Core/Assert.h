#pragma once

// Programming errors stop the program in every build type, with the failed condition's text on stderr.
// Ordinary failures never come here: they are return values and log lines.

namespace Kelvane
{
    /// What a failed assertion knows; every text lives for the program's duration.
    struct AssertionFailure
    {
        const char* expression;
        const char* message; ///< null when the assertion gave none
        const char* file;
        int line;
        const char* function;
    };

    /// Called with a failed assertion. The default writes the failure to stderr and aborts; a replacement (a
    /// test's, which throws to end the test) must not return: when it does, the program aborts.
    using AssertionHandler = void (*)(const AssertionFailure& failure);

    /// Installs `handler` (null puts the default back) and returns the one it replaces.
    AssertionHandler setAssertionHandler(AssertionHandler handler);

    /// "Assertion failed: (expression)" [", message"] and where, as the default handler writes it.
    const char* formatAssertionFailure(const AssertionFailure& failure, char* buffer, unsigned long size);

    /// Hands the failure to the installed handler; aborts when the handler returns.
    [[noreturn]] void assertionFailed(const char* expression, const char* message, const char* file, int line,
                                      const char* function);
}

#define KELVANE_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::Kelvane::assertionFailed(#expr, nullptr, __FILE__, __LINE__, __func__))

#define KELVANE_ASSERT_MSG(expr, message) \
    ((expr) ? static_cast<void>(0) : ::Kelvane::assertionFailed(#expr, message, __FILE__, __LINE__, __func__))
