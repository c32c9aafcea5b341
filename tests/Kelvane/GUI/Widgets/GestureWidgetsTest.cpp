/*
 * Plays touches into a canvas and a pair of classic controls through a real WidgetManager and
 * checks what they report to a recording screen. Touch calls come first, then one manager update,
 * and only then are the reports read. The canvas tests turn each report into four numbers: a kind,
 * a finger id and two values whose meaning depends on the kind. The controls test reads only the
 * two float values, a side and a change in finger distance. Reading takes the reports off the
 * screen, so each comparison sees just what came since the last read.
 */
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_ClassicControls.h>

#include <gtest/gtest.h>

#include "WidgetKit.h"
#include <Kelvane/Core/PropertyList.h>

using Kelvane::FingerInfo;
using Kelvane::Vector2;
using Kelvane::Widget;
using Kelvane::WidgetManager;
using Kelvane::Widget_Canvas;
using Kelvane::Widget_ClassicControls;

namespace
{
    // One reported event: kind, finger id and the two values.
    struct Gesture
    {
        int64_t kind;
        int64_t finger;
        float x;
        float y;
        // Exact float comparison works here because the expected coordinates and distances are
        // whole numbers, which a float holds without rounding.
        bool operator==(const Gesture& o) const { return kind == o.kind && finger == o.finger && x == o.x && y == o.y; }
    };

    // Has to sit in the same namespace as Gesture: gtest finds it by argument-dependent lookup and
    // prints readable values when a comparison fails.
    std::ostream& operator<<(std::ostream& out, const Gesture& g)
    {
        return out << "{" << g.kind << ", " << g.finger << ", " << g.x << ", " << g.y << "}";
    }

    std::vector<Gesture> gestures(PondleTest::RecordingScreen& screen)
    {
        std::vector<Gesture> out;
        for (const Widget::WidgetActionRet& ret : screen.takeRets())
            out.push_back(Gesture{ret.valInt, ret.valInt2, ret.valFloat, ret.valFloat2});
        return out;
    }
}

// A canvas over the whole 320 x 480 screen.
class CanvasGestures : public ::testing::Test
{
protected:
    // A widget's position is its centre, so (160, 240) with the full screen size covers x from 0
    // to 320 and y from 0 to 480.
    CanvasGestures() : manager(&screen, Vector2(320, 480)), canvas(new Widget_Canvas(1, Vector2(160, 240), Vector2(320, 480)))
    {
        // The pinch test holds two fingers at once.
        manager.mAllowMultipleFingers = true;
        manager.addWidget(canvas, 0);
    }
    ~CanvasGestures() override { manager.clearAndDestroyAllWidgets(); }

    // One update of 1/60 s; what was reported.
    std::vector<Gesture> step()
    {
        manager.update(1.0f / 60.0f);
        return gestures(screen);
    }

    // Declared before the manager, which is built with its address; members are destroyed in
    // reverse order, so the screen also outlives the manager.
    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_Canvas* canvas;
};

TEST_F(CanvasGestures, OneFingerGivesDownDragTapAndDragEnd)
{
    // A finger that goes down and up in place taps.
    manager.touchDown(7, Vector2(100, 100));
    // Kind 1 is a finger going down, with its position. Kind 2 is a drag, with the movement since
    // the previous report. Kinds 3 and 4 are a tap and the end of a drag, both with the final
    // position.
    EXPECT_EQ(step(), (std::vector<Gesture>{{1, 7, 100, 100}}));
    EXPECT_EQ(step(), (std::vector<Gesture>{{2, 7, 0, 0}})) << "held still, it still drags by nothing";
    manager.touchUp(7, Vector2(100, 100));
    EXPECT_EQ(step(), (std::vector<Gesture>{{3, 7, 100, 100}}));
    EXPECT_TRUE(step().empty());

    // One that travels 12 points drags and ends the drag.
    manager.touchDown(8, Vector2(100, 100));
    step();
    manager.touchMoved(8, Vector2(106, 100), Vector2());
    EXPECT_EQ(step(), (std::vector<Gesture>{{2, 8, 6, 0}}));
    manager.touchMoved(8, Vector2(112, 100), Vector2());
    // The second drag report is again 6, not 12: each one counts from the previous update, not
    // from where the finger went down.
    EXPECT_EQ(step(), (std::vector<Gesture>{{2, 8, 6, 0}}));
    manager.touchUp(8, Vector2(112, 100));
    // For tap or drag the whole way from (100, 100) counts. Twelve points are too far under the
    // default settings, so the lift gives kind 4 instead of 3.
    EXPECT_EQ(step(), (std::vector<Gesture>{{4, 8, 112, 100}}));

    // Leaving the canvas ends the drag where the finger left.
    manager.touchDown(9, Vector2(100, 100));
    step();
    manager.touchMoved(9, Vector2(100, 500), Vector2());
    EXPECT_EQ(step(), (std::vector<Gesture>{{4, 9, 100, 500}}));
    // No touchUp was sent for finger 9; the canvas has to drop its pointer as soon as the finger
    // leaves.
    EXPECT_EQ(canvas->mFinger, nullptr);
}

TEST_F(CanvasGestures, ALongPressIsNoTap)
{
    manager.touchDown(1, Vector2(50, 50));
    for (int i = 0; i < 20; ++i) // a third of a second
        step();
    manager.touchUp(1, Vector2(50, 50));
    // The finger never moved, so only the time held, 20 updates of 1/60 s, can turn the tap into a
    // drag end.
    EXPECT_EQ(step(), (std::vector<Gesture>{{4, 1, 50, 50}}));
}

TEST_F(CanvasGestures, TwoFingersPinchAndTheSecondTakesOver)
{
    manager.touchDown(1, Vector2(100, 200));
    step();
    manager.touchDown(2, Vector2(200, 200));
    // The second finger's down carries the primary id and the second finger's position.
    EXPECT_EQ(step(), (std::vector<Gesture>{{1, 1, 200, 200}}));
    // Both fingers move before a single update, so the two moves of 10 points arrive as one pinch
    // report of 20.
    manager.touchMoved(1, Vector2(90, 200), Vector2());
    manager.touchMoved(2, Vector2(210, 200), Vector2());
    EXPECT_EQ(step(), (std::vector<Gesture>{{5, 1, 20, 0}})) << "100 apart became 120 apart";
    EXPECT_EQ(step(), (std::vector<Gesture>{{5, 1, 0, 0}}));

    // Lifting the first 30 points from where the second went down reports nothing; the second is primary now.
    manager.touchMoved(1, Vector2(230, 200), Vector2());
    step();
    manager.touchUp(1, Vector2(230, 200));
    // Also empties the screen, so the next comparison sees only what the remaining finger causes.
    step();
    EXPECT_EQ(canvas->mFingerId, 2);
    EXPECT_EQ(canvas->mSecondFinger, nullptr);
    manager.touchMoved(2, Vector2(215, 200), Vector2());
    // The drag continues from finger 2's last place: 210 to 215 gives 5, now under its own id.
    EXPECT_EQ(step(), (std::vector<Gesture>{{2, 2, 5, 0}}));

    // A third finger is refused while two are held.
    manager.touchDown(3, Vector2(10, 10));
    step();
    // Built by hand and offered straight to the canvas, so the answer comes from the widget itself
    // and not from the manager's routing. Fingers 2 and 3 are the two held.
    FingerInfo third{FingerInfo::FS_NEW, Vector2(1, 1), Vector2(1, 1), nullptr};
    EXPECT_FALSE(canvas->acceptNewFingerDown(4, &third));
}

TEST_F(CanvasGestures, SettingsComeFromProperties)
{
    Kelvane::PropertyList properties;
    properties.setValueForKey("TapDuration", Kelvane::Property(0.5f));
    properties.setValueForKey("TapThreshold", Kelvane::Property(30.0f));
    properties.setValueForKey("AcceptsEntered", Kelvane::Property(0));
    canvas->setProperties(properties);
    EXPECT_FLOAT_EQ(canvas->mTapDuration, 0.5f);
    EXPECT_FLOAT_EQ(canvas->mTapThreshold, 30.0f);
    // FS_MOVED stands for a finger that slides in from elsewhere, as opposed to FS_NEW for one
    // that goes down on the widget.
    FingerInfo finger{FingerInfo::FS_MOVED, Vector2(1, 1), Vector2(1, 1), nullptr};
    EXPECT_FALSE(canvas->acceptNewFingerEntered(1, &finger));
    // 20 points of travel is a tap now.
    manager.touchDown(1, Vector2(100, 100));
    step();
    manager.touchMoved(1, Vector2(120, 100), Vector2());
    step();
    manager.touchUp(1, Vector2(120, 100));
    EXPECT_EQ(step(), (std::vector<Gesture>{{3, 1, 120, 100}}));
}

TEST(ClassicControls, SideFollowsTheOrientationAndSpreadIsReportedEveryUpdate)
{
    PondleTest::RecordingScreen screen;
    WidgetManager manager(&screen, Vector2(320, 480));
    manager.mAllowMultipleFingers = true;
    Widget_ClassicControls* controls = new Widget_ClassicControls(1, Vector2(160, 240), Vector2(320, 480));
    manager.addWidget(controls, 0);
    EXPECT_FALSE(controls->mAllowCustomize);

    manager.update(0.016f);
    // An ASSERT, because the next lines index the first report and must not run on an empty list.
    ASSERT_EQ(screen.mRets.size(), 1u) << "it reports without a finger too";
    EXPECT_EQ(screen.mRets[0].valFloat, 0.0f);
    EXPECT_EQ(screen.mRets[0].valFloat2, 0.0f);

    struct Case
    {
        Kelvane::WidgetOrientation orientation;
        Vector2 finger;
        float side;
    };
    // The screen centre is (160, 240). Upright, x decides: 100 gives -1, 200 gives 1, and 160
    // itself still counts as -1. Upside down the sign flips. In landscape y decides instead: 300
    // lies past 240, which is 1 one way up and -1 the other.
    const Case cases[] = {
        {Kelvane::WO_PORTRAIT, Vector2(100, 240), -1}, {Kelvane::WO_PORTRAIT, Vector2(200, 240), 1},
        {Kelvane::WO_PORTRAIT, Vector2(160, 100), -1}, // exactly on the centre line
        {Kelvane::WO_PORTRAIT_DOWN, Vector2(200, 240), -1}, {Kelvane::WO_LANDSCAPE_UP, Vector2(160, 300), 1},
        {Kelvane::WO_LANDSCAPE_DOWN, Vector2(160, 300), -1},
    };
    for (const Case& c : cases)
    {
        controls->mOrientation = c.orientation;
        manager.touchDown(1, c.finger);
        manager.update(0.016f);
        // In the first round the list still holds the report of the update without a finger, so
        // only the newest entry is compared.
        EXPECT_EQ(screen.takeRets().back().valFloat, c.side) << c.orientation << " at " << c.finger.x << "," << c.finger.y;
        manager.touchUp(1, c.finger);
        manager.update(0.016f);
        screen.takeRets();
    }

    // The loop ends in a landscape orientation; portrait makes x decide again.
    controls->mOrientation = Kelvane::WO_PORTRAIT;
    manager.touchDown(1, Vector2(100, 100));
    manager.touchDown(2, Vector2(200, 100));
    manager.update(0.016f);
    manager.touchMoved(2, Vector2(230, 100), Vector2());
    manager.update(0.016f);
    const Widget::WidgetActionRet spread = screen.takeRets().back();
    EXPECT_EQ(spread.valFloat, -1.0f);
    // The fingers go from 100 to 130 apart, hence 30. The side stays -1 because it follows the
    // first finger at x = 100.
    EXPECT_FLOAT_EQ(spread.valFloat2, 30.0f);
    // The first finger lifts: the second is primary, right of the centre.
    manager.touchUp(1, Vector2(100, 100));
    manager.update(0.016f);
    const Widget::WidgetActionRet after = screen.takeRets().back();
    EXPECT_EQ(after.valFloat, 1.0f);
    EXPECT_EQ(after.valFloat2, 0.0f);
    manager.clearAndDestroyAllWidgets();
}
