/*
 * Gives each test its own started system and the helpers to make sounds, mix them and measure the
 * result. A test builds a sound with one of the helpers, plays it on the system, then calls run()
 * to move the clock and collect what was mixed. TearDown releases the sounds listed in mSounds and
 * then the system, so a test must add a sound it creates directly and remove one it releases
 * itself.
 */
#pragma once

#include <AudioKit/AudioKit.h>
#include "WavBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// A started system on the manual clock with the silent output, so every test hears exactly what it mixed.
class KitFixture : public ::testing::Test
{
protected:
    // Tests turn seconds into mix frames with this, so it must equal the rate the system mixes at,
    // which the options below leave at its default.
    static constexpr int RATE = 48000;

    void SetUp() override
    {
        ASSERT_EQ(AudioKit::System::create(mSystem), AudioKit::RESULT_OK);
        AudioKit::StartOptions options;
        options.output = AudioKit::OutputKind::Silent;
        options.clock = AudioKit::ClockMode::Manual;
        ASSERT_EQ(mSystem->start(64, options), AudioKit::RESULT_OK);
    }

    void TearDown() override
    {
        for (AudioKit::Sound* sound : mSounds)
            sound->release();
        mSystem->release();
    }

    AudioKit::Sound* sample(const std::string& bytes)
    {
        AudioKit::Sound* sound = nullptr;
        EXPECT_EQ(mSystem->createSample(bytes.data(), bytes.size(), sound), AudioKit::RESULT_OK);
        // A failed load is reported but not fatal here. The caller gets null, and null stays out
        // of the list because TearDown calls release on each entry.
        if (sound != nullptr)
            mSounds.push_back(sound);
        return sound;
    }

    AudioKit::Sound* tone(double seconds, float amplitude = 0.5f, int rate = RATE, int channels = 1)
    {
        return sample(PondleTest::makeToneWav(rate, channels, seconds, 441.0, amplitude));
    }

    AudioKit::Sound* constant(double seconds, float value, int rate = RATE)
    {
        return sample(PondleTest::makeWav(rate, 1, int(seconds * rate), [value](int, int) { return value; }));
    }

    /// Mixes `seconds` and returns the left channel of what was mixed.
    std::vector<float> run(double seconds)
    {
        EXPECT_EQ(mSystem->advanceClock(seconds), AudioKit::RESULT_OK);
        std::vector<float> mixed;
        EXPECT_EQ(mSystem->takeMixedAudio(mixed), AudioKit::RESULT_OK);
        std::vector<float> left;
        // Left and right alternate, so 0.5 s gives 48000 values, of which 24000 are kept.
        for (std::size_t i = 0; i < mixed.size(); i += 2)
            left.push_back(mixed[i]);
        return left;
    }

    static float rms(const std::vector<float>& samples, std::size_t begin, std::size_t end)
    {
        double sum = 0.0;
        for (std::size_t i = begin; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        // An empty range gives 0 rather than dividing by zero. Unlike peak(), the loop does not
        // stop at the last sample, so `end` must lie within them.
        return end > begin ? float(std::sqrt(sum / double(end - begin))) : 0.0f;
    }

    static float peak(const std::vector<float>& samples, std::size_t begin, std::size_t end)
    {
        float best = 0.0f;
        for (std::size_t i = begin; i < end && i < samples.size(); ++i)
            best = std::max(best, std::fabs(samples[i]));
        return best;
    }

    static bool playing(const AudioKit::Channel& channel)
    {
        // The result code is ignored: a spent handle leaves or sets this false, which reads as not
        // playing.
        bool isPlaying = false;
        channel.isPlaying(isPlaying);
        return isPlaying;
    }

    AudioKit::System* mSystem = nullptr;
    std::vector<AudioKit::Sound*> mSounds;
};
