#include "SoundFixture.h"

using namespace Kelvane;

TEST_F(SoundFixture, OneShotInstancePlaysToItsEndThroughItsStates)
{
    start();
    SharedPtr<SoundEffectInstance> instance = instanceOf(1, 0);  // 0.5 s at 0.5, base volume 0.5
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_STOPPED);
    EXPECT_FLOAT_EQ(instance->getVolume(), 1.0f);  // no channel yet

    instance->play(0.8f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PLAYING);
    EXPECT_FLOAT_EQ(instance->getVolume(), 0.4f);
    instance->play(0.5f);  // already playing: unchanged
    EXPECT_FLOAT_EQ(instance->getVolume(), 0.4f);
    instance->setVolume(0.5f);
    EXPECT_FLOAT_EQ(instance->getVolume(), 0.25f);
    EXPECT_NEAR(level(run(0.2), 0.1), 0.125f, 1e-3f);

    instance->pause();
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PAUSED);
    EXPECT_EQ(peak(run(1.0)), 0.0f);
    instance->resume();
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PLAYING);
    std::vector<float> left = run(0.5);
    EXPECT_NEAR(level(left, 0.29), 0.125f, 1e-3f);   // 0.2 s before the pause + 0.29 s
    EXPECT_EQ(level(left, 0.31), 0.0f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_STOPPED);

    // Ended by itself: the old channel is kept, so play makes no new one and stays silent.
    instance->play(1.0f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_STOPPED);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    // After stop the next play starts from the beginning.
    instance->stop();
    instance->play(1.0f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PLAYING);
    left = run(0.6);
    EXPECT_NEAR(level(left, 0.49), 0.25f, 1e-3f);
    EXPECT_EQ(level(left, 0.51), 0.0f);

    // play(0) stops a playing instance and forgets its channel.
    instance->play(1.0f);
    instance->stop();
    instance->play(1.0f);
    instance->play(0.0f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_STOPPED);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
}

TEST_F(SoundFixture, PausedFlagWinsOverAFinishedChannel)
{
    start();
    SharedPtr<SoundEffectInstance> instance = instanceOf(1, 1);  // 0.25 s
    instance->play(1.0f);
    run(0.1);
    instance->pause();
    run(0.5);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PAUSED);
    instance->resume();  // the channel is paused: it continues where it was
    std::vector<float> left = run(0.2);
    EXPECT_NEAR(level(left, 0.14), 0.25f, 1e-3f);
    EXPECT_EQ(level(left, 0.16), 0.0f);
}

TEST_F(SoundFixture, PitchPositionAndDuration)
{
    start();
    SharedPtr<SoundEffectInstance> instance = instanceOf(4, 0);  // 1 s tone
    EXPECT_FLOAT_EQ(instance->getDuration(), 1.0f);
    instance->play(1.0f);
    instance->setPlaybackPosition(0.4999f);  // 499 ms
    instance->setPitch(2.0f);                // what is left lasts half as long
    run(0.25);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PLAYING);
    run(0.002);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_STOPPED);

    SharedPtr<SoundEffectInstance> fresh = instanceOf(4, 0);
    fresh->setPitch(2.0f);              // no channel: nothing
    fresh->setPlaybackPosition(0.5f);   // no channel: nothing
    fresh->play(1.0f);
    run(0.99);
    EXPECT_EQ(fresh->getState(), SoundEffectInstance::STATE_PLAYING);
}

TEST_F(SoundFixture, LoopingInstanceLoopsUntilItIsReleased)
{
    start();
    SharedPtr<SoundEffectInstance> instance = instanceOf(2, 0);  // 0.1 s, loop="Yes"
    instance->play(1.0f);
    std::vector<float> left = run(1.0);
    EXPECT_NEAR(level(left, 0.95), 0.3f, 1e-3f);
    EXPECT_EQ(instance->getState(), SoundEffectInstance::STATE_PLAYING);
    instance.reset();  // the destructor stops a loop
    EXPECT_EQ(peak(run(0.1)), 0.0f);

    // Group 3 says loop="1", which does not loop.
    SharedPtr<SoundEffectInstance> once = instanceOf(3, 0);
    once->play(1.0f);
    run(0.2);
    EXPECT_EQ(once->getState(), SoundEffectInstance::STATE_STOPPED);

    SharedPtr<SoundEffectInstance> looping = instanceOf(2, 0);
    looping->play(1.0f);
    looping->stopIfLooping();
    EXPECT_EQ(looping->getState(), SoundEffectInstance::STATE_STOPPED);
}

TEST_F(SoundFixture, OneShotCallsPlayWithoutAnOwner)
{
    SoundManager* sound = start();
    // A one-shot plays on after its instance is gone.
    sound->playSoundSpecific(1, 1, 0.5f);
    std::vector<float> left = run(0.3);
    EXPECT_NEAR(level(left, 0.1), 0.125f, 1e-3f);
    EXPECT_EQ(level(left, 0.26), 0.0f);

    // Looping groups are silent: the instance dies at once and stops its loop.
    srand(1);
    EXPECT_EQ(sound->playSoundFromGroup(2, 1.0f, 1.0f), 0);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    EXPECT_EQ(sound->playSoundFromGroup(6, 1.0f, 1.0f), -1);
    sound->playSoundSpecific(1, 5, 1.0f);  // out of range: nothing
    EXPECT_EQ(peak(run(0.1)), 0.0f);

    // Pitch 2 halves the length of a one-shot.
    EXPECT_EQ(sound->playSoundFromGroup(4, 1.0f, 2.0f), 0);
    left = run(0.6);
    EXPECT_GT(peak(std::vector<float>(left.begin() + RATE * 4 / 10, left.begin() + RATE * 49 / 100)), 0.4f);
    EXPECT_EQ(level(left, 0.51), 0.0f);

    // A volume stored as an int reads as 0 with the float reader, so the one-shot stops instead of playing.
    PropertyList intVolume;
    intVolume.setValueForKey("vol", Property(1));
    sound->newSoundSpecific(1, 1, CreateCallbackPtr(&SoundManager::_oneShotCallback), intVolume);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
}
