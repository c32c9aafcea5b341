#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    /// One scripted event of a headless run.
    struct ScriptEvent
    {
        enum Kind
        {
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            ResignActive,
            EnterBackground,
            EnterForeground,
            BecomeActive,
            BackKey,
            MemoryWarning,
            Accelerometer,
            Terminate,
            WaitForPlayableLevel,
            AnswerAlert
        };

        /// The display refresh it happens before, from 0: counted from the program's first refresh, or from the
        /// refresh the last "playable" line before it ended on.
        long long frame = 0;
        Kind kind = TouchDown;
        long long touchId = 0;
        Kelvane::Vector2 position; ///< points in the view, origin at the top left
        float acceleration[3] = {0.0f, 0.0f, 0.0f}; ///< g
        int button = 0;       ///< the alert's button pressed, 0 its cancel button
        int line = 0;         ///< where the script says it
    };

    /// A script of touches and lifecycle events by display refresh, one event a line:
    ///   <frame> down|move|up|cancel <finger id> <x> <y>
    ///   <frame> accel <x> <y> <z>
    ///   <frame> resign|background|foreground|active|back|memory|quit
    ///   <frame> alert <button>      presses a button of the platform alert on show (0 its cancel button)
    ///   <frame> playable            waits for a level's first playable refresh (ScriptCursor)
    /// with "#" starting a comment. The frames after a "playable" line count from the refresh it ended on, from 0
    /// again; between two such lines frames must not go backwards. The script comes from outside: a bad line, a
    /// number that is not finite or out of range, or a script too large fails the whole script.
    class ShellScript
    {
    public:
        /// The largest script read, bytes, and the most events it may hold.
        static constexpr size_t MAXIMUM_BYTES = 1 << 20;
        static constexpr size_t MAXIMUM_EVENTS = 100000;
        /// The highest alert button a line may press.
        static constexpr int LAST_ALERT_BUTTON = 9;

        /// Reads `text`; false with `error` naming the line when it is not a script.
        bool parse(const std::string& text, std::string& error);
        /// Reads the file at `path`; false with `error` when it cannot be read or is not a script.
        bool load(const std::string& path, std::string& error);

        /// The events, in order.
        const std::vector<ScriptEvent>& getEvents() const { return mEvents; }

    private:
        bool _parseLine(const std::string& line, int number, std::string& error);

        std::vector<ScriptEvent> mEvents;
    };
}
