#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Pondle
{
    /// The shell's local records (analytics events, social posts, pages) keep one JSON object per line in a file
    /// that only grows, so a reader sees every entry in the order it was made; files an entry names (a shared
    /// picture, a saved image) lie beside it.
    namespace RecordLines
    {
        /// Appends `line` to the file at `path` (made when missing); texts that are not UTF-8 are written with
        /// replacement characters. False, logged on `channel` with `what`, when the file could not be written.
        bool append(const std::string& path, const nlohmann::json& line, const char* channel, const std::string& what);
        /// A path for a new file kept beside a record: `stem` + `extension` when no such file exists, else the
        /// first of `stem` + "-1", "-2", ... + `extension` that is free, so nothing kept earlier is overwritten.
        std::string unusedPath(const std::string& stem, const std::string& extension);
    }
}
