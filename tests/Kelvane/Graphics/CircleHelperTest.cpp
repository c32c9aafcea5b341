#include <Kelvane/Graphics/CircleHelper.h>

#include <cmath>
#include <thread>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/SpriteBatch.h>

using Kelvane::CircleHelper;
using Kelvane::Color;
using Kelvane::GraphicsGL;
using Kelvane::Vector2;
using PondleTest::GLCallCounter;

TEST(CircleHelper, SweepDecidesTheTrianglesDrawn)
{
    struct Case
    {
        float sweep;
        int triangles;
    };
    const Case cases[] = {{90, 9}, {100, 9}, {360, 32}, {400, 32}, {0, 1}, {-10, 1}, {348.75f, 32}};
    GLCallCounter counter;
    std::thread([&] {
        for (const Case& c : cases)
        {
            counter.clear();
            CircleHelper::drawFilledCircleSegment(Vector2(0, 0), 0.0f, 1.0f, c.sweep, true, Color::White);
            EXPECT_EQ(counter.countExactly(GLCallCounter::format("DrawArrays", GL_TRIANGLES, 0, 3 * c.triangles)), 1)
                << "sweep " << c.sweep;
        }
    }).join();
}

TEST(CircleHelper, TheLastTriangleEndsAtTheSweep)
{
    GLCallCounter counter;
    std::thread([&] {
        // 90 degrees: the ninth triangle is moved onto its start, so it has no area.
        CircleHelper::drawFilledCircleSegment(Vector2(0, 0), 0.0f, 1.0f, 90.0f, true, Color::Red);
        EXPECT_NEAR(CircleHelper::mVerts[8 * 3 + 2].x, -1.0f, 1e-6f);
        EXPECT_NEAR(CircleHelper::mVerts[8 * 3 + 2].y, 0.0f, 1e-6f);
        EXPECT_NEAR(CircleHelper::mVerts[8 * 3 + 1].x, CircleHelper::mVerts[8 * 3 + 2].x, 1e-6f);
        // 100 degrees: it ends exactly at 100.
        CircleHelper::drawFilledCircleSegment(Vector2(0, 0), 0.0f, 1.0f, 100.0f, false, Color::Red);
        const float a = 100.0f * 3.14159265f / 180.0f;
        EXPECT_NEAR(CircleHelper::mVerts[8 * 3 + 2].x, -std::sin(a), 1e-6f);
        EXPECT_NEAR(CircleHelper::mVerts[8 * 3 + 2].y, std::cos(a), 1e-6f);
        EXPECT_EQ(CircleHelper::mVertColors[95], Color::Red);
        // Without keepY the segment is mirrored in y.
        EXPECT_EQ(counter.countExactly(GLCallCounter::format("Scalef", 1.0f, -1.0f, 1.0f)), 1);
        EXPECT_EQ(counter.countExactly(GLCallCounter::format("Scalef", 1.0f, 1.0f, 1.0f)), 1);
    }).join();
}

class CircleHelperDrawing : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
        Kelvane::SpriteBatch().setDefaultProjectionMatrix(); // y downward, near plane in front of z = 0
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
};

TEST_F(CircleHelperDrawing, AQuarterSegmentFillsItsQuadrantOnly)
{
    const Color none(0, 0, 0, 0);
    // Unit (0, 1) is below the centre on this y-down screen; a quarter turn reaches (-1, 0), to the left.
    CircleHelper::drawFilledCircleSegment(Vector2(100, 100), 0.0f, 50.0f, 90.0f, true, Color::Green);
    EXPECT_EQ(pixelAt(80, 120), Color::Green);
    EXPECT_EQ(pixelAt(120, 120), none);
    EXPECT_EQ(pixelAt(80, 80), none);
    EXPECT_EQ(pixelAt(120, 80), none);
    // Mirrored in y: the quadrant above and to the left.
    CircleHelper::drawFilledCircleSegment(Vector2(220, 100), 0.0f, 50.0f, 90.0f, false, Color::Blue);
    EXPECT_EQ(pixelAt(200, 80), Color::Blue);
    EXPECT_EQ(pixelAt(200, 120), none);
    // A whole disc, and nothing past its radius.
    CircleHelper::drawFilledCircleSegment(Vector2(160, 300), 0.0f, 50.0f, 360.0f, true, Color::Red);
    EXPECT_EQ(pixelAt(160 + 35, 300 + 34), Color::Red);
    EXPECT_EQ(pixelAt(160 - 35, 300 - 34), Color::Red);
    EXPECT_EQ(pixelAt(160 + 38, 300 + 38), none);
}
