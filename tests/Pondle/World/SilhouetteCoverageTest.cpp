/*
 * Asks a small black and white image what shade lies under windows given in texture coordinates. A
 * window counts as dark or lit only if all the texels that filtering could read there agree; a
 * doubtful window has to come out mixed. The first test runs a table of windows over one shared
 * image, and the second checks what remains after clear() and after an assign() with too few
 * texels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <Pondle/World/SilhouetteCoverage.h>

using Kelvane::AABB;
using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::SilhouetteCoverage;

namespace
{
    // 8 x 8 texels, row 0 first: columns 0-3 black, 4-7 white, and one grey texel at column 1 of row 6. The
    // black ones are transparent: only the colour counts.
    SilhouetteCoverage halves()
    {
        // Texels are appended row by row, so the one at (x, y) has index y * 8 + x, the order in
        // which assign() receives them.
        std::vector<Color> texels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texels.push_back(x == 1 && y == 6 ? Color(128, 128, 128, 255)
                                 : x < 4          ? Color(0, 0, 0, 0)
                                                  : Color(255, 255, 255, 255));
        SilhouetteCoverage coverage;
        coverage.assign(texels, 8, 8);
        return coverage;
    }

    // Corners are in texture coordinates, where 1 is the image's full extent, so a texel of the 8
    // x 8 image is 0.125 wide.
    AABB window(float u0, float v0, float u1, float v1) { return AABB(Vector2(u0, v0), Vector2(u1, v1)); }
}

struct ShadeCase
{
    const char* name;
    AABB window;
    SilhouetteCoverage::Shade expected;
};

TEST(SilhouetteCoverageTest, AWindowIsPlainOnlyWhenEveryTexelTheFilterCanReadThereIs)
{
    const SilhouetteCoverage coverage = halves();
    // Comparisons with NaN are false, so range checks alone could let it slip through as a plain
    // window.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For the grey texel: row 6 spans v 0.75 to 0.875 and column 1 spans u 0.125 to 0.25, so the
    // window from (0.1, 0.76) to (0.2, 0.85) covers part of it.
    const ShadeCase cases[] = {
        {"inside the black half", window(0.05f, 0.05f, 0.25f, 0.45f), SilhouetteCoverage::SC_Dark},
        {"inside the white half", window(0.75f, 0.1f, 0.9f, 0.9f), SilhouetteCoverage::SC_Lit},
        {"across both halves", window(0.2f, 0.1f, 0.8f, 0.2f), SilhouetteCoverage::SC_Mixed},
        // Texel 4 starts at 0.5; at 0.35 the filter reads texels 2 and 3, and the rounding margin takes in 4.
        {"within the filter's reach of the white half", window(0.3f, 0.1f, 0.35f, 0.2f), SilhouetteCoverage::SC_Mixed},
        {"over the grey texel of row 6", window(0.1f, 0.76f, 0.2f, 0.85f), SilhouetteCoverage::SC_Mixed},
        {"beyond the edges, where the edge texels repeat", window(-3.0f, -3.0f, 0.1f, 0.1f), SilhouetteCoverage::SC_Dark},
        {"far beyond the white edge", window(1.5f, 0.0f, 9.0f, 0.5f), SilhouetteCoverage::SC_Lit},
        {"a single point", window(0.9f, 0.3f, 0.9f, 0.3f), SilhouetteCoverage::SC_Lit},
        {"not a number", window(nan, 0.1f, 0.2f, 0.2f), SilhouetteCoverage::SC_Mixed},
        {"not valid", AABB(), SilhouetteCoverage::SC_Mixed},
    };
    for (const ShadeCase& c : cases)
        EXPECT_EQ(c.expected, coverage.shadeOf(c.window)) << c.name;
}

TEST(SilhouetteCoverageTest, WithNoSilhouetteOrTooFewTexelsEveryWindowIsMixed)
{
    // Starts from a real image in which the corner window is dark, so a mixed answer shows that
    // clear() took effect.
    SilhouetteCoverage coverage = halves();
    coverage.clear();
    EXPECT_EQ(SilhouetteCoverage::SC_Mixed, coverage.shadeOf(window(0.0f, 0.0f, 0.1f, 0.1f)));
    // A 4 x 4 image needs 16 texels, and 15 must not be accepted.
    coverage.assign(std::vector<Color>(15, Color(0, 0, 0, 255)), 4, 4);
    EXPECT_EQ(SilhouetteCoverage::SC_Mixed, coverage.shadeOf(window(0.0f, 0.0f, 0.1f, 0.1f)));
    // One texel more and the same window is dark, so the refused assign() has not spoilt the
    // object.
    coverage.assign(std::vector<Color>(16, Color(0, 0, 0, 255)), 4, 4);
    EXPECT_EQ(SilhouetteCoverage::SC_Dark, coverage.shadeOf(window(0.0f, 0.0f, 0.1f, 0.1f)));
}
