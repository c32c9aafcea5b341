/*
 * Builds WAV files in memory. A 44-byte header comes first, computed from the frame count, then
 * the samples, interleaved by channel. The tone maker only supplies a sine function and takes the
 * general maker's default encoding.
 */
#include "WavBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace PondleTest
{
    namespace
    {
        // Appends the low `bytes` bytes, lowest first as RIFF requires: 0x1234 in two bytes gives
        // 0x34, 0x12.
        void put(std::string& out, uint32_t value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    }

    std::string makeWav(int sampleRate, int channels, int frames, const std::function<float(int, int)>& sample, WavEncoding encoding)
    {
        const int bytesPerSample = encoding == WavEncoding::Unsigned8 ? 1 : encoding == WavEncoding::Signed16 ? 2 : encoding == WavEncoding::Signed24 ? 3 : 4;
        const uint32_t dataBytes = uint32_t(frames * channels * bytesPerSample);
        std::string out = "RIFF";
        // The RIFF size leaves out its own first eight bytes: 44 - 8 = 36.
        put(out, 36 + dataBytes, 4);
        out += "WAVEfmt ";
        put(out, 16, 4);
        // Format tag 3 is IEEE float, 1 is integer PCM.
        put(out, encoding == WavEncoding::Float32 ? 3 : 1, 2);
        put(out, uint32_t(channels), 2);
        put(out, uint32_t(sampleRate), 4);
        put(out, uint32_t(sampleRate * channels * bytesPerSample), 4);
        put(out, uint32_t(channels * bytesPerSample), 2);
        put(out, uint32_t(bytesPerSample * 8), 2);
        out += "data";
        put(out, dataBytes, 4);
        for (int frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
            {
                const float value = std::clamp(sample(frame, channel), -1.0f, 1.0f);
                switch (encoding)
                {
                    // Eight-bit samples are unsigned around 128: -1 gives 1, 0 gives 128, 1 gives
                    // 255.
                    case WavEncoding::Unsigned8: put(out, uint32_t(std::lround(value * 127.0f) + 128), 1); break;
                    case WavEncoding::Signed16: put(out, uint32_t(int32_t(std::lround(value * 32767.0f))), 2); break;
                    case WavEncoding::Signed24: put(out, uint32_t(int32_t(std::lround(value * 8388607.0f))), 3); break;
                    // Scaled in double, because float would round 2147483647 up to 2147483648 and
                    // full scale would wrap.
                    case WavEncoding::Signed32: put(out, uint32_t(int32_t(std::lround(double(value) * 2147483647.0))), 4); break;
                    case WavEncoding::Float32:
                    {
                        uint32_t bits;
                        std::memcpy(&bits, &value, 4);
                        put(out, bits, 4);
                        break;
                    }
                }
            }
        return out;
    }

    std::string makeToneWav(int sampleRate, int channels, double seconds, double hertz, float amplitude)
    {
        const int frames = int(std::lround(seconds * sampleRate));
        return makeWav(sampleRate, channels, frames, [=](int frame, int) {
            return amplitude * float(std::sin(2.0 * M_PI * hertz * frame / sampleRate));
        });
    }
}
