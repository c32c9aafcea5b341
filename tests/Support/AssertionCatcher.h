#pragma once

#include <functional>
#include <string>

namespace PondleTest
{
    /// Runs `body` with an assertion handler that ends it at the first failed engine assertion, and returns that
    /// assertion's text ("Assertion failed: (...) ..."); empty when every assertion held. The handler that was
    /// installed before is put back. What `body` had built when the assertion failed may be left half done.
    std::string assertionFailedDuring(const std::function<void()>& body);
}
