/*
 * Turns a failed engine assertion into a C++ exception, so the rest of the tested code is skipped
 * and the assertion's text reaches the caller.
 */
#include "AssertionCatcher.h"

#include <Kelvane/Core/Assert.h>

namespace PondleTest
{
    namespace
    {
        struct FailedAssertion
        {
            std::string text;
        };

        void throwFailure(const Kelvane::AssertionFailure& failure)
        {
            char text[1024];
            // The text is copied into the exception's std::string, because the local buffer is
            // gone once the stack unwinds.
            throw FailedAssertion{Kelvane::formatAssertionFailure(failure, text, sizeof text)};
        }
    }

    std::string assertionFailedDuring(const std::function<void()>& body)
    {
        const Kelvane::AssertionHandler previous = Kelvane::setAssertionHandler(&throwFailure);
        std::string text;
        try
        {
            body();
        }
        catch (const FailedAssertion& failure)
        {
            text = failure.text;
        }
        Kelvane::setAssertionHandler(previous);
        return text;
    }
}
