/*
 * Keeps one language's voice files in the home folder's "Content" and replaces them as a whole.
 * The name in mCurrentAssetName drives the work: the reply to a list request looks it up, clears
 * out the old files and starts the download. Saving the catalogue marks that asset installed and
 * forgets the name, after which reAssignNumOfBytes and deleteZipFile do nothing until a new name
 * is set.
 */
#include <Pondle/Platform/Downloads/VoiceAssetManager.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/ZVOAssetManager.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const char* const kPrefix = "[VoiceAssetManager]";
        const int kWiFi = 2;

        bool onWiFi()
        {
            return ZVO::ZVOReachability::sharedReachability().internetConnectionStatus() == kWiFi;
        }
    }

    const char* const VoiceAssetManager::APP_NAME = "briskoway-vo-v2";
    const char* const VoiceAssetManager::FLAG_KEY = "isVoiceOverAsset";

    VoiceAssetManager::VoiceAssetManager(const std::string& contentFolder)
        : GameAssetManager(contentFolder + "/Localized_VO", APP_NAME, contentFolder + "/VOLocalVantCatalog.plist",
                           kPrefix, FLAG_KEY),
          mContentFolder(contentFolder)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s initWithVANTPath:%s\n", kPrefix, contentFolder.c_str());
        if (assetManager())
            addContentBasePath(0);
    }

    void VoiceAssetManager::requestVANTAssetCatalog()
    {
        if (!assetManager() || !onWiFi())
            return;
        sendListRequest();
    }

    void VoiceAssetManager::assetManagerServerListDidFinishLoading()
    {
        VANT::ZVOAssetManager& catalogue = *assetManager();
        const VANT::ZVOAsset* server = nullptr;
        for (const VANT::ZVOAsset& entry : catalogue.serverAssetCatalog())
            if (entry.assetName == mCurrentAssetName)
            {
                server = &entry;
                break;
            }
        if (!server)
            return;
        // A copy, so the calls below do not rely on a pointer into the server's list.
        const VANT::ZVOAsset wanted = *server;
        // Set before the early returns, so the size is known even when no download starts.
        mNumBytesForDownload = static_cast<int>(wanted.fileSizeCompressed);
        VANT::ZVOAsset* local = catalogue.assetNamed(wanted.assetName);
        if (!local)
        {
            // The local catalogue is replaced as a whole: copied, given the server's entry, and
            // set back. This path returns without starting a download.
            std::map<std::string, VANT::ZVOAsset> entries = catalogue.currentLocalAssetCatalog();
            entries[wanted.assetName] = wanted;
            catalogue.setCurrentLocalAssetCatalog(entries);
            return;
        }
        // An installed entry with no newer version stops here; an installed one with a newer
        // version, or one not installed, goes on. Wi-Fi is asked for again because the connection
        // may have changed since the request.
        if ((!catalogue.serverHasNewerVersionForAssetNamed(wanted.assetName) && local->isInstalled) || !onWiFi())
            return;
        // Must run before the download starts, since it removes the whole "Content" folder and
        // clears the installed marks.
        deletePreviousLanguageVO();
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Kicking off download for asset: %s\n", wanted.assetName.c_str());
        catalogue.downloadAssetNamed(wanted.assetName, wanted.assetVersion, downloadUserInfo(wanted.assetName));
    }

    void VoiceAssetManager::reAssignNumOfBytes()
    {
        if (!assetManager() || mCurrentAssetName.empty())
            return;
        for (const VANT::ZVOAsset& entry : assetManager()->serverAssetCatalog())
            if (entry.assetName == mCurrentAssetName)
            {
                // When no server entry matches, the earlier byte count stays.
                mNumBytesForDownload = static_cast<int>(entry.fileSizeCompressed);
                return;
            }
    }

    void VoiceAssetManager::deleteZipFile()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s deleteZipFile\n", kPrefix);
        // With no current asset there is no archive name to build, and the voice files are left
        // alone as well.
        if (mCurrentAssetName.empty())
            return;
        deleteFileAt(homeFolder() + "/" + mCurrentAssetName + ".zip", "Deleted file %s%s\n", "Error deleting file %s: %s\n");
        deletePreviousLanguageVO();
    }

    void VoiceAssetManager::deletePreviousLanguageVO()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s deletePreviousLanguageVO\n", kPrefix);
        const std::string content = homeFolder() + "/Content";
        std::error_code error;
        // When there is no "Content" folder, the installed marks and the saved catalogue stay
        // untouched.
        if (!assetManager() || !std::filesystem::exists(content, error))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s No Previous language VO found\n", kPrefix);
            return;
        }
        std::filesystem::remove_all(content, error);
        if (error)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Error deleting file %s: %s\n", content.c_str(),
                                    error.message().c_str());
        // With the marks cleared, the next reply for an asset held locally gets past the installed
        // check and fetches it again, even at the same version.
        for (const auto& entry : assetManager()->currentLocalAssetCatalog())
            if (entry.second.isInstalled)
                assetManager()->markAssetNamed(entry.first, false);
        saveCatalogue(mContentFolder + "/VOLocalVantCatalog.plist", "Error saving VO local catalog path: %s\n");
    }

    void VoiceAssetManager::saveVANTAssetCatalogToDisk(const std::string& contentFolder)
    {
        // The order matters: the mark needs the name, so it comes before the clear, and the save
        // comes last so that the file on disk holds the mark.
        if (assetManager() && assetManager()->assetNamed(mCurrentAssetName))
            assetManager()->markAssetNamed(mCurrentAssetName, true);
        mCurrentAssetName.clear();
        saveCatalogue(contentFolder + "/VOLocalVantCatalog.plist", "Error saving VO local catalog path: %s\n");
    }

    void VoiceAssetManager::stopAllDownloads()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s stopAllDownloads\n", kPrefix);
        GameAssetManager::stopAllDownloads();
        // Needs mCurrentAssetName still set; once a save has cleared it, stopping leaves the
        // installed voice files in place.
        deleteZipFile();
    }
}
