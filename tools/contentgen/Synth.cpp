/*
 * Mixes voices into one float buffer and turns that buffer into WAV bytes. tone and noise add to
 * what is already there, so voices may overlap and their sum may leave -1..1. loopFade and
 * normalise rework the whole buffer, so they go after the voices, with normalise last if the peak
 * is to be exact, since a fade can lower it. encodeWav leaves the buffer as it is and clips
 * whatever is still out of range.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PondleContent
{
    namespace
    {
        const float kTwoPi = 6.2831853f;

        void appendLittleEndian(std::string& out, uint32_t value, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    } // namespace

    // Keeps at least one sample, so a length of 0 still gives a buffer that is not empty.
    Synth::Synth(float seconds, int sampleRate)
        : mSampleRate(sampleRate), mSamples(static_cast<size_t>(std::max(1.0f, seconds * sampleRate)), 0.0f)
    {
    }

    float Synth::_envelope(float t, float length, float attack) const
    {
        // With an attack of 0 this branch is not taken, so nothing is divided by zero.
        if (t < attack)
            return t / attack;
        // Decays to about 1 % at the end of the voice and reaches exactly 0 there.
        const float rest = (t - attack) / std::max(1e-4f, length - attack);
        return std::exp(-4.6f * rest) * (1.0f - rest);
    }

    void Synth::tone(Wave wave, float start, float length, float fromHz, float toHz, float amplitude, float attack)
    {
        float phase = 0.0f;
        const size_t first = static_cast<size_t>(start * mSampleRate);
        const size_t count = static_cast<size_t>(length * mSampleRate);
        for (size_t i = 0; i < count && first + i < mSamples.size(); ++i)
        {
            const float t = float(i) / mSampleRate;
            const float hz = fromHz + (toHz - fromHz) * (t / length);
            // Adding up the phase step by step keeps the wave unbroken while the pitch glides. The
            // floor holds it in 0..1, which the triangle and square formulas need.
            phase += hz / mSampleRate;
            phase -= std::floor(phase);
            float value = 0.0f;
            switch (wave)
            {
            case SINE:
                value = std::sin(kTwoPi * phase);
                break;
            case TRIANGLE:
                value = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case SQUARE:
                value = phase < 0.5f ? 0.6f : -0.6f;
                break;
            case NOISE:
                mNoiseState = mNoiseState * 1664525u + 1013904223u;
                // The upper 24 bits over 2^23 span 0 to just under 2, hence -1..1 after the
                // subtraction. noise() advances the same state, so the order of calls affects the
                // samples.
                value = float(mNoiseState >> 8) / float(1 << 23) - 1.0f;
                break;
            }
            mSamples[first + i] += value * amplitude * _envelope(t, length, attack);
        }
    }

    void Synth::noise(float start, float length, float fromHz, float toHz, float amplitude, float attack)
    {
        float low = 0.0f;
        const size_t first = static_cast<size_t>(start * mSampleRate);
        const size_t count = static_cast<size_t>(length * mSampleRate);
        for (size_t i = 0; i < count && first + i < mSamples.size(); ++i)
        {
            const float t = float(i) / mSampleRate;
            const float cutoff = fromHz + (toHz - fromHz) * (t / length);
            // Smoothing factor of the low-pass: a 1000 Hz cut-off at 22050 Hz gives about 0.25, so
            // `low` moves a quarter of the way to each new white value.
            const float k = 1.0f - std::exp(-kTwoPi * cutoff / mSampleRate);
            mNoiseState = mNoiseState * 1664525u + 1013904223u;
            const float white = float(mNoiseState >> 8) / float(1 << 23) - 1.0f;
            low += k * (white - low);
            mSamples[first + i] += low * amplitude * 2.0f * _envelope(t, length, attack);
        }
    }

    void Synth::loopFade(float seconds)
    {
        // Capped at half the buffer so that the two ramps cannot overlap and scale a sample twice.
        const size_t count = std::min(mSamples.size() / 2, static_cast<size_t>(seconds * mSampleRate));
        for (size_t i = 0; i < count; ++i)
        {
            const float gain = float(i) / float(count);
            mSamples[i] *= gain;
            mSamples[mSamples.size() - 1 - i] *= gain;
        }
    }

    void Synth::normalise(float peak)
    {
        float loudest = 0.0f;
        for (float s : mSamples)
            loudest = std::max(loudest, std::fabs(s));
        // A silent buffer has no peak to scale from, and the division below would be by zero.
        if (loudest <= 0.0f)
            return;
        for (float& s : mSamples)
            s *= peak / loudest;
    }

    std::string Synth::encodeWav() const
    {
        const uint32_t dataBytes = static_cast<uint32_t>(mSamples.size() * 2);
        std::string out = "RIFF";
        // The 36 bytes are the header after this field: 4 for the WAVE tag, 24 for the format
        // chunk, 8 for the data chunk's head.
        appendLittleEndian(out, 36 + dataBytes, 4);
        out += "WAVEfmt ";
        appendLittleEndian(out, 16, 4);
        appendLittleEndian(out, 1, 2); // PCM
        appendLittleEndian(out, 1, 2); // mono
        appendLittleEndian(out, static_cast<uint32_t>(mSampleRate), 4);
        appendLittleEndian(out, static_cast<uint32_t>(mSampleRate * 2), 4);
        appendLittleEndian(out, 2, 2);
        appendLittleEndian(out, 16, 2);
        out += "data";
        appendLittleEndian(out, dataBytes, 4);
        for (float s : mSamples)
        {
            const int value = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            appendLittleEndian(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))), 2);
        }
        return out;
    }
} // namespace PondleContent
