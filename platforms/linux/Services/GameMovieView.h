#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Pondle
{
    /// A movie file as the movie layer knows it: its length and its tracks, read from the file's headers (an
    /// ISO media file's "moov" box); nothing is decoded. A file that cannot be read or lacks the headers loads
    /// as not playable.
    class MovieAsset
    {
    public:
        /// The movie at `path` (a file path), read at once; a bad file is one log line naming it.
        static std::shared_ptr<MovieAsset> assetWithPath(const std::string& path);

        const std::string& path() const { return mPath; }
        /// Whether the file's headers were read ("tracks" loaded).
        bool tracksLoaded() const { return mTracksLoaded; }
        /// Whether the movie has a length and at least one track.
        bool isPlayable() const { return mTracksLoaded && mDuration > 0.0 && mTrackCount > 0; }
        /// The movie's length, seconds.
        double duration() const { return mDuration; }

    private:
        std::string mPath;
        bool mTracksLoaded = false;
        double mDuration = 0.0;
        int mTrackCount = 0;
    };

    /// One movie to play: its asset, whether its audio is muted, and its end, reported once when playback
    /// reaches the asset's length.
    class MoviePlayerItem
    {
    public:
        /// The item of `asset` (not null); it is ready to play when the asset is playable.
        explicit MoviePlayerItem(std::shared_ptr<MovieAsset> asset);

        const MovieAsset& asset() const { return *mAsset; }
        bool isReadyToPlay() const { return mAsset->isPlayable(); }
        /// Mutes every audio track of the movie (the platform's audio mix at volume 0).
        void setAudioMuted(bool muted) { mAudioMuted = muted; }
        bool isAudioMuted() const { return mAudioMuted; }
        /// Called once when playback reaches the end; replaced by a later call.
        void setDidPlayToEnd(std::function<void()> observer) { mDidPlayToEnd = std::move(observer); }

    private:
        friend class MoviePlayer;
        std::shared_ptr<MovieAsset> mAsset;
        bool mAudioMuted = false;
        std::function<void()> mDidPlayToEnd;
    };

    /// Plays one item at a time on the shell's frame clock: advance() moves a playing movie on and reports
    /// its end. Main thread only.
    class MoviePlayer
    {
    public:
        /// Makes `item` the current one, at its start and paused.
        void replaceCurrentItem(std::shared_ptr<MoviePlayerItem> item);
        const std::shared_ptr<MoviePlayerItem>& currentItem() const { return mItem; }
        void play() { mPlaying = mItem != nullptr; }
        void pause() { mPlaying = false; }
        bool isPlaying() const { return mPlaying; }
        /// The position in the current item, seconds.
        double currentTime() const { return mTime; }
        /// Moves to `seconds` (clamped to the item) exactly, then runs `completion`.
        void seekToTime(double seconds, const std::function<void()>& completion);
        /// Moves a playing movie on by `seconds`; at its end it stops and its end is reported.
        void advance(double seconds);

    private:
        std::shared_ptr<MoviePlayerItem> mItem;
        double mTime = 0.0;
        bool mPlaying = false;
    };

    /// The view a movie shows in, over the game's view: hidden unless a movie plays. Its frame is in points.
    class GameMovieView
    {
    public:
        enum FillMode
        {
            FILL_ASPECT,      ///< the whole video shows, letterboxed
            FILL_ASPECT_FILL  ///< the video fills the view, cropped, keeping its aspect
        };

        struct Frame
        {
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
        };

        /// The view's player; null until a first movie is played, then kept for the next ones.
        MoviePlayer* player() const { return mPlayer.get(); }
        void setPlayer(std::unique_ptr<MoviePlayer> player) { mPlayer = std::move(player); }
        void setVideoFillMode(FillMode mode) { mFillMode = mode; }
        FillMode videoFillMode() const { return mFillMode; }
        bool isHidden() const { return mHidden; }
        void setHidden(bool hidden) { mHidden = hidden; }
        const Frame& frame() const { return mFrame; }
        void setFrame(const Frame& frame) { mFrame = frame; }

    private:
        std::unique_ptr<MoviePlayer> mPlayer;
        FillMode mFillMode = FILL_ASPECT;
        bool mHidden = true;
        Frame mFrame;
    };
}
