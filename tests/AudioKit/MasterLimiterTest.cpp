// The mix's last stage: what stays below the knee passes untouched, loud sums are bent below full scale with
// their shape kept, the gain finds its way back smoothly, and none of it depends on how the clock is cut.
#include "KitFixture.h"

using namespace AudioKit;

class MasterLimiterTest : public KitFixture
{
protected:
    static constexpr double TONE_HZ = 441.0;

    /// Frame `frame` of a `TONE_HZ` sine of peak `amplitude` at the mix rate (what tone() holds).
    static float toneAt(std::size_t frame, float amplitude)
    {
        return amplitude * float(std::sin(2.0 * M_PI * TONE_HZ * double(frame) / RATE));
    }
};

TEST_F(MasterLimiterTest, AMixBelowTheKneePassesUnchanged)
{
    // A single sound at the shipped sounds' peak, then with a quieter one whose sum still stays below the knee.
    Channel loud, quiet;
    ASSERT_EQ(mSystem->play(tone(1.0, 0.8f), false, loud), RESULT_OK);
    std::vector<float> left = run(0.5);
    ASSERT_EQ(mSystem->play(constant(0.5, 0.04f), false, quiet), RESULT_OK);
    const std::vector<float> together = run(0.5);
    left.insert(left.end(), together.begin(), together.end());
    int wrong = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        const float wanted = toneAt(i, 0.8f) + (i >= std::size_t(RATE / 2) ? 0.04f : 0.0f);
        if (std::fabs(left[i] - wanted) > 1e-4f && wrong++ < 3)
            ADD_FAILURE() << "frame " << i << ": " << left[i] << " against " << wanted;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(MasterLimiterTest, ALoudSumIsBentBelowFullScaleAndKeepsItsShape)
{
    // Three copies of a tone at 0.8 sum to 2.4: hard clipping would flatten every crest at 1.
    Sound* sound = tone(0.5, 0.8f);
    for (int i = 0; i < 3; ++i)
    {
        Channel channel;
        ASSERT_EQ(mSystem->play(sound, false, channel), RESULT_OK);
    }
    const std::vector<float> left = run(0.5);
    EXPECT_LT(peak(left, 0, left.size()), 0.98f);
    EXPECT_GT(peak(left, 0, left.size()), 0.9f) << "the limited sum stays loud";

    // Past the first crest the gain is one steady factor: the output is the sum, scaled.
    const std::size_t crest = RATE / 4; // 110.25 periods in
    const float gain = left[crest] / toneAt(crest, 2.4f);
    EXPECT_LT(gain, 0.42f);
    float worst = 0.0f;
    for (std::size_t i = RATE / 100; i < left.size(); ++i)
        worst = std::max(worst, std::fabs(left[i] - gain * toneAt(i, 2.4f)));
    EXPECT_LT(worst, 1e-3f);
}

TEST_F(MasterLimiterTest, AfterALoudBurstTheGainComesBackSmoothlyToUnity)
{
    Channel bed;
    ASSERT_EQ(mSystem->play(constant(3.0, 0.25f), false, bed), RESULT_OK);
    Sound* burst = tone(0.2, 0.8f);
    for (int i = 0; i < 3; ++i)
    {
        Channel channel;
        ASSERT_EQ(mSystem->play(burst, false, channel), RESULT_OK);
    }
    const std::vector<float> left = run(2.5);
    const std::size_t end = std::size_t(RATE / 5);
    EXPECT_LT(left[end + RATE / 100], 0.25f * 0.5f) << "the gain holds a moment after the burst";
    const float halfway = left[end + std::size_t(RATE * 0.15)];
    EXPECT_GT(halfway, 0.25f * 0.5f);
    EXPECT_LT(halfway, 0.25f * 0.9f);
    float largestStep = 0.0f;
    for (std::size_t i = end + 1; i < left.size(); ++i)
    {
        ASSERT_GE(left[i], left[i - 1]) << "frame " << i << ": the bed only grows back";
        largestStep = std::max(largestStep, left[i] - left[i - 1]);
    }
    EXPECT_LT(largestStep, 1e-3f);
    EXPECT_EQ(left[std::size_t(RATE * 2)], 0.25f) << "back to passing the mix unchanged";
}

TEST_F(MasterLimiterTest, TheLimitedMixIsTheSameHoweverTheClockIsCut)
{
    System* other = nullptr;
    ASSERT_EQ(System::create(other), RESULT_OK);
    StartOptions options;
    options.output = OutputKind::Silent;
    options.clock = ClockMode::Manual;
    ASSERT_EQ(other->start(8, options), RESULT_OK);
    const std::string bytes = PondleTest::makeWav(RATE, 2, RATE, [](int frame, int side) {
        return 0.8f * float(std::sin(frame * (side == 0 ? 0.031 : 0.047))) * (frame % 9000 < 4000 ? 1.0f : 0.3f);
    });
    Sound* theirs = nullptr;
    ASSERT_EQ(other->createSample(bytes.data(), bytes.size(), theirs), RESULT_OK);
    Sound* ours = sample(bytes);
    for (int i = 0; i < 3; ++i)
    {
        Channel channel;
        ASSERT_EQ(mSystem->play(ours, false, channel), RESULT_OK);
        ASSERT_EQ(other->play(theirs, false, channel), RESULT_OK);
    }

    ASSERT_EQ(mSystem->advanceClock(1.0), RESULT_OK);
    std::vector<float> whole;
    ASSERT_EQ(mSystem->takeMixedAudio(whole), RESULT_OK);
    for (int step = 0; step < 60; ++step)
        ASSERT_EQ(other->advanceClock(1.0 / 60.0), RESULT_OK);
    std::vector<float> cut;
    ASSERT_EQ(other->takeMixedAudio(cut), RESULT_OK);
    EXPECT_LT(peak(whole, 0, whole.size()), 0.98f);
    EXPECT_TRUE(whole == cut) << "the same frames, bit for bit";

    other->release();
    theirs->release();
}
