#pragma once

#include <cstddef>
#include <string>

namespace VANT
{
    /// The whole file at `path`; false when it cannot be read or is larger than `maxBytes` (the files the
    /// clients keep are small, and a huge one is not theirs).
    bool readFileBounded(const std::string& path, std::size_t maxBytes, std::string& out);
    /// Writes `length` bytes to `path` through a temporary file renamed into place, so a failed write leaves
    /// the old file as it was; false when anything failed (the temporary file is removed).
    bool writeFileAtomically(const std::string& path, const char* bytes, std::size_t length);
}
