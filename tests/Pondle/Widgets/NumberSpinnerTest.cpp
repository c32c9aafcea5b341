/*
 * Drives a number wheel through a widget manager and by direct calls, and checks its entries, its
 * motion and the quads it queues for drawing. A drag changes an offset in points; once that passes
 * half a cell, the selection steps to a neighbouring entry and the offset drops by a whole cell,
 * so it always tells how far the wheel still has to ease back. Drawing places the cells round the
 * selected one, shifted by the offset and cut to the wheel's box. The tests set the wheel's fields
 * directly to start from known states, and tell its textures apart by number in a recorded batch.
 */
#include <Pondle/Widgets/Widget_NumberSpinner.h>

#include <cmath>

#include <gtest/gtest.h>

#include "../../Kelvane/GUI/Widgets/WidgetKit.h"

using Kelvane::Rect;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Pondle::Widget_NumberSpinner;
using PondleTest::NamedTexture;
using PondleTest::QueuedQuad;

// A 60 x 120 wheel at (100, 200): six cells of 20 points; dragged through a manager at 10 updates a second.
class NumberWheel : public ::testing::Test
{
protected:
    NumberWheel()
        : manager(&screen, Vector2(320, 480)), wheel(new Widget_NumberSpinner(1, Vector2(100, 200), Vector2(60, 120)))
    {
        // The manager holds the wheel from here on, and the destructor has it destroy its widgets;
        // the raw pointer `wheel` is only for looking at it and must not be deleted by a test.
        manager.addWidget(wheel, 0);
    }
    ~NumberWheel() override { manager.clearAndDestroyAllWidgets(); }

    // Drags the wheel by `points` along its axis in one routing pass, then lifts the finger; the values reported.
    std::vector<int64_t> drag(float points)
    {
        // The updates between the touch calls give the manager its routing passes. None follows
        // the lifting, so the wheel has not begun to ease back and the offset can be read just as
        // the drag left it.
        manager.touchDown(1, Vector2(100, 200));
        manager.update(0.1f);
        manager.touchMoved(1, Vector2(100, 200 + points), Vector2());
        manager.update(0.1f);
        manager.touchUp(1, Vector2(100, 200 + points));
        std::vector<int64_t> values;
        for (const auto& ret : screen.takeRets())
            values.push_back(ret.valInt);
        return values;
    }

    // Stands before the manager, which is built with its address, and so also outlives it.
    PondleTest::RecordingScreen screen;
    Kelvane::WidgetManager manager;
    Widget_NumberSpinner* wheel;
};

TEST_F(NumberWheel, ANewWheelListsABlankAndOneToNinetyNine)
{
    EXPECT_EQ(wheel->mType, static_cast<unsigned>(Kelvane::WT_LABEL));
    // The entries are -1 for the blank and then 1 to 99. Entry number and value therefore agree
    // from 1 up, and only the blank, entry 0, differs.
    ASSERT_EQ(wheel->mEntries.size(), 100u);
    EXPECT_EQ(wheel->mEntries.front(), -1);
    EXPECT_EQ(wheel->mEntries.back(), 99);
    EXPECT_EQ(wheel->getSelectedValue(), -1);
    wheel->setSelection(42);
    EXPECT_EQ(wheel->mSelected, 42);
    wheel->setSelection(500);
    EXPECT_EQ(wheel->mSelected, 42) << "no such entry: unchanged";
    // A range whose end lies before its start leaves no entries at all.
    wheel->setRange(5, 3, false);
    EXPECT_TRUE(wheel->mEntries.empty());
    // 3.5 times the wheel's height of 120 points.
    EXPECT_FLOAT_EQ(wheel->mMaxSpeed, 420.0f);
}

TEST_F(NumberWheel, DraggingWholeCellsStepsTheSelectionAndWraps)
{
    // The cases form a chain: each starts from the entry the one before selected, so their order
    // matters. The offset left over is the drag plus 20 for each entry forward, or minus 20 for
    // each back: -32 + 2 * 20 = 8.
    struct Case
    {
        float points;
        int64_t value;
        float offset;
    };
    const Case cases[] = {
        {-12, 1, 8},   // 0.6 cells up: the next entry, 0.4 cells still to go back
        {12, -1, -8},  // 0.6 cells down: the previous one
        {12, 99, -8},  // from the blank one step back wraps to 99
        {-32, 1, 8},   // 1.6 cells up: two entries on, from 99 past the blank to 1
    };
    for (const Case& c : cases)
    {
        // Only the motion is cleared between cases; the selection is carried on.
        wheel->mOffset = 0.0f;
        wheel->mVelocity = 0.0f;
        // One value per drag is expected even when it passes two entries, so -32 reports just the
        // 1 it ends on and not the blank between.
        EXPECT_EQ(drag(c.points), (std::vector<int64_t>{c.value})) << c.points;
        EXPECT_NEAR(wheel->mOffset, c.offset, 1e-3f) << c.points;
    }
}

TEST_F(NumberWheel, FlicksAreCappedAndTheWheelSlowsThenEasesBack)
{
    manager.touchDown(1, Vector2(100, 200));
    manager.update(0.1f);
    manager.touchMoved(1, Vector2(100, 208), Vector2()); // 8 points in 0.1 s: 80 per second
    manager.update(0.1f);
    // 0.8 of the finger's 80 points per second.
    EXPECT_FLOAT_EQ(wheel->mVelocity, 64.0f);
    manager.touchUp(1, Vector2(100, 208));

    // The second finger is handed to the wheel directly, without the manager, so the test itself
    // makes the accept, move, update and release calls in that order.
    Kelvane::FingerInfo finger{Kelvane::FingerInfo::FS_NEW, Vector2(100, 200), Vector2(100, 200), nullptr};
    ASSERT_TRUE(wheel->acceptNewFingerDown(2, &finger));
    finger.position = Vector2(100, 400); // a flick of 2000 points per second
    wheel->releaseFingerMoved(2, &finger);
    Kelvane::Widget::WidgetActionRet ret;
    wheel->update(0.1f, ret);
    EXPECT_FLOAT_EQ(wheel->mVelocity, 420.0f) << "3.5 heights a second";
    wheel->releaseFingerUp(2, &finger);

    // Each update of 0.01 s keeps 0.95 of the speed and then moves the offset by the new speed: 22
    // * 0.95 = 20.9, and 5 + 20.9 * 0.01 = 5.209.
    wheel->mVelocity = 22.0f;
    wheel->mOffset = 5.0f;
    manager.update(0.01f);
    EXPECT_NEAR(wheel->mVelocity, 20.9f, 1e-4f);
    EXPECT_NEAR(wheel->mOffset, 5.209f, 1e-4f);
    manager.update(0.01f); // 19.855: below the minimum speed
    EXPECT_EQ(wheel->mVelocity, 0.0f);
    // The slowed wheel still moves by 19.855 * 0.01 in the update that stops it, and the same
    // update then takes the first easing step, which keeps 0.8 of the offset.
    EXPECT_NEAR(wheel->mOffset, (5.209f + 0.19855f) * 0.8f, 1e-4f);
    manager.update(0.01f);
    EXPECT_NEAR(wheel->mOffset, (5.209f + 0.19855f) * 0.64f, 1e-4f);
}

TEST_F(NumberWheel, CellsShowTheirDigitsCutToTheInnerBox)
{
    // The numbers are the texture names by which queuedQuads picks out cells, digits and frame
    // below.
    wheel->mCellTexture = SharedPtr<Texture>(new NamedTexture(1));
    wheel->mDigitTexture = SharedPtr<Texture>(new NamedTexture(2));
    wheel->mFrameTexture = SharedPtr<Texture>(new NamedTexture(3));
    for (int digit = 0; digit < 10; ++digit)
        wheel->setNumberRect(digit, Rect(0.1f * digit, 0, 0.1f, 1), 0.5f);
    // Digits outside 0 to 9 have to be ignored; the width kept for 9 shows that the neighbouring
    // slot was not overwritten.
    wheel->setNumberRect(10, Rect(9, 9, 9, 9), 9.0f);
    wheel->setNumberRect(-1, Rect(9, 9, 9, 9), 9.0f);
    EXPECT_FLOAT_EQ(wheel->mDigitWidths[9], 0.5f);
    wheel->setSelection(10);
    wheel->mOffset = 5.0f;
    PondleTest::RecordingBatch batch;
    wheel->draw(&batch);
    // Seven cells from -3 to +3: the outer ones lie partly or wholly outside the 120-point band (140..260).
    const std::vector<QueuedQuad> cells = PondleTest::queuedQuads(batch, 1);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_NEAR(cells.front().minY, 140.0f, 1e-3f);
    EXPECT_NEAR(cells.front().height(), 15.0f, 1e-3f) << "the top cell (135..155) is cut at 140";
    EXPECT_NEAR(cells.front().minV, 0.25f, 1e-5f) << "its texture starts a quarter down";
    EXPECT_NEAR(cells.front().maxV, 1.0f, 1e-5f);
    EXPECT_NEAR(cells.back().maxY, 260.0f, 1e-3f);
    EXPECT_NEAR(cells.back().height(), 5.0f, 1e-3f) << "the bottom cell (255..275) is cut at 260";
    EXPECT_NEAR(cells.back().maxV, 0.25f, 1e-5f);
    // The centred cell shows "10": two glyphs 8 wide and 16 high, each followed by a 0.8-point gap: the row 17.6 wide, centred.
    const std::vector<QueuedQuad> glyphs = PondleTest::queuedQuads(batch, 2);
    // The selected cell is centred at 200 + 5 = 205 and its neighbours at 185 and 225, so the band
    // from 200 to 210 catches its digits alone.
    std::vector<QueuedQuad> centred;
    for (const QueuedQuad& glyph : glyphs)
        if (glyph.centre().y > 200 && glyph.centre().y < 210)
            centred.push_back(glyph);
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_NEAR(centred[0].minX, 100.0f - 8.8f, 1e-3f);
    EXPECT_NEAR(centred[0].height(), 16.0f, 1e-3f);
    EXPECT_NEAR(centred[0].minU, 0.1f, 1e-5f) << "the digit 1";
    EXPECT_NEAR(centred[1].minU, 0.0f, 1e-5f) << "the digit 0";
    EXPECT_EQ(centred[0].colour, Kelvane::Color::Black);
    const QueuedQuad frame = PondleTest::queuedQuads(batch, 3).at(0);
    EXPECT_GT(frame.layer, centred[0].layer);
    EXPECT_NEAR(frame.height(), 120.0f, 1e-3f);
}

TEST_F(NumberWheel, TheBlankAndZeroShowNoDigits)
{
    wheel->mDigitTexture = SharedPtr<Texture>(new NamedTexture(2));
    for (int digit = 0; digit < 10; ++digit)
        wheel->setNumberRect(digit, Rect(0.1f * digit, 0, 0.1f, 1), 0.5f);
    // This leaves two entries, the blank and 0, and mSelected counts entries: 0 picks the blank
    // and 1 the zero. Digit texture and rectangles are set above so that an empty result comes
    // from the value, not from missing pictures.
    wheel->setRange(0, 0, true);
    wheel->mVisibleCells = 1.0f;
    for (int selected : {0, 1})
    {
        wheel->mSelected = selected;
        PondleTest::RecordingBatch batch;
        wheel->draw(&batch);
        EXPECT_TRUE(PondleTest::queuedQuads(batch, 2).empty()) << selected;
    }
}

TEST_F(NumberWheel, TheVerticalOffsetMovesCellsAndDigitsButNotTheInnerBox)
{
    wheel->mCellTexture = SharedPtr<Texture>(new NamedTexture(1));
    wheel->mDigitTexture = SharedPtr<Texture>(new NamedTexture(2));
    for (int digit = 0; digit < 10; ++digit)
        wheel->setNumberRect(digit, Rect(0.1f * digit, 0, 0.1f, 1), 0.5f);
    wheel->setSelection(7);
    wheel->mVerticalOffset = -3.0f;
    PondleTest::RecordingBatch batch;
    wheel->draw(&batch);
    const std::vector<QueuedQuad> cells = PondleTest::queuedQuads(batch, 1);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_NEAR(cells[3].centre().y, 197.0f, 1e-3f) << "the centred cell, lifted";
    EXPECT_NEAR(cells.front().minY, 140.0f, 1e-3f) << "still cut at the band's top";
    EXPECT_NEAR(cells.front().height(), 7.0f, 1e-3f) << "the top cell (127..147) keeps 140..147";
    EXPECT_NEAR(cells.back().maxY, 260.0f, 1e-3f);
    EXPECT_NEAR(cells.back().height(), 13.0f, 1e-3f) << "the bottom cell (247..267) keeps 247..260";
    // Entries 4 to 10 are in view and only 7 has its picture at 0.7, so a match at height 197 can
    // only be the selected cell's digit.
    bool centredDigit = false;
    for (const QueuedQuad& glyph : PondleTest::queuedQuads(batch, 2))
        centredDigit = centredDigit ||
                       (std::fabs(glyph.centre().y - 197.0f) < 1e-3f && std::fabs(glyph.minU - 0.7f) < 1e-5f);
    EXPECT_TRUE(centredDigit) << "the 7 moves with its cell";
}
