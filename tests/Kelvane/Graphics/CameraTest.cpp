/*
 * Moves a Camera in fixed time steps and compares its position, size and idle state with values
 * worked out by hand, then checks its projections. The movement tests need no drawing: a movement
 * is queued, update(dt) advances it, and the update that passes its duration also removes it. The
 * projection tests first compare the recorded GL calls, then draw squares and read pixels back.
 * ScreenCoord::sScreenSize is static and feeds both zooming and the projections, so a test that
 * sets it has to put the old value back.
 */
#include <Kelvane/Graphics/Camera.h>

#include <cmath>
#include <ostream>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "GLTestFixture.h"
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>

using namespace Kelvane;
using PondleTest::GLCallCounter;

namespace
{
    // Sets the screen size the camera reads and puts the previous one back.
    class ScreenSize
    {
    public:
        // The member initialiser runs before the body, so mSaved holds the earlier size by the
        // time the static is overwritten. Declare the guard before the code that reads the screen
        // size; the destructor restores it even when an ASSERT leaves the test early.
        explicit ScreenSize(Vector2 size) : mSaved(ScreenCoord::sScreenSize) { ScreenCoord::sScreenSize = size; }
        ~ScreenSize() { ScreenCoord::sScreenSize = mSaved; }

    private:
        Vector2 mSaved;
    };

    // The shake's wave as the camera documents it, for checking accumulated offsets.
    double wave(double amplitude, int count, double c)
    {
        const double pi = 3.14159265358979323846;
        // c runs from 0.5 to 2.5 over a whole movement. For amplitude 2 and count 3, c = 1 gives 2
        // * (0 + 1) = 2 and c = 2.5 gives 2 * (-1 + 1) = 0.
        return amplitude * (std::sin(count * pi * c) + std::cos((count + 1) * pi * c));
    }
}

struct DollyCase
{
    bool linear;
    float dt;
    std::vector<float> xs; // x after each update
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as DollyCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const DollyCase& c, std::ostream* os)
{
    *os << (c.linear ? "linear" : "eased") << " in steps of " << c.dt << " s";
}

class CameraDolly : public ::testing::TestWithParam<DollyCase>
{
};

TEST_P(CameraDolly, MovesThroughItsCurveAndEndsOnTheTarget)
{
    const DollyCase& c = GetParam();
    Camera camera(Vector2(0.0f, 0.0f), Vector2(320.0f, 480.0f));
    if (c.linear)
        camera.linearDollyToPosition(Vector2(10.0f, 0.0f), 1.0f);
    else
        camera.dollyToPosition(Vector2(10.0f, 0.0f), 1.0f);
    EXPECT_TRUE(camera.isAnimating());
    for (size_t i = 0; i < c.xs.size(); ++i)
    {
        camera.update(c.dt);
        // The expected values are rounded to three decimals, hence the tolerance; the landing on
        // the target is compared exactly after the loop.
        EXPECT_NEAR(camera.getPosition().x, c.xs[i], 1e-3f) << "update " << i + 1;
        EXPECT_EQ(camera.getPosition().y, 0.0f);
    }
    // The update that passed the duration applied the target and removed the movement.
    EXPECT_EQ(camera.getPosition(), Vector2(10.0f, 0.0f));
    EXPECT_FALSE(camera.isAnimating());
    EXPECT_TRUE(camera.isIdle());
    EXPECT_EQ(camera.getMovementCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraDolly,
                         ::testing::Values(DollyCase{false, 0.25f, {1.464f, 5.0f, 8.536f, 10.0f, 10.0f}},
                                           DollyCase{true, 0.3f, {3.0f, 6.0f, 9.0f, 10.0f}}));

TEST(Camera, ZoomToWidthKeepsTheScreensAspect)
{
    ScreenSize screen(Vector2(1024.0f, 768.0f));
    Camera camera(Vector2(0.0f, 0.0f), Vector2(1024.0f, 768.0f));
    // Only a width is given; the height follows from the screen's ratio, 768 / 1024 = 0.75. Half
    // way from 1024 to 480 is 752, whose height is 564, and the final 480 gives 360.
    camera.zoomToWidth(480.0f, 0.5f);
    camera.update(0.25f);
    EXPECT_NEAR(camera.getSize().x, 752.0f, 1e-3f); // half way along the ease
    EXPECT_NEAR(camera.getSize().y, 564.0f, 1e-3f);
    camera.update(0.5f);
    EXPECT_EQ(camera.getSize(), Vector2(480.0f, 360.0f));
    EXPECT_TRUE(camera.isIdle());
}

TEST(Camera, PlacementIsRefusedWhileMovingEvenDuringAShake)
{
    Camera camera(Vector2(1.0f, 2.0f), Vector2(10.0f, 10.0f));
    camera.halfShake(3.0f, 4.0f, 1.0f);
    EXPECT_FALSE(camera.isAnimating()); // a shake alone does not count as animating
    EXPECT_FALSE(camera.isIdle());
    EXPECT_FALSE(camera.setPosition(Vector2(5.0f, 5.0f)));
    EXPECT_FALSE(camera.setSize(Vector2(1.0f, 1.0f)));
    // changePosition() is called for its effect alone, so its refusal shows only in the unchanged
    // position below.
    camera.changePosition(Vector2(1.0f, 1.0f));
    EXPECT_EQ(camera.getPosition(), Vector2(1.0f, 2.0f));
    EXPECT_EQ(camera.getSize(), Vector2(10.0f, 10.0f));

    camera.clearAnimations();
    EXPECT_TRUE(camera.setPosition(Vector2(5.0f, 5.0f)));
    camera.changePosition(Vector2(1.0f, -1.0f));
    EXPECT_EQ(camera.getPosition(), Vector2(6.0f, 4.0f));
    EXPECT_TRUE(camera.setSize(Vector2(2.0f, 3.0f)));
    EXPECT_EQ(camera.getSize(), Vector2(2.0f, 3.0f));
}

TEST(Camera, ShakeMovesVerticallyByTheChangeOfItsWave)
{
    const float amplitude = 2.0f, count = 3.0f, duration = 1.0f, dt = 0.125f;
    Camera camera(Vector2(4.0f, 10.0f), Vector2(10.0f, 10.0f));
    camera.halfShake(amplitude, count, duration);
    // The movement lasts twice the duration and starts with 0.5 s counted.
    const double length = 2.0 * duration;
    // With 0.5 s already counted, c starts at 2 * 0.5 / 2 + 0.5 = 1, where the wave is 2 and not
    // 0. The camera moves by differences from this value, so it has to be subtracted or each
    // expected y would be 2 too high.
    const double start = wave(amplitude, 3, 2.0 * 0.5 / length + 0.5);
    double elapsed = 0.5;
    bool moved = false;
    int updates = 0;
    while (!camera.isIdle())
    {
        camera.update(dt);
        elapsed += dt;
        ++updates;
        // Past the end c is held at 2.5, where the wave is 0. The last y is therefore 10 + 0 - 2 =
        // 8: a shake that runs out need not finish where it began.
        const double c = elapsed > length ? 2.5 : 2.0 * elapsed / length + 0.5;
        EXPECT_NEAR(camera.getPosition().y, 10.0 + wave(amplitude, 3, c) - start, 1e-3) << "update " << updates;
        EXPECT_EQ(camera.getPosition().x, 4.0f);
        moved = moved || std::fabs(camera.getPosition().y - 10.0f) > 0.5f;
        // Leaves the test if the shake never finishes, which would otherwise loop forever.
        ASSERT_LT(updates, 100);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(updates, 13); // 0.5 + 12 x 0.125 reaches 2 s; the next update passes it
}

TEST(Camera, EndingWithoutJumpRunsFourTimesFaster)
{
    Camera camera(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    camera.dollyToPosition(Vector2(8.0f, 0.0f), 1.0f);
    // The scale of 4 turns each 0.0625 s update into 0.25 s of movement. These steps are exact in
    // binary, so four of them add up to exactly 1 s: on the target, but not past the duration. The
    // fifth update removes the movement and brings the scale back to 1.
    camera.endAnimations(false);
    EXPECT_EQ(camera.getTimeScale(), 4.0f);
    for (int i = 0; i < 4; ++i)
        camera.update(0.0625f);
    // 0.25 s of updates cover the whole second: the camera is on its target.
    EXPECT_EQ(camera.getPosition(), Vector2(8.0f, 0.0f));
    camera.update(0.0625f);
    EXPECT_TRUE(camera.isIdle());
    EXPECT_EQ(camera.getTimeScale(), 1.0f);
}

TEST(Camera, EndingWithJumpPutsMovementsOnTheirTargets)
{
    ScreenSize screen(Vector2(320.0f, 480.0f));
    Camera camera(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    camera.dollyToPosition(Vector2(8.0f, 3.0f), 1.0f);
    camera.zoomToWidth(100.0f, 1.0f);
    camera.update(0.1f);
    camera.endAnimations(true);
    EXPECT_EQ(camera.getPosition(), Vector2(8.0f, 3.0f));
    // The height is 100 * 480 / 320 = 150, from the screen and not from the camera's former square
    // size.
    EXPECT_EQ(camera.getSize(), Vector2(100.0f, 150.0f));
    EXPECT_TRUE(camera.isIdle());

    // A linear dolly jumps as well; a later shake brings the camera back to where the shake began.
    camera.linearDollyToPosition(Vector2(-2.0f, -2.0f), 1.0f);
    camera.endAnimations(true);
    EXPECT_EQ(camera.getPosition(), Vector2(-2.0f, -2.0f));

    camera.halfShake(5.0f, 2.0f, 1.0f);
    camera.update(0.3f);
    EXPECT_NE(camera.getPosition().y, -2.0f);
    // Jumping undoes the offset the shake has built up so far, unlike letting it run to its end,
    // which can leave y changed.
    camera.endAnimations(true);
    EXPECT_EQ(camera.getPosition(), Vector2(-2.0f, -2.0f));
}

TEST(Camera, ClearingLeavesTheCameraWhereItStands)
{
    Camera camera(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    camera.linearDollyToPosition(Vector2(10.0f, 0.0f), 1.0f);
    camera.endAnimations(false);
    // At four times the speed 0.05 s counts as 0.2 s, so the linear dolly stands at x = 2 when it
    // is cleared.
    camera.update(0.05f);
    camera.clearAnimations();
    EXPECT_NEAR(camera.getPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(camera.isIdle());
    EXPECT_EQ(camera.getTimeScale(), 1.0f);
    camera.update(1.0f);
    EXPECT_NEAR(camera.getPosition().x, 2.0f, 1e-4f);
}

TEST(Camera, AZeroLengthMovementLandsAtOnce)
{
    Camera camera(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
    camera.dollyToPosition(Vector2(3.0f, 4.0f), 0.0f);
    camera.halfShake(1.0f, 2.0f, 0.0f);
    // With both the step and the duration at zero, a plain elapsed / duration would be 0 / 0. A
    // NaN position would fail the comparison below, since NaN equals nothing.
    camera.update(0.0f);
    EXPECT_EQ(camera.getPosition(), Vector2(3.0f, 4.0f));
    camera.update(0.016f);
    EXPECT_EQ(camera.getPosition(), Vector2(3.0f, 4.0f));
    EXPECT_TRUE(camera.isIdle());
}

TEST(Camera, WorldSizeToScreenSizeScalesByTheVisibleSize)
{
    ScreenSize screen(Vector2(1024.0f, 768.0f));
    Camera camera(Vector2(7.0f, 7.0f), Vector2(20.0f, 40.0f));
    // Each axis scales on its own: 10 / 20 * 1024 = 512 and 10 / 40 * 768 = 192. The camera's
    // position of (7, 7) plays no part.
    EXPECT_EQ(camera.worldSizeToScreenSize(Vector2(10.0f, 10.0f)), Vector2(512.0f, 192.0f));
    EXPECT_EQ(camera.worldSizeToScreenSize(Vector2(20.0f, 40.0f)), Vector2(1024.0f, 768.0f));
}

TEST(Camera, ProjectionsAreLoadedIntoTheProjectionMatrix)
{
    ScreenSize screen(Vector2(1024.0f, 768.0f));
    GLCallCounter counter;
    Camera camera(Vector2(10.0f, 20.0f), Vector2(40.0f, 60.0f));
    camera.updateViewport();
    camera.updateViewport(true);
    Camera::restoreViewport();
    const std::vector<std::string> expected = {
        GLCallCounter::format("MatrixMode", GL_PROJECTION), "LoadIdentity()",
        GLCallCounter::format("Orthof", -10.0f, 30.0f, -10.0f, 50.0f, 0.05f, 5.0f),
        GLCallCounter::format("MatrixMode", GL_PROJECTION), "LoadIdentity()",
        GLCallCounter::format("Orthof", -10.0f, 30.0f, 50.0f, -10.0f, 0.05f, 10.0f),
        GLCallCounter::format("MatrixMode", GL_PROJECTION), "LoadIdentity()",
        GLCallCounter::format("Orthof", 0.0f, 1024.0f, 768.0f, 0.0f, -1.0f, 1.0f)};
    // The whole list is compared, so order matters and an extra recorded call fails too. The
    // bounds are the centre plus and minus half the size: 10 - 20 to 10 + 20 and 20 - 30 to 20 +
    // 30. Flipping swaps bottom and top and moves the far plane from 5 to 10.
    EXPECT_EQ(counter.calls(), expected);
}

// The projection drawn for real: a square in the camera's lower-left world quarter must land in the matching
// quarter of the framebuffer, and on the other side when y is flipped.
class CameraProjection : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        mSavedScreen = ScreenCoord::sScreenSize;
        ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
    }
    void TearDown() override
    {
        // Replaces the camera's projection with one of the screen in pixels, y downward, and
        // leaves the modelview matrix current.
        gl().MatrixMode(GL_PROJECTION);
        gl().LoadIdentity();
        gl().Orthof(0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, -1.0f, 1.0f);
        gl().MatrixMode(GL_MODELVIEW);
        ScreenCoord::sScreenSize = mSavedScreen;
        GLTestFixture::TearDown();
    }

    // A red square from (x0, y0) to (x1, y1) at depth z, in the units of the current projection.
    void drawSquare(float x0, float y0, float x1, float y1, float z)
    {
        // The corners zigzag, as a triangle strip needs to fill the square with two triangles. GL
        // keeps only a pointer to this local array, so the draw call has to come before the
        // function returns.
        const GLfloat vertices[] = {x0, y0, z, x1, y0, z, x0, y1, z, x1, y1, z};
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(false);
        GraphicsGL::disableTextureClientState();
        GraphicsGL::disableColorClientState();
        GraphicsGL::enableVertexClientState();
        // The camera's projection calls leave GL_PROJECTION current. Without this switch the
        // LoadIdentity() below would wipe out the projection under test.
        gl().MatrixMode(GL_MODELVIEW);
        gl().LoadIdentity();
        gl().Color4f(1.0f, 0.0f, 0.0f, 1.0f);
        gl().VertexPointer(3, GL_FLOAT, 0, vertices);
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    bool isRed(int x, int y)
    {
        const Color c = pixelAt(x, y);
        return c.r == 255 && c.g == 0 && c.b == 0;
    }

    Vector2 mSavedScreen;
};

TEST_F(CameraProjection, CameraViewHasYUpwardAroundItsCentre)
{
    // 100 x 150 world units around (50, 75): one world unit is 3.2 pixels.
    Camera camera(Vector2(50.0f, 75.0f), Vector2(100.0f, 150.0f));
    camera.updateViewport();
    drawSquare(0.0f, 0.0f, 50.0f, 75.0f, -1.0f);
    EXPECT_TRUE(isRed(80, 360));   // lower left of the screen
    EXPECT_FALSE(isRed(80, 120));  // upper left
    EXPECT_FALSE(isRed(240, 360)); // lower right
    // The square covers x 0 to 160 and y 240 to 480 in pixels counted from the top. This probe
    // lies just inside its outer corner; the next two lie two pixels past its right and upper
    // edges.
    EXPECT_TRUE(isRed(2, 477));
    EXPECT_FALSE(isRed(162, 360));
    EXPECT_FALSE(isRed(80, 238));
}

TEST_F(CameraProjection, FlippedViewHasYDownwardAndReachesFurther)
{
    Camera camera(Vector2(50.0f, 75.0f), Vector2(100.0f, 150.0f));
    camera.updateViewport(true);
    drawSquare(0.0f, 0.0f, 50.0f, 75.0f, -1.0f);
    EXPECT_TRUE(isRed(80, 120));
    EXPECT_FALSE(isRed(80, 360));
    // Depth 7 lies past the upright view's far plane (5) but inside the flipped one's (10).
    clear(Color(0, 0, 0, 0));
    drawSquare(50.0f, 75.0f, 100.0f, 150.0f, -7.0f);
    EXPECT_TRUE(isRed(240, 360));
    // The square just drawn starts at pixel (160, 240), the one probed below, so its red has to be
    // removed first.
    clear(Color(0, 0, 0, 0));
    camera.updateViewport(false);
    drawSquare(0.0f, 0.0f, 100.0f, 150.0f, -7.0f);
    EXPECT_FALSE(isRed(160, 240));
}

TEST_F(CameraProjection, RestoredViewportIsTheScreenInPoints)
{
    // This view spans only -1 to 1, so the square below would be invisible if the camera's
    // projection were still loaded.
    Camera camera(Vector2(0.0f, 0.0f), Vector2(2.0f, 2.0f));
    camera.updateViewport();
    Camera::restoreViewport();
    drawSquare(10.0f, 20.0f, 30.0f, 60.0f, 0.0f);
    EXPECT_TRUE(isRed(15, 25));
    EXPECT_TRUE(isRed(29, 59));
    EXPECT_FALSE(isRed(31, 25));
    EXPECT_FALSE(isRed(15, 61));
}

TEST_F(CameraProjection, BatchGeometryIsVisibleThroughTheCameraProjections)
{
    // The batch draws flat geometry; the camera's near plane must not clip it away in either orientation.
    Camera camera(Vector2(50.0f, 75.0f), Vector2(100.0f, 150.0f));
    SpriteBatch batch;
    // The batch draws with the blend function in force, as a screen sets it up.
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (bool flipY : {false, true})
    {
        clear(Color(0, 0, 0, 0));
        camera.updateViewport(flipY);
        batch.start(SpriteBatch::BM_OPTIMAL);
        // The position (25, 37.5) appears at x = 25 * 3.2 = 80 and 37.5 * 3.2 = 120 pixels from
        // the bottom, which is y = 360, or from the top when flipped.
        batch.drawQuadColored(Vector2(25.0f, 37.5f), 0.0f, Vector2(50.0f, 75.0f), Color(255, 0, 0, 255));
        batch.flush();
        EXPECT_TRUE(isRed(80, flipY ? 120 : 360)) << "flipY " << flipY;
        EXPECT_FALSE(isRed(80, flipY ? 360 : 120)) << "flipY " << flipY;
        EXPECT_FALSE(isRed(240, 240));
    }
    // Blending is GL state that outlives the test, so it is switched off again.
    GraphicsGL::setBlending(false);
}
