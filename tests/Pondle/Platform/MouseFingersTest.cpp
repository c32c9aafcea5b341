// The mouse as fingers: one finger for the left button, two mirrored about the view's centre with the
// second-finger key, so that a mouse gesture pinches and twists as two fingers do.
#include <Pondle/Platform/Shell/MouseFingers.h>

#include <gtest/gtest.h>

#include <cmath>

using Kelvane::Vector2;
using Pondle::MouseFingers;
using Pondle::ScriptEvent;

namespace
{
    struct Expected
    {
        ScriptEvent::Kind kind;
        long long id;
        Vector2 location;
    };

    void expectTouches(const std::vector<MouseFingers::Touch>& touches, const std::vector<Expected>& expected)
    {
        ASSERT_EQ(touches.size(), expected.size());
        for (size_t i = 0; i < touches.size(); ++i)
        {
            EXPECT_EQ(touches[i].kind, expected[i].kind) << i;
            EXPECT_EQ(touches[i].id, expected[i].id) << i;
            EXPECT_EQ(touches[i].location, expected[i].location) << i;
        }
    }
}

TEST(MouseFingersTest, TheButtonAloneIsOneFingerAndMovesOnlyWhileDown)
{
    MouseFingers mouse(Vector2(320, 480));
    expectTouches(mouse.moved(Vector2(5, 5)), {});
    expectTouches(mouse.buttonDown(Vector2(10, 20), false), {{ScriptEvent::TouchDown, MouseFingers::MOUSE_FINGER, {10, 20}}});
    expectTouches(mouse.buttonDown(Vector2(11, 20), true), {}); // already down
    expectTouches(mouse.moved(Vector2(30, 40)), {{ScriptEvent::TouchMove, MouseFingers::MOUSE_FINGER, {30, 40}}});
    expectTouches(mouse.buttonUp(Vector2(31, 41)), {{ScriptEvent::TouchUp, MouseFingers::MOUSE_FINGER, {31, 41}}});
    expectTouches(mouse.buttonUp(Vector2(31, 41)), {});
    EXPECT_FALSE(mouse.isDown());
}

TEST(MouseFingersTest, WithTheKeyASecondFingerMirrorsTheMouseAboutTheCentre)
{
    MouseFingers mouse(Vector2(320, 480));
    expectTouches(mouse.buttonDown(Vector2(100, 240), true),
                  {{ScriptEvent::TouchDown, MouseFingers::MOUSE_FINGER, {100, 240}},
                   {ScriptEvent::TouchDown, MouseFingers::MIRROR_FINGER, {220, 240}}});
    // Towards the centre: the fingers close in (a pinch); around it: they turn about it (a twist).
    expectTouches(mouse.moved(Vector2(130, 240)), {{ScriptEvent::TouchMove, MouseFingers::MOUSE_FINGER, {130, 240}},
                                                   {ScriptEvent::TouchMove, MouseFingers::MIRROR_FINGER, {190, 240}}});
    const std::vector<MouseFingers::Touch> turned = mouse.moved(Vector2(160, 210));
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[1].location, Vector2(160, 270));
    expectTouches(mouse.buttonUp(Vector2(160, 210)), {{ScriptEvent::TouchUp, MouseFingers::MOUSE_FINGER, {160, 210}},
                                                      {ScriptEvent::TouchUp, MouseFingers::MIRROR_FINGER, {160, 270}}});
    // The next press without the key is one finger again.
    EXPECT_EQ(mouse.buttonDown(Vector2(1, 1), false).size(), 1u);
}
