// The boot of the view controller: the game object, screen coordinates and device constants, the content and
// user folders in the file manager, the databases, localised text and settings, and the first screen.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Math/ProfileTimer.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Utilities/ValueTweaker.h>
#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Downloads/DownloadInstaller.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/Services/PackageLevelHandler.h>
#include <Pondle/Platform/ViewController/SocialBridge.h>
#include <Pondle/Platform/Services/SocialRecord.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Platform/Shell/ShellSettings.h>
#include <Pondle/Screens/Boot/ScreenLoader.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Transitions/CustomTransitionLoader.h>
#include <ReferralStore/lib/ZVNReferralStoreConnectionManager.h>
#include <VANTlib/EasyURLCopy.h>
#include <VANTlib/MainThreadQueue.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/ZVOAssetManager.h>
#include <VANTlib/ZVONetworkReachability.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

using Kelvane::FileManager;
using Kelvane::PlatformManager;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";
        const char* const kTexturePrefix = "/Pondle/Textures/";
        const char* const kDownloadFolder = "VANT";
        // In this file manager a smaller number is asked earlier, so one above the default puts
        // the bundled texture archives just behind the loose bundle files.
        const int kBundleArchivePriority = FileManager::DEFAULT_HANDLER_PRIORITY + 1;
        const int kDownloadedArchivePriority = 0;
        // At 1 the downloaded folder is asked well before the bundle's folder at 50, so a
        // downloaded file hides a bundled one of the same path.
        const unsigned kDownloadFolderPriority = 1;

        // One row per known model. classesOf() picks the row by exact name and
        // setPlatformConstants() turns it into texture size, device and memory class and, for weak
        // models, a slower frame interval.
        struct DeviceClasses
        {
            const char* modelName;
            int deviceClass;
            int memoryClass;
            bool cappedTextureSize; // the model's GPU stays at 2048 whatever its screen
            bool iPod;
        };

        // Models missing here (every newer one) get the last row's classes.
        const DeviceClasses kDeviceClasses[] = {
            {"iPhone 1G", 1, 64, false, false},      {"iPhone 3G", 1, 64, false, false},
            {"iPhone 3GS", 8, 256, false, false},    {"iPhone 4G", 4, 256, true, false},
            {"iPod touch 1G", 1, 64, false, true},   {"iPod touch 2G", 4, 128, false, true},
            {"iPod touch 3G", 8, 256, false, true},  {"iPod touch 4G", 4, 256, true, true},
            {"iPad 1G", 16, 256, false, false},      {"iPad 2G", 32, 1024, false, false},
            {"iPad Mini 1G", 32, 1024, false, false}, {"iPad 3G", 32, 1024, false, false},
        };
        // Kept outside the table and without a name, so that a result at this address means "no
        // row matched"; setPlatformConstants() relies on that when it looks for the simulator.
        const DeviceClasses kNewestDevice = {"", 32, 1024, false, false};
        // At or below this memory class a frame takes two display refreshes.
        const int kLowMemoryClass = 128;

        // Returns a reference to a row with static lifetime, never to a copy, because the caller
        // compares the address with kNewestDevice. The match is exact and case-sensitive, so "iPad
        // 4G" falls through to the newest classes.
        const DeviceClasses& classesOf(const std::string& modelName)
        {
            for (const DeviceClasses& row : kDeviceClasses)
                if (modelName == row.modelName)
                    return row;
            return kNewestDevice;
        }
    }

    const char* const BriskoGameViewController::SOCIAL_RECORD_FILE = "social.jsonl";
    const char* const BriskoGameViewController::PAGE_RECORD_FILE = "pages.jsonl";

    // Runs the whole boot in one pass, and the order carries the dependencies: the game object
    // first, then screen and device constants, then file lookup, then what is read through it, and
    // last the loading screen. A step moved up may find a path, handler or service that is not set
    // yet.
    void BriskoGameViewController::initializeGame()
    {
        // Comes before getInstance(), since the cast two lines down needs the single game object
        // to be a PondleGame_Linux.
        PondleGame_Linux::installAsPlatform();
        // Must be read before getInstance(), which fills the instance if there is none. Only a
        // game made by this call is put into mOwnedGame; one that already existed stays with
        // whoever made it.
        const bool gameExisted = PondleGame::mInstance != nullptr;
        mGame = dynamic_cast<PondleGame_Linux*>(PondleGame::getInstance());
        if (!gameExisted)
            mOwnedGame.reset(mGame);
        // The record folder and the view controller are in place by the time initialize() runs.
        mGame->setRecordFolder(mServices.libraryPath + "/");
        mGame->setViewController(this);
        mGame->initialize();
        mGame->setContextForSecondThread(mServices.contexts);

        const Kelvane::Vector2 bounds = mView.getBoundsSize();
        // The trip through int drops any fraction, so bounds of 320.5 give a width of 320 and
        // every screen ratio below starts from whole numbers.
        const float width = static_cast<float>(static_cast<int>(bounds.x));
        const float height = static_cast<float>(static_cast<int>(bounds.y));
        std::srand(static_cast<unsigned>(std::time(nullptr)));

        GameSettings::weightRatio = 0.4f;
        GameSettings::frameTime = 0.016f;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        GameSettings::currentSKU = 5;
        // The store counts as available exactly when a bootstrap address is configured, the same
        // address goReferralStore() later shows.
        GameSettings::referralStoreAvailable =
            !ZVN::ReferralStoreSettings::fromEnvironment("").bootStrapUrl.empty();
        Kelvane::ProfileTimer::reserve(25);

        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(width, height);
        Kelvane::ScreenCoord::sDesignRes = Kelvane::Vector2(320.0f, 480.0f);
        // The layouts are drawn for 320 points across, in shares of the screen: their texts grow as the text
        // helpers grow theirs.
        Kelvane::Widget::sTextScale = Pondle::ScreenSettings::screenTextFactor(width);
        // The factor 0.003125 is 1/320, so both axes scale from the 320 by 480 design on their
        // own: a 768 by 1024 view gives 2.4 across and about 2.13 down.
        Kelvane::ScreenCoord::sResConvert = Kelvane::Vector2(width * 0.003125f, height * (1.0f / 480.0f));
        // The physical size is in millimetres and in portrait, and the line after it derives view
        // units per millimetre: a 320-unit width on a 50 mm screen gives 6.4.
        Kelvane::ScreenCoord::sRealScreenSize = DeviceHelpers::screenDimensionsInMMPortrait();
        Kelvane::ScreenCoord::sRealScreenConvert =
            Kelvane::Vector2(width / Kelvane::ScreenCoord::sRealScreenSize.x, height / Kelvane::ScreenCoord::sRealScreenSize.y);

        // Has to precede the tag update and the tablet test on the texture archives, as both
        // depend on the device description it hands to PlatformManager.
        setPlatformConstants();
        // The high-density and tablet tags need GL's largest texture side, which this context answers afresh.
        Kelvane::GraphicsGL::forgetDeviceMaxTexSize();
        Kelvane::GraphicsGL::getDeviceMaxTexSize();
        PlatformManager::getInstancePtr()->updateFileManagerTags();
        // Interface orientation 1 is stored as 0 and every other value as 1, so the game tells
        // just two cases apart.
        GameSettings::CurrentDeviceOrientation = mInterfaceOrientation == 1 ? 0 : 1;

        FileManager* files = FileManager::getInstancePtr();
        GameSettings::ContentBasePath = mServices.bundlePath + "/Content";
        // The bundle's files are listed from a manifest instead of a disk scan, so a file added to
        // the bundle has to appear in fileManifest.txt to be mapped.
        files->mFileMapper.addFilesFromManifest(GameSettings::ContentBasePath, "fileManifest.txt");
        files->mDefaultHandler->addBasePath(GameSettings::ContentBasePath, FileManager::DEFAULT_HANDLER_PRIORITY);
        // The loose files (50) are asked before the archive (51).
        mKeltexHandler.reset(new FileManager::FH_ZipFileSystem(
            Kelvane::StringHelper::appendPath(GameSettings::ContentBasePath, "/Pondle/keltex.bin"), kTexturePrefix));
        // The file manager gets a bare pointer while the member keeps the handler, so the member
        // must not be reset as long as the file manager may still ask it.
        files->addFileHandler(kBundleArchivePriority, mKeltexHandler.get());
        // Tablets get a second archive under the same path prefix and priority, in addition to the
        // first one and not in its place.
        if (PlatformManager::getInstancePtr()->mDeviceType == PlatformManager::DEVICE_TYPE_TABLET)
        {
            mZrKeltexHandler.reset(new FileManager::FH_ZipFileSystem(
                Kelvane::StringHelper::appendPath(GameSettings::ContentBasePath, "/Pondle/keltex-ZR.bin"), kTexturePrefix));
            files->addFileHandler(kBundleArchivePriority, mZrKeltexHandler.get());
        }

        // The social network of this machine is its record: the local player logs in when asked and every post
        // lands in the user's folder; no token is kept between runs.
        mSocialRecord.reset(new SocialRecord());
        // Both record files are named before the social manager and the bridge are built on top of
        // them, so nothing can be recorded without a destination.
        mSocialRecord->setFile(_libraryPathWith(SOCIAL_RECORD_FILE));
        mPages.setFile(_libraryPathWith(PAGE_RECORD_FILE));
        mSocialTokens.reset(new NoSocialTokenStore());
        FacebookManager::Configuration social;
        social.urlSuffix = "pqxipadfull";
        // The record and the token store are dereferenced here, so both must have been created
        // first.
        mFacebookManager.reset(new FacebookManager(social, *mSocialRecord, *mSocialTokens, nullptr));
        mFacebookManager->setAlerts(mAlerts.get());
        // The shared levels' cache lives in a Documents folder of the user's data, made on the first boot.
        createDirectoryHere(mServices.libraryPath, "Documents");
        PackageLevelHandler::setDocumentsDirectory(_libraryPathWith("Documents"));
        mSocialBridge.reset(
            new SocialBridge(*mFacebookManager, &PackageLevelHandler::getInstance(), SocialBridge::Configuration()));

        mCloudSync->initiCloudAvailability();
        // Runs before mDownloads exists. That works because the first status report is queued on
        // the main thread's queue and not delivered from inside this call.
        startReachability();
        createUserFolders();
        // Must be set before setDatabasePaths(), which takes it as an argument;
        // _localizedVoiceFolder() also builds its path from it.
        GameSettings::UserStoreBasePath = mServices.libraryPath;

        const std::string downloads = _libraryPathWith(kDownloadFolder);
        // Unlike the bundle, this folder has no manifest and is scanned on disk, as its contents
        // can differ from one run to the next.
        files->mFileMapper.discoverFilesOnDisk(downloads);
        files->mDefaultHandler->addBasePath(downloads, kDownloadFolderPriority);
        GameSettings::LOTWVANTUpdateScriptPath = _libraryPathWith("VANT/LevelOfTheWeek") + "/Content/Pondle/Data/";
        // initLocalization() needs this path: loadLocalizationScript() searches it for additional
        // tables and skips that search while it is empty. The trailing slash matters to code that
        // appends a file name directly.
        GameSettings::LOTWVANTLanguageTextPath = _libraryPathWith("VANT/LevelOfTheWeek") + "/Content/Pondle/Script/";
        GameSettings::IAPVANTUpdateScriptPath = _libraryPathWith("VANT/iapassets/Content/Pondle/Data/updateScript.sql");

        mGame->setDatabasePaths(mServices.libraryPath + "/", mServices.bundlePath, "/Content/Pondle/Data/",
                                GameSettings::UserStoreBasePath);
        GameSettings::loadSettings();
        // Needs the file mapping and base paths from above, because the text tables are opened by
        // their file manager path.
        initLocalization();
        Kelvane::TextureManager::getManager()->loadTextureSettings("/Pondle/Data/textureSettings.xml");
        CustomTransitionLoader::init();
        mInstaller.reset(new DownloadInstaller(downloads, mGame, [this] { getRemotePlayerData(); }));
        // Archives installed by earlier runs are mounted before the first screen is created, so
        // that screen can already draw on them.
        mInstaller->mountArchivesAtStart();
        VANT::ZVOAssetManager::setServerURLs(ShellSettings::get(SettingNames::ASSET_SERVER),
                                             ShellSettings::get(SettingNames::ASSET_SERVER_STAGING));
        // Built after the installer, which it dereferences. The clock is passed in as a function
        // and yields whole seconds. Messages can arrive before this point, which is why
        // messageRx() tests mDownloads first.
        mDownloads.reset(new DownloadCoordinator(downloads, *mAlerts, *mInstaller,
                                                 [] { return static_cast<std::int64_t>(std::time(nullptr)); }));
        // Read by its full disk path and not through the file manager, so a downloaded copy does
        // not replace it.
        Kelvane::ValueTweaker::loadFromFile(GameSettings::ContentBasePath + "/Pondle/Data/tweakables.csv");

        Kelvane::ScreenManager::mLayerCount = 2;
        ScreenLoader::registerWithScreenManager();
        // The screen change is only requested here. Committing it, updating with zero elapsed time
        // and drawing put the loading screen up before this method returns, without waiting for
        // the first regular frame.
        ScreenSettings::goLoadingScreen();
        Kelvane::ScreenManager::commitScreenChanges();
        Kelvane::ScreenManager::update(0.0f);
        Kelvane::ScreenManager::draw(Kelvane::ScreenManager::DM_All);
    }

    // Sets up the host monitor, gives the download code two ways to ask it for a status, and
    // routes its change reports to reachabilityStatusChanged() on the main thread. It ends by
    // queuing one report of its own.
    void BriskoGameViewController::startReachability()
    {
        // The service clients report on the thread that runs the frames; the first use decides it.
        VANT::MainThreadQueue::shared();
        const std::string configured = ShellSettings::get(SettingNames::REACHABILITY_HOST);
        ZVO::ZVOReachability& reachability = ZVO::ZVOReachability::sharedReachability();
        reachability.setNetworkStatusNotificationsEnabled(true);
        // With no host configured the monitor watches this machine itself, so it always has a name
        // to work with.
        reachability.setHostName(!configured.empty() ? configured : "127.0.0.1");
        reachability.remoteHostStatus();
        // The copier asks from its own threads: a one-off answer for the host, which keeps nothing in the monitor.
        VANT::EasyURLCopy::sharedCopier().setHostStatusProvider([](const std::string& host) {
            // A yes or no answer has to be expressed as a network status: reachable by any route
            // is reported as WiFi, anything else as not reachable.
            return ZVO::ZVOReachability::sharedReachability().isHostReachable(host) ? ZVO::ReachableViaWiFiNetwork
                                                                                     : ZVO::NotReachable;
        });
        VANT::ZVONetworkReachability::setProbeStatusProvider(
            [] { return ZVO::ZVOReachability::sharedReachability().remoteHostStatus(); });
        // The closures hold a bare pointer to the controller, so they also carry this weak handle.
        // It is tested inside the queued task and not when the task is posted, as the controller
        // may be gone by the time the task runs.
        std::weak_ptr<int> lifetime = mLifetime;
        mReachabilityObserver = VANT::NotificationCenter::defaultCenter().addObserver(
            ZVO::ZVOReachabilityChangedNotification, [this, lifetime](const VANT::Notification& notification) {
                // The monitor may report from its own thread; the view controller hears it on the main one.
                VANT::MainThreadQueue::shared().post([this, lifetime, notification] {
                    if (!lifetime.expired())
                        reachabilityStatusChanged(notification);
                });
            });
        initialReachabilityChecked = false;
        // This platform's monitor reports changes only; the first report, which tells the downloads the network
        // they start with, is the status as it stands now.
        VANT::Notification first;
        // A previous status of 0 stands for no connection, so a machine on WiFi reports a change
        // from 0 to 2 and listeners see the network come up.
        first.userInfo.setValueForKey(ZVO::ZVOReachabilityPreviousStatusKey, Kelvane::Property(0));
        first.userInfo.setValueForKey(ZVO::ZVOReachabilityCurrentStatusKey,
                                      Kelvane::Property(reachability.internetConnectionStatus()));
        VANT::MainThreadQueue::shared().post([this, lifetime, first] {
            if (!lifetime.expired())
                reachabilityStatusChanged(first);
        });
    }

    std::string BriskoGameViewController::_libraryPathWith(const std::string& components) const
    {
        return Kelvane::StringHelper::appendPath(mServices.libraryPath, components);
    }

    // Decides the texture size in three steps: standard by default, high when the screen scale is
    // above 1, then back to standard for capped models. An iPhone 4G at scale 2 therefore records
    // a screen scale of 2 but keeps standard textures.
    void BriskoGameViewController::setPlatformConstants()
    {
        PlatformManager* platform = PlatformManager::getInstancePtr();
        const int formFactor = DeviceHelpers::isIpad() ? PlatformManager::DEVICE_TYPE_TABLET : PlatformManager::DEVICE_TYPE_PHONE;
        int maxTextureSize = PlatformManager::PIXEL_DENSITY_STANDARD;
        if (DeviceHelpers::screenScale() > 1.0f)
        {
            platform->mScreenScale = DeviceHelpers::screenScale();
            maxTextureSize = PlatformManager::PIXEL_DENSITY_HIGH;
        }
        const std::string modelName = DeviceHelpers::platformString();
        const DeviceClasses& classes = classesOf(modelName);
        if (classes.cappedTextureSize)
            maxTextureSize = PlatformManager::PIXEL_DENSITY_STANDARD;

        // The address test confirms that no table row matched. The && binds tighter than the ?:,
        // so both conditions must hold to give 1.
        platform->mIsSimulator = &classes == &kNewestDevice && modelName == "Simulator" ? 1 : 0;
        platform->mIsIPodTouch = classes.iPod;
        platform->setDeviceClasses(maxTextureSize, formFactor, classes.deviceClass, classes.memoryClass);
        // With the present table this catches the models of class 64 and 128. An interval of 2
        // means 30 frames a second on a 60 Hz display.
        if (classes.memoryClass <= kLowMemoryClass)
        {
            setAnimationFrameInterval(2);
            GameSettings::TargetFramerate = 0;
        }
    }

    // Turns the system language into one the game supports and then loads its texts. The current
    // language has to be stored before the load, which reads it from TextManager.
    void BriskoGameViewController::initLocalization()
    {
        std::string code = mServices.preferredLanguage;
        // Only the exact pair of "es" and "es_ES" selects the separate Spanish code; "es" with
        // "es_MX" stays "es".
        if (code == "es" && mServices.localeIdentifier == "es_ES")
            code = "es-sp";
        Kelvane::Language language = Kelvane::TextManager::CountryInfoToLanguage(code);
        if (!GameSettings::languageIsSupported(language))
            language = Kelvane::ENGLISH_NTSC;
        Kelvane::TextManager::mCurrentLanguage = language;
        loadLocalizationScript();
    }

    // Rebuilds all texts for the current language, at boot and again on
    // MID_RequestReloadLocalization. Both tables are cleared first, so nothing from an earlier
    // language or an older download remains.
    void BriskoGameViewController::loadLocalizationScript()
    {
        std::vector<Kelvane::Language> languages = {Kelvane::TextManager::mCurrentLanguage};
        Kelvane::TextManager::mDictionary.clear();
        Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
        Kelvane::TextManager::mSubtitles.clear();
        Kelvane::TextManager::loadSubtitlesFromTSV("/Pondle/Script/VO.txt", languages);

        const std::string& folder = GameSettings::LOTWVANTLanguageTextPath;
        if (folder.empty())
            return;
        // The tables are read through the file manager, by their path below the downloaded-content folder.
        const std::filesystem::path downloads = _libraryPathWith(kDownloadFolder);
        std::error_code error;
        // The error-code forms keep a missing or unreadable folder from throwing: construction
        // then sets the error and the loop body never runs. Directory order is unspecified, so the
        // additional tables must not depend on which is loaded first.
        for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
        {
            // The extension test is case-sensitive, so a file ending in ".TXT" is passed over.
            if (!entry->is_regular_file(error) || entry->path().extension() != ".txt")
                continue;
            Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "loading additional script: %s\n",
                                    entry->path().c_str());
            // A table at VANT/LevelOfTheWeek/Content/Pondle/Script/RW.txt becomes
            // "/LevelOfTheWeek/Content/Pondle/Script/RW.txt". The calculation is purely textual,
            // so both paths must be built from the same library path.
            const std::string relative = entry->path().lexically_relative(downloads).generic_string();
            Kelvane::TextManager::loadScriptFromTSV("/" + relative, languages);
        }
    }

    void BriskoGameViewController::createUserFolders()
    {
        // The parent goes first, since createDirectoryHere() makes a single level at a time.
        createDirectoryHere(mServices.libraryPath, "Pondle");
        const std::string pondle = _libraryPathWith("Pondle");
        for (const char* name : {"Levels", "Objects", "Music"})
            createDirectoryHere(pondle, name);
    }

    // Makes one folder and accepts one that is already there, so it can run on every boot. The
    // parent must exist, because mkdir does not create missing levels.
    void BriskoGameViewController::createDirectoryHere(const std::string& folder, const std::string& name)
    {
        const std::string path = Kelvane::StringHelper::appendPath(folder, name);
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            return;
        // A failure, including a plain file already holding the name, is logged and not reported
        // to the caller. FATAL is the threshold initializeGame() sets, so the message still gets
        // through.
        if (::mkdir(path.c_str(), 0755) != 0)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::FATAL,
                                    "ERROR!  could not create directory [%s] -- full path is [%s]\n", name.c_str(),
                                    path.c_str());
    }

    // Loads the values from the changed file on top of those read at boot, using the path exactly
    // as given.
    void BriskoGameViewController::tweakerFileUpdated(const std::string& path)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "tweakerFileUpdated!\n");
        Kelvane::ValueTweaker::loadFromFile(path);
    }
}
