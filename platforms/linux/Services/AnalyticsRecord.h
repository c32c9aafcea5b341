#pragma once

#include <map>
#include <string>
#include <vector>

namespace Pondle
{
    /// The analytics client of this platform: every event becomes one JSON line {"event": name, "context":
    /// {key: text}} appended to a file, and, while capturing, a copy in memory. Nothing leaves the machine.
    /// Main thread only.
    class AnalyticsRecord
    {
    public:
        /// One recorded event.
        struct Event
        {
            std::string name;
            std::map<std::string, std::string> context;
        };

        /// The name recorded for an event without one.
        static const char* const NO_SCOPE;

        /// Appends to `path` from now on; an empty path records to no file.
        void setFile(const std::string& path);
        /// Keeps a copy of each event in memory from now on (or stops); off at start.
        void setCapturing(bool capturing);
        /// Records one event (and captures it when capturing); a file that cannot be written is logged.
        void logEvent(const std::string& name, const std::map<std::string, std::string>& context);
        /// The events recorded while capturing, oldest first.
        const std::vector<Event>& capturedEvents() const { return mCaptured; }
        /// Forgets the captured events.
        void clearCapture() { mCaptured.clear(); }

    private:
        std::string mPath;
        bool mCapturing = false;
        std::vector<Event> mCaptured;
    };
}
