#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <Kelvane/IO/FileManager.h>
#include <Pondle/Platform/EAGLView.h>
#include <Pondle/Platform/ShellBridge.h>

namespace Pondle
{
    class CloudKeyValueStore;
    class CloudSync;
    class DisplayLink;
    class FacebookManager;
    class SocialBridge;
    class SocialNetworkClient;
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

        /// Game loaded, the social network's and the cloud mirror's messages; true when consumed.
        bool messageRx(const Kelvane::Message& message) override;
        void goReferralStore() override;
        void goInAppUrl(const std::string& url) override;
        void openExternalUrl(const std::string& url) override;
        void showAds(int screen) override;
        void hideAdsForScreen(int screen) override;
        void hideAds() override;
        void getRemotePlayerData() override;
        bool isMoviePlaying() override;
        void resumeMovieImmediate() override;

        EAGLView& getView() { return mView; }
        /// The game object; null before the boot.
        PondleGame_Linux* getGame() const { return mGame; }
        bool hasGameLoaded() const { return mGameHasLoaded; }
        /// The social manager; null before the boot.
        FacebookManager* getFacebookManager() const { return mFacebookManager.get(); }

    private:
        /// Every screen popped and the save database closed, for a clean end.
        void _closeGame();
        void _pushPauseOverlayOverRunningLevel();
        float _measureTimeStep();
        void _updateLoadingOrGame(float dt);
        void _arbitrateMusic();
        void _mountArchive(const std::string& libraryComponents, bool& shouldMount,
                           std::unique_ptr<Kelvane::FileManager::FileHandler>& handler);
        std::string _libraryPathWith(const std::string& components) const;

        ShellServices mServices;
        EAGLView mView;
        PondleGame_Linux* mGame = nullptr;
        std::unique_ptr<PondleGame_Linux> mOwnedGame;
        std::unique_ptr<CloudSync> mCloudSync;
        std::unique_ptr<SocialNetworkClient> mSocialClient;
        std::unique_ptr<SocialTokenStore> mSocialTokens;
        std::unique_ptr<FacebookManager> mFacebookManager;
        std::unique_ptr<SocialBridge> mSocialBridge;

        std::unique_ptr<Kelvane::FileManager::FileHandler> mKeltexHandler;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mZrKeltexHandler;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mLotwKeltexHandler;
        std::unique_ptr<Kelvane::FileManager::FileHandler> mIapKeltexHandler;
        bool mShouldAddKeltexLOTWHandler = true;
        bool mShouldAddKeltexIAPHandler = true;

        std::unique_ptr<DisplayLink> mDisplayLink;
        bool mAnimating = false;
        long long mAnimationFrameInterval = 1;
        bool mInitialized = false;
        bool mGameHasDetectedAsyncLoad = false;
        std::uint64_t mPrevTime = 0;
        bool mMusicPausedForSystem = false;
        bool mBootingUp = true;

        bool mIsSuspended = false;
        bool mGameHasLoaded = false;
        bool mMutingMusic = false;
        int mInterfaceOrientation = 1;
    };
}
