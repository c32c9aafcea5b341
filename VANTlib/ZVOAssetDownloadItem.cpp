/*
 * Holds the facts of one asset download and derives from them where the body is written and how
 * large it may be. The members are const, so both constructors settle everything in the
 * initialiser list and the derived answers never change.
 */
#include <VANTlib/ZVOAssetDownloadItem.h>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    ZVOAssetDownloadItem::ZVOAssetDownloadItem(const std::string& source, const std::string& destination, bool archive,
                                               bool extract, const Kelvane::PropertyList& info)
        : ZVOAssetDownloadItem(source, destination, archive, extract, false, 0, info)
    {
    }

    ZVOAssetDownloadItem::ZVOAssetDownloadItem(const std::string& source, const std::string& destination, bool archive,
                                               bool extract, bool sizeCheck, std::uint64_t expectedSize,
                                               const Kelvane::PropertyList& info, const std::string& sha256)
        : sourceURL(source), destinationURL(destination), isArchive(archive), doExtractToSubdirectory(extract),
          userInfo(info), checkFileSize(sizeCheck), expectedFileSize(expectedSize), expectedSHA256(sha256)
    {
    }

    std::string ZVOAssetDownloadItem::description() const
    {
        auto flag = [](bool value) { return value ? std::string("YES") : std::string("NO"); };
        return "\n sourceURL: " + sourceURL + " \n destinationURL: " + destinationURL + " \n isArchive: " +
               flag(isArchive) + " \n doExtractToSubdirectory: " + flag(doExtractToSubdirectory) +
               " \n checkFileSize: " + flag(checkFileSize) + "\n expectedFileSize: " + std::to_string(expectedFileSize);
    }

    std::string ZVOAssetDownloadItem::downloadPath() const
    {
        return pathOfFileURL(destinationURL) + ".part";
    }

    std::uint64_t ZVOAssetDownloadItem::largestBody() const
    {
        // A checked size of 0 also gives 0, which means no bound.
        return checkFileSize ? expectedFileSize : 0;
    }
}
