/*
 * Feeds wav data to the system as in-memory samples and as streamed files, and compares the mixed
 * frames with the function that generated the data. Data that cannot be used is judged by its
 * result code instead. The manual clock makes frame numbers exact, so a time in seconds maps
 * directly to an index in the mix.
 */
#include "KitFixture.h"
#include "TempDir.h"

using namespace AudioKit;
using PondleTest::WavEncoding;

TEST_F(KitFixture, EveryPcmEncodingDecodesToTheSameSignal)
{
    // The tolerance follows the encoding's step: 8 bits move by 1/128, about 0.008, while 16 bits
    // move by about 0.00003 and fit well within 1e-4.
    struct Case { WavEncoding encoding; int channels; float tolerance; };
    const Case cases[] = {
        {WavEncoding::Unsigned8, 1, 0.01f}, {WavEncoding::Signed16, 1, 1e-4f}, {WavEncoding::Signed24, 2, 1e-4f},
        {WavEncoding::Signed32, 2, 1e-4f}, {WavEncoding::Float32, 1, 1e-4f},
    };
    for (const Case& c : cases)
    {
        // Left rises from -0.5 to 0.5; right (when present) stays at -0.25.
        const int frames = 4800;
        auto signal = [frames](int frame, int channel) { return channel == 0 ? -0.5f + float(frame) / frames : -0.25f; };
        Sound* sound = sample(PondleTest::makeWav(RATE, c.channels, frames, signal, c.encoding));
        ASSERT_NE(sound, nullptr);
        int rate = 0, channels = 0;
        sound->getFormat(rate, channels);
        EXPECT_EQ(channels, c.channels);
        Channel channel;
        mSystem->play(sound, false, channel);
        // 0.1 s is 4800 frames, exactly the signal's length, so frame 4799 below is its last. The
        // mix is interleaved stereo: frame 1200 sits at 2400 and 2401.
        mSystem->advanceClock(0.1);
        std::vector<float> mixed;
        mSystem->takeMixedAudio(mixed);
        for (int frame : {0, 1200, 4799})
        {
            EXPECT_NEAR(mixed[2 * frame], signal(frame, 0), c.tolerance) << int(c.encoding) << " frame " << frame;
            // A mono sound is heard at the same level on both sides, so the right is compared with
            // the left signal.
            EXPECT_NEAR(mixed[2 * frame + 1], c.channels == 2 ? -0.25f : signal(frame, 0), c.tolerance) << int(c.encoding);
        }
    }
}

TEST_F(KitFixture, BadDataIsRefusedWithAReason)
{
    Sound* sound = nullptr;
    const std::string text = "not a sound at all";
    EXPECT_EQ(mSystem->createSample(text.data(), text.size(), sound), RESULT_UNSUPPORTED_FORMAT);
    EXPECT_EQ(sound, nullptr);
    // Thirty bytes break off inside the wav header. A known format that is damaged counts as
    // corrupt, while text or six channels count as unsupported.
    std::string truncated = PondleTest::makeToneWav(RATE, 1, 0.1, 441.0, 0.5f).substr(0, 30);
    EXPECT_EQ(mSystem->createSample(truncated.data(), truncated.size(), sound), RESULT_CORRUPT_DATA);
    std::string sixChannels = PondleTest::makeWav(RATE, 6, 100, [](int, int) { return 0.0f; });
    EXPECT_EQ(mSystem->createSample(sixChannels.data(), sixChannels.size(), sound), RESULT_UNSUPPORTED_FORMAT);
    const std::string fakeOgg = "OggS and then nothing that decodes";
    EXPECT_EQ(mSystem->createSample(fakeOgg.data(), fakeOgg.size(), sound), RESULT_CORRUPT_DATA);
    EXPECT_EQ(mSystem->createSample(nullptr, 10, sound), RESULT_INVALID_ARGUMENT);

    PondleTest::TempDir dir;
    // A stream reports a missing or unusable file when it is opened, not when it is first played.
    EXPECT_EQ(mSystem->openStream(dir.file("missing.wav"), LoopMode::Off, sound), RESULT_FILE_NOT_FOUND);
    EXPECT_EQ(mSystem->openStream(dir.write("text.wav", text), LoopMode::Off, sound), RESULT_UNSUPPORTED_FORMAT);
}

TEST_F(KitFixture, StreamsPlayFromTheirFileAndLoopEndlessly)
{
    PondleTest::TempDir dir;
    // 0.25 s ramp, long enough to need several decode chunks per pass.
    const int frames = RATE / 4;
    auto ramp = [frames](int frame, int) { return float(frame) / frames * 0.8f; };
    const std::string path = dir.write("music.wav", PondleTest::makeWav(RATE, 1, frames, ramp));
    Sound* stream = nullptr;
    ASSERT_EQ(mSystem->openStream(path, LoopMode::Endless, stream), RESULT_OK);
    // The stream did not come from sample(), so it is registered here for TearDown to release.
    mSounds.push_back(stream);
    std::string name;
    stream->getName(name);
    EXPECT_EQ(name, path);
    unsigned int length = 0;
    stream->getLength(length);
    EXPECT_EQ(length, 250u);

    Channel channel;
    ASSERT_EQ(mSystem->play(stream, false, channel), RESULT_OK);
    // One second is 48000 frames, exactly four passes of 12000. The ramp climbs 0.8 per pass, so
    // the tolerance of 1e-3 allows a shift of about 15 frames.
    std::vector<float> left = run(1.0);
    for (int pass = 0; pass < 4; ++pass)
        for (int frame : {0, 4096, 4097, 8192, 11999})
            EXPECT_NEAR(left[std::size_t(pass * frames + frame)], ramp(frame, 0), 1e-3f) << pass << " " << frame;
    EXPECT_TRUE(playing(channel));

    // Seeking back and replaying restart the single read position.
    ASSERT_EQ(channel.setPosition(100), RESULT_OK);
    left = run(0.01);
    // 100 ms is frame 4800, where the ramp stands at 4800 / 12000 x 0.8 = 0.32.
    EXPECT_NEAR(left[0], ramp(4800, 0), 1e-3f);
    Channel again;
    ASSERT_EQ(mSystem->play(stream, false, again), RESULT_OK);
    // The second play takes the stream over and ends the first channel, unlike a sample, which can
    // sound on several channels at once.
    EXPECT_FALSE(playing(channel));
    left = run(0.01);
    EXPECT_NEAR(left[10], ramp(10, 0), 1e-3f);
    MemoryUsage usage;
    mSystem->getMemoryUsage(usage);
    EXPECT_GT(usage.streamBuffer, 0);
    EXPECT_GT(usage.codec, 0);
}
