#pragma once

#include <functional>
#include <string>

namespace PondleTest
{
    /// Sample encodings a generated WAV file can use.
    enum class WavEncoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    /// The bytes of a WAV file with `frames` frames of `channels` channels; `sample(frame, channel)` gives
    /// each value in -1..1.
    std::string makeWav(int sampleRate, int channels, int frames, const std::function<float(int, int)>& sample,
                        WavEncoding encoding = WavEncoding::Signed16);

    /// A sine tone of `hertz` at peak `amplitude` lasting `seconds`, 16-bit.
    std::string makeToneWav(int sampleRate, int channels, double seconds, double hertz, float amplitude);
}
