#pragma once

#include <functional>
#include <string>

namespace PondleTest
{
    /// Runs `body` with every severity let through and stderr captured; returns what the logger wrote meanwhile.
    /// The logger's minimal severity is restored afterwards.
    std::string loggedDuring(const std::function<void()>& body);
}
