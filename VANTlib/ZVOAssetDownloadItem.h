#pragma once

#include <cstdint>
#include <string>

#include <Kelvane/Core/PropertyList.h>

namespace VANT
{
    /// What one asset download fetches; fixed once made.
    struct ZVOAssetDownloadItem
    {
        /// An item without a size test.
        ZVOAssetDownloadItem(const std::string& source, const std::string& destination, bool archive, bool extract,
                             const Kelvane::PropertyList& info);
        ZVOAssetDownloadItem(const std::string& source, const std::string& destination, bool archive, bool extract,
                             bool sizeCheck, std::uint64_t expectedSize, const Kelvane::PropertyList& info,
                             const std::string& sha256 = std::string());

        /// The item for logs.
        std::string description() const;
        /// The path the body is written to until it passed its checks: beside the destination, so that a
        /// failed download leaves what is installed there alone.
        std::string downloadPath() const;
        /// The largest body the download takes: the expected size where the size is checked, else 0 (any).
        std::uint64_t largestBody() const;

        const std::string sourceURL;
        const std::string destinationURL; ///< a path (or file URL) inside the manager's home folder
        const bool isArchive;
        const bool doExtractToSubdirectory;
        const Kelvane::PropertyList userInfo;
        const bool checkFileSize;
        const std::uint64_t expectedFileSize; ///< 0: no size test
        const std::string expectedSHA256;     ///< hexadecimal; empty: no digest test
    };
}
