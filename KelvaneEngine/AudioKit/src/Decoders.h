#pragma once

#include "AudioKit/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AudioKit
{
    namespace detail
    {
        /// A whole sound decoded to interleaved 16-bit samples.
        struct DecodedSound
        {
            int sampleRate = 0;
            int channels = 0;
            std::vector<int16_t> samples;
        };

        /// A file decoded piece by piece while it plays.
        class StreamDecoder
        {
        public:
            virtual ~StreamDecoder() = default;
            /// Decodes up to `frames` frames into `out` (frames × channels samples); returns the frames
            /// written, 0 at the end or on a read error (then failed() is true).
            virtual std::size_t read(int16_t* out, std::size_t frames) = 0;
            /// Moves to frame `frame`; false when the file cannot be positioned there.
            virtual bool seek(std::size_t frame) = 0;
            /// Bytes of decoder state and file buffering this decoder holds.
            virtual std::size_t codecBytes() const = 0;
            virtual std::size_t fileBytes() const = 0;

            bool failed() const { return mFailed; }
            int sampleRate = 0;
            int channels = 0;
            std::size_t totalFrames = 0;

        protected:
            bool mFailed = false;
        };

        /// Which decoder a file image needs, by its first bytes.
        enum class Container { Wav, Vorbis, Unknown };
        Container sniffContainer(const unsigned char* bytes, std::size_t length);

        Result decodeWavMemory(const void* data, std::size_t length, DecodedSound& out);
        Result openWavStream(const std::string& path, std::unique_ptr<StreamDecoder>& out);
        Result decodeVorbisMemory(const void* data, std::size_t length, DecodedSound& out);
        Result openVorbisStream(const std::string& path, std::unique_ptr<StreamDecoder>& out);
    }
}
