#pragma once

#include <cstddef>
#include <string>

namespace Kelvane
{
    /// Plain file-system helpers.
    class FileHelper
    {
    public:
        /// True when the file system can describe the path (a file or a folder).
        static bool fileExists(const std::string& path);
        /// True when removing the file succeeded.
        static bool deleteFile(const std::string& path);
        /// Byte copy of `source` to `destination`. The copy is written beside the destination and renamed into
        /// place, so a failed copy leaves the destination as it was. True when the whole copy is in place.
        static bool copyFile(const std::string& source, const std::string& destination);
        /// Writes `size` bytes to `path` beside it and renames them into place, so a failed write leaves what was
        /// there before; makes the missing folders of the path first. False when the file could not be written
        /// completely.
        static bool writeFile(const std::string& path, const void* bytes, size_t size);
        /// Writes the folder entry of `path` to disk, so that a rename into that folder survives a power cut.
        static void syncFolderOf(const std::string& path);
        /// Writes the contents of the file at `path` to disk.
        static void syncFile(const std::string& path);
    };
}
