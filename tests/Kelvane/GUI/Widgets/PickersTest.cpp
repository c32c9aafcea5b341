/*
 * Sends touches through a WidgetManager to a colour picker and an icon list, then checks their
 * selection, scrolling, reported values and queued quads. Each fixture sets up one widget with
 * round sizes at a known place, so expected positions can be worked out by hand. Touches are
 * followed by manager.update before their effect is read. The fixtures keep a plain pointer to
 * their widget, valid until the manager destroys it in the destructor.
 */
#include <Kelvane/GUI/Widgets/Widget_ColorPicker.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "WidgetKit.h"

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_ColorPicker;
using Kelvane::Widget_IconList;
using PondleTest::NamedTexture;
using PondleTest::QueuedQuad;

// A picker of 7 columns x 4 rows of 20 x 20 swatches (140 x 80, no padding) centred at (160, 100).
class ColourGrid : public ::testing::Test
{
protected:
    ColourGrid() : manager(&screen, Vector2(320, 480)), picker(new Widget_ColorPicker(1, Vector2(160, 100), Vector2(140, 80)))
    {
        picker->mRows = 4;
        picker->mColumns = 7;
        picker->mEdgeAmount = 0.5f;
        // Has to follow any change to the rows, columns or edge amount, since the swatches and
        // their size are worked out here: 140 / 7 = 20 and 80 / 4 = 20.
        picker->_setupColorSwatches();
        manager.addWidget(picker, 0);
    }
    ~ColourGrid() override { manager.clearAndDestroyAllWidgets(); }

    // Swatches are stored row by row, so (1, 2) is 1 * 7 + 2 = 9. The 7 is fixed, so this fits
    // only grids of seven columns.
    Color swatch(int row, int column) const { return picker->mSwatches.at(static_cast<std::size_t>(row * 7 + column)); }
    // The centre of a swatch on screen.
    static Vector2 at(int row, int column) { return Vector2(90 + 20 * column + 10, 60 + 20 * row + 10); }
    // Takes the reports away from the screen, so each call gives only those since the last one:
    // the final flag, then the swatch index.
    std::vector<std::pair<bool, int64_t>> picks()
    {
        std::vector<std::pair<bool, int64_t>> out;
        for (const auto& ret : screen.takeRets())
            out.emplace_back(ret.valBool, ret.valInt);
        return out;
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_ColorPicker* picker;
};

TEST_F(ColourGrid, SwatchesRunThroughHueAndFadeTowardWhiteAndBlack)
{
    EXPECT_EQ(picker->mSwatchSize, Vector2(20, 20));
    struct Case
    {
        int row, column;
        float hue, saturation, value;
    };
    // Hue goes round in 60 degree columns, so column 3 is 180, and column 6 runs from white to
    // black in thirds. With four rows the pure colours would lie between rows 1 and 2. Row 1 is a
    // third of the way from there to the top edge, so it loses a third of the edge amount: 1 - 0.5
    // / 3.
    const Case cases[] = {
        {0, 0, 0, 0.5f, 1},         {3, 0, 0, 1, 0.5f},         {1, 3, 180, 1 - 0.5f / 3, 1},
        {2, 3, 180, 1, 1 - 0.5f / 3}, {0, 6, 0, 0, 1},           {1, 6, 0, 0, 1 - 1.0f / 3},
        {2, 6, 0, 0, 1 - 2.0f / 3}, {3, 6, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swatch(c.row, c.column), Color::fromHSV(c.hue, c.saturation, c.value)) << c.row << "," << c.column;
    EXPECT_EQ(swatch(0, 6), Color::White);
    EXPECT_EQ(swatch(3, 6), Color::Black);
}

TEST_F(ColourGrid, TheNearestSwatchIsSelectedOrNoneWhenNoneIsClose)
{
    // Four rows hold no pure red. Distance is the sum of squared differences: 255 - 212 = 43 and
    // 43 x 43 = 1849, which is too far to select.
    picker->setSelection(Color::Red, false);
    EXPECT_EQ(picker->mSelectedColumn, -1) << "(212, 0, 0) is 1849 away";
    EXPECT_EQ(picker->mSelectedRow, -1);
    // An odd number of rows has a true middle one, index 2, where red matches exactly.
    picker->mRows = 5;
    picker->_setupColorSwatches();
    picker->setSelection(Color::Red, true);
    EXPECT_EQ(picker->mSelectedColumn, 0);
    EXPECT_EQ(picker->mSelectedRow, 2) << "the middle row holds the pure colours";
    manager.update(0.016f);
    // Swatch 2 * 7 + 0 = 14, reported because the second argument was true; the earlier call with
    // false sent nothing.
    EXPECT_EQ(picks(), (std::vector<std::pair<bool, int64_t>>{{false, 14}}));
}

TEST_F(ColourGrid, FingersPickAndFireOnUpReportsTheLastOneAsFinal)
{
    manager.touchDown(1, at(1, 2));
    manager.update(0.016f);
    // Without mFireOnUp a pick is final at once, here 1 * 7 + 2 = 9, and lifting the finger adds
    // nothing.
    EXPECT_EQ(picks(), (std::vector<std::pair<bool, int64_t>>{{true, 9}}));
    manager.touchUp(1, at(1, 2));
    manager.update(0.016f);
    EXPECT_TRUE(picks().empty());

    picker->mFireOnUp = true;
    manager.touchDown(2, at(0, 0));
    manager.update(0.016f);
    manager.touchMoved(2, at(0, 1), Vector2());
    manager.update(0.016f);
    manager.touchMoved(2, at(2, 1), Vector2());
    manager.update(0.016f);
    manager.touchUp(2, at(2, 1));
    manager.update(0.016f);
    // With mFireOnUp each swatch the finger reaches is reported as not final, and lifting it
    // repeats the last one, 2 * 7 + 1 = 15, as final.
    EXPECT_EQ(picks(), (std::vector<std::pair<bool, int64_t>>{{false, 0}, {false, 1}, {false, 15}, {true, 15}}));
}

TEST_F(ColourGrid, TheSelectionIsFramedInWhiteOverTheGrid)
{
    picker->mSelectedRow = 1;
    picker->mSelectedColumn = 2;
    PondleTest::RecordingBatch batch;
    picker->draw(&batch);
    const std::vector<QueuedQuad> quads = PondleTest::queuedQuads(batch);
    // The background, 4 x 7 swatches, then the frame and the chosen colour again, at indices 29
    // and 30.
    ASSERT_EQ(quads.size(), 1u + 28u + 2u);
    EXPECT_EQ(quads[0].colour, Color(0, 0, 0, 153));
    EXPECT_NEAR(quads[0].width(), 140.0f, 1e-3f);
    const QueuedQuad& frame = quads[29];
    const QueuedQuad& colour = quads[30];
    // The frame is 24 wide over a swatch of 20, so on the grid's own layer its neighbours could
    // cover the rim.
    EXPECT_GT(frame.layer, quads[1].layer);
    EXPECT_EQ(frame.colour, Color::White);
    EXPECT_NEAR(frame.width(), 24.0f, 1e-3f);
    EXPECT_EQ(colour.colour, swatch(1, 2));
    EXPECT_NEAR(colour.centre().x, at(1, 2).x, 1e-3f);
    EXPECT_NEAR(colour.centre().y, at(1, 2).y, 1e-3f);
}

TEST_F(ColourGrid, AGridOfFewerThanTwoRowsOrColumnsIsRefused)
{
    for (const Vector2& grid : {Vector2(1, 7), Vector2(4, -1), Vector2(0, 0)})
    {
        picker->mRows = static_cast<int>(grid.x);
        picker->mColumns = static_cast<int>(grid.y);
        const std::string log = PondleTest::loggedDuring([&] { picker->_setupColorSwatches(); });
        EXPECT_NE(log.find("is refused"), std::string::npos) << log;
        // The swatches of the earlier grid are dropped and not kept, so no stale colour can be
        // picked.
        EXPECT_TRUE(picker->mSwatches.empty());
    }
    // The last grid tried, 0 x 0, is still set, so touching and drawing both have to cope with no
    // swatches.
    manager.touchDown(1, Vector2(160, 100));
    manager.update(0.016f);
    EXPECT_TRUE(picks().empty()) << "the finger is taken, nothing is picked";
    PondleTest::RecordingBatch batch;
    picker->draw(&batch);
    EXPECT_EQ(PondleTest::queuedQuads(batch).size(), 1u) << "only the background";
}

// An icon list of 3 icons a row, icons 60 x 60 with padding 10 and edge padding 10, 200 high, at (160, 240):
// 3 x 60 + 20 + 20 = 220 wide, grid from (60, 150).
class IconGrid : public ::testing::Test
{
protected:
    IconGrid() : manager(&screen, Vector2(320, 480)), list(new Widget_IconList(1, Vector2(160, 240), Vector2(10, 10)))
    {
        // Replaces the 10 x 10 size given above. The box then runs from 140 to 340 down, and the
        // edge padding leaves 150 to 330, 180 in all, for the icons.
        list->setIconListSizes(Vector2(60, 60), 3, 200, 10, 10);
        manager.addWidget(list, 0);
    }
    ~IconGrid() override { manager.clearAndDestroyAllWidgets(); }

    // Icon i has texture 10 + i and value 100 + i, so draws are told apart by texture and taps by
    // value. A second call starts again from 10 and 100.
    void addIcons(int count)
    {
        for (int i = 0; i < count; ++i)
            list->addIcon(SharedPtr<Texture>(new NamedTexture(static_cast<unsigned>(10 + i))), 100 + i);
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_IconList* list;
};

TEST_F(IconGrid, TheScrollRangeFollowsTheRowsOfIcons)
{
    EXPECT_EQ(list->mBaseSize, Vector2(220, 200));
    addIcons(6);
    EXPECT_EQ(list->mMinScroll, 0.0f) << "2 rows, 140 of 180 visible";
    // A row counts as 60 + 10 = 70. The seventh icon opens a third row, and 210 - 180 = 30 is left
    // to scroll.
    addIcons(1);
    EXPECT_EQ(list->mMinScroll, -30.0f) << "3 rows, 210 of 180";
    const std::string log = PondleTest::loggedDuring([&] { list->setIconListSizes(Vector2(60, 60), 0, 200, 10, 10); });
    EXPECT_NE(log.find("icons per row is refused"), std::string::npos) << log;
    EXPECT_EQ(list->mIconsPerRow, 3);
}

TEST_F(IconGrid, DragsResistPastTheEndsAndTheGridSpringsBack)
{
    // Seven icons allow a scroll from -30 to 0.
    addIcons(7);
    manager.touchDown(1, Vector2(100, 200));
    manager.update(0.1f);
    manager.touchMoved(1, Vector2(100, 220), Vector2());
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(list->mScroll, 10.0f) << "past the top at half speed";
    manager.touchMoved(1, Vector2(100, 210), Vector2());
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(list->mScroll, 0.0f) << "back inside at full speed";
    // Moving by -40 from 0 would pass -30, so the whole step is halved to -20, not just the part
    // beyond the end.
    manager.touchMoved(1, Vector2(100, 170), Vector2());
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(list->mScroll, -20.0f) << "a step that would end past the end is taken at half speed";
    manager.touchUp(1, Vector2(100, 170));

    // Clears the speed left by the drag, so that only the spring moves the grid.
    list->mVelocity = 0.0f;
    list->mScroll = -40.0f; // 10 beyond the end
    // The gap of 10 halves with each update of 0.1, and the last 2.5 closes at once instead of
    // halving for ever.
    const float gaps[] = {5.0f, 2.5f, 0.0f};
    for (float gap : gaps)
    {
        manager.update(0.1f);
        EXPECT_FLOAT_EQ(list->mScroll, -30.0f - gap);
    }
}

TEST_F(IconGrid, ATapChoosesAnIconAndAnyMovementCancelsIt)
{
    addIcons(7);
    manager.touchDown(1, Vector2(165, 185)); // second column, first row
    manager.update(0.016f);
    manager.touchUp(1, Vector2(165, 185));
    manager.update(0.016f);
    ASSERT_EQ(screen.mRets.size(), 1u);
    EXPECT_TRUE(screen.mRets[0].valBool);
    // The value given to addIcon, 100 + 1, while mSelectedIcon holds the index.
    EXPECT_EQ(screen.mRets[0].valInt, 101);
    EXPECT_EQ(list->mSelectedIcon, 1);
    screen.takeRets();

    manager.touchDown(2, Vector2(95, 255)); // first column, second row
    manager.update(0.016f);
    // A single unit of movement is enough to cancel the tap: icon 3 lies under the finger, yet the
    // earlier choice stays.
    manager.touchMoved(2, Vector2(95, 256), Vector2());
    manager.update(0.016f);
    manager.touchUp(2, Vector2(95, 256));
    manager.update(0.016f);
    EXPECT_TRUE(screen.takeRets().empty());
    EXPECT_EQ(list->mSelectedIcon, 1);
}

TEST_F(IconGrid, IconsAreCutToTheBoxAndTheChoiceIsFramedInRed)
{
    addIcons(7);
    list->mSelectedIcon = 4;
    list->mScroll = -30.0f; // the first row's top half lies above the clip box (top 150)
    PondleTest::RecordingBatch batch;
    list->draw(&batch);
    const QueuedQuad first = PondleTest::queuedQuads(batch, 10).at(0);
    EXPECT_NEAR(first.height(), 30.0f, 1e-3f);
    EXPECT_NEAR(first.minY, 150.0f, 1e-3f);
    EXPECT_NEAR(first.minV, 0.5f, 1e-5f) << "its texture starts halfway down";
    EXPECT_NEAR(first.maxV, 1.0f, 1e-5f);
    std::vector<QueuedQuad> red;
    // The frame is queued under texture 0, so it is picked out by its colour.
    for (const QueuedQuad& quad : PondleTest::queuedQuads(batch, 0))
        if (quad.colour == Color::Red)
            red.push_back(quad);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red[0].width(), 80.0f, 1e-3f);
    const QueuedQuad chosen = PondleTest::queuedQuads(batch, 14).at(0);
    // The red quad is a full 80 wide, 10 beyond the icon on each side, so the icon has to lie
    // above it to be seen.
    EXPECT_GT(chosen.layer, red[0].layer);
    EXPECT_NEAR(red[0].centre().x, chosen.centre().x, 1e-3f);

    list->mScroll = -10.0f; // the third row (280..340) reaches below the clip box (bottom 330)
    PondleTest::RecordingBatch lower;
    list->draw(&lower);
    // Texture 16 is the seventh icon, alone in the third row. Its top is at 150 + 2 * 70 - 10 =
    // 280, so 330 - 280 = 50 of its 60 show, and the texture is cut by the same share.
    const QueuedQuad last = PondleTest::queuedQuads(lower, 16).at(0);
    EXPECT_NEAR(last.maxY, 330.0f, 1e-3f);
    EXPECT_NEAR(last.height(), 50.0f, 1e-3f);
    EXPECT_NEAR(last.minV, 0.0f, 1e-5f);
    EXPECT_NEAR(last.maxV, 50.0f / 60.0f, 1e-5f);
}
