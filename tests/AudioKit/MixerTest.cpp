/*
 * Plays sounds of known shape, a constant, a tone or a ramp, and checks the mixed frames along
 * with what the channel handles report. Many runs stop just short of a sound's end and then just
 * past it, which pins the end down to a few hundredths of a second. Successive runs continue from
 * where the clock stood, so the steps within a test depend on their order.
 */
#include "KitFixture.h"

using namespace AudioKit;

TEST_F(KitFixture, OneShotSamplePlaysItsLengthAtItsLevelAndThenEnds)
{
    Sound* sound = tone(0.5);
    unsigned int length = 0;
    ASSERT_EQ(sound->getLength(length), RESULT_OK);
    EXPECT_EQ(length, 500u);

    Channel channel;
    ASSERT_EQ(mSystem->play(sound, false, channel), RESULT_OK);
    ASSERT_TRUE(channel);
    std::vector<float> left = run(1.0);
    ASSERT_EQ(left.size(), std::size_t(RATE));
    // A sine's rms is its peak over the square root of two: 0.5 gives about 0.354.
    EXPECT_NEAR(rms(left, 0, RATE / 2), 0.5f / std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(peak(left, RATE / 2 + 1, RATE), 0.0f);

    EXPECT_FALSE(playing(channel));
    float volume = -1.0f;
    EXPECT_EQ(channel.getVolume(volume), RESULT_CHANNEL_ENDED);
    // A getter that fails leaves its output untouched, so the -1 put in beforehand survives.
    EXPECT_EQ(volume, -1.0f);
    EXPECT_EQ(channel.setPaused(false), RESULT_CHANNEL_ENDED);
}

TEST_F(KitFixture, PausedChannelHoldsItsPlaceUntilUnpaused)
{
    Channel channel;
    ASSERT_EQ(mSystem->play(constant(0.2, 0.25f), true, channel), RESULT_OK);
    // The half second mixed here is longer than the 0.2 s sound, so the sound would be over by now
    // if pausing did not stop its progress.
    EXPECT_EQ(peak(run(0.5), 0, RATE / 2), 0.0f);
    EXPECT_TRUE(playing(channel));
    bool paused = false;
    channel.getPaused(paused);
    EXPECT_TRUE(paused);

    ASSERT_EQ(channel.setPaused(false), RESULT_OK);
    // The whole 0.2 s is still to come: it is heard at 0.1 and 0.19 s and has gone by 0.21 s.
    std::vector<float> left = run(0.3);
    EXPECT_NEAR(left[RATE / 10], 0.25f, 1e-3f);
    EXPECT_NEAR(left[std::size_t(RATE * 0.19)], 0.25f, 1e-3f);
    EXPECT_EQ(peak(left, std::size_t(RATE * 0.21), left.size()), 0.0f);
    EXPECT_FALSE(playing(channel));
}

TEST_F(KitFixture, ChannelsAddUpAndFollowTheirGroups)
{
    ChannelGroup* effects = nullptr;
    ChannelGroup* music = nullptr;
    ASSERT_EQ(mSystem->createGroup("SFX", effects), RESULT_OK);
    ASSERT_EQ(mSystem->createGroup("MUSIC", music), RESULT_OK);
    Channel a, b;
    // Both start paused so that group and volume are set before the first frame is mixed.
    ASSERT_EQ(mSystem->play(constant(2.0, 0.2f), true, a), RESULT_OK);
    ASSERT_EQ(mSystem->play(constant(2.0, 0.4f), true, b), RESULT_OK);
    a.setGroup(effects);
    b.setGroup(music);
    a.setVolume(0.5f);
    a.setPaused(false);
    b.setPaused(false);
    // Channel volume scales the sound: 0.2 x 0.5 = 0.1, plus 0.4 at full volume.
    EXPECT_NEAR(run(0.1).back(), 0.1f + 0.4f, 1e-3f);

    music->setVolume(0.5f);
    // The group's volume multiplies on top, taking the second sound from 0.4 to 0.2.
    EXPECT_NEAR(run(0.1).back(), 0.1f + 0.2f, 1e-3f);

    music->setMute(true);   // muted: still advancing, not heard
    effects->setPaused(true);  // paused: holds its place
    EXPECT_EQ(peak(run(1.0), 0, RATE), 0.0f);
    music->setMute(false);
    effects->setPaused(false);
    // b has played 1.2 s of 2 s while muted; a only 0.2 s while its group was paused.
    std::vector<float> left = run(1.0);
    // The second sound has 0.8 s left, so it is still heard at 0.5 s but not at 0.9 s, where the
    // first remains alone.
    EXPECT_NEAR(left[RATE / 2], 0.1f + 0.2f, 1e-3f);
    EXPECT_NEAR(left[std::size_t(RATE * 0.9)], 0.1f, 1e-3f);

    effects->stop();
    EXPECT_FALSE(playing(a));
    EXPECT_FALSE(playing(b));  // b reached its end meanwhile
    float volume = 0.0f;
    music->getVolume(volume);
    // Muting is kept apart from volume: the 0.5 set earlier is still there after muting and
    // unmuting.
    EXPECT_FLOAT_EQ(volume, 0.5f);
    effects->release();
    music->release();
}

TEST_F(KitFixture, LoopingChannelRunsOnUntilTheLoopIsTurnedOff)
{
    Sound* sound = constant(0.1, 0.3f);
    // The mode is set on the sound before play, and the new channel takes it over.
    ASSERT_EQ(sound->setLoopMode(LoopMode::Endless), RESULT_OK);
    Channel channel;
    ASSERT_EQ(mSystem->play(sound, false, channel), RESULT_OK);
    LoopMode mode = LoopMode::Off;
    channel.getLoopMode(mode);
    EXPECT_EQ(mode, LoopMode::Endless);
    std::vector<float> left = run(1.0);
    EXPECT_NEAR(left.back(), 0.3f, 1e-3f);
    EXPECT_TRUE(playing(channel));

    unsigned int position = 0;
    channel.getPosition(position);
    // The position is counted within the current pass, so it stays under 100 ms although a full
    // second has been mixed.
    EXPECT_LT(position, 100u);
    ASSERT_EQ(channel.setLoopMode(LoopMode::Off), RESULT_OK);
    // Turning the loop off lets the current pass finish. At most 0.1 s of it is left, so 0.11 s is
    // enough.
    run(0.11);
    EXPECT_FALSE(playing(channel));
}

TEST_F(KitFixture, FrequencyAndPositionMoveThroughTheSound)
{
    // A sound at half the mix rate plays for its own length; doubling its frequency halves that.
    Sound* slow = constant(1.0, 0.5f, RATE / 2);
    Channel channel;
    ASSERT_EQ(mSystem->play(slow, false, channel), RESULT_OK);
    float hertz = 0.0f;
    channel.getFrequency(hertz);
    EXPECT_FLOAT_EQ(hertz, RATE / 2);
    ASSERT_EQ(channel.setFrequency(hertz * 2), RESULT_OK);
    EXPECT_EQ(channel.setFrequency(0.0f), RESULT_INVALID_ARGUMENT);
    // 24000 frames read at 48000 a second last 0.5 s, so the channel is alive at 0.49 s and done
    // at 0.51 s. This also shows that the refused zero left the earlier frequency in force.
    run(0.49);
    EXPECT_TRUE(playing(channel));
    run(0.02);
    EXPECT_FALSE(playing(channel));

    Channel seeking;
    ASSERT_EQ(mSystem->play(constant(1.0, 0.5f), false, seeking), RESULT_OK);
    // The position must lie below the length: 1000 ms is already the end of a one-second sound.
    EXPECT_EQ(seeking.setPosition(1000), RESULT_INVALID_ARGUMENT);
    ASSERT_EQ(seeking.setPosition(750), RESULT_OK);
    unsigned int position = 0;
    seeking.getPosition(position);
    EXPECT_EQ(position, 750u);
    // From 750 ms there are 250 ms left, so the end falls between 0.24 and 0.26 s.
    run(0.24);
    EXPECT_TRUE(playing(seeking));
    run(0.02);
    EXPECT_FALSE(playing(seeking));
}

TEST_F(KitFixture, StoppedAndReleasedSoundsLeaveSpentHandles)
{
    Sound* sound = constant(1.0, 0.5f);
    Channel first, second;
    ASSERT_EQ(mSystem->play(sound, false, first), RESULT_OK);
    ASSERT_EQ(first.stop(), RESULT_OK);
    EXPECT_EQ(first.stop(), RESULT_CHANNEL_ENDED);
    // The freed slot is reused, but the old handle does not reach the new channel.
    ASSERT_EQ(mSystem->play(sound, false, second), RESULT_OK);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.setVolume(0.0f), RESULT_CHANNEL_ENDED);
    EXPECT_TRUE(playing(second));

    // Taken off the list first, or TearDown would release the sound a second time.
    mSounds.erase(std::find(mSounds.begin(), mSounds.end(), sound));
    ASSERT_EQ(sound->release(), RESULT_OK);
    // Releasing a sound ends the channels that play it.
    EXPECT_FALSE(playing(second));
    EXPECT_EQ(peak(run(0.1), 0, RATE / 10), 0.0f);
    // A handle that was never given a channel is an invalid argument, not an ended one.
    EXPECT_EQ(Channel().stop(), RESULT_INVALID_ARGUMENT);
}

TEST_F(KitFixture, TheChannelTableIsFinite)
{
    // A separate system with two channels is quick to fill; the fixture's has 64.
    AudioKit::System* small = nullptr;
    System::create(small);
    StartOptions options;
    options.output = OutputKind::Silent;
    options.clock = ClockMode::Manual;
    ASSERT_EQ(small->start(2, options), RESULT_OK);
    const std::string bytes = PondleTest::makeToneWav(RATE, 1, 0.1, 441.0, 0.5f);
    Sound* sound = nullptr;
    ASSERT_EQ(small->createSample(bytes.data(), bytes.size(), sound), RESULT_OK);
    Channel a, b, c;
    EXPECT_EQ(small->play(sound, false, a), RESULT_OK);
    EXPECT_EQ(small->play(sound, false, b), RESULT_OK);
    EXPECT_EQ(small->play(sound, false, c), RESULT_NO_FREE_CHANNEL);
    // Both 0.1 s sounds end within these 0.2 s and free their channels. Until then a full table
    // refuses a new sound rather than cutting one off.
    small->advanceClock(0.2);
    EXPECT_EQ(small->play(sound, false, c), RESULT_OK);
    small->release();
    // The sound outlives its system safely.
    System* owner = nullptr;
    EXPECT_EQ(sound->getSystem(owner), RESULT_SYSTEM_GONE);
    EXPECT_FALSE(playing(c));
    EXPECT_EQ(sound->release(), RESULT_OK);
}

TEST_F(KitFixture, ResamplingInterpolatesBetweenTheSoundsOwnFrames)
{
    // A ramp is exactly what linear interpolation reproduces, so every mixed frame must sit on it at the
    // position the channel has reached: frame i of the mix reads the sound at i x (sound rate / mix rate).
    struct Case
    {
        int soundRate;
        float frequency; // 0: the sound's own rate
    };
    // These read 0.5, 1, 2, 0.75 and a third of a sound frame per mix frame, so both stretching
    // and skipping are covered.
    const Case cases[] = {{RATE / 2, 0.0f}, {RATE, 0.0f}, {RATE * 2, 0.0f}, {RATE, RATE * 0.75f}, {RATE / 3, 0.0f}};
    for (const Case& c : cases)
    {
        // Half a second of sound outlasts the 0.1 s mixed below in every case, so the ramp never
        // runs out.
        const int frames = c.soundRate / 2;
        auto ramp = [frames](double position) { return float(position / frames * 0.8 - 0.4); };
        Sound* sound = sample(PondleTest::makeWav(c.soundRate, 1, frames, [&](int frame, int) { return ramp(frame); }));
        Channel channel;
        // Started paused so that the frequency already applies to mix frame 0.
        ASSERT_EQ(mSystem->play(sound, true, channel), RESULT_OK);
        if (c.frequency > 0.0f)
        {
            ASSERT_EQ(channel.setFrequency(c.frequency), RESULT_OK);
        }
        ASSERT_EQ(channel.setPaused(false), RESULT_OK);
        // At a sound rate of 24000 the step is 0.5, so mix frame 3 reads at 1.5, midway between
        // sound frames 1 and 2.
        const double step = double(c.frequency > 0.0f ? c.frequency : float(c.soundRate)) / RATE;
        const std::vector<float> mixed = run(0.1);
        ASSERT_EQ(mixed.size(), std::size_t(RATE / 10));
        int wrong = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i)
        {
            // Each wrong frame is counted, but just the first three are printed.
            if (std::fabs(mixed[i] - ramp(double(i) * step)) > 1e-3f && wrong++ < 3)
                ADD_FAILURE() << "sound rate " << c.soundRate << ", frame " << i << ": " << mixed[i] << " against "
                              << ramp(double(i) * step);
        }
        EXPECT_EQ(wrong, 0) << "sound rate " << c.soundRate;
        // The sound has time left, and without this it would be added to the next case's mix.
        channel.stop();
    }
}
