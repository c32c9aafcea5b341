#pragma once

#include <string>

#include <AudioKit/Channel.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Sound/SoundResource.h>

namespace AudioKit { class ChannelGroup; }

namespace Kelvane
{
    /// One playable use of a loaded sound: the shared resource, the kit channel that plays it (made on the
    /// first play), its channel group, base volume and subtitle key. Made by the sound manager and handed
    /// out in a SharedPtr; a looping sound stops when its instance dies, a one-shot plays on to its end.
    class SoundEffectInstance
    {
    public:
        /// States reported by getState().
        enum State
        {
            STATE_PLAYING = 0,
            STATE_PAUSED = 1,
            STATE_STOPPED = 2
        };

        /// `resource` may be empty or hold no kit sound (the instance then plays nothing).
        SoundEffectInstance(const SharedPtr<SoundResource>& resource, AudioKit::ChannelGroup* channelGroup,
                            float baseVolume, const std::string& subtitleKey);
        /// Stops the channel when it loops; a one-shot channel plays on.
        virtual ~SoundEffectInstance();
        SoundEffectInstance(const SoundEffectInstance&) = delete;
        SoundEffectInstance& operator=(const SoundEffectInstance&) = delete;

        /// Starts or continues at `volume` (0..1) times the base volume; 0 stops. Reports the subtitle.
        void play(float volume);
        /// Stops the channel and forgets it; the next play starts from the beginning.
        void stop();
        /// Marks the instance paused and pauses its channel.
        void pause();
        /// Continues a paused channel, or plays again at volume 1.
        void resume();
        /// STATE_PLAYING, STATE_PAUSED or STATE_STOPPED.
        int getState();
        /// Channel volume = base volume × `volume` (nothing without a channel).
        void setVolume(float volume);
        /// The channel's volume, base factor included; 1 without a channel.
        float getVolume();
        /// Channel frequency = the channel's starting frequency × `factor` (nothing without a channel).
        void setPitch(float factor);
        /// Moves the channel to `seconds` from the start (whole milliseconds, truncated).
        void setPlaybackPosition(float seconds);
        /// The sound's length in seconds; 0 without a kit sound.
        float getDuration();
        /// Stops the channel only when it loops.
        void stopIfLooping();
        /// False for an instance of a file that was not found (it has no resource at all).
        bool hasResource() const { return mResource.get() != nullptr; }

    private:
        void _initChannel();

        SharedPtr<SoundResource> mResource;
        AudioKit::Channel mChannel;
        AudioKit::ChannelGroup* mChannelGroup;
        float mDefaultFrequency;
        float mBaseVolume;
        std::string mSubtitleKey;
        bool mPausedByUser;
    };
}
