/*
 * Checks the binary record form of animation curves: how many bytes a curve needs, what it writes,
 * and what is rebuilt from those bytes. Small builders make one sample curve per kind; write()
 * sizes a buffer with getWriteSize() and fills it, and read() hands the bytes to the factory with
 * a type number and the same kind of flags. Both directions must use the same two ranges, because
 * compressed numbers are stored as steps within a range. Later cases feed in unsupported flags,
 * unknown types and cut-off buffers, which must yield a null curve and a failed reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/Animation/BezierCurve.h>
#include <Kelvane/Animation/HermiteCurve.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Animation/TweenedLinearCurve.h>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using namespace Kelvane;

namespace
{
    // Both directions share these ranges. Key times lie in 0 to 4, while values and tangents lie
    // in -10 to 10. A sample number outside its range would be clamped when compressed, and the
    // round-trip checks would then fail.
    const CompressionRecord POSITIONS = {0.0f, 4.0f};
    const CompressionRecord VALUES = {-10.0f, 10.0f};

    // The arguments of each key are position, value, tangent in, tangent out and continuity. The
    // first key has continuity 1 and the two loops differ, so a reader that drops continuity or
    // swaps the loops is noticed.
    std::unique_ptr<HermiteCurve> hermite()
    {
        std::unique_ptr<HermiteCurve> curve(new HermiteCurve());
        curve->addCurveKey(CurveKey(0.0f, 1.0f, 0.5f, -2.0f, 1));
        curve->addCurveKey(CurveKey(2.0f, -3.0f, 4.0f, 6.0f, 0));
        curve->addCurveKey(CurveKey(4.0f, 8.0f, -1.0f, 0.0f, 0));
        curve->setPreLoop(CLT_Cycle);
        curve->setPostLoop(CLT_Oscillate);
        return curve;
    }

    // Gives each key a different easing function, so a mix-up between keys shows. The durations
    // are computed after the last key is added because a segment needs its following key: the
    // middle one becomes a change of -7 over 2 time units.
    std::unique_ptr<TweenedLinearCurve> tweened()
    {
        std::unique_ptr<TweenedLinearCurve> curve(new TweenedLinearCurve());
        curve->addTweenedKey(CurveKey(0.0f, 0.0f), Tweens::cubicEaseIn);
        curve->addTweenedKey(CurveKey(1.0f, 5.0f), Tweens::quinticEaseOutIn);
        curve->addTweenedKey(CurveKey(3.0f, -2.0f), Tweens::linearTween);
        curve->_computeDurations();
        curve->computeTangents();
        return curve;
    }

    // Each key lists position and value, then the left handle and the right handle as position and
    // value pairs. The outer handles at -1 and 4.5 lie beyond the 0 to 4 position range on purpose
    // of the compressed test below.
    std::unique_ptr<BezierCurve> bezier()
    {
        std::unique_ptr<BezierCurve> curve(new BezierCurve());
        curve->addCurveKey(CurveKey::bezier(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 2.0f));
        curve->addCurveKey(CurveKey::bezier(2.0f, 4.0f, 1.5f, 3.0f, 3.0f, 5.0f));
        curve->addCurveKey(CurveKey::bezier(4.0f, -6.0f, 3.5f, -6.0f, 4.5f, -6.0f));
        return curve;
    }

    // Allocates exactly the size the curve announces, then expects writeToBuffer() to report the
    // same count. The two calculations must stay in step, since the buffer has no spare room for a
    // longer record.
    std::vector<char> write(const Curve& curve, unsigned flags)
    {
        std::vector<char> bytes(curve.getWriteSize(flags));
        unsigned written = curve.writeToBuffer(bytes.data(), flags, POSITIONS, VALUES);
        EXPECT_EQ(bytes.size(), written);
        return bytes;
    }

    // Type numbers used here are 0 for Hermite, 1 for Bezier, 2 for linear and 3 for tweened
    // linear. The unique_ptr takes over the curve the factory returns. The reader must end exactly
    // at the last byte, so a record whose tail is left unread fails even if the curve looks right.
    std::unique_ptr<Curve> read(unsigned type, const std::vector<char>& bytes, unsigned flags)
    {
        BasicBinaryReader reader(bytes.data(), bytes.size());
        std::unique_ptr<Curve> curve(createCurveForTypeFromBuffer(type, reader, flags, POSITIONS, VALUES));
        EXPECT_TRUE(reader.isAtEnd());
        return curve;
    }
}

TEST(CurveRecordTest, OneByteQuantisation)
{
    CompressionRecord record = {-1.0f, 1.0f};
    // One step is the range divided by 254, not 255, because code 0 is set aside for an exact
    // zero. Codes 1 to 255 then span the range, here in steps of 2 / 254.
    float step = oneByteCompressionStep(record);
    EXPECT_EQ(1, crunchFloat<unsigned char>(-1.0f, record.min, step));
    EXPECT_EQ(255, crunchFloat<unsigned char>(1.0f, record.min, step));
    EXPECT_EQ(0, crunchFloat<unsigned char>(0.0f, record.min, step));
    EXPECT_EQ(0.0f, uncrunchFloat(0, record.min, step));
    // 0.5 lies 1.5 / (2 / 254) = 190.5 steps above the minimum. Adding 1 for the reserved code
    // gives 191.5, which rounds to 192. Decoding gives -1 + 191 * 2 / 254 = 0.503937, so the error
    // is half a step.
    EXPECT_EQ(192, crunchFloat<unsigned char>(0.5f, record.min, step));
    EXPECT_NEAR(0.5039370f, uncrunchFloat(192, record.min, step), 1e-6f);
    // Outside the range clamps to its ends.
    EXPECT_EQ(255, crunchFloat<unsigned char>(7.0f, record.min, step));
    EXPECT_EQ(1, crunchFloat<unsigned char>(-7.0f, record.min, step));

    // The two-byte form follows the same scheme with 65534 steps, so its codes run from 1 to
    // 65535.
    float wide = twoByteCompressionStep(record);
    EXPECT_EQ(65535, crunchFloat<unsigned short>(1.0f, record.min, wide));
    EXPECT_EQ(1, crunchFloat<unsigned short>(-1.0f, record.min, wide));
    // A zero-width range codes every non-zero value as its one end instead of dividing by zero.
    CompressionRecord flat = {2.0f, 2.0f};
    EXPECT_EQ(1, crunchFloat<unsigned char>(2.0f, flat.min, oneByteCompressionStep(flat)));
    EXPECT_EQ(2.0f, uncrunchFloat(1, flat.min, oneByteCompressionStep(flat)));
}

TEST(CurveRecordTest, WriteSizes)
{
    struct Case
    {
        const char* kind;
        // Borrowed from the unique_ptrs declared below, which outlive the table.
        const Curve* curve;
        unsigned flags;
        size_t size;
    };
    std::unique_ptr<HermiteCurve> h = hermite();
    std::unique_ptr<TweenedLinearCurve> t = tweened();
    std::unique_ptr<BezierCurve> b = bezier();
    const unsigned S = CCF_Skeletal_Animation_Collection;
    // Each record starts with a 4-byte key count. A plain Hermite record adds 24 bytes per key and
    // 16 at the end: 4 + 72 + 16 = 92. With one-byte codes a key takes 5 bytes, four numbers and
    // the continuity, so 4 + 15 = 19. Skeletal keys keep position and value alone, so 4 + 6 = 10.
    // Compressed tweened keys add one byte each, and Bezier keys hold six numbers. A size of 0
    // means the flags are not supported.
    const Case cases[] = {
        {"hermite plain", h.get(), 0, 92},
        {"hermite 1 byte", h.get(), CCF_1_Byte_Compression, 19},
        {"hermite 2 bytes", h.get(), CCF_2_Byte_Compression, 31},
        {"hermite skeletal 1 byte", h.get(), S | CCF_1_Byte_Compression, 10},
        {"hermite skeletal 2 bytes", h.get(), S | CCF_2_Byte_Compression, 16},
        {"hermite skeletal raw", h.get(), S, 28},
        {"hermite unknown flags", h.get(), 8, 0},
        {"tweened plain", t.get(), 0, 123},
        {"tweened 1 byte", t.get(), CCF_1_Byte_Compression, 22},
        {"tweened 2 bytes", t.get(), CCF_2_Byte_Compression, 34},
        {"tweened skeletal 1 byte", t.get(), S | CCF_1_Byte_Compression, 13},
        {"tweened unknown flags", t.get(), 8, 0},
        {"bezier plain", b.get(), 0, 92},
        {"bezier 1 byte", b.get(), CCF_1_Byte_Compression, 22},
        {"bezier 2 bytes", b.get(), CCF_2_Byte_Compression, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, c.curve->getWriteSize(c.flags)) << c.kind;
}

TEST(CurveRecordTest, PlainRecordsKeepEverythingAsStored)
{
    std::unique_ptr<HermiteCurve> original = hermite();
    std::vector<char> bytes(original->getWriteSize(0));
    // Leaves out flags and ranges, so the defaults must give the plain form.
    ASSERT_EQ(92u, original->writeToBuffer(bytes.data()));

    // Make the stored time range disagree with the keys: the reader must take it as it is.
    std::vector<char> altered = bytes;
    const float oddRange = 7.0f;
    // The offset skips the 4-byte count, three 24-byte keys and 8 more bytes, landing on the time
    // range at byte 84. The inverse range is left untouched.
    std::memcpy(&altered[4 + 24 * 3 + 8], &oddRange, 4);

    std::unique_ptr<Curve> copy = read(0, altered, 0);
    ASSERT_TRUE(copy);
    ASSERT_NE(nullptr, dynamic_cast<HermiteCurve*>(copy.get()));
    ASSERT_EQ(3u, copy->getNumKeys());
    for (size_t i = 0; i < 3; ++i)
    {
        // Exact comparison is right here because plain records hold the floats unchanged.
        EXPECT_EQ(original->getKey(i).mPosition, copy->getKey(i).mPosition);
        EXPECT_EQ(original->getKey(i).mInternalValue, copy->getKey(i).mInternalValue);
        EXPECT_EQ(original->getKey(i).mTangentIn, copy->getKey(i).mTangentIn);
        EXPECT_EQ(original->getKey(i).mTangentOut, copy->getKey(i).mTangentOut);
        EXPECT_EQ(original->getKey(i).mContinuity, copy->getKey(i).mContinuity);
    }
    EXPECT_EQ(CLT_Cycle, copy->getPreLoop());
    EXPECT_EQ(CLT_Oscillate, copy->getPostLoop());
    EXPECT_EQ(7.0f, copy->getTimeRange());
    // Still 1 / 4 although the range now reads 7. The inverse is taken from the record as well,
    // not worked out again from the altered range.
    EXPECT_EQ(0.25f, copy->getInverseTimeRange());
}

TEST(CurveRecordTest, PlainRecordsOfEveryKind)
{
    std::unique_ptr<TweenedLinearCurve> t = tweened();
    std::unique_ptr<Curve> tCopy = read(3, write(*t, 0), 0);
    ASSERT_TRUE(tCopy);
    TweenedLinearCurve* tweenedCopy = dynamic_cast<TweenedLinearCurve*>(tCopy.get());
    ASSERT_NE(nullptr, tweenedCopy);
    EXPECT_EQ(Tweens::cubicEaseIn, tweenedCopy->getEasingFunction(0));
    EXPECT_EQ(Tweens::quinticEaseOutIn, tweenedCopy->getEasingFunction(1));
    EXPECT_EQ(-7.0f, tweenedCopy->getDuration(1).mValueChange);
    EXPECT_EQ(2.0f, tweenedCopy->getDuration(1).mDuration);
    // The first time falls in the segment from 0 to 1 and the other two in the segment from 1 to
    // 3, so both stored easing functions are used.
    for (float x : {0.25f, 1.5f, 2.9f})
        EXPECT_EQ(t->evaluate(x), tCopy->evaluate(x));

    std::unique_ptr<BezierCurve> b = bezier();
    std::unique_ptr<Curve> bCopy = read(1, write(*b, 0), 0);
    ASSERT_NE(nullptr, dynamic_cast<BezierCurve*>(bCopy.get()));
    EXPECT_EQ(3.0f, bCopy->getKey(1).mHandleRightPosition); // slot 5 carries a float for Bezier keys
    for (float x : {0.5f, 1.0f, 3.3f})
        EXPECT_EQ(b->evaluate(x), bCopy->evaluate(x));

    LinearCurve linear(2.5f);
    std::unique_ptr<Curve> lCopy = read(2, write(linear, 0), 0);
    ASSERT_NE(nullptr, dynamic_cast<LinearCurve*>(lCopy.get()));
    // The cast to LinearCurve would also accept a class derived from it, so this second cast rules
    // out the tweened kind.
    EXPECT_EQ(nullptr, dynamic_cast<TweenedLinearCurve*>(lCopy.get()));
    // A curve built from a single number gives that number at every time, including far from any
    // key.
    EXPECT_EQ(2.5f, lCopy->evaluate(9.0f));
}

TEST(CurveRecordTest, CompressedStandardRecordsRoundTrip)
{
    struct Case
    {
        const char* name;
        unsigned flags;
        bool tangents; // skeletal forms store positions and values only
        float positionTolerance;
        float valueTolerance;
    };
    const unsigned S = CCF_Skeletal_Animation_Collection;
    // The tolerances are one full step: the range width over 254 or 65534. Raw skeletal records
    // store floats, so their tolerance is 0.
    const Case cases[] = {
        {"1 byte", CCF_1_Byte_Compression, true, 4.0f / 254, 20.0f / 254},
        {"2 bytes", CCF_2_Byte_Compression, true, 4.0f / 65534, 20.0f / 65534},
        {"skeletal 1 byte", S | CCF_1_Byte_Compression, false, 4.0f / 254, 20.0f / 254},
        {"skeletal 2 bytes", S | CCF_2_Byte_Compression, false, 4.0f / 65534, 20.0f / 65534},
        {"skeletal raw", S, false, 0.0f, 0.0f},
    };
    std::unique_ptr<HermiteCurve> original = hermite();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Curve> copy = read(0, write(*original, c.flags), c.flags);
        ASSERT_TRUE(copy);
        ASSERT_EQ(3u, copy->getNumKeys());
        // No loops are stored: both become Constant, and the time range follows the keys.
        EXPECT_EQ(CLT_Constant, copy->getPreLoop());
        EXPECT_EQ(CLT_Constant, copy->getPostLoop());
        EXPECT_NEAR(4.0f, copy->getTimeRange(), c.positionTolerance);
        for (size_t i = 0; i < 3; ++i)
        {
            const CurveKey& a = original->getKey(i);
            const CurveKey& b = copy->getKey(i);
            EXPECT_NEAR(a.mPosition, b.mPosition, c.positionTolerance / 2 + 1e-6f);
            // Rounding to the nearest code is off by half a step at most. The value 1 lies 139.7
            // steps above -10, is stored as step 140 and comes back as 1.0236, within the allowed
            // 0.0394. Cutting off the fraction instead would miss by 0.055. The extra 1e-6 covers
            // float arithmetic.
            EXPECT_NEAR(a.mInternalValue, b.mInternalValue, c.valueTolerance / 2 + 1e-6f);
            EXPECT_NEAR(c.tangents ? a.mTangentIn : 0.0f, b.mTangentIn, c.valueTolerance / 2 + 1e-6f);
            EXPECT_NEAR(c.tangents ? a.mTangentOut : 0.0f, b.mTangentOut, c.valueTolerance / 2 + 1e-6f);
            EXPECT_EQ(c.tangents ? a.mContinuity : 0, b.mContinuity);
        }
        // Zero survives exactly.
        EXPECT_EQ(0.0f, copy->getKey(0).mPosition);
    }
}

TEST(CurveRecordTest, CompressedTweenedAndBezierRecordsRoundTrip)
{
    std::unique_ptr<TweenedLinearCurve> t = tweened();
    for (unsigned flags : {unsigned(CCF_1_Byte_Compression), unsigned(CCF_2_Byte_Compression),
                           unsigned(CCF_Skeletal_Animation_Collection)})
    {
        std::unique_ptr<Curve> copy = read(3, write(*t, flags), flags);
        TweenedLinearCurve* tc = dynamic_cast<TweenedLinearCurve*>(copy.get());
        ASSERT_NE(nullptr, tc) << flags;
        EXPECT_EQ(Tweens::quinticEaseOutIn, tc->getEasingFunction(1));
        // Durations are rebuilt from the decoded keys.
        EXPECT_NEAR(-7.0f, tc->getDuration(1).mValueChange, 0.1f);
        // The last key has no segment after it and gets a duration of 1.
        EXPECT_EQ(1.0f, tc->getDuration(2).mDuration);
        EXPECT_NEAR(t->evaluate(0.5f), copy->evaluate(0.5f), 0.1f);
    }

    std::unique_ptr<BezierCurve> b = bezier();
    for (unsigned flags : {unsigned(CCF_1_Byte_Compression), unsigned(CCF_2_Byte_Compression),
                           unsigned(CCF_1_Byte_Compression | CCF_Skeletal_Animation_Collection)})
    {
        // Writing a Bezier curve with the skeletal flag trips an assertion, but reading accepts
        // that flag together with one-byte compression. The record is therefore written without
        // the flag and read with it.
        unsigned writeFlags = flags & ~unsigned(CCF_Skeletal_Animation_Collection);
        std::unique_ptr<Curve> copy = read(1, write(*b, writeFlags), flags);
        ASSERT_NE(nullptr, dynamic_cast<BezierCurve*>(copy.get())) << flags;
        float tolerance = (flags & CCF_1_Byte_Compression) ? 20.0f / 254 : 20.0f / 65534;
        for (size_t i = 0; i < 3; ++i)
        {
            // Handle positions are held to the value tolerance because they are coded against the
            // value range. The first handle at -1 would be clamped to 0 if the position range were
            // used.
            EXPECT_NEAR(b->getKey(i).mHandleLeftPosition, copy->getKey(i).mHandleLeftPosition, tolerance);
            EXPECT_NEAR(b->getKey(i).mHandleRightValue, copy->getKey(i).mHandleRightValue, tolerance);
        }
    }
}

TEST(CurveRecordTest, RecordsTheFlagsCannotDescribeAreRefused)
{
    std::unique_ptr<HermiteCurve> h = hermite();
    char scratch[8] = {};
    // Flag value 8 selects no known form, so the writer reports 0 bytes.
    EXPECT_EQ(0u, h->writeToBuffer(scratch, 8, POSITIONS, VALUES));

    // The bytes are a valid two-byte Hermite record, so each refusal below comes from the flags or
    // the type number and not from damaged data. Every attempt gets its own reader, as a failed
    // one would carry its state into the next check.
    std::vector<char> bytes = write(*h, CCF_2_Byte_Compression);
    BasicBinaryReader standard(bytes.data(), bytes.size());
    EXPECT_EQ(nullptr, createCurveForTypeFromBuffer(0, standard, 8, POSITIONS, VALUES));
    EXPECT_TRUE(standard.hasFailed());

    // A Bezier record under the skeletal flag needs one-byte compression.
    BasicBinaryReader skeletal(bytes.data(), bytes.size());
    EXPECT_EQ(nullptr, createCurveForTypeFromBuffer(
                           1, skeletal, CCF_Skeletal_Animation_Collection | CCF_2_Byte_Compression, POSITIONS, VALUES));
    EXPECT_TRUE(skeletal.hasFailed());

    BasicBinaryReader unknown(bytes.data(), bytes.size());
    // No curve kind has type number 4, so the factory refuses it although the flags are valid.
    EXPECT_EQ(nullptr, createCurveForTypeFromBuffer(4, unknown, CCF_2_Byte_Compression, POSITIONS, VALUES));
    EXPECT_TRUE(unknown.hasFailed());
}

TEST(CurveRecordTest, TruncatedRecordsFailWithoutOverReading)
{
    std::unique_ptr<TweenedLinearCurve> t = tweened();
    // The casts give all entries one type, which a braced list in a range-based for needs.
    for (unsigned flags : {0u, unsigned(CCF_1_Byte_Compression), unsigned(CCF_Skeletal_Animation_Collection)})
    {
        std::vector<char> full = write(*t, flags);
        // Tries every shorter length, from an empty buffer to one missing a single byte, so a cut
        // inside the count, a key or the trailing fields is covered.
        for (size_t cut = 0; cut < full.size(); ++cut)
        {
            // An exact-size heap copy, so ASan sees any read past the cut.
            std::vector<char> bytes(full.begin(), full.begin() + cut);
            BasicBinaryReader reader(bytes.data(), bytes.size());
            EXPECT_EQ(nullptr, createCurveForTypeFromBuffer(3, reader, flags, POSITIONS, VALUES))
                << "flags " << flags << " cut at " << cut;
            EXPECT_TRUE(reader.hasFailed());
        }
    }
    // A key count far beyond the buffer is refused before anything is allocated.
    std::vector<char> huge = {'\xff', '\xff', '\xff', '\x7f', 0, 0, 0, 0};
    BasicBinaryReader reader(huge.data(), huge.size());
    EXPECT_EQ(nullptr, createCurveForTypeFromBuffer(0, reader, 0, POSITIONS, VALUES));
}

// Unlike unknown flags, which give a size of 0, the skeletal flag on a Bezier curve is treated as
// a caller's mistake and asserts in both the sizing and the writing call. The expected text must
// match the assertion's condition character for character, spacing included.
TEST(CurveRecordAssertionTest, BezierCurvesCannotBeWrittenSkeletal)
{
    std::unique_ptr<BezierCurve> b = bezier();
    EXPECT_THAT(PondleTest::assertionFailedDuring(
                    [&] { b->getWriteSize(CCF_Skeletal_Animation_Collection | CCF_1_Byte_Compression); }),
                HasSubstr("! (flags & CCF_Skeletal_Animation_Collection )"));
    char buffer[64];
    EXPECT_THAT(PondleTest::assertionFailedDuring(
                    [&] { b->writeToBuffer(buffer, CCF_Skeletal_Animation_Collection, POSITIONS, VALUES); }),
                HasSubstr("! (flags & CCF_Skeletal_Animation_Collection )"));
}
