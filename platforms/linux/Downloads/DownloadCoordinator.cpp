/*
 * Fetches the main asset pack and routes requests and results of the other download kinds to their
 * own managers. Requests enter through handleMessage; setUpMainManager has to succeed before a
 * catalogue check can reach the server, and the catalogue's answer either starts a small download
 * at once or asks the player first. Download notifications are brought to the main thread and
 * sorted by the flags in the item's information. The handlers share byte and file counters, from
 * which progress is worked out, and two saved events decide whether a later check asks the server
 * again.
 */
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>

#include <sys/stat.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Platform/Shell/ShellMessages.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Downloads/DownloadInstaller.h>
#include <Pondle/Platform/Downloads/IAPAssetManager.h>
#include <Pondle/Platform/Downloads/LevelOfWeekAssetManager.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Downloads/VoiceAssetManager.h>
#include <Pondle/Platform/Downloads/VudadDemoAssetManager.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/ZVOAssetDownloadItem.h>
#include <VANTlib/ZVOAssetDownloader.h>
#include <VANTlib/ZVOAssetManager.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "VANT";
        const float kBytesPerMegabyte = 1048576.0f;
        // Of the other statuses, 0 is treated as no connection, and 1 adds a second disclaimer to
        // the download alert.
        const int kWiFi = 2;
        // Download messages without a name in the message table.
        const int kMainProgress = 1048;
        // Sent once as many main files have come back, by success or otherwise, as the catalogue
        // counted.
        const int kMainDownloadsEnded = 1049;
        const int kVudadProgress = 1055;
        const int kVudadFailed = 1057;
        const int kRewardFailed = 1174;
        // Looked for only when a download fails or is cancelled.
        const char* const kRewardFlag = "isRewardAsset";

        // Asks the shared monitor at the moment of the call, whereas mReachabilityStatus holds
        // what reachabilityStatusChanged was last told.
        int networkStatus()
        {
            return ZVO::ZVOReachability::sharedReachability().internetConnectionStatus();
        }

        // An item without a name gives an empty string, so callers need no null test.
        std::string assetNameOf(const Kelvane::PropertyList& item)
        {
            const Kelvane::Property* name = item.getValueForKey(GameAssetManager::ASSET_NAME_KEY);
            return name ? name->asString() : std::string();
        }

        // A missing key and any text other than exactly "YES" both count as not flagged.
        bool flagged(const Kelvane::PropertyList& item, const char* key)
        {
            const Kelvane::Property* flag = item.getValueForKey(key);
            return flag && flag->asString() == "YES";
        }

        // handleDownloadNotification treats whatever is not one of the first three as a failure or
        // cancellation, so a name added here needs a branch of its own there.
        const char* const kNotifications[] = {VANT::DownloadStartedNotification, VANT::DownloadProgressUpdateNotification,
                                              VANT::DownloadSucceededNotification, VANT::DownloadFailedNotification,
                                              VANT::DownloadCancelledNotification};
    }

    const char* const DownloadCoordinator::MAIN_APP_NAME = "pqx-full";
    // Written by saveMainCatalogue and read back by setUpMainManager, both in the content folder.
    const char* const DownloadCoordinator::MAIN_CATALOGUE_FILE = "localVantCatalog.plist";

    // The clock is handed in, and must count in seconds because CHECK_INTERVAL_SECONDS is added to
    // it.
    DownloadCoordinator::DownloadCoordinator(const std::string& contentFolder, ShellAlerts& alerts,
                                             DownloadInstaller& installer, std::function<std::int64_t()> now)
        : mContentFolder(contentFolder), mAlerts(alerts), mInstaller(installer), mNow(std::move(now))
    {
    }

    // The observers hold a plain pointer to this object, so they have to go with it. A handler
    // already posted to the main thread is stopped by mLifetime instead.
    DownloadCoordinator::~DownloadCoordinator()
    {
        for (std::uint64_t token : mObservers)
            VANT::NotificationCenter::defaultCenter().removeObserver(token);
    }

    // ---- the game's requests ----

    bool DownloadCoordinator::handleMessage(const Kelvane::Message& message, bool& consumed)
    {
        // The return value tells whether the message belongs here, and consumed whether it stops
        // here. An unknown message returns false with consumed still true, so the return value has
        // to be looked at first.
        consumed = true;
        const bool network = networkStatus() != 0;
        switch (message.mID)
        {
            case MID_RequestSetupAssetManager:
                setUpMainManager();
                return true;
            case MID_RequestAssetCatalogCheck:
                checkMainCatalogue();
                return true;
            case MID_RequestDownloadAvailability:
            {
                Kelvane::PropertyList answer;
                // The size goes out in megabytes: 5242880 bytes are sent as 5.0.
                answer.setValueForKey("isDownloadAvailable", Kelvane::Property(mHasAssetsToDownload ? 1 : 0));
                answer.setValueForKey("downloadSize", Kelvane::Property(static_cast<float>(mNumBytesForDownload) / kBytesPerMegabyte));
                sendMessage(MID_NotifyDownloadAvailability, answer);
                return true;
            }
            case MID_RequestAssetDownload:
                // mHasAssetsToDownload is set only when a catalogue answer finds more than a
                // megabyte to fetch. Until then the request is accepted without an alert or a
                // started message.
                if (!mHasAssetsToDownload)
                    return true;
                if (!network)
                {
                    presentConnectionProblemAlert();
                    return true;
                }
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "DOWNLOADING ASSETS!\n");
                downloadVANTAssets();
                sendMessage(MID_NotifyAssetDownloadStarted);
                return true;
            case MID_RequestPackAssetDownload:
                if (!network)
                {
                    // The alert tells the player, and the error message tells the game that no
                    // download has begun.
                    presentConnectionProblemAlert();
                    sendMessage(MID_NotifyPackDownloadError);
                    _iap().stopAllDownloads();
                    return true;
                }
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "DOWNLOADING IAP ASSETS!\n");
                _iap().downloadAssets();
                sendMessage(MID_NotifyPackAssetDownloadStarted);
                return true;
            case MID_RequestAssetExists:
                sendValue(MID_NotifyAssetExists, "exists", _vudad().checkIfDownloadedFileIsComplete() ? 1 : 0);
                return true;
            case MID_RequestVudadDemoDownload:
            {
                const Kelvane::Property* name = message.mProperties.getValueForKey("AssetName");
                // _vudad() may have made the manager just now, and reachabilityStatusChanged
                // updates only managers that exist, so the last known status is handed over before
                // the download starts.
                _vudad().setReachabilityStatus(mReachabilityStatus);
                _vudad().downloadAsset(name ? name->asString() : std::string());
                // The one handled request that is passed on, so that others can still see it.
                consumed = false;
                return true;
            }
            case MID_RequestStopVudadDemoDownload:
                _vudad().stopAllDownloads();
                return true;
            case MID_RequestVoiceOverDownload:
                // The name is set before the catalogue is requested, and follows the current text
                // language: the code "fr" gives "LocalizedVO-fr".
                _voice().setCurrentAssetName("LocalizedVO-" + Kelvane::TextManager::getISOCodeForCurrentLanguage());
                _voice().requestVANTAssetCatalog();
                return true;
            case MID_RequestStopVoiceOverDownload:
                _voice().stopAllDownloads();
                return true;
            case MID_RequestSetupPackAssetManager:
                _iap().setReachabilityStatus(mReachabilityStatus);
                _iap().requestVANTAssetCatalog();
                return true;
            case MID_RequestStopPackDownload:
                _iap().stopAllDownloads();
                mTotalBytesDownloaded = 0;
                return true;
            case MID_RequestLOTWDownload:
                if (!network)
                {
                    presentConnectionProblemAlert();
                    sendMessage(MID_NotifyLOTWDownloadFailed);
                    return true;
                }
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "DOWNLOADING LOTW ASSETS!\n");
                if (mLotw)
                    mLotw->downloadAssets();
                sendMessage(MID_NotifyLOTWDownloadStarted);
                return true;
            case MID_RequestStopLOTWDownload:
                if (mLotw)
                    mLotw->stopAllDownloads();
                return true;
            case MID_RequestLOTWDownloadAfterTest:
                requestLOTWVANTDownload();
                return true;
            default:
                return false;
        }
    }

    // Every kind's screen waits for its manager's answers, so a missing manager is made on first need.
    IAPAssetManager& DownloadCoordinator::_iap()
    {
        // Once made, the manager is not replaced, so the returned reference stays good as long as
        // the coordinator lives.
        if (!mIap)
            mIap.reset(new IAPAssetManager(mContentFolder));
        return *mIap;
    }

    VoiceAssetManager& DownloadCoordinator::_voice()
    {
        if (!mVoice)
            mVoice.reset(new VoiceAssetManager(mContentFolder));
        return *mVoice;
    }

    VudadDemoAssetManager& DownloadCoordinator::_vudad()
    {
        if (!mVudad)
            mVudad.reset(new VudadDemoAssetManager(mContentFolder));
        return *mVudad;
    }

    // ---- the main catalogue ----

    void DownloadCoordinator::setUpMainManager()
    {
        // A second set-up would register the observers again and count each download twice. When
        // the folder was unusable the manager is still null, so a later request tries again.
        if (mMainManager)
            return;
        std::error_code error;
        bool usable = true;
        // A plain file standing where the folder belongs is removed. Setting the next check to 0
        // puts it in the past, so the catalogue is asked for again instead of waiting out the old
        // date.
        if (std::filesystem::exists(mContentFolder, error) && !std::filesystem::is_directory(mContentFolder, error))
        {
            std::filesystem::remove(mContentFolder, error);
            _setEvent(PondleConstants::PDE_DateOfNextVANTCheck, 0);
        }
        // mkdir makes only the last part of the path, so the parent folder must exist already.
        if (!std::filesystem::exists(mContentFolder, error) && ::mkdir(mContentFolder.c_str(), 0755) != 0)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Error Creating VANT directory: %s\n", mContentFolder.c_str());
            usable = false;
        }
        DownloadInstaller::setFilesDoNotBackup(mContentFolder);
        mCurrentlyQueryingVant = false;
        deviceWasLocked = false;
        // Without its folder the main pack is not asked for in this run.
        mSuccessfullyQueriedVant = !usable;
        if (usable)
        {
            Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
            files->mFileMapper.discoverFilesOnDisk(mContentFolder + "/Content");
            files->mDefaultHandler->addBasePath(mContentFolder + "/Content", 0);
            const DeviceProfile& device = DeviceHelpers::getProfile();
            mMainManager.reset(new VANT::ZVOAssetManager(mContentFolder, MAIN_APP_NAME, "ge", "HQ", "1.0", !device.tablet,
                                                         device.viewWidth, device.viewHeight, DeviceHelpers::screenScale()));
            mMainManager->setNetworkReachabilityMode(0);
            // Main files come one after another, which suits mBytesDownloaded: it holds the bytes
            // of a single running file.
            mMainManager->setMaxConcurrentDownloads(1);
            // Lets a handler that runs later find out whether the coordinator still exists,
            // without keeping it alive.
            std::weak_ptr<int> lifetime = mLifetime;
            for (const char* name : kNotifications)
                mObservers.push_back(VANT::NotificationCenter::defaultCenter().addObserver(
                    name, [this, lifetime](const VANT::Notification& notification) {
                        // The item's information is copied here, inside the notification, because
                        // a posted handler runs later, when the item may be gone. The cast is
                        // unchecked: these notifications must carry a ZVOAssetDownloadItem or
                        // null.
                        const auto* item = static_cast<const VANT::ZVOAssetDownloadItem*>(notification.object);
                        Kelvane::PropertyList info = item ? item->userInfo : Kelvane::PropertyList();
                        std::string name = notification.name;
                        Kelvane::PropertyList details = notification.userInfo;
                        // Failures and cancellations come from the download queue's thread.
                        auto handle = [this, lifetime, name, info, details] {
                            if (!lifetime.expired())
                                handleDownloadNotification(name, info, details);
                        };
                        // On the main thread the handler runs at once, before the sender goes on;
                        // from another thread it is queued, so the counters are touched by the
                        // main thread alone.
                        if (VANT::MainThreadQueue::shared().isMainThread())
                            handle();
                        else
                            VANT::MainThreadQueue::shared().post(handle);
                    }));
            // Stays true unless a saved catalogue is restored below, and is passed on with the
            // next catalogue request.
            mBuildAssetCatalog = true;
            const std::string saved = mContentFolder + "/" + MAIN_CATALOGUE_FILE;
            VANT::URLError restoreError;
            if (std::filesystem::exists(saved, error))
            {
                if (mMainManager->restoreLocalAssetCatalogStateFromFileAtPath(saved, &restoreError))
                    mBuildAssetCatalog = false;
                else
                    Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Failed loading saved catalog with error %s\n",
                                            restoreError.description.c_str());
            }
        }
        // Done even when the main folder could not be used, since these paths do not depend on the
        // main manager.
        mInstaller.addLOTWFilePaths();
        mInstaller.addIAPFilePaths();
    }

    // Asks the server for the main catalogue if the saved date has passed or the last download was
    // interrupted. With the clock at 1000, a saved date of 1500 and no interruption, the check
    // closes at once; with the interruption mark at 1 it goes on in spite of the date.
    void DownloadCoordinator::checkMainCatalogue()
    {
        std::int64_t nextCheck = 0;
        std::int64_t interrupted = 0;
        if (!_readEvent(PondleConstants::PDE_DateOfNextVANTCheck, nextCheck) ||
            !_readEvent(PondleConstants::PDE_VANTDownloadWasInterrupted, interrupted))
            return;
        if (nextCheck >= mNow() && interrupted == 0)
        {
            sendMessage(MID_NotifyLOTWDownloadClosed);
            return;
        }
        // Stops a second query while one is running or after one has succeeded. An unusable
        // content folder also ends here, because set-up then marks the catalogue as already
        // queried.
        if (mSuccessfullyQueriedVant || mCurrentlyQueryingVant)
            return;
        if (mInitialReachabilityChecked)
        {
            mShouldRequestVANTCatalog = false;
            mSuccessfullyQueriedVant = false;
            mCurrentlyQueryingVant = true;
            requestVANTAssetCatalog();
            return;
        }
        // No connection has been reported yet, so the wish is only noted.
        // reachabilityStatusChanged sends the request if the first detailed report is Wi-Fi. The
        // closed message still goes out now, so nobody waits for that.
        mShouldRequestVANTCatalog = true;
        sendMessage(MID_NotifyLOTWDownloadClosed);
    }

    // When the request is accepted, the answer arrives later in one of the two
    // assetManagerServerList methods. Without a manager, a network or a server, the closed message
    // is sent straight away.
    void DownloadCoordinator::requestVANTAssetCatalog()
    {
        if (mMainManager && networkStatus() != 0)
        {
            mShouldRequestVANTCatalog = false;
            if (mMainManager->downloadAssetCatalogFromServerBuildAssetCatalog(mBuildAssetCatalog, this))
                return;
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Error getting asset catalog: no server\n");
        }
        sendMessage(MID_NotifyLOTWDownloadClosed);
    }

    // Adds up the compressed size of every server asset that is new, outdated or not installed
    // here, then picks by that total between asking the player and fetching quietly.
    void DownloadCoordinator::assetManagerServerListDidFinishLoading()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Got Asset Catalog!\n");
        mSuccessfullyQueriedVant = true;
        mCurrentlyQueryingVant = false;
        _setEvent(PondleConstants::PDE_DateOfNextVANTCheck, mNow() + CHECK_INTERVAL_SECONDS);
        VANT::ZVOAssetManager& catalogue = *mMainManager;
        std::uint64_t total = 0;
        for (const VANT::ZVOAsset& server : catalogue.serverAssetCatalog())
        {
            const VANT::ZVOAsset* local = catalogue.assetNamed(server.assetName);
            if (local && !catalogue.serverHasNewerVersionForAssetNamed(server.assetName) && local->isInstalled)
                continue;
            if (!local)
            {
                // downloadVANTAssets walks the local catalogue, so an asset known only to the
                // server would not be fetched without an entry there. The catalogue is handed out
                // and set as a whole, hence the copy.
                std::map<std::string, VANT::ZVOAsset> entries = catalogue.currentLocalAssetCatalog();
                entries[server.assetName] = server;
                catalogue.setCurrentLocalAssetCatalog(entries);
            }
            const VANT::ZVOAsset* latest =
                catalogue.version(catalogue.latestVersionForAssetNamed(server.assetName), server.assetName);
            const VANT::ZVOAsset& counted = latest ? *latest : server;
            if (VANT::ZVOAsset* entry = catalogue.assetNamed(server.assetName))
            {
                // _mainSucceeded adds up the sizes in the local entries. They must equal the ones
                // counted into the total here, or its test for the last byte would not come true.
                entry->fileSizeCompressed = counted.fileSizeCompressed;
                entry->fileSizeUncompressed = counted.fileSizeUncompressed;
            }
            total += counted.fileSizeCompressed;
            // The number of files expected back, which mReturnedDownloads is compared with.
            ++mTotalNumDownloads;
        }
        // The player is asked only above one megabyte: 1572864 bytes give 1.5 and raise the alert,
        // while 524288 bytes give 0.5 and are fetched below without a question.
        if (static_cast<float>(total) / kBytesPerMegabyte > 1.0f)
        {
            mHasAssetsToDownload = true;
            mNumBytesForDownload = static_cast<int>(total);
            mTotalBytesDownloaded = 0;
            Kelvane::PropertyList answer;
            answer.setValueForKey("isDownloadAvailable", Kelvane::Property(1));
            answer.setValueForKey("downloadSize", Kelvane::Property(static_cast<float>(mNumBytesForDownload) / kBytesPerMegabyte));
            sendMessage(MID_NotifyDownloadAvailability, answer);
            // Nothing in the game asks for these downloads: the player is asked here.
            presentDownloadAlert();
            return;
        }
        _setEvent(PondleConstants::PDE_DateOfNextVANTCheck, mNow() + CHECK_INTERVAL_SECONDS);
        // The closed message that follows does not wait for these files; they go on arriving in
        // the background.
        if (total > 0)
            downloadVANTAssets();
        sendMessage(MID_NotifyLOTWDownloadClosed);
    }

    // The date of the next check is left alone and the query does not count as successful, so a
    // later check can ask again.
    void DownloadCoordinator::assetManagerServerListDidFailWithError(const VANT::URLError& error)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Error getting asset catalog: %s\n", error.description.c_str());
        mCurrentlyQueryingVant = false;
    }

    void DownloadCoordinator::downloadVANTAssets()
    {
        if (!mMainManager)
            return;
        // Walks a copy, so changes the manager makes to its catalogue while starting downloads
        // cannot disturb the loop.
        const std::map<std::string, VANT::ZVOAsset> entries = mMainManager->currentLocalAssetCatalog();
        for (const auto& entry : entries)
        {
            if (!mMainManager->serverHasNewerVersionForAssetNamed(entry.first) && entry.second.isInstalled)
                continue;
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Kicking off download for asset: %s\n", entry.first.c_str());
            // The name is what the notification handlers use to find the entry again. No kind flag
            // is set, and that is how _kindOf recognises a main file.
            Kelvane::PropertyList info;
            info.setValueForKey(GameAssetManager::ASSET_NAME_KEY, Kelvane::Property(entry.first));
            mMainManager->downloadAssetNamed(entry.first, info);
        }
    }

    void DownloadCoordinator::requestLOTWVANTDownload()
    {
        // The one place that makes this manager; code elsewhere tests mLotw for null before using
        // it.
        if (!mLotw)
            mLotw.reset(new LevelOfWeekAssetManager(mContentFolder));
        mLotw->setReachabilityStatus(mReachabilityStatus);
        mLotw->requestVANTCatalog();
    }

    void DownloadCoordinator::reachabilityStatusChanged(int status, bool hasDetails)
    {
        mReachabilityStatus = status;
        if (mLotw)
            mLotw->setReachabilityStatus(status);
        // A lost connection, or a report without details, is stored and passed to the level of the
        // week but starts nothing and does not count as the first check.
        if (status == 0 || !hasDetails)
            return;
        if (status == kWiFi)
        {
            // Sends the request that checkMainCatalogue put off. This holds only for the first
            // detailed report, because the mark it tests is set further down.
            if (!mInitialReachabilityChecked && mShouldRequestVANTCatalog && !mCurrentlyQueryingVant)
                requestVANTAssetCatalog();
            // The lock mark is cleared only together with resuming the voice queue, so it stays
            // set while there is no voice manager.
            if (deviceWasLocked && mVoice)
            {
                mVoice->resumeDownloadQueue();
                deviceWasLocked = false;
            }
        }
        // Set after the Wi-Fi branch, which needs the old value. From here on checkMainCatalogue
        // sends its request directly.
        mInitialReachabilityChecked = true;
        if (mVudad)
            mVudad->setReachabilityStatus(status);
    }

    // ---- alerts ----

    void DownloadCoordinator::presentDownloadAlert()
    {
        if (mReachabilityStatus == 0)
            return;
        char size[256];
        // The translated text is itself the format, so each language's version must hold one
        // floating-point conversion for the megabytes. Text beyond the buffer is cut off.
        std::snprintf(size, sizeof(size), Kelvane::TextManager::getString("DOWNLOAD_DISCLAIMER_MB").c_str(),
                      static_cast<double>(mNumBytesForDownload) / kBytesPerMegabyte);
        std::string message = size;
        if (mReachabilityStatus == 1)
            message += " " + Kelvane::TextManager::getString("DOWNLOAD_DISCLAIMER_WIFI");
        ShellAlerts::Alert alert;
        alert.title = Kelvane::TextManager::getString("HD_ASSETS");
        alert.message = message;
        // The order matters: the answer handler takes button 1 as consent and any other as a
        // refusal.
        alert.buttons = {Kelvane::TextManager::getString("RATE_LATER"), Kelvane::TextManager::getString("DOWNLOAD")};
        std::weak_ptr<int> lifetime = mLifetime;
        // The player may answer long after the alert was shown, so the handler first checks that
        // the coordinator still exists.
        alert.answered = [this, lifetime](int button) {
            if (lifetime.expired())
                return;
            if (button == 1)
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "DOWNLOADING ASSETS!\n");
                downloadVANTAssets();
                sendMessage(MID_NotifyAssetDownloadStarted);
                return;
            }
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "DOWNLOAD CANCELLED!\n");
            sendMessage(MID_NotifyLOTWDownloadClosed);
        };
        mAlerts.show(std::move(alert));
    }

    void DownloadCoordinator::presentConnectionProblemAlert()
    {
        ShellAlerts::Alert alert;
        alert.title = Kelvane::TextManager::getString("ERROR_OCCURED");
        alert.message = Kelvane::TextManager::getString("ERROR_NETWORK");
        alert.buttons = {"OK"};
        mAlerts.show(std::move(alert));
    }

    // ---- the lifecycle ----

    void DownloadCoordinator::suspendQueues(bool background)
    {
        // The main pack pauses only when the application goes to the background; voice-over and
        // bonus packs pause on every call.
        if (background && mMainManager)
            mMainManager->suspendDownloadQueue();
        if (mVoice)
            mVoice->suspendDownloadQueue();
        if (mIap)
            mIap->suspendDownloadQueue();
    }

    void DownloadCoordinator::resumeQueues()
    {
        // There is no background argument here: the main queue is resumed whether or not the
        // matching suspension paused it.
        if (mMainManager)
            mMainManager->resumeDownloadQueue();
        if (mVoice)
            mVoice->resumeDownloadQueue();
        if (mIap)
            mIap->resumeDownloadQueue();
    }

    // Keeps the state of the local entries for the next run, where setUpMainManager restores it. A
    // failed save is logged and nothing else changes.
    void DownloadCoordinator::saveMainCatalogue()
    {
        if (mMainManager && !mMainManager->saveLocalAssetCatalogStateToFileAtPath(mContentFolder + "/" + MAIN_CATALOGUE_FILE))
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Error saving local catalog path: %s\n", mContentFolder.c_str());
    }

    // Tests the members instead of calling _vudad() and its like, which would make a manager just
    // to stop it.
    void DownloadCoordinator::stopOnTermination()
    {
        if (mVudad)
            mVudad->stopAllDownloads();
        if (mVoice)
            mVoice->stopAllDownloads();
        if (mIap)
            mIap->stopAllDownloads();
    }

    // ---- the download notifications ----

    DownloadCoordinator::Kind DownloadCoordinator::_kindOf(const Kelvane::PropertyList& item,
                                                           const std::vector<Kind>& order) const
    {
        // The first flag found in the caller's order wins, and an item with none of them is a main
        // file. An item flagged for both voice-over and level of the week is therefore voice-over
        // to _started but level of the week to _succeeded, whose order differs.
        for (Kind kind : order)
        {
            // The last branch stands for KIND_REWARD, so KIND_MAIN must not be put in an order
            // list: it would be tested by the reward flag.
            const char* flag = kind == KIND_LOTW    ? LevelOfWeekAssetManager::FLAG_KEY
                               : kind == KIND_IAP   ? IAPAssetManager::FLAG_KEY
                               : kind == KIND_VOICE ? VoiceAssetManager::FLAG_KEY
                               : kind == KIND_VUDAD ? VudadDemoAssetManager::FLAG_KEY
                                                    : kRewardFlag;
            if (flagged(item, flag))
                return kind;
        }
        return KIND_MAIN;
    }

    void DownloadCoordinator::handleDownloadNotification(const std::string& name, const Kelvane::PropertyList& item,
                                                         const Kelvane::PropertyList& details)
    {
        if (name == VANT::DownloadStartedNotification)
            _started(item);
        else if (name == VANT::DownloadProgressUpdateNotification)
            _progress(item, details);
        else if (name == VANT::DownloadSucceededNotification)
            _succeeded(item);
        else
            _failedOrCancelled(item, details, name == VANT::DownloadCancelledNotification);
    }

    void DownloadCoordinator::_started(const Kelvane::PropertyList& item)
    {
        switch (_kindOf(item, {KIND_VUDAD, KIND_VOICE, KIND_IAP, KIND_LOTW}))
        {
            case KIND_VOICE:
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "[BriskoGameViewController] DownloadStarted for VoiceOver\n");
                NotificationSingleton::getInstancePtr()->showVODownloadProgress();
                return;
            case KIND_IAP:
                Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "[BriskoGameViewController] DownloadStarted for vexo iap\n");
                return;
            case KIND_MAIN:
                // Two counts of the same starts that fall differently: mCurrentDownloadCount drops
                // at every end and drives the busy indicator, while mNumDownloads drops on success
                // only.
                ++mNumDownloads;
                ++mCurrentDownloadCount;
                _setBusyIndicator(true);
                return;
            default:
                return;
        }
    }

    // Null without a manager, in which case callers reckon with a size of 0.
    VANT::ZVOAsset* DownloadCoordinator::_mainEntryOf(const Kelvane::PropertyList& item) const
    {
        return mMainManager ? mMainManager->assetNamed(assetNameOf(item)) : nullptr;
    }

    void DownloadCoordinator::_progress(const Kelvane::PropertyList& item, const Kelvane::PropertyList& details)
    {
        const Kelvane::Property* percent = details.getValueForKey("PercentKey");
        // Despite the key's name this is a fraction of one, as it is multiplied by the file size
        // below: "0.25" of a 4000-byte file makes 1000 bytes. A missing value counts as 0.
        const float fraction = percent ? std::strtof(percent->asString().c_str(), nullptr) : 0.0f;
        const Kind kind = _kindOf(item, {KIND_VUDAD, KIND_VOICE, KIND_IAP, KIND_LOTW});
        // Each kind looks its file up in its own manager's catalogue; a null manager leads to the
        // main catalogue.
        GameAssetManager* manager = kind == KIND_VUDAD   ? static_cast<GameAssetManager*>(mVudad.get())
                                    : kind == KIND_VOICE ? static_cast<GameAssetManager*>(mVoice.get())
                                    : kind == KIND_IAP   ? static_cast<GameAssetManager*>(mIap.get())
                                    : kind == KIND_LOTW  ? static_cast<GameAssetManager*>(mLotw.get())
                                                         : nullptr;
        const VANT::ZVOAsset* entry = manager ? manager->entryOf(item) : _mainEntryOf(item);
        const int now = static_cast<int>(fraction * static_cast<float>(entry ? entry->fileSizeCompressed : 0));
        // The old count has to be read before it is overwritten, because the level of the week
        // reports the difference.
        const int previous = mBytesDownloaded;
        mBytesDownloaded = now;
        // Bytes of the finished files plus those of the running one. With 3000 finished and 1000
        // running out of 8000, the main pack's progress is 0.5.
        const int done = mTotalBytesDownloaded + now;
        // A total that is not known yet gives 0 instead of a division by zero.
        const auto ratio = [](double part, int whole) { return whole > 0 ? part / whole : 0.0; };
        switch (kind)
        {
            case KIND_VUDAD:
                sendValue(kVudadProgress, "downloadProgress", static_cast<float>(ratio(done, mVudad->numBytesForDownload())));
                return;
            case KIND_VOICE:
                // The total can still be 0 when the first progress arrives. It is worked out again
                // from the current language's asset, otherwise the ratio would stay at 0.
                if (mVoice->numBytesForDownload() == 0)
                {
                    mVoice->setCurrentAssetName("LocalizedVO-" + Kelvane::TextManager::getISOCodeForCurrentLanguage());
                    mVoice->reAssignNumOfBytes();
                }
                NotificationSingleton::getInstancePtr()->notifyVODownloadProgress(
                    static_cast<float>(ratio(done, mVoice->numBytesForDownload())));
                return;
            case KIND_IAP:
                sendValue(MID_NotifyPackDownloadProgress, "downloadProgress",
                          static_cast<float>(ratio(now + mIap->totalBytesDownloaded(), mIap->numBytesForDownload())));
                return;
            case KIND_LOTW:
                // Unlike the other kinds this sends the bytes gained since the last report, not a
                // fraction: a 1000-byte file at 0.25 and then 0.75 sends 250 and then 500.
                sendValue(MID_NotifyLOTWDownloadProgress, "downloadProgress", now - previous);
                return;
            default:
                // Packs fetched without asking the player do not set this mark, so they report no
                // progress.
                if (mHasAssetsToDownload)
                    _sendMainProgress(ratio(done, mNumBytesForDownload));
                return;
        }
    }

    // The ended message follows the last file's progress, because _mainSucceeded counts the file
    // as returned before it calls this.
    void DownloadCoordinator::_sendMainProgress(double fraction)
    {
        sendValue(kMainProgress, "downloadProgress", static_cast<float>(fraction));
        if (mReturnedDownloads == mTotalNumDownloads)
            sendMessage(kMainDownloadsEnded);
    }

    void DownloadCoordinator::_succeeded(const Kelvane::PropertyList& item)
    {
        // The next file starts again from 0; a leftover count would make the first
        // level-of-the-week difference too small or negative.
        mBytesDownloaded = 0;
        switch (_kindOf(item, {KIND_VUDAD, KIND_LOTW, KIND_VOICE, KIND_IAP}))
        {
            case KIND_VUDAD:
                mVudad->finishDownload();
                mVudad->renameDownloadedFile();
                break;
            case KIND_LOTW:
                if (mLotw)
                    mInstaller.installLevelOfTheWeek(*mLotw, assetNameOf(item));
                break;
            case KIND_VOICE:
                if (mVoice)
                    mInstaller.installVoiceOver(*mVoice);
                mTotalBytesDownloaded = 0;
                break;
            case KIND_IAP:
                if (mIap)
                    mInstaller.installBonusPack(*mIap, item);
                break;
            default:
                _mainSucceeded(item);
                break;
        }
        // Runs after every success, whatever the kind, and only once that kind's own installation
        // has been called.
        mInstaller.commonStep();
    }

    void DownloadCoordinator::_mainSucceeded(const Kelvane::PropertyList& item)
    {
        --mNumDownloads;
        --mCurrentDownloadCount;
        // A file that failed keeps mNumDownloads above 0, so this test does not wipe out the
        // interruption mark that _mainEnded has saved.
        if (mNumDownloads == 0)
            _setEvent(PondleConstants::PDE_VANTDownloadWasInterrupted, 0);
        // Has to come before _sendMainProgress, which compares this count with the expected one.
        ++mReturnedDownloads;
        if (mCurrentDownloadCount == 0)
            _setBusyIndicator(false);
        const VANT::ZVOAsset* entry = _mainEntryOf(item);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Download Succeeded for : %s\n", assetNameOf(item).c_str());
        // Adds the compressed size, the same figure the catalogue total was built from.
        mTotalBytesDownloaded += entry ? static_cast<int>(entry->fileSizeCompressed) : 0;
        const double fraction = mNumBytesForDownload > 0 ? static_cast<double>(mTotalBytesDownloaded) / mNumBytesForDownload : 0.0;
        if (mMainManager)
            mInstaller.installMainPack(*mMainManager, assetNameOf(item));
        if (mHasAssetsToDownload)
            _sendMainProgress(fraction);
        // True once the last byte is accounted for: with files of 3000 and 5000 bytes the first
        // leaves 3000 against 8000, and the second makes them equal. The counters are then cleared
        // for the next catalogue, and the file mapper is refreshed so that the new files can be
        // found.
        if (mTotalBytesDownloaded == mNumBytesForDownload)
        {
            _setEvent(PondleConstants::PDE_VANTDownloadWasInterrupted, 0);
            mNumBytesForDownload = 0;
            mTotalBytesDownloaded = 0;
            mHasAssetsToDownload = false;
            _setEvent(PondleConstants::PDE_DateOfNextVANTCheck, mNow() + CHECK_INTERVAL_SECONDS);
            Kelvane::FileManager::getInstancePtr()->updateFileMapper();
        }
        // Saved after each file and after its installation, so quitting between two files does not
        // lose the state of the first.
        saveMainCatalogue();
    }

    void DownloadCoordinator::_failedOrCancelled(const Kelvane::PropertyList& item, const Kelvane::PropertyList& details,
                                                 bool cancelled)
    {
        mBytesDownloaded = 0;
        const std::string name = assetNameOf(item);
        if (cancelled)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Download cancelled for: %s\n", name.c_str());
        else
        {
            const Kelvane::Property* error = details.getValueForKey("ErrorMsgKey");
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "Error downloading asset catalog: %s\n",
                                    error ? error->asString().c_str() : "");
        }
        // The reward kind comes last, so an item that also carries another kind's flag is handled
        // as that kind.
        const Kind kind = _kindOf(item, {KIND_VUDAD, KIND_VOICE, KIND_IAP, KIND_LOTW, KIND_REWARD});
        switch (kind)
        {
            case KIND_VUDAD:
                mVudad->finishDownload();
                // A cancelled demo ends silently; only a real failure is reported.
                if (!cancelled)
                    sendMessage(kVudadFailed);
                return;
            case KIND_VOICE:
                mVoice->finishDownload();
                // Removes the archive, so a partial file is not left behind for a later attempt.
                mVoice->deleteZipFile();
                NotificationSingleton::getInstancePtr()->notifyVODownloadFailed();
                return;
            case KIND_IAP:
                sendMessage(cancelled ? MID_NotifyPackDownloadCancelled : MID_NotifyPackDownloadError);
                mIap->stopAllDownloads();
                return;
            case KIND_LOTW:
                // Cancelling is silent here too. A failure names its asset when the name is known,
                // and otherwise goes out with empty properties.
                if (!cancelled)
                {
                    Kelvane::PropertyList failure;
                    if (!name.empty())
                        failure.setValueForKey("assetName", Kelvane::Property(name));
                    sendMessage(MID_NotifyLOTWDownloadFailed, failure);
                }
                return;
            case KIND_REWARD:
            {
                Kelvane::PropertyList failure;
                if (!name.empty())
                    failure.setValueForKey("assetName", Kelvane::Property(name));
                // Sent for a cancellation as well as for a failure, unlike the level of the week.
                sendMessage(kRewardFailed, failure);
                return;
            }
            default:
                _mainEnded(cancelled);
                return;
        }
    }

    void DownloadCoordinator::_mainEnded(bool cancelled)
    {
        // The downloader has removed what it had fetched of the file; an installed version stays.
        ++mReturnedDownloads;
        if (mReturnedDownloads == mTotalNumDownloads)
            sendMessage(kMainDownloadsEnded);
        // A failure puts the next check in the past; a cancellation leaves the date as it was.
        if (!cancelled)
            _setEvent(PondleConstants::PDE_DateOfNextVANTCheck, 0);
        // Saved in both cases, and enough by itself to take checkMainCatalogue past a date that
        // still lies ahead.
        _setEvent(PondleConstants::PDE_VANTDownloadWasInterrupted, 1);
        if (--mCurrentDownloadCount == 0)
            _setBusyIndicator(false);
    }

    // ---- helpers ----

    bool DownloadCoordinator::isBusyIndicatorShown() const
    {
        return NotificationSingleton::getInstancePtr()->mBusyOn;
    }

    void DownloadCoordinator::_setBusyIndicator(bool shown)
    {
        NotificationSingleton* overlay = NotificationSingleton::getInstancePtr();
        overlay->mBusyOn = shown;
        // The clock restarts on every change, so time from an earlier showing does not carry over.
        overlay->mBusyClock = 0.0f;
    }

    void DownloadCoordinator::_setEvent(int event, std::int64_t value)
    {
        SaveKeys::setEventValue(static_cast<PondleConstants::PlayerDataEvent>(event), static_cast<int>(value));
    }

    // Tells an event that was never saved from one saved as 0: the first returns false and leaves
    // value untouched. checkMainCatalogue depends on this, since a saved date of 0 means the check
    // is due, whereas a missing one ends it.
    bool DownloadCoordinator::_readEvent(int event, std::int64_t& value) const
    {
        const auto key = static_cast<PondleConstants::PlayerDataEvent>(event);
        if (!SaveKeys::hasEvent(key))
            return false;
        value = SaveKeys::getEventValue(key, 0);
        return true;
    }
}
