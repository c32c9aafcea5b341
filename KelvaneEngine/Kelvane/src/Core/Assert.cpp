#include <Kelvane/Core/Assert.h>

#include <cstdio>
#include <cstdlib>

namespace Kelvane
{
    void assertionFailed(const char* expression, const char* message, const char* file, int line,
                         const char* function)
    {
        if (message)
            std::fprintf(stderr, "Assertion failed: (%s), %s, function %s, file %s, line %d.\n", expression, message,
                         function, file, line);
        else
            std::fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %d.\n", expression, function,
                         file, line);
        std::fflush(stderr);
        std::abort();
    }
}
