/*
 * Mixes the active channel slots into interleaved stereo floats and runs the output that consumes
 * them. Audio is pulled either by the device callback, which enters mixLocked directly, or through
 * renderBlock, which the clock thread calls and which also feeds the capture buffer and the WAV
 * file. Slots, groups and decode windows are shared between the caller's thread and the output
 * thread, so methods ending in Locked rely on the mutex being held, or on no output thread
 * running. Sounds hand out frames through SoundData, which decodes streams as the mix reaches
 * them.
 */
#include "Mixer.h"

#include "AudioKit/Channel.h"
#include "AudioKit/Sound.h"
#include "Outputs.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            constexpr std::size_t STREAM_CHUNK_FRAMES = 4096;
            constexpr std::size_t BLOCK_FRAMES = 1024;

            std::atomic<long> gCurrentBytes{0};
            std::atomic<long> gPeakBytes{0};
        }

        void countMemory(long delta)
        {
            const long now = gCurrentBytes.fetch_add(delta) + delta;
            long peak = gPeakBytes.load();
            // A failed exchange reloads the peak, so the loop ends as soon as this value is stored
            // or another thread has recorded one at least as high.
            while (now > peak && !gPeakBytes.compare_exchange_weak(peak, now))
            {
            }
        }

        void memoryTally(long& current, long& peak)
        {
            current = gCurrentBytes.load();
            peak = gPeakBytes.load();
        }

        // Looks up a frame that is already in memory and never decodes. On false the out-values
        // are untouched, which mixLocked relies on. Samples are scaled by 32768, so 16384 becomes
        // 0.5 and -32768 becomes -1; mono is copied to both sides.
        bool SoundData::peek(std::size_t index, float& left, float& right) const
        {
            const int16_t* at = nullptr;
            if (!stream)
            {
                if (index >= totalFrames)
                    return false;
                at = samples.data() + index * std::size_t(channels);
            }
            else
            {
                if (index < windowStart || index >= windowStart + windowFrames)
                    return false;
                at = window.data() + (index - windowStart) * std::size_t(channels);
            }
            left = at[0] / 32768.0f;
            right = channels == 2 ? at[1] / 32768.0f : left;
            return true;
        }

        // Like peek, but moves a stream's window when the frame lies outside it. It may read the
        // file, and does so under the mixer's mutex when called from mixLocked.
        bool SoundData::frame(std::size_t index, float& left, float& right)
        {
            if (peek(index, left, right))
                return true;
            if (!stream || index >= totalFrames)
                return false;
            // One frame more than a chunk, to leave room for the frame carried over from the
            // previous window.
            window.resize((STREAM_CHUNK_FRAMES + 1) * std::size_t(channels));
            const std::size_t windowEnd = windowStart + windowFrames;
            // The range is what one further read can reach. With frames 0 to 4095 in the window,
            // asking for 4096 keeps frame 4095 at the front and reads 4096 more, so the window
            // covers 4095 to 8191.
            if (windowFrames > 0 && index >= windowEnd && index < windowEnd + STREAM_CHUNK_FRAMES)
            {
                // Reading on: keep the last frame so that interpolation across the seam has it.
                std::copy_n(window.data() + (windowFrames - 1) * std::size_t(channels), channels, window.data());
                windowStart = windowEnd - 1;
                windowFrames = 1 + stream->read(window.data() + channels, STREAM_CHUNK_FRAMES);
            }
            else
            {
                // First use, a jump backwards such as a loop restart, or a jump too far ahead for
                // one read.
                if (!stream->seek(index))
                    return false;
                windowStart = index;
                windowFrames = stream->read(window.data(), STREAM_CHUNK_FRAMES);
            }
            // Looks again rather than assuming success, because the read may have returned fewer
            // frames than asked for or none.
            return peek(index, left, right);
        }

        std::size_t SoundData::countedBytes() const
        {
            std::size_t bytes = sizeof(SoundData) + samples.capacity() * sizeof(int16_t);
            // The window is counted at its full size even before the first read allocates it.
            if (stream)
                bytes += stream->codecBytes() + stream->fileBytes() + (STREAM_CHUNK_FRAMES + 1) * std::size_t(channels) * sizeof(int16_t);
            return bytes;
        }

        Mixer::Mixer(System* owner_) : owner(owner_)
        {
            mCountedBytes = long(sizeof(Mixer));
            countMemory(mCountedBytes);
        }

        Mixer::~Mixer()
        {
            // Comes first because it ends the output threads; the groups can then be released
            // without the lock.
            close();
            while (!groups.empty())
                releaseGroupLocked(groups.back());
            countMemory(-mCountedBytes);
        }

        Result Mixer::start(int maxChannels, const StartOptions& startOptions)
        {
            if (started)
                return RESULT_ALREADY_STARTED;
            if (maxChannels < 1 || maxChannels > 4096)
                return RESULT_INVALID_ARGUMENT;
            if (startOptions.output == OutputKind::Device && startOptions.clock == ClockMode::Manual)
                return RESULT_INVALID_ARGUMENT;
            if (startOptions.output == OutputKind::WavFile)
            {
                const Result result = WavFileWriter::open(startOptions.wavPath, format.sampleRate, wav);
                if (result != RESULT_OK)
                    return result;
            }
            // The device opens paused, so the rate it grants is known before anything is mixed.
            int rate = format.sampleRate;
            if (startOptions.output == OutputKind::Device)
            {
                const Result result = DeviceOutput::open(*this, rate, device);
                if (result != RESULT_OK)
                    return result;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                options = startOptions;
                format.sampleRate = rate;
                // A restart keeps the slots' use counts, so handles from before a close stay spent.
                slots.resize(std::size_t(maxChannels));
                blockBuffer.assign(BLOCK_FRAMES * 2, 0.0f);
                limiter.start(rate);
                started = true;
            }
            const long tableBytes = long(slots.size() * sizeof(ChannelSlot) + blockBuffer.size() * sizeof(float));
            // Only the difference from the last start is added, since the table stays allocated
            // and counted across a close. A table that grows from 1000 to 1500 bytes adds 500.
            countMemory(tableBytes - mCountedTableBytes);
            mCountedBytes += tableBytes - mCountedTableBytes;
            mCountedTableBytes = tableBytes;
            if (device)
            {
                // Left until the slots, buffer and limiter are ready, because callbacks may begin
                // mixing at once.
                device->resume();
            }
            else if (startOptions.clock == ClockMode::RealTime)
            {
                // Must be cleared before the thread begins: an earlier close leaves it set, and
                // runClock would return immediately.
                stopClock = false;
                clockThread = std::thread(&Mixer::runClock, this);
            }
            return RESULT_OK;
        }

        void Mixer::close()
        {
            // The output threads take the lock themselves, so they are stopped without holding it.
            device.reset();
            if (clockThread.joinable())
            {
                stopClock = true;
                clockThread.join();
            }
            // Follows the join, as the clock thread writes to this file from renderBlock.
            wav.reset();
            std::lock_guard<std::mutex> lock(mutex);
            for (ChannelSlot& slot : slots)
            {
                slot.active = false;
                slot.sound = nullptr;
                slot.group = nullptr;
            }
            started = false;
        }

        void Mixer::runClock()
        {
            using Clock = std::chrono::steady_clock;
            const Clock::time_point begin = Clock::now();
            std::size_t rendered = 0;
            while (!stopClock)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
                // Counted from the start time rather than from the last wake, so late wakes do not
                // add up to drift. At 48000 frames per second, a first wake after 50 ms owes 2400
                // frames, rendered as 1024, 1024 and 352.
                const std::size_t due = std::size_t(elapsed * format.sampleRate);
                while (rendered < due && !stopClock)
                {
                    const std::size_t frames = std::min(BLOCK_FRAMES, due - rendered);
                    renderBlock(frames);
                    rendered += frames;
                }
            }
        }

        // The frame count must not exceed BLOCK_FRAMES, the size of the block buffer.
        void Mixer::renderBlock(std::size_t frames)
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                mixLocked(blockBuffer.data(), frames);
                if (options.clock == ClockMode::Manual)
                    captured.insert(captured.end(), blockBuffer.begin(), blockBuffer.begin() + long(frames * 2));
            }
            // Written after the mutex is released, so other calls do not wait for the file.
            if (wav)
                wav->write(blockBuffer.data(), frames);
        }

        // Overwrites the buffer with the sum of all audible channels. The caller holds the mutex
        // and provides room for two floats per frame.
        void Mixer::mixLocked(float* out, std::size_t frames)
        {
            std::fill(out, out + frames * 2, 0.0f);
            const double outputRate = format.sampleRate;
            for (ChannelSlot& slot : slots)
            {
                if (!slot.active)
                    continue;
                const ChannelGroup* group = slot.group;
                // Skipping the slot leaves its position alone, so it resumes where it stopped. A
                // muted group instead gets gain 0 below and still advances.
                if (slot.paused || (group != nullptr && group->mPaused))
                    continue;
                const float gain = slot.volume * (group == nullptr ? 1.0f : (group->mMuted ? 0.0f : group->mVolume));
                SoundData& data = *slot.sound->mData;
                // Source frames per output frame: 24000 into 48000 gives 0.5, so position 10.5
                // blends frames 10 and 11 equally.
                const double step = slot.frequency / outputRate;
                const double length = double(data.totalFrames);
                const bool loops = slot.loop == LoopMode::Endless;
                // An empty sound ends at once, which also keeps a zero length away from fmod.
                bool ended = length <= 0.0;
                for (std::size_t i = 0; i < frames && !ended; ++i)
                {
                    const std::size_t index = std::size_t(slot.position);
                    float left0, right0;
                    if (!data.frame(index, left0, right0))
                    {
                        ended = true;
                        break;
                    }
                    // The next frame defaults to the current one, so the last frame of a sound is
                    // held instead of blended with anything.
                    float left1 = left0, right1 = right0;
                    data.peek(index + 1, left1, right1);
                    const float t = float(slot.position - double(index));
                    out[2 * i] += gain * (left0 + (left1 - left0) * t);
                    out[2 * i + 1] += gain * (right0 + (right1 - right0) * t);
                    slot.position += step;
                    if (slot.position >= length)
                    {
                        if (loops)
                            slot.position = std::fmod(slot.position, length);
                        else
                            ended = true;
                    }
                }
                if (ended)
                {
                    slot.active = false;
                    slot.sound = nullptr;
                }
            }
            // Runs even when no channel is audible, so the limiter's gain keeps recovering during
            // silence.
            limiter.process(out, frames);
        }

        ChannelSlot* Mixer::slotLocked(const Channel& channel, Result& result)
        {
            if (channel.mGeneration == 0 || channel.mSlot >= slots.size())
            {
                result = RESULT_INVALID_ARGUMENT;
                return nullptr;
            }
            ChannelSlot& slot = slots[channel.mSlot];
            // Tells a reused slot from the one the handle was made for: a handle with generation 3
            // is spent once the slot counts 4.
            if (slot.generation != channel.mGeneration || !slot.active)
            {
                result = RESULT_CHANNEL_ENDED;
                return nullptr;
            }
            result = RESULT_OK;
            return &slot;
        }

        void Mixer::stopSoundLocked(const Sound* sound)
        {
            for (ChannelSlot& slot : slots)
                if (slot.active && slot.sound == sound)
                {
                    slot.active = false;
                    slot.sound = nullptr;
                }
        }

        ChannelGroup* Mixer::newGroupLocked(const std::string& name)
        {
            groups.push_back(new ChannelGroup(*this, name));
            countMemory(long(sizeof(ChannelGroup)));
            return groups.back();
        }

        void Mixer::releaseGroupLocked(ChannelGroup* group)
        {
            // Covers inactive slots too, because a stopped channel keeps its group pointer and it
            // would otherwise dangle.
            for (ChannelSlot& slot : slots)
                if (slot.group == group)
                    slot.group = nullptr;
            for (auto it = groups.begin(); it != groups.end(); ++it)
                if (*it == group)
                {
                    delete group;
                    groups.erase(it);
                    countMemory(-long(sizeof(ChannelGroup)));
                    return;
                }
        }

        void Mixer::stopGroupLocked(const ChannelGroup* group)
        {
            for (ChannelSlot& slot : slots)
                if (slot.active && slot.group == group)
                {
                    slot.active = false;
                    slot.sound = nullptr;
                }
        }
    }
}
