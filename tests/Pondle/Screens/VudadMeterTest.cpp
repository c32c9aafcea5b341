// The water meter: its levels for a number of drops, the pings, the burn and its effects, and the ring drawn.
#include <Pondle/Screens/VudadMeter.h>

#include <gtest/gtest.h>

#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::VudadMeter;

namespace PondleTest
{
    /// A portal at a fixed place and size.
    struct FixedPortal : VudadMeter::Portal
    {
        // In the 320 by 480 view of these tests the portal sits at the centre, and its scale of
        // 0.25 of the width makes a radius R of 80.
        Vector2 getPosition() const override { return position; }
        float getScale() const override { return scale; }
        Vector2 position = Vector2(160.0f, 240.0f);
        float scale = 0.25f;
    };

    class VudadMeterTest : public ::testing::Test
    {
    protected:
        // Derives from the plain gtest class: these tests only update the meter, so they need the
        // view size but no GL context. The meter's radius depends on the width set here.
        void SetUp() override { Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f); }
        // Steps of 0.016 s, so 200 frames are 3.2 s.
        void runFrames(VudadMeter& meter, int frames)
        {
            for (int i = 0; i < frames; ++i)
                meter.update(0.016f);
        }
        int aliveEffects(const VudadMeter& meter)
        {
            // mAlive counts as 0 or 1, so the sum is the number of live particles.
            int alive = 0;
            for (const Kelvane::Particle& particle : meter.mEffects->mParticles)
                alive += particle.mAlive;
            return alive;
        }

        // The meters keep working through a pointer to it; as a member it outlives those a test
        // makes on its stack.
        FixedPortal portal;
    };
}

namespace PondleTest
{
    class VudadMeterDrawing : public GLTestFixture
    {
    protected:
        /// A single-colour 16 x 16 picture served under `path`.
        void solidTexture(const std::string& path, const Kelvane::Color& colour)
        {
            files.addTexture(path, encodeWebP(16, 16, std::vector<Kelvane::Color>(256, colour)));
        }

        MemoryFileHandler files;
    };
}

using PondleTest::VudadMeterTest;
using PondleTest::VudadMeterDrawing;

// The first twenty drops add 0.05 each and queue a ping each, the next ten add 0.1 each without a
// ping, and from 2.0 on a drop changes nothing.
TEST_F(VudadMeterTest, TwentyDropsFillTheRingTenMoreTheOverflowAndThenNothingChanges)
{
    VudadMeter meter(&portal);
    // R with 5 percent on top: 80 * 1.05 = 84.
    EXPECT_FLOAT_EQ(0.25f * 320.0f * 1.05f, meter.mRingRadius);
    const struct
    {
        // A total and not an increment: going from the row of 1 to the row of 19 adds 18 drops to
        // the same meter. The rows must therefore rise.
        int drops;
        float low;
        float high;
        int pings;
    } table[] = {{1, 0.049f, 0.051f, 1}, {19, 0.949f, 0.951f, 19}, {20, 1.0f, 1.0001f, 20},
                 {21, 1.0999f, 1.1001f, 20}, {30, 2.0f, 2.001f, 20}, {35, 2.0f, 2.001f, 20}};
    int dropped = 0;
    for (const auto& row : table)
    {
        for (; dropped < row.drops; ++dropped)
            meter.addDrop(true);
        EXPECT_GE(meter.mTargetLevel, row.low) << row.drops;
        EXPECT_LE(meter.mTargetLevel, row.high) << row.drops;
        EXPECT_EQ(row.pings, meter.mPingsQueued) << row.drops;
    }
    // The drawn level catches up one queued tween after another.
    EXPECT_FLOAT_EQ(0.0f, meter.mLevel);
    // After 0.032 s just the first drop's 0.05 is shown although the target is already 2.0: the
    // tweens run in turn and not all at once.
    runFrames(meter, 2);
    EXPECT_NEAR(0.05f, meter.mLevel, 1e-5f);
    runFrames(meter, 200);
    EXPECT_FLOAT_EQ(meter.mTargetLevel, meter.mLevel);

    meter.reset();
    EXPECT_EQ(0, meter.mPingsQueued);
    EXPECT_FLOAT_EQ(0.0f, meter.mLevel);
    // -1 stands for no burn; a running burn goes from 0 to 1.
    EXPECT_FLOAT_EQ(-1.0f, meter.mBurnProgress);
}

TEST_F(VudadMeterTest, TheWrongFluidBurnsOnceBelowFullAndCountsAsADropAboveIt)
{
    VudadMeter meter(&portal);
    for (int i = 0; i < 10; ++i)
        meter.addDrop(true);
    meter.addDrop(false);
    // Ten drops put the target at 0.5, below full, so the wrong fluid starts the burn.
    EXPECT_FLOAT_EQ(0.0f, meter.mBurnProgress);
    const float target = meter.mTargetLevel;
    meter.addDrop(false);
    EXPECT_FLOAT_EQ(target, meter.mTargetLevel);
    // 80 frames are 1.28 s, enough for the burn to reach its end.
    runFrames(meter, 80);
    EXPECT_FLOAT_EQ(1.0f, meter.mBurnProgress);

    VudadMeter full(&portal);
    for (int i = 0; i < 20; ++i)
        full.addDrop(true);
    full.addDrop(false);
    // The twenty drops are in but no frame has run, so the drawn level lags behind. The meter must
    // go by the drops received to know that it is full; the wrong drop then counts as the 21st,
    // 1.0 + 0.1.
    EXPECT_FLOAT_EQ(-1.0f, full.mBurnProgress);
    EXPECT_NEAR(1.1f, full.mTargetLevel, 1e-4f);
}

TEST_F(VudadMeterTest, BurnEffectsStartBelowThePortalFollowTheSweepAndGoWithAReset)
{
    Pondle::World world(0.8f, 80);
    // The world lives on this test's stack, so the pointer is set back to null at the end, before
    // the world goes.
    Pondle::World::mInstance = &world;
    VudadMeter meter(&portal);
    meter.addDrop(false);
    meter.update(0.06f); // burn at 0.06: the first effects come now
    ASSERT_EQ(2, aliveEffects(meter));
    const float radius = 0.25f * 320.0f;
    const Kelvane::Particle& first = meter.mEffects->mParticles[0];
    // Half of R allows 40 to either side, an x between 120 and 200.
    EXPECT_NEAR(160.0f, first.mPosition.x, 0.5f * radius); // close to the bottom point (160, 240 - 0.95 R)
    EXPECT_LT(first.mPosition.y, 240.0f);
    meter.update(0.01f); // within 0.05 s: nothing new
    EXPECT_EQ(2, aliveEffects(meter));
    // 0.01 + 0.06 s since the last pair is over the 0.05 s between effects, so a second pair joins
    // the first.
    meter.update(0.06f);
    EXPECT_EQ(4, aliveEffects(meter));
    meter.reset();
    EXPECT_EQ(0, aliveEffects(meter));
    Pondle::World::mInstance = nullptr;
}

TEST_F(VudadMeterDrawing, TheFillSweepsClockwiseFromTheTopAndOverflowsAboveOne)
{
    Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
    // A fully transparent border cannot hide the fill or add a colour of its own to the pixels
    // tested.
    solidTexture("/Pondle/Textures/portal_border.webp", Kelvane::Color(0, 0, 0, 0));
    solidTexture("/Pondle/Textures/portal_watermeter.webp", Kelvane::Color(0, 0, 255, 255));
    solidTexture("/Pondle/Textures/portal_watermeter_overflow.webp", Kelvane::Color(0, 255, 0, 255));
    PondleTest::FixedPortal portal;
    VudadMeter meter(&portal);
    // Ten drops are a level of 0.5, and the 0.8 s of frames let the drawn level get there.
    for (int i = 0; i < 10; ++i)
        meter.addDrop(true);
    for (int i = 0; i < 50; ++i)
        meter.update(0.016f);

    Kelvane::SpriteBatch batch;
    clear(Kelvane::Color(0, 0, 0, 255));
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    meter.draw(batch);
    batch.flush();
    // Half full: one half of the ring is blue, the other untouched.
    const Kelvane::Color a = pixelAt(160 + 40, 240);
    const Kelvane::Color b = pixelAt(160 - 40, 240);
    EXPECT_NE(a.b == 255, b.b == 255) << "one side only is filled";

    // 25 drops in all: 1.0 for the first twenty and 0.1 for each of the other five, a level of
    // 1.5.
    for (int i = 0; i < 15; ++i)
        meter.addDrop(true);
    for (int i = 0; i < 100; ++i)
        meter.update(0.016f);
    clear(Kelvane::Color(0, 0, 0, 255));
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    meter.draw(batch);
    batch.flush();
    // Only the overflow picture has any green, so a single pure green pixel proves that it was
    // drawn.
    int green = 0;
    for (const Kelvane::Color& c : readPixels())
        green += c.g == 255 && c.b == 0;
    EXPECT_GT(green, 0);
}
