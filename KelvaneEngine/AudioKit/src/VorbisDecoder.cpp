// Ogg Vorbis through stb_vorbis; this is the one translation unit that compiles its implementation.
#include "Decoders.h"

#include <cstdlib>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            // Adapts one open stb_vorbis handle to the StreamDecoder interface. It owns the handle
            // from construction and closes it in the destructor.
            class VorbisStream : public StreamDecoder
            {
            public:
                explicit VorbisStream(stb_vorbis* vorbis) : mVorbis(vorbis)
                {
                    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
                    sampleRate = int(info.sample_rate);
                    channels = info.channels;
                    // stb_vorbis counts samples per channel, which is the same as frames.
                    totalFrames = stb_vorbis_stream_length_in_samples(vorbis);
                    mStateBytes = info.setup_memory_required + info.temp_memory_required;
                }
                ~VorbisStream() override { stb_vorbis_close(mVorbis); }

                std::size_t read(int16_t* out, std::size_t frames) override
                {
                    // The last argument is the room in shorts over all channels, but the return
                    // value is per channel: 1024 stereo frames ask for 2048 shorts and yield at
                    // most 1024. Zero means that no more frames came.
                    const int got = stb_vorbis_get_samples_short_interleaved(mVorbis, channels, out, int(frames) * channels);
                    return got > 0 ? std::size_t(got) : 0;
                }

                bool seek(std::size_t frame) override
                {
                    // stb_vorbis returns 0 when a seek fails. The failure is also kept in mFailed,
                    // so it is still known after this call.
                    if (stb_vorbis_seek(mVorbis, unsigned(frame)) == 0)
                    {
                        mFailed = true;
                        return false;
                    }
                    return true;
                }

                std::size_t codecBytes() const override { return sizeof(*this) + mStateBytes; }
                // The file is read through stdio, so one standard buffer is counted for it.
                std::size_t fileBytes() const override { return BUFSIZ; }

            private:
                stb_vorbis* mVorbis;
                std::size_t mStateBytes = 0;
            };
        }

        Result decodeVorbisMemory(const void* data, std::size_t length, DecodedSound& out)
        {
            int channels = 0;
            int rate = 0;
            short* samples = nullptr;
            // Decodes the whole sound into a block that stb_vorbis allocates with malloc, so each
            // way out below has to free it. A negative count reports failure; free accepts the
            // null pointer that may come with it.
            const int frames = stb_vorbis_decode_memory(static_cast<const unsigned char*>(data), int(length), &channels, &rate, &samples);
            if (frames < 0 || samples == nullptr)
            {
                std::free(samples);
                return RESULT_CORRUPT_DATA;
            }
            // Sounds are mixed as a left and a right side, with mono copied to both, so more than
            // two channels are refused.
            if (channels < 1 || channels > 2)
            {
                std::free(samples);
                return RESULT_UNSUPPORTED_FORMAT;
            }
            out.sampleRate = rate;
            out.channels = channels;
            // The count is per channel, so 1000 stereo frames copy 2000 values.
            out.samples.assign(samples, samples + std::size_t(frames) * std::size_t(channels));
            std::free(samples);
            return RESULT_OK;
        }

        Result openVorbisStream(const std::string& path, std::unique_ptr<StreamDecoder>& out)
        {
            int error = 0;
            stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
            // Separates a path that cannot be opened from a file that opens but does not hold
            // valid Vorbis data.
            if (vorbis == nullptr)
                return error == VORBIS_file_open_failure ? RESULT_FILE_NOT_FOUND : RESULT_CORRUPT_DATA;
            // Wrapped before the channel check, so that the early return below closes the handle
            // through the destructor. The caller's pointer is set only on success.
            auto stream = std::make_unique<VorbisStream>(vorbis);
            if (stream->channels < 1 || stream->channels > 2)
                return RESULT_UNSUPPORTED_FORMAT;
            out = std::move(stream);
            return RESULT_OK;
        }
    }
}
