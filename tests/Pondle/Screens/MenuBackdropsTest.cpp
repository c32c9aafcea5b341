// The two backdrops under the menus on the generated content: the menu backdrop's glide (its speed curve, a
// glide asked for before the layout loaded, a null direction, a restart) and the first-pass drawing.
#include <Pondle/Screens/Screen_MenuBackground.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Kelvane::Vector2;
using Pondle::Screen_MenuBackground;

namespace PondleTest
{
    class MenuBackdropsTest : public MenuScreenFixture
    {
    protected:
        Kelvane::Widget_Label* tiled(Screen_MenuBackground& backdrop) const
        {
            return dynamic_cast<Kelvane::Widget_Label*>(widgetOf(&backdrop, 10));
        }
        static Vector2 offsetOf(Kelvane::Widget_Label* label) { return Vector2(label->mUVRect.x, label->mUVRect.y); }
    };
}

using PondleTest::MenuBackdropsTest;

TEST_F(MenuBackdropsTest, GlideSpeedIsABellOrASlowingStart)
{
    const struct
    {
        float t;
        bool fullSpeedStart;
        float speed;
    } cases[] = {{1.0f, false, 0.0f}, {0.75f, false, 0.70711f}, {0.5f, false, 1.0f},
                 {0.25f, false, 0.70711f}, {0.0f, false, 0.0f}, {1.0f, true, 1.0f},
                 {0.5f, true, 0.70711f}, {0.0f, true, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Screen_MenuBackground::glideSpeed(c.t, 1.0f, c.fullSpeedStart), c.speed, 1e-4f)
            << c.t << (c.fullSpeedStart ? " full-speed start" : " bell");
}

TEST_F(MenuBackdropsTest, AGlideAskedForBeforeTheLayoutStartsWhenItLoads)
{
    Screen_MenuBackground backdrop;
    backdrop.animate(Vector2(3.0f, 4.0f), 1.0f, false);
    EXPECT_TRUE(backdrop.glidePending());
    EXPECT_NEAR(backdrop.direction().x, 0.6f, 1e-6f);
    backdrop.enter();
    EXPECT_FALSE(backdrop.glidePending());
    ASSERT_EQ(backdrop.animated().size(), 2u);
    for (const auto& entry : backdrop.animated())
        EXPECT_FLOAT_EQ(entry.second.timeLeft, 1.0f);
    Kelvane::Widget_Label* label = tiled(backdrop);
    ASSERT_NE(label, nullptr);
    const Vector2 start = offsetOf(label);
    for (int i = 0; i < 60; ++i)
        backdrop.update(1.0f / 60.0f, true);
    const Vector2 moved = offsetOf(label) - start;
    // The bell averages 2/pi of full speed over the second; the tiled texture moves at twice the speed.
    EXPECT_NEAR(moved.x, 0.6f * 2.0f * 0.6366f, 0.03f);
    EXPECT_NEAR(moved.y, 0.8f * 2.0f * 0.6366f, 0.03f);
    backdrop.update(0.5f, true);
    EXPECT_NEAR(offsetOf(label).x - start.x, moved.x, 1e-5f) << "at rest after the glide";

    // A null direction moves nothing; a new glide restarts every widget's time.
    backdrop.animate(Vector2(0.0f, 0.0f), 2.0f, true);
    const Vector2 still = offsetOf(label);
    backdrop.update(0.1f, true);
    EXPECT_FLOAT_EQ(offsetOf(label).x, still.x);
    for (const auto& entry : backdrop.animated())
        EXPECT_NEAR(entry.second.timeLeft, 1.9f, 1e-5f);
}

TEST_F(MenuBackdropsTest, MenuBackdropDrawsInTheFirstPassOnly)
{
    Kelvane::GameScreen* backdrop = push(Pondle::ST_MENU_BACKGROUND);
    clear(Kelvane::Color(0, 0, 0, 0));
    backdrop->draw(1);
    EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 0), pixelAt(10, 10)));
    backdrop->draw(0);
    EXPECT_GT(pixelAt(10, 10).a, 200) << "the tiled picture covers the screen";
}
