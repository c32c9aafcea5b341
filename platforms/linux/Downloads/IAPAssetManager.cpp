/*
 * Runs the bonus pack's downloads, from the server's list to the installed entry, and tells when
 * the whole pack is in. A list request leads to the finish callback, which adds up the expected
 * bytes in mNumBytesForDownload; downloadAssets then queues the entries, and each success adds its
 * size to mTotalBytesDownloaded. When the two sums are equal the pack is complete and both return
 * to zero. The list therefore has to arrive before the downloads are started.
 */
#include <Pondle/Platform/Downloads/IAPAssetManager.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/ZipUtilities.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <VANTlib/ZVOAssetManager.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const char* const kPrefix = "[IAPAssetManager]";
        // The pack's folder comes before the game's own files.
        const unsigned kContentPriority = 0;
    }

    const char* const IAPAssetManager::APP_NAME = "pqx-quartfull-orsolo-iap";
    const char* const IAPAssetManager::FLAG_KEY = "isVexoIAPAsset";
    const char* const IAPAssetManager::ARCHIVE_DESCRIPTION = "archive_desc.xml";

    IAPAssetManager::IAPAssetManager(const std::string& contentFolder)
        : GameAssetManager(contentFolder + "/iapassets", APP_NAME,
                           contentFolder + "/iapassets/vexoiapLocalVantCatalog.plist", kPrefix, FLAG_KEY)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s initWithVANTPath:%s\n", kPrefix, contentFolder.c_str());
        // The home folder may have failed to be created, and then there is no "Content" to
        // register.
        if (assetManager())
            addContentBasePath(kContentPriority);
    }

    void IAPAssetManager::requestVANTAssetCatalog()
    {
        // mCurrentlyGettingCatalog lets one list request run at a time; both list callbacks clear
        // it.
        if (!assetManager() || mCurrentlyGettingCatalog || ZVO::ZVOReachability::sharedReachability().remoteHostStatus() == 0)
            return;
        // A request that could not go out leaves the flag false, so the next call may try again.
        mCurrentlyGettingCatalog = sendListRequest();
    }

    void IAPAssetManager::assetManagerServerListDidFinishLoading()
    {
        VANT::ZVOAssetManager& catalogue = *assetManager();
        // New server entries join the local catalogue before the loop, so that they are counted
        // and sized with the rest.
        catalogue.appendNewServerAssetsToLocalAssetCatalog();
        std::size_t installed = 0;
        std::uint64_t downloadSize = 0;
        for (const auto& entry : catalogue.currentLocalAssetCatalog())
        {
            installed += entry.second.isInstalled ? 1 : 0;
            if (!needsDownload(entry.second) || mReachabilityStatus == 0)
                continue;
            // Two sums for two uses: the server's latest size goes into the disk space request,
            // while the local entry's size goes into the total that handleDownloadSucceeded counts
            // towards.
            downloadSize += latestServerSize(entry.first);
            mNumBytesForDownload += static_cast<int>(entry.second.fileSizeCompressed);
        }
        Kelvane::Message size(Kelvane::MC_Game, MID_RequestDiskSpaceCheck);
        size.setValueForKey("downloadSize", Kelvane::Property(static_cast<int>(downloadSize)));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(size);
        // An empty catalogue counts as complete too, since 0 installed equals 0 entries.
        if (installed == catalogue.currentLocalAssetCatalog().size() || downloadSize == 0)
            broadcastMessage(MID_NotifyPackDownloadComplete);
        mCurrentlyGettingCatalog = false;
    }

    void IAPAssetManager::assetManagerServerListDidFailWithError(const VANT::URLError&)
    {
        // Clearing the flag is what allows another request after a failed one.
        mCurrentlyGettingCatalog = false;
    }

    void IAPAssetManager::downloadAssets()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s Kicking off downloads of vexo iap assets: %d bytes\n",
                                kPrefix, mNumBytesForDownload);
        // Entries are chosen afresh from the catalogue and the network status at this moment, not
        // remembered from the list callback.
        queueEntriesToFetch();
    }

    // Returns true for the download that completes the pack. With entries of 300 and 200 bytes the
    // expected total is 500: the first success gives 300 and returns false, the second gives 500,
    // resets the sums and returns true.
    bool IAPAssetManager::handleDownloadSucceeded(const Kelvane::PropertyList& userInfo)
    {
        const VANT::ZVOAsset* entry = entryOf(userInfo);
        if (!entry)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "ERROR: THIS ASSET SHOULD BE IN THE LOCAL CATALOG!!!!\n");
            return false;
        }
        // A copy, because `entry` may point at the very catalogue entry that markAsInstalled is
        // about to change.
        const VANT::ZVOAsset downloaded = *entry;
        markAsInstalled(downloaded, true);
        mTotalBytesDownloaded += static_cast<int>(downloaded.fileSizeCompressed);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "[BriskoGameViewController] Download Succeeded for Vexo IAP asset: %s\n",
                                downloaded.assetName.c_str());
        loadArchiveDescription(downloaded);
        if (mTotalBytesDownloaded != mNumBytesForDownload)
            return false;
        mTotalBytesDownloaded = 0;
        // Sets the expected bytes to zero, so the next list starts its sum afresh.
        finishDownload();
        return true;
    }

    // Looks the entry up again by name to get one it can write to. An entry known only from the
    // server's list has no local counterpart and is left alone.
    void IAPAssetManager::markAsInstalled(const VANT::ZVOAsset& entry, bool installed)
    {
        VANT::ZVOAsset* local = assetManager() ? assetManager()->assetNamed(entry.assetName) : nullptr;
        if (!local)
            return;
        // Marking an entry as not installed keeps its version as it was.
        if (installed)
            local->assetVersion = entry.assetVersion;
        local->isInstalled = installed;
    }

    // The archive brings its description under a fixed name. Renaming it per asset, for example to
    // "archive_desc-hd.xml" for "hd", keeps the next archive's description from landing on it.
    void IAPAssetManager::loadArchiveDescription(const VANT::ZVOAsset& entry)
    {
        const std::string folder = homeFolder();
        const std::string description = folder + "/" + ARCHIVE_DESCRIPTION;
        std::error_code error;
        if (!std::filesystem::exists(description, error))
            return;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "archive description found for %s, renaming!\n",
                                entry.assetName.c_str());
        const std::string applied = folder + "/archive_desc-" + entry.assetName + ".xml";
        std::filesystem::rename(description, applied, error);
        if (error)
        {
            // The description stays under its old name for the next download to take.
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "File rename error: %s\n", error.message().c_str());
            return;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "great success for %s, renaming!\n", entry.assetName.c_str());
        Kelvane::ZipUtilities::LoadArchiveDescription(applied, folder + "/Content", true);
    }

    void IAPAssetManager::saveVANTAssetCatalogToDisk(const std::string& contentFolder)
    {
        // The constructor restores from this same path, so contentFolder has to be the folder the
        // manager was made with.
        saveCatalogue(contentFolder + "/iapassets/vexoiapLocalVantCatalog.plist", "Error saving iap local catalog path: %s\n");
        Kelvane::FileManager::getInstancePtr()->updateFileMapper();
    }

    void IAPAssetManager::stopAllDownloads()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s stopAllDownloads\n", kPrefix);
        GameAssetManager::stopAllDownloads();
        // Both sums go back to zero together; a leftover in either would keep them from meeting in
        // the next round of downloads.
        mTotalBytesDownloaded = 0;
        mNumBytesForDownload = 0;
    }
}
