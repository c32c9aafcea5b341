#pragma once

#include <string>

namespace AudioKit
{
    /// The kit's version word: major in bits 16-31, minor in bits 8-15, patch in bits 0-7.
    constexpr unsigned int VERSION = 0x00050000;

    /// Whether a sound or a channel starts over at its end.
    enum class LoopMode : unsigned int
    {
        Off = 1,
        Endless = 2
    };

    /// Where the mix goes.
    enum class OutputKind
    {
        Device,   ///< the computer's sound device (SDL2)
        Silent,   ///< nowhere: the mix is computed and dropped (or kept for reading, with the manual clock)
        WavFile   ///< a 16-bit stereo WAV file, for headless checks
    };

    /// What drives the mixer forward.
    enum class ClockMode
    {
        RealTime,  ///< the device's callback, or the kit's own thread at wall-clock pace
        Manual     ///< only System::advanceClock; deterministic, for tests (not with the Device output)
    };

    /// How the mixer holds its samples.
    enum class SampleFormat : int
    {
        Pcm16 = 1,
        Float32 = 2
    };

    /// How sounds of another rate are brought to the mix rate.
    enum class Resampler : int
    {
        Nearest = 0,
        Linear = 1
    };

    /// The mixer's working format; it can change only before the system starts.
    struct MixFormat
    {
        int sampleRate = 48000;                 ///< frames per second of the output
        SampleFormat format = SampleFormat::Float32;
        int outputChannels = 2;                 ///< always stereo
        int maxInputChannels = 2;               ///< sounds may be mono or stereo
        Resampler resampler = Resampler::Linear;
        int bits = 32;                          ///< bits per mixed sample
    };

    /// How a system is started; fromEnvironment() reads the settings a run is given.
    struct StartOptions
    {
        OutputKind output = OutputKind::Device;
        ClockMode clock = ClockMode::RealTime;
        std::string wavPath = "audiokit-mix.wav";  ///< the file written by the WavFile output

        /// Options from AUDIOKIT_OUTPUT ("device", "silent", "wav"), AUDIOKIT_CLOCK ("realtime", "manual")
        /// and AUDIOKIT_WAV_PATH; unset variables keep the defaults above, unknown values are reported on stderr.
        static StartOptions fromEnvironment();
    };

    /// Bytes the kit holds, by kind (System::getMemoryUsage).
    struct MemoryUsage
    {
        int system = 0;        ///< the system and its mixer
        int other = 0;         ///< mix and capture buffers
        int plugins = 0;       ///< always 0: the kit has no plug-ins
        int codec = 0;         ///< stream decoders' own state
        int channel = 0;       ///< the channel table
        int channelGroup = 0;  ///< channel groups
        int file = 0;          ///< open stream files' buffers
        int sound = 0;         ///< decoded samples held in memory
        int streamBuffer = 0;  ///< stream decode windows
        int total = 0;         ///< the sum of the above
    };
}
