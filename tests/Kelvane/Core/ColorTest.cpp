/*
 * Covers the colour type from its byte layout to its conversions from floats, HSV and text, and
 * the search for the closest palette entry. The common rule is that out-of-range input is clamped
 * to 0..255 and fractions are cut off, not rounded. Input that cannot be used still gives a
 * defined colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <Kelvane/Core/Color.h>

#include "ValuePrinters.h"

using Kelvane::Color;

TEST(ColorTest, LayoutIsFourBytesRGBA)
{
    // Two neighbours are read as one run of bytes, which also shows that there is no padding
    // between pixels.
    const Color pixels[2] = {Color(1, 2, 3, 4), Color(5, 6, 7, 8)};
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], i + 1);
}

TEST(ColorTest, ConstructorsClampAndTruncate)
{
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(300, -5, 128, 256), Color(255, 0, 128, 255));
    // 0.5 * 255 = 127.5 becomes 127, and in the next case 0.999 * 255 = 254.745 becomes 254.
    // Rounding would give 128 and 255.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, -0.2f), Color(255, 127, 0, 0));
    EXPECT_EQ(Color(0.999f, 2.0f, 0.25f, 1.0f), Color(254, 255, 63, 255));
    // A NaN channel is treated as 0 rather than an undefined conversion.
    EXPECT_EQ(Color(std::nanf(""), 1e30f, -1e30f, 1.0f), Color(0, 255, 0, 255));
}

TEST(ColorTest, NamedConstants)
{
    struct Case
    {
        Color constant;
        Color expected;
    };
    const Case cases[] = {
        {Color::Red, {255, 0, 0, 255}},     {Color::Green, {0, 255, 0, 255}},
        {Color::Blue, {0, 0, 255, 255}},    {Color::White, {255, 255, 255, 255}},
        {Color::Black, {0, 0, 0, 255}},     {Color::Cyan, {0, 255, 255, 255}},
        {Color::Yellow, {255, 255, 0, 255}}, {Color::Magenta, {255, 0, 255, 255}},
        {Color::Grey, {128, 128, 128, 255}}, {Color::Purple, {155, 0, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.constant, c.expected);
}

TEST(ColorTest, FromHSV)
{
    struct Case
    {
        float h, s, v;
        Color expected;
    };
    // The hue is split into sectors of 60 degrees. Hue 90 at saturation 0.5 lies halfway through
    // sector 1: red is 1 - 0.5 * 0.5 = 0.75, which gives 191, green is full and blue is 0.5, which
    // gives 127. Hue is not wrapped, so 360 gives magenta rather than the red of hue 0.
    const Case cases[] = {
        {0, 1, 1, {255, 0, 0, 255}},
        {120, 1, 1, {0, 255, 0, 255}},
        {240, 1, 1, {0, 0, 255, 255}},
        {200, 0, 0.5f, {127, 127, 127, 255}},
        {360, 1, 1, {255, 0, 255, 255}},   // sector 6 takes the last row
        {60, 1, 1, {255, 255, 0, 255}},
        {180, 1, 1, {0, 255, 255, 255}},
        {300, 1, 1, {255, 0, 255, 255}},
        {30, 1, 1, {255, 127, 0, 255}},
        {-30, 1, 1, {255, 0, 127, 255}},   // negative sector: last row
        {90, 0.5f, 1, {191, 255, 127, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color::fromHSV(c.h, c.s, c.v), c.expected) << "hsv " << c.h << " " << c.s << " " << c.v;

    // Non-finite hues give a colour, not undefined behaviour.
    Color::fromHSV(std::nanf(""), 1, 1);
    Color::fromHSV(INFINITY, 1, 1);
    Color::fromHSV(1e30f, 1, 1);
}

TEST(ColorTest, ClosestColorPrefersEarliestAndStopsOnExactMatch)
{
    const Color tie[] = {Color(0, 0, 0, 255), Color(20, 20, 20, 7)};
    int index = -1;
    // Both entries differ by 10 in red, green and blue, so the earlier one wins. Alpha takes no
    // part, or the second entry, with 7 against 0, would be nearer.
    EXPECT_EQ(Color::getClosestColor(Color(10, 10, 10, 0), index, tie, 2), Color(0, 0, 0, 255));
    EXPECT_EQ(index, 0);

    const Color exact[] = {Color(5, 5, 5, 1), Color(10, 10, 10, 9), Color(10, 10, 11, 0)};
    // The result is the palette entry with its own alpha of 9, not the colour asked for.
    EXPECT_EQ(Color::getClosestColor(Color(10, 10, 10, 0), index, exact, 3), Color(10, 10, 10, 9));
    EXPECT_EQ(index, 1);

    const Color far[] = {Color(255, 255, 255, 3), Color(200, 0, 0, 4)};
    EXPECT_EQ(Color::getClosestColor(Color(250, 10, 10, 255), index, far, 2), Color(200, 0, 0, 4));
    EXPECT_EQ(index, 1);

    // An empty palette returns opaque black and leaves index untouched, so the caller's old value
    // survives.
    index = 42;
    EXPECT_EQ(Color::getClosestColor(Color::Red, index, nullptr, 0), Color(0, 0, 0, 255));
    EXPECT_EQ(index, 42);
}

TEST(ColorTest, ParseFromText)
{
    EXPECT_EQ(Color::parseColorFromString("12 300 -4"), Color(12, 255, 0, 255));
    EXPECT_EQ(Color::parseColorFromStringRGBA("1 2 3 4"), Color(1, 2, 3, 4));
    EXPECT_EQ(Color::parseColorFromString("  7\t8\n9 trailing"), Color(7, 8, 9, 255));
    // Values far past the int range saturate instead of overflowing.
    EXPECT_EQ(Color::parseColorFromStringRGBA("99999999999999999999 -99999999999999999999 5 6"), Color(255, 0, 5, 6));
}

TEST(ColorTest, IncompleteTextGivesZeroChannelsAndWarns)
{
    testing::internal::CaptureStderr();
    // Missing channels read as 0, but the three-number form still sets alpha to 255; the RGBA form
    // leaves a missing alpha at 0.
    EXPECT_EQ(Color::parseColorFromString("10 20"), Color(10, 20, 0, 255));
    EXPECT_EQ(Color::parseColorFromStringRGBA("abc"), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::parseColorFromString(""), Color(0, 0, 0, 255));
    // Ends the capture begun above, so it must come after the calls whose warnings are wanted.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[Kelvane] WARN:Color::parseColorFromString: '10 20' holds 2 of 3 numbers\n"),
              std::string::npos)
        << log;
}
