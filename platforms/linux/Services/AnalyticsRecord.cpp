/*
 * Turns each analytics event into a JSON line in a file, a copy in memory, or both: logEvent
 * builds one Event and hands it to the destinations that setFile and setCapturing have switched
 * on.
 */
#include <Pondle/Platform/Services/AnalyticsRecord.h>

#include <nlohmann/json.hpp>

#include <Pondle/Platform/Services/RecordLines.h>

namespace Pondle
{
    const char* const AnalyticsRecord::NO_SCOPE = "nil_scope";

    void AnalyticsRecord::setFile(const std::string& path)
    {
        mPath = path;
    }

    void AnalyticsRecord::setCapturing(bool capturing)
    {
        mCapturing = capturing;
    }

    void AnalyticsRecord::logEvent(const std::string& name, const std::map<std::string, std::string>& context)
    {
        Event event{name.empty() ? std::string(NO_SCOPE) : name, context};
        if (!mPath.empty())
            RecordLines::append(mPath, {{"event", event.name}, {"context", event.context}}, "Analytics",
                                "event " + event.name);
        // Comes after the file line because the move empties the event.
        if (mCapturing)
            mCaptured.push_back(std::move(event));
    }
}
