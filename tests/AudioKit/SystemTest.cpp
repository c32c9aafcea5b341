/*
 * Checks the audio kit through its public calls: result texts, start options, the life of a System
 * from create to release, its silent and WAV outputs, and the memory figures. The System tests
 * each create and release their own system instead of sharing a fixture, since starting, closing
 * and restarting are what they examine. The usual path is create, start, createSample, play, then
 * advanceClock to produce audio, with the sound released before the system. Most choose the manual
 * clock, so that the amount of audio mixed follows exactly from the seconds passed to
 * advanceClock.
 */
#include "KitFixture.h"
#include "TempDir.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using namespace AudioKit;

TEST(AudioKitResults, EveryCodeHasATextAndOthersAreUnknown)
{
    EXPECT_STREQ(resultText(RESULT_OK), "No errors.");
    // The loop relies on the codes running without gaps from RESULT_OK to RESULT_UNSUPPORTED. A
    // code with a text added after RESULT_UNSUPPORTED makes the check below the loop fail, which
    // is the sign to move the upper bound.
    for (int code = RESULT_OK; code <= RESULT_UNSUPPORTED; ++code)
        EXPECT_STRNE(resultText(code), "Unknown error.") << code;
    EXPECT_STREQ(resultText(RESULT_UNSUPPORTED + 1), "Unknown error.");
    EXPECT_STREQ(resultText(-1), "Unknown error.");
    EXPECT_STREQ(resultText(96), "Unknown error.");
}

TEST(AudioKitSystem, FormatIsFixedOnceStartedAndCallsNeedAStart)
{
    System* system = nullptr;
    ASSERT_EQ(System::create(system), RESULT_OK);
    unsigned int version = 0;
    system->getVersion(version);
    EXPECT_EQ(version, VERSION);
    Sound* sound = nullptr;
    const std::string bytes = PondleTest::makeToneWav(22050, 1, 0.1, 441.0, 0.5f);
    // Before start, both loading a sound and moving the clock are refused, while reading the
    // version and the mix format already works.
    EXPECT_EQ(system->createSample(bytes.data(), bytes.size(), sound), RESULT_NOT_STARTED);
    EXPECT_EQ(system->advanceClock(0.1), RESULT_NOT_STARTED);

    MixFormat format;
    system->getMixFormat(format);
    EXPECT_EQ(format.sampleRate, 48000);
    format.sampleRate = 22050;
    ASSERT_EQ(system->setMixFormat(format), RESULT_OK);

    StartOptions options;
    options.output = OutputKind::Device;
    options.clock = ClockMode::Manual;
    // The device output cannot be combined with the manual clock. The refusal must leave the
    // system unstarted, or the next start would report RESULT_ALREADY_STARTED.
    EXPECT_EQ(system->start(64, options), RESULT_INVALID_ARGUMENT);
    options.output = OutputKind::Silent;
    ASSERT_EQ(system->start(64, options), RESULT_OK);
    EXPECT_EQ(system->start(64, options), RESULT_ALREADY_STARTED);
    format.sampleRate = 16000;
    EXPECT_EQ(system->setMixFormat(format), RESULT_ALREADY_STARTED);
    // Reading the format back overwrites the local 16000, so the check sees the rate the system
    // kept and not the one it refused.
    system->getMixFormat(format);
    EXPECT_EQ(format.sampleRate, 22050);

    // At the sound's own rate the mix holds exactly its frames.
    ASSERT_EQ(system->createSample(bytes.data(), bytes.size(), sound), RESULT_OK);
    Channel channel;
    system->play(sound, false, channel);
    system->advanceClock(1.0);
    std::vector<float> mixed;
    system->takeMixedAudio(mixed);
    // One second at 22050 frames with two values a frame gives 44100 floats. The size follows the
    // clock and not the sound, which lasts only 0.1 s.
    EXPECT_EQ(mixed.size(), std::size_t(2 * 22050));
    sound->release();
    EXPECT_EQ(system->close(), RESULT_OK);
    // A second close reports that nothing is running, and release is still called on the closed
    // system.
    EXPECT_EQ(system->close(), RESULT_NOT_STARTED);
    system->release();
}

TEST(AudioKitSystem, StartOptionsComeFromTheEnvironment)
{
    // The environment belongs to the whole process, so the test removes each variable again before
    // it ends. Its checks are EXPECTs, which let it reach that clean-up even when one fails.
    setenv("AUDIOKIT_OUTPUT", "wav", 1);
    setenv("AUDIOKIT_CLOCK", "manual", 1);
    setenv("AUDIOKIT_WAV_PATH", "/tmp/x.wav", 1);
    StartOptions options = StartOptions::fromEnvironment();
    EXPECT_EQ(options.output, OutputKind::WavFile);
    EXPECT_EQ(options.clock, ClockMode::Manual);
    EXPECT_EQ(options.wavPath, "/tmp/x.wav");
    // An output name that is not recognised falls back to the device, and the two unset variables
    // give the real-time clock and the default file name.
    setenv("AUDIOKIT_OUTPUT", "speakers", 1);
    unsetenv("AUDIOKIT_CLOCK");
    unsetenv("AUDIOKIT_WAV_PATH");
    options = StartOptions::fromEnvironment();
    EXPECT_EQ(options.output, OutputKind::Device);
    EXPECT_EQ(options.clock, ClockMode::RealTime);
    EXPECT_EQ(options.wavPath, "audiokit-mix.wav");
    unsetenv("AUDIOKIT_OUTPUT");
}

TEST(AudioKitSystem, WavOutputHoldsTheMix)
{
    PondleTest::TempDir dir;
    System* system = nullptr;
    System::create(system);
    StartOptions options;
    options.output = OutputKind::WavFile;
    options.clock = ClockMode::Manual;
    options.wavPath = dir.file("mix.wav");
    ASSERT_EQ(system->start(8, options), RESULT_OK);
    // 24000 mono frames at 48 kHz last half a second, so the first second of the mix is half
    // constant level and half silence.
    const std::string bytes = PondleTest::makeWav(48000, 1, 24000, [](int, int) { return 0.5f; });
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSample(bytes.data(), bytes.size(), sound), RESULT_OK);
    Channel channel;
    system->play(sound, false, channel);
    system->advanceClock(1.0);
    system->update();

    // After update the header already describes everything written.
    std::ifstream early(options.wavPath, std::ios::binary);
    std::string partial((std::istreambuf_iterator<char>(early)), std::istreambuf_iterator<char>());
    // A 44-byte header is followed by 48000 frames of two 16-bit samples: 44 + 192000 = 192044
    // bytes.
    ASSERT_EQ(partial.size(), 44u + 48000u * 4u);
    EXPECT_EQ(partial.substr(0, 4), "RIFF");
    // Bytes 40 to 43 hold the data size, lowest byte first. 192000 is 0x02EE00, so three bytes are
    // enough here, and the casts keep a byte such as 0xEE from turning negative.
    EXPECT_EQ(static_cast<unsigned char>(partial[40]) | (static_cast<unsigned char>(partial[41]) << 8) |
                  (static_cast<unsigned char>(partial[42]) << 16),
              48000 * 4);

    // Half a second more adds 24000 frames, 72000 in all. No update follows, so release itself has
    // to leave the file complete.
    system->advanceClock(0.5);
    sound->release();
    system->release();
    std::ifstream in(options.wavPath, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 44u + 72000u * 4u);
    // Reads one little-endian 16-bit sample: frame 100, side 1 starts at byte 44 + 400 + 2 = 446.
    auto sampleAt = [&file](std::size_t frame, int side) {
        const std::size_t at = 44 + frame * 4 + std::size_t(side) * 2;
        return int16_t(static_cast<unsigned char>(file[at]) | (static_cast<unsigned char>(file[at + 1]) << 8));
    };
    // A level of 0.5 is 0.5 × 32768 = 16384, and the mono sound reaches both sides undiminished.
    // Frame 23999 is the last of the sound and frame 24001 lies past its end.
    EXPECT_EQ(sampleAt(100, 0), 16384);
    EXPECT_EQ(sampleAt(100, 1), 16384);
    EXPECT_EQ(sampleAt(23999, 0), 16384);
    EXPECT_EQ(sampleAt(24001, 0), 0);
}

TEST(AudioKitSystem, RealTimeSilentOutputMixesOnItsOwnThread)
{
    System* system = nullptr;
    System::create(system);
    StartOptions options;
    options.output = OutputKind::Silent;
    ASSERT_EQ(system->start(8, options), RESULT_OK);
    // The clock option was left at its default, which runs by itself and so cannot be advanced by
    // hand.
    EXPECT_EQ(system->advanceClock(0.1), RESULT_WRONG_CLOCK);
    const std::string bytes = PondleTest::makeWav(48000, 1, 480, [](int, int) { return 0.5f; });
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSample(bytes.data(), bytes.size(), sound), RESULT_OK);
    Channel channel;
    system->play(sound, false, channel);
    bool isPlaying = true;
    // Polls every 5 ms or more, up to 200 times, and stops as soon as the channel ends. The bound
    // of about a second leaves room for a slow machine without letting the test hang.
    for (int i = 0; i < 200 && isPlaying; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        channel.isPlaying(isPlaying);
    }
    EXPECT_FALSE(isPlaying);  // 10 ms of sound ended on the kit's clock
    sound->release();
    system->release();
}

TEST(AudioKitSystem, OtherAudioReportAndMemoryFigures)
{
    // Starts as true so that reading false proves the query wrote its answer.
    bool other = true;
    ASSERT_EQ(queryOtherAudio(other), RESULT_OK);
    EXPECT_FALSE(other);
    setOtherAudioPlaying(true);
    queryOtherAudio(other);
    EXPECT_TRUE(other);
    // The flag is set outside any System, so it is put back for the tests that run later in the
    // same process.
    setOtherAudioPlaying(false);
    EXPECT_EQ(reactivateAudioSession(), RESULT_OK);

    System* system = nullptr;
    System::create(system);
    StartOptions options;
    options.output = OutputKind::Silent;
    options.clock = ClockMode::Manual;
    system->start(64, options);
    // Measured after start, so that the difference further down comes from the sound and not from
    // the system's own memory.
    int before = 0, peakBefore = 0;
    memoryInUse(before, peakBefore);
    const std::string bytes = PondleTest::makeToneWav(48000, 2, 1.0, 441.0, 0.5f);
    Sound* sound = nullptr;
    system->createSample(bytes.data(), bytes.size(), sound);
    int during = 0, peakDuring = 0;
    memoryInUse(during, peakDuring);
    // One second of 16-bit stereo takes 48000 × 2 × 2 = 192000 bytes. The overall figure may grow
    // by more than that, whereas usage.sound must match it exactly.
    EXPECT_GE(during - before, 48000 * 2 * 2);
    MemoryUsage usage;
    system->getMemoryUsage(usage);
    EXPECT_EQ(usage.sound, 48000 * 2 * 2);
    EXPECT_GT(usage.channel, 0);
    EXPECT_EQ(usage.total, usage.system + usage.other + usage.codec + usage.channel + usage.channelGroup + usage.file + usage.sound + usage.streamBuffer);
    sound->release();
    int after = 0, peakAfter = 0;
    memoryInUse(after, peakAfter);
    EXPECT_EQ(after, before);
    // Releasing the sound lowers the current figure but must not lower the peak.
    EXPECT_GE(peakAfter, during);
    system->release();
}

TEST(AudioKitSystem, HandlesStaySpentAcrossACloseAndRestart)
{
    System* system = nullptr;
    System::create(system);
    StartOptions options;
    options.output = OutputKind::Silent;
    options.clock = ClockMode::Manual;
    ASSERT_EQ(system->start(4, options), RESULT_OK);
    const std::string bytes = PondleTest::makeToneWav(48000, 1, 0.5, 441.0, 0.5f);
    Sound* sound = nullptr;
    system->createSample(bytes.data(), bytes.size(), sound);
    Channel before;
    system->play(sound, false, before);
    ASSERT_EQ(system->close(), RESULT_OK);
    // Closing ends the channel but not the sound: the same Sound is played again after the restart
    // below without being created anew.
    EXPECT_EQ(system->play(sound, false, before), RESULT_NOT_STARTED);
    bool isPlaying = true;
    EXPECT_EQ(before.isPlaying(isPlaying), RESULT_CHANNEL_ENDED);

    ASSERT_EQ(system->start(4, options), RESULT_OK);
    Channel after;
    ASSERT_EQ(system->play(sound, false, after), RESULT_OK);
    // Both handles come from the first play after a start, yet they must differ. Otherwise the old
    // handle's setVolume would reach the new channel, whose volume has to stay at 1.0.
    EXPECT_NE(before, after);
    EXPECT_EQ(before.setVolume(0.1f), RESULT_CHANNEL_ENDED);
    float volume = 0.0f;
    after.getVolume(volume);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    sound->release();
    system->release();
}
