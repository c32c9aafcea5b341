// RIFF/WAVE decoding: 8, 16, 24 and 32-bit integer PCM and 32-bit float, mono or stereo, plain or
// "extensible" headers. Memory images and files go through the same stdio reader (fmemopen).
#include "Decoders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            // The sample types convertSample can handle are tags 1 and 3. The extensible tag only
            // says that the real one sits further on in the chunk, so parseLayout replaces it
            // before checkLayout judges the format.
            constexpr uint16_t FORMAT_PCM = 1;
            constexpr uint16_t FORMAT_FLOAT = 3;
            constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

            // What parseLayout learns from the headers. The values are raw until checkLayout has
            // accepted them, and everything that reads samples relies on that check.
            struct WavLayout
            {
                uint16_t format = 0;
                int channels = 0;
                int sampleRate = 0;
                int bitsPerSample = 0;
                // Absolute position of the first sample in the file, the base for every seek.
                long dataOffset = 0;
                std::size_t dataBytes = 0;
                // Size of one sample for every channel together: 24-bit stereo gives 2 * 3 = 6. It
                // is 0 for a default or malformed layout, so divide by it only after checkLayout.
                int bytesPerFrame() const { return channels * (bitsPerSample / 8); }
            };

            // The top byte is widened to unsigned before its shift, because a value of 0x80 or
            // more shifted by 24 would not fit a signed int.
            uint32_t readLE32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
            uint16_t readLE16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

            // Measures by seeking to the end, then puts the position back, so the chunk walk
            // carries on right after the 12-byte RIFF header.
            long fileSize(FILE* file)
            {
                const long here = std::ftell(file);
                std::fseek(file, 0, SEEK_END);
                const long size = std::ftell(file);
                std::fseek(file, here, SEEK_SET);
                return size;
            }

            // Walks the chunks up to "data"; the file is left at the first sample.
            Result parseLayout(FILE* file, WavLayout& layout)
            {
                unsigned char riff[12];
                if (std::fread(riff, 1, 12, file) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
                    return RESULT_UNSUPPORTED_FORMAT;
                const long total = fileSize(file);
                bool haveFormat = false;
                // Each pass handles one chunk: an 8-byte header, then its body. The loop ends at
                // "data", or with an error once no full header can be read, so a file without
                // samples is reported as corrupt.
                for (;;)
                {
                    unsigned char header[8];
                    if (std::fread(header, 1, 8, file) != 8)
                        return RESULT_CORRUPT_DATA;
                    const uint32_t size = readLE32(header + 4);
                    // Start of the chunk's body. The skip at the bottom of the loop counts from
                    // here, not from the current position, so it doesn't matter how much of a "fmt
                    // " body was read.
                    const long body = std::ftell(file);
                    if (std::memcmp(header, "fmt ", 4) == 0)
                    {
                        // Zeroed and capped at 40 bytes: a longer chunk can't overrun the buffer,
                        // and a short one leaves zeros behind. The fields used by every format end
                        // at byte 16, hence the minimum.
                        unsigned char fmt[40] = {};
                        if (size < 16 || std::fread(fmt, 1, std::min<uint32_t>(size, sizeof(fmt)), file) < 16)
                            return RESULT_CORRUPT_DATA;
                        layout.format = readLE16(fmt);
                        layout.channels = readLE16(fmt + 2);
                        layout.sampleRate = static_cast<int>(readLE32(fmt + 4));
                        layout.bitsPerSample = readLE16(fmt + 14);
                        if (layout.format == FORMAT_EXTENSIBLE)
                        {
                            // The sub-format tag occupies bytes 24 and 25, so the chunk must
                            // declare at least 26.
                            if (size < 26)
                                return RESULT_CORRUPT_DATA;
                            layout.format = readLE16(fmt + 24);  // the sub-format GUID starts with the plain tag
                        }
                        haveFormat = true;
                    }
                    else if (std::memcmp(header, "data", 4) == 0)
                    {
                        // The samples can't be interpreted without a format, so "fmt " has to come
                        // before "data".
                        if (!haveFormat)
                            return RESULT_CORRUPT_DATA;
                        layout.dataOffset = body;
                        // Writers that stream often leave the size unset; take what the file holds.
                        const std::size_t available = total > body ? std::size_t(total - body) : 0;
                        // A declared size of 0xFFFFFFFF with 1000 bytes left in the file gives
                        // 1000, so later frame counts never promise more than the file held when
                        // it was measured.
                        layout.dataBytes = std::min<std::size_t>(size, available);
                        return RESULT_OK;
                    }
                    // Chunks are padded to an even size.
                    if (std::fseek(file, body + long(size) + long(size & 1u), SEEK_SET) != 0 || body + long(size) > total)
                        return RESULT_CORRUPT_DATA;
                }
            }

            // Accepts just the combinations convertSample knows. Passing it also means
            // bytesPerFrame lies between 1 and 8, which the frame-count divisions in WavStream and
            // decodeWavMemory depend on.
            Result checkLayout(const WavLayout& layout)
            {
                // A rate above the int range turns negative in parseLayout's cast and is caught
                // here by the lower bound.
                if (layout.channels < 1 || layout.channels > 2 || layout.sampleRate < 1000 || layout.sampleRate > 384000)
                    return RESULT_UNSUPPORTED_FORMAT;
                if (layout.format == FORMAT_PCM)
                {
                    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16 && layout.bitsPerSample != 24 && layout.bitsPerSample != 32)
                        return RESULT_UNSUPPORTED_FORMAT;
                }
                else if (layout.format == FORMAT_FLOAT)
                {
                    if (layout.bitsPerSample != 32)
                        return RESULT_UNSUPPORTED_FORMAT;
                }
                else
                {
                    return RESULT_UNSUPPORTED_FORMAT;
                }
                return RESULT_OK;
            }

            // Brings one little-endian sample of any accepted layout to 16 bits; p must have
            // bitsPerSample / 8 readable bytes.
            int16_t convertSample(const unsigned char* p, const WavLayout& layout)
            {
                if (layout.format == FORMAT_FLOAT)
                {
                    float value;
                    std::memcpy(&value, p, 4);
                    // Only NaN differs from itself. It becomes silence, since clamp would let it
                    // through and lround has no defined result for it.
                    if (!(value == value))
                        value = 0.0f;
                    value = std::clamp(value, -1.0f, 1.0f);
                    // The scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767, so -32768
                    // never comes from float input.
                    return static_cast<int16_t>(std::lround(value * 32767.0f));
                }
                switch (layout.bitsPerSample)
                {
                    // 8-bit WAVE samples are unsigned with silence at 128: 0 becomes -32768, 128
                    // becomes 0 and 255 becomes 32512.
                    case 8: return static_cast<int16_t>((int(p[0]) - 128) * 256);
                    case 16: return static_cast<int16_t>(readLE16(p));
                    // Keeps the upper two of three bytes and drops the lowest without rounding;
                    // the 32-bit case below likewise skips its two low bytes.
                    case 24: return static_cast<int16_t>(readLE16(p + 1));
                    default: return static_cast<int16_t>(readLE16(p + 2));
                }
            }

            // Reads whole frames from the file and converts them; returns frames read.
            std::size_t readFrames(FILE* file, const WavLayout& layout, std::size_t framesLeft, int16_t* out, std::size_t frames, std::vector<unsigned char>& scratch)
            {
                // Capping at framesLeft keeps chunks that follow the samples from being read as
                // sound.
                const std::size_t want = std::min(frames, framesLeft);
                const std::size_t frameBytes = std::size_t(layout.bytesPerFrame());
                scratch.resize(want * frameBytes);
                // With a whole frame as the item size, fread counts complete frames only, so a
                // frame cut off by the end of the file is not converted.
                const std::size_t got = std::fread(scratch.data(), frameBytes, want, file);
                const std::size_t sampleBytes = std::size_t(layout.bitsPerSample / 8);
                // Runs over single samples, channels interleaved as in the file. For 24-bit
                // stereo, sample 3 (right channel of frame 1) starts at byte 9. The output needs
                // room for frames * channels values.
                for (std::size_t i = 0; i < got * std::size_t(layout.channels); ++i)
                    out[i] = convertSample(scratch.data() + i * sampleBytes, layout);
                return got;
            }

            // Decodes on demand from an open file that it owns and closes. It must be built
            // straight after parseLayout, while the file still stands at the first sample, because
            // mFrame starts at 0 without a seek.
            class WavStream : public StreamDecoder
            {
            public:
                WavStream(FILE* file, const WavLayout& layout) : mFile(file), mLayout(layout)
                {
                    sampleRate = layout.sampleRate;
                    channels = layout.channels;
                    // Rounds down: 1003 data bytes of 16-bit stereo make 250 frames, and the last
                    // 3 bytes are ignored.
                    totalFrames = layout.dataBytes / std::size_t(layout.bytesPerFrame());
                }
                ~WavStream() override { std::fclose(mFile); }

                std::size_t read(int16_t* out, std::size_t frames) override
                {
                    const std::size_t got = readFrames(mFile, mLayout, totalFrames - mFrame, out, frames, mScratch);
                    // Fewer frames than asked for is normal at the end of the sound. It counts as
                    // a failure only if the file gave out before totalFrames.
                    if (got < frames && mFrame + got < totalFrames)
                        mFailed = true;
                    mFrame += got;
                    return got;
                }

                bool seek(std::size_t frame) override
                {
                    // Seeking to totalFrames itself is allowed; the next read then returns 0
                    // frames.
                    if (frame > totalFrames)
                        return false;
                    if (std::fseek(mFile, mLayout.dataOffset + long(frame * std::size_t(mLayout.bytesPerFrame())), SEEK_SET) != 0)
                    {
                        mFailed = true;
                        return false;
                    }
                    // Changed only after the file has really moved, so the frame count and file
                    // position stay in step.
                    mFrame = frame;
                    return true;
                }

                // Counts the scratch buffer's capacity, not its size, because a vector keeps its
                // memory when a later read needs less.
                std::size_t codecBytes() const override { return sizeof(*this) + mScratch.capacity(); }
                std::size_t fileBytes() const override { return BUFSIZ; }

            private:
                FILE* mFile;
                WavLayout mLayout;
                // The next frame to read, counted from the first sample. It must not exceed
                // totalFrames, as read subtracts it from that unsigned count.
                std::size_t mFrame = 0;
                std::vector<unsigned char> mScratch;
            };
        }

        // Looks at the leading bytes only, checking the length before each comparison so that
        // short input gives Unknown. RIFF also wraps other kinds of content, so the "WAVE" tag at
        // byte 8 must match too.
        Container sniffContainer(const unsigned char* bytes, std::size_t length)
        {
            if (length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
                return Container::Wav;
            if (length >= 4 && std::memcmp(bytes, "OggS", 4) == 0)
                return Container::Vorbis;
            return Container::Unknown;
        }

        // Decodes the whole sound at once. The result decides whether `out` is usable: a short
        // read returns an error after its fields have been filled.
        Result decodeWavMemory(const void* data, std::size_t length, DecodedSound& out)
        {
            // The image is opened in place for reading only, so dropping const leads to no writes.
            FILE* file = fmemopen(const_cast<void*>(data), length, "rb");
            if (file == nullptr)
                return RESULT_INVALID_ARGUMENT;
            WavLayout layout;
            Result result = parseLayout(file, layout);
            if (result == RESULT_OK)
                result = checkLayout(layout);
            if (result == RESULT_OK)
            {
                const std::size_t frames = layout.dataBytes / std::size_t(layout.bytesPerFrame());
                out.sampleRate = layout.sampleRate;
                out.channels = layout.channels;
                // readFrames writes through a bare pointer, so the vector needs its full size
                // beforehand.
                out.samples.assign(frames * std::size_t(layout.channels), 0);
                std::vector<unsigned char> scratch;
                if (readFrames(file, layout, frames, out.samples.data(), frames, scratch) != frames)
                    result = RESULT_CORRUPT_DATA;
            }
            std::fclose(file);
            return result;
        }

        // On success the stream takes over the open file; on a bad header the file is closed here
        // and `out` is left as it was.
        Result openWavStream(const std::string& path, std::unique_ptr<StreamDecoder>& out)
        {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr)
                return RESULT_FILE_NOT_FOUND;
            WavLayout layout;
            Result result = parseLayout(file, layout);
            if (result == RESULT_OK)
                result = checkLayout(layout);
            if (result != RESULT_OK)
            {
                std::fclose(file);
                return result;
            }
            out = std::make_unique<WavStream>(file, layout);
            return RESULT_OK;
        }
    }
}
