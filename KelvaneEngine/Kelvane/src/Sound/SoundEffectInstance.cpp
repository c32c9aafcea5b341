/*
 * Controls one playing instance of a shared sound resource through a channel that is acquired on
 * the first play and given up on stop. The state reported to callers combines the channel's own
 * answers with a flag that remembers a pause requested by the user. Volume and pitch are factors
 * applied to a base volume and to the frequency read when the channel was created. Without a
 * channel, the setters do nothing and keep no value for later.
 */
#include <Kelvane/Sound/SoundEffectInstance.h>

#include <cmath>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Sound/SoundManager.h>
#include "Sound/SoundLog.h"
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    // No channel is taken yet. The group pointer is stored as it is and used in _initChannel, so
    // the group must still exist whenever playback starts.
    SoundEffectInstance::SoundEffectInstance(const SharedPtr<SoundResource>& resource, AudioKit::ChannelGroup* channelGroup,
                                             float baseVolume, const std::string& subtitleKey)
        : mResource(resource), mChannelGroup(channelGroup), mDefaultFrequency(0.0f), mBaseVolume(baseVolume),
          mSubtitleKey(subtitleKey), mPausedByUser(false)
    {
    }

    // An endless loop would not end by itself once its owner is gone, so it is stopped here. A
    // sound that is not looping endlessly is not stopped by this destructor.
    SoundEffectInstance::~SoundEffectInstance()
    {
        stopIfLooping();
    }

    void SoundEffectInstance::_initChannel()
    {
        if (mChannel || !mResource || !mResource->mSound)
            return;
        AudioKit::System* system = nullptr;
        AudioKit::Result result = mResource->mSound->getSystem(system);
        if (result != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR getting FMOD System object! [%s]\n", AudioKit::resultText(result));
            return;
        }
        // Started paused so that the group is assigned and the default frequency read before
        // anything is heard; play() then lifts the pause.
        result = system->play(mResource->mSound, true, mChannel);
        if (result != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR playing sound! [%s]\n", AudioKit::resultText(result));
            mChannel.reset();
            return;
        }
        mChannel.setGroup(mChannelGroup);
        result = mChannel.getFrequency(mDefaultFrequency);
        if (result != AudioKit::RESULT_OK)
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR getting frequency for channel! [%s]\n", AudioKit::resultText(result));
    }

    void SoundEffectInstance::play(float volume)
    {
        // Cleared before getState() is asked, because the flag alone makes it answer STATE_PAUSED.
        mPausedByUser = false;
        if (volume == 0.0f)
        {
            stop();
            return;
        }
        // A sound that is already playing keeps its position and volume, and the new volume
        // argument is ignored. A paused channel is reused, as _initChannel returns early when one
        // exists.
        if (getState() != STATE_PLAYING)
        {
            _initChannel();
            mChannel.setPaused(false);
            mChannel.setVolume(mBaseVolume * volume);
        }
        if (!mSubtitleKey.empty())
            SoundManager::getInstancePtr()->subtitlePlayed(mSubtitleKey, getDuration());
    }

    void SoundEffectInstance::stop()
    {
        if (!mChannel)
            return;
        mChannel.stop();
        mChannel.reset();
    }

    void SoundEffectInstance::pause()
    {
        mPausedByUser = true;
        if (mChannel)
            mChannel.setPaused(true);
    }

    void SoundEffectInstance::resume()
    {
        // With the flag cleared, getState() reports the channel alone. A paused channel continues
        // at its old position and volume; in other states play(1.0f) takes over, which also
        // announces the subtitle.
        mPausedByUser = false;
        if (getState() == STATE_PAUSED)
            mChannel.setPaused(false);
        else
            play(1.0f);
    }

    int SoundEffectInstance::getState()
    {
        // The user's pause wins even when there is no channel. Below, a failed query counts as a
        // no, and pause is tested before playing so that a channel reporting both is seen as
        // paused.
        if (mPausedByUser)
            return STATE_PAUSED;
        if (mChannel)
        {
            bool paused = false;
            if (mChannel.getPaused(paused) == AudioKit::RESULT_OK && paused)
                return STATE_PAUSED;
            bool playing = false;
            if (mChannel.isPlaying(playing) == AudioKit::RESULT_OK && playing)
                return STATE_PLAYING;
        }
        return STATE_STOPPED;
    }

    void SoundEffectInstance::setVolume(float volume)
    {
        if (mChannel)
            mChannel.setVolume(mBaseVolume * volume);
    }

    // Returns the channel's volume, which includes the base volume: with a base of 0.5,
    // setVolume(0.8) sets the channel to 0.4. Without a channel the result is 1.0.
    float SoundEffectInstance::getVolume()
    {
        float volume = 1.0f;
        if (mChannel)
            mChannel.getVolume(volume);
        return volume;
    }

    void SoundEffectInstance::setPitch(float factor)
    {
        // Scales the stored default, not the current frequency, so factors do not build up. With a
        // default of 44100, a factor of 1.5 gives 66150 and a later 1.0 gives 44100 again.
        if (mChannel)
            mChannel.setFrequency(mDefaultFrequency * factor);
    }

    void SoundEffectInstance::setPlaybackPosition(float seconds)
    {
        if (!mChannel)
            return;
        // Truncated toward zero; a position before the start is the start.
        const float milliseconds = std::trunc(seconds * 1000.0f);
        // The sign is tested before the cast because converting a negative float to unsigned is
        // undefined in C++. For example, 2.0015 seconds becomes 2001, while -0.5 seconds becomes
        // 0, as does NaN.
        const unsigned int position = milliseconds > 0.0f ? static_cast<unsigned int>(milliseconds) : 0u;
        const AudioKit::Result result = mChannel.setPosition(position);
        if (result != AudioKit::RESULT_OK)
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR setting position on sound [%s]\n", AudioKit::resultText(result));
    }

    // Reads the length from the resource, so it works without a channel and ignores setPitch. A
    // length of 2500 milliseconds gives 2.5 seconds; a missing sound or a failed query gives 0.
    float SoundEffectInstance::getDuration()
    {
        if (!mResource || !mResource->mSound)
            return 0.0f;
        unsigned int milliseconds = 0;
        const AudioKit::Result result = mResource->mSound->getLength(milliseconds);
        if (result != AudioKit::RESULT_OK)
        {
            Logger::printf(SOUND_LOG, Logger::ERROR, "ERROR getting sound length! [%s]\n", AudioKit::resultText(result));
            return 0.0f;
        }
        return static_cast<float>(milliseconds) * 0.001f;
    }

    void SoundEffectInstance::stopIfLooping()
    {
        if (!mChannel)
            return;
        AudioKit::LoopMode mode = AudioKit::LoopMode::Off;
        // If the loop mode cannot be read, the channel is left running.
        if (mChannel.getLoopMode(mode) == AudioKit::RESULT_OK && mode == AudioKit::LoopMode::Endless)
        {
            mChannel.setLoopMode(AudioKit::LoopMode::Off);
            mChannel.stop();
            mChannel.reset();
        }
    }
}
