/*
 * Turns calls on a channel handle into reads and writes of the mixer's slot for that channel. The
 * calls go through withSlot, which pins the mixer, takes its mutex and has slotLocked check the
 * handle before the given lambda runs. The lambdas therefore work on an active slot and cannot
 * overlap a mix in progress. Arguments that can be judged without the slot are rejected before the
 * lock is taken.
 */
#include "AudioKit/Channel.h"

#include "AudioKit/Sound.h"
#include "Mixer.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    namespace
    {
        // Runs `action` on the handle's slot under the mixer's lock, or reports why it cannot.
        template <typename Action>
        Result withSlot(const std::weak_ptr<detail::Mixer>& weakMixer, const Channel& channel, Action action)
        {
            // Keeps the mixer alive for the whole call. Declared before the lock guard, so the
            // mutex is unlocked before the mixer can be destroyed.
            std::shared_ptr<detail::Mixer> mixer = weakMixer.lock();
            // An empty handle never had a mixer and counts as a bad argument; a nonzero generation
            // means the mixer existed and is gone.
            if (!mixer)
                return channel ? RESULT_SYSTEM_GONE : RESULT_INVALID_ARGUMENT;
            std::lock_guard<std::mutex> lock(mixer->mutex);
            Result result = RESULT_OK;
            detail::ChannelSlot* slot = mixer->slotLocked(channel, result);
            if (slot == nullptr)
                return result;
            return action(*slot, *mixer);
        }
    }

    Result Channel::stop()
    {
        return withSlot(mMixer, *this, [](detail::ChannelSlot& slot, detail::Mixer&) {
            // The generation stays as it is: clearing the active flag is enough for slotLocked to
            // refuse the handle.
            slot.active = false;
            slot.sound = nullptr;
            return RESULT_OK;
        });
    }

    Result Channel::setPaused(bool paused)
    {
        return withSlot(mMixer, *this, [paused](detail::ChannelSlot& slot, detail::Mixer&) {
            slot.paused = paused;
            return RESULT_OK;
        });
    }

    Result Channel::getPaused(bool& paused) const
    {
        return withSlot(mMixer, *this, [&paused](detail::ChannelSlot& slot, detail::Mixer&) {
            paused = slot.paused;
            return RESULT_OK;
        });
    }

    Result Channel::isPlaying(bool& playing) const
    {
        // Written before the lookup, so a spent or empty handle reads as not playing although the
        // call returns an error.
        playing = false;
        return withSlot(mMixer, *this, [&playing](detail::ChannelSlot&, detail::Mixer&) {
            playing = true;
            return RESULT_OK;
        });
    }

    Result Channel::setVolume(float volume)
    {
        return withSlot(mMixer, *this, [volume](detail::ChannelSlot& slot, detail::Mixer&) {
            slot.volume = std::clamp(volume, 0.0f, 1.0f);
            return RESULT_OK;
        });
    }

    Result Channel::getVolume(float& volume) const
    {
        return withSlot(mMixer, *this, [&volume](detail::ChannelSlot& slot, detail::Mixer&) {
            volume = slot.volume;
            return RESULT_OK;
        });
    }

    Result Channel::setFrequency(float hertz)
    {
        // The negated test also turns away NaN. A rate of zero would leave the position standing
        // still in mixLocked.
        if (!(hertz > 0.0f) || !std::isfinite(hertz))
            return RESULT_INVALID_ARGUMENT;
        return withSlot(mMixer, *this, [hertz](detail::ChannelSlot& slot, detail::Mixer&) {
            slot.frequency = hertz;
            return RESULT_OK;
        });
    }

    Result Channel::getFrequency(float& hertz) const
    {
        return withSlot(mMixer, *this, [&hertz](detail::ChannelSlot& slot, detail::Mixer&) {
            hertz = slot.frequency;
            return RESULT_OK;
        });
    }

    Result Channel::setPosition(unsigned int milliseconds)
    {
        return withSlot(mMixer, *this, [milliseconds](detail::ChannelSlot& slot, detail::Mixer&) {
            const detail::SoundData& data = *slot.sound->mData;
            // At 44100 frames per second, 1500 ms gives frame 66150; a sound of exactly 66150
            // frames refuses it, as its last frame is 66149.
            const double frame = double(milliseconds) * data.sampleRate / 1000.0;
            if (frame >= double(data.totalFrames))
                return RESULT_INVALID_ARGUMENT;
            slot.position = std::floor(frame);
            return RESULT_OK;
        });
    }

    Result Channel::getPosition(unsigned int& milliseconds) const
    {
        return withSlot(mMixer, *this, [&milliseconds](detail::ChannelSlot& slot, detail::Mixer&) {
            // Truncates: 1 ms at 44100 is stored as frame 44, which reads back as 0 ms.
            milliseconds = unsigned(slot.position * 1000.0 / slot.sound->mData->sampleRate);
            return RESULT_OK;
        });
    }

    Result Channel::setLoopMode(LoopMode mode)
    {
        if (mode != LoopMode::Off && mode != LoopMode::Endless)
            return RESULT_INVALID_ARGUMENT;
        return withSlot(mMixer, *this, [mode](detail::ChannelSlot& slot, detail::Mixer&) {
            slot.loop = mode;
            return RESULT_OK;
        });
    }

    Result Channel::getLoopMode(LoopMode& mode) const
    {
        return withSlot(mMixer, *this, [&mode](detail::ChannelSlot& slot, detail::Mixer&) {
            mode = slot.loop;
            return RESULT_OK;
        });
    }

    Result Channel::setGroup(ChannelGroup* group)
    {
        return withSlot(mMixer, *this, [group](detail::ChannelSlot& slot, detail::Mixer& mixer) {
            // Compares pointers without reading through them, so a group that is not in this
            // mixer's list is refused without being touched.
            if (group != nullptr && std::find(mixer.groups.begin(), mixer.groups.end(), group) == mixer.groups.end())
                return RESULT_INVALID_ARGUMENT;
            slot.group = group;
            return RESULT_OK;
        });
    }
}
