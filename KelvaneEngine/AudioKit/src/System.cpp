/*
 * Creates the system, loads sounds, hands out channels and drives the clock, with all lasting
 * state kept in one shared detail::Mixer. A system is created, optionally given a mix format, then
 * started; loading, playing and grouping are refused before that. Loaded sounds are registered in
 * the mixer's set, which play checks before it fills a free slot. With the manual clock,
 * advanceClock renders the mix and takeMixedAudio collects it. Changes to the slots, groups and
 * sound set are made under the mixer's mutex.
 */
#include "AudioKit/System.h"

#include "AudioKit/Channel.h"
#include "AudioKit/Sound.h"
#include "Mixer.h"
#include "Outputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        // Holds whatever setOtherAudioPlaying was last given; nothing here asks the platform. It
        // is atomic because it belongs to no mixer and so has no mutex to guard it.
        std::atomic<bool> gOtherAudioPlaying{false};

        // Treats a variable that is set but empty like one that is not set, so callers have a
        // single null check.
        const char* environment(const char* name)
        {
            const char* value = std::getenv(name);
            return value != nullptr && value[0] != '\0' ? value : nullptr;
        }
    }

    // Begins with the defaults of StartOptions and overrides only what a variable names. An
    // unknown word is reported on stderr and leaves the default in place, so a typing mistake does
    // not stop the program from starting.
    StartOptions StartOptions::fromEnvironment()
    {
        StartOptions options;
        if (const char* output = environment("AUDIOKIT_OUTPUT"))
        {
            if (std::strcmp(output, "device") == 0)
                options.output = OutputKind::Device;
            else if (std::strcmp(output, "silent") == 0)
                options.output = OutputKind::Silent;
            else if (std::strcmp(output, "wav") == 0)
                options.output = OutputKind::WavFile;
            else
                std::fprintf(stderr, "AudioKit: unknown AUDIOKIT_OUTPUT '%s' (device, silent or wav); using the sound device\n", output);
        }
        if (const char* clock = environment("AUDIOKIT_CLOCK"))
        {
            if (std::strcmp(clock, "realtime") == 0)
                options.clock = ClockMode::RealTime;
            else if (std::strcmp(clock, "manual") == 0)
                options.clock = ClockMode::Manual;
            else
                std::fprintf(stderr, "AudioKit: unknown AUDIOKIT_CLOCK '%s' (realtime or manual); using real time\n", clock);
        }
        if (const char* path = environment("AUDIOKIT_WAV_PATH"))
            options.wavPath = path;
        return options;
    }

    System::System() = default;
    System::~System() = default;

    Result System::create(System*& system)
    {
        system = new System();
        // The mixer is shared because sounds refer to it weakly and have to notice when it has
        // gone.
        system->mMixer = std::make_shared<detail::Mixer>(system);
        return RESULT_OK;
    }

    Result System::release()
    {
        // Output and channels stop first, so nothing is still playing when the sounds lose their
        // system below.
        mMixer->close();
        {
            // The inner block ends before mMixer.reset(), so the mutex is unlocked before the
            // mixer that contains it can be destroyed.
            std::lock_guard<std::mutex> lock(mMixer->mutex);
            // Sounds outlive the system as plain objects; they must no longer point at it.
            for (Sound* sound : mMixer->sounds)
                sound->mData->system = nullptr;
            mMixer->sounds.clear();
        }
        mMixer.reset();
        delete this;
        return RESULT_OK;
    }

    Result System::getVersion(unsigned int& version) const
    {
        version = VERSION;
        return RESULT_OK;
    }

    Result System::start(int maxChannels, const StartOptions& options)
    {
        return mMixer->start(maxChannels, options);
    }

    Result System::close()
    {
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        mMixer->close();
        return RESULT_OK;
    }

    Result System::getMixFormat(MixFormat& format) const
    {
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        format = mMixer->format;
        return RESULT_OK;
    }

    Result System::setMixFormat(const MixFormat& format)
    {
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        if (mMixer->started)
            return RESULT_ALREADY_STARTED;
        // Both ends of the rate range are allowed. The mix is stereo throughout, so the channel
        // count is checked here but not copied below.
        if (format.sampleRate < 8000 || format.sampleRate > 192000 || format.outputChannels != 2)
            return RESULT_INVALID_ARGUMENT;
        mMixer->format.sampleRate = format.sampleRate;
        mMixer->format.resampler = format.resampler;
        return RESULT_OK;
    }

    Result System::createGroup(const std::string& name, ChannelGroup*& group)
    {
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        group = mMixer->newGroupLocked(name);
        return RESULT_OK;
    }

    Result System::createSample(const void* data, std::size_t length, Sound*& sound)
    {
        sound = nullptr;
        if (data == nullptr)
            return RESULT_INVALID_ARGUMENT;
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        detail::DecodedSound decoded;
        // Stays the answer when the container is unknown, since that case calls no decoder.
        Result result = RESULT_UNSUPPORTED_FORMAT;
        switch (detail::sniffContainer(static_cast<const unsigned char*>(data), length))
        {
            case detail::Container::Wav: result = detail::decodeWavMemory(data, length, decoded); break;
            case detail::Container::Vorbis: result = detail::decodeVorbisMemory(data, length, decoded); break;
            case detail::Container::Unknown: break;
        }
        if (result != RESULT_OK)
            return result;
        auto soundData = std::make_unique<detail::SoundData>();
        soundData->system = this;
        soundData->mixer = mMixer;
        soundData->sampleRate = decoded.sampleRate;
        soundData->channels = decoded.channels;
        // Samples are interleaved, so 88200 values in two channels make 44100 frames.
        soundData->totalFrames = decoded.samples.size() / std::size_t(decoded.channels);
        soundData->samples = std::move(decoded.samples);
        // The constructor measures the data for the memory tally, so the samples have to be in
        // place by now.
        sound = new Sound(std::move(soundData));
        // Taken only to register the sound. Decoding has already run without the lock, so a long
        // file does not hold up mixing.
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        mMixer->sounds.insert(sound);
        return RESULT_OK;
    }

    Result System::openStream(const std::string& path, LoopMode loop, Sound*& sound)
    {
        sound = nullptr;
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        unsigned char head[12] = {};
        std::size_t headLength = 0;
        if (FILE* file = std::fopen(path.c_str(), "rb"))
        {
            // A file shorter than 12 bytes is no error here; the sniffer is told how many bytes
            // really arrived. The decoder opens the path again for itself, so this handle can be
            // closed at once.
            headLength = std::fread(head, 1, sizeof(head), file);
            std::fclose(file);
        }
        else
        {
            return RESULT_FILE_NOT_FOUND;
        }
        std::unique_ptr<detail::StreamDecoder> decoder;
        Result result = RESULT_UNSUPPORTED_FORMAT;
        switch (detail::sniffContainer(head, headLength))
        {
            case detail::Container::Wav: result = detail::openWavStream(path, decoder); break;
            case detail::Container::Vorbis: result = detail::openVorbisStream(path, decoder); break;
            case detail::Container::Unknown: break;
        }
        if (result != RESULT_OK)
            return result;
        auto soundData = std::make_unique<detail::SoundData>();
        soundData->system = this;
        soundData->mixer = mMixer;
        soundData->name = path;
        soundData->loop = loop;
        soundData->sampleRate = decoder->sampleRate;
        soundData->channels = decoder->channels;
        soundData->totalFrames = decoder->totalFrames;
        soundData->stream = std::move(decoder);
        sound = new Sound(std::move(soundData));
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        mMixer->sounds.insert(sound);
        return RESULT_OK;
    }

    Result System::play(Sound* sound, bool paused, Channel& channel)
    {
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        // The pointer is looked up in the set before it is followed, which turns away sounds that
        // belong to another system or have been released.
        if (sound == nullptr || mMixer->sounds.count(sound) == 0)
            return RESULT_INVALID_ARGUMENT;
        // A stream has one decoder and one window, so two channels cannot read it at different
        // positions. Playing it again ends the earlier channel, whose slot the search below may
        // then reuse.
        if (sound->mData->stream)
            mMixer->stopSoundLocked(sound);
        for (std::size_t index = 0; index < mMixer->slots.size(); ++index)
        {
            detail::ChannelSlot& slot = mMixer->slots[index];
            if (slot.active)
                continue;
            // Read before the slot is reset, which would set it back to 0. The new number makes
            // handles to the slot's previous use go stale. After 4294967295 the sum wraps to 0 and
            // 1 is taken instead, so a slot in use never carries 0.
            const unsigned int generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
            slot = detail::ChannelSlot();
            slot.active = true;
            slot.generation = generation;
            slot.sound = sound;
            // Starts at the sound's own rate, which is its normal pitch.
            slot.frequency = float(sound->mData->sampleRate);
            slot.paused = paused;
            // Copied, so the channel has a loop mode of its own from here on.
            slot.loop = sound->mData->loop;
            channel.mMixer = mMixer;
            channel.mSlot = unsigned(index);
            channel.mGeneration = generation;
            return RESULT_OK;
        }
        return RESULT_NO_FREE_CHANNEL;
    }

    Result System::update()
    {
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        // Brings the WAV header up to date, so the file is playable up to this point even while
        // the system keeps running.
        if (mMixer->wav)
            mMixer->wav->flush();
        return RESULT_OK;
    }

    Result System::advanceClock(double seconds)
    {
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        if (mMixer->options.clock != ClockMode::Manual)
            return RESULT_WRONG_CLOCK;
        // Written as a negation so that NaN, for which every comparison is false, is rejected
        // along with negative times.
        if (!(seconds >= 0.0))
            return RESULT_INVALID_ARGUMENT;
        // The fraction of a frame left over is carried to the next call, so many small steps do
        // not drift. At 44100 Hz, steps of 0.0001 s are 4.41 frames each: three calls render 4, 4
        // and 5 frames and carry 0.41, 0.82 and 0.23.
        const double exact = seconds * mMixer->format.sampleRate + mMixer->manualFrameRemainder;
        // The small addition lets a product that rounding left just under a whole number, such as
        // 440.9999999999, count as 441. The remainder then comes out slightly negative, hence the
        // clamp to zero below.
        std::size_t frames = std::size_t(std::floor(exact + 1e-9));
        mMixer->manualFrameRemainder = std::max(0.0, exact - double(frames));
        while (frames > 0)
        {
            // Bounds the size of a block however long the step is: 2500 frames are rendered as
            // 1024, 1024 and 452.
            const std::size_t block = std::min<std::size_t>(frames, 1024);
            mMixer->renderBlock(block);
            frames -= block;
        }
        return RESULT_OK;
    }

    Result System::takeMixedAudio(std::vector<float>& interleavedStereo)
    {
        if (!mMixer->started)
            return RESULT_NOT_STARTED;
        if (mMixer->options.clock != ClockMode::Manual)
            return RESULT_WRONG_CLOCK;
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        // Swapping hands the audio over without copying it. The caller's old contents end up in
        // the mixer and are cleared next, while their storage stays available for the next
        // capture.
        interleavedStereo.swap(mMixer->captured);
        mMixer->captured.clear();
        return RESULT_OK;
    }

    Result System::getMemoryUsage(MemoryUsage& usage) const
    {
        std::lock_guard<std::mutex> lock(mMixer->mutex);
        const detail::Mixer& mixer = *mMixer;
        usage = MemoryUsage();
        usage.system = int(sizeof(System) + sizeof(detail::Mixer));
        usage.other = int((mixer.blockBuffer.capacity() + mixer.captured.capacity()) * sizeof(float));
        usage.channel = int(mixer.slots.capacity() * sizeof(detail::ChannelSlot));
        usage.channelGroup = int(mixer.groups.size() * sizeof(ChannelGroup));
        for (const Sound* sound : mixer.sounds)
        {
            const detail::SoundData& data = *sound->mData;
            // Capacity rather than size, because reserved but unused storage takes up memory too.
            usage.sound += int(data.samples.capacity() * sizeof(int16_t));
            if (data.stream)
            {
                usage.codec += int(data.stream->codecBytes());
                usage.file += int(data.stream->fileBytes());
                usage.streamBuffer += int(data.window.capacity() * sizeof(int16_t));
            }
        }
        usage.total = usage.system + usage.other + usage.plugins + usage.codec + usage.channel + usage.channelGroup + usage.file + usage.sound + usage.streamBuffer;
        return RESULT_OK;
    }

    Result queryOtherAudio(bool& playing)
    {
        playing = gOtherAudioPlaying;
        return RESULT_OK;
    }

    void setOtherAudioPlaying(bool playing)
    {
        gOtherAudioPlaying = playing;
    }

    Result reactivateAudioSession()
    {
        // Desktop systems keep the audio session for the whole run; there is nothing to re-activate.
        return RESULT_OK;
    }

    Result memoryInUse(int& currentBytes, int& peakBytes)
    {
        long current = 0;
        long peak = 0;
        // This tally spans the whole kit, unlike getMemoryUsage, which adds up a single system.
        detail::memoryTally(current, peak);
        currentBytes = int(current);
        peakBytes = int(peak);
        return RESULT_OK;
    }
}
