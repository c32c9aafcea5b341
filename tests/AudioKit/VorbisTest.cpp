/*
 * Takes the builder's silent Ogg Vorbis files through the kit twice, once as a sample decoded from
 * memory and once as a stream opened from a file. As the audio holds nothing but silence, the
 * tests judge it by format, length and the moment a channel stops playing.
 */
#include "KitFixture.h"
#include "TempDir.h"
#include "VorbisBuilder.h"

using namespace AudioKit;

TEST_F(KitFixture, VorbisSamplesDecodeToTheirLengthAndFormat)
{
    // 375 packets of 128 frames at 48 kHz: one second.
    Sound* sound = sample(VorbisBuilder::silence(RATE, 2, 375));
    ASSERT_NE(sound, nullptr);
    int rate = 0, channels = 0;
    sound->getFormat(rate, channels);
    EXPECT_EQ(rate, RATE);
    EXPECT_EQ(channels, 2);
    unsigned int length = 0;
    sound->getLength(length);
    EXPECT_EQ(length, 1000u);

    Channel channel;
    ASSERT_EQ(mSystem->play(sound, false, channel), RESULT_OK);
    // 0.99 s leaves 10 ms to play, and the 0.02 s run below passes the end.
    EXPECT_EQ(peak(run(0.99), 0, std::size_t(RATE * 0.99)), 0.0f);
    EXPECT_TRUE(playing(channel));
    run(0.02);
    EXPECT_FALSE(playing(channel));
}

TEST_F(KitFixture, VorbisStreamsPlaySeekAndLoop)
{
    PondleTest::TempDir dir;
    // 0.5 s at 24 kHz, spread over many pages so that seeking has pages to find.
    const std::string path = dir.write("theme.ogg", VorbisBuilder::silence(24000, 1, 94, 4));
    Sound* stream = nullptr;
    ASSERT_EQ(mSystem->openStream(path, LoopMode::Off, stream), RESULT_OK);
    mSounds.push_back(stream);
    unsigned int length = 0;
    stream->getLength(length);
    // 94 × 128 = 12032 frames, which integer division turns into 501 ms.
    EXPECT_EQ(length, 94u * 128u * 1000u / 24000u);

    Channel channel;
    ASSERT_EQ(mSystem->play(stream, false, channel), RESULT_OK);
    run(0.25);
    ASSERT_EQ(channel.setPosition(100), RESULT_OK);  // back to 0.1 s: 0.4 s left
    run(0.39);
    EXPECT_TRUE(playing(channel));
    run(0.02);
    EXPECT_FALSE(playing(channel));

    Channel looping;
    ASSERT_EQ(mSystem->play(stream, false, looping), RESULT_OK);
    // The channel's own mode overrides the stream's LoopMode::Off, and 2 s covers almost four
    // passes.
    looping.setLoopMode(LoopMode::Endless);
    run(2.0);
    EXPECT_TRUE(playing(looping));
}
