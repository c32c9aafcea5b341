/*
 * Checks how layout attributes turn into the fields of each control kind. A test passes widget
 * elements to `load`, which wraps them in a document, serves it from memory, has WidgetHelper
 * build it into the manager and returns what was logged. `widget` then fetches a control by id and
 * kind, and the test compares its fields, mostly against worked-out sizes and defaults. Refused
 * values do not fail the load, so those cases look at the log and at what the control kept.
 */
#include <Kelvane/GUI/WidgetHelper.h>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_ClassicControls.h>
#include <Kelvane/GUI/Widgets/Widget_ColorPicker.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>
#include <Kelvane/GUI/Widgets/Widget_MovingTextBox.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_ScoreCounter.h>
#include <Kelvane/GUI/Widgets/Widget_SlideWheel.h>
#include <Kelvane/GUI/Widgets/Widget_Spinner.h>
#include <Kelvane/GUI/Widgets/Widget_TimedButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Color;
using Kelvane::Vector2;
using Kelvane::WidgetHelper;

// Layouts of the control kinds served from memory on a 320 x 480 screen; texture lookups need the GL context.
class ControlLayouts : public PondleTest::GLTestFixture
{
protected:
    ControlLayouts()
        : screenSize(Vector2(320, 480)), fonts(Kelvane::SharedPtr<Kelvane::Texture>(new PondleTest::NamedTexture(41))),
          manager(nullptr, Vector2(320, 480))
    {
        // One white 2 x 2 image serves under all three names, so the tests can tell whether a slot
        // is filled but not by which file.
        const std::string png = PondleTest::encodePNG(2, 2, std::vector<Color>(4, Color::White));
        for (const char* name : {"a.png", "b.png", "c.png"})
            files.add(std::string("/Controls/Tex/") + name, png);
    }
    // Destroys the widgets while the fonts, the files and the GL fixture they were built with
    // still stand.
    ~ControlLayouts() override { manager.clearAndDestroyAllWidgets(); }

    // Loads a layout of `widgets` elements; what was logged.
    std::string load(const std::string& widgets)
    {
        // Texture names in the elements are relative to this texturePath, which is where the
        // constructor put the images.
        files.add("/Controls/Screen.xml", "<Widgets texturePath=\"/Controls/Tex/\">" + widgets + "</Widgets>");
        int result = 0;
        struct Done
        {
            int* result;
            void onDone(void* params) { *result = *static_cast<int*>(params); }
        } done{&result};
        // The callback runs inside the captured call, so `result` is final once the log comes
        // back.
        const std::string log = PondleTest::loggedDuring([&] {
            WidgetHelper::loadWidgetsXML("/Controls/Screen.xml", &manager,
                                         Kelvane::CreateMemberCallbackPtr(done, &Done::onDone));
        });
        // Also holds for layouts with refused values: a control that rejects its grid is logged,
        // yet the screen counts as built.
        EXPECT_EQ(result, WidgetHelper::LR_Built) << log;
        return log;
    }

    template <class Kind>
    Kind* widget(int id)
    {
        // Null stands for a missing id as well as for a widget of another kind, so a bare call to
        // this helper already checks that the reader built the right class.
        Kind* found = dynamic_cast<Kind*>(manager.getWidget(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    // The manager is declared last and therefore destroyed first, before the files and scopes its
    // widgets depend on.
    PondleTest::ScreenSizeScope screenSize;
    PondleTest::CodeFontScope fonts;
    PondleTest::MemoryFileHandler files;
    Kelvane::WidgetManager manager;
};

TEST_F(ControlLayouts, GestureAreasAndTimedButtons)
{
    // Widget 2 repeats widget 1 without the tap attributes, to show the defaults. Widget 5 names
    // neither texture nor time, to show what becomes of its prototype's a.png and 8.
    load("<WidgetPrototype name=\"timer\" type=\"WT_TIMED_BUTTON\" texActiveName=\"a.png\" maxTime=\"8\"/>"
         "<Widget type=\"WT_CANVAS\" id=\"1\" size=\"1 1\" tapDuration=\"0.4\" tapDistance=\"22\"/>"
         "<Widget type=\"WT_CANVAS\" id=\"2\" size=\"1 1\"/>"
         "<Widget type=\"WT_CLASSIC_CONTROLS\" id=\"3\" size=\"1 1\"/>"
         "<Widget type=\"WT_TIMED_BUTTON\" id=\"4\" size=\"0 0 40 40\" texActiveName=\"a.png\" "
         "texInactiveName=\"b.png\" maxTime=\"12.5\"/>"
         "<Widget type=\"WT_TIMED_BUTTON\" id=\"5\" prototype=\"timer\"/>");
    EXPECT_FLOAT_EQ(widget<Kelvane::Widget_Canvas>(1)->mTapDuration, 0.4f);
    EXPECT_FLOAT_EQ(widget<Kelvane::Widget_Canvas>(1)->mTapThreshold, 22.0f);
    // The defaults when the attributes are absent: a quarter second and a distance of 10.
    EXPECT_FLOAT_EQ(widget<Kelvane::Widget_Canvas>(2)->mTapDuration, 0.25f);
    EXPECT_FLOAT_EQ(widget<Kelvane::Widget_Canvas>(2)->mTapThreshold, 10.0f);
    widget<Kelvane::Widget_ClassicControls>(3);
    auto* timed = widget<Kelvane::Widget_TimedButton>(4);
    EXPECT_TRUE(timed->mActiveTexture && timed->mInactiveTexture);
    EXPECT_FLOAT_EQ(timed->mMaxTime, 12.5f);
    // Its reader writes textures and time always: the prototype's are replaced by nothing.
    auto* copied = widget<Kelvane::Widget_TimedButton>(5);
    EXPECT_FALSE(copied->mActiveTexture);
    EXPECT_FLOAT_EQ(copied->mMaxTime, 0.0f);
}

TEST_F(ControlLayouts, Toggles)
{
    load("<Widget type=\"WT_TOGGLE\" id=\"1\" size=\"0 0 60 30\" textOn=\"Yes\" textOff=\"No\" texOnName=\"a.png\" "
         "texOffName=\"b.png\" align=\"LeftRight\" textScale=\"0\" startOn=\"yes\" resetDelay=\"0\" sound=\"4\" "
         "textColorRGB=\"10 20 30\" interactionRectTopLeft=\"-0.5 0\" interactionRectBottomRight=\"1.5 1\" "
         "pos=\"0 0 100 100\"/>"
         "<Widget type=\"WT_TOGGLE\" id=\"2\" size=\"0 0 60 30\" align=\"\" textScale=\"0.5\" resetDelay=\"3\"/>");
    auto* first = widget<Kelvane::Widget_Toggle>(1);
    EXPECT_EQ(first->mTextOn, "Yes");
    EXPECT_EQ(first->mTextOff, "No");
    EXPECT_TRUE(first->mTextureOn && first->mTextureOff);
    EXPECT_EQ(first->mAlign, Kelvane::Widget_Toggle::TA_LEFT_RIGHT);
    EXPECT_FLOAT_EQ(first->mTextScale, 1.0f) << "0 gives 1";
    EXPECT_TRUE(first->mOn);
    // A delay of 0 is stored as -1, while the 3 of the second toggle is kept as given.
    EXPECT_EQ(first->mResetDelay, -1.0f);
    EXPECT_EQ(first->mSoundGroup, 4);
    // Three components are enough for a colour; alpha is filled in as 255.
    EXPECT_EQ(first->mTextColor, Color(10, 20, 30, 255));
    // The touch box reaches half the width beyond each side.
    EXPECT_EQ(first->mAABB.min, Vector2(40, 85));
    EXPECT_EQ(first->mAABB.max, Vector2(160, 115));
    auto* second = widget<Kelvane::Widget_Toggle>(2);
    // An empty align gives the stacked layout.
    EXPECT_EQ(second->mAlign, Kelvane::Widget_Toggle::TA_STACKED);
    EXPECT_FLOAT_EQ(second->mTextScale, 0.5f);
    EXPECT_FLOAT_EQ(second->mResetDelay, 3.0f);
}

TEST_F(ControlLayouts, ProgressBars)
{
    const std::string log =
        load("<Widget type=\"WT_PROGRESS_BAR\" id=\"1\" size=\"0 0 200 20\" texName0=\"a.png\" texName1=\"b.png\" "
             "texName2=\"c.png\" fillPadding=\"0.1\" fillMode=\"stretch\"/>"
             "<Widget type=\"WT_PROGRESS_BAR\" id=\"2\" size=\"0 0 200 20\" fillMode=\"Stretch\" repeatStep=\"0.25\" "
             "fillPaddingL=\"0.1\" fillPaddingR=\"0\" fillPaddingT=\"0.2\" fillPaddingB=\"0.2\"/>"
             "<Widget type=\"WT_PROGRESS_BAR\" id=\"3\" size=\"0 0 200 20\" fillMode=\"repeat\" fillPaddingL=\"0.1\"/>");
    auto* first = widget<Kelvane::Widget_ProgressBar>(1);
    EXPECT_TRUE(first->_hasTexture(0) && first->_hasTexture(1));
    EXPECT_FALSE(first->_hasTexture(2)) << "names beyond the second are ignored";
    EXPECT_EQ(first->mFillMode, Kelvane::Widget_ProgressBar::FM_STRETCH);
    // One padding value counts on both sides: 1 - 2 * 0.1 = 0.8.
    EXPECT_NEAR(first->mFillScale.x, 0.8f, 1e-6f);
    // The step used when repeatStep is not given.
    EXPECT_FLOAT_EQ(first->mRepeatStep, 0.1f);
    auto* second = widget<Kelvane::Widget_ProgressBar>(2);
    // The capital S keeps "Stretch" from matching, and an unmatched mode ends up as clamp without
    // failing the load.
    EXPECT_EQ(second->mFillMode, Kelvane::Widget_ProgressBar::FM_CLAMP) << "compared as written";
    EXPECT_FLOAT_EQ(second->mRepeatStep, 0.25f);
    // Separate paddings are summed per axis: 1 - (0.1 + 0) across and 1 - (0.2 + 0.2) down.
    EXPECT_NEAR(second->mFillScale.x, 0.9f, 1e-6f);
    EXPECT_NEAR(second->mFillScale.y, 0.6f, 1e-6f);
    // Uneven padding moves the fill's centre by half the difference, in pixels: (0.1 - 0) / 2 *
    // 200 = 10.
    EXPECT_NEAR(second->mFillOffset.x, 10.0f, 1e-4f);
    // The third bar gives only a left padding. That earns the logged error, but its fill mode is
    // still read. The second bar's right padding of 0 counts as given.
    EXPECT_EQ(widget<Kelvane::Widget_ProgressBar>(3)->mFillMode, Kelvane::Widget_ProgressBar::FM_REPEAT);
    EXPECT_NE(log.find("ERROR: To use separate padding for each side, you must assign padding to every side"),
              std::string::npos)
        << log;
}

TEST_F(ControlLayouts, MovingTextBoxes)
{
    load("<Widget type=\"WT_MOVING_TEXT_BOX\" id=\"1\" size=\"0 0 200 40\" pos=\"0 0 160 100\" speed=\"0.5\" "
         "textMoveDirection=\"UP\" textPaddingL=\"10\" textPaddingR=\"20\" textPaddingT=\"5\" textPaddingB=\"0\" "
         "bgBlendColorRGB=\"1 2 3\" textScale=\"2\" texBGName=\"a.png\"/>"
         "<Widget type=\"WT_MOVING_TEXT_BOX\" id=\"2\" size=\"0 0 200 40\" pos=\"0 0 160 100\" speed=\"-30\" "
         "textPadding=\"4\" textColorRGB=\"200 0 0\" font=\"\"/>");
    auto* first = widget<Kelvane::Widget_MovingTextBox>(1);
    // Both boxes end with "normal": the first has no font attribute and the second an empty one.
    EXPECT_EQ(first->mFontName, "normal");
    EXPECT_EQ(first->mSpeed, 0.0f) << "a speed under 1 is ignored";
    EXPECT_EQ(first->mDirection, Kelvane::Widget_MovingTextBox::MD_UP);
    // The box's corner is (160 - 100, 100 - 20) = (60, 80). Left 10 and top 5 move it to (70, 85),
    // and the paddings leave 200 - 30 = 170 by 40 - 5 = 35. The Rect holds corner and size, not
    // two corners.
    EXPECT_EQ(first->mBorder, Kelvane::Rect(70, 85, 170, 35));
    EXPECT_EQ(first->mTextColor, Color::Black);
    EXPECT_EQ(first->mBGColor, Color(1, 2, 3, 255));
    EXPECT_FLOAT_EQ(first->mTextScale, 2.0f);
    EXPECT_TRUE(first->_hasTexture(0));
    auto* second = widget<Kelvane::Widget_MovingTextBox>(2);
    EXPECT_EQ(second->mFontName, "normal");
    // The lower limit of 1 is on the size of the speed, not its sign, so -30 passes.
    EXPECT_FLOAT_EQ(second->mSpeed, -30.0f);
    EXPECT_EQ(second->mDirection, Kelvane::Widget_MovingTextBox::MD_LEFT);
    // A single padding applies to all four sides: corner (60 + 4, 80 + 4), size 200 - 8 by 40 - 8.
    EXPECT_EQ(second->mBorder, Kelvane::Rect(64, 84, 192, 32));
    EXPECT_EQ(second->mTextColor, Color(200, 0, 0, 255));
    EXPECT_FALSE(second->_hasTexture(0));
}

TEST_F(ControlLayouts, ColourPickersAndIconLists)
{
    // This element goes into the layout twice with the same id, so the second one is read into the
    // list that the first one made.
    const std::string iconList =
        "<Widget type=\"WT_ICON_LIST\" id=\"3\" iconSize=\"0 0 60 60\" iconsPerRow=\"3\" listHeight=\"0.5\" "
        "edgePadding=\"10\" iconPadding=\"5\" pos=\"0 0 160 200\" icon0=\"a.png\" icon1=\"b.png\" icon3=\"c.png\" "
        "texIconHilightName=\"c.png\"/>";
    const std::string log =
        load("<Widget type=\"WT_COLOR_PICKER\" id=\"1\" size=\"0 0 140 80\" columnCount=\"7\" rowCount=\"4\" "
             "edgeAmount=\"0.5\" edgePadding=\"4.9\" fireOnUp=\"yes\" texSwatchName=\"a.png\"/>"
             "<Widget type=\"WT_COLOR_PICKER\" id=\"2\" size=\"0 0 140 80\" rowCount=\"4\"/>" +
             iconList + iconList + "<Widget type=\"WT_ICON_LIST\" id=\"4\" iconSize=\"0 0 60 60\" listHeight=\"0.5\"/>");
    auto* picker = widget<Kelvane::Widget_ColorPicker>(1);
    // Seven columns by four rows.
    EXPECT_EQ(picker->mSwatches.size(), 28u);
    // The padding is a whole number, and the fraction of 4.9 is cut off, not rounded.
    EXPECT_EQ(picker->mEdgePadding, 4);
    EXPECT_TRUE(picker->mFireOnUp);
    // The swatch image belongs to slot 1; slot 0 stays empty because the layout names no other
    // texture.
    EXPECT_TRUE(picker->_hasTexture(1));
    EXPECT_FALSE(picker->_hasTexture(0));
    // The truncated padding of 4 comes off both sides before the width is shared out: (140 - 2 *
    // 4) / 7, about 18.86.
    EXPECT_NEAR(picker->mSwatchSize.x, (140.0f - 8.0f) / 7.0f, 1e-4f);
    // Without a column count the grid is refused, once, with a line.
    EXPECT_TRUE(widget<Kelvane::Widget_ColorPicker>(2)->mSwatches.empty());
    // A missing columnCount reaches the grid as -1, which is why the message shows that number.
    EXPECT_NE(log.find("a grid of 4 x -1 swatches is refused"), std::string::npos) << log;
    EXPECT_EQ(log.find("a grid of 4 x 7"), std::string::npos);

    auto* list = widget<Kelvane::Widget_IconList>(3);
    // icon0 and icon1, up to the missing icon2; the override appends two more with the same ids.
    ASSERT_EQ(list->mIcons.size(), 4u);
    // Ids restart at 0 with each reading, so the list holds 0, 1, 0, 1 and an id alone does not
    // pick out one entry.
    EXPECT_EQ(list->mIcons[1].id, 1);
    EXPECT_EQ(list->mIcons[3].id, 1);
    EXPECT_EQ(list->mIconSize, Vector2(60, 60));
    // Three icons of 60, the edge padding of 10 on both sides and two gaps of 5 between them make
    // 210. The height is 0.5 * 480 = 240.
    EXPECT_EQ(list->mBaseSize, Vector2(3 * 60 + 20 + 10, 240)) << "half the screen height";
    EXPECT_EQ(list->getLocalPosition2D(), Vector2(160, 200));
    // The highlight image goes to slot 2.
    EXPECT_TRUE(list->_hasTexture(2));
    // Without icons per row the sizes are refused with a line.
    auto* unsized = widget<Kelvane::Widget_IconList>(4);
    // The refused value does not overwrite the field, which still holds 1.
    EXPECT_EQ(unsized->mIconsPerRow, 1);
    EXPECT_NE(log.find("-1 icons per row is refused"), std::string::npos) << log;
}

TEST_F(ControlLayouts, WheelsAndKnobs)
{
    load("<Widget type=\"WT_SLIDEWHEEL\" id=\"1\" size=\"0 0 40 160\" texName=\"a.png\" uv_scale=\"1 3\" "
         "warp_uv=\"false\" paddingL=\"2\" paddingR=\"4\" paddingT=\"6\"/>"
         "<Widget type=\"WT_SLIDEWHEEL\" id=\"2\" size=\"0 0 40 160\"/>"
         "<Widget type=\"WT_SPINNER\" id=\"3\" size=\"0 0 80 80\" texName=\"b.png\"/>"
         "<Widget type=\"WT_SCORE_COUNTER\" id=\"4\" size=\"0 0 80 20\"/>");
    auto* wheel = widget<Kelvane::Widget_SlideWheel>(1);
    EXPECT_TRUE(wheel->mTexture);
    EXPECT_EQ(wheel->mUVScale, Vector2(1, 3));
    EXPECT_FALSE(wheel->mWarp);
    // Left and right add up to 2 + 4. The missing bottom padding counts as 0, so the vertical sum
    // is 6; unlike a progress bar, the wheel accepts an incomplete set.
    EXPECT_EQ(wheel->mPaddingSize, Vector2(6, 6));
    // The offset is half the difference between opposite sides: (2 - 4) / 2 = -1 across and (6 -
    // 0) / 2 = 3 down.
    EXPECT_EQ(wheel->mPaddingOffset, Vector2(-1, 3));
    auto* plain = widget<Kelvane::Widget_SlideWheel>(2);
    EXPECT_FALSE(plain->mTexture);
    // Without attributes a wheel warps its texture coordinates and scales them by 1.
    EXPECT_TRUE(plain->mWarp);
    EXPECT_EQ(plain->mUVScale, Vector2(1, 1));
    EXPECT_TRUE(widget<Kelvane::Widget_Spinner>(3)->mTexture);
    // The counter has no attributes of its own in this layout, so being built as the right class
    // is the whole check.
    widget<Kelvane::Widget_ScoreCounter>(4);
}
