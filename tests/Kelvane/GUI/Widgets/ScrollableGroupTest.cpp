/*
 * Scrolls a list taller than its viewport and checks the limits, how a drag takes the finger from
 * a button inside, the resistance past the ends, the spring back and the coasting. It all turns on
 * mOffset, the shift of the list from its resting place: drags, snaps and velocity change it, and
 * an update places the list by it. Touches go through the manager where viewport and button
 * compete for a finger, and are handed to the viewport as ready-made records where the arithmetic
 * alone matters.
 */
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "WidgetKit.h"
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>

using Kelvane::FingerInfo;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_Group;
using Kelvane::Widget_PushButton;
using Kelvane::Widget_ScrollableGroup;

// On a 768 x 1024 screen: a viewport of 768 x 400 at (384, 512) over a vertical list 768 x 1000 (scroll limits
// +-300 in y), holding a button (id 3, priority 5) at the viewport's centre.
class ScrollableGroupDrag : public ::testing::Test
{
protected:
    ScrollableGroupDrag()
        : screenSize(Vector2(768, 1024)), manager(&screen, Vector2(768, 1024)),
          viewport(new Widget_ScrollableGroup(1, Vector2(384, 512), Vector2(768, 400))),
          list(new Widget_Group(2, Vector2(384, 512), Vector2(768, 1000))),
          button(new Widget_PushButton(3, Vector2(384, 512), Vector2(200, 60)))
    {
        manager.addWidget(list, 0);
        manager.addWidget(button, 5);
        manager.addWidget(viewport, 1);
        // The button belongs to the manager, which offers it fingers, and also to the list, where
        // the viewport finds it by its id.
        list->addWidget(button);
        viewport->setGroup(list);
        viewport->setDirectionMask(Vector2(0, 1));
    }
    ~ScrollableGroupDrag() override { manager.clearAndDestroyAllWidgets(); }

    void frame() { manager.update(1.0f / 60.0f); }

    // A record the viewport can be handed directly, moved from `from` to `to` this frame.
    static FingerInfo moved(Vector2 from, Vector2 to) { return FingerInfo{FingerInfo::FS_MOVED, to, from, nullptr}; }

    PondleTest::ScreenSizeScope screenSize;
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_ScrollableGroup* viewport;
    Widget_Group* list;
    Widget_PushButton* button;
};

TEST_F(ScrollableGroupDrag, LimitsAndSnaps)
{
    // Half of what does not fit: (1000 - 400) / 2 = 300 in y, and nothing in x, where list and
    // viewport are both 768 wide.
    EXPECT_EQ(viewport->mMaxOffset, Vector2(0, 300));
    EXPECT_EQ(viewport->mMinOffset, Vector2(0, -300));
    viewport->snapTo(Vector2(0, -1));
    EXPECT_EQ(viewport->mOffset, Vector2(0, 300)); // the top of the list shows
    viewport->snapTo(Vector2(5, 1));
    EXPECT_EQ(viewport->mOffset, Vector2(0, -300)); // the mask holds x
    Widget_PushButton* low = new Widget_PushButton(4, Vector2(384, 812), Vector2(10, 10));
    manager.addWidget(low, 5);
    list->addWidget(low);
    // With a number, snapTo() looks for a widget in the group and brings it to the centre. Widget
    // 4 lies 300 below the centre, so the offset is -300; widget 3 is at the centre already and
    // gives 0. An unknown id is logged and leaves the offset as it is.
    viewport->snapTo(4);
    EXPECT_EQ(viewport->mOffset, Vector2(0, -300));
    viewport->snapTo(3);
    EXPECT_EQ(viewport->mOffset, Vector2(0, 0));
    const std::string log = PondleTest::loggedDuring([&] { viewport->snapTo(99); });
    EXPECT_NE(log.find("no widget 99"), std::string::npos);
    EXPECT_EQ(viewport->mOffset, Vector2(0, 0));

    // A group smaller than the viewport never scrolls.
    Widget_Group small(9, Vector2(384, 512), Vector2(100, 100));
    viewport->setGroup(&small);
    viewport->snapTo(Vector2(-1, -1));
    EXPECT_EQ(viewport->mOffset, Vector2(0, 0));
    // The small group lives on the stack, so the list is put back before that group goes out of
    // scope.
    viewport->setGroup(list);
}

TEST_F(ScrollableGroupDrag, TheDragThresholdOnBothSidesAndTheButtonLosesTheFinger)
{
    EXPECT_NEAR(viewport->mDragThreshold, 19.9999995f, 1e-5f);
    // The button gets the finger on the way down, while the viewport remembers where it landed in
    // case a drag follows.
    manager.touchDown(1, Vector2(384, 500));
    frame();
    ASSERT_EQ(button->mFingerId, 1);
    manager.touchMoved(1, Vector2(384, 519.5f), Vector2());
    frame();
    EXPECT_EQ(button->mFingerId, 1); // approximately 19.88 away: not yet a drag
    manager.touchMoved(1, Vector2(384, 519.6f), Vector2());
    frame();
    EXPECT_EQ(button->mFingerId, -1); // approximately 20.005: the viewport took it
    EXPECT_FALSE(button->mHighlighted);
    EXPECT_NE(viewport->mFinger, nullptr);
    // Once taken, the finger moves the list one to one: 559.6 - 519.6 = 40. The previous position
    // passed in is zero and does not enter into it.
    manager.touchMoved(1, Vector2(384, 559.6f), Vector2());
    frame();
    EXPECT_NEAR(viewport->mOffset.y, 40.0f, 1e-3f);
    // The list is placed one update after the offset has changed: 512 + 40 = 552.
    frame();
    EXPECT_NEAR(list->getLocalPosition2D().y, 552.0f, 1e-3f);
    manager.touchUp(1, Vector2());
    EXPECT_EQ(screen.takeEvents(), std::vector<std::string>{}); // the button never fired
}

TEST_F(ScrollableGroupDrag, ATapOnAButtonInsideLeavesTheViewportReadyToScroll)
{
    manager.touchDown(1, Vector2(384, 540));
    manager.touchUp(1, Vector2(384, 540));
    frame();
    EXPECT_EQ(screen.takeEvents(), std::vector<std::string>{"event:3:1"});
    EXPECT_EQ(viewport->mFingerId, -1);

    // The next drag is measured from its own down point, 30 points above the tap.
    manager.touchDown(2, Vector2(384, 510));
    frame();
    manager.touchMoved(2, Vector2(384, 535), Vector2());
    frame();
    EXPECT_NE(viewport->mFinger, nullptr);
    EXPECT_EQ(button->mFingerId, -1);
}

TEST_F(ScrollableGroupDrag, PastALimitTheContentFollowsAtHalfSpeedUpTo200Points)
{
    FingerInfo start = moved(Vector2(0, 0), Vector2(0, 100));
    ASSERT_TRUE(viewport->acceptNewFingerEntered(7, &start));
    struct Step
    {
        float offsetBefore;
        float delta;
        float offsetAfter;
    };
    // What counts is where the full move would end. 290 + 20 is 10 past the limit of 300, so half
    // is applied and gives 300; 450 + 60 would be 210 past, more than the 200 allowed, so nothing
    // is applied. The negative side mirrors this.
    const Step steps[] = {
        {200, 50, 250},  // inside: in full
        {290, 20, 300},  // would end 10 past: half of it
        {300, -10, 290}, // back inside: in full
        {400, 80, 440},  // 180 past at the end: half
        {450, 60, 450},  // would end 210 past: ignored
        {-280, -40, -300},
        {-300, -210, -300},
    };
    for (const Step& step : steps)
    {
        viewport->mOffset = Vector2(0, step.offsetBefore);
        // The 5 in x must have no effect, because the direction mask lets the list move in y
        // alone.
        FingerInfo finger = moved(Vector2(0, 0), Vector2(5, step.delta));
        viewport->releaseFingerMoved(7, &finger);
        EXPECT_FLOAT_EQ(viewport->mOffset.y, step.offsetAfter) << step.offsetBefore << " + " << step.delta;
        EXPECT_FLOAT_EQ(viewport->mOffset.x, 0.0f);
    }
}

TEST_F(ScrollableGroupDrag, SpringBackHalvesTheGapAndLands)
{
    viewport->mOffset = Vector2(0, 310);
    // The gap beyond 300 goes from 10 to 5 to 2.5. The next half would leave 1.25, which is close
    // enough to land on the limit, and there it stays.
    const float expected[] = {305, 302.5f, 300, 300};
    for (float value : expected)
    {
        frame();
        EXPECT_FLOAT_EQ(viewport->mOffset.y, value);
    }
}

TEST_F(ScrollableGroupDrag, CoastingDecaysPerUpdate)
{
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f})
    {
        viewport->mOffset = Vector2(0, -200);
        viewport->mVelocity = Vector2(0, 100);
        for (int i = 0; i < 400; ++i)
            manager.update(dt);
        // The factor 9 is the sum 0.9 + 0.81 + 0.729 and so on, a velocity that keeps nine tenths
        // of itself at each update. The decay ignores the length of the step, so the way grows
        // with dt: 15 points at 1/60 s, 30 at 1/30 s.
        EXPECT_NEAR(viewport->mOffset.y, -200.0f + 9.0f * dt * 100.0f, 1e-3f) << dt;
    }
}

TEST_F(ScrollableGroupDrag, TheGroupIsPlacedFromTheConstructorPositionAndADisabledViewportTakesNothing)
{
    // Moving the viewport does not move the resting place of the list: it is still (384, 512), and
    // the offset of 100 makes it 612.
    viewport->setLocalPosition2D(Vector2(0, 0));
    viewport->mOffset = Vector2(0, 100);
    frame();
    EXPECT_EQ(list->getLocalPosition2D(), Vector2(384, 612));

    viewport->setEnabled(false);
    // A move of 300 is far past the drag threshold, so the disabled state alone is the reason for
    // the refusal.
    FingerInfo finger = moved(Vector2(0, 0), Vector2(0, 300));
    EXPECT_FALSE(viewport->acceptNewFingerDown(3, &finger));
    EXPECT_EQ(viewport->mFingerId, -1);
    EXPECT_FALSE(viewport->acceptNewFingerEntered(3, &finger));
}
