#pragma once

#include <cstdint>
#include <string>

namespace VANT
{
    enum ZVOAssetDeploymentType
    {
        AssetTypeEmbedded = 0,
        AssetTypeRequired = 1,
        AssetTypeOptional = 2,
        AssetTypePremium = 3
    };

    /// The name of a deployment type, or "Invalid ZVOAssetDeploymentType: <n>".
    std::string deploymentTypeName(int type);
    /// The decimal value of a version text: its leading decimal number, 0 when it has none.
    float versionValue(const std::string& version);

    /// One entry of an asset catalogue. Texts that were never given stay empty and are written nowhere.
    struct ZVOAsset
    {
        int deploymentType = AssetTypeRequired;
        std::string assetName;
        std::string assetFileName;     ///< one path component inside the manager's home folder
        std::string userAssetType;     ///< "ZVO_undefined" when the server gave none
        std::string assetVersion;
        std::string assetLocale;
        std::string assetQuality;
        bool isArchive = false;
        bool doExtractToSubdirectory = false;
        std::uint64_t fileSizeCompressed = 0;   ///< bytes of the download
        std::uint64_t fileSizeUncompressed = 0; ///< bytes once unpacked
        std::string fileSHA256;        ///< the download's digest in hexadecimal, when the server gives one
        bool isVerified = false;       ///< the file on disk holds exactly fileSizeCompressed bytes
        bool isInstalled = false;      ///< downloaded and put in place; set by the caller

        /// The entry for logs, one field a line.
        std::string description() const;
    };
}
