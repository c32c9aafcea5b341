/*
 * Holds the switches and volume that a set of channels shares. The setters only store values under
 * the mixer's mutex; mixLocked reads them for each channel on its next run, so no slot has to be
 * updated. Stopping and releasing do involve the slots and are handed to the mixer.
 */
#include "AudioKit/ChannelGroup.h"

#include "Mixer.h"

#include <algorithm>

namespace AudioKit
{
    ChannelGroup::ChannelGroup(detail::Mixer& mixer, const std::string& name) : mMixer(mixer), mName(name) {}

    Result ChannelGroup::setVolume(float volume)
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        mVolume = std::clamp(volume, 0.0f, 1.0f);
        return RESULT_OK;
    }

    Result ChannelGroup::getVolume(float& volume) const
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        volume = mVolume;
        return RESULT_OK;
    }

    Result ChannelGroup::setPaused(bool paused)
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        mPaused = paused;
        return RESULT_OK;
    }

    Result ChannelGroup::getPaused(bool& paused) const
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        paused = mPaused;
        return RESULT_OK;
    }

    Result ChannelGroup::setMute(bool muted)
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        mMuted = muted;
        return RESULT_OK;
    }

    Result ChannelGroup::stop()
    {
        std::lock_guard<std::mutex> lock(mMixer.mutex);
        mMixer.stopGroupLocked(this);
        return RESULT_OK;
    }

    Result ChannelGroup::release()
    {
        // Taken into a local because the group is deleted while the lock is still held, and no
        // member may be read after that.
        detail::Mixer& mixer = mMixer;
        std::lock_guard<std::mutex> lock(mixer.mutex);
        mixer.releaseGroupLocked(this);  // deletes this
        return RESULT_OK;
    }

    Result ChannelGroup::getName(std::string& name) const
    {
        // Needs no lock: the name is set in the constructor and not changed afterwards.
        name = mName;
        return RESULT_OK;
    }
}
