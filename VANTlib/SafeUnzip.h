#pragma once

#include <cstdint>
#include <string>

namespace VANT
{
    /// Unpacks a downloaded zip archive into `folder` (made as needed), refusing the whole archive when an
    /// entry could land outside the folder (an absolute name, a ".." step, once backslashes count as slashes),
    /// is a link, or when the archive inflates past `maxTotalBytes` or lies about an entry's size or checksum.
    /// Files keep their entries' modification times. False, with the reason in `failure`, when anything was
    /// refused or could not be written; the caller removes what was unpacked.
    bool unpackArchive(const std::string& archivePath, const std::string& folder, std::uint64_t maxTotalBytes,
                       std::string& failure);
}
