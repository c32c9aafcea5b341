/*
 * Fetches a single named archive and gives it a fixed final name. downloadAsset remembers the name
 * and asks for the server's list; the reply finds the entry of that name and starts its download.
 * renameDownloadedFile then moves the file to FINAL_FILE, and checkIfDownloadedFileIsComplete
 * looks for that name alone. The path of the file before the move comes from the catalogue entry
 * of DEMO_ASSET, whichever name was asked for.
 */
#include <Pondle/Platform/Downloads/VudadDemoAssetManager.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/ZVOAssetManager.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const char* const kPrefix = "[VudadDemoAssetManager]";
    }

    const char* const VudadDemoAssetManager::APP_NAME = "gvk-water-demo";
    const char* const VudadDemoAssetManager::FLAG_KEY = "isVudadDemoAsset";
    const char* const VudadDemoAssetManager::DEMO_ASSET = "Vudad-Demo-Content";
    const char* const VudadDemoAssetManager::FINAL_FILE = "VudadDemoContent-Final.zip";

    VudadDemoAssetManager::VudadDemoAssetManager(const std::string& folder)
        : GameAssetManager(folder, APP_NAME, std::string(), kPrefix, FLAG_KEY)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "vant path %s\n", folder.c_str());
    }

    void VudadDemoAssetManager::downloadAsset(const std::string& name)
    {
        // Stored before the checks, so the name is kept even when no request goes out.
        mCurrentAssetName = name;
        if (!assetManager())
            return;
        if (mReachabilityStatus == 0)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Not reachable\n");
            return;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "REACHABLE\n");
        // Passing this object makes it the one told of the reply, in
        // assetManagerServerListDidFinishLoading. A false result means that the request was not
        // sent, and it is only logged.
        if (!assetManager()->downloadAssetCatalogFromServerBuildAssetCatalog(true, this))
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Error getting asset catalog: no server\n");
    }

    void VudadDemoAssetManager::assetManagerServerListDidFinishLoading()
    {
        // The name is taken out and cleared, so each call of downloadAsset serves one reply.
        const std::string wanted = mCurrentAssetName;
        mCurrentAssetName.clear();
        for (const VANT::ZVOAsset& entry : assetManager()->serverAssetCatalog())
        {
            if (entry.assetName != wanted)
                continue;
            // A copy, so starting the download does not rely on a reference into the server's
            // list.
            const VANT::ZVOAsset found = entry;
            mNumBytesForDownload = static_cast<int>(found.fileSizeCompressed);
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Kicking off download for Vudad Demo asset: %s %d\n",
                                    found.assetName.c_str(), mNumBytesForDownload);
            assetManager()->downloadAssetNamed(found.assetName, found.assetVersion, downloadUserInfo(found.assetName));
            // The first match ends the search. When nothing matches, no download starts and the
            // byte count keeps its earlier value.
            return;
        }
    }

    void VudadDemoAssetManager::finishDownload()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "FINISH DOWNLOAD\n");
        GameAssetManager::finishDownload();
    }

    std::string VudadDemoAssetManager::demoFilePath() const
    {
        // An empty result stands for no asset manager, no entry or an entry without a file name;
        // callers test for it before touching the disk.
        const VANT::ZVOAsset* entry = assetManager() ? assetManager()->assetNamed(DEMO_ASSET) : nullptr;
        return entry && !entry->assetFileName.empty() ? homeFolder() + "/" + entry->assetFileName : std::string();
    }

    void VudadDemoAssetManager::renameDownloadedFile()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s renameDownloadedFile.\n", kPrefix);
        const std::string downloaded = demoFilePath();
        const std::string final = homeFolder() + "/" + FINAL_FILE;
        std::error_code error;
        // The error_code overloads report failures through the variable instead of throwing.
        if (downloaded.empty() || !std::filesystem::exists(downloaded, error))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s File:%s does not exist at Path:%s\n", kPrefix,
                                    DEMO_ASSET, homeFolder().c_str());
            return;
        }
        // An archive already in place stays; the new download then goes.
        if (!std::filesystem::exists(final, error))
            std::filesystem::rename(downloaded, final, error);
        // After a successful rename the old path is gone and this does nothing; when FINAL_FILE
        // was there already, this is what deletes the new download.
        std::filesystem::remove(downloaded, error);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s File:%s has been removed.\n", kPrefix, downloaded.c_str());
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s New File:%s\n", kPrefix, final.c_str());
    }

    bool VudadDemoAssetManager::checkIfDownloadedFileIsComplete() const
    {
        std::error_code error;
        const std::string final = homeFolder() + "/" + FINAL_FILE;
        // Only the presence of the name is tested, not the size or content, so the file should be
        // renamed only after its download has ended.
        const bool complete = std::filesystem::exists(final, error);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s checkIfDownloadedFileIsComplete: %s\n", kPrefix,
                                complete ? final.c_str() : "no");
        return complete;
    }

    void VudadDemoAssetManager::stopAllDownloads()
    {
        GameAssetManager::stopAllDownloads();
        const std::string partial = demoFilePath();
        // An empty path means that the catalogue names no file, so there is nothing to delete.
        if (mNumBytesForDownload > 0 && !partial.empty())
            deleteFileAt(partial, "Deleted corrupted file %s: %s\n", "Error deleting corrupted file %s: %s\n");
    }
}
