// The game screen base: touches through its widget manager, the push buttons' sounds, and covered screens
// forgetting their fingers.
#include <Pondle/Screens/RWScreen.h>

#include <gtest/gtest.h>

#include <vector>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Vector2;
using Pondle::RWScreen;

namespace PondleTest
{
    /// A game screen with one push button at (100, 100), 80 x 40 points, that notes the sound group of every
    /// focus change and every widget event.
    class ButtonScreen : public RWScreen
    {
    public:
        ButtonScreen() : RWScreen(900)
        {
            // The pointer is kept beside the widget manager's so that tests can reach the button
            // directly.
            button = new Kelvane::Widget_PushButton(5, Vector2(100.0f, 100.0f), Vector2(80.0f, 40.0f));
            mWidgetManager->addWidget(button, 1);
        }
        void enter() override {}
        void exit() override {}
        // Tests call this through frame() after every touch, so the widgets get an update before
        // the results are checked.
        void update(float dt, bool) override { mWidgetManager->update(dt); }
        void draw(int) override {}
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override
        {
            // A negative group means that this focus change makes no sound, so `sounds` holds just
            // the audible ones, in order.
            const int group = buttonSoundGroup(widget, event);
            if (group >= 0)
                sounds.push_back(group);
        }
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*) override
        {
            // The button can report an event without valBool set; only those with it count as
            // presses.
            if (widgetId == 5 && ret.valBool)
                ++presses;
        }

        Kelvane::Widget_PushButton* button;
        std::vector<int> sounds;
        int presses = 0;
    };

    class RWScreenTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f); }
        void frame() { screen.update(0.016f, true); }

        ButtonScreen screen;
    };
}

using PondleTest::RWScreenTest;

TEST_F(RWScreenTest, OnlyEnabledPushButtonsThatFireOnReleaseSound)
{
    Kelvane::Widget_PushButton enabled(1, Vector2(0, 0), Vector2(10, 10));
    Kelvane::Widget_PushButton disabled(2, Vector2(0, 0), Vector2(10, 10));
    disabled.mEnabled = false;
    // The last argument makes this button fire on touch down, and such a button stays silent in
    // both directions.
    Kelvane::Widget_PushButton onDown(3, Vector2(0, 0), Vector2(10, 10), Kelvane::SharedPtr<Kelvane::Texture>(), true);
    Kelvane::Widget_Label label(4, Vector2(0, 0), Vector2(10, 10));
    const struct
    {
        const Kelvane::Widget* widget;
        Kelvane::FocusEvent event;
        // The expected group: 140 for going down, 141 for coming up or for the finger leaving, -1
        // for silence.
        int group;
    } cases[] = {
        {&enabled, Kelvane::FE_FINGER_DOWN, 140},  {&enabled, Kelvane::FE_FINGER_UP, 141},
        {&enabled, Kelvane::FE_FINGER_LEFT, 141},  {&enabled, Kelvane::FE_FINGER_ENTERED, -1},
        {&enabled, Kelvane::FE_FINGER_LOST, -1},   {&disabled, Kelvane::FE_FINGER_DOWN, -1},
        {&disabled, Kelvane::FE_FINGER_UP, -1},    {&onDown, Kelvane::FE_FINGER_DOWN, -1},
        {&onDown, Kelvane::FE_FINGER_UP, -1},      {&label, Kelvane::FE_FINGER_DOWN, -1},
        {nullptr, Kelvane::FE_FINGER_DOWN, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RWScreen::buttonSoundGroup(c.widget, c.event), c.group)
            << (c.widget ? c.widget->mType : 99) << " event " << c.event;
}

TEST_F(RWScreenTest, PressingAndReleasingSoundsDownThenUpAndDraggingOffSoundsUpWhenItLeaves)
{
    screen.touchDown(1, Vector2(100.0f, 100.0f));
    frame();
    screen.touchUp(1, Vector2(100.0f, 100.0f));
    frame();
    EXPECT_EQ(screen.sounds, (std::vector<int>{140, 141}));
    EXPECT_EQ(screen.presses, 1);

    screen.sounds.clear();
    screen.touchDown(2, Vector2(100.0f, 100.0f));
    frame();
    // The new position comes first, then the previous one. The finger ends far outside the button
    // while still down.
    screen.touchMoved(2, Vector2(300.0f, 400.0f), Vector2(100.0f, 100.0f));
    frame();
    // The up sound comes from the finger leaving, before any lift, which is why the lift that
    // follows must add neither a sound nor a press.
    EXPECT_EQ(screen.sounds, (std::vector<int>{140, 141}));
    screen.touchUp(2, Vector2(300.0f, 400.0f));
    frame();
    EXPECT_EQ(screen.sounds.size(), 2u) << "lifting off the button sounds nothing more";
    EXPECT_EQ(screen.presses, 1);
}

TEST_F(RWScreenTest, ACoveredScreenForgetsItsFingersSoALaterLiftReleasesNothing)
{
    screen.touchDown(1, Vector2(100.0f, 100.0f));
    frame();
    // Covering the screen between touch and lift drops finger 1, so the lift finds no press to
    // complete: the down sound stays the only one and no press is counted.
    screen.beingStacked();
    screen.touchUp(1, Vector2(100.0f, 100.0f));
    frame();
    EXPECT_EQ(screen.presses, 0);
    EXPECT_EQ(screen.sounds, std::vector<int>{140});
}
