#include <AudioKit/AudioKit.h>
#include "WavBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace AudioKit;

// The device output through SDL's dummy driver, which pulls the mix at wall-clock pace without hardware.
TEST(AudioKitDevice, DeviceOutputPullsTheMixOnItsCallbackThread)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    System* system = nullptr;
    System::create(system);
    ASSERT_EQ(system->start(8, StartOptions()), RESULT_OK);
    MixFormat format;
    system->getMixFormat(format);
    EXPECT_GT(format.sampleRate, 0);
    const std::string bytes = PondleTest::makeWav(format.sampleRate, 1, format.sampleRate / 50, [](int, int) { return 0.5f; });
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSample(bytes.data(), bytes.size(), sound), RESULT_OK);
    Channel channel;
    ASSERT_EQ(system->play(sound, false, channel), RESULT_OK);
    bool playing = true;
    for (int i = 0; i < 400 && playing; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        channel.isPlaying(playing);
    }
    EXPECT_FALSE(playing);  // 20 ms of sound was consumed by the device
    sound->release();
    EXPECT_EQ(system->close(), RESULT_OK);
    system->release();
    unsetenv("SDL_AUDIODRIVER");
}
