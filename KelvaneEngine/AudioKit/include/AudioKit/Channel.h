#pragma once

#include "AudioKit/Result.h"
#include "AudioKit/Types.h"

#include <memory>

namespace AudioKit
{
    class ChannelGroup;
    class System;
    namespace detail { class Mixer; }

    /// A handle to one playing use of a sound. Handles are small values: copying one copies the handle,
    /// not the channel. Once the channel's sound ends or it is stopped, every call answers
    /// RESULT_CHANNEL_ENDED (and leaves its out-values alone) until the handle is reset.
    class Channel
    {
    public:
        /// An empty handle (it names no channel).
        Channel() = default;

        /// True when the handle names a channel (which may since have ended).
        explicit operator bool() const { return mGeneration != 0; }
        /// Forgets the channel without stopping it.
        void reset() { *this = Channel(); }

        /// Stops the channel; the handle is spent afterwards.
        Result stop();
        Result setPaused(bool paused);
        Result getPaused(bool& paused) const;
        /// True while the channel has a sound to play, paused or not.
        Result isPlaying(bool& playing) const;
        /// Volume 0..1 (values outside are clamped).
        Result setVolume(float volume);
        Result getVolume(float& volume) const;
        /// Playback rate in frames per second; starts at the sound's own rate. Must be above 0.
        Result setFrequency(float hertz);
        Result getFrequency(float& hertz) const;
        /// Position in milliseconds from the start of the sound; past the end is RESULT_INVALID_ARGUMENT.
        Result setPosition(unsigned int milliseconds);
        Result getPosition(unsigned int& milliseconds) const;
        Result setLoopMode(LoopMode mode);
        Result getLoopMode(LoopMode& mode) const;
        /// Moves the channel into a group; null takes it out of any group.
        Result setGroup(ChannelGroup* group);

        bool operator==(const Channel& other) const { return mSlot == other.mSlot && mGeneration == other.mGeneration; }
        bool operator!=(const Channel& other) const { return !(*this == other); }

    private:
        friend class System;
        friend class detail::Mixer;

        std::weak_ptr<detail::Mixer> mMixer;
        unsigned int mSlot = 0;
        unsigned int mGeneration = 0;  ///< 0 for an empty handle; slots count their uses from 1
    };
}
