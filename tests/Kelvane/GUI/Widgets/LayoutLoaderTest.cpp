/*
 * Feeds layout XML held in memory through WidgetHelper::loadWidgetsXML and checks the widgets that
 * come out, the result code and the log. A test registers its files, then calls load, which hands
 * the loader a callback to done; done stores the code that load returns. That code is read as soon
 * as loadWidgetsXML returns, so the callback has to come before then. The manager lives for the
 * whole test, so widgets of one load are still there at the next and the expected id lists grow.
 */
#include <Kelvane/GUI/WidgetHelper.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "HostileFiles.h"
#include "ImageFiles.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"
#include "WidgetKit.h"
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>

using Kelvane::Vector2;
using Kelvane::Widget;
using Kelvane::WidgetHelper;
using Kelvane::WidgetManager;
using Kelvane::Widget_Label;
using Kelvane::Widget_PushButton;
using PondleTest::MemoryFileHandler;
using PondleTest::RecordingScreen;

// Layouts served from memory, loaded into one manager on a 320 x 480 screen. Texture lookups need the texture
// manager, and so the shared GL context.
class LayoutLoading : public PondleTest::GLTestFixture
{
protected:
    LayoutLoading()
        : screenSize(Vector2(320, 480)), fonts(Kelvane::SharedPtr<Kelvane::Texture>(new PondleTest::NamedTexture(41))),
          manager(&screen, Vector2(320, 480))
    {
    }
    // Runs before the members are torn down, so the widgets go while the screen, the files and the
    // font are still there.
    ~LayoutLoading() override { manager.clearAndDestroyAllWidgets(); }

    void file(const std::string& path, const std::string& body) { files.add(path, body); }

    // Loads `path`; the result code, or 0 when the callback never came. `log` receives what was logged.
    int load(const std::string& path, std::string* log = nullptr)
    {
        // Reset first, so a callback that never comes reads as 0 and not as the code of an earlier
        // load.
        result = 0;
        const std::string written = PondleTest::loggedDuring([&] {
            WidgetHelper::loadWidgetsXML(path, &manager, Kelvane::CreateMemberCallbackPtr(*this, &LayoutLoading::done));
        });
        // Replaces the old text, so one string can serve several loads without an earlier message
        // satisfying a later search.
        if (log)
            *log = written;
        // Both are static and shared by every load: a leftover prototype or pending path would
        // leak into the next layout.
        EXPECT_TRUE(WidgetHelper::mPrototypes.empty());
        EXPECT_TRUE(WidgetHelper::mFilesToRead.empty());
        return result;
    }

public:
    // Public because a test body belongs to a derived class, which may not form
    // &LayoutLoading::done for a protected member. `params` points at an int, whose value is
    // copied before anything else runs.
    void done(void* params)
    {
        result = *static_cast<int*>(params);
        // Once only, and not destroyed while it runs.
        const std::function<void()> once = onDone;
        onDone = nullptr;
        if (once)
            once();
    }

protected:
    // Ids of the top-level widgets in walk order (most recently added first).
    std::vector<int> ids() const
    {
        std::vector<int> out;
        // The cast is unchecked and relies on every child of the root being a Widget.
        for (Kelvane::PCSNode* node = manager.getRoot()->getFirstChild(); node; node = node->getNextSibling())
            out.push_back(static_cast<Widget*>(node)->getWidgetNameAsInt());
        return out;
    }

    // The order of these members matters: the manager takes the address of `screen`, so it has to
    // be built after it and destroyed before it.
    PondleTest::ScreenSizeScope screenSize;
    PondleTest::CodeFontScope fonts;
    MemoryFileHandler files;
    RecordingScreen screen;
    WidgetManager manager;
    int result = 0;
    // Run by done after the result is stored; left empty, nothing more happens.
    std::function<void()> onDone;
};

TEST_F(LayoutLoading, AChainOfThreeLayoutsBuildsBaseFirstAndOverridesById)
{
    // Of the four numbers in pos and size, the last two are what the checks below see: size "0 0
    // 60 40" gives (60, 40). Widget 1 has no size or text of its own, so both come from Round.
    file("/L/C.xml", R"(<Widgets>
        <WidgetPrototype name="Round" type="WT_PUSH_BUTTON" size="0 0 60 40" textNT="OK" reactOnDown="yes"/>
        <Widget type="WT_PUSH_BUTTON" id="1" prototype="Round" pos="0 0 50 50" priority="2"/>
        <Widget type="WT_LABEL" id="9" pos="0 0 160 400" size="0 0 100 20" textNT="base"/>
    </Widgets>)");
    // Widget 2 stands above the new Round but still takes its reactOnDown="no", since a file's
    // prototypes apply before its widgets are built. The single event:2:1 at the end shows it.
    file("/L/B.xml", R"(<Widgets baseLayoutFile="/L/C.xml">
        <Widget type="WT_PUSH_BUTTON" id="2" prototype="Round" pos="0 0 150 50"/>
        <WidgetPrototype name="Round" type="WT_PUSH_BUTTON" reactOnDown="no"/>
    </Widgets>)");
    // Only 3, 4 and 5 are new widgets. The first line with id 9 changes the label from C, the
    // second is refused because a button cannot override a label, and 6 and 7 leave no widget
    // behind.
    file("/L/A.xml", R"(<Widgets baseLayoutFile="/L/B.xml">
        <Widget type="WT_PUSH_BUTTON" id="3" prototype="Round" pos="0 0 250 50" size="0 0 80 40"/>
        <Widget type="WT_LABEL" id="9" textNT="derived" priority="7" pos="0 0 160 300"/>
        <Widget type="WT_PUSH_BUTTON" id="9" textNT="wrong kind"/>
        <Widget type="WT_GROUP" id="4"/>
        <Widget type="WT_FINGER_CATCHER" id="5" size="0 0 10 10" pos="0 0 300 470"/>
        <Widget type="WT_MANIPULATOR" id="6"/>
        <Widget type="WT_NO_SUCH" id="7"/>
    </Widgets>)");
    std::string log;
    EXPECT_EQ(load("/L/A.xml", &log), WidgetHelper::LR_Built);
    // Read from the right, this is the build order: 1 and 9 from C, 2 from B, then 3, 4 and 5 from
    // A. The override left 9 in its old place.
    EXPECT_EQ(ids(), (std::vector<int>{5, 4, 3, 2, 9, 1}));
    EXPECT_NE(log.find("Error: trying to override a widget using a different widget type!!"), std::string::npos);

    // The prototype was changed in place by B: widgets built after that take its new mode.
    Widget_PushButton* one = dynamic_cast<Widget_PushButton*>(manager.getWidget(1));
    Widget_PushButton* three = dynamic_cast<Widget_PushButton*>(manager.getWidget(3));
    ASSERT_TRUE(one && three);
    EXPECT_TRUE(one->mReactOnDown);
    EXPECT_FALSE(three->mReactOnDown);
    EXPECT_EQ(one->mText, "OK");
    EXPECT_EQ(one->mBaseSize, Vector2(60, 40));
    EXPECT_EQ(three->mBaseSize, Vector2(80, 40));
    // getID gives the layout's priority, 2 for this button, while the layout's id is what
    // getWidget looks up.
    EXPECT_EQ(one->getID(), 2);

    Widget_Label* label = dynamic_cast<Widget_Label*>(manager.getWidget(9));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mText, "derived");
    EXPECT_EQ(label->getLocalPosition2D(), Vector2(160, 300));
    EXPECT_EQ(label->mBaseSize, Vector2(100, 20)); // no "size" in the override: kept
    EXPECT_EQ(label->getID(), 0);                  // the override's priority is ignored

    // A tap on each button reaches the screen with that button's id.
    for (int id : {1, 2, 3})
    {
        const Vector2 centre = manager.getWidget(id)->getWorldPosition2D();
        // Fingers 11, 12 and 13, so no touch can pass for the continuation of an earlier one.
        manager.touchDown(10 + id, centre);
        manager.touchUp(10 + id, centre);
        manager.update(0.016f);
        manager.update(0.016f);
    }
    // The catcher (5) reports every update; the buttons only when pressed (1 reacts on down, then releases).
    std::vector<std::string> buttons;
    // Eight characters is the length of "event:5:", closing colon included, so an id such as 51
    // would not be dropped by mistake.
    for (const std::string& event : screen.takeEvents())
        if (event.compare(0, 8, "event:5:") != 0)
            buttons.push_back(event);
    EXPECT_EQ(buttons, (std::vector<std::string>{"event:1:1", "event:1:0", "event:2:1", "event:3:1"}));
}

// The code tells the fate of the file asked for: LR_NotRead when it is not there, LR_NotLayout
// when it has no usable Widgets root, LR_Built even when its base fails.
TEST_F(LayoutLoading, ResultsForMissingAndForeignFiles)
{
    file("/L/root.xml", "<Widget/>");
    // Cut off inside a tag, so no root element comes out of it. The code is the same as for a root
    // of the wrong name; only the log tells the two apart.
    file("/L/broken.xml", "<Widgets><Widget");
    file("/L/orphan.xml", R"(<Widgets baseLayoutFile="/L/missing.xml"><Widget type="WT_GROUP" id="1"/></Widgets>)");
    file("/L/badbase.xml", R"(<Widgets baseLayoutFile="/L/root.xml"><Widget type="WT_GROUP" id="2"/></Widgets>)");
    file("/L/entities.xml", PondleTest::entityExpansionXML("Widgets", "baseLayoutFile"));
    std::string log;
    EXPECT_EQ(load("/L/entities.xml", &log), WidgetHelper::LR_NotLayout) << "never expanded";
    EXPECT_NE(log.find("refused a document that declares entities"), std::string::npos) << log;
    EXPECT_EQ(load("/L/none.xml"), WidgetHelper::LR_NotRead);
    EXPECT_EQ(load("/L/root.xml", &log), WidgetHelper::LR_NotLayout);
    EXPECT_NE(log.find("ERROR! Xml file root(Widget) does not match 'Widgets' in XML"), std::string::npos) << log;
    EXPECT_EQ(load("/L/broken.xml", &log), WidgetHelper::LR_NotLayout);
    EXPECT_NE(log.find("ERROR! no root element in XML"), std::string::npos) << log;
    // A base that cannot be read or is no layout only loses its own widgets.
    EXPECT_EQ(load("/L/orphan.xml"), WidgetHelper::LR_Built);
    EXPECT_EQ(load("/L/badbase.xml"), WidgetHelper::LR_Built);
    // Widget 1 comes from the orphan and 2 from the layout with the bad base; the loads that
    // failed added nothing.
    EXPECT_EQ(ids(), (std::vector<int>{2, 1}));
}

TEST_F(LayoutLoading, ChainsThatLoopOrClimbOutOfTheContentAreRefused)
{
    file("/L/A.xml", R"(<Widgets baseLayoutFile="/L/B.xml"><Widget type="WT_GROUP" id="1"/></Widgets>)");
    // Another spelling of /L/A.xml, which closes the loop from A to B and back to A.
    file("/L/B.xml", R"(<Widgets baseLayoutFile="/L/../L/A.xml"><Widget type="WT_GROUP" id="2"/></Widgets>)");
    file("/L/self.xml", R"(<Widgets baseLayoutFile="/L/self.xml"><Widget type="WT_GROUP" id="3"/></Widgets>)");
    file("/L/out.xml", R"(<Widgets baseLayoutFile="/../../etc/passwd"><Widget type="WT_GROUP" id="4"/></Widgets>)");
    std::string log;
    EXPECT_EQ(load("/L/A.xml", &log), WidgetHelper::LR_Built);
    EXPECT_NE(log.find("is already in its chain"), std::string::npos) << log;
    // B was built first, so the chain ended there. Had the other spelling passed as a new file,
    // A's widget would have been built before B's and the order would be 2, 1.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(load("/L/self.xml"), WidgetHelper::LR_Built);
    EXPECT_EQ(load("/L/out.xml", &log), WidgetHelper::LR_Built);
    EXPECT_NE(log.find("refusing path '/../../etc/passwd'"), std::string::npos) << log;
    // The refused bases cost only themselves: 3 and 4 are built and stand in front of the two
    // widgets left from the first load.
    EXPECT_EQ(ids(), (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(LayoutLoading, PrototypesKeepTheirKind)
{
    // Widget 1 uses Later before it is declared. The second Later has another kind, so the first
    // one stands. NONE serves widgets that name no prototype, such as 2, and an unknown name, as
    // on 4, leaves the widget with its own attributes.
    file("/L/P.xml", R"(<Widgets>
        <Widget type="WT_LABEL" id="1" prototype="Later"/>
        <WidgetPrototype name="Later" type="WT_LABEL" textNT="from later" size="0 0 100 10"/>
        <WidgetPrototype name="Later" type="WT_PUSH_BUTTON" textNT="never"/>
        <WidgetPrototype name="NONE" type="WT_LABEL" textNT="default"/>
        <Widget type="WT_LABEL" id="2"/>
        <Widget type="WT_PUSH_BUTTON" id="3" prototype="Later"/>
        <Widget type="WT_LABEL" id="4" prototype="Nobody" textNT="own"/>
    </Widgets>)");
    std::string log;
    EXPECT_EQ(load("/L/P.xml", &log), WidgetHelper::LR_Built);
    EXPECT_NE(log.find("prototype Later is declared again with kind 1"), std::string::npos) << log;
    // Kinds are logged as numbers: widget 3 is a push button, kind 1, and Later is a label, kind
    // 10.
    EXPECT_NE(log.find("Error! widget and its prototype are different types: 3 is 1, prototype is 10"),
              std::string::npos)
        << log;
    EXPECT_EQ(dynamic_cast<Widget_Label*>(manager.getWidget(1))->mText, "from later");
    EXPECT_EQ(manager.getWidget(1)->mBaseSize, Vector2(100, 10));
    EXPECT_EQ(dynamic_cast<Widget_Label*>(manager.getWidget(2))->mText, "default");
    // The mismatch does not stop the button from being built; it just takes nothing from the
    // prototype, so its text is empty and not "from later".
    EXPECT_EQ(dynamic_cast<Widget_PushButton*>(manager.getWidget(3))->mText, "");
    EXPECT_EQ(dynamic_cast<Widget_Label*>(manager.getWidget(4))->mText, "own");
}

TEST_F(LayoutLoading, CommonAttributes)
{
    // The orientation names are written in three different letter cases and all of them match.
    file("/L/C.xml", R"(<Widgets>
        <Widget type="WT_GROUP" id="1" priority="-5" layer="-2" orientation="Landscape_Up" visible="no"/>
        <Widget type="WT_GROUP" id="2" layer="4" orientation="portrait" visible="1" enabled="NO"/>
        <Widget type="WT_GROUP" id="3" visible="YES" orientation="PORTRAIT_DOWN"/>
    </Widgets>)");
    EXPECT_EQ(load("/L/C.xml"), WidgetHelper::LR_Built);
    const Widget* one = manager.getWidget(1);
    const Widget* two = manager.getWidget(2);
    const Widget* three = manager.getWidget(3);
    // A negative priority is raised to 0, and a negative layer comes out as 1.
    EXPECT_EQ(one->getID(), 0);
    EXPECT_EQ(one->getLayer(), 1);
    EXPECT_EQ(one->mOrientation, Kelvane::WO_LANDSCAPE_UP);
    EXPECT_FALSE(one->isVisible());
    EXPECT_EQ(two->getLayer(), 4);
    EXPECT_EQ(two->mOrientation, Kelvane::WO_PORTRAIT);
    EXPECT_FALSE(two->isVisible()); // only the six true forms count
    EXPECT_FALSE(two->mEnabled);
    EXPECT_TRUE(three->isVisible());
    EXPECT_EQ(three->mOrientation, Kelvane::WO_PORTRAIT_DOWN);
    // The highest layer named in the file is 4, on widget 2; the manager's mark stands one above
    // it.
    EXPECT_EQ(manager.mHighestLayer, 5);
}

TEST_F(LayoutLoading, ParentsPlaceButDoNotHold)
{
    // Widgets are built in file order, so when 7 asks for parent 1 there is no such widget yet.
    // That is logged and the load goes on.
    file("/L/P.xml", R"(<Widgets>
        <Widget type="WT_GROUP" id="7" parent="1"/>
        <Widget type="WT_GROUP" id="1" pos="0 0 100 100" size="0 0 50 50"/>
        <Widget type="WT_GROUP" id="2" parent="1" size="0 0 20 20" parentLineUpX="true"/>
    </Widgets>)");
    std::string log;
    EXPECT_EQ(load("/L/P.xml", &log), WidgetHelper::LR_Built);
    EXPECT_NE(log.find("Parent with id [1] has not yet been loaded."), std::string::npos) << log;
    // parentLineUpX sets the child beside its parent, edge to edge: 100 + 50 / 2 + 20 / 2 = 135.
    // The y axis is not lined up and takes the parent's 100.
    EXPECT_EQ(manager.getWidget(2)->getLocalPosition2D(), Vector2(135, 100));
    // The parent was used only to work out the position; in the tree the two widgets are siblings
    // below the root.
    EXPECT_EQ(manager.getWidget(2)->getParent(), manager.getRoot());
}

TEST_F(LayoutLoading, ALayoutAskedForFromItsOwnCallbackIsRefused)
{
    file("/L/A.xml", R"(<Widgets><Widget type="WT_GROUP" id="1"/></Widgets>)");
    int calls = 0;
    // Runs from inside done, while /L/A.xml still counts as being loaded, so this second request
    // for the same path is refused.
    onDone = [&] {
        ++calls;
        WidgetHelper::loadWidgetsXML("/L/A.xml", &manager,
                                     Kelvane::CreateMemberCallbackPtr(*this, &LayoutLoading::done));
    };
    std::string log;
    EXPECT_EQ(load("/L/A.xml", &log), WidgetHelper::LR_Built);
    EXPECT_NE(log.find("Already trying to load widget file: /L/A.xml"), std::string::npos) << log;
    EXPECT_EQ(calls, 1); // the refused call's callback never came
    EXPECT_EQ(ids(), std::vector<int>{1});
    EXPECT_EQ(load("/L/A.xml"), WidgetHelper::LR_Built); // once finished, the path may be loaded again
}

TEST_F(LayoutLoading, PushButtonAttributes)
{
    // The buttons give several attributes for the same value, to pin down which one wins when they
    // disagree.
    file("/L/B.xml", R"(<Widgets texturePath="/Tex/">
        <Widget type="WT_PUSH_BUTTON" id="1" size="0 0 200 60" text="KEY_OK" textNT="Literal"
                edgePadding="4" edgePaddingRelativeH="0.1"/>
        <Widget type="WT_PUSH_BUTTON" id="2" size="0 0 200 60" edgePadding="4" edgePaddingRelativeH="0.1"
                edgePaddingH="6" textOffsetRelative="0.5 0.25" hilightColorRGB="1 2 3" textColorRGB="4 5 6"
                texNormalName="up.png" angleDegrees="90"/>
        <Widget type="WT_PUSH_BUTTON" id="3" size="0 0 200 60" edgePaddingRelative="0.1" text="KEY_OK"
                textHilightColorRGB="7 8 9" textHilightOffset="1 2" textOffset="3 4" textOffsetRelative="9 9"/>
    </Widgets>)");
    // Has to be served before the load, because button 2's texture is looked up while the button
    // is built.
    files.addTexture("/Tex/up.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::Blue)));
    EXPECT_EQ(load("/L/B.xml"), WidgetHelper::LR_Built);
    const auto* one = dynamic_cast<Widget_PushButton*>(manager.getWidget(1));
    const auto* two = dynamic_cast<Widget_PushButton*>(manager.getWidget(2));
    const auto* three = dynamic_cast<Widget_PushButton*>(manager.getWidget(3));
    EXPECT_EQ(one->mText, "Literal");
    // A relative padding is a share of the button's size and beats plain edgePadding on its own
    // axis: 0.1 x 200 = 20 across, while 4 stays for the other.
    EXPECT_EQ(one->mEdgePadding, Vector2(20, 4));
    // The absolute value for one axis beats the relative one: 6, not 20.
    EXPECT_EQ(two->mEdgePadding, Vector2(6, 4));
    // Relative to the size on each axis: 0.5 x 200 = 100 and 0.25 x 60 = 15.
    EXPECT_EQ(two->mTextOffset, Vector2(100, 15));
    EXPECT_EQ(two->mHilightColor, Kelvane::Color(1, 2, 3, 255));
    // With no textHilightColorRGB given, the highlight colour is used for the text too; button 3
    // gives its own.
    EXPECT_EQ(two->mHilightTextColor, Kelvane::Color(1, 2, 3, 255));
    EXPECT_EQ(two->mTextColor, Kelvane::Color(4, 5, 6, 255));
    ASSERT_NE(two->mNormalTexture.get(), nullptr);
    EXPECT_EQ(two->mNormalTexture->getFileName(), "/Tex/up.png") << "named below the file's texture path";
    EXPECT_NEAR(two->getLocalAngleZ(), 1.5707963f, 1e-5f);
    EXPECT_EQ(three->mText, "KEY_OK*L*"); // a text key, looked up (no table loaded here)
    EXPECT_EQ(three->mEdgePadding, Vector2(20, 6));
    EXPECT_EQ(three->mHilightTextColor, Kelvane::Color(7, 8, 9, 255));
    // The absolute offset wins; the relative one would have given 9 x 200 and 9 x 60.
    EXPECT_EQ(three->mTextOffset, Vector2(3, 4));
    EXPECT_EQ(three->mHilightTextOffset, Vector2(1, 2));
}

TEST_F(LayoutLoading, LabelAttributes)
{
    file("/L/L.xml", R"(<Widgets>
        <Widget type="WT_LABEL" id="1" size="0 0 200 50" paddingV="0.1" textNT="AB" textScale="0"/>
        <Widget type="WT_LABEL" id="2" size="0 0 200 50" textPadding="0.1" paddingL="0.2" paddingH="0.05"
                valign="TOP" halign="Right" bgBlendColorRGBA="1 2 3 4" textColorRGB="5 6 7" textScale="2"/>
        <Widget type="WT_LABEL" id="3" size="0 0 200 50"/>
    </Widgets>)");
    EXPECT_EQ(load("/L/L.xml"), WidgetHelper::LR_Built);
    const auto* one = dynamic_cast<Widget_Label*>(manager.getWidget(1));
    const auto* two = dynamic_cast<Widget_Label*>(manager.getWidget(2));
    const auto* three = dynamic_cast<Widget_Label*>(manager.getWidget(3));
    // Label paddings are shares of the box: paddingV 0.1 x 50 = 5 at top and bottom, with the
    // sides untouched.
    EXPECT_FLOAT_EQ(one->mPaddingTop, 5.0f);
    EXPECT_FLOAT_EQ(one->mPaddingBottom, 5.0f);
    EXPECT_FLOAT_EQ(one->mPaddingLeft, 0.0f);
    // A text scale of 0 is not taken over; the label stays at 1.
    EXPECT_FLOAT_EQ(one->mTextScale, 1.0f);
    // paddingH beats both paddingL and textPadding: 0.05 x 200 = 10, not 40 or 20.
    EXPECT_FLOAT_EQ(two->mPaddingLeft, 10.0f);
    EXPECT_FLOAT_EQ(two->mPaddingRight, 10.0f);
    // No vertical padding is given, so the general textPadding applies here: 0.1 x 50 = 5.
    EXPECT_FLOAT_EQ(two->mPaddingTop, 5.0f);
    EXPECT_EQ(two->mVAlign, Widget_Label::VA_TOP);
    EXPECT_EQ(two->mHAlign, Widget_Label::HA_RIGHT);
    EXPECT_EQ(two->mBGColor, Kelvane::Color(1, 2, 3, 4));
    EXPECT_EQ(two->mTextColor, Kelvane::Color(5, 6, 7, 255));
    EXPECT_FLOAT_EQ(two->mBaseTextScale, 2.0f);
    EXPECT_FLOAT_EQ(three->mPaddingLeft, 0.0f);
    EXPECT_EQ(three->mText, "");
}

TEST_F(LayoutLoading, ScrollingKindsAndSliderAttributes)
{
    // The one slider texture served here, as the markers are later told apart by its texture name.
    file("/Tex/step.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::White)));
    file("/L/S.xml", R"(<Widgets texturePath="/Tex/">
        <Widget type="WT_SLIDER" id="1" pos="0 0 160 100" size="0 0 200 20" texBGName="bg.png"
                texHandleName="handle.png" texStepName="step.png" texLineName="line.png" minSlideVal="0"
                maxSlideVal="10" slideStep="2" handleSize="0 0 20 0" forceHandleAspect="1" stepSize="0 0 8 8"
                handleAngle="90"/>
        <Widget type="WT_SLIDER" id="2" size="0 0 200 20" minSlideVal="0" maxSlideVal="1000000" slideStep="0.001"/>
        <Widget type="WT_SCROLLABLE_GROUP" id="3" size="0 0 100 100"/>
        <Widget type="WT_SCROLLABLE_SET" id="4" size="0 0 100 100"/>
        <Widget type="WT_SCROLLABLE_CAMERA" id="5" size="0 0 100 100"/>
    </Widgets>)");
    EXPECT_EQ(load("/L/S.xml"), WidgetHelper::LR_Built);
    auto* slider = dynamic_cast<Kelvane::Widget_Slider*>(manager.getWidget(1));
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->mShowSteps);
    // (10 - 0) / 2 = 5 steps.
    EXPECT_EQ(slider->mStepCount, 5);
    // The layout leaves the height at 0; it follows from the width of 20 and the forced aspect of
    // 1.
    EXPECT_EQ(slider->mHandleSize, Vector2(20, 20));
    // The handle's width is taken off the slider's: 200 - 20 = 180.
    EXPECT_FLOAT_EQ(slider->mTrackSize.x, 180.0f);
    EXPECT_EQ(slider->mStepMarkerSize, Vector2(8, 8));
    EXPECT_NEAR(slider->mHandleAngle, 1.5707963f, 1e-5f);
    // The range alone would ask for 1000000 / 0.001, a thousand million steps.
    EXPECT_EQ(dynamic_cast<Kelvane::Widget_Slider*>(manager.getWidget(2))->mStepCount, 1000); // bounded

    // The real step count of markers is drawn: six, one per step end.
    Kelvane::SpriteBatch batch;
    // Started but never flushed, so the draw actions are still queued when they are counted below.
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    slider->draw(&batch);
    const unsigned stepTexture = slider->mStepTexture->getName();
    std::size_t markers = 0;
    for (const auto& action : PondleTest::queuedActions(batch))
        if (action.texture == stepTexture)
            markers += action.vertices / 6;
    EXPECT_EQ(markers, 6u);
    EXPECT_NE(dynamic_cast<Kelvane::Widget_ScrollableGroup*>(manager.getWidget(3)), nullptr);
    EXPECT_NE(dynamic_cast<Kelvane::Widget_ScrollableSet*>(manager.getWidget(4)), nullptr);
    EXPECT_NE(dynamic_cast<Kelvane::Widget_ScrollableCamera*>(manager.getWidget(5)), nullptr);
}
