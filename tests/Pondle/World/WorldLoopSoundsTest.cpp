/*
 * Listens to the world's sounds by playing constant tones through the sound manager with silent
 * output and a manual clock, then checking the state of each instance and the loudness of the mix.
 * A test sets a wanted flag, the fixed step acts on it and clears it, and frame time measures how
 * long a loop is held afterwards. The mix has its own time, which moves when loudness asks for
 * samples. The manager and the world are built anew for each test, while the tone files are
 * written once per process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/World/World.h>
#include <Pondle/World/WorldSounds.h>

#include "MixedAudio.h"
#include "TempDir.h"
#include "WavBuilder.h"
#include "WorldTestSupport.h"

using Kelvane::SoundEffectInstance;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    constexpr int RATE = 48000;

    // The levels let a peak tell which sound is heard: 0.2 is the tap, 0.4 a loop, and both
    // together would reach about 0.6.
    constexpr float LOOP_LEVEL = 0.4f;
    constexpr float TAP_LEVEL = 0.2f;
    constexpr int TAP_SOUND_GROUP = 0;
    constexpr int DIG_LOOP_SOUND_GROUP = 1;

    // The world's loop sounds as steady looping tones, and the tap of a finger's dig as a short one-shot of half
    // their loudness, heard on the kit's test clock.
    class LoopSoundsFixture : public ::testing::Test
    {
    protected:
        // Writes the tone files and their sound list on the first call and afterwards just returns
        // the folder. The file manager keeps its set-up between tests, so repeating this would
        // register the same base path again.
        static const std::string& contentRoot()
        {
            static PondleTest::TempDir dir;
            static bool built = false;
            if (!built)
            {
                built = true;
                std::string list = "<?xml version=\"1.0\"?>\n<SoundList>\n";
                // The ids have to cover the groups that the tests below look up by number.
                for (int group : {52, 262, 250, 260, 263, DIG_LOOP_SOUND_GROUP, TAP_SOUND_GROUP})
                {
                    const bool tap = group == TAP_SOUND_GROUP;
                    const std::string file = "/Pondle/Audio/SFX/sound" + std::to_string(group) + ".wav";
                    const float level = tap ? TAP_LEVEL : LOOP_LEVEL;
                    // The tone is constant, so its peak equals its level. The tap has 48000 / 50 =
                    // 960 samples, or 20 ms, and a loop has 4800, or 100 ms. The leading slash is
                    // dropped because the file is written below the folder.
                    dir.write(file.substr(1), PondleTest::makeWav(RATE, 1, tap ? RATE / 50 : RATE / 10,
                                                                  [level](int, int) { return level; }));
                    list += "  <Group id=\"" + std::to_string(group) + "\" loop=\"" + (tap ? "0" : "1") +
                            "\"><Sound filename=\"" + file + "\"/></Group>\n";
                }
                dir.write("Pondle/Data/sounds.xml", list + "</SoundList>\n");
                Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
                files->setPlatformTags({""}, {".wav"});
                files->mDefaultHandler->addBasePath(dir.path(), 50);
                files->mFileMapper.discoverFilesOnDisk(dir.path());
            }
            return dir.path();
        }

        void SetUp() override
        {
            contentRoot();
            // Both variables are set before init, so they are in place when the audio starts.
            setenv("AUDIOKIT_OUTPUT", "silent", 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->init("/Pondle/Data/sounds.xml", 16000));
            // Made after the sound manager and deleted before it in TearDown, because the world's
            // sounds play through the manager.
            mWorld = new World(0.8f, 90);
        }

        void TearDown() override
        {
            // If init failed, SetUp stopped early and mWorld is still null, which delete accepts.
            delete mWorld;
            Kelvane::SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        // Dereferences the result of get, so the group must be one held by number. For SG_Spout,
        // for instance, get returns null.
        SoundEffectInstance& sound(int group) { return *mWorld->sounds().get(group); }

        // A frame: the sound timeline runs in frame time, the fixed step decides.
        void frame(float dt)
        {
            // Only preUpdate receives dt, as update is given one fixed step whatever the frame
            // lasts. A call of frame(0.0f) therefore lets the world decide again with no sound
            // time passed.
            mWorld->preUpdate(dt);
            mWorld->update(PhysicsUpdateRate);
        }

        // Returns the largest absolute sample of the left channel over the next stretch of the
        // mix. Two calls in a row hear two different stretches.
        static float loudness(double seconds)
        {
            const std::vector<float> left = PondleTest::mixLeftChannel(seconds);
            float peak = 0.0f;
            for (float v : left)
                peak = std::max(peak, std::fabs(v));
            return peak;
        }

        World* mWorld = nullptr;
    };
}

TEST_F(LoopSoundsFixture, AWantedLoopPlaysOnForHalfASecondAfterItWasLastWanted)
{
    for (int group : {52, 262})
    {
        SCOPED_TRACE(group);
        // A reference to the world's own flag, so the test can set it and later see that the step
        // has cleared it.
        bool& wanted = group == 52 ? mWorld->sounds().mAcidCloudSoundWanted : mWorld->sounds().mCollisionSoundWanted;
        wanted = true;
        frame(0.1f);
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PLAYING);
        EXPECT_GT(loudness(0.05), 0.1f);
        EXPECT_FALSE(wanted);
        for (int i = 0; i < 4; ++i)
            frame(0.1f); // 0.4 s without being wanted
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PLAYING);
        // Adds up to 0.55 s since the last request, past the half second. The frame of 0 s that
        // follows gives the world one more step to pause the loop.
        frame(0.15f);
        frame(0.0f);
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PAUSED);
        EXPECT_LT(loudness(0.05), 1e-4f);
    }
}

TEST_F(LoopSoundsFixture, ATapThatDigsPlaysTheTapSoundAndAStrokeTheDigLoop)
{
    const std::vector<Kelvane::Color> dirt = WorldTest::paintedImage(20, 20, PE_Dirt);
    ASSERT_TRUE(mWorld->createGridFromPixels(dirt.data(), 20, 20, 20));
    auto centre = [this](int x, int y) { return mWorld->getGrid()->getCellPos(Pondle::GridCell(x, y)); };
    // Equal ends make a tap and different ends a stroke. The callers require a result that is not
    // empty, since a dig that removes nothing would give no reason for a sound.
    auto dig = [this](const Kelvane::Vector2& from, const Kelvane::Vector2& to) {
        return mWorld->_clearMaterialInCapsule(mWorld->getMaterialGrid(), from, to, 3.0f, {MT_Dirt}, false, true);
    };

    ASSERT_FALSE(dig(centre(5, 5), centre(5, 5)).empty());
    EXPECT_NE(sound(DIG_LOOP_SOUND_GROUP).getState(), SoundEffectInstance::STATE_PLAYING);
    // The 0.05 s heard here cover the whole 20 ms tap, so silence in the next stretch shows that
    // it does not repeat.
    EXPECT_NEAR(loudness(0.05), TAP_LEVEL, 0.01f) << "the tap sound, once";
    EXPECT_LT(loudness(0.05), 1e-4f);

    ASSERT_FALSE(dig(centre(12, 5), centre(12, 15)).empty());
    EXPECT_EQ(sound(DIG_LOOP_SOUND_GROUP).getState(), SoundEffectInstance::STATE_PLAYING);
    // A tap mixed over the loop would lift the peak to about 0.6 and fail this check.
    EXPECT_NEAR(loudness(0.05), LOOP_LEVEL, 0.01f) << "the dig loop alone";
}

TEST_F(LoopSoundsFixture, FanAndVacuumLoopsFollowTheirSpeedsIndependently)
{
    // The first speed drives group 250 and the second group 260. A speed of 0.05 is enough to
    // play, while 0 and -1 both silence a loop.
    mWorld->sounds().followFanAndVacuum(0.05f, -1.0f);
    EXPECT_EQ(sound(250).getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_NE(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_GT(loudness(0.05), 0.1f);
    mWorld->sounds().followFanAndVacuum(2.0f, 0.7f);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    mWorld->sounds().followFanAndVacuum(0.0f, 0.7f);
    EXPECT_EQ(sound(250).getState(), SoundEffectInstance::STATE_PAUSED);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    mWorld->sounds().followFanAndVacuum(-1.0f, -1.0f);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PAUSED);
    EXPECT_LT(loudness(0.05), 1e-4f);
}

TEST_F(LoopSoundsFixture, SwallowedWaterKeepsTheVacuumLoopGoingAndTheOneShotSoundsReArm)
{
    mWorld->sounds().mVacuumConsumeSoundWanted = true;
    frame(0.1f);
    EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PLAYING);
    for (int i = 0; i < 8; ++i)
    {
        // True for i = 0, 3 and 6, so the loop has to bridge the frames in between without
        // pausing.
        mWorld->sounds().mVacuumConsumeSoundWanted = i % 3 == 0; // a drop every 0.3 s
        frame(0.1f);
        EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PLAYING) << i;
    }
    // The last drop came at i = 6. The frame of i = 7 and these seven make 0.8 s, longer than the
    // loop is held.
    for (int i = 0; i < 7; ++i)
        frame(0.1f);
    EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PAUSED);

    mWorld->sounds().mAcidSoundReady = false;
    mWorld->sounds().mCloudWindSoundReady = false;
    // Only update is called, so re-arming counts fixed steps and needs no frame time. After 59
    // steps, just short of a second, the acid sound must still be waiting.
    for (int i = 0; i < 59; ++i)
        mWorld->update(PhysicsUpdateRate);
    EXPECT_FALSE(mWorld->sounds().mAcidSoundReady);
    mWorld->update(PhysicsUpdateRate);
    // Sixty float additions of 1/60 can end just under one second, and the 61st step covers that.
    mWorld->update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld->sounds().mAcidSoundReady); // one second of fixed steps
    EXPECT_FALSE(mWorld->sounds().mCloudWindSoundReady);
    // This makes 61 + 90 = 151 steps, about 2.5 s. The cloud wind sound was still waiting after
    // 61, so its pause is longer than the acid sound's.
    for (int i = 0; i < 90; ++i)
        mWorld->update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld->sounds().mCloudWindSoundReady);
}

TEST_F(LoopSoundsFixture, TheWorldsSoundsHoldTheirLoopsWithoutAWorld)
{
    Pondle::WorldSounds sounds;
    // Called before any get, whose results are dereferenced straight away.
    sounds.request();
    SoundEffectInstance& collision = *sounds.get(Pondle::WorldSounds::SG_Collision);
    SoundEffectInstance& dig = *sounds.get(Pondle::WorldSounds::SG_Dig);
    EXPECT_EQ(sounds.get(Pondle::WorldSounds::SG_Spout), nullptr) << "the pour is no group held by number";

    sounds.mCollisionSoundWanted = true;
    // holdLoops decides and clears the flag, while advanceFrame lets time pass. After 0.4 s the
    // loop is still held, and 0.4 + 0.2 = 0.6 s is past the half second.
    sounds.holdLoops();
    EXPECT_EQ(collision.getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_FALSE(sounds.mCollisionSoundWanted);
    sounds.advanceFrame(0.4f);
    sounds.holdLoops();
    EXPECT_EQ(collision.getState(), SoundEffectInstance::STATE_PLAYING) << "held for half a second";
    sounds.advanceFrame(0.2f);
    sounds.holdLoops();
    EXPECT_EQ(collision.getState(), SoundEffectInstance::STATE_PAUSED);

    sounds.dig(true, false);
    EXPECT_EQ(dig.getState(), SoundEffectInstance::STATE_PLAYING);
    // A false first argument pauses the loop so that it can go on later, whereas stop below leaves
    // it in the separate stopped state.
    sounds.dig(false, false);
    EXPECT_EQ(dig.getState(), SoundEffectInstance::STATE_PAUSED);
    sounds.dig(true, false);
    EXPECT_EQ(dig.getState(), SoundEffectInstance::STATE_PLAYING) << "a paused loop goes on";
    sounds.stop();
    EXPECT_EQ(dig.getState(), SoundEffectInstance::STATE_STOPPED);
}
