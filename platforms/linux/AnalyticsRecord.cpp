/*
 * Records analytics events locally: each one becomes a JSON object on a line of its own in a file,
 * is kept in memory, or both, depending on what setFile and setCapturing last set.
 */
#include <Pondle/Platform/AnalyticsRecord.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>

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

    // An empty path skips the file, and an empty name is recorded as NO_SCOPE in both places.
    void AnalyticsRecord::logEvent(const std::string& name, const std::map<std::string, std::string>& context)
    {
        Event event{name.empty() ? std::string(NO_SCOPE) : name, context};
        if (!mPath.empty())
        {
            nlohmann::json line = {{"event", event.name}, {"context", event.context}};
            std::ofstream file(mPath, std::ios::app | std::ios::binary);
            // Texts that are not UTF-8 are written with replacement characters rather than failing the line.
            if (!(file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'))
                Kelvane::Logger::printf("Analytics", Kelvane::Logger::ERROR, "cannot append event %s to %s\n",
                                        event.name.c_str(), mPath.c_str());
        }
        // Moving comes last because the file line and its error message still read the event.
        if (mCapturing)
            mCaptured.push_back(std::move(event));
    }
}
