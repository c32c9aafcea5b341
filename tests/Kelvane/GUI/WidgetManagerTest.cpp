/*
 * Checks how WidgetManager routes fingers to widgets, passes on their events and draws them. Touch
 * calls mostly just record a finger; update then offers it to the widgets under it, and updates
 * the widgets afterwards, while a lift or cancel is settled at once. Probe widgets and the probe
 * screen write each callback into one journal, so a test can compare the exact order across both.
 * The usual pattern is to touch, update and then take the journal, which also empties it for the
 * next step.
 */
#include <Kelvane/GUI/WidgetManager.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "WidgetProbe.h"
#include <Kelvane/Graphics/SpriteBatch.h>

using Kelvane::FingerInfo;
using Kelvane::Vector2;
using Kelvane::Widget;
using Kelvane::WidgetManager;
using PondleTest::ProbeScreen;
using PondleTest::ProbeWidget;

// Lines start with the widget's id or with "focus" or "event"; tests compare them as exact text,
// so a changed format in the probes breaks them.
typedef std::vector<std::string> Journal;

// A manager on a 320 x 480 screen whose handler and widgets write to one journal.
class WidgetRouting : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so journal must stay above screen, and
    // screen above manager, which keep pointers to them.
    WidgetRouting() : screen(&journal), manager(new WidgetManager(&screen, Vector2(320, 480))) {}
    ~WidgetRouting() override
    {
        // Widgets may still write to the journal and the screen while they are torn down, so this
        // happens in the body, before the members are destroyed.
        manager->clearAndDestroyAllWidgets();
        delete manager;
    }

    // The widget belongs to the manager from here on; a test deletes one itself only after
    // removeWidget. A lower priority number comes earlier in the walk.
    ProbeWidget* add(int id, Vector2 position, Vector2 size, int priority)
    {
        ProbeWidget* widget = new ProbeWidget(id, position, size, &journal);
        manager->addWidget(widget, priority);
        return widget;
    }

    // The journal without the per-frame update and draw lines, then emptied.
    Journal take()
    {
        Journal lines;
        for (const std::string& line : journal)
            if (line.find(":update") == std::string::npos && line.find(":draw") == std::string::npos)
                lines.push_back(line);
        journal.clear();
        return lines;
    }

    // The ids of the widgets that `draw` made draw, in drawing order.
    Journal drawn(const std::function<void(Kelvane::SpriteBatch&)>& draw)
    {
        // Drop what earlier steps wrote, so only lines from this drawing are returned. This makes
        // two calls inside one comparison independent of each other.
        journal.clear();
        Kelvane::SpriteBatch batch;
        draw(batch);
        Journal lines = journal;
        journal.clear();
        return lines;
    }

    Widget* ownerOf(int fingerId) const
    {
        const auto& fingers = manager->getFingers();
        // The map is keyed by uint64_t; going through int64_t first extends the sign, so a
        // negative id finds its key as well.
        const auto found = fingers.find(static_cast<uint64_t>(static_cast<int64_t>(fingerId)));
        // Null means either that the finger is unknown or that it is recorded without an owner;
        // tests that care also check getFingers.
        return found == fingers.end() ? nullptr : found->second->widget;
    }

    Journal journal;
    ProbeScreen screen;
    WidgetManager* manager;
};

TEST_F(WidgetRouting, ATapBetweenTwoUpdatesIsCompleteInsideTheLiftAndFiresAtTheNextUpdate)
{
    add(7, Vector2(50, 50), Vector2(100, 40), 0);
    manager->touchDown(1, Vector2(50, 50));
    manager->touchUp(1, Vector2(50, 50));
    // No update has run between down and up, so the lift first has to deliver the down that is
    // still pending. Otherwise a quick tap within one frame would be lost.
    EXPECT_EQ(take(), (Journal{"7:down:1", "focus:7:0", "7:up:1", "focus:7:5"}));
    manager->update(0.016f);
    // The tap itself is reported only by the widget's update, not from inside the touch call.
    EXPECT_EQ(take(), (Journal{"event:7:1:0.000000"}));
    EXPECT_TRUE(manager->getFingers().empty());
}

TEST_F(WidgetRouting, AFingerHeldStillIsLetGoOnceAndNotOfferedAgain)
{
    ProbeWidget* widget = add(3, Vector2(50, 50), Vector2(100, 100), 0);
    widget->mReleasesStayed = true;
    manager->touchDown(1, Vector2(60, 60));
    manager->update(0.016f);
    // The first pass only delivers the down; a finger counts as staying from the next pass on.
    EXPECT_EQ(take(), (Journal{"3:down:1", "focus:3:0"}));
    EXPECT_EQ(ownerOf(1), widget);
    manager->update(0.016f);
    EXPECT_EQ(take(), (Journal{"3:stayed:1", "focus:3:4"}));
    manager->update(0.016f);
    // The finger still lies on the widget, but having been let go it is not offered again as if it
    // were new.
    EXPECT_EQ(take(), Journal{});
    EXPECT_EQ(ownerOf(1), nullptr);
}

TEST_F(WidgetRouting, TakeOverGoesOnlyToLowerPriorities)
{
    ProbeWidget* high = add(5, Vector2(50, 50), Vector2(100, 100), 5);
    ProbeWidget* low = add(2, Vector2(200, 50), Vector2(100, 100), 2);
    high->mAcceptsEntered = true;
    low->mAcceptsEntered = true;
    low->mReleasesLeft = false;

    manager->touchDown(1, Vector2(50, 50));
    manager->update(0.016f);
    take();
    manager->touchMoved(1, Vector2(200, 50), Vector2(50, 50));
    manager->update(0.016f);
    // The new widget is asked first, and only after it accepts does the old one hear that it lost
    // the finger. The focus lines follow once the change is complete.
    EXPECT_EQ(take(), (Journal{"2:entered:1", "5:lost:1", "focus:5:6", "focus:2:1"}));
    EXPECT_EQ(ownerOf(1), low);

    manager->touchMoved(1, Vector2(50, 50), Vector2(200, 50));
    manager->update(0.016f);
    // Widget 5 accepts entering fingers and lies under this one, but its number 5 is not below the
    // owner's 2, so it is not even asked. Widget 2 hears that the finger left and keeps it.
    EXPECT_EQ(take(), (Journal{"2:left:1"}));
    EXPECT_EQ(ownerOf(1), low);
}

TEST_F(WidgetRouting, AmongEqualPrioritiesTheLaterAddedIsOfferedFirst)
{
    add(1, Vector2(50, 50), Vector2(100, 100), 0);
    add(2, Vector2(60, 60), Vector2(100, 100), 0);
    add(3, Vector2(60, 60), Vector2(100, 100), 4);
    // The point lies inside all three boxes, so the order alone decides. Widget 3 was added last
    // but has priority 4, so it comes after both widgets with 0.
    manager->touchDown(1, Vector2(55, 55));
    manager->update(0.016f);
    EXPECT_EQ(take(), (Journal{"2:down:1", "focus:2:0"}));
}

TEST_F(WidgetRouting, ARefusedFingerIsOfferedDownTheCandidatesInPriorityOrder)
{
    ProbeWidget* first = add(1, Vector2(50, 50), Vector2(100, 100), 1);
    ProbeWidget* second = add(2, Vector2(50, 50), Vector2(100, 100), 0);
    second->mAcceptsDown = false;
    manager->touchDown(4, Vector2(50, 50));
    manager->update(0.016f);
    // Widget 2 is asked first because 0 comes before 1. Its refusal passes the finger on within
    // the same pass, and only the widget that accepts causes a focus line.
    EXPECT_EQ(take(), (Journal{"2:down:4", "1:down:4", "focus:1:0"}));
    EXPECT_EQ(ownerOf(4), first);
}

TEST_F(WidgetRouting, TheEventRecordIsClearedOncePerPass)
{
    ProbeWidget* second = add(2, Vector2(50, 50), Vector2(10, 10), 0);
    ProbeWidget* first = add(1, Vector2(50, 50), Vector2(10, 10), 0);
    first->mFiresEveryUpdate = true;
    first->mFloat = 0.5f;
    second->mFiresEveryUpdate = true;
    manager->update(0.016f);
    // Widget 1 is walked first and leaves 0.5 in the record. Widget 2 sets no value of its own
    // here and still reports 0.5, because the record is not cleared between widgets.
    EXPECT_EQ(take(), (Journal{"event:1:1:0.500000", "event:2:1:0.500000"}));
}

TEST_F(WidgetRouting, AHiddenWidgetKeepsItsFingerButIsNeitherOfferedUpdatedNorDrawn)
{
    ProbeWidget* hidden = add(8, Vector2(50, 50), Vector2(100, 100), 0);
    manager->touchDown(1, Vector2(50, 50));
    manager->update(0.016f);
    take();
    hidden->setVisible(false);
    manager->touchMoved(1, Vector2(52, 50), Vector2(50, 50));
    manager->update(0.016f);
    // Hiding does not take the finger away: its owner goes on hearing of moves, so the touch can
    // still come to a proper end.
    EXPECT_EQ(take(), (Journal{"8:moved:1"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "8:update"), 0);

    manager->touchDown(2, Vector2(50, 50));
    manager->update(0.016f);
    EXPECT_EQ(take(), (Journal{"8:stayed:1"})); // single-finger manager: the second touch was dropped
    EXPECT_EQ(manager->getFingers().size(), 1u);
    // With several fingers allowed the second touch is recorded, yet it finds no owner, because a
    // hidden widget is left out when new fingers are offered.
    manager->mAllowMultipleFingers = true;
    manager->touchDown(2, Vector2(50, 50));
    manager->update(0.016f);
    EXPECT_EQ(take(), (Journal{"8:stayed:1"}));
    EXPECT_EQ(ownerOf(2), nullptr);
    EXPECT_EQ(drawn([&](Kelvane::SpriteBatch& batch) { manager->drawAll(batch); }), Journal{});
}

TEST_F(WidgetRouting, WithOneFingerAllowedASecondTouchIsIgnoredEntirely)
{
    add(1, Vector2(50, 50), Vector2(100, 100), 0);
    manager->touchDown(1, Vector2(50, 50));
    manager->touchDown(2, Vector2(60, 60));
    EXPECT_EQ(manager->getFingers().size(), 1u);
    // The ignored finger has no record, so its later lift only logs a warning. The count of 1 in
    // the text shows that the first finger is not disturbed.
    const std::string log = PondleTest::loggedDuring([&] { manager->touchUp(2, Vector2(60, 60)); });
    EXPECT_NE(log.find("touchUp WARNING - removed finger not found in map! [2]  fingerCount:1"), std::string::npos)
        << log;
    const std::string moved = PondleTest::loggedDuring([&] { manager->touchMoved(9, Vector2(), Vector2()); });
    EXPECT_NE(moved.find("touchMoved ERROR - moved finger not found in map! 9"), std::string::npos) << moved;
}

TEST_F(WidgetRouting, ADownUnderARecordedIdSettlesTheOldFingerFirstEvenWithOneFingerAllowed)
{
    ProbeWidget* widget = add(6, Vector2(50, 50), Vector2(100, 100), 0);
    manager->touchDown(1, Vector2(50, 50));
    manager->update(0.016f);
    take();
    const std::string log = PondleTest::loggedDuring([&] { manager->touchDown(1, Vector2(200, 300)); });
    EXPECT_NE(log.find("new finger with same ID [1] as existing finger!"), std::string::npos) << log;
    // The old finger is lifted properly before its record is replaced; otherwise widget 6 would go
    // on waiting for an end that cannot come. Since the count never exceeds one, the new touch
    // passes the one-finger limit.
    EXPECT_EQ(take(), (Journal{"6:up:1", "focus:6:5"}));
    ASSERT_EQ(manager->getFingers().size(), 1u);
    EXPECT_EQ(manager->getFingers().begin()->second->state, FingerInfo::FS_NEW);
    EXPECT_EQ(manager->getFingers().begin()->second->position, Vector2(200, 300));
    // The forced lift counts as a tap like an ordinary one.
    EXPECT_TRUE(widget->mTapped);
}

TEST_F(WidgetRouting, MovesKeepOnlyTheLastPositionAndPreviousPositionTrailsByOnePass)
{
    add(1, Vector2(50, 50), Vector2(100, 100), 0);
    manager->touchDown(1, Vector2(10, 10));
    manager->touchMoved(1, Vector2(20, 20), Vector2(10, 10));
    // The pointer is kept across the updates below, which relies on the record staying at the same
    // address as long as the finger is down.
    const FingerInfo* finger = manager->getFingers().begin()->second;
    EXPECT_EQ(finger->state, FingerInfo::FS_NEW); // not routed yet: still new, at its new place
    manager->update(0.016f);
    EXPECT_EQ(finger->state, FingerInfo::FS_HELD);
    manager->touchMoved(1, Vector2(30, 30), Vector2(20, 20));
    manager->touchMoved(1, Vector2(40, 40), Vector2(30, 30));
    EXPECT_EQ(finger->state, FingerInfo::FS_MOVED);
    EXPECT_EQ(finger->position, Vector2(40, 40));
    // Still the place of the first touch: neither the move before the first pass nor the previous
    // positions handed to touchMoved change it. The pass that handles the move brings it up to
    // date.
    EXPECT_EQ(finger->prevPosition, Vector2(10, 10));
    manager->update(0.016f);
    EXPECT_EQ(finger->prevPosition, Vector2(40, 40));
    EXPECT_EQ(finger->state, FingerInfo::FS_HELD);
}

TEST_F(WidgetRouting, IdsAreFoundByWholeNamesAndPrioritiesAreKeptInTheTag)
{
    add(17, Vector2(0, 0), Vector2(1, 1), 3);
    Widget* seven = add(7, Vector2(0, 0), Vector2(1, 1), -2);
    EXPECT_EQ(manager->getWidget(7), seven);
    // Widget 17 must not be found for 1, although its number starts with that digit.
    EXPECT_EQ(manager->getWidget(1), nullptr);
    // getID returns the priority given to addWidget, not the id the widget was made with; use
    // getWidget to look up by id.
    EXPECT_EQ(seven->getID(), -2);
    EXPECT_EQ(manager->mHighestId, 17);
    // Widget 7 was added second but comes first among the children, because -2 sorts before 3.
    EXPECT_EQ(manager->getRoot()->getFirstChild(), seven);
}

TEST_F(WidgetRouting, RemoveUnlinksOnlyTopLevelWidgets)
{
    Widget* a = add(1, Vector2(0, 0), Vector2(1, 1), 0);
    Widget* b = add(2, Vector2(0, 0), Vector2(1, 1), 0);
    ProbeWidget* child = new ProbeWidget(3, Vector2(0, 0), Vector2(1, 1), &journal);
    b->addChild(child);
    // The child hangs below widget 2, not below the root, so this call leaves it where it is.
    manager->removeWidget(child);
    EXPECT_EQ(child->getParent(), b);
    manager->removeWidget(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(manager->getWidget(1), nullptr);
    // Removing unlinks the widget but leaves its pointer to the manager set, so that pointer does
    // not tell whether a widget is still managed.
    EXPECT_EQ(a->mWidgetMgr, manager);
    EXPECT_EQ(b->getNextSibling(), nullptr);
    // After the removal the manager no longer reaches this widget, so the test has to delete it.
    delete a;
}

TEST_F(WidgetRouting, AWidgetDeletedFromItsOwnHandlerIsDeletedAfterTheWalk)
{
    // Walked 2, 3, 1: widget 2's handler dooms 3 before its turn, widget 1's handler dooms 1 itself.
    ProbeWidget* doomed = add(1, Vector2(50, 50), Vector2(100, 100), 0);
    add(3, Vector2(250, 250), Vector2(10, 10), 0);
    ProbeWidget* later = add(2, Vector2(250, 50), Vector2(10, 10), 0);
    doomed->mFiresEveryUpdate = true;
    later->mFiresEveryUpdate = true;
    manager->touchDown(1, Vector2(50, 50));
    manager->update(0.016f);
    ASSERT_EQ(ownerOf(1), doomed);
    take();

    // Both calls come from inside the manager's own walk over its widgets. Deleting at once would
    // free the widget whose update is still running, or the next one in the walk.
    screen.onEvent = [&](int id, Widget* widget) {
        if (id == 1)
            manager->destroyWidget(widget);
        if (id == 2)
            manager->destroyWidget(manager->getWidget(3));
    };
    manager->update(0.016f);
    // Widget 3 was doomed before its turn: it is not updated.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "3:update"), 0);
    // The finger is routed before the widgets are updated, hence "stayed" comes first. The owner
    // is told that it lost the finger only after both events, when the doomed widgets are really
    // removed.
    EXPECT_EQ(take(), (Journal{"1:stayed:1", "event:2:1:0.000000", "event:1:1:0.000000", "1:lost:1"}));
    EXPECT_EQ(manager->getWidget(1), nullptr);
    EXPECT_EQ(manager->getWidget(3), nullptr);
    EXPECT_EQ(manager->getWidget(2), later);
    EXPECT_EQ(ownerOf(1), nullptr);
    manager->touchUp(1, Vector2(50, 50));
    // The finger lost its owner with the widget, so the lift has nobody to tell and must not reach
    // the deleted one.
    EXPECT_EQ(take(), Journal{});
}

TEST_F(WidgetRouting, AHandlerMayClearTheWholeScreenAndBuildAnew)
{
    for (int id = 1; id <= 4; ++id)
        add(id, Vector2(50, 50), Vector2(100, 100), 0)->mFiresEveryUpdate = true;
    manager->touchDown(1, Vector2(50, 50));
    // The focus call comes while the finger is still being routed, so the whole set of widgets is
    // replaced in the middle of that step.
    screen.onFocus = [&](Widget*, Kelvane::FocusEvent) {
        manager->clearAndDestroyAllWidgets();
        add(9, Vector2(10, 10), Vector2(5, 5), 0);
    };
    manager->update(0.016f);
    // The widgets were doomed during the routing: only the new one is updated in the same pass.
    Journal updates;
    // Read the raw journal before take, which leaves out the update lines and empties it.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(updates),
                 [](const std::string& line) { return line.find(":update") != std::string::npos; });
    EXPECT_EQ(updates, Journal{"9:update"});
    // Widget 4 is offered the finger first because it was added last. It gets the focus line that
    // triggers the clearing and then loses the finger; the other three are never asked.
    EXPECT_EQ(take(), (Journal{"4:down:1", "focus:4:0", "4:lost:1"}));
    EXPECT_NE(manager->getWidget(9), nullptr);
    EXPECT_EQ(manager->getWidget(4), nullptr);
    EXPECT_EQ(manager->getRoot()->getFirstChild(), manager->getWidget(9));
    // The root holds just the new widget, so the four old ones are gone and not merely hidden from
    // lookup.
    EXPECT_EQ(manager->getRoot()->getFirstChild()->getNextSibling(), nullptr);
}

TEST_F(WidgetRouting, AWidgetThatRecordedARefusedFingerHearsOfItsEnd)
{
    ProbeWidget* under = add(1, Vector2(50, 50), Vector2(100, 100), 1);
    ProbeWidget* viewport = add(2, Vector2(50, 50), Vector2(100, 100), 0);
    viewport->mAcceptsDown = false; // like a scrolling viewport that only notes where the finger went down
    manager->touchDown(3, Vector2(50, 50));
    manager->update(0.016f);
    ASSERT_EQ(ownerOf(3), under);
    take();
    manager->touchUp(3, Vector2(50, 50));
    // Widget 2 refused the finger but was offered it and may have noted it. The owner hears first,
    // then the others concerned, and the focus line comes last.
    EXPECT_EQ(take(), (Journal{"1:up:3", "2:ended:3", "focus:1:5"}));
}

TEST_F(WidgetRouting, EveryWidgetThatHeldALiftedFingerForgetsIt)
{
    ProbeWidget* first = add(1, Vector2(50, 50), Vector2(100, 100), 0);
    ProbeWidget* second = add(2, Vector2(250, 50), Vector2(100, 100), 0);
    // Widget 1 lets go when the finger leaves, so widget 2 can take it over on entering.
    first->mReleasesLeft = true;
    second->mAcceptsEntered = true;
    manager->touchDown(5, Vector2(50, 50));
    manager->update(0.016f);
    manager->touchMoved(5, Vector2(250, 50), Vector2(50, 50));
    manager->update(0.016f);
    ASSERT_EQ(ownerOf(5), second);
    take();
    manager->touchUp(5, Vector2(250, 50));
    // The former holder hears of the end too, so a record it kept of the finger cannot go stale.
    EXPECT_EQ(take(), (Journal{"2:up:5", "1:ended:5", "focus:2:5"}));

    manager->touchDown(6, Vector2(50, 50));
    manager->update(0.016f);
    take();
    manager->touchCancelled(6);
    // A cancelled finger ends with "lost" instead of "up" and without a focus line, so a widget
    // can tell it from a lift and need not fire.
    EXPECT_EQ(take(), (Journal{"1:lost:6"}));
    EXPECT_TRUE(manager->getFingers().empty());
}

TEST_F(WidgetRouting, ClearingFingersTellsOwnersAndResetsEveryWidget)
{
    add(1, Vector2(50, 50), Vector2(100, 100), 0);
    add(2, Vector2(250, 250), Vector2(10, 10), 0)->setVisible(false);
    manager->mAllowMultipleFingers = true;
    manager->touchDown(1, Vector2(50, 50));
    // This finger touches no widget, so clearing has no owner to tell about it.
    manager->touchDown(2, Vector2(300, 10));
    manager->update(0.016f);
    take();
    manager->_clearFingers();
    // Owners are told first, then every widget is reset in walk order, the hidden widget 2
    // included.
    EXPECT_EQ(take(), (Journal{"1:lost:1", "2:reset", "1:reset"}));
    EXPECT_TRUE(manager->getFingers().empty());
}

TEST_F(WidgetRouting, LayerRangesAndCulling)
{
    add(1, Vector2(50, 50), Vector2(10, 10), 0)->setLayer(1);
    add(2, Vector2(60, 60), Vector2(10, 10), 0)->setLayer(2);
    add(3, Vector2(70, 70), Vector2(10, 10), 0)->setLayer(3);
    add(4, Vector2(-100, 60), Vector2(10, 10), 0)->setLayer(2); // off screen
    add(5, Vector2(60, 60), Vector2(10, 10), 0)->setVisible(false);
    const auto all = [&](Kelvane::SpriteBatch& batch) { manager->drawAll(batch); };
    // Layers do not change the drawing order: these widgets share one priority, so the last added
    // is drawn first. Widget 4 lies wholly left of the screen and widget 5 is hidden.
    EXPECT_EQ(drawn(all), (Journal{"3:draw", "2:draw", "1:draw"}));
    // -1 leaves that end of the range open, and a given limit is itself part of the range.
    EXPECT_EQ(drawn([&](Kelvane::SpriteBatch& b) { manager->drawLayerRange(b, -1, -1); }), drawn(all));
    EXPECT_EQ(drawn([&](Kelvane::SpriteBatch& b) { manager->drawLayerRange(b, 2, -1); }),
              (Journal{"3:draw", "2:draw"}));
    EXPECT_EQ(drawn([&](Kelvane::SpriteBatch& b) { manager->drawLayerRange(b, -1, 2); }),
              (Journal{"2:draw", "1:draw"}));
    // In a camera's space nothing is culled.
    EXPECT_EQ(drawn([&](Kelvane::SpriteBatch& b) { manager->drawLayerRange(b, nullptr, 2, 2); }),
              (Journal{"4:draw", "2:draw"}));
}

TEST_F(WidgetRouting, BoundingAreaJoinsEveryBox)
{
    // Without widgets the box is not valid, so callers have to check that before using its
    // corners.
    EXPECT_FALSE(manager->getBoundingArea().isValid());
    add(1, Vector2(50, 50), Vector2(20, 20), 0);
    add(2, Vector2(200, 300), Vector2(10, 40), 0)->setVisible(false);
    const Kelvane::AABB area = manager->getBoundingArea();
    // Positions are centres: widget 1 reaches from 40 to 60 and widget 2 from (195, 280) to (205,
    // 320). The hidden one counts too.
    EXPECT_EQ(area.min, Vector2(40, 40));
    EXPECT_EQ(area.max, Vector2(205, 320));
}

TEST_F(WidgetRouting, ADisabledManagerIgnoresTouchesAndUpdates)
{
    add(1, Vector2(50, 50), Vector2(100, 100), 0)->mFiresEveryUpdate = true;
    manager->mEnabled = false;
    manager->touchDown(1, Vector2(50, 50));
    manager->update(0.016f);
    // The touch is dropped, not stored for later, so enabling the manager again would not bring it
    // back.
    EXPECT_TRUE(manager->getFingers().empty());
    // The raw journal is checked instead of take, so that even an update line would fail the test.
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetRouting, CustomiseModeDragsAndSnapsWidgetsWithoutUpdatingThem)
{
    ProbeWidget* widget = add(1, Vector2(160, 240), Vector2(100, 40), 0);
    widget->mFiresEveryUpdate = true;
    manager->mCustomizeMode = true;
    // The finger goes down 10 points right of the widget's centre, and this distance is kept while
    // dragging: a finger at x = 200 puts the centre at 190.
    manager->touchDown(1, Vector2(170, 240));
    manager->update(0.016f);
    // Set by the press alone, before the widget has moved.
    EXPECT_TRUE(manager->mCustomizeChanged);
    EXPECT_EQ(ownerOf(1), widget);

    struct Case
    {
        Vector2 finger;
        Vector2 expected;
    };
    // For the 100 x 40 widget the snapping places are 50 + 4 = 54 from the sides and 20 + 4 = 24
    // from top and bottom. In the third case the centre would be at (276, 450) and is pulled to
    // 320 - 54 = 266 and 480 - 24 = 456.
    const Case cases[] = {
        {{70, 240}, {54, 240}},   // 6 points from the left margin (half width + 4): snapped onto it
        {{200, 300}, {190, 300}}, // nowhere near an edge
        {{286, 450}, {266, 456}}, // near the right and bottom margins
        {{-100, -50}, {0, 0}},    // past the screen: limited to it
    };
    for (const Case& c : cases)
    {
        manager->touchMoved(1, c.finger, Vector2());
        manager->update(0.016f);
        EXPECT_EQ(widget->getLocalPosition2D(), c.expected) << c.finger.x << ", " << c.finger.y;
    }
    // The widget hears nothing of the drag and fires no event, although it is set to fire on every
    // update.
    EXPECT_EQ(take(), Journal{});
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1:update"), 0);
}
