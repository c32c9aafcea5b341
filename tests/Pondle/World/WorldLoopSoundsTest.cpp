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

#include "MixedAudio.h"
#include "TempDir.h"
#include "WavBuilder.h"

using Kelvane::SoundEffectInstance;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    constexpr int RATE = 48000;

    // The world's loop sounds as steady looping tones of their own loudness, heard on the kit's test clock.
    class LoopSoundsFixture : public ::testing::Test
    {
    protected:
        static const std::string& contentRoot()
        {
            static PondleTest::TempDir dir;
            static bool built = false;
            if (!built)
            {
                built = true;
                std::string list = "<?xml version=\"1.0\"?>\n<SoundList>\n";
                for (int group : {52, 262, 250, 260, 263})
                {
                    const std::string file = "/Pondle/Audio/SFX/loop" + std::to_string(group) + ".wav";
                    dir.write(file.substr(1), PondleTest::makeWav(RATE, 1, RATE / 10, [](int, int) { return 0.4f; }));
                    list += "  <Group id=\"" + std::to_string(group) + "\" loop=\"1\"><Sound filename=\"" + file +
                            "\"/></Group>\n";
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
            setenv("AUDIOKIT_OUTPUT", "silent", 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->init("/Pondle/Data/sounds.xml", 16000));
            mWorld = new World(0.8f, 90);
        }

        void TearDown() override
        {
            delete mWorld;
            Kelvane::SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        SoundEffectInstance& sound(int group) { return *mWorld->getSound(group); }

        // A frame: the sound timeline runs in frame time, the fixed step decides.
        void frame(float dt)
        {
            mWorld->preUpdate(dt);
            mWorld->update(PhysicsUpdateRate);
        }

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
        bool& wanted = group == 52 ? mWorld->mAcidCloudSoundWanted : mWorld->mCollisionSoundWanted;
        wanted = true;
        frame(0.1f);
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PLAYING);
        EXPECT_GT(loudness(0.05), 0.1f);
        EXPECT_FALSE(wanted);
        for (int i = 0; i < 4; ++i)
            frame(0.1f); // 0.4 s without being wanted
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PLAYING);
        frame(0.15f);
        frame(0.0f);
        EXPECT_EQ(sound(group).getState(), SoundEffectInstance::STATE_PAUSED);
        EXPECT_LT(loudness(0.05), 1e-4f);
    }
}

TEST_F(LoopSoundsFixture, FanAndVacuumLoopsFollowTheirSpeedsIndependently)
{
    mWorld->_updateFanAndVacuumLoopSound(0.05f, -1.0f);
    EXPECT_EQ(sound(250).getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_NE(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_GT(loudness(0.05), 0.1f);
    mWorld->_updateFanAndVacuumLoopSound(2.0f, 0.7f);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    mWorld->_updateFanAndVacuumLoopSound(0.0f, 0.7f);
    EXPECT_EQ(sound(250).getState(), SoundEffectInstance::STATE_PAUSED);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PLAYING);
    mWorld->_updateFanAndVacuumLoopSound(-1.0f, -1.0f);
    EXPECT_EQ(sound(260).getState(), SoundEffectInstance::STATE_PAUSED);
    EXPECT_LT(loudness(0.05), 1e-4f);
}

TEST_F(LoopSoundsFixture, SwallowedWaterKeepsTheVacuumLoopGoingAndTheOneShotSoundsReArm)
{
    mWorld->mVacuumConsumeSoundWanted = true;
    frame(0.1f);
    EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PLAYING);
    for (int i = 0; i < 8; ++i)
    {
        mWorld->mVacuumConsumeSoundWanted = i % 3 == 0; // a drop every 0.3 s
        frame(0.1f);
        EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PLAYING) << i;
    }
    for (int i = 0; i < 7; ++i)
        frame(0.1f);
    EXPECT_EQ(sound(263).getState(), SoundEffectInstance::STATE_PAUSED);

    mWorld->mAcidSoundReady = false;
    mWorld->mCloudWindSoundReady = false;
    for (int i = 0; i < 59; ++i)
        mWorld->update(PhysicsUpdateRate);
    EXPECT_FALSE(mWorld->mAcidSoundReady);
    mWorld->update(PhysicsUpdateRate);
    mWorld->update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld->mAcidSoundReady); // one second of fixed steps
    EXPECT_FALSE(mWorld->mCloudWindSoundReady);
    for (int i = 0; i < 90; ++i)
        mWorld->update(PhysicsUpdateRate);
    EXPECT_TRUE(mWorld->mCloudWindSoundReady);
}
