/*
 * Checks a group that passes its own moves, scaling, colour and visibility on to other widgets,
 * and a catcher that holds fingers and reports how many it has caught and lost. Every widget is
 * added to a WidgetManager, which routes the touches and destroys the widgets; a group merely
 * refers to its members. A member must therefore vanish from its groups when the manager deletes
 * it. The catcher's tests send touches, update once and read the pair of counts, where a lost
 * finger keeps counting until it is marked as handled.
 */
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>

#include <gtest/gtest.h>

#include "WidgetKit.h"
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_FingerCatcher;
using Kelvane::Widget_Group;
using Kelvane::Widget_Label;
using Kelvane::Widget_PushButton;
using PondleTest::RecordingScreen;

// A group at (100, 100) with a label added at (120, 90), all widgets of one manager.
class GroupMembers : public ::testing::Test
{
protected:
    GroupMembers()
        : manager(&screen, Vector2(320, 480)), group(new Widget_Group(1, Vector2(100, 100), Vector2(50, 50))),
          label(new Widget_Label(2, Vector2(120, 90), Vector2(10, 10)))
    {
        manager.addWidget(group, 0);
        manager.addWidget(label, 0);
        // Records the label's offset from the group at this moment: (120, 90) - (100, 100) = (20,
        // -10). Scaling works from this record later.
        group->addWidget(label);
    }
    ~GroupMembers() override { manager.clearAndDestroyAllWidgets(); }

    RecordingScreen screen;
    WidgetManager manager;
    Widget_Group* group;
    Widget_Label* label;
};

TEST_F(GroupMembers, MovingKeepsTheCurrentDistanceScalingUsesTheRecordedOffset)
{
    group->setLocalPosition2D(Vector2(0, 0));
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(20, -10));
    group->setLocalPosition2D(Vector2(100, 100));
    label->applyPositionOffset2D(Vector2(5, 5)); // moved on its own: kept by moves, undone by scaling
    group->applyPositionOffset2D(Vector2(10, 0));
    // The label stood at (125, 95), which is (25, -5) from the group. The move keeps that
    // distance: (110, 100) + (25, -5) = (135, 95).
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(135, 95));
    group->setLocalScale2D(Vector2(2, 2));
    // Scaling starts from the recorded (20, -10) and not from the current distance: (110, 100) + 2
    // * (20, -10) = (150, 80). The label's own shift of (5, 5) is gone.
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(150, 80));
    EXPECT_EQ(label->getLocalScale2D(), Vector2(2, 2));
    group->applyScaleOffset2D(Vector2(1, 1));
    // The scale offset is added, 2 + 1 = 3, so the label lands at (110, 100) + 3 * (20, -10) =
    // (170, 70).
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(170, 70));
    EXPECT_EQ(label->getLocalScale2D(), Vector2(3, 3));
}

TEST_F(GroupMembers, VisibilityColourAndMembership)
{
    Widget_PushButton* button = new Widget_PushButton(3, Vector2(0, 0), Vector2(10, 10));
    Widget_Group* nested = new Widget_Group(4, Vector2(0, 0), Vector2(10, 10));
    Widget_Label* tiled = new Widget_Label(5, Vector2(0, 0), Vector2(10, 10),
                                           SharedPtr<Texture>(new PondleTest::NamedTexture(3)));
    for (Kelvane::Widget* widget : std::initializer_list<Kelvane::Widget*>{button, nested, tiled})
    {
        manager.addWidget(widget, 0);
        group->addWidget(widget);
    }
    // The tiled label is now in two groups, so that its deletion further down has to reach both.
    nested->addWidget(tiled);
    // Hidden on its own first, to show that the group's setting overwrites whatever a member had.
    label->setVisible(false);
    group->setVisible(true);
    EXPECT_TRUE(label->isVisible());
    group->setVisible(false);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(button->isVisible());

    const Color colour(10, 20, 30, 40);
    // Each kind of member takes the colour its own way: a button for its normal and text colours,
    // a label for its text, and for its background only if it has a texture. That is why the tiled
    // label is made with one.
    group->setColor(colour);
    EXPECT_EQ(button->mNormalColor, colour);
    EXPECT_EQ(button->mTextColor, colour);
    EXPECT_EQ(label->mTextColor, colour);
    EXPECT_EQ(label->mBGColor, Color::White); // no background texture: only the text
    EXPECT_EQ(tiled->mBGColor, colour);

    // The lookup goes by the widget alone; the offset in the search key plays no part, so an empty
    // one will do.
    const Vector2 offset = group->mWidgets.find(Widget_Group::WidgetInfo{label, Vector2()})->offset;
    // From here a fresh record would be (-100, -100), so an overwritten offset could not go
    // unnoticed below.
    label->setLocalPosition2D(Vector2(0, 0));
    group->addWidget(label); // already held: the first record stays
    EXPECT_EQ(group->mWidgets.size(), 4u);
    EXPECT_EQ(group->mWidgets.find(Widget_Group::WidgetInfo{label, Vector2()})->offset, offset);
    EXPECT_EQ(group->getWidget(3), button);
    EXPECT_EQ(group->getWidget(7), nullptr);

    EXPECT_TRUE(group->removeWidget(button));
    EXPECT_FALSE(group->removeWidget(button));
    manager.destroyWidget(tiled); // deleted through the manager: every group forgets it
    EXPECT_EQ(group->getWidget(5), nullptr);
    EXPECT_TRUE(nested->mWidgets.empty());
    // Walks the remaining members once more; a pointer left over from the deleted label would be
    // used here.
    group->setLocalPosition2D(Vector2(1, 1));
}

TEST_F(GroupMembers, AFingerOnAMemberReachesTheMemberNeverTheGroup)
{
    Widget_PushButton* button = new Widget_PushButton(3, Vector2(100, 100), Vector2(20, 20));
    manager.addWidget(button, 0);
    group->addWidget(button);
    manager.touchDown(1, Vector2(100, 100));
    manager.touchUp(1, Vector2(100, 100));
    manager.update(0.016f);
    // Group and button share their centre and priority, so both lie under the finger. Only id 3,
    // the button, appears; the group would show up as id 1.
    EXPECT_EQ(screen.mFocus, (std::vector<std::string>{"focus:3:0", "focus:3:5"}));
    EXPECT_EQ(screen.takeEvents(), std::vector<std::string>{"event:3:1"});
}

// A catcher over the whole screen, every frame's report kept.
class CatcherFingers : public ::testing::Test
{
protected:
    CatcherFingers()
        : manager(&screen, Vector2(320, 480)), catcher(new Widget_FingerCatcher(8, Vector2(160, 240), Vector2(320, 480)))
    {
        // Priority 5 leaves room below it for the button that later takes a finger away at
        // priority 0.
        manager.addWidget(catcher, 5);
        manager.mAllowMultipleFingers = true;
    }
    ~CatcherFingers() override { manager.clearAndDestroyAllWidgets(); }

    // The alias also keeps the comma between the template arguments out of EXPECT_EQ, where the
    // preprocessor would split on it.
    typedef std::pair<int64_t, int64_t> Report;

    // Updates once; (caught, lost) as reported.
    Report report()
    {
        manager.update(0.016f);
        EXPECT_EQ(screen.takeEvents().size(), 1u); // every frame, also with nothing to say
        return {screen.mLast.valInt, screen.mLast.valInt2};
    }

    RecordingScreen screen;
    WidgetManager manager;
    Widget_FingerCatcher* catcher;
};

TEST_F(CatcherFingers, CaughtAndLostOverThreeFingers)
{
    EXPECT_EQ(report(), Report(0, 0));
    for (int id = 1; id <= 3; ++id)
        manager.touchDown(id, Vector2(10.0f * id, 10.0f));
    EXPECT_EQ(report(), Report(3, 0));
    // Age is 0 after the update that first reports a finger and at least 1 after the next.
    for (const auto& caught : catcher->mCaughtFingers)
        EXPECT_EQ(caught.second.age, 0);
    manager.touchMoved(2, Vector2(200, 300), Vector2());
    EXPECT_EQ(report(), Report(3, 0));
    for (const auto& caught : catcher->mCaughtFingers)
        EXPECT_GE(caught.second.age, 1);
    // The catcher keeps a pointer to the manager's finger record, so the position follows the
    // moves without being copied over.
    EXPECT_EQ(catcher->mCaughtFingers.at(2).finger->position, Vector2(200, 300));

    manager.touchUp(1, Vector2(15, 15));
    EXPECT_EQ(report(), Report(2, 1));
    EXPECT_EQ(catcher->getLostFingerPosition(1), Vector2(10, 10)); // the last routed position
    // Takes the finger out of the lost count, yet its last position can still be asked for
    // afterwards.
    catcher->lostFingerHandled(1);
    EXPECT_EQ(report(), Report(2, 0));
    EXPECT_EQ(catcher->getLostFingerPosition(1), Vector2(10, 10));
    // An id that was never caught gives (0, 0), which looks the same as a finger lost in that
    // corner.
    EXPECT_EQ(catcher->getLostFingerPosition(99), Vector2(0, 0));

    // Taken away by a widget of lower priority that accepts sliding fingers: lost like a lift.
    Widget_PushButton* button = new Widget_PushButton(4, Vector2(300, 460), Vector2(40, 40));
    button->mAcceptsEntered = true;
    manager.addWidget(button, 0);
    manager.touchMoved(3, Vector2(300, 460), Vector2());
    // Finger 1 was handled, so the one lost finger is 3, and only 2 is still caught.
    EXPECT_EQ(report(), Report(1, 1));
    EXPECT_EQ(catcher->mLostFingers, std::list<int>{3});
    EXPECT_EQ(catcher->getLostFingerPosition(3), Vector2(300, 460));

    // Off the box the manager has the catcher let go: lost as well.
    manager.touchMoved(2, Vector2(600, 600), Vector2());
    // Finger 3 was never marked as handled, so it still counts next to finger 2.
    EXPECT_EQ(report(), Report(0, 2));
}

TEST_F(CatcherFingers, SlidingFingersOnlyWhenAskedAndResetForgetsTheCaught)
{
    catcher->setLocalPosition2D(Vector2(160, 400));
    // Centred on y = 400 and 160 high, the catcher now reaches from y = 320 to 480.
    catcher->setBaseSize(Vector2(320, 160));
    manager.touchDown(1, Vector2(100, 100)); // above the catcher
    EXPECT_EQ(report().first, 0);
    manager.touchMoved(1, Vector2(100, 400), Vector2());
    EXPECT_EQ(report().first, 0);

    Kelvane::PropertyList properties;
    properties.setValueForKey("AcceptsEntered", true);
    catcher->setProperties(properties);
    // The finger is already over the catcher; it takes another move, sent after the setting has
    // changed, for it to be caught.
    manager.touchMoved(1, Vector2(100, 410), Vector2());
    EXPECT_EQ(report().first, 1);
    manager._clearFingers();
    EXPECT_TRUE(catcher->mCaughtFingers.empty());
    EXPECT_EQ(catcher->mLostFingers, std::list<int>{1}); // dropped by the manager: told as lost first
}
