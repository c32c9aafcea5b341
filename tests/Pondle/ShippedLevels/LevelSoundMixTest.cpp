// The first 20 seconds of the first shipped level as a player hears them: the game's sound list with its music and
// effect groups at the levels the boot gives them, the level's own music, and the level's recorded touches digging
// and pouring, all mixed by the audio kit into its wav output on the test clock, frame by frame with the game. The
// mix stays clear of full scale and holds no run of clipped samples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <MixedAudio.h>
#include <AudioKit/AudioKit.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>

#include "LevelPlay.h"

namespace
{
    constexpr int RATE = 48000;
    constexpr int FRAMES = 20 * 60;

    class LevelSoundMixTest : public PondleTest::ShippedLevelFixture
    {
    protected:
        void SetUp() override
        {
            ShippedLevelFixture::SetUp();
            setenv("AUDIOKIT_OUTPUT", "wav", 1);
            setenv("AUDIOKIT_WAV_PATH", mix().c_str(), 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            AudioKit::setOtherAudioPlaying(false);
            // As the boot starts the game's sound, with music and sound switched on.
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            ASSERT_TRUE(sound->init("/Pondle/Audio/sounds.xml", 16000));
            sound->setMusicVolume(PondleConstants::MUSIC_VOL);
            sound->setSoundVolume(PondleConstants::SFX_VOL);
            sound->setVoiceVolume(PondleConstants::VOICE_VOL);
            Pondle::GameSettings::musicOn = true;
            Pondle::GameSettings::soundOn = true;
        }

        void TearDown() override
        {
            Kelvane::SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_WAV_PATH");
            unsetenv("AUDIOKIT_CLOCK");
            ShippedLevelFixture::TearDown();
        }

        std::string mix() const { return mDir.file("mix.wav"); }
    };
}

TEST_F(LevelSoundMixTest, TheFirstTwentySecondsOfTheFirstLevelWithItsMusicNeverClip)
{
    const PondleTest::ShippedLevel first = PondleTest::firstLevel();
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    int framesWithMusic = 0;
    {
        PondleTest::ScriptedLevelPlay play(PondleTest::winningScript(first), 0);
        ASSERT_TRUE(play.start(first));
        const float frame = PondleTest::ScriptedLevelPlay::FRAME;
        std::vector<float> taken;
        while (play.frames() < FRAMES)
        {
            play.frame();
            sound->update(frame);
            ASSERT_EQ(sound->mSystem->advanceClock(frame), AudioKit::RESULT_OK);
            sound->mSystem->takeMixedAudio(taken); // the wav output keeps the mix; the test clock's copy goes
            framesWithMusic += sound->isMusicPlaying() ? 1 : 0;
        }
    }
    EXPECT_GT(framesWithMusic, FRAMES / 2) << "the level plays its music";
    Kelvane::SoundManager::teardown(); // completes the file

    const std::vector<int16_t> mixed = PondleTest::readMixFile(mix());
    ASSERT_EQ(mixed.size(), std::size_t(2 * RATE * FRAMES / 60));
    const PondleTest::Clipping clipping = PondleTest::measureClipping(mixed);
    EXPECT_EQ(clipping.fullScale, 0u);
    EXPECT_LE(clipping.longestRun, 1u);
    EXPECT_GT(clipping.peak, 0.5f) << "the level's sounds are heard over its music";
}
