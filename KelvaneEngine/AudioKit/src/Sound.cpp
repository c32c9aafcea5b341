/*
 * Ties a sound's lifetime to the memory tally and to the mixer that may be playing it. The link to
 * the mixer is weak, so a sound can outlive its system: calls that need the system then report it
 * gone, while length, name and format still come from the sound's own data.
 */
#include "AudioKit/Sound.h"

#include "Mixer.h"

namespace AudioKit
{
    Sound::Sound(std::unique_ptr<detail::SoundData> data) : mData(std::move(data))
    {
        // Remembered so that the destructor subtracts exactly what was added here, whatever the
        // buffers have grown to since.
        mData->counted = mData->countedBytes();
        detail::countMemory(long(mData->counted));
    }

    Sound::~Sound()
    {
        detail::countMemory(-long(mData->counted));
    }

    Result Sound::release()
    {
        if (std::shared_ptr<detail::Mixer> mixer = mData->mixer.lock())
        {
            std::lock_guard<std::mutex> lock(mixer->mutex);
            // Slots hold a plain pointer to the sound, so they must let go of it before the delete
            // below.
            mixer->stopSoundLocked(this);
            mixer->sounds.erase(this);
        }
        delete this;
        return RESULT_OK;
    }

    Result Sound::setLoopMode(LoopMode mode)
    {
        if (mode != LoopMode::Off && mode != LoopMode::Endless)
            return RESULT_INVALID_ARGUMENT;
        std::shared_ptr<detail::Mixer> mixer = mData->mixer.lock();
        if (!mixer)
            return RESULT_SYSTEM_GONE;
        std::lock_guard<std::mutex> lock(mixer->mutex);
        mData->loop = mode;
        return RESULT_OK;
    }

    Result Sound::getLoopMode(LoopMode& mode) const
    {
        mode = mData->loop;
        return RESULT_OK;
    }

    Result Sound::getLength(unsigned int& milliseconds) const
    {
        if (mData->sampleRate <= 0)
            return RESULT_CORRUPT_DATA;
        // The product is formed in 64 bits: 5,000,000 frames times 1000 would overflow 32. At
        // 44100 Hz that gives 113378 ms, rounded down.
        milliseconds = unsigned((static_cast<unsigned long long>(mData->totalFrames) * 1000ull) / unsigned(mData->sampleRate));
        return RESULT_OK;
    }

    Result Sound::getName(std::string& name) const
    {
        name = mData->name;
        return RESULT_OK;
    }

    Result Sound::getSystem(System*& system) const
    {
        if (mData->mixer.expired() || mData->system == nullptr)
            return RESULT_SYSTEM_GONE;
        system = mData->system;
        return RESULT_OK;
    }

    Result Sound::getFormat(int& sampleRate, int& channels) const
    {
        sampleRate = mData->sampleRate;
        channels = mData->channels;
        return RESULT_OK;
    }
}
