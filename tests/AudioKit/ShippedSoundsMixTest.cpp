// Sound effects the game ships, through the kit's wav output on the test clock: ten started together stay clear of
// full scale without a run of clipped samples, and each one alone comes out exactly as it goes in.
#include <AudioKit/AudioKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MixedAudio.h"
#include "TempDir.h"

using namespace AudioKit;

namespace
{
    constexpr int RATE = 48000;
    /// Longer than every shipped effect.
    constexpr double SECONDS = 1.5;
    constexpr std::size_t FRAMES = std::size_t(SECONDS * RATE);

    /// Ten of the shipped effects, spread over the sorted list so that they are of many kinds.
    std::vector<std::string> tenShippedEffects()
    {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Audio/SFX"))
            if (entry.path().extension() == ".wav")
                all.push_back(entry.path().string());
        std::sort(all.begin(), all.end());
        std::vector<std::string> ten;
        for (std::size_t i = 0; i < 10 && all.size() >= 10; ++i)
            ten.push_back(all[i * all.size() / 10]);
        return ten;
    }

    float peakOf(const std::vector<float>& samples)
    {
        float best = 0.0f;
        for (float v : samples)
            best = std::max(best, std::fabs(v));
        return best;
    }

    class ShippedSoundsMixTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(System::create(mSystem), RESULT_OK);
            StartOptions options;
            options.output = OutputKind::WavFile;
            options.wavPath = mDir.file("mix.wav");
            options.clock = ClockMode::Manual;
            ASSERT_EQ(mSystem->start(64, options), RESULT_OK);
            mPaths = tenShippedEffects();
            for (const std::string& path : mPaths)
            {
                std::ifstream in(path, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                Sound* sound = nullptr;
                ASSERT_EQ(mSystem->createSample(bytes.data(), bytes.size(), sound), RESULT_OK) << path;
                mSounds.push_back(sound);
            }
            ASSERT_EQ(mSounds.size(), 10u);
        }

        void TearDown() override
        {
            mSystem->release();
            for (Sound* sound : mSounds)
                sound->release();
        }

        /// Starts `sounds` together at `volume` and returns the left and right sides of what is mixed.
        std::vector<float> mix(const std::vector<Sound*>& sounds, float volume)
        {
            for (Sound* sound : sounds)
            {
                Channel channel;
                EXPECT_EQ(mSystem->play(sound, true, channel), RESULT_OK);
                channel.setVolume(volume);
                channel.setPaused(false);
            }
            EXPECT_EQ(mSystem->advanceClock(SECONDS), RESULT_OK);
            std::vector<float> mixed;
            EXPECT_EQ(mSystem->takeMixedAudio(mixed), RESULT_OK);
            return mixed;
        }

        PondleTest::TempDir mDir;
        System* mSystem = nullptr;
        std::vector<std::string> mPaths;
        std::vector<Sound*> mSounds;
    };
}

TEST_F(ShippedSoundsMixTest, TenStartedTogetherStayClearOfFullScaleWithoutClippedRuns)
{
    // At a tenth of their volume they add up without meeting the limiter: ten times that is the raw sum.
    const float rawPeak = 10.0f * peakOf(mix(mSounds, 0.1f));
    ASSERT_GT(rawPeak, 1.2f) << "the ten overload the mix when played at full volume";
    mix(mSounds, 1.0f);
    ASSERT_EQ(mSystem->close(), RESULT_OK); // completes the file

    std::vector<int16_t> file = PondleTest::readMixFile(mDir.file("mix.wav"));
    ASSERT_EQ(file.size(), 2 * 2 * FRAMES);
    file.erase(file.begin(), file.begin() + long(2 * FRAMES));
    const PondleTest::Clipping clipping = PondleTest::measureClipping(file);
    EXPECT_EQ(clipping.fullScale, 0u);
    EXPECT_LE(clipping.longestRun, 1u);
    EXPECT_GT(clipping.peak, 0.9f) << "still loud: raw peak " << rawPeak;
}

TEST_F(ShippedSoundsMixTest, EachOneAloneComesOutAsItGoesIn)
{
    for (std::size_t i = 0; i < mSounds.size(); ++i)
    {
        SCOPED_TRACE(mPaths[i]);
        const std::vector<float> full = mix({mSounds[i]}, 1.0f);
        const std::vector<float> quarter = mix({mSounds[i]}, 0.25f);
        ASSERT_EQ(full.size(), quarter.size());
        EXPECT_GT(peakOf(full), 0.5f) << "at its own level";
        float worst = 0.0f;
        for (std::size_t frame = 0; frame < full.size(); ++frame)
            worst = std::max(worst, std::fabs(full[frame] - 4.0f * quarter[frame]));
        EXPECT_LT(worst, 1e-6f);
    }
}
