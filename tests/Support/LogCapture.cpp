/*
 * Collects what a callback writes to stderr by changing the logger's severity threshold and
 * starting GoogleTest's capture around the call.
 */
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <Kelvane/Core/Logger.h>

namespace PondleTest
{
    std::string loggedDuring(const std::function<void()>& body)
    {
        const int previous = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::VERBOSE;
        // GoogleTest holds one stderr capture at a time, so `body` must not call loggedDuring()
        // itself.
        testing::internal::CaptureStderr();
        body();
        std::string text = testing::internal::GetCapturedStderr();
        Kelvane::Logger::mMinimalSeverityToLog = previous;
        return text;
    }
}
