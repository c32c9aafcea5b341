#include <Kelvane/Core/Assert.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Kelvane
{
    namespace
    {
        [[noreturn]] void writeAndAbort(const AssertionFailure& failure)
        {
            char text[1024];
            std::fprintf(stderr, "%s\n", formatAssertionFailure(failure, text, sizeof text));
            std::fflush(stderr);
            std::abort();
        }

        // Atomic: the loading thread and the audio threads may fail an assertion while a test installs a handler.
        std::atomic<AssertionHandler> sHandler{&writeAndAbort};
    }

    AssertionHandler setAssertionHandler(AssertionHandler handler)
    {
        return sHandler.exchange(handler ? handler : &writeAndAbort);
    }

    const char* formatAssertionFailure(const AssertionFailure& failure, char* buffer, unsigned long size)
    {
        if (failure.message)
            std::snprintf(buffer, size, "Assertion failed: (%s), %s, function %s, file %s, line %d.",
                          failure.expression, failure.message, failure.function, failure.file, failure.line);
        else
            std::snprintf(buffer, size, "Assertion failed: (%s), function %s, file %s, line %d.", failure.expression,
                          failure.function, failure.file, failure.line);
        return buffer;
    }

    void assertionFailed(const char* expression, const char* message, const char* file, int line,
                         const char* function)
    {
        const AssertionFailure failure{expression, message, file, line, function};
        sHandler.load()(failure);
        writeAndAbort(failure); // a handler that returned: the program cannot go on past a broken invariant
    }
}
