/*
 * Checks how animation curves are built, loaded from XML and evaluated, for the linear, Hermite,
 * Bezier and tweened linear kinds. Most cases either add keys in code or pass a short XML text
 * through fromXml(), then compare evaluate() with values worked out by hand. Times outside the
 * keys go through the pre-loop or post-loop rule, which maps them back to a cycle of the curve or
 * extends its end. Error handling is checked through captured log output, which relies on the
 * global severity threshold being lowered before the tests run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include <Kelvane/Animation/BezierCurve.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/HermiteCurve.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Animation/TweenedLinearCurve.h>
#include "LogCapture.h"

using namespace Kelvane;

namespace
{
    // Several cases read the log lines.
    class LogEverything : public ::testing::Environment
    {
    public:
        // GoogleTest calls this before the first test and deletes the registered object itself.
        // The threshold is a static of Logger, so the setting holds for the whole test program.
        void SetUp() override { Logger::mMinimalSeverityToLog = 0; }
    };
    ::testing::Environment* const logEverything = ::testing::AddGlobalTestEnvironment(new LogEverything);

    // The threshold is the smallest value difference at which a key is kept while loading; 0 is
    // used where key dropping is not under test. The caller owns the result, which is empty when
    // no curve could be made.
    std::unique_ptr<Curve> fromXml(const std::string& text, float threshold = 0.0f)
    {
        return std::unique_ptr<Curve>(Curve::loadFromXmlBuffer(text.data(), text.size(), threshold));
    }

    // Keys (0, 0) and (1, 10) with linear tangents: the last key's tangentOut is 10.
    std::unique_ptr<LinearCurve> zeroToTen()
    {
        std::unique_ptr<LinearCurve> curve(new LinearCurve());
        curve->addCurveKey(CurveKey(0.0f, 0.0f));
        curve->addCurveKey(CurveKey(1.0f, 10.0f));
        // Must follow both keys, as the slope is taken between neighbours: (10 - 0) / (1 - 0) =
        // 10. The Linear loop rules below depend on it.
        curve->computeTangents();
        return curve;
    }
}

TEST(CurveTest, LoopRules)
{
    struct Case
    {
        bool pre;
        CurveLoopType loop;
        float t;
        float expected;
    };
    // Time 1.25 is cycle 1 at local time 0.25. Cycle evaluates there, CycleOffset adds 10 for each
    // cycle passed, and Oscillate mirrors odd cycles to 0.75 while cycle 2 runs forwards again.
    // The Linear post-loop continues from the last key: 10 + 0.25 * 10 = 12.5. Before the first
    // key, the Linear rule gives 0 - (-10) * 1 = 10 at time -1.
    const Case cases[] = {
        {false, CLT_Constant, 1.25f, 10.0f},
        {false, CLT_Cycle, 1.25f, 2.5f},        // = evaluate(0.25)
        {false, CLT_CycleOffset, 1.25f, 12.5f}, // = evaluate(0.25) + 10
        {false, CLT_CycleOffset, 2.5f, 25.0f},
        {false, CLT_Oscillate, 1.25f, 7.5f},    // = evaluate(0.75)
        {false, CLT_Oscillate, 2.25f, 2.5f},
        {false, CLT_Linear, 1.25f, 12.5f},
        {false, static_cast<CurveLoopType>(9), 1.25f, 7.5f}, // unknown rules oscillate
        {true, CLT_Constant, -0.5f, 0.0f},
        {true, CLT_Cycle, -0.5f, 5.0f},         // = evaluate(0.5)
        {true, CLT_CycleOffset, -0.25f, -2.5f}, // = evaluate(0.75) - 10
        {true, CLT_Oscillate, -0.25f, 2.5f},    // cycle -1 runs backwards
        // A linear curve's in-tangent holds the negated slope, and the Linear pre-loop uses it as it is.
        {true, CLT_Linear, -1.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        // A fresh curve for each case keeps the loop rule set by one case from reaching the next.
        std::unique_ptr<LinearCurve> curve = zeroToTen();
        if (c.pre)
            curve->setPreLoop(c.loop);
        else
            curve->setPostLoop(c.loop);
        EXPECT_NEAR(c.expected, curve->evaluate(c.t), 1e-4f)
            << (c.pre ? "pre " : "post ") << c.loop << " at " << c.t;
    }
}

TEST(CurveTest, CycleNumbers)
{
    std::unique_ptr<LinearCurve> curve = zeroToTen();
    // Times before the first key count one cycle down after the division, so exactly one range
    // before the start is cycle -2, not the -1 that rounding down would give. Half a range before
    // it is cycle -1.
    EXPECT_EQ(-2.0f, curve->calcCycle(-1.0f));
    EXPECT_EQ(-1.0f, curve->calcCycle(-0.5f));
    EXPECT_EQ(0.0f, curve->calcCycle(0.5f));
    EXPECT_EQ(2.0f, curve->calcCycle(2.0f));
}

TEST(CurveTest, KeysAndSegments)
{
    LinearCurve empty;
    // Without keys there is nothing to interpolate, and the result is 0.
    EXPECT_EQ(0.0f, empty.evaluate(3.0f));
    LinearCurve constant(4.0f);
    EXPECT_EQ(4.0f, constant.evaluate(-100.0f));
    EXPECT_EQ(4.0f, constant.evaluate(100.0f));

    LinearCurve curve;
    EXPECT_TRUE(curve.addCurveKey(CurveKey(0.0f, 0.0f)));
    EXPECT_TRUE(curve.addCurveKey(CurveKey(2.0f, 4.0f)));
    testing::internal::CaptureStderr();
    // Positions must rise strictly: an equal position is refused just like an earlier one. A
    // refused key leaves the curve as it was, which is why the log still names 2 as the last
    // position and the count below is 3.
    EXPECT_FALSE(curve.addCurveKey(CurveKey(2.0f, 9.0f)));
    EXPECT_FALSE(curve.addCurveKey(CurveKey(1.0f, 9.0f)));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              log.find("[Kelvane] ERROR:ERROR!  keys must be added in order! last is [2.000000] and new is [1.000000]"));
    EXPECT_TRUE(curve.addCurveKey(CurveKey(4.0f, 0.0f)));
    EXPECT_EQ(3u, curve.getNumKeys());
    EXPECT_EQ(4.0f, curve.getTimeRange());
    // The inverse range is kept up to date while keys are added: 1 / (4 - 0).
    EXPECT_EQ(0.25f, curve.getInverseTimeRange());

    int i0 = -1, i1 = -1;
    // Returns how far the time lies within its segment and sets the two key indices. Time 3.5 is
    // three quarters of the way from 2 to 4.
    EXPECT_FLOAT_EQ(0.75f, curve.findSegment(3.5f, i0, i1));
    EXPECT_EQ(1, i0);
    EXPECT_EQ(2, i1);
    // A time exactly on an inner key belongs to the segment that ends there, so the fraction is 1
    // and not 0 of the next segment.
    EXPECT_FLOAT_EQ(1.0f, curve.findSegment(2.0f, i0, i1));
    EXPECT_EQ(0, i0);
    EXPECT_EQ(1, i1);
    EXPECT_FLOAT_EQ(3.0f, curve.evaluate(1.5f));
}

TEST(CurveTest, LinearTangentsFromXml)
{
    std::unique_ptr<Curve> curve = fromXml(
        "<Curve type=\"linear\"><PreLoop value=\"Linear\"/><PostLoop value=\"Cycle\"/>"
        "<Keys><Key position=\"0\" value=\"0\"/><Comment/><Key position=\"2\" value=\"4\"/></Keys></Curve>");
    ASSERT_TRUE(curve);
    ASSERT_NE(nullptr, dynamic_cast<LinearCurve*>(curve.get()));
    // The unrelated Comment element between the keys is skipped without becoming a key.
    ASSERT_EQ(2u, curve->getNumKeys());
    // The slope is (4 - 0) / (2 - 0) = 2. Out-tangents hold it as it is and in-tangents hold it
    // negated. With one segment, the outer tangents of both end keys take the same slope.
    EXPECT_EQ(2.0f, curve->getKey(0).mTangentOut);
    EXPECT_EQ(-2.0f, curve->getKey(1).mTangentIn);
    EXPECT_EQ(-2.0f, curve->getKey(0).mTangentIn);
    EXPECT_EQ(2.0f, curve->getKey(1).mTangentOut);
    EXPECT_EQ(CLT_Linear, curve->getPreLoop());
    EXPECT_EQ(CLT_Cycle, curve->getPostLoop());
    // The Linear pre-loop subtracts the in-tangent times the distance: 0 - (-2) * 1 = 2.
    EXPECT_FLOAT_EQ(2.0f, curve->evaluate(-1.0f));
    // Cycle maps 2.5 to 0.5, where the line has risen to 1.
    EXPECT_FLOAT_EQ(1.0f, curve->evaluate(2.5f));
}

// In this format the keys are one run of text in groups of five: position, value, tangent in,
// tangent out and continuity. The Framework:Curve asset type produces a Hermite curve.
TEST(CurveTest, HermiteFromXnaContent)
{
    std::unique_ptr<Curve> curve = fromXml(
        "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop><PostLoop>Oscillate</PostLoop>"
        "<Keys>0 0 0 0 Step 1 5 3 3 Smooth 2 1 0 0 Smooth 7 7</Keys></Asset></XnaContent>");
    ASSERT_TRUE(curve);
    ASSERT_NE(nullptr, dynamic_cast<HermiteCurve*>(curve.get()));
    ASSERT_EQ(3u, curve->getNumKeys()); // the incomplete group "7 7" is ignored
    EXPECT_EQ(1, curve->getKey(0).mContinuity);
    EXPECT_EQ(0, curve->getKey(1).mContinuity);
    EXPECT_EQ(3.0f, curve->getKey(1).mTangentIn); // tangents as written
    EXPECT_EQ(CLT_Oscillate, curve->getPostLoop());
    // A step key holds its value up to, not including, the next key's position.
    EXPECT_EQ(0.0f, curve->evaluate(0.5f));
    EXPECT_EQ(0.0f, curve->evaluate(0.999f));
    EXPECT_EQ(5.0f, curve->evaluate(1.0f));
    // Smooth segment (5, out 3) -> (1, in 0) at s = 0.5.
    float expected = 0.5f * 5.0f + 0.125f * 3.0f + 0.5f * 1.0f + (-0.125f) * 0.0f;
    // The segment is 1 long, so time 1.5 is s = 0.5. The sum is 2.5 + 0.375 + 0.5 - 0 = 3.375.
    EXPECT_FLOAT_EQ(expected, curve->evaluate(1.5f));
    EXPECT_FLOAT_EQ(HermiteCurve::Hermite(curve->getKey(1), curve->getKey(2), 0.5f), expected);
}

// A missing or wrong asset type still produces a curve object, but one without keys. Callers
// cannot detect this failure by testing for null; the signs are the key count and the log.
TEST(CurveTest, HermiteAssetErrorsLeaveNoKeys)
{
    testing::internal::CaptureStderr();
    std::unique_ptr<Curve> untyped = fromXml("<XnaContent><Asset><Keys>0 0 0 0 Smooth</Keys></Asset></XnaContent>");
    std::unique_ptr<Curve> wrong =
        fromXml("<XnaContent><Asset Type=\"Framework:Texture\"><Keys>0 0 0 0 Smooth</Keys></Asset></XnaContent>");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(untyped);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(0u, untyped->getNumKeys());
    EXPECT_EQ(0u, wrong->getNumKeys());
    EXPECT_NE(std::string::npos, log.find("ERROR!  XML parsing error, node does not have 'Type' attribute!"));
    EXPECT_NE(std::string::npos, log.find("ERROR!  XML is not Curve asset type!  It is Framework:Texture."));
}

// The type attribute is matched without regard to case, as Bezier, TweenedLinear and LINEAR show,
// but the element name is not: a lowercase curve root is refused. A curve without keys is still a
// valid result.
TEST(CurveTest, RootElementsAndKinds)
{
    struct Case
    {
        const char* xml;
        const char* kind; // nullptr: no curve
    };
    const Case cases[] = {
        {"<Curve type=\"Bezier\"><Keys/></Curve>", "bezier"},
        {"<Curve type=\"TweenedLinear\"><Keys/></Curve>", "tweened"},
        {"<Curve type=\"LINEAR\"/>", "linear"},
        {"<curve type=\"linear\"/>", nullptr},
        {"<Curve/>", nullptr},
        {"<Curve type=\"spline\"/>", nullptr},
        {"<Animation/>", nullptr},
        {"not xml at all", nullptr},
    };
    const std::string out = PondleTest::loggedDuring([&] {
    for (const Case& c : cases)
    {
        std::unique_ptr<Curve> curve = fromXml(c.xml);
        // An empty text stands for no curve. The tweened cast is tried before the linear one, so a
        // tweened curve is named correctly even where the linear cast would accept it too.
        std::string kind = !curve ? "" : dynamic_cast<BezierCurve*>(curve.get()) ? "bezier"
                                     : dynamic_cast<TweenedLinearCurve*>(curve.get()) ? "tweened"
                                     : dynamic_cast<LinearCurve*>(curve.get()) ? "linear"
                                                                              : "other";
        EXPECT_EQ(c.kind ? c.kind : "", kind) << c.xml;
    }
    // A null element is answered with a null curve.
    EXPECT_EQ(nullptr, Curve::loadFromXml(nullptr, 0.0f));
    });
    EXPECT_NE(std::string::npos, out.find("ERROR! no root element in XML"));
}

TEST(CurveTest, LoopAndContinuityTexts)
{
    EXPECT_EQ(CLT_Constant, Curve::curveLoopTypeFromString("Constant"));
    EXPECT_EQ(CLT_Cycle, Curve::curveLoopTypeFromString("Cycle"));
    EXPECT_EQ(CLT_CycleOffset, Curve::curveLoopTypeFromString("CycleOffset"));
    EXPECT_EQ(CLT_Oscillate, Curve::curveLoopTypeFromString("Oscillate"));
    EXPECT_EQ(CLT_Linear, Curve::curveLoopTypeFromString("Linear"));
    // Loop names must match in case, and text that does not match falls back to Constant.
    EXPECT_EQ(CLT_Constant, Curve::curveLoopTypeFromString("cycle"));
    EXPECT_EQ(1, CurveKey::curveContinuityFromString("Step"));
    // Continuity texts also depend on case; text other than Step gives 0, the smooth setting.
    EXPECT_EQ(0, CurveKey::curveContinuityFromString("step"));
    EXPECT_EQ(0, CurveKey::curveContinuityFromString("Smooth"));
}

// Each handle attribute holds a position and a value. The time control points are 0, 0.5, 0.5, 1
// and the value points 0, 0, 1, 1. Evaluating first solves the time cubic for the curve parameter
// u, then uses u for the value. At time 0.1, u is about 0.072 and the value about 0.015, well
// below a straight line.
TEST(CurveTest, BezierSegmentAndSolver)
{
    std::unique_ptr<Curve> curve = fromXml(
        "<Curve type=\"bezier\"><Keys>"
        "<Key position=\"0\" value=\"0\" handle_left=\"-0.5 0\" handle_right=\"0.5 0\"/>"
        "<Key position=\"1\" value=\"1\" handle_left=\"0.5 1\" handle_right=\"1.5 1\"/>"
        "</Keys></Curve>");
    ASSERT_TRUE(curve);
    ASSERT_EQ(2u, curve->getNumKeys());
    EXPECT_EQ(0.5f, curve->getKey(0).mHandleRightPosition);
    EXPECT_EQ(1.0f, curve->getKey(1).mHandleLeftValue);
    EXPECT_NEAR(0.5f, curve->evaluate(0.5f), 1e-5f);
    EXPECT_EQ(0.0f, curve->evaluate(0.0f));
    EXPECT_EQ(1.0f, curve->evaluate(1.0f));
    // Ease-in-out shape: slow at the ends.
    EXPECT_LT(curve->evaluate(0.1f), 0.1f);
    EXPECT_GT(curve->evaluate(0.9f), 0.9f);

    // The arguments are the factors of u cubed, u squared and u, then the constant. Here u = 0.5
    // gives -0.25 + 0.75 - 0.5 = 0.
    EXPECT_FLOAT_EQ(0.5f, solveCubicZeroToOne(-2.0f, 3.0f, 0.0f, -0.5f));
    // With a constant of 0, u = 0 is a root and is returned as such.
    EXPECT_EQ(0.0f, solveCubicZeroToOne(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(FLT_MAX, solveCubicZeroToOne(1.0f, 0.0f, 0.0f, -8.0f)); // root 2 is out of range
    // A leading factor of 0 leaves a quadratic, u * u = 0.0625, whose root in range is 0.25.
    EXPECT_FLOAT_EQ(0.25f, solveCubicZeroToOne(0.0f, 1.0f, 0.0f, -0.0625f));
}

TEST(CurveTest, BezierWithHandlesOnTheThirdsIsLinearInTime)
{
    // The time control points 0, 1/3, 2/3, 1 make the cubic in u linear (a = b = 0); it is solved rather
    // than collapsing to the first key's value.
    BezierCurve curve;
    curve.addCurveKey(CurveKey::bezier(0.0f, 0.0f, 0.0f, 0.0f, 1.0f / 3.0f, 0.0f));
    curve.addCurveKey(CurveKey::bezier(1.0f, 1.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f));
    // Here u equals the time, but the values 0, 0, 1, 1 still ease in and out, so the midpoint
    // alone would not tell this curve from a straight line. The check at 0.2 does.
    EXPECT_NEAR(0.5f, curve.evaluate(0.5f), 1e-5f);
    EXPECT_NEAR(0.104f, curve.evaluate(0.2f), 1e-5f); // 3 * 0.04 * 0.8 + 0.008
}

// The tween attribute names the easing family and the sign of tweenValue picks its direction:
// negative eases in, positive eases out. The word dual selects the two-part form, and a key
// without a tween gets the linear one. A key's easing applies to the segment that starts at it.
TEST(CurveTest, TweenedLinearEasesEachSegment)
{
    std::unique_ptr<Curve> curve = fromXml(
        "<Curve type=\"tweenedlinear\"><PostLoop value=\"CycleOffset\"/><Keys>"
        "<Key position=\"0\" value=\"0\" tween=\"quadratic\" tweenValue=\"-1.7\"/>"
        "<Key position=\"2\" value=\"4\" tween=\"dual cubic\" tweenValue=\"1\"/>"
        "<Key position=\"4\" value=\"0\"/>"
        "</Keys></Curve>");
    ASSERT_TRUE(curve);
    TweenedLinearCurve* tweened = dynamic_cast<TweenedLinearCurve*>(curve.get());
    ASSERT_NE(nullptr, tweened);
    ASSERT_EQ(3u, tweened->getNumKeys());
    EXPECT_EQ(Tweens::quadraticEaseIn, tweened->getEasingFunction(0)); // -1.7 truncates to -1
    EXPECT_EQ(Tweens::cubicEaseOutIn, tweened->getEasingFunction(1));
    EXPECT_EQ(Tweens::linearTween, tweened->getEasingFunction(2));
    EXPECT_EQ(4.0f, tweened->getDuration(0).mValueChange);
    EXPECT_EQ(2.0f, tweened->getDuration(0).mDuration);
    EXPECT_EQ(-4.0f, tweened->getDuration(1).mValueChange);
    // Nothing follows the last key, so its change is 0, and its duration is 1 rather than 0, which
    // keeps a division by it defined.
    EXPECT_EQ(0.0f, tweened->getDuration(2).mValueChange);
    EXPECT_EQ(1.0f, tweened->getDuration(2).mDuration);

    EXPECT_FLOAT_EQ(1.0f, curve->evaluate(1.0f)); // 4 * (1/2)^2
    // Halfway through the second segment, half of the change of -4 has been applied: 4 - 2 = 2.
    EXPECT_FLOAT_EQ(2.0f, curve->evaluate(3.0f)); // out-in passes the middle
    // CycleOffset adds the repetition's shift like every other kind (last - first value is 0 here, so
    // make it visible with a curve that climbs).
    TweenedLinearCurve climbing;
    climbing.addTweenedKey(CurveKey(0.0f, 0.0f), Tweens::quadraticEaseIn);
    climbing.addTweenedKey(CurveKey(1.0f, 2.0f), Tweens::linearTween);
    // Run once both keys are in place, since the first duration needs the second key.
    climbing._computeDurations();
    climbing.setPostLoop(CLT_CycleOffset);
    // Time 1.5 is cycle 1 at local time 0.5. The quadratic ease gives 2 * 0.25 = 0.5, and one
    // cycle adds the climb of 2.
    EXPECT_FLOAT_EQ(2.5f, climbing.evaluate(1.5f)); // 2 + 2 * 0.25
}

// With a threshold of 0.1, keys whose value barely differs from the last kept one are held back.
// When the value then jumps, the latest held key is added first, so the flat stretch ends at time
// 2 and the rise to 5 starts there. Without it the curve would climb slowly from time 0.
TEST(CurveTest, KeyDroppingKeepsThePlateauEnds)
{
    testing::internal::CaptureStderr();
    std::unique_ptr<Curve> curve = fromXml(
        "<Curve type=\"tweenedlinear\"><Keys>"
        "<Key position=\"0\" value=\"0\" tween=\"cubic\" tweenValue=\"1\"/>"
        "<Key position=\"1\" value=\"0.01\" tween=\"quartic\" tweenValue=\"-1\"/>"
        "<Key position=\"2\" value=\"0.02\" tween=\"quintic\" tweenValue=\"-1\"/>"
        "<Key position=\"3\" value=\"5\" tween=\"quadratic\" tweenValue=\"1\"/>"
        "<Key position=\"4\" value=\"5.05\"/>"
        "</Keys></Curve>",
        0.1f);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(curve);
    TweenedLinearCurve* tweened = dynamic_cast<TweenedLinearCurve*>(curve.get());
    ASSERT_NE(nullptr, tweened);
    // 0 kept; 0.01 and 0.02 held, the last of them re-added before 5; 5.05 held and added at the end.
    ASSERT_EQ(4u, curve->getNumKeys());
    EXPECT_EQ(0.0f, curve->getKey(0).mPosition);
    EXPECT_EQ(2.0f, curve->getKey(1).mPosition);
    EXPECT_EQ(3.0f, curve->getKey(2).mPosition);
    EXPECT_EQ(4.0f, curve->getKey(3).mPosition);
    // Each surviving key keeps its own easing. The quartic one belonged to the dropped key at time
    // 1 and is gone, while the re-added key at time 2 brings its quintic one.
    EXPECT_EQ(Tweens::cubicEaseOut, tweened->getEasingFunction(0));
    EXPECT_EQ(Tweens::quinticEaseIn, tweened->getEasingFunction(1));
    EXPECT_EQ(Tweens::quadraticEaseOut, tweened->getEasingFunction(2));
    EXPECT_EQ(Tweens::linearTween, tweened->getEasingFunction(3));
    EXPECT_NE(std::string::npos, log.find("Keys -> not adding curvekey! value: [0.010000] last value: [0.000000] "
                                          "key difference to ignore: [0.100000]"));
}

// All helpers return the smallest and then the largest number. What counts as a non-time value
// depends on the kind: key values for linear curves, also tangents for Hermite curves, and also
// handle values for Bezier curves.
TEST(CurveTest, MinMaxHelpers)
{
    LinearCurve linear;
    linear.addCurveKey(CurveKey(1.0f, 3.0f, -50.0f, 50.0f));
    linear.addCurveKey(CurveKey(2.0f, -1.0f, 7.0f, -9.0f));
    EXPECT_EQ(std::make_pair(1.0f, 2.0f), linear.getMinMaxKeyPosition());
    EXPECT_EQ(std::make_pair(-1.0f, 3.0f), linear.getMinMaxKeyValue());
    // The tangents of -50 and 50 have no effect on a linear curve's result.
    EXPECT_EQ(std::make_pair(-1.0f, 3.0f), linear.getMinMaxNonTimeValue());

    HermiteCurve hermite;
    hermite.addCurveKey(CurveKey(1.0f, 3.0f, -50.0f, 50.0f)); // the first key's tangents do not count
    hermite.addCurveKey(CurveKey(2.0f, -1.0f, 7.0f, -9.0f));
    // Both limits come from the second key's tangents, -9 and 7, which lie outside the key values
    // of -1 and 3.
    EXPECT_EQ(std::make_pair(-9.0f, 7.0f), hermite.getMinMaxNonTimeValue());

    BezierCurve bezier;
    bezier.addCurveKey(CurveKey::bezier(0.0f, 1.0f, -5.0f, 20.0f, 0.5f, 1.0f));
    bezier.addCurveKey(CurveKey::bezier(1.0f, 2.0f, 0.5f, -3.0f, 1.5f, 4.0f));
    // The first key's left handle value of 20 is left out, while the last key's right handle value
    // of 4 counts. The handle position of -5 is a time and is ignored.
    EXPECT_EQ(std::make_pair(-3.0f, 4.0f), bezier.getMinMaxNonTimeValue());
}

TEST(CurveTest, PrintLogsKeysAndLoops)
{
    std::unique_ptr<LinearCurve> curve = zeroToTen();
    testing::internal::CaptureStderr();
    curve->print(Logger::INFO);
    std::string log = testing::internal::GetCapturedStderr();
    // Keys are numbered from 0, so key 1 is the one at position 1. Searching for both lines as one
    // text also checks that they follow each other directly.
    EXPECT_NE(std::string::npos, log.find("[Kelvane] INFO:Key: [ 1 ]\n[Kelvane] INFO:position: [ 1.000000 ]\n"));
    EXPECT_NE(std::string::npos, log.find("[Kelvane] INFO:inv time range:     [ 1.000000 ]\n"));

    BezierCurve bezier;
    bezier.addCurveKey(CurveKey::bezier(0.0f, 1.0f, -1.0f, 1.0f, 0.5f, 2.0f));
    // The earlier capture has already been closed by fetching its text; GoogleTest allows one
    // stderr capture at a time.
    testing::internal::CaptureStderr();
    bezier.print(Logger::INFO);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("handleRightValue: [ 2.000000 ]"));
    // Printing a Bezier curve logs its handles but no pre-loop line, unlike a full listing of
    // loops and ranges.
    EXPECT_EQ(std::string::npos, log.find("pre-loop"));
}
