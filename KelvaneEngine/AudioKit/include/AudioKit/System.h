#pragma once

#include "AudioKit/Result.h"
#include "AudioKit/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace AudioKit
{
    class Channel;
    class ChannelGroup;
    class Sound;
    namespace detail { class Mixer; }

    /// The audio system: a software mixer over a fixed table of channels, with one output.
    /// All calls are safe from one thread at a time; the mixer itself runs on the device's callback
    /// thread or on a thread of its own (real-time clock), or inside advanceClock (manual clock).
    class System
    {
    public:
        System(const System&) = delete;
        System& operator=(const System&) = delete;

        /// Makes a new, unstarted system; the caller frees it with release().
        static Result create(System*& system);
        /// Closes the system when started, frees its groups and the system itself. Sounds stay the
        /// caller's to release; their channels are gone.
        Result release();

        /// The kit's version word (VERSION).
        Result getVersion(unsigned int& version) const;
        /// Opens the output and starts mixing with `maxChannels` channels (1..4096).
        Result start(int maxChannels, const StartOptions& options);
        /// Stops every channel and closes the output (the WAV file is completed).
        Result close();

        /// The mixer's format.
        Result getMixFormat(MixFormat& format) const;
        /// Changes the mix rate before start(); afterwards RESULT_ALREADY_STARTED. Only stereo is mixed.
        Result setMixFormat(const MixFormat& format);

        /// A new channel group, owned by the system until ChannelGroup::release().
        Result createGroup(const std::string& name, ChannelGroup*& group);
        /// Decodes a whole WAV PCM or Ogg Vorbis file image into memory; the kit keeps its own copy,
        /// so the caller may free `data` at once. The sound starts with LoopMode::Off.
        Result createSample(const void* data, std::size_t length, Sound*& sound);
        /// Opens a WAV PCM or Ogg Vorbis file to be decoded while it plays. A stream has one read
        /// position: playing it again stops the channel that played it before.
        Result openStream(const std::string& path, LoopMode loop, Sound*& sound);
        /// Starts the sound on a free channel at volume 1, its own rate and outside any group.
        /// Start it paused to set it up before it is heard.
        Result play(Sound* sound, bool paused, Channel& channel);

        /// Once per frame: keeps the WAV output's file complete on disk.
        Result update();
        /// Manual clock only: mixes `seconds` of audio (rounded to whole frames, remainders carried).
        Result advanceClock(double seconds);
        /// Manual clock only: hands over (and forgets) everything mixed so far, as interleaved stereo
        /// floats after the master limiter (so inside -1..1), before the conversion to 16 bits.
        Result takeMixedAudio(std::vector<float>& interleavedStereo);

        /// What the kit holds, by kind.
        Result getMemoryUsage(MemoryUsage& usage) const;

    private:
        System();
        ~System();

        std::shared_ptr<detail::Mixer> mMixer;
    };

    /// Whether another program's audio is playing. Desktop platforms offer no such query, so the kit
    /// reports what the platform layer last told it through setOtherAudioPlaying (false at start).
    Result queryOtherAudio(bool& playing);
    /// The platform layer's report that another program's audio started or stopped.
    void setOtherAudioPlaying(bool playing);
    /// Re-activates the platform's audio session after the program returns to the foreground.
    Result reactivateAudioSession();
    /// Bytes currently held by every system of the kit, and the most ever held at once.
    Result memoryInUse(int& currentBytes, int& peakBytes);
}
