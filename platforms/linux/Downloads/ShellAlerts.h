#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Pondle
{
    /// The platform's alerts: a title, a message and buttons, and a callback told the index of the button
    /// pressed (0 the cancel button). The desktop has no alert of its own, so the shell keeps the one alert
    /// on show here and whoever shows the player it (a window's dialog, a script, a test) answers it. Main
    /// thread only.
    class ShellAlerts
    {
    public:
        struct Alert
        {
            std::string title;
            std::string message;
            std::vector<std::string> buttons;
            std::function<void(int)> answered; ///< empty for an alert that only informs
        };

        /// Shows `alert`; one shown before and not answered is dismissed with its cancel button first.
        void show(Alert alert);
        /// Whether an alert is on show.
        bool isShowing() const { return mShowing; }
        const Alert& current() const { return mCurrent; }
        /// Presses button `index` of the alert on show; nothing when none is.
        void answer(int index);

    private:
        Alert mCurrent;
        bool mShowing = false;
    };
}
