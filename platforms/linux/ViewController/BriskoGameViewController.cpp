/*
 * Turns the application's lifecycle events into calls on the engine: boot on first appearance,
 * sound and frame loop on focus changes, and an orderly shutdown. The constructor prepares
 * context, cloud mirror and audio session, viewDidLoad() sizes the view, and viewWillAppear()
 * boots the game once. suspended() and backFromSuspension() are paired through mIsSuspended, and
 * regainedForeground() then settles the sound by the top screen. Closing has to wait for the
 * engine's loading thread, since that thread uses the same screens and contexts.
 */
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Shell/DeviceHelpers.h>
#include <Pondle/Platform/Shell/DisplayLink.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <Pondle/Platform/Downloads/DownloadInstaller.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/ViewController/SocialBridge.h>
#include <Pondle/Platform/Services/SocialRecord.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Platform/Shell/ShellGLContexts.h>
#include <Pondle/Screens/PausableGameScreen.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <VANTlib/NotificationCenter.h>
#include <VANTlib/OperationQueue.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>

using Kelvane::ScreenManager;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";
        // The id of the pause button on the gameplay screen.
        const int kPauseButton = 200;
    }

    // suspended() passes this array as the range of top screens that block the pause overlay.
    const unsigned int BriskoGameViewController::NO_PAUSE_OVERLAY_SCREENS[5] = {
        ST_LEVEL_SELECT_SANDBOX, ST_MENU_OVERLAY, ST_GAME_TRANSITION_SCREEN, ST_PROCESSING, ST_HINTS};

    // A missing or failing context is only logged and construction goes on. The view has no real
    // size until viewDidLoad() replaces it, and the launch count starts at the engine's present
    // value so that earlier launches do not count as new.
    BriskoGameViewController::BriskoGameViewController(const ShellServices& services)
        : mServices(services), mView(Kelvane::Vector2()),
          mLoadingLaunchesSeen(Kelvane::KelvaneGame::loadingThreadLaunches())
    {
        GameSettings::twitterOpen = false;
        if (!mServices.contexts)
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Failed to create ES context\n");
        else if (!mServices.contexts->makeCurrent())
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "Failed to set ES context current\n");
        mCloudSync.reset(new CloudSync(mServices.cloudStore));
        mAlerts.reset(new ShellAlerts());
        // Game audio mixes with other applications' audio; a pulled headphone plug pauses a running level.
        mAudioSession.setCategory(AudioSession::CATEGORY_AMBIENT);
        // The listener captures this without owning it, so it must not be called after the view
        // controller has gone. It is set before the session becomes active, so a route change from
        // then on finds it in place.
        mAudioSession.setRouteChangeListener([this] { audioSessionPropertyListener(); });
        mAudioSession.setActive(true);
    }

    // The order matters: frames stop first, then outside callbacks and downloads, then the screens
    // close while the game object and the contexts still exist. Only after that are the game and
    // its helpers freed.
    BriskoGameViewController::~BriskoGameViewController()
    {
        stopAnimation();
        // Zero means that no observer was registered.
        if (mReachabilityObserver)
            VANT::NotificationCenter::defaultCenter().removeObserver(mReachabilityObserver);
        // A running image download finishes before the view controller goes.
        mImageDownloads.reset();
        if (mGame)
            _closeGame();
        if (mGame)
        {
            // The game is cut off from this object and from the second context before it is
            // deleted further down.
            mGame->setViewController(nullptr);
            mGame->setContextForSecondThread(nullptr);
        }
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        mDownloads.reset();
        mInstaller.reset();
        // The file manager holds plain pointers to these handlers, so they are taken out before
        // the unique_ptr members free them. After a destructor without a boot both are null and
        // skipped.
        for (auto* handler : {&mKeltexHandler, &mZrKeltexHandler})
            if (*handler)
                files->removeFileHandler(handler->get());
        mOwnedGame.reset();
        mSocialBridge.reset();
        mFacebookManager.reset();
        mView.setContext(nullptr);
    }

    void BriskoGameViewController::_closeGame()
    {
        // Without a usable context the GL wait is skipped, but the rest of the closing still runs.
        if (mServices.contexts && mServices.contexts->makeCurrent())
            // The loading thread may wait on what the main context still has to draw.
            Kelvane::gl().Finish();
        _waitForLoadingThread();
        // Screens queued and not entered yet would only start loads nobody sees, and a transition under way
        // shows nothing more: they are dropped, and so is whatever the screens queue while they go.
        ScreenManager::abandonScreenChanges();
        // Popping is only a request until commitScreenChanges(); the update with a zero time step
        // then lets the change go through without moving time on.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.0f);
        ScreenManager::abandonScreenChanges();
        _waitForLoadingThread();
        // The save database closes last, once neither a loading thread nor a screen on the stack
        // can still be using it.
        Kelvane::DatabaseManager::closeDatabase(PondleGame::SAVE_DATABASE_KEY);
    }

    void BriskoGameViewController::_waitForLoadingThread()
    {
        if (!isLoadingScreen())
            return;
        // A screen half entered on the loading thread is finished before the stack and the contexts go.
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "closing while a screen loads: the load finishes first\n");
        // Polls the engine's flag every millisecond and blocks the caller with no time limit, so a
        // load must be able to finish without the calling thread.
        while (isLoadingScreen())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // ---- view lifecycle ----

    void BriskoGameViewController::viewDidLoad()
    {
        // The new view replaces the constructor's empty one, so the context has to be set again
        // before the frame buffer is bound.
        mView = EAGLView(Kelvane::Vector2(static_cast<float>(DeviceHelpers::getProfile().viewWidth),
                                          static_cast<float>(DeviceHelpers::getProfile().viewHeight)));
        mView.setContext(mServices.contexts);
        mView.setFramebuffer();
        _setMovieFrame(0.0f);
        mMovieView.setHidden(true);
        mMovieShouldBeRestarted = false;
    }

    void BriskoGameViewController::viewWillAppear()
    {
        if (!mBootingUp)
            return;
        // Cleared before the boot, so a second call returns at once, even one that comes during
        // initializeGame().
        mBootingUp = false;
        initializeGame();
        mView.presentFramebuffer();
    }

    void BriskoGameViewController::viewDidAppear()
    {
        // While suspended, loop and sound stay off.
        if (mIsSuspended)
            return;
        startAnimation();
        Kelvane::SoundManager::getInstancePtr()->setAllPaused(false);
    }

    void BriskoGameViewController::viewWillDisappear()
    {
        stopAnimation();
        Kelvane::SoundManager::getInstancePtr()->setAllPaused(true);
    }

    // ---- focus ----

    bool BriskoGameViewController::isLoadingScreen() const
    {
        return Kelvane::KelvaneGame::mLoadingThreadIsRunning;
    }

    bool BriskoGameViewController::isLevelPlayable() const
    {
        // Any load, overlay, transition or queued screen rules the level out before the stack is
        // looked at.
        if (isLoadingScreen() || ScreenManager::mLoadingOverlay || ScreenManager::isTransitioning() ||
            !ScreenManager::mPrepList.empty())
            return false;
        // The results screen rides above the level all through its play; anything else above it covers it.
        const Kelvane::GameScreen* top = ScreenManager::peekTop();
        // The level is looked up by name because the results screen may be the top one. The cast
        // gives null when the screen is absent or of another type, and the test below covers both.
        const auto* level = dynamic_cast<const PausableGameScreen*>(ScreenManager::getScreenWithName(ST_GAME));
        return top && (top->mName == ST_GAME || top->mName == ST_RESULTS_PORTAL) && level &&
               level->finishedLoading() && level->isInPlayingMode() && !level->hasLevelEnded();
    }

    long long BriskoGameViewController::playableLevelPlay() const
    {
        if (!isLevelPlayable())
            return -1;
        // isLevelPlayable() has just made sure that this screen exists and has this type, so the
        // pointer needs no test. A caller that saw 3 and now sees 4 knows that the level was
        // started again.
        return dynamic_cast<const PausableGameScreen*>(ScreenManager::getScreenWithName(ST_GAME))->playsStarted();
    }

    void BriskoGameViewController::suspended()
    {
        // A second loss of focus must not push another overlay or note the movie's position anew.
        if (mIsSuspended)
            return;
        Kelvane::SoundManager::getInstancePtr()->setAllPaused(true);
        stopAnimation();
        _suspendMovie();
        _pushPauseOverlayOverRunningLevel(std::begin(NO_PAUSE_OVERLAY_SCREENS), std::end(NO_PAUSE_OVERLAY_SCREENS));
        // The next frame binds the frame buffer again whatever the cache believes.
        Kelvane::GraphicsGL::getState().boundFramebuffer = -1;
        mIsSuspended = true;
    }

    void BriskoGameViewController::_pushPauseOverlayOverRunningLevel(const unsigned int* excludedBegin,
                                                                     const unsigned int* excludedEnd)
    {
        Kelvane::GameScreen* top = ScreenManager::peekTop();
        // An overlay already queued counts as present, so two are never stacked by this path.
        if (ScreenManager::mLoadingOverlay || ScreenManager::isScreenInQueue(ST_MENU_OVERLAY) || !top)
            return;
        // The end pointer is one past the last id, so std::find returning it means that the top
        // screen is not excluded. With ST_HINTS on top, for example, no overlay comes.
        if (std::find(excludedBegin, excludedEnd, top->mName) != excludedEnd)
            return;
        Kelvane::GameScreen* game = ScreenManager::getScreenWithName(ST_GAME);
        const auto* level = dynamic_cast<const PausableGameScreen*>(game);
        // A level that is being watched, has ended or has its pause button disabled gets no
        // overlay.
        if (!level || !level->isInPlayingMode() || !level->isPauseButtonEnabled() || level->hasLevelEnded())
            return;
        Kelvane::PropertyList properties;
        properties.setValueForKey("IsBonus", Kelvane::Property(GameSettings::currentLevelIsBonus));
        properties.setValueForKey("IsSecret", Kelvane::Property(GameSettings::currentLevelIsSecret));
        ScreenManager::pushScreen(ST_MENU_OVERLAY, properties);
        // Committed here because suspended() has already stopped the frame loop, so no coming
        // frame would do it.
        ScreenManager::commitScreenChanges();
    }

    void BriskoGameViewController::backFromSuspension()
    {
        // Does nothing without a suspended() before it, which makes repeated calls harmless.
        if (!mIsSuspended)
            return;
        mIsSuspended = false;
        if (mGame)
            mGame->onRelaunch();
        resumeMovie();
        if (mFacebookManager)
            mFacebookManager->authenticateSession();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // The sound manager is set up again only if the game had loaded; before that there is
        // nothing to restore. This precedes the calls below, which use the manager.
        if (!sound->mInitialized && mGameHasLoaded)
            GameSettings::reinitializeSoundManager();
        sound->restoreAudioSession();
        // Kept for regainedForeground(), which reads it to decide whether music stays paused.
        mMutingMusic = sound->updateMusicMuteStatus();
        checkResumeMusic(false);
        mView.clearFramebuffer();
    }

    void BriskoGameViewController::regainedForeground()
    {
        if (mGame)
            mGame->onActivated();
        resumeMovie();
        // True for identifiers of five or more characters ending in "US": "en_US" compares from
        // position 3 and matches, "es_ES" does not. The length test comes first because size() - 2
        // would wrap round for a text shorter than two characters.
        GameSettings::localeIsUSA = mServices.localeIdentifier.size() >= 5 &&
                                    mServices.localeIdentifier.compare(mServices.localeIdentifier.size() - 2, 2, "US") == 0;
        Kelvane::GameScreen* top = ScreenManager::peekTop();
        if (!top)
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (top->mName == ST_GAME)
        {
            // Back to a level: it stays paused until the player resumes it.
            if (!ScreenManager::mLoadingOverlay)
                sound->setAllPaused(true);
            return;
        }
        // No screen here can keep sound paused on return (the referral store and the shorts' player are
        // not part of this platform), so sound resumes.
        const bool keepPaused = false;
        if (mMutingMusic)
        {
            // Music stays silent and only the other sounds resume. The flag is used up here, so
            // the next return takes the other branch unless backFromSuspension() sets it again.
            sound->pauseMusic();
            mMutingMusic = false;
            sound->setSoundsPaused(keepPaused);
        }
        else
        {
            sound->setAllPaused(keepPaused);
        }
    }

    // ---- cloud mirror ----

    void BriskoGameViewController::updateLocalPlayerDataAndSendToCloud()
    {
        // The cloud calls go straight to mCloudSync, which the constructor makes, so they work
        // before the boot as well.
        mCloudSync->updateLocalPlayerDataAndSendToCloud();
    }

    void BriskoGameViewController::registeriCloudNotifications()
    {
        mCloudSync->registeriCloudNotifications();
    }

    void BriskoGameViewController::unregisteriCloudNotifications()
    {
        mCloudSync->unregisteriCloudNotifications();
    }

    void BriskoGameViewController::getRemotePlayerData()
    {
        mCloudSync->getRemotePlayerData();
    }

    // ---- the shell's bridge ----

    void BriskoGameViewController::showAds(int)
    {
    }

    // This platform shows no advertisements, so the bridge's ad calls are accepted and have no
    // effect.
    void BriskoGameViewController::hideAdsForScreen(int)
    {
    }

    void BriskoGameViewController::hideAds()
    {
    }
}
