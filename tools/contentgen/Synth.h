#pragma once

#include <string>
#include <vector>

namespace PondleContent
{
    /// Mono sounds synthesised in code: a buffer of samples in -1..1 at one sample rate, mixed from a few
    /// voices with envelopes, written as 16-bit WAV.
    class Synth
    {
    public:
        /// An empty sound of `seconds` at `sampleRate` Hz.
        Synth(float seconds, int sampleRate = 22050);

        /// The wave shapes of a voice.
        enum Wave
        {
            SINE,
            TRIANGLE,
            SQUARE,
            NOISE
        };

        /// Adds a voice from `start` for `length` seconds whose pitch glides from `fromHz` to `toHz`, with a
        /// `attack` second rise and an exponential decay to silence at its end, peaking at `amplitude`.
        void tone(Wave wave, float start, float length, float fromHz, float toHz, float amplitude,
                  float attack = 0.005f);
        /// Noise through a one-pole low-pass whose cut-off glides from `fromHz` to `toHz`: splashes, digs and
        /// whooshes.
        void noise(float start, float length, float fromHz, float toHz, float amplitude, float attack = 0.005f);
        /// Fades the first and last `seconds` so that a loop joins without a click.
        void loopFade(float seconds);
        /// Scales the buffer so that its peak is `peak`.
        void normalise(float peak = 0.8f);

        /// The samples.
        const std::vector<float>& samples() const { return mSamples; }
        /// The sound as a 16-bit mono WAV file.
        std::string encodeWav() const;

    private:
        float _envelope(float t, float length, float attack) const;

        int mSampleRate;
        std::vector<float> mSamples;
        unsigned mNoiseState = 0x12345678u;
    };
} // namespace PondleContent
