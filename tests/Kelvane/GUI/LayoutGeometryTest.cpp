/*
 * Checks how layout attributes of an XML element become sizes and positions in screen points. Each
 * case is parsed into a small document, the static screen values are set, and WidgetHelper
 * computes the result, which is compared within a tolerance. The size and position tables run on a
 * tablet and on a phone screen, so that fractions, millimetres and fixed offsets can be told
 * apart. The screen values are global state, hence the fixture saves and restores them around each
 * test.
 */
#include <Kelvane/GUI/WidgetHelper.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include <Kelvane/Graphics/ScreenCoord.h>

using Kelvane::ScreenCoord;
using Kelvane::Vector2;
using Kelvane::WidgetHelper;
using PondleTest::ProbeWidget;

// One "Widget" element parsed from `attributes`, on a screen of `screen` points with `pointsPerMM`.
class LayoutGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are statics shared by the whole process; without the restore in TearDown, later
        // tests would run on the last screen set here.
        mSavedScreen = ScreenCoord::sScreenSize;
        mSavedConvert = ScreenCoord::sRealScreenConvert;
    }
    void TearDown() override
    {
        ScreenCoord::sScreenSize = mSavedScreen;
        ScreenCoord::sRealScreenConvert = mSavedConvert;
    }

    // Each call replaces the previous document, so a returned node must be used before the next
    // call.
    xmlNode* element(const std::string& attributes)
    {
        mText = "<Widget " + attributes + "/>";
        mDocument.reset(new Kelvane::XMLDocument(mText.data(), mText.size(), "Widget"));
        return mDocument->mRootNode;
    }

    static void screen(Vector2 size, Vector2 pointsPerMM)
    {
        ScreenCoord::sScreenSize = size;
        ScreenCoord::sRealScreenConvert = pointsPerMM;
    }

    std::string mText;
    std::unique_ptr<Kelvane::XMLDocument> mDocument;
    Vector2 mSavedScreen;
    Vector2 mSavedConvert;
};

// The tolerance is needed for thirds and for factors such as 5.2 that a float cannot hold exactly.
// The text names the screen and the attributes, as the loops fail on shared lines.
static void expectNear(const Vector2& actual, const Vector2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct SizeCase
{
    const char* attributes;
    Vector2 onTablet; // 768 x 1024 points, 5.2 points per millimetre
    Vector2 onPhone;  // 320 x 480 points, 6.4 points per millimetre
};

TEST_F(LayoutGeometry, SizesFromScreenFractionsMillimetresAndAspects)
{
    // A size is a fraction of the screen plus an optional offset in points: 768 * 0.5 + 10 = 394
    // and 1024 * 0.25 - 6 = 250. forceAspect derives the height from the width, 384 * 3 / 4 = 288,
    // or with basis Y the width from the height. A sizeMM that is not zero replaces size
    // altogether: 10 mm * 5.2 = 52, and its zero height stays zero.
    const SizeCase cases[] = {
        {"size='0.5 0.25'", {384, 256}, {160, 120}},
        {"size='0.5 0.25 10 -6'", {394, 250}, {170, 114}},
        {"size='0.5 0' forceAspect='4:3'", {384, 288}, {160, 120}},
        {"size='0 0.25' forceAspect='4:3' aspectBasis='Y'", {341.3333f, 256}, {160, 120}},
        {"size='0.5 0' forceAspect='2'", {384, 192}, {160, 80}},
        // A part that cannot be read stops the reading: both stay 1.
        {"size='0.5 0' forceAspect=':2'", {384, 384}, {160, 160}},
        {"sizeMM='10 0' size='0.5 0.5'", {52, 0}, {64, 0}},
        {"sizeMM='0 0' size='0.5 0.5'", {384, 512}, {160, 240}},
        // Without a widget, keepAspect (whatever it says) only makes the size square.
        {"size='0.5 0.1' keepAspect='false'", {384, 384}, {160, 160}},
        {"size='0.5'", {384, 0}, {160, 0}},
        {"", {0, 0}, {0, 0}},
    };
    for (const SizeCase& c : cases)
    {
        screen(Vector2(768, 1024), Vector2(5.2f, 5.2f));
        expectNear(WidgetHelper::_parseSizeToScreen(element(c.attributes), nullptr), c.onTablet,
                   std::string("tablet: ") + c.attributes);
        screen(Vector2(320, 480), Vector2(6.4f, 6.4f));
        expectNear(WidgetHelper::_parseSizeToScreen(element(c.attributes), nullptr), c.onPhone,
                   std::string("phone: ") + c.attributes);
    }
}

TEST_F(LayoutGeometry, KeepAspectFollowsTheGivenWidgetsBaseSize)
{
    screen(Vector2(768, 1024), Vector2(5.2f, 5.2f));
    ProbeWidget widget(1, Vector2(0, 0), Vector2(200, 100), nullptr);
    widget.setLocalScale2D(Vector2(3, 3)); // the base size counts, not the scaled one
    // The widget's 200 x 100 gives the ratio 2:1, so a width of 300 leads to a height of 150.
    expectNear(WidgetHelper::_parseSizeToScreen(element("keepAspect='yes' size='0 0 300 0'"), &widget),
               Vector2(300, 150), "keepAspect yes");
    // With the height as basis, 50 becomes 100 x 50; had forceAspect='1' counted, the result would
    // be 50 x 50.
    expectNear(WidgetHelper::_parseSizeToScreen(
                   element("keepAspect='YES' forceAspect='1' aspectBasis='height' size='0 0 0 50'"), &widget),
               Vector2(100, 50), "keepAspect replaces forceAspect");
}

// The size matters only where the widget is justified or lined up, because positions name the
// widget's centre.
struct PositionCase
{
    const char* attributes;
    bool withParent;
    Vector2 size;
    Vector2 onTablet; // 768 x 1024
    Vector2 onPhone;  // 320 x 480
};

// justifyWidget brings in half the widget's size: 384 + 50 = 434 at '0 0' and 768 - 50 = 718 at '1
// 1'. Lining up with the parent puts the widget flush beside it, 100 + 25 + 10 = 135.
// justifyWidgetByParent='0 0' fits it into the parent's near corner, 100 - 25 + 10 = 85. When both
// justifications are given, the screen one wins.
TEST_F(LayoutGeometry, PositionsAgainstTheScreenAndAParent)
{
    // The parent: local and world position (100, 100), 50 x 50.
    const PositionCase cases[] = {
        {"pos='0.5 0.5'", false, {100, 50}, {384, 512}, {160, 240}},
        {"pos='0.5 0.5' justifyWidget='0 0'", false, {100, 50}, {434, 537}, {210, 265}},
        {"justifyWidget='1 1'", false, {100, 50}, {718, 999}, {270, 455}},
        {"pos='1 0 -20 0'", false, {10, 10}, {748, 0}, {300, 0}},
        {"parentLineUpX='true'", true, {20, 20}, {135, 100}, {135, 100}},
        {"parentLineUpX='true' parentLineUpY='True'", true, {20, 20}, {135, 135}, {135, 135}},
        {"parentSizeOffsetY='yes' pos='0 0 5 0'", true, {20, 20}, {105, 150}, {105, 150}},
        {"posByParentSize='1 1' parentSizeOffsetX='true' parentLineUpY='true'", true, {20, 20}, {125, 125},
         {125, 125}},
        {"justifyWidgetByParent='0 0'", true, {20, 20}, {85, 85}, {85, 85}},
        {"justifyWidgetByParent='0.5 0'", true, {20, 20}, {100, 85}, {100, 85}},
        {"justifyWidgetByParent='1 1' justifyWidget='0 0'", true, {20, 20}, {10, 10}, {10, 10}},
    };
    // The parent's place and size are in points and do not scale with the screen, so the cases
    // measured from it expect the same result on both.
    ProbeWidget parent(1, Vector2(100, 100), Vector2(50, 50), nullptr);
    for (const PositionCase& c : cases)
    {
        ProbeWidget* given = c.withParent ? &parent : nullptr;
        screen(Vector2(768, 1024), Vector2(5.2f, 5.2f));
        expectNear(WidgetHelper::_parsePositionToScreen(element(c.attributes), given, c.size), c.onTablet,
                   std::string("tablet: ") + c.attributes);
        screen(Vector2(320, 480), Vector2(6.4f, 6.4f));
        expectNear(WidgetHelper::_parsePositionToScreen(element(c.attributes), given, c.size), c.onPhone,
                   std::string("phone: ") + c.attributes);
    }
}

TEST_F(LayoutGeometry, AParentInsideAnotherNodeIsPlacedFromItsLocalPositionButMeasuredInTheWorld)
{
    // The holder shifts the parent's world position to (1100, 100) while its local one stays (100,
    // 100). Lining up starts from the local value, 100 + 25 + 10 = 135; posByParentSize starts
    // from the world value, 1100 - 25 = 1075.
    screen(Vector2(320, 480), Vector2(6.4f, 6.4f));
    ProbeWidget holder(9, Vector2(1000, 0), Vector2(1, 1), nullptr);
    ProbeWidget* parent = new ProbeWidget(1, Vector2(100, 100), Vector2(50, 50), nullptr);
    holder.addChild(parent);
    parent->setWorldPosDirty(true);
    expectNear(WidgetHelper::_parsePositionToScreen(element("parentLineUpX='true'"), parent, Vector2(20, 20)),
               Vector2(135, 100), "local");
    expectNear(WidgetHelper::_parsePositionToScreen(element("posByParentSize='0 0'"), parent, Vector2(20, 20)),
               Vector2(1075, 75), "world");
    // Detach the child before deleting it, so that the holder is not left with a pointer to freed
    // memory.
    holder.setFirstChild(nullptr);
    delete parent;
}

TEST_F(LayoutGeometry, ValueParsersAndTheirAbsentValues)
{
    xmlNode* e = element("i='12' bad='x' f='2.5' b1='YES' b2='1' c='10 20 30' c4='1 2 3 4' p='1.5' s='text'");
    EXPECT_EQ(WidgetHelper::_parseInt(e, "i"), 12);
    // Unreadable text gives 0 but a missing attribute gives -1, so the two can be told apart for
    // integers. For floats a missing attribute is 0.
    EXPECT_EQ(WidgetHelper::_parseInt(e, "bad"), 0);
    EXPECT_EQ(WidgetHelper::_parseInt(e, "none"), -1);
    EXPECT_FLOAT_EQ(WidgetHelper::_parseFloat(e, "f"), 2.5f);
    EXPECT_FLOAT_EQ(WidgetHelper::_parseFloat(e, "none"), 0.0f);
    EXPECT_TRUE(WidgetHelper::_parseBool(e, "b1"));
    // Only words such as "yes" and "true", in whatever case the tests use, switch a flag on; the
    // number 1 does not.
    EXPECT_FALSE(WidgetHelper::_parseBool(e, "b2"));
    EXPECT_FALSE(WidgetHelper::_parseBool(e, "none"));
    EXPECT_EQ(WidgetHelper::_parseColor(e, "c"), Kelvane::Color(10, 20, 30, 255));
    // A missing colour is an opaque mid grey, not black or transparent. Three components without
    // alpha are opaque too.
    EXPECT_EQ(WidgetHelper::_parseColor(e, "none"), Kelvane::Color(128, 128, 128, 255));
    EXPECT_EQ(WidgetHelper::_parseColorRGBA(e, "c4"), Kelvane::Color(1, 2, 3, 4));
    // A missing second number is read as 0.
    EXPECT_EQ(WidgetHelper::_parsePair(e, "p"), Vector2(1.5f, 0));
    EXPECT_EQ(WidgetHelper::_parseString(e, "s"), "text");
    EXPECT_EQ(WidgetHelper::_parseString(e, "none"), "");
    EXPECT_FLOAT_EQ(WidgetHelper::_parseAspect(e, "bad"), 0.0f);
}
