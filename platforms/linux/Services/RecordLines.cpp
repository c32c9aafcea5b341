/*
 * Appends JSON objects to a file one per line, and finds free names for files kept beside it.
 */
#include <Pondle/Platform/Services/RecordLines.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    bool RecordLines::append(const std::string& path, const nlohmann::json& line, const char* channel,
                             const std::string& what)
    {
        // If the file cannot be opened, the stream is already in a failed state, so the write
        // below fails too and the error is logged.
        std::ofstream file(path, std::ios::app | std::ios::binary);
        // A text that is not UTF-8 should not cost the whole line.
        if (file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n')
            return true;
        Kelvane::Logger::printf(channel, Kelvane::Logger::ERROR, "cannot append %s to %s\n", what.c_str(), path.c_str());
        return false;
    }

    std::string RecordLines::unusedPath(const std::string& stem, const std::string& extension)
    {
        std::error_code error;
        std::string path = stem + extension;
        // With "a.png" and "a-1.png" present, the result is "a-2.png". Nothing is created here, so
        // write the file before asking for another name. An error while checking counts as free
        // and ends the loop.
        for (int copy = 1; std::filesystem::exists(path, error); ++copy)
            path = stem + "-" + std::to_string(copy) + extension;
        return path;
    }
}
