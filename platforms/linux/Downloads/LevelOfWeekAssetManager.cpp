/*
 * Fetches the weekly content in two steps: a request for the server's list, then the downloads
 * that the reply calls for. requestVANTCatalog raises mDownloadingCatalog and both reply handlers
 * lower it, so one list request runs at a time. A good reply takes the server's new entries into
 * the local catalogue, adds up the bytes still to fetch, and either queues them at once or
 * broadcasts a question with the size. After the question nothing is queued until downloadAssets
 * is called from elsewhere.
 */
#include <Pondle/Platform/Downloads/LevelOfWeekAssetManager.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <VANTlib/ZVOAssetManager.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const char* const kPrefix = "[LevelOfWeekAssetManager]";
        // 1024 * 1024, so 1572864 bytes count as 1.5 megabytes.
        const float kBytesPerMegabyte = 1048576.0f;
        const int kWiFi = 2;
    }

    const char* const LevelOfWeekAssetManager::DOMESTIC_APP_NAME = "pqx-lotw-domestic";
    const char* const LevelOfWeekAssetManager::INTERNATIONAL_APP_NAME = "pqx-lotw-international";
    const char* const LevelOfWeekAssetManager::FLAG_KEY = "isLOTWAsset";

    // The locale is read once, here, so a later change of localeIsUSA does not change the
    // application name of this manager. The catalogue's file name is spelled out again in
    // saveVANTAssetCatalogToDisk and has to stay the same in both.
    LevelOfWeekAssetManager::LevelOfWeekAssetManager(const std::string& contentFolder)
        : GameAssetManager(contentFolder + "/LevelOfTheWeek",
                           GameSettings::localeIsUSA ? DOMESTIC_APP_NAME : INTERNATIONAL_APP_NAME,
                           contentFolder + "/LOTWVantCatalog.plist", kPrefix, FLAG_KEY)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s initWithVANTPath: %s\n", kPrefix, contentFolder.c_str());
    }

    void LevelOfWeekAssetManager::requestVANTCatalog()
    {
        // Leaves mDownloadingCatalog as it is, so a call made once the network is back can still
        // send the request.
        if (!assetManager() || mReachabilityStatus == 0)
            return;
        if (mDownloadingCatalog)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO,
                                    "%s Attempted to start multiple LOTW catalog downloads, blocked\n", kPrefix);
            return;
        }
        // A request that cannot go out (no server set) must not block the next one of the run.
        mDownloadingCatalog = sendListRequest();
    }

    void LevelOfWeekAssetManager::assetManagerServerListDidFinishLoading()
    {
        mDownloadingCatalog = false;
        VANT::ZVOAssetManager& catalogue = *assetManager();
        // Has to come before the sum below, which walks the local catalogue and would otherwise
        // miss entries that only the server knew.
        catalogue.appendNewServerAssetsToLocalAssetCatalog();
        mNumAssetDownloads = static_cast<int>(catalogue.currentLocalAssetCatalog().size());
        std::uint32_t total = 0;
        for (const auto& entry : catalogue.currentLocalAssetCatalog())
            if (needsDownload(entry.second) && mReachabilityStatus != 0)
                total += static_cast<std::uint32_t>(latestServerSize(entry.first));
        const float megabytes = static_cast<float>(total) / kBytesPerMegabyte;
        // The limit is exclusive: 1048576 bytes give 1.0 and go ahead unasked, while 3145728 bytes
        // give 3.0 and raise the question unless on Wi-Fi. Without a network the sum stays 0, so
        // no question is sent.
        if (megabytes > 1.0f && total != 0 && ZVO::ZVOReachability::sharedReachability().internetConnectionStatus() != kWiFi)
        {
            Kelvane::Message question(Kelvane::MC_Game, MID_NotifyLOTWDownloadAvailability);
            question.setValueForKey("isDownloadAvailable", Kelvane::Property(1));
            question.setValueForKey("downloadSize", Kelvane::Property(megabytes));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(question);
            return;
        }
        downloadAssets();
    }

    void LevelOfWeekAssetManager::assetManagerServerListDidFailWithError(const VANT::URLError& error)
    {
        // Lowered on failure too, or every later request would be blocked as a duplicate.
        mDownloadingCatalog = false;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s Asset catalog get failed: %s\n", kPrefix,
                                error.description.c_str());
    }

    void LevelOfWeekAssetManager::downloadAssets()
    {
        queueEntriesToFetch();
    }

    void LevelOfWeekAssetManager::downloadSucceededForAsset(const std::string& name)
    {
        // A name that the local catalogue does not hold is ignored without a log line.
        if (!assetManager() || !assetManager()->assetNamed(name))
            return;
        assetManager()->markAssetNamed(name, true);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s Asset Marked: Installed in LocalCatalog\n", kPrefix);
    }

    void LevelOfWeekAssetManager::saveVANTAssetCatalogToDisk(const std::string& contentFolder)
    {
        saveCatalogue(contentFolder + "/LOTWVantCatalog.plist",
                      "[LevelOfWeekAssetManager] Error saving Level of the Week local catalog path: %s\n");
    }

    void LevelOfWeekAssetManager::stopAllDownloads()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s stopAllDownloads\n", kPrefix);
        GameAssetManager::stopAllDownloads();
    }
}
