/*
 * Checks what the base widget does for its subclasses: touch box, angle, texture slots, names,
 * properties, copying and layers. The cases drive a ProbeWidget or a small subclass of it and read
 * the public fields directly. Widgets that stay outside a manager live on the stack; those handed
 * to a manager are made with new, and the test ends by having the manager destroy them. Only the
 * last test looks textures up by file name, so only it uses the GL fixture.
 */
#include <Kelvane/GUI/Widget.h>

#include <cmath>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "WidgetProbe.h"
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::AABB;
using Kelvane::PropertyList;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::Widget;
using Kelvane::WidgetOrientation;
using PondleTest::ProbeWidget;

namespace
{
    const float PI_F = 3.14159265f;

    // A texture made from just a name and a type, so that slot handling can be tested without the
    // GL fixture.
    class SlotTexture : public Texture
    {
    public:
        SlotTexture() : Texture("slot", Kelvane::TT_Programmatic) {}
    };

    // Remembers every slot the base reported as set.
    class SlotRecorder : public ProbeWidget
    {
    public:
        SlotRecorder() : ProbeWidget(3, Vector2(0, 0), Vector2(10, 10), nullptr) {}
        void _textureWasSet(int slot, SharedPtr<Texture> texture) override
        {
            mSlots.push_back(slot);
            mLast = texture;
        }
        std::vector<int> mSlots;
        SharedPtr<Texture> mLast;
    };
}

// One row: the orientation, whether an interaction rectangle is set, and the box corners expected
// for a 100 x 40 widget centred on (50, 50).
struct WidgetBoxCase
{
    WidgetOrientation orientation;
    bool interactionRect;
    Vector2 min;
    Vector2 max;
};

TEST(WidgetBox, FollowsOrientationAndInteractionRectangle)
{
    // Portrait gives x 50 -/+ 50 and y 50 -/+ 20, so (0, 30) to (100, 70). Both landscape
    // orientations swap width and height and give (30, 0) to (70, 100).
    const WidgetBoxCase cases[] = {
        {Kelvane::WO_PORTRAIT, false, {0, 30}, {100, 70}},
        {Kelvane::WO_LANDSCAPE_UP, false, {30, 0}, {70, 100}},
        {Kelvane::WO_LANDSCAPE_DOWN, false, {30, 0}, {70, 100}},
        {Kelvane::WO_PORTRAIT_DOWN, false, {0, 30}, {100, 70}},
        {Kelvane::WO_PORTRAIT, true, {25, 30}, {75, 70}},
        // The corners are fractions of the unswapped size, measured from the swapped box's top-left corner.
        {Kelvane::WO_LANDSCAPE_UP, true, {55, 0}, {105, 40}},
    };
    for (const WidgetBoxCase& c : cases)
    {
        ProbeWidget widget(1, Vector2(50, 50), Vector2(100, 40), nullptr);
        widget.mOrientation = c.orientation;
        if (c.interactionRect)
        {
            // For the last row the swapped box starts at (30, 0). The fractions apply to the
            // unswapped 100 x 40, so x runs from 30 + 25 = 55 to 30 + 75 = 105 and y from 0 to 40.
            widget.setInteractionTopLeft(Vector2(0.25f, 0.0f));
            widget.setInteractionBottomRight(Vector2(0.75f, 1.0f));
        }
        // The orientation was written straight into its field, which recomputes nothing, so the
        // box has to be refreshed by hand.
        widget._updateAABB();
        EXPECT_TRUE(widget.mAABB.isValid());
        EXPECT_EQ(widget.mAABB.min, c.min) << "orientation " << c.orientation << " rect " << c.interactionRect;
        EXPECT_EQ(widget.mAABB.max, c.max) << "orientation " << c.orientation << " rect " << c.interactionRect;
    }
}

TEST(WidgetBox, MovesAndScalesWithTheNode)
{
    ProbeWidget widget(1, Vector2(50, 50), Vector2(100, 40), nullptr);
    // The setters in this test must refresh the box themselves, as `_updateAABB` is not called.
    // The size becomes 100 * 2 by 40 * 0.5, and the top-left corner (50 - 100, 50 - 10).
    widget.setLocalScale2D(Vector2(2, 0.5f));
    EXPECT_EQ(widget.getSize(), Vector2(200, 20));
    EXPECT_EQ(widget.mAABB.min, Vector2(-50, 40));
    widget.applyPositionOffset2D(Vector2(10, 0));
    EXPECT_EQ(widget.mAABB.min, Vector2(-40, 40));
    // The scale outlives a new base size: 10 x 10 becomes 20 x 5 around the moved centre (60, 50),
    // so the far corner is (70, 52.5).
    widget.setBaseSize(Vector2(10, 10));
    EXPECT_EQ(widget.mAABB.max, Vector2(70, 52.5f));
}

TEST(WidgetAngle, TurnsTheWorldAngleByTheOrientation)
{
    struct Case
    {
        WidgetOrientation orientation;
        float worldDegrees;
        float expectedRadians;
    };
    // Landscape up adds 90 degrees, portrait down 180 and landscape down 270, and the sum is
    // wrapped into one turn: 200 + 270 = 470 gives 110, and -30 gives 330.
    const Case cases[] = {
        {Kelvane::WO_PORTRAIT, 0.0f, 0.0f},
        {Kelvane::WO_PORTRAIT_DOWN, 0.0f, PI_F},
        {Kelvane::WO_LANDSCAPE_DOWN, 0.0f, 1.5f * PI_F},
        {Kelvane::WO_LANDSCAPE_UP, 0.0f, 0.5f * PI_F},
        {Kelvane::WO_LANDSCAPE_DOWN, 200.0f, 110.0f * PI_F / 180.0f},
        {Kelvane::WO_PORTRAIT, -30.0f, 330.0f * PI_F / 180.0f},
    };
    for (const Case& c : cases)
    {
        ProbeWidget widget(1, Vector2(0, 0), Vector2(1, 1), nullptr);
        widget.mOrientation = c.orientation;
        widget.setRotation(c.worldDegrees);
        EXPECT_NEAR(widget._getAngle(), c.expectedRadians, 1e-4f) << c.orientation << " " << c.worldDegrees;
    }
}

TEST(WidgetTextures, SlotsGrowOnDemandAndTellTheKind)
{
    SlotRecorder widget;
    EXPECT_EQ(widget.mTextures.size(), 4u);
    SharedPtr<Texture> texture(new SlotTexture());
    // Slot 6 is beyond the four slots a widget starts with, so the list grows to seven and slots 4
    // and 5 stay empty.
    widget.setTexture(6, texture);
    EXPECT_EQ(widget.mTextures.size(), 7u);
    EXPECT_FALSE(widget._hasTexture(4));
    EXPECT_FALSE(widget._hasTexture(5));
    EXPECT_TRUE(widget._hasTexture(6));
    // Growing reports nothing for the skipped slots; the hook hears only the slot that was set.
    EXPECT_EQ(widget.mSlots, std::vector<int>{6});
    EXPECT_EQ(widget.mLast.get(), texture.get());
    EXPECT_EQ(widget.getTexture(6).get(), texture.get());
    // Reading past the end or below zero gives null and does not grow the list, as the size check
    // at the end confirms.
    EXPECT_EQ(widget.getTexture(9).get(), nullptr);
    EXPECT_EQ(widget.getTexture(-1).get(), nullptr);
    EXPECT_FALSE(widget._hasTexture(-1));
    EXPECT_EQ(widget.mTextures.size(), 7u);
}

TEST(WidgetNames, IdsAndKindsAreReadExactly)
{
    ProbeWidget widget(12, Vector2(0, 0), Vector2(1, 1), nullptr);
    EXPECT_EQ(widget.getWidgetNameAsInt(), 12);
    // Names are read with C's integer prefixes: 0x means hexadecimal and a leading 0 octal, so
    // "010" is 8. Reading stops at the first character that does not fit, and a name without
    // digits gives 0.
    const std::pair<const char*, int> names[] = {{"abc", 0}, {"0x10", 16}, {"010", 8}, {"-4", -4}, {"7up", 7}};
    for (const auto& name : names)
    {
        widget.setName(name.first);
        EXPECT_EQ(widget.getWidgetNameAsInt(), name.second) << name.first;
    }

    // Starts at another kind, so that a successful lookup is seen to change it. The failed lookup
    // below must leave the last result in place.
    Kelvane::WidgetType type = Kelvane::WT_ANIMATION;
    EXPECT_TRUE(Widget::getWidgetTypeFromString("WT_FINGER_CATCHER", type));
    EXPECT_EQ(type, Kelvane::WT_FINGER_CATCHER);
    EXPECT_FALSE(Widget::getWidgetTypeFromString("wt_label", type));
    EXPECT_EQ(type, Kelvane::WT_FINGER_CATCHER);
    // The map's size is pinned, so this number has to change whenever a kind is added or removed.
    EXPECT_EQ(Widget::widgetEnumMap.size(), 21u);
    EXPECT_EQ(Widget::widgetEnumMap.at("WT_MANIPULATOR"), Kelvane::WT_MANIPULATOR);
}

TEST(WidgetOrientationNames, AnyCaseWithoutUnderscores)
{
    // Case is ignored but underscores are not, so "landscape_up" matches nothing. Unknown and
    // empty names fall back to portrait, which a caller cannot tell apart from a real "portrait".
    const std::pair<const char*, WidgetOrientation> cases[] = {
        {"LandscapeUp", Kelvane::WO_LANDSCAPE_UP},   {"LANDSCAPEDOWN", Kelvane::WO_LANDSCAPE_DOWN},
        {"portraitDown", Kelvane::WO_PORTRAIT_DOWN}, {"landscape_up", Kelvane::WO_PORTRAIT},
        {"", Kelvane::WO_PORTRAIT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kelvane::stringToWidgetOrientation(c.first), c.second) << c.first;
}

TEST(WidgetProperties, CommonKeysOnlyWhenPresent)
{
    ProbeWidget widget(1, Vector2(0, 0), Vector2(1, 1), nullptr);
    PropertyList properties;
    properties.setValueForKey("Visible", 2);
    properties.setValueForKey("Enabled", 0);
    properties.setValueForKey("Orientation", std::string("landscapeUP"));
    properties.setValueForKey("Transparency", 0.25f);
    widget.setProperties(properties);
    EXPECT_FALSE(widget.isVisible()); // only 1 means true
    EXPECT_FALSE(widget.mEnabled);
    EXPECT_EQ(widget.mOrientation, Kelvane::WO_LANDSCAPE_UP);
    EXPECT_FLOAT_EQ(widget.mTransparency, 0.25f);
    EXPECT_TRUE(widget.mAllowCustomize);

    // This list has no "Enabled" key, so the false from the first list must survive the second
    // call.
    PropertyList again;
    again.setValueForKey("Visible", 1);
    widget.setProperties(again);
    EXPECT_TRUE(widget.isVisible());
    EXPECT_FALSE(widget.mEnabled);
}

TEST(WidgetCopies, AssignOnlyFromTheSameClassAndKeepTheirPlace)
{
    // Adds nothing but a class of its own: deriving from the target's class is not enough for
    // `assignFrom`.
    class OtherKind : public ProbeWidget
    {
    public:
        OtherKind() : ProbeWidget(9, Vector2(1, 1), Vector2(1, 1), nullptr) {}
    };
    Kelvane::WidgetManager manager(nullptr, Vector2(320, 480));
    ProbeWidget* placed = new ProbeWidget(5, Vector2(10, 10), Vector2(20, 20), nullptr);
    manager.addWidget(placed, 3);
    ProbeWidget prototype(-1, Vector2(100, 100), Vector2(50, 60), nullptr);
    prototype.mTransparency = 0.5f;

    // Position, base size and transparency come from the prototype. The name, the id given by
    // `addWidget`, the manager and the parent node stay, so a widget can be restyled while it is
    // in the tree.
    EXPECT_TRUE(placed->assignFrom(prototype));
    EXPECT_EQ(placed->getWidgetNameAsInt(), 5);
    EXPECT_EQ(placed->getLocalPosition2D(), Vector2(100, 100));
    EXPECT_EQ(placed->mBaseSize, Vector2(50, 60));
    EXPECT_FLOAT_EQ(placed->mTransparency, 0.5f);
    EXPECT_EQ(placed->getID(), 3);
    EXPECT_EQ(placed->mWidgetMgr, &manager);
    EXPECT_EQ(placed->getParent(), manager.getRoot());

    OtherKind other;
    // A refused assignment must change nothing: the position stays (100, 100) and does not become
    // the other widget's (1, 1).
    EXPECT_FALSE(placed->assignFrom(other));
    EXPECT_EQ(placed->getLocalPosition2D(), Vector2(100, 100));
    manager.clearAndDestroyAllWidgets();
}

TEST(WidgetLayers, RaiseTheManagersHighestLayer)
{
    Kelvane::WidgetManager manager(nullptr, Vector2(320, 480));
    EXPECT_EQ(manager.mHighestLayer, 1);
    ProbeWidget* widget = new ProbeWidget(4, Vector2(0, 0), Vector2(1, 1), nullptr);
    manager.addWidget(widget, 0);
    EXPECT_EQ(manager.mHighestLayer, 2);
    // The manager's value ends one above the layer just set, 6 giving 7. It only rises: moving the
    // same widget down to layer 3 leaves it at 7.
    widget->setLayer(6);
    EXPECT_EQ(manager.mHighestLayer, 7);
    widget->setLayer(3);
    EXPECT_EQ(manager.mHighestLayer, 7);
    manager.clearAndDestroyAllWidgets();
}

class WidgetTextureProperties : public PondleTest::GLTestFixture
{
};

TEST_F(WidgetTextureProperties, TexturesKeyFillsOneSlotPerName)
{
    SlotRecorder widget;
    PropertyList properties;
    // The value is split at commas, and the position of a name in the list is its slot: a.png goes
    // to 0 and b.png to 1.
    properties.setValueForKey("Textures", std::string("/NoSuch/a.png,/NoSuch/b.png"));
    widget.setProperties(properties);
    // Missing files still give the texture manager's error texture, stored like any other.
    EXPECT_TRUE(widget._hasTexture(0));
    EXPECT_TRUE(widget._hasTexture(1));
    EXPECT_FALSE(widget._hasTexture(2));
    EXPECT_EQ(widget.mSlots, (std::vector<int>{0, 1}));
}
