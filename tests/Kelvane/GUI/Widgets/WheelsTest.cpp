/*
 * Drives a thumb wheel and a round knob through a WidgetManager and checks what they report, how
 * they coast and what they draw. Each fixture gives its widget to a manager whose events land in a
 * RecordingScreen. Touch calls followed by update(seconds) move the widget, and takeRets() empties
 * the event list, so a read covers just the time since the one before. Velocity and angle are also
 * set straight on the widget to start from a known state. Drawings are measured as quads queued in
 * a RecordingBatch, except the knob's disc, which is looked for among recorded GL calls.
 */
#include <Kelvane/GUI/Widgets/Widget_SlideWheel.h>
#include <Kelvane/GUI/Widgets/Widget_Spinner.h>

#include <cmath>

#include <gtest/gtest.h>

#include "GLCallCounter.h"
#include "WidgetKit.h"

using Kelvane::FingerInfo;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_SlideWheel;
using Kelvane::Widget_Spinner;
using PondleTest::NamedTexture;
using PondleTest::QueuedQuad;

// A 40 x 160 wheel at (100, 200) rolled through a manager at 10 updates a second.
class ThumbWheel : public ::testing::Test
{
protected:
    ThumbWheel() : manager(&screen, Vector2(320, 480)), wheel(new Widget_SlideWheel(1, Vector2(100, 200), Vector2(40, 160)))
    {
        manager.addWidget(wheel, 0);
    }
    // The widget comes from a bare new and is not deleted by the fixture, which leaves that to the
    // manager.
    ~ThumbWheel() override { manager.clearAndDestroyAllWidgets(); }

    // Declared before the manager, which is given its address: members are destroyed in reverse
    // order, so the screen outlives the manager.
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_SlideWheel* wheel;
};

TEST_F(ThumbWheel, HeldItFollowsTheFingerAndReportsThenCoastsSilently)
{
    wheel->setEnabled(false); // a disabled wheel still takes fingers
    manager.touchDown(1, Vector2(100, 200));
    manager.update(0.1f);
    manager.touchMoved(1, Vector2(100, 220), Vector2());
    manager.update(0.1f);
    // 20 points in 0.1 s: the velocity moves 80 % of the way to 200.
    std::vector<Kelvane::Widget::WidgetActionRet> rets = screen.takeRets();
    // One report per update. In the second, valFloat is the step's distance, 220 - 200 = 20, and
    // valFloat2 the smoothed velocity, 0 + 0.8 * 200 = 160.
    ASSERT_EQ(rets.size(), 2u);
    EXPECT_FLOAT_EQ(rets[1].valFloat, 20.0f);
    EXPECT_FLOAT_EQ(rets[1].valFloat2, 160.0f);
    // Held still, each update closes 80 % of the gap to 0.
    for (float expected : {32.0f, 6.4f, 1.28f})
    {
        manager.update(0.1f);
        EXPECT_NEAR(screen.takeRets().at(0).valFloat2, expected, 1e-4f);
    }

    // Released at 200 points per second it coasts, one factor of 0.95 per update, and reports nothing.
    wheel->mVelocity = 200.0f;
    manager.touchUp(1, Vector2(100, 220));
    float position = wheel->mWheelPos;
    for (float expected : {190.0f, 180.5f, 171.475f})
    {
        manager.update(0.1f);
        // The velocity is damped before it moves the wheel: the first step adds 190 * 0.1 = 19,
        // not 200 * 0.1 = 20.
        position += expected * 0.1f;
        EXPECT_NEAR(wheel->mVelocity, expected, 1e-3f);
        EXPECT_NEAR(wheel->mWheelPos, position, 1e-3f);
    }
    // The held updates were already taken from the list, so anything in it now would come from the
    // release or the coasting.
    EXPECT_TRUE(screen.takeRets().empty());
}

TEST_F(ThumbWheel, AFingerLeavingIsReleasedAfterItsLastStepAndASecondIsRefused)
{
    manager.mAllowMultipleFingers = true;
    manager.touchDown(1, Vector2(100, 200));
    manager.update(0.1f);
    FingerInfo other{FingerInfo::FS_NEW, Vector2(100, 210), Vector2(100, 210), nullptr};
    // Asked of the wheel directly, so the refusal is its own: finger 1 still holds it.
    EXPECT_FALSE(wheel->acceptNewFingerDown(2, &other));
    manager.touchMoved(1, Vector2(200, 230), Vector2()); // out of the box, 30 down
    manager.update(0.1f);
    EXPECT_EQ(wheel->mFinger, nullptr);
    // The step that carries the finger out still counts in full, 230 - 200 = 30, before the wheel
    // lets go.
    EXPECT_FLOAT_EQ(wheel->mWheelPos, 30.0f);
    EXPECT_TRUE(wheel->acceptNewFingerEntered(3, &other));
}

TEST_F(ThumbWheel, FlatAndDrumDrawings)
{
    wheel->mTexture = SharedPtr<Texture>(new NamedTexture(3));
    wheel->mWheelPos = 0.25f;
    wheel->mUVScale = Vector2(1, 2);
    wheel->setPadding(4, 4, 0, 0);
    wheel->mWarp = false;
    PondleTest::RecordingBatch flat;
    wheel->draw(&flat);
    const QueuedQuad quad = PondleTest::queuedQuads(flat, 3).at(0);
    // The left and right padding come off the width: 40 - 4 - 4 = 32.
    EXPECT_NEAR(quad.width(), 32.0f, 1e-4f);
    // The wheel position of 0.25 shifts the texture, and the V scale of 2 sets how much of it
    // shows: 0.25 to 2.25.
    EXPECT_NEAR(quad.minV, 0.25f, 1e-5f);
    EXPECT_NEAR(quad.maxV, 2.25f, 1e-5f);

    wheel->mWarp = true;
    PondleTest::RecordingBatch drum;
    wheel->draw(&drum);
    const std::vector<QueuedQuad> strips = PondleTest::queuedQuads(drum, 3);
    ASSERT_EQ(strips.size(), 16u);
    float total = 0.0f;
    for (const QueuedQuad& strip : strips)
        total += strip.height();
    // Heights adding up to 160 and, below, outer edges 160 apart together show that the strips
    // tile the box; either check alone would miss a gap or an overlap.
    EXPECT_NEAR(total, 160.0f, 1e-3f);
    float top = 1e9f;
    float bottom = -1e9f;
    for (const QueuedQuad& strip : strips)
    {
        top = std::min(top, strip.minY);
        bottom = std::max(bottom, strip.maxY);
    }
    EXPECT_NEAR(top, 120.0f, 1e-3f) << "the drum covers the box";
    EXPECT_NEAR(bottom, 280.0f, 1e-3f);
    EXPECT_NEAR(strips[0].height(), strips[15].height(), 1e-3f);
    EXPECT_LT(strips[0].height(), strips[7].height() / 4) << "thin at the edges, tall in the middle";
    // The strips differ in height but take equal shares of the texture, 2 / 16 = 0.125, and that
    // is what makes the flat image look curved.
    EXPECT_NEAR(strips[1].maxV - strips[1].minV, 2.0f / 16, 1e-5f);
}

// A 100 x 100 knob at (160, 240).
class Knob : public ::testing::Test
{
protected:
    Knob() : manager(&screen, Vector2(320, 480)), knob(new Widget_Spinner(1, Vector2(160, 240), Vector2(100, 100)))
    {
        manager.addWidget(knob, 0);
    }
    ~Knob() override { manager.clearAndDestroyAllWidgets(); }

    // A finger at `degrees` on a circle of radius 40 about the centre (0 to the right, 90 downward on screen).
    static Vector2 around(float degrees)
    {
        // Degrees to radians, pi / 180.
        const float a = degrees * 0.017453292f;
        return Vector2(160 + 40 * std::cos(a), 240 + 40 * std::sin(a));
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_Spinner* knob;
};

TEST_F(Knob, OnlyFingersInsideTheCircleAreTaken)
{
    // 45 off the centre both ways is about 63.6 away, beyond the radius of 50, though the box
    // reaches to (210, 290).
    FingerInfo corner{FingerInfo::FS_NEW, Vector2(205, 285), Vector2(205, 285), nullptr};
    EXPECT_FALSE(knob->acceptNewFingerDown(1, &corner)) << "inside the box, outside the circle";
    // Exactly 50 from the centre: the rim itself belongs to the knob.
    FingerInfo rim{FingerInfo::FS_NEW, Vector2(210, 240), Vector2(210, 240), nullptr};
    EXPECT_TRUE(knob->acceptNewFingerDown(2, &rim));
    EXPECT_FALSE(knob->acceptNewFingerEntered(3, &rim)) << "one finger at a time";
}

TEST_F(Knob, TurnsCountTheFingersAngleUpToAQuarterTurnAStep)
{
    struct Case
    {
        std::vector<float> path;
        float turned;
    };
    const Case cases[] = {
        {{0, 22.5f, 45, 67.5f, 90}, 90},      // clockwise on screen: positive
        {{0, -22.5f, -45, -67.5f, -90}, -90}, // counter-clockwise: negative
        {{0, 120}, 90},                       // one step of 120 counts as 90
    };
    for (const Case& c : cases)
    {
        // Only the angle is reset between cases; the finger is released at the end of each,
        // because the knob holds one at a time.
        knob->mAngle = 0.0f;
        manager.touchDown(1, around(c.path[0]));
        manager.update(0.1f);
        for (std::size_t i = 1; i < c.path.size(); ++i)
        {
            manager.touchMoved(1, around(c.path[i]), Vector2());
            manager.update(0.1f);
        }
        EXPECT_NEAR(knob->mAngle, c.turned, 1e-2f) << c.path.size();
        // valFloat carries the whole angle turned, not the last step: in the first case that step
        // is 22.5 and the report says 90.
        EXPECT_NEAR(screen.takeRets().back().valFloat, c.turned, 1e-2f);
        manager.touchUp(1, around(c.path.back()));
        manager.update(0.1f);
    }
}

TEST_F(Knob, ReleasedItCoastsAndTheImageTurnsWithIt)
{
    knob->setTexture(SharedPtr<Texture>(new NamedTexture(4)));
    knob->mAngularVelocity = 180.0f;
    for (float expected : {171.0f, 162.45f})
    {
        // The factor of 0.95 applies per update whatever its length: half a second gives 180 *
        // 0.95 = 171, the same loss a tenth would.
        manager.update(0.5f);
        EXPECT_NEAR(knob->mAngularVelocity, expected, 1e-3f);
    }
    EXPECT_TRUE(screen.takeRets().empty());
    const auto firstCorner = [&](float degrees) {
        knob->mAngle = degrees;
        PondleTest::RecordingBatch batch;
        knob->draw(&batch);
        const auto& v = batch.getLayers().begin()->second.at(0)->vertices[0];
        return Vector2(v.x - 160.0f, v.y - 240.0f);
    };
    // A quarter turn of the knob turns each corner of its image a quarter turn about the centre.
    const Vector2 upright = firstCorner(0.0f);
    const Vector2 turned = firstCorner(90.0f);
    // With y pointing down, (x, y) becomes (-y, x) in a clockwise quarter turn, so a corner at
    // (-50, -50) lands on (50, -50).
    EXPECT_NEAR(turned.x, -upright.y, 1e-3f);
    EXPECT_NEAR(turned.y, upright.x, 1e-3f);
    PondleTest::RecordingBatch batch;

    // While held a disc covers it, drawn after the knob has been flushed.
    manager.touchDown(1, Vector2(160, 250));
    manager.update(0.1f);
    PondleTest::GLCallCounter gl;
    knob->draw(&batch);
    const std::vector<std::string> calls = gl.calls();
    const auto quad = std::find(calls.begin(), calls.end(), "DrawArrays(5, 0, 6)");
    const auto disc = std::find(calls.begin(), calls.end(), "Scalef(48, 48, 1)");
    ASSERT_NE(quad, calls.end());
    // Needed before the comparison: a disc that was never drawn would be end(), which lies after
    // the quad and would pass.
    ASSERT_NE(disc, calls.end());
    EXPECT_LT(quad, disc);
    batch.flush();
}
