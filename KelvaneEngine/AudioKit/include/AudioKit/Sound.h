#pragma once

#include "AudioKit/Result.h"
#include "AudioKit/Types.h"

#include <memory>
#include <string>

namespace AudioKit
{
    class Channel;
    class System;
    namespace detail { class Mixer; struct SoundData; }

    /// A decoded sample held in memory (System::createSample) or a stream read from its file while it
    /// plays (System::openStream). The caller owns it and frees it with release(), which stops every
    /// channel still playing it. A sound stays safe to release after its system is gone.
    class Sound
    {
    public:
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;

        /// Stops the channels that play this sound and frees it; the pointer is then invalid.
        Result release();
        /// The loop mode that new channels of this sound start with.
        Result setLoopMode(LoopMode mode);
        Result getLoopMode(LoopMode& mode) const;
        /// Length in milliseconds, truncated.
        Result getLength(unsigned int& milliseconds) const;
        /// The file name of a stream; "" for a sample made from memory.
        Result getName(std::string& name) const;
        /// The system that made the sound; RESULT_SYSTEM_GONE once it has been released.
        Result getSystem(System*& system) const;
        /// The sound's own rate (frames per second) and channel count (1 or 2).
        Result getFormat(int& sampleRate, int& channels) const;

    private:
        friend class Channel;
        friend class System;
        friend class detail::Mixer;
        explicit Sound(std::unique_ptr<detail::SoundData> data);
        ~Sound();

        std::unique_ptr<detail::SoundData> mData;
    };
}
