// Movies, the audio session and the music rules of the view controller: the movie view over the game, its
// suspension and resumption, the route-change pause and the music resumed after a return.
#include <Pondle/Platform/ViewController/BriskoGameViewController.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <VANTlib/MainThreadQueue.h>

using Kelvane::ScreenManager;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Movie";
        // Top screens over which a pulled headphone plug pushes no pause overlay.
        const unsigned int kNoRoutePauseScreens[] = {ST_LEVEL_SELECT_SANDBOX, ST_MENU_OVERLAY, ST_HINTS};
        // The music groups of the storylines and the hub's layered themes.
        const int kFirstStoryline = 1001;
        const int kFirstStorylineMusic = 3;
        const int kOtherStorylineMusic = 2;
        const int kHubThemeGroups[] = {0, 1, 7};
        const double kResumeRewindSeconds = 1.0;
    }

    // ---- the movie view ----

    void BriskoGameViewController::_playMovie(const std::string& path)
    {
        // The platform loads a movie's tracks in the background and starts it from the main queue; reading the
        // headers is quick, so only the start waits for the next turn of the main queue.
        std::shared_ptr<MovieAsset> asset = MovieAsset::assetWithPath(path);
        std::weak_ptr<int> lifetime = mLifetime;
        VANT::MainThreadQueue::shared().post([this, lifetime, asset] {
            if (lifetime.expired())
                return;
            mMovieShouldBeRestarted = true;
            playMovieAsset(asset);
        });
    }

    void BriskoGameViewController::playMovieAsset(const std::shared_ptr<MovieAsset>& asset)
    {
        cleanupMovie();
        if (!asset->tracksLoaded() || !asset->isPlayable())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "The asset's tracks were not loaded:\n%s\n",
                                    asset->path().c_str());
            return;
        }
        if (mPlayerItem)
            mPlayerItem->setDidPlayToEnd(nullptr);
        mPlayerItem = std::make_shared<MoviePlayerItem>(asset);
        mPlayerItem->setDidPlayToEnd([this] { playerItemDidReachEnd(); });
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        mPlayerItem->setAudioMuted(sound->mSoundVolume == 0.0f || sound->systemMusicIsPlaying());
        if (!mMovieView.player())
        {
            mMovieView.setVideoFillMode(GameMovieView::FILL_ASPECT_FILL);
            mMovieView.setPlayer(std::unique_ptr<MoviePlayer>(new MoviePlayer()));
        }
        MoviePlayer* player = mMovieView.player();
        if (player->currentItem() != mPlayerItem)
            player->replaceCurrentItem(mPlayerItem);
        // The item's status is observed from the start: a ready item plays at once.
        if (mMovieShouldBeRestarted && mPlayerItem->isReadyToPlay())
        {
            player->play();
            mMovieShouldBeRestarted = false;
            mMovieView.setHidden(false);
        }
    }

    void BriskoGameViewController::playerItemDidReachEnd()
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "Movie Finished: done\n");
        broadcastMessage(MID_NotifyMovieFinished);
        mMovieView.setHidden(true);
    }

    void BriskoGameViewController::_stopMovie()
    {
        mMovieView.setHidden(true);
        mMovieShouldBeRestarted = false;
        if (mMovieView.player())
            mMovieView.player()->pause();
    }

    void BriskoGameViewController::_setMovieFrame(float shrinkHeight)
    {
        const Kelvane::Vector2 bounds = mView.getBoundsSize();
        GameMovieView::Frame frame;
        frame.width = bounds.x;
        frame.height = bounds.y - shrinkHeight;
        mMovieView.setFrame(frame);
    }

    void BriskoGameViewController::_updateMovie(float dt)
    {
        if (mMovieView.player())
            mMovieView.player()->advance(static_cast<double>(dt));
    }

    void BriskoGameViewController::_suspendMovie()
    {
        MoviePlayer* player = mMovieView.player();
        if (!player || mMovieView.isHidden())
            return;
        mMovieShouldBeRestarted = true;
        mMovieTimeWhenSuspended = player->currentTime();
        player->pause();
        mMovieView.setHidden(true);
    }

    void BriskoGameViewController::resumeMovie()
    {
        MoviePlayer* player = mMovieView.player();
        if (!player || !mMovieShouldBeRestarted)
            return;
        mMovieTimeWhenSuspended -= kResumeRewindSeconds;
        mMovieShouldBeRestarted = false;
        player->seekToTime(mMovieTimeWhenSuspended, [this, player] {
            player->play();
            mMovieView.setHidden(false);
        });
    }

    void BriskoGameViewController::resumeMovieImmediate()
    {
        if (mMovieView.player())
            mMovieView.player()->play();
    }

    bool BriskoGameViewController::isMoviePlaying()
    {
        // The video screen asks before it resumes a movie: the real state, a player attached and the view shown.
        return mMovieView.player() != nullptr && !mMovieView.isHidden();
    }

    void BriskoGameViewController::cleanupMovie()
    {
        // The movie layer keeps no separate audio player or track: nothing to release.
    }

    // ---- the audio session ----

    bool BriskoGameViewController::areHeadphonesPluggedIn() const
    {
        const std::string& route = mAudioSession.route();
        return !route.empty() && route.find("Head") != std::string::npos;
    }

    void BriskoGameViewController::audioSessionPropertyListener()
    {
        if (!areHeadphonesPluggedIn())
            _pushPauseOverlayOverRunningLevel(std::begin(kNoRoutePauseScreens), std::end(kNoRoutePauseScreens));
        mAudioSession.overrideRouteToSpeaker();
    }

    // ---- music after a return ----

    void BriskoGameViewController::checkResumeMusic(bool)
    {
        Kelvane::GameScreen* top = ScreenManager::peekTop();
        if (!top)
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        switch (top->mName)
        {
            case ST_LEVEL_SELECT_SANDBOX:
                if (GameSettings::musicOn && !sound->isMusicPlaying() && !sound->isHubMusicPlaying())
                    sound->playMusicFromGroup(GameSettings::currentStoryline == kFirstStoryline ? kFirstStorylineMusic
                                                                                                : kOtherStorylineMusic,
                                              false);
                break;
            case ST_WORLD_SELECT_V2:
                for (int group : kHubThemeGroups)
                    sound->playHubMusicFromGroup(group, 2.0f, false);
                break;
            default:
                // The hub's referral store and the inspired-by select's shorts do not exist here, so neither
                // keeps sound paused.
                break;
        }
        if (mMutingMusic)
        {
            sound->pauseMusic();
            sound->setSoundsPaused(false);
            delayMusicResume();
            return;
        }
        sound->setAllPaused(false);
    }

    void BriskoGameViewController::delayMusicResume()
    {
        if (GameSettings::musicOn)
            Kelvane::SoundManager::getInstancePtr()->mResumeWhenOtherAudioStops = true;
    }
}
