/*
 * Keeps one asset catalogue for one kind of downloadable content and offers derived managers the
 * steps they share. The constructor prepares the home folder and restores a saved catalogue; a
 * list request then refreshes it, and entries that are missing or outdated are queued. Each queued
 * download carries user info with its name and the kind's flag, which is how a finished download
 * is later matched to its manager and entry. The network status is the one set from outside, not
 * one measured here.
 */
#include <Pondle/Platform/Downloads/GameAssetManager.h>

#include <sys/stat.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/IO/FileManager.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <VANTlib/ZVOAssetManager.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
    }

    const char* const GameAssetManager::ASSET_NAME_KEY = "zvoasset_name";

    // logPrefix and flagKey are kept as bare pointers, so they must outlive the object; string
    // constants do.
    GameAssetManager::GameAssetManager(const std::string& homeFolder, const std::string& appName,
                                       const std::string& catalogueFile, const char* logPrefix, const char* flagKey)
        : mLogPrefix(logPrefix), mHomeFolder(homeFolder), mFlagKey(flagKey)
    {
        std::error_code error;
        // mkdir makes a single level, so the parent folder has to exist already. For
        // ".../VANT/iapassets" that is ".../VANT".
        if (!std::filesystem::exists(homeFolder, error) && ::mkdir(homeFolder.c_str(), 0755) != 0)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "%s Error creating VANT directory: %s\n", mLogPrefix,
                                    homeFolder.c_str());
            return;
        }
        const DeviceProfile& device = DeviceHelpers::getProfile();
        mAssetManager.reset(new VANT::ZVOAssetManager(homeFolder, appName, "ge", "HQ", "1.0", !device.tablet,
                                                      device.viewWidth, device.viewHeight, DeviceHelpers::screenScale()));
        mAssetManager->setNetworkReachabilityMode(0);
        mAssetManager->setMaxConcurrentDownloads(1);
        // No saved catalogue is the normal case on a first run, not an error;
        // mBuildLocalAssetCatalog stays true and the next list request builds one.
        if (catalogueFile.empty() || !std::filesystem::exists(catalogueFile, error))
            return;
        VANT::URLError restoreError;
        // Only a successful restore turns the rebuilding off. A file that cannot be read is logged
        // and handled like a missing one.
        if (mAssetManager->restoreLocalAssetCatalogStateFromFileAtPath(catalogueFile, &restoreError))
            mBuildLocalAssetCatalog = false;
        else
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s Failed loading saved catalog with error %s\n",
                                    mLogPrefix, restoreError.description.c_str());
    }

    // Defined here because the header only declares ZVOAssetManager, and unique_ptr needs the
    // complete type to delete it.
    GameAssetManager::~GameAssetManager() = default;

    void GameAssetManager::suspendDownloadQueue()
    {
        if (mAssetManager)
            mAssetManager->suspendDownloadQueue();
    }

    void GameAssetManager::resumeDownloadQueue()
    {
        if (mAssetManager)
            mAssetManager->resumeDownloadQueue();
    }

    void GameAssetManager::stopAllDownloads()
    {
        if (mAssetManager)
            mAssetManager->stopAllDownloads();
    }

    // The counterpart of isOwnDownload and entryOf, which read these two keys back; a change to
    // the keys or to the text "YES" has to be made on both sides.
    Kelvane::PropertyList GameAssetManager::downloadUserInfo(const std::string& name) const
    {
        Kelvane::PropertyList info;
        info.setValueForKey(ASSET_NAME_KEY, Kelvane::Property(name));
        info.setValueForKey(mFlagKey, Kelvane::Property(std::string("YES")));
        return info;
    }

    // A missing flag means another kind's download. The comparison is exact, so "yes" would not
    // match.
    bool GameAssetManager::isOwnDownload(const Kelvane::PropertyList& userInfo) const
    {
        const Kelvane::Property* flag = userInfo.getValueForKey(mFlagKey);
        return flag && flag->asString() == "YES";
    }

    // The pointer leads to an entry held by the catalogue, so a caller that goes on to change the
    // catalogue should copy what it needs first.
    const VANT::ZVOAsset* GameAssetManager::entryOf(const Kelvane::PropertyList& userInfo) const
    {
        const Kelvane::Property* name = userInfo.getValueForKey(ASSET_NAME_KEY);
        if (!name || !mAssetManager)
            return nullptr;
        if (const VANT::ZVOAsset* local = mAssetManager->assetNamed(name->asString()))
            return local;
        // Kinds that fetch straight from the server's list keep no local entry.
        const std::string latest = mAssetManager->latestVersionForAssetNamed(name->asString());
        return mAssetManager->version(latest, name->asString());
    }

    // Uses the catalogue without a null check, as do latestServerSize, sendListRequest and
    // queueDownload; callers test for it first, the way queueEntriesToFetch does.
    bool GameAssetManager::needsDownload(const VANT::ZVOAsset& entry) const
    {
        return mAssetManager->serverHasNewerVersionForAssetNamed(entry.assetName) || !entry.isInstalled;
    }

    std::uint64_t GameAssetManager::latestServerSize(const std::string& name) const
    {
        const VANT::ZVOAsset* latest = mAssetManager->version(mAssetManager->latestVersionForAssetNamed(name), name);
        return latest ? latest->fileSizeCompressed : 0;
    }

    bool GameAssetManager::sendListRequest()
    {
        // Passes this object as the delegate, so the outcome arrives through the
        // assetManagerServerList callbacks. True says only that the request went out.
        if (mAssetManager->downloadAssetCatalogFromServerBuildAssetCatalog(mBuildLocalAssetCatalog, this))
            return true;
        Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "%s Error getting asset catalog: no server\n", mLogPrefix);
        return false;
    }

    void GameAssetManager::queueDownload(const std::string& name)
    {
        mAssetManager->downloadAssetNamed(name, downloadUserInfo(name));
    }

    void GameAssetManager::queueEntriesToFetch()
    {
        if (!mAssetManager)
            return;
        // The catalogue may change while downloads are queued: walk a copy.
        const std::map<std::string, VANT::ZVOAsset> entries = mAssetManager->currentLocalAssetCatalog();
        for (const auto& entry : entries)
        {
            // With status 0 the loop passes over each entry and queues nothing. Otherwise, of
            // three entries with one installed and current, the other two are queued.
            if (!needsDownload(entry.second) || mReachabilityStatus == 0)
                continue;
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s Kicking off download for asset: %s\n", mLogPrefix,
                                    entry.first.c_str());
            queueDownload(entry.first);
        }
    }

    // failureText is used as a printf format and gets one argument, the path, so it may hold a
    // single %s. Without a catalogue nothing is saved or logged.
    void GameAssetManager::saveCatalogue(const std::string& path, const char* failureText)
    {
        if (mAssetManager && !mAssetManager->saveLocalAssetCatalogStateToFileAtPath(path))
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, failureText, path.c_str());
    }

    void GameAssetManager::deleteFileAt(const std::string& path, const char* deletedText, const char* errorText) const
    {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return;
        // The empty string fills the error slot, so a deletedText written with two %s, like
        // errorText, still has an argument for each.
        if (std::filesystem::remove(path, error))
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, deletedText, path.c_str(), "");
        else
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, errorText, path.c_str(), error.message().c_str());
    }

    // Const because it changes only the shared file manager, not this object.
    void GameAssetManager::addContentBasePath(unsigned priority) const
    {
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        const std::string content = mHomeFolder + "/Content";
        files->mFileMapper.discoverFilesOnDisk(content);
        files->mDefaultHandler->addBasePath(content, priority);
    }
}
