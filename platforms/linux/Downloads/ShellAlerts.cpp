/*
 * Keeps one alert at a time and hands the pressed button's index to its callback, once.
 */
#include <Pondle/Platform/Downloads/ShellAlerts.h>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    void ShellAlerts::show(Alert alert)
    {
        if (mShowing)
            answer(0);
        Kelvane::Logger::printf("Shell", Kelvane::Logger::INFO, "alert: %s: %s\n", alert.title.c_str(), alert.message.c_str());
        mCurrent = std::move(alert);
        mShowing = true;
    }

    void ShellAlerts::answer(int index)
    {
        if (!mShowing)
            return;
        mShowing = false;
        // The callback may show the next alert.
        std::function<void(int)> answered = std::move(mCurrent.answered);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        mCurrent.answered = nullptr;
        if (answered)
            answered(index);
    }
}
