#pragma once

#include "AudioKit/ChannelGroup.h"
#include "AudioKit/Result.h"
#include "AudioKit/Types.h"
#include "Decoders.h"
#include "MasterLimiter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace AudioKit
{
    class Channel;
    class Sound;
    class System;

    namespace detail
    {
        class DeviceOutput;
        class WavFileWriter;

        /// Adds `delta` bytes to the kit-wide tally behind memoryInUse.
        void countMemory(long delta);
        /// The tally's current and highest value.
        void memoryTally(long& current, long& peak);

        /// Everything a Sound is: its format, its samples or its stream, and who made it.
        struct SoundData
        {
            System* system = nullptr;
            std::weak_ptr<Mixer> mixer;
            std::string name;
            LoopMode loop = LoopMode::Off;
            int sampleRate = 0;
            int channels = 0;
            std::size_t totalFrames = 0;

            std::vector<int16_t> samples;             ///< the whole sound, for samples
            std::unique_ptr<StreamDecoder> stream;    ///< the decoder, for streams
            std::vector<int16_t> window;              ///< a stream's decoded frames [windowStart, windowStart + windowFrames)
            std::size_t windowStart = 0;
            std::size_t windowFrames = 0;
            std::size_t counted = 0;                  ///< bytes added to the tally when the sound was made

            /// Frame `index` as two floats (mono is copied to both sides); false when a stream cannot
            /// deliver it. Streams read forward in chunks and seek only when asked to go back.
            bool frame(std::size_t index, float& left, float& right);
            /// Frame `index` only when it is already at hand (no decoding); for interpolation.
            bool peek(std::size_t index, float& left, float& right) const;
            /// Bytes counted for this sound in the memory tally.
            std::size_t countedBytes() const;
        };

        /// One entry of the channel table.
        struct ChannelSlot
        {
            bool active = false;
            unsigned int generation = 0;  ///< bumped on every use so that old handles go stale
            Sound* sound = nullptr;
            ChannelGroup* group = nullptr;
            double position = 0.0;        ///< in the sound's frames
            float frequency = 0.0f;
            float volume = 1.0f;
            bool paused = false;
            LoopMode loop = LoopMode::Off;
        };

        /// The state behind a System, shared with the handles that must outlive it safely.
        class Mixer
        {
        public:
            explicit Mixer(System* owner);
            ~Mixer();

            Result start(int maxChannels, const StartOptions& options);
            /// Stops the output and every channel; safe to call twice.
            void close();

            /// Mixes `frames` stereo frames into `out` (overwriting it), through the master limiter. The
            /// caller holds `mutex`.
            void mixLocked(float* out, std::size_t frames);
            /// Mixes, writes and captures `frames` frames (the real-time thread and the manual clock).
            void renderBlock(std::size_t frames);

            /// The slot a handle names, or null with the reason in `result`. The caller holds `mutex`.
            ChannelSlot* slotLocked(const Channel& channel, Result& result);
            /// Stops every channel that plays `sound`. The caller holds `mutex`.
            void stopSoundLocked(const Sound* sound);
            ChannelGroup* newGroupLocked(const std::string& name);
            void releaseGroupLocked(ChannelGroup* group);
            void stopGroupLocked(const ChannelGroup* group);

            std::mutex mutex;
            System* owner;
            MixFormat format;
            StartOptions options;
            bool started = false;
            std::vector<ChannelSlot> slots;
            std::vector<ChannelGroup*> groups;   ///< owned; freed by releaseGroupLocked or the destructor
            std::set<Sound*> sounds;

            std::unique_ptr<DeviceOutput> device;
            std::unique_ptr<WavFileWriter> wav;
            std::thread clockThread;
            std::atomic<bool> stopClock{false};
            double manualFrameRemainder = 0.0;
            std::vector<float> captured;   ///< manual clock: everything mixed since the last take
            std::vector<float> blockBuffer;
            MasterLimiter limiter;

        private:
            void runClock();
            long mCountedBytes = 0;
            long mCountedTableBytes = 0;
        };
    }
}
