#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Kelvane/IO/FileManager.h>
#include <Pondle/Platform/Services/AudioSession.h>
#include <Pondle/Platform/Shell/EAGLView.h>
#include <Pondle/Platform/Services/GameMovieView.h>
#include <Pondle/Platform/Services/PageRecord.h>
#include <Pondle/Platform/Shell/ShellBridge.h>

namespace Kelvane
{
    class PropertyList;
}

namespace VANT
{
    class OperationQueue;
    struct Notification;
}

namespace ZVN
{
    class ZVNSystemURLOpener;
}

namespace Pondle
{
    class BriskoGameAppDelegate;
    class CloudKeyValueStore;
    class DownloadCoordinator;
    class DownloadInstaller;
    class ShellAlerts;
    class CloudSync;
    class DisplayLink;
    class FacebookManager;
    class SocialBridge;
    class SocialRecord;
    class SocialTokenStore;
    class HostClock;
    class PondleGame_Linux;
    class RunLoop;
    class ShellGLContexts;

    /// What the program hands the view controller: the GL contexts, the clock and run loop of the frame loop, the
    /// folders, the locale and the device's own music player.
    struct ShellServices
    {
        ShellGLContexts* contexts = nullptr; ///< not owned
        HostClock* clock = nullptr;          ///< not owned
        RunLoop* runLoop = nullptr;          ///< not owned
        /// The folder holding "Content" (the application's bundle).
        std::string bundlePath;
        /// The user's Library folder, without a trailing "/"; it must exist and be writable.
        std::string libraryPath;
        /// The first preferred language's code ("en", "fr", "es").
        std::string preferredLanguage = "en";
        /// The locale's identifier ("es_ES", "en_US").
        std::string localeIdentifier = "en_US";
        /// Whether the device's own music player plays; empty for a device without one.
        std::function<bool()> systemMusicPlaying;
        /// The cloud store the player data is mirrored to (not owned; null for none).
        CloudKeyValueStore* cloudStore = nullptr;
        /// Opens pages in the desktop's browser (not owned; null for the desktop's own opener). Pages leave the
        /// game only when the setting PONDLE_OPEN_LINKS_IN_BROWSER is 1.
        ZVN::ZVNSystemURLOpener* urlOpener = nullptr;
        /// The build's version texts, as the application's information dictionary holds them.
        std::string bundleVersion = "1.0";
        std::string buildNumber = "0";
        std::string buildDate;
        std::string buildInfo;
    };

    /// The one view controller of the game: it owns the GL view, the frame loop and the game object's set-up,
    /// turns lifecycle events into the engine's terms and carries out the platform requests the game object
    /// passes on. Main thread only.
    class BriskoGameViewController : public ShellBridge
    {
    public:
        /// Screen ids over which losing focus pushes no pause overlay.
        static const unsigned int NO_PAUSE_OVERLAY_SCREENS[5];
        /// Display refreshes per frame while the loading thread runs on a weak device.
        static constexpr long long LOADING_FRAME_INTERVAL = 30;
        /// Device classes up to this one run the loading overlay at LOADING_FRAME_INTERVAL.
        static constexpr int WEAK_DEVICE_CLASS = 4;

        /// The view controller as the application's interface makes it: the GL view on the main context, the
        /// frame loop stopped, the boot not run yet.
        explicit BriskoGameViewController(const ShellServices& services);
        /// Removes and deletes the boot's file handlers and releases the contexts.
        ~BriskoGameViewController() override;
        BriskoGameViewController(const BriskoGameViewController&) = delete;
        BriskoGameViewController& operator=(const BriskoGameViewController&) = delete;

        // ---- view lifecycle ----

        /// Gives the view its context and binds its frame buffer.
        void viewDidLoad();
        /// The first time only: runs the boot and presents its frame.
        void viewWillAppear();
        /// Unless suspended: starts the frame loop and un-pauses all sound.
        void viewDidAppear();
        /// Stops the frame loop and pauses all sound.
        void viewWillDisappear();

        // ---- focus ----

        /// Focus lost: sound paused, frame loop stopped, the pause overlay over a running level; once.
        void suspended();
        /// The first call after a suspension: relaunch, sound and the view's drawable restored.
        void backFromSuspension();
        /// Focus regained (after the frame loop restarted): activation, locale and sound by the top screen.
        void regainedForeground();
        bool isSuspended() const { return mIsSuspended; }
        /// Whether the engine's loading thread runs.
        bool isLoadingScreen() const;
        /// Whether a level is playable: the gameplay screen is on top (or under its results screen) with nothing
        /// loading, queued or in transition, its level loaded and taking fingers, played (not watched), not ended.
        bool isLevelPlayable() const;
        /// The number of the gameplay screen's level play (its start and each restart) while the level is
        /// playable, -1 while it is not.
        long long playableLevelPlay() const;
        /// Set on every loss of focus.
        bool deviceWasLocked = false;

        // ---- frame loop ----

        /// Starts the display link, unless it runs, the boot has not run or the share sheet is open.
        void startAnimation();
        /// Stops the display link.
        void stopAnimation();
        /// Starts the frame loop while this view controller is the window's root (it always is here).
        void startAnimationIfOnTop();
        bool isAnimating() const { return mAnimating; }
        /// Display refreshes per frame; 0 or less is ignored, a running loop restarts with the new value.
        void setAnimationFrameInterval(long long interval);
        long long getAnimationFrameInterval() const { return mAnimationFrameInterval; }
        /// One frame: time step, loading overlay or game update, smoothing, clear, music, draw, present.
        void drawFrame();
        /// Switches off, once, the fixed-function stages the 2-D renderer never uses.
        void firstFrame();
        /// The accelerometer in g; x negated while upside down.
        void accelerometerChanged(float x, float y, float z);
        /// Frees what can be loaded again.
        void didReceiveMemoryWarning();
        /// The platform's interface orientation: 1 portrait, 2 upside down, 3 and 4 landscape.
        void setInterfaceOrientation(int orientation) { mInterfaceOrientation = orientation; }

        // ---- boot ----

        /// The boot: game object, coordinates, device, files, folders, databases, text, settings, first screen.
        void initializeGame();
        /// The platform manager's device constants from the device's facts.
        void setPlatformConstants();
        /// The engine's language from the preferred language and locale, then its text tables.
        void initLocalization();
        /// The text and subtitle tables of the current language, and the downloaded weekly-level tables.
        void loadLocalizationScript();
        /// The editor's folders in the Library folder.
        void createUserFolders();
        /// Starts the reachability monitor on the probe host (the setting PONDLE_REACHABILITY_HOST, this machine
        /// unless set) and lets the download clients read it.
        void startReachability();
        /// Makes folder `name` in `folder` unless it exists; a failure is printed.
        void createDirectoryHere(const std::string& folder, const std::string& name);
        /// Reloads the tweakable values from `path`.
        void tweakerFileUpdated(const std::string& path);

        // ---- cloud mirror ----

        void updateLocalPlayerDataAndSendToCloud();
        void registeriCloudNotifications();
        void unregisteriCloudNotifications();

        // ---- the shell's bridge ----

        /// The platform requests of the game (pages, push, versions, age, storage, dates, movies, downloads,
        /// micro-blog posts), the social network's and the cloud mirror's messages; answers are broadcast before
        /// it returns. True when consumed.
        bool messageRx(const Kelvane::Message& message) override;
        /// The referral store's page (the setting PONDLE_REFERRAL_BOOTSTRAP_URL) goes to the page record.
        void goReferralStore() override;
        /// The in-game web view's page goes to the page record.
        void goInAppUrl(const std::string& url) override;
        /// The outside browser's page goes to the page record.
        void openExternalUrl(const std::string& url) override;
        void showAds(int screen) override;
        void hideAdsForScreen(int screen) override;
        void hideAds() override;
        void getRemotePlayerData() override;
        bool isMoviePlaying() override;
        void resumeMovieImmediate() override;

        // ---- URL commands and push ----

        /// A URL of the game's own scheme from outside: "saveimage" saves the image at the query's address,
        /// "episodeselect" opens the episode select at the query's pack (held while the age gate is up, and
        /// carried out once it has been answered). Untrusted: any other host does nothing. The social
        /// manager's answer for the URL.
        bool handleURL(const std::string& url);
        /// handleURL now when the game has loaded, else once it has (the answer is then false).
        bool openURLWhenLoaded(const std::string& url);
        /// The push registration gave the device token; hands it to the analytics client when allowed.
        void didRegisterForRemoteNotifications(const std::vector<unsigned char>& token);
        /// The push registration failed with `error`.
        void didFailToRegisterForRemoteNotifications(const std::string& error);
        /// A push notification while the game is in front: nothing.
        void didReceiveRemoteNotificationInGame(const Kelvane::PropertyList& payload);
        /// Push registration and social posting follow the player's age crossing LOWER_AGE_RANGE.
        void handleAgeChange(int previousAge, int newAge);
        /// The device token went to the analytics client and no unregistration came since.
        bool hasRegisteredForPush = false;
        RemoteNotifications& getRemoteNotifications() { return mRemoteNotifications; }
        /// The application delegate, for the launch facts the bridge answers (not owned; null for none).
        void setAppDelegate(BriskoGameAppDelegate* delegate) { mAppDelegate = delegate; }

        // ---- movies, the audio session and music ----

        /// Plays `asset` in the movie view once it is ready (main thread, after the asset loaded).
        void playMovieAsset(const std::shared_ptr<MovieAsset>& asset);
        /// The current movie's end: MID_NotifyMovieFinished, the view hidden.
        void playerItemDidReachEnd();
        /// A movie paused by a suspension goes on one second before where it stopped; once.
        void resumeMovie();
        void cleanupMovie();
        /// Resumes or keeps paused the music and sound by the top screen after a return. Nothing is ever shown
        /// over the game here (pages open in the desktop's browser), so `force` changes nothing.
        void checkResumeMusic(bool force);
        /// With music on, the sound manager resumes once no other application plays audio.
        void delayMusicResume();
        /// The audio route changed: a running level pauses unless headphones are in; output to the speaker.
        void audioSessionPropertyListener();
        /// Whether the audio route's name contains "Head".
        bool areHeadphonesPluggedIn() const;
        GameMovieView& getMovieView() { return mMovieView; }
        AudioSession& getAudioSession() { return mAudioSession; }
        bool movieShouldBeRestarted() const { return mMovieShouldBeRestarted; }

        // ---- small platform services ----

        /// Free bytes of the file system holding the user's folder; 0 when it cannot be read.
        std::uint64_t getAvailableDiskMemory() const;
        /// Reads the current frame buffer (screen size times scale, RGBA, top row first) into the view
        /// controller's capture buffer, freeing the previous capture; the buffer stays until the next capture.
        const std::vector<unsigned char>& getUIImageFromScreen();
        /// The last capture's size in pixels.
        int screenShotWidth() const { return mScreenShotWidth; }
        int screenShotHeight() const { return mScreenShotHeight; }
        /// Fetches the image at `url` (http or https, at most IMAGE_DOWNLOAD_LIMIT bytes) and saves it to the
        /// photo album; failures are dropped quietly.
        void downloadImageToPhotoRoll(const std::string& url);
        /// The photo album's folder: "PhotoAlbum" in the user's folder.
        std::string photoAlbumPath() const;
        /// The largest image a URL command may save, bytes.
        static constexpr std::size_t IMAGE_DOWNLOAD_LIMIT = 16u * 1024u * 1024u;
        /// Whole seconds from now until `date` ("yyyy-MM-dd HH:mm:ss", Los Angeles time): positive ahead,
        /// negative past; 0 for a text that is not such a date.
        int getTimeIntervalForDate(const std::string& date) const;
        /// The same, counted from `now` (seconds since 1970).
        static int timeIntervalForDate(const std::string& date, std::int64_t now);
        /// The reachability monitor's change: the managers hear the status, the main catalogue waits for Wi-Fi.
        void reachabilityStatusChanged(const VANT::Notification& notification);
        /// Last network status: 0 none, 1 metered, 2 Wi-Fi.
        int reachabilityStatus = 0;
        /// The first usable reachability change was seen.
        bool initialReachabilityChecked = false;

        /// The downloads of content packs; null before the boot.
        DownloadCoordinator* getDownloads() const { return mDownloads.get(); }
        DownloadInstaller* getInstaller() const { return mInstaller.get(); }
        /// The platform alerts on show (the download questions).
        ShellAlerts& getAlerts() { return *mAlerts; }

        EAGLView& getView() { return mView; }
        /// The game object; null before the boot.
        PondleGame_Linux* getGame() const { return mGame; }
        bool hasGameLoaded() const { return mGameHasLoaded; }
        /// The game has loaded and come to its menus: no loading thread runs and the age gate of a first start
        /// is neither on show nor on its way.
        bool hasReachedMenus() const;
        /// The social manager; null before the boot.
        FacebookManager* getFacebookManager() const { return mFacebookManager.get(); }
        /// Where the social network's and the micro-blog's posts land; null before the boot.
        SocialRecord* getSocialRecord() const { return mSocialRecord.get(); }
        /// Every page the game asked to show, opened or not.
        const PageRecord& getPageRecord() const { return mPages; }
        /// The micro-blog's share sheet exists (this machine's own, which posts into the social record).
        bool twitterAvailable = true;
        /// The social record's file in the user's folder.
        static const char* const SOCIAL_RECORD_FILE;
        /// The page record's file in the user's folder.
        static const char* const PAGE_RECORD_FILE;

    private:
        /// Every screen popped (after the loading thread) and the save database closed, for a clean end.
        void _closeGame();
        /// Returns once the engine's loading thread has finished.
        void _waitForLoadingThread();
        /// Pushes the pause overlay over a running level unless the top screen is one of [excludedBegin, excludedEnd).
        void _pushPauseOverlayOverRunningLevel(const unsigned int* excludedBegin, const unsigned int* excludedEnd);
        float _measureTimeStep();
        /// The frame's update: only the loading overlay while a loading thread runs (then true), else the game.
        bool _updateLoadingOrGame(float dt);
        /// Whether the frame draws the loading overlay: its update met a loading thread (`overlayUpdated`), or one
        /// runs now or was launched during the update.
        bool _drawsLoadingOverlay(bool overlayUpdated) const;
        void _arbitrateMusic();
        std::string _libraryPathWith(const std::string& components) const;
        bool _bridgeMessage(const Kelvane::Message& message, bool& consumed);
        void _answerVersion(const Kelvane::Message& message, bool withBuildInfo);
        void _openPage(int page, bool outside);
        /// Records `address` as a page of `kind` and opens it in the desktop's browser when allowed.
        void _showPage(PageRecord::Kind kind, const std::string& address);
        /// The micro-blog share sheet for the message's text (and a capture of the screen when asked).
        void _tweet(const Kelvane::Message& message);
        std::string _pageAddress(int page, bool outside) const;
        void _playMovie(const std::string& path);
        void _stopMovie();
        void _setMovieFrame(float shrinkHeight);
        void _localizedVoiceFolder();
        void _checkDiskSpace(int downloadSize);
        void _applyAgeGate();
        void _episodeSelect(const std::string& pack);
        /// Carries out the "episodeselect" held at the age gate once the gate has gone; each frame.
        void _episodeSelectAfterAgeGate();
        void _registerForPush();
        void _unregisterFromPush();
        void _updateMovie(float dt);
        void _suspendMovie();
        void _imageDownloaded(const std::string& url, const std::vector<char>& bytes);

        ShellServices mServices;
        EAGLView mView;
        PondleGame_Linux* mGame = nullptr;
        std::unique_ptr<PondleGame_Linux> mOwnedGame;
        std::unique_ptr<CloudSync> mCloudSync;
        std::unique_ptr<SocialRecord> mSocialRecord;
        std::unique_ptr<SocialTokenStore> mSocialTokens;
        std::unique_ptr<FacebookManager> mFacebookManager;
        std::unique_ptr<SocialBridge> mSocialBridge;

        std::unique_ptr<Kelvane::FileManager::FileHandler> mKeltexHandler;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mZrKeltexHandler;
        std::unique_ptr<ShellAlerts> mAlerts;
        std::unique_ptr<DownloadInstaller> mInstaller;
        std::unique_ptr<DownloadCoordinator> mDownloads;

        std::unique_ptr<DisplayLink> mDisplayLink;
        bool mAnimating = false;
        long long mAnimationFrameInterval = 1;
        bool mInitialized = false;
        bool mGameHasDetectedAsyncLoad = false;
        unsigned mLoadingLaunchesSeen = 0; ///< the engine's count of loading-thread launches at the last update
        std::uint64_t mPrevTime = 0;
        bool mMusicPausedForSystem = false;
        bool mBootingUp = true;

        bool mIsSuspended = false;
        bool mGameHasLoaded = false;
        bool mMutingMusic = false;
        int mInterfaceOrientation = 1;

        BriskoGameAppDelegate* mAppDelegate = nullptr;
        RemoteNotifications mRemoteNotifications;
        std::unique_ptr<ZVN::ZVNSystemURLOpener> mOwnedURLOpener;
        PageRecord mPages;
        AudioSession mAudioSession;
        GameMovieView mMovieView;
        std::shared_ptr<MoviePlayerItem> mPlayerItem;
        bool mMovieShouldBeRestarted = false;
        double mMovieTimeWhenSuspended = 0.0;
        std::vector<unsigned char> mScreenShotBuffer;
        int mScreenShotWidth = 0;
        int mScreenShotHeight = 0;
        std::unique_ptr<VANT::OperationQueue> mImageDownloads;
        std::uint64_t mReachabilityObserver = 0;
        std::vector<std::string> mPendingURLs;
        /// The pack of the last "episodeselect" that came while the age gate was up; empty for none.
        std::string mPackAfterAgeGate;
        /// Work posted to the main queue runs only while this lives (the view controller may go first).
        std::shared_ptr<int> mLifetime = std::make_shared<int>(0);
    };
}
