/*
 * Turns asset catalogue values into text for logs and version texts into numbers. description
 * builds on deploymentTypeName, which takes a plain int so that a number outside the enumeration
 * still gets a readable answer.
 */
#include <VANTlib/ZVOAsset.h>

#include <cstdlib>

namespace VANT
{
    std::string deploymentTypeName(int type)
    {
        switch (type)
        {
        case AssetTypeEmbedded: return "AssetTypeEmbedded";
        case AssetTypeRequired: return "AssetTypeRequired";
        case AssetTypeOptional: return "AssetTypeOptional";
        case AssetTypePremium: return "AssetTypePremium";
        default: return "Invalid ZVOAssetDeploymentType: " + std::to_string(type);
        }
    }

    float versionValue(const std::string& version)
    {
        // strtof stops at the first character that does not fit: "1.2.3" gives 1.2 and "beta"
        // gives 0.
        return std::strtof(version.c_str(), nullptr);
    }

    std::string ZVOAsset::description() const
    {
        // Writes flags as words; the file sizes go through std::to_string as plain byte counts.
        auto flag = [](bool value) { return value ? std::string("YES") : std::string("NO"); };
        return "\n assetName: " + assetName + "\n assetFileName: " + assetFileName +
               "\n deploymentType: " + deploymentTypeName(deploymentType) + "\n userAssetType: " + userAssetType +
               "\n assetVersion: " + assetVersion + "\n assetLocale: " + assetLocale +
               "\n assetQuality: " + assetQuality + "\n isArchive: " + flag(isArchive) +
               "\n doExtractToSubdirectory: " + flag(doExtractToSubdirectory) + "\n isInstalled: " + flag(isInstalled) +
               "\n isVerified: " + flag(isVerified) + "\n fileSizeCompressed: " + std::to_string(fileSizeCompressed) +
               "\n fileSizeUncompressed: " + std::to_string(fileSizeUncompressed);
    }
}
