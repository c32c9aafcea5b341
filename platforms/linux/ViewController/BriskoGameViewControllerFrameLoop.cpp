// The frame loop of the view controller: the display link, each frame's steps, and the input and memory
// events that arrive between frames.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/KelvaneGame.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Platform/Shell/DisplayLink.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/Shell/HostClock.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <VANTlib/MainThreadQueue.h>

using Kelvane::ScreenManager;

namespace Pondle
{
    namespace
    {
        const int kUpsideDownPortrait = 2;
    }

    void BriskoGameViewController::startAnimation()
    {
        if (mAnimating || mBootingUp || GameSettings::twitterOpen || !mServices.runLoop)
            return;
        mDisplayLink.reset(new DisplayLink([this] { drawFrame(); }));
        mDisplayLink->setFrameInterval(mAnimationFrameInterval);
        mDisplayLink->addToRunLoop(*mServices.runLoop);
        mAnimating = true;
    }

    void BriskoGameViewController::stopAnimation()
    {
        if (!mAnimating)
            return;
        mDisplayLink->invalidate();
        mDisplayLink.reset();
        mAnimating = false;
    }

    void BriskoGameViewController::startAnimationIfOnTop()
    {
        startAnimation();
    }

    void BriskoGameViewController::setAnimationFrameInterval(long long interval)
    {
        if (interval <= 0)
            return;
        mAnimationFrameInterval = interval;
        if (mAnimating)
        {
            stopAnimation();
            startAnimation();
        }
    }

    void BriskoGameViewController::firstFrame()
    {
        const GLenum unused[] = {GL_DITHER, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_FOG, GL_DEPTH_TEST, GL_CULL_FACE};
        for (GLenum stage : unused)
            Kelvane::gl().Disable(stage);
    }

    void BriskoGameViewController::drawFrame()
    {
        if (!mInitialized)
        {
            firstFrame();
            mInitialized = true;
        }
        mView.setFramebuffer();
        // The service clients' reports, handed over from their threads, run here between frames.
        VANT::MainThreadQueue::shared().drain();
        const float dt = _measureTimeStep();
        _updateMovie(dt);
        const bool loading = _drawsLoadingOverlay(_updateLoadingOrGame(dt));
        _episodeSelectAfterAgeGate();

        GameSettings::frameTime = static_cast<float>(static_cast<double>(dt) * (1.0 - GameSettings::weightRatio) +
                                                     static_cast<double>(GameSettings::frameTime) *
                                                         GameSettings::weightRatio);
        // A screen that covers the view leaves nothing of the last frame to see: only depth starts afresh.
        const bool covered = !loading && mGame && ScreenManager::screensCoverView();
        Kelvane::gl().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        Kelvane::gl().Clear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _arbitrateMusic();

        if (loading)
            ScreenManager::loadingOverlayDraw();
        else if (mGame)
            mGame->draw();
        mView.presentFramebuffer();
    }

    float BriskoGameViewController::_measureTimeStep()
    {
        const std::uint64_t now = mServices.clock->absoluteTime();
        const std::uint64_t elapsed = now - mPrevTime;
        mPrevTime = now;
        return static_cast<float>(mServices.clock->ticksToSeconds(elapsed));
    }

    bool BriskoGameViewController::_updateLoadingOrGame(float dt)
    {
        const bool weakDevice = Kelvane::PlatformManager::getInstancePtr()->mProcessorClass <= WEAK_DEVICE_CLASS;
        // A load launched during the last update may have ended before this one: it is never seen running, yet
        // its overlay must go all the same.
        const unsigned launches = Kelvane::KelvaneGame::loadingThreadLaunches();
        const bool unseenLoad = launches != mLoadingLaunchesSeen;
        mLoadingLaunchesSeen = launches;
        if (Kelvane::KelvaneGame::mLoadingThreadIsRunning)
        {
            if (!mGameHasDetectedAsyncLoad)
            {
                mGameHasDetectedAsyncLoad = true;
                // The loading thread gets the processor while the overlay shows two frames a second.
                if (weakDevice)
                    setAnimationFrameInterval(LOADING_FRAME_INTERVAL);
            }
            ScreenManager::loadingOverlayUpdate(dt);
            return true;
        }
        if (mGameHasDetectedAsyncLoad || unseenLoad)
        {
            ScreenManager::requestDestroyLoadingOverlay();
            if (mGameHasDetectedAsyncLoad && weakDevice)
                setAnimationFrameInterval(1);
            mGameHasDetectedAsyncLoad = false;
        }
        if (mGame)
            mGame->update(dt);
        // Another device's change to the cloud copy and the social queries arrive between frames.
        mCloudSync->update();
        if (mFacebookManager)
            mFacebookManager->runMainQueue();
        return false;
    }

    bool BriskoGameViewController::_drawsLoadingOverlay(bool overlayUpdated) const
    {
        // A load launched during the update draws as loading, also when it has already ended: the screens it
        // entered are updated only from the next frame on, and under the fade they would draw black. Loads are
        // launched on this thread only, so a load running now was either seen running by the update or launched
        // since, and the launch count tells that without the running flag.
        return overlayUpdated || Kelvane::KelvaneGame::loadingThreadLaunches() != mLoadingLaunchesSeen;
    }

    void BriskoGameViewController::_arbitrateMusic()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (mServices.systemMusicPlaying && mServices.systemMusicPlaying())
        {
            sound->pauseMusic();
            mMusicPausedForSystem = true;
        }
        else if (!ScreenManager::getScreenWithName(ST_GAME) && sound->isHubMusicPlaying())
        {
            sound->resumeMusic();
            mMusicPausedForSystem = false;
        }
        else if (sound->isMusicPaused() && mMusicPausedForSystem)
        {
            sound->resumeMusic();
            mMusicPausedForSystem = false;
        }
    }

    void BriskoGameViewController::accelerometerChanged(float x, float y, float z)
    {
        ScreenManager::accelerometerChanged(mInterfaceOrientation == kUpsideDownPortrait ? -x : x, y, z);
    }

    void BriskoGameViewController::didReceiveMemoryWarning()
    {
        // What the platform's base handling releases (views out of sight) does not exist here.
        Kelvane::TextureManager::getManager()->memoryWarning(true);
        Kelvane::SoundManager::getInstancePtr()->optimize(true);
    }
}
