/*
 * Checks easing functions that take elapsed time, start value, change and duration, in that order.
 * One table gives each easing its value at half time and also serves as the expected order for the
 * lookup by type. Further tests cover the quarter points of two-sided forms, times outside the
 * duration, and the lookup by name and direction. Types, functions and names that the lookups do
 * not know fall back to linear.
 */
#include <gtest/gtest.h>

#include <Kelvane/Math/Tweens.h>

using Kelvane::Tweens;

namespace
{
    struct EasingCase
    {
        const char* name;
        Tweens::EasingFunction function;
        Tweens::Type type;
        float middleFraction; // value at t = d/2 with b = 0, c = 1
    };

    // Row n must hold the function for type value n, because the lookup test indexes this table by
    // the enum's number. An ease-in of power p has covered 0.5 to the p at half time, so cubic
    // gives 0.125; the matching ease-out gives the rest, 0.875. Two-sided forms meet at 0.5.
    const EasingCase EASINGS[] = {
        {"linearTween", Tweens::linearTween, Tweens::TT_Linear, 0.5f},
        {"quadraticEaseIn", Tweens::quadraticEaseIn, Tweens::TT_QuadraticEaseIn, 0.25f},
        {"quadraticEaseOut", Tweens::quadraticEaseOut, Tweens::TT_QuadraticEaseOut, 0.75f},
        {"quadraticEaseInOut", Tweens::quadraticEaseInOut, Tweens::TT_QuadraticEaseInOut, 0.5f},
        {"quadraticEaseOutIn", Tweens::quadraticEaseOutIn, Tweens::TT_QuadraticEaseOutIn, 0.5f},
        {"cubicEaseIn", Tweens::cubicEaseIn, Tweens::TT_CubicEaseIn, 0.125f},
        {"cubicEaseOut", Tweens::cubicEaseOut, Tweens::TT_CubicEaseOut, 0.875f},
        {"cubicEaseInOut", Tweens::cubicEaseInOut, Tweens::TT_CubicEaseInOut, 0.5f},
        {"cubicEaseOutIn", Tweens::cubicEaseOutIn, Tweens::TT_CubicEaseOutIn, 0.5f},
        {"quarticEaseIn", Tweens::quarticEaseIn, Tweens::TT_QuarticEaseIn, 0.0625f},
        {"quarticEaseOut", Tweens::quarticEaseOut, Tweens::TT_QuarticEaseOut, 0.9375f},
        {"quarticEaseInOut", Tweens::quarticEaseInOut, Tweens::TT_QuarticEaseInOut, 0.5f},
        {"quarticEaseOutIn", Tweens::quarticEaseOutIn, Tweens::TT_QuarticEaseOutIn, 0.5f},
        {"quinticEaseIn", Tweens::quinticEaseIn, Tweens::TT_QuinticEaseIn, 0.03125f},
        {"quinticEaseOut", Tweens::quinticEaseOut, Tweens::TT_QuinticEaseOut, 0.96875f},
        {"quinticEaseInOut", Tweens::quinticEaseInOut, Tweens::TT_QuinticEaseInOut, 0.5f},
        {"quinticEaseOutIn", Tweens::quinticEaseOutIn, Tweens::TT_QuinticEaseOutIn, 0.5f},
    };
}

TEST(TweensTest, EveryEasingAtStartMiddleAndEnd)
{
    // b = 2, c = 4, d = 3: start 2, end 6, middle 2 + 4 * fraction.
    for (const EasingCase& easing : EASINGS)
    {
        // Adds the row's name to failures inside the loop, which would otherwise all report the
        // same lines.
        SCOPED_TRACE(easing.name);
        EXPECT_FLOAT_EQ(2.0f, easing.function(0.0f, 2.0f, 4.0f, 3.0f));
        // For cubicEaseIn, 1.5 of 3 is half time, so the value is 2 + 4 * 0.125 = 2.5.
        EXPECT_NEAR(2.0f + 4.0f * easing.middleFraction, easing.function(1.5f, 2.0f, 4.0f, 3.0f), 1e-5f);
        EXPECT_NEAR(6.0f, easing.function(3.0f, 2.0f, 4.0f, 3.0f), 1e-5f);
        // Downward tweens too (negative change).
        EXPECT_NEAR(-1.0f, easing.function(3.0f, 1.0f, -2.0f, 3.0f), 1e-5f);
    }
}

TEST(TweensTest, TwoSidedFormsAtTheQuarters)
{
    struct Case
    {
        Tweens::EasingFunction function;
        float t;
        float expected;
    };
    // Each half of a two-sided form is a one-sided easing at half size. At t = 0.25 cubicEaseOutIn
    // is midway through its ease-out half: 0.5 * 0.875 = 0.4375. At t = 0.75 quarticEaseOutIn is
    // midway through its ease-in half: 0.5 + 0.5 * 0.0625 = 0.53125.
    const Case cases[] = {
        {Tweens::quadraticEaseInOut, 0.25f, 0.125f}, {Tweens::quadraticEaseOutIn, 0.25f, 0.375f},
        {Tweens::cubicEaseOutIn, 0.25f, 0.4375f},    {Tweens::quarticEaseOutIn, 0.25f, 0.46875f},
        {Tweens::quinticEaseOutIn, 0.25f, 0.484375f}, {Tweens::quarticEaseOutIn, 0.75f, 0.53125f},
        {Tweens::quinticEaseOutIn, 0.75f, 0.515625f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.expected, c.function(c.t, 0.0f, 1.0f, 1.0f)) << "t=" << c.t;
        // The same fraction of a longer duration gives the same value.
        EXPECT_FLOAT_EQ(c.expected, c.function(c.t * 4.0f, 0.0f, 1.0f, 4.0f)) << "t=" << c.t << " d=4";
    }
}

TEST(TweensTest, NothingIsClamped)
{
    // Twice the duration gives 2 squared, 4, well past the end value of 1. A caller that must stay
    // between start and end has to limit t itself.
    EXPECT_FLOAT_EQ(4.0f, Tweens::quadraticEaseIn(2.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(-1.0f, Tweens::linearTween(-1.0f, 0.0f, 1.0f, 1.0f));
}

TEST(TweensTest, TypeLookupsRoundTripAndFallBackToLinear)
{
    // Covers type values 0 to 16, one per row of EASINGS, so a new type needs a new row and a
    // higher bound. The round trip also fails if two types share a function, since the reverse
    // lookup can return just one of them.
    for (int n = 0; n <= 16; ++n)
    {
        Tweens::Type type = static_cast<Tweens::Type>(n);
        EXPECT_EQ(type, Tweens::getTweenTypeForEasingFunction(Tweens::getEasingFunctionForTweenType(type)));
        EXPECT_EQ(EASINGS[n].function, Tweens::getEasingFunctionForTweenType(type));
    }
    // 17 and -1 lie just outside the range at either end.
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForTweenType(static_cast<Tweens::Type>(17)));
    EXPECT_EQ(Tweens::linearTween, Tweens::getEasingFunctionForTweenType(static_cast<Tweens::Type>(-1)));
    // A lambda without captures converts to a plain function pointer, giving a valid easing that
    // the lookup has not been told about.
    Tweens::EasingFunction foreign = [](float, float b, float, float) { return b; };
    EXPECT_EQ(Tweens::TT_Linear, Tweens::getTweenTypeForEasingFunction(foreign));
}

TEST(TweensTest, NamesAndDirections)
{
    struct Case
    {
        const char* name;
        int direction;
        Tweens::EasingFunction expected;
    };
    // The sign of the direction chooses the form and its size does not matter: -3 gives cubic
    // ease-in and 2 gives cubic ease-out. For the dual names, negative means in-out and positive
    // means out-in. Zero gives linear even for a known name, and names are case-sensitive, so
    // "Quadratic" is unknown.
    const Case cases[] = {
        {"quadratic", -1, Tweens::quadraticEaseIn},       {"quadratic", 1, Tweens::quadraticEaseOut},
        {"cubic", -3, Tweens::cubicEaseIn},               {"cubic", 2, Tweens::cubicEaseOut},
        {"quartic", -1, Tweens::quarticEaseIn},           {"quartic", 1, Tweens::quarticEaseOut},
        {"quintic", -1, Tweens::quinticEaseIn},           {"quintic", 5, Tweens::quinticEaseOut},
        {"dual quadratic", -1, Tweens::quadraticEaseInOut}, {"dual quadratic", 1, Tweens::quadraticEaseOutIn},
        {"dual cubic", -1, Tweens::cubicEaseInOut},       {"dual cubic", 1, Tweens::cubicEaseOutIn},
        {"dual quartic", -1, Tweens::quarticEaseInOut},   {"dual quartic", 1, Tweens::quarticEaseOutIn},
        {"dual quintic", -1, Tweens::quinticEaseInOut},   {"dual quintic", 1, Tweens::quinticEaseOutIn},
        {"dual cubic", 0, Tweens::linearTween},           {"Quadratic", -1, Tweens::linearTween},
        {"bounce", 1, Tweens::linearTween},               {"", -1, Tweens::linearTween},
    };
    // Rows share names, so a failure prints the direction as well.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Tweens::getEasingFunctionForString(c.name, c.direction))
            << c.name << " " << c.direction;
}
