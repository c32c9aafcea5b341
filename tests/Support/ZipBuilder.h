#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PondleTest
{
    /// One entry of a generated archive: its stored name and its bytes.
    typedef std::pair<std::string, std::string> ZipEntry;

    /// Writes a zip archive at `path` with the entries in the given order, deflated or stored.
    /// False when minizip refused anything.
    bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries, bool deflate = true);

    /// Writes an archive made on a Unix system whose one entry `name` is a symbolic link to `target`.
    bool writeZipWithSymlink(const std::string& path, const std::string& name, const std::string& target);

    /// Rewrites the uncompressed size that every local and central header of the archive claims, leaving the
    /// data alone: the archive then lies about its entries. False when the file cannot be patched.
    bool patchClaimedSizes(const std::string& path, uint32_t uncompressedSize);

    /// The whole file as bytes ("" when it cannot be read).
    std::string readFileBytes(const std::string& path);

    /// Replaces the file with `bytes`; false when it cannot be written.
    bool writeFileBytes(const std::string& path, const std::string& bytes);
}
