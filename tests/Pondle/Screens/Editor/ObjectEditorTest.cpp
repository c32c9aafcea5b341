// The object editor: points picked, dragged, turned and scaled by scripted fingers; shapes and points added and
// removed; the object file written back and read by the game; a path handed back to the level editor.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CopyRequests.h"
#include "EditorTestSupport.h"
#include "ScreenManagerState.h"
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace EditorTest
{
    using Kelvane::Property;
    using Kelvane::PropertyList;
    using Kelvane::Vector2;
    using Pondle::Screen_EditorObjectEditor;
    using Points = std::vector<Vector2>;

    namespace
    {
        // This one string is the key the file is served under, the tail of the saved path below
        // the store and, with "Content" in front, the name asked for in the copy request. Changing
        // it means changing the literals in the save test too.
        const char* const TRIANGLE = "/Pondle/Objects/tri_block.hs";

        // Sprite attributes in an order of their own, an element among the sprites and one beside them that
        // the editor does not keep, and defaults out of name order.
        const char* const TRIANGLE_FILE =
            "<?xml version=\"1.0\"?>\n<InteractiveObject>"
            "<Shapes><Shape><Point pos=\"-1 -1\"/><Point pos=\"1 -1\"/><Point pos=\"0 1\"/></Shape></Shapes>"
            "<Sprites><Sprite isBackground=\"no\" filename=\"/Pondle/Sprites/tri_block.sprite\" pos=\"0.5 0.25\" "
            "angle=\"0\" gridSize=\"2 2\" drawLayer=\"mid\"/><Comment>dropped</Comment></Sprites>"
            "<DefaultProperties><Property name=\"Zeta\" value=\"last\"/><Property name=\"Alpha\" value=\"first\"/>"
            "<Property name=\"Mass\" value=\"2.5\"/></DefaultProperties><Notes>dropped too</Notes>"
            "</InteractiveObject>\n";

        // Builds the smallest layout the editor can open: a canvas over the whole screen and
        // eleven push buttons with ids 1 to 11. The tests reach the buttons by these ids, so a
        // button added to the editor needs the loop's upper bound raised.
        std::string layout()
        {
            std::string xml = "<?xml version=\"1.0\"?>\n<Widgets>"
                              "<Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>";
            // The buttons stand in one column at the right edge, from y = 0.065 for id 1 to 0.515
            // for id 11. The step of 0.045 is larger than the height of 0.04, so neighbours do not
            // overlap, and the column keeps clear of the points the tests touch.
            for (int id = 1; id <= 11; ++id)
                xml += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(id) + "\" pos=\"0.97 " +
                       std::to_string(0.02 + 0.045 * id) + "\" size=\"0.05 0.04\" layer=\"5\"/>";
            return xml + "</Widgets>\n";
        }

        ::testing::AssertionResult samePoints(const Points& expected, const Points& actual)
        {
            // Sizes are compared first, so the loop cannot run past the shorter list. Order
            // counts: the same points starting from another corner are a mismatch. The loop ends
            // at the first coordinate off by 1e-4 or more, and a NaN fails as well because its
            // comparison is false.
            bool same = expected.size() == actual.size();
            for (size_t i = 0; same && i < expected.size(); ++i)
                same = std::fabs(expected[i].x - actual[i].x) < 1e-4f && std::fabs(expected[i].y - actual[i].y) < 1e-4f;
            if (same)
                return ::testing::AssertionSuccess();
            std::string text;
            // The points found are spelled out because the assertion would otherwise report only
            // true or false.
            for (const Vector2& p : actual)
                text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
            return ::testing::AssertionFailure() << "points are " << text;
        }

        // Makes real object editors for the screen manager, so that the level editor's push builds one.
        void objectEditorLoader(void* parameters)
        {
            // The callback passes an untyped pointer, so the cast must name the type the screen
            // manager really sends. A request for another screen name is left untouched.
            auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            if (request->name == Pondle::ST_EDITOR_OBJECT_EDITOR)
                request->screen = new Screen_EditorObjectEditor();
        }
    }

    /// The object editor with its widgets opened to the tests.
    class OpenObjectEditor : public Screen_EditorObjectEditor
    {
    public:
        using Screen_EditorObjectEditor::mWidgetManager;
    };

    // Opens object editors directly, from a file or from a path, and drives them by fingers and
    // button events. The object under test is reached through screen(), which follows fingersOn;
    // that lets the same helpers work on an editor owned here and on one the screen manager has
    // pushed.
    class ObjectEditorTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The base goes first, as the files added below go into what it has set up.
            EditorFixture::SetUp();
            // The triangle's sprite file is left out on purpose: the object stays usable without it.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            files.add(Screen_EditorObjectEditor::LAYOUT_PATH, layout());
            files.add(TRIANGLE, TRIANGLE_FILE);
        }

        void TearDown() override
        {
            // fingersOn may point at the editor that is about to be destroyed, so it is cleared
            // before the reset, and the editor goes before the base fixture takes its own state
            // down.
            fingersOn = nullptr;
            objectEditor.reset();
            EditorFixture::TearDown();
        }

        OpenObjectEditor& openEditor(const PropertyList& properties)
        {
            // A second call within one test replaces the editor, so references returned earlier
            // are dead afterwards. The loops over names and cases rely on this to start each round
            // with no selection and with snapping and locks as they are at first.
            objectEditor.reset(new OpenObjectEditor());
            // The properties go in before enter(), the same order in which the play test opens the
            // level editor. Fingers are pointed at the new screen only once it is entered.
            objectEditor->loadPropertyList(properties);
            objectEditor->enter();
            fingersOn = objectEditor.get();
            return *objectEditor;
        }

        OpenObjectEditor& openFile(const std::string& path)
        {
            PropertyList properties;
            properties.setValueForKey("Object", Property(path));
            return openEditor(properties);
        }

        OpenObjectEditor& openPath(const Points& points, bool curve)
        {
            PropertyList properties;
            properties.setValueForKey("PathMode", Property(1));
            properties.setValueForKey("PathIsCurve", Property(curve ? 1 : 0));
            // Points are passed under numbered keys counted from zero without gaps: PathPoint0,
            // PathPoint1 and so on.
            for (size_t i = 0; i < points.size(); ++i)
                properties.setValueForKey("PathPoint" + std::to_string(i), Property(points[i]));
            return openEditor(properties);
        }

        // The cast is unchecked: fingersOn must be non-null and point at an object editor. Tests
        // that set it to null must not call this, or any helper built on it such as at(), edited()
        // or pressButton(), until it is set again.
        Screen_EditorObjectEditor& screen() const { return *static_cast<Screen_EditorObjectEditor*>(fingersOn); }

        /// The screen point of a world position through the object editor's camera.
        Vector2 at(const Vector2& world) const
        {
            const Vector2 s = Kelvane::ScreenCoord::sScreenSize;
            const Vector2 c = screen().getCameraPosition();
            const Vector2 z = screen().getCameraSize();
            // World y grows upwards and screen y downwards, hence the swapped terms in y. With the
            // camera at the origin, a view of 12 by 18 and a screen of 320 by 480, world (0, 0)
            // lands on (160, 240) and (1, -1) on about (186.7, 266.7).
            return Vector2((world.x - c.x + z.x / 2.0f) / z.x * s.x, (c.y + z.y / 2.0f - world.y) / z.y * s.y);
        }

        /// A finger put down on `world`, nudged (which starts a drag), then moved by `delta` world units, lifted.
        void dragBy(const Vector2& world, const Vector2& delta)
        {
            const Vector2 s = Kelvane::ScreenCoord::sScreenSize;
            const Vector2 z = screen().getCameraSize();
            const Vector2 start = at(world);
            // The nudge is one screen point, and the drag is measured from there, not from the
            // first touch. The end is therefore counted from the nudged position, so that the
            // selected points move by exactly `delta`.
            const Vector2 nudged = start + Vector2(1.0f, 0.0f);
            const Vector2 end = nudged + Vector2(delta.x * s.x / z.x, -delta.y * s.y / z.y);
            // A frame runs after each touch event, so the editor handles the press, the start of
            // the drag, the move and the lift one at a time.
            touched().touchDown(1, start);
            frame();
            touched().touchMoved(1, nudged, start);
            frame();
            touched().touchMoved(1, end, nudged);
            frame();
            touched().touchUp(1, end);
            frame();
        }

        /// Two fingers held at a and b for a frame (which starts a transform), then moved to a2 and b2, lifted.
        void transform(const Vector2& a, const Vector2& b, const Vector2& a2, const Vector2& b2)
        {
            twoFingers(a, b, a2, b2, 1);
        }

        void pressButton(int id)
        {
            // The event goes straight to the handler, past hit testing and past the widget's
            // enabled flag. Tests can therefore press a disabled button and see what the handler
            // itself does with it.
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            screen().handleEvent(id, ret, nullptr); // buttons do not look at their widget
        }

        // Reads the editor owned by the fixture, not the one under fingersOn, so it needs
        // openFile() or openPath() first. It cannot be used for an editor pushed by the screen
        // manager.
        bool enabled(int id) const { return objectEditor->mWidgetManager->getWidget(id)->mEnabled; }
        bool visible(int id) const { return objectEditor->mWidgetManager->getWidget(id)->isVisible(); }

        Points edited() const
        {
            // The result is a copy, so it stays valid after further edits. No shape and an empty
            // shape both come back as an empty list; tests that must tell them apart check
            // getEditedPoints() for null.
            const Points* points = screen().getEditedPoints();
            return points ? *points : Points();
        }

        std::unique_ptr<OpenObjectEditor> objectEditor;
    };

    // Runs the whole round trip: load, move one point, add a shape, save, compare the text, then
    // load the text as a game object. The golden text fixes the formatting as well as the content,
    // so a change of indentation or number format fails here.
    TEST_F(ObjectEditorTest, AnEditedObjectFileIsSavedAsTheGoldenFileAndTheGameLoadsIt)
    {
        openFile(TRIANGLE);
        ASSERT_EQ(screen().getSelectedShape(), 0);
        ASSERT_TRUE(samePoints({{-1, -1}, {1, -1}, {0, 1}}, edited()));
        // Snapping is a toggle that starts off. It has to be on before the drag, or the point
        // would stay at (-0.149, 0.26).
        pressButton(Screen_EditorObjectEditor::W_SNAP);
        tap(at(Vector2(-1.0f, -1.0f)));
        ASSERT_EQ(screen().getSelection(), std::set<int>{0});
        // Dragged to (-0.149, 0.26): the grid of a tenth takes it to (-0.1, 0.3).
        dragBy(Vector2(-1.0f, -1.0f), Vector2(0.851f, 1.26f));
        EXPECT_EQ(screen().getGestureMode(), Screen_EditorObjectEditor::GM_None);
        // The new shape goes to the end of the list and becomes the edited one. The selection is
        // dropped, since its indices belonged to the points of the shape edited before.
        pressButton(Screen_EditorObjectEditor::W_ADD_SHAPE);
        EXPECT_EQ(screen().getSelectedShape(), 1);
        EXPECT_TRUE(screen().getSelection().empty());

        // Must exist before the save button is pressed, so that it catches the copy the save asks
        // for.
        PondleTest::CopyRequests copies;
        pressButton(Screen_EditorObjectEditor::W_SAVE);
        const std::string saved = store.path() + "/Pondle/Objects/tri_block.hs";
        // Points are written anew with six decimals, while sprite and property values keep the
        // text they had, such as "0.5 0.25". Sprite attributes stay in the order of the source
        // file, but the default properties come out sorted by name.
        const std::string golden =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<InteractiveObject>\n"
            "  <Shapes>\n"
            "    <Shape>\n"
            "      <Point pos=\"-0.100000 0.300000\"/>\n"
            "      <Point pos=\"1.000000 -1.000000\"/>\n"
            "      <Point pos=\"0.000000 1.000000\"/>\n"
            "    </Shape>\n"
            "    <Shape>\n"
            "      <Point pos=\"0.000000 2.000000\"/>\n"
            "      <Point pos=\"2.000000 -2.000000\"/>\n"
            "      <Point pos=\"-2.000000 -2.000000\"/>\n"
            "    </Shape>\n"
            "  </Shapes>\n"
            "  <Sprites>\n"
            "    <Sprite isBackground=\"no\" filename=\"/Pondle/Sprites/tri_block.sprite\" pos=\"0.5 0.25\" "
            "angle=\"0\" gridSize=\"2 2\" drawLayer=\"mid\"/>\n"
            "  </Sprites>\n"
            "  <DefaultProperties>\n"
            "    <Property name=\"Alpha\" value=\"first\"/>\n"
            "    <Property name=\"Mass\" value=\"2.5\"/>\n"
            "    <Property name=\"Zeta\" value=\"last\"/>\n"
            "  </DefaultProperties>\n"
            "</InteractiveObject>\n";
        EXPECT_EQ(readFile(saved), golden);
        ASSERT_EQ(copies.requests.size(), 1u);
        EXPECT_EQ(copies.requests[0].first, saved);
        EXPECT_EQ(copies.requests[0].second, "Content/Pondle/Objects/tri_block.hs");

        // The game makes an object of the written file in a world.
        files.add("/Pondle/Objects/edited_tri.hs", readFile(saved));
        // The level editor takes over from here, so the screen() helpers are off limits for the
        // rest of the test. The edited file was added under a name of its own, so the object
        // cannot be made from the unedited triangle.
        fingersOn = nullptr;
        open(levelXml({{"T", {3, 4}, {{"Filename", "/Pondle/Objects/edited_tri.hs"}}}}));
        Pondle::InteractiveObject* made = object("T");
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->mLocalShapes.size(), 2u);
        EXPECT_TRUE(samePoints({{-0.1f, 0.3f}, {1, -1}, {0, 1}}, made->mLocalShapes[0]));
        EXPECT_TRUE(samePoints({{0, 2}, {2, -2}, {-2, -2}}, made->mLocalShapes[1]));
        EXPECT_EQ(made->mProperties["Mass"].asString(), "2.5");
        // Starts at a value that is no index, so the check for 1 shows that contains() filled it
        // in. The first shape reaches only to y = 1, so a point at y = 1.5 can be inside the
        // second shape alone.
        int shape = -1;
        EXPECT_TRUE(made->contains(Vector2(3.0f, 5.5f), shape)); // inside the added shape, at (0, 1.5) of it
        EXPECT_EQ(shape, 1);
    }

    TEST_F(ObjectEditorTest, AMissingFileGivesNoShapesYetOneCanBeAddedAndSavedWithoutSprites)
    {
        // No file is served under this name, and opening the editor must survive that.
        openFile("/Pondle/Objects/not_there.hs");
        EXPECT_EQ(screen().getSelectedShape(), -1);
        EXPECT_EQ(screen().getEditedPoints(), nullptr);
        // Without a shape or points the buttons that need them do nothing.
        for (int id : {Screen_EditorObjectEditor::W_DELETE_SHAPE, Screen_EditorObjectEditor::W_NEXT_SHAPE,
                       Screen_EditorObjectEditor::W_ADD_POINT, Screen_EditorObjectEditor::W_DELETE_POINTS,
                       Screen_EditorObjectEditor::W_SELECT_ALL})
            pressButton(id);
        tap(at(Vector2(0.0f, 0.0f)));
        pressButton(Screen_EditorObjectEditor::W_ADD_SHAPE);
        // The starting triangle is the same one that is added to a loaded file, so it does not
        // depend on shapes already present.
        EXPECT_TRUE(samePoints({{0, 2}, {2, -2}, {-2, -2}}, edited()));
        pressButton(Screen_EditorObjectEditor::W_SAVE);
        const std::string text = readFile(store.path() + "/Pondle/Objects/not_there.hs");
        EXPECT_NE(text.find("<Point pos=\"2.000000 -2.000000\"/>"), std::string::npos) << text;
        // With no sprites the element is left out entirely, whereas an empty set of default
        // properties is still written as an empty element.
        EXPECT_EQ(text.find("<Sprites"), std::string::npos);
        EXPECT_NE(text.find("<DefaultProperties/>"), std::string::npos) << text;
    }

    TEST_F(ObjectEditorTest, ANameThatClimbsOutOfTheUserStoreIsNotWritten)
    {
        // The names cover a climb in the middle of the path, one at its start, a "." segment and
        // an empty name. The third would stay inside the store and is refused all the same.
        for (const char* name : {"/Pondle/../../escaped.hs", "../escaped.hs", "/Pondle/Objects/./tri.hs", ""})
        {
            // A file is served under each name, so a failed load cannot be the reason that nothing
            // is saved.
            files.add(name, TRIANGLE_FILE);
            openFile(name);
            EXPECT_EQ(screen().savePath(), "") << name;
            PondleTest::CopyRequests copies;
            pressButton(Screen_EditorObjectEditor::W_SAVE);
            EXPECT_TRUE(copies.requests.empty()) << name;
        }
        // Joined to the store, the first name resolves to a file beside the store folder. The
        // second check covers a save that drops the climbing part and writes into the store's
        // root.
        EXPECT_EQ(readFile(store.path() + "/../escaped.hs"), "");
        EXPECT_EQ(readFile(store.path() + "/escaped.hs"), "");
    }

    // At this camera one world unit is about 26.7 screen points, so the touch radius of fifty is
    // just under two units. The triangle's lower corners are 53 points apart, which keeps a tap on
    // one corner out of reach of the other.
    TEST_F(ObjectEditorTest, TapsToggleTheNearestPointWithinFiftyScreenPointsAndTheButtonsFollow)
    {
        openFile(TRIANGLE);
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_ADD_POINT));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DELETE_POINTS));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DELETE_SHAPE)); // the only shape
        // 2 world units are 53 screen points at this camera: too far from every point.
        tap(at(Vector2(-1.0f, -3.0f)));
        EXPECT_TRUE(screen().getSelection().empty());
        // The tap is about 6 screen points from point 1, while the other two points are slightly
        // over 50 away.
        tap(at(Vector2(0.9f, -0.8f)));
        EXPECT_EQ(screen().getSelection(), std::set<int>{1});
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_ADD_POINT));
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_DELETE_POINTS));
        // A tap adds to the selection instead of replacing it. Adding a point needs exactly one
        // selected point; deleting needs at least one selected and one left over.
        tap(at(Vector2(-1.0f, -1.0f)));
        EXPECT_EQ(screen().getSelection(), (std::set<int>{0, 1}));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_ADD_POINT));
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_DELETE_POINTS));
        // Tapping a selected point again takes only that point out of the selection.
        tap(at(Vector2(1.0f, -1.0f)));
        EXPECT_EQ(screen().getSelection(), std::set<int>{0});

        pressButton(Screen_EditorObjectEditor::W_SELECT_ALL);
        EXPECT_EQ(screen().getSelection(), (std::set<int>{0, 1, 2}));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DELETE_POINTS));
        pressButton(Screen_EditorObjectEditor::W_DELETE_POINTS); // every point selected: nothing goes
        EXPECT_EQ(edited().size(), 3u);
        // With everything already selected, the same button clears the selection.
        pressButton(Screen_EditorObjectEditor::W_SELECT_ALL);
        EXPECT_TRUE(screen().getSelection().empty());

        // The selection is empty here, so this tap leaves point 2 as the only one to be deleted. A
        // shape may shrink to two points.
        tap(at(Vector2(0.0f, 1.0f)));
        pressButton(Screen_EditorObjectEditor::W_DELETE_POINTS);
        EXPECT_TRUE(samePoints({{-1, -1}, {1, -1}}, edited()));
        EXPECT_TRUE(screen().getSelection().empty());
        EXPECT_EQ(screen().getObject()->mGlobalShapes[0].size(), 2u); // the object's shapes were rebuilt
    }

    TEST_F(ObjectEditorTest, ShapesAreAddedDeletedAndSteppedThrough)
    {
        openFile(TRIANGLE);
        pressButton(Screen_EditorObjectEditor::W_ADD_SHAPE);
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_DELETE_SHAPE));
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_NEXT_SHAPE));
        EXPECT_EQ(screen().getObject()->mGlobalShapes.size(), 2u);
        pressButton(Screen_EditorObjectEditor::W_NEXT_SHAPE);
        EXPECT_EQ(screen().getSelectedShape(), 0); // wraps after the last
        pressButton(Screen_EditorObjectEditor::W_NEXT_SHAPE);
        EXPECT_EQ(screen().getSelectedShape(), 1);
        // A point is selected before the shape is deleted, so that the empty selection below
        // proves that the deletion cleared it.
        tap(at(Vector2(0.0f, 2.0f)));
        pressButton(Screen_EditorObjectEditor::W_DELETE_SHAPE);
        EXPECT_EQ(screen().getSelectedShape(), 0);
        EXPECT_TRUE(screen().getSelection().empty());
        EXPECT_TRUE(samePoints({{-1, -1}, {1, -1}, {0, 1}}, edited()));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DELETE_SHAPE));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_NEXT_SHAPE));
        // The button is disabled by now, but the handler still deletes the last shape when called
        // directly. The editor then holds the same state as after opening a missing file: index -1
        // and no edited points.
        pressButton(Screen_EditorObjectEditor::W_DELETE_SHAPE);
        EXPECT_EQ(screen().getSelectedShape(), -1);
        EXPECT_EQ(screen().getEditedPoints(), nullptr);
    }

    // Snapping stays on through both gestures. The first result feeds the second, so an error in
    // the turn also shows up in the scaled points.
    TEST_F(ObjectEditorTest, TwoFingersTurnTheSelectionInFiveDegreeStepsOrScaleItUnderTheRotationLock)
    {
        openFile(TRIANGLE);
        pressButton(Screen_EditorObjectEditor::W_SELECT_ALL);
        pressButton(Screen_EditorObjectEditor::W_SNAP);
        // The second finger turns 7 degrees clockwise on the screen about the first: 5 degrees clockwise.
        const Vector2 a(100, 300), b(200, 300);
        // Degrees to radians. The second finger keeps its distance of 100 from the first, so only
        // the angle changes; on a screen whose y grows downwards, the positive sine moves it
        // clockwise. Seven degrees are 1.4 steps of five, which rounds to one step.
        const float turn = 7.0f * 0.017453292f;
        transform(a, b, a, a + Vector2(100.0f * std::cos(turn), 100.0f * std::sin(turn)));
        // The turn goes about the average of the selected points: x is (-1 + 1 + 0) / 3 = 0 and y
        // is (-1 - 1 + 1) / 3 = -1/3.
        const Vector2 pivot(0.0f, -1.0f / 3.0f);
        Points turned;
        for (const Vector2& p : Points{{-1, -1}, {1, -1}, {0, 1}})
        {
            // Negative because clockwise is a negative angle where y grows upwards.
            const float r = -5.0f * 0.017453292f;
            const Vector2 d = p - pivot;
            turned.push_back(pivot + Vector2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)));
        }
        EXPECT_TRUE(samePoints(turned, edited()));
        EXPECT_EQ(screen().getGestureMode(), Screen_EditorObjectEditor::GM_None);

        // Fingers spread by 80 points under the lock: scale 1 + 0.1 * 12 * 80 / 320 = 1.3 about the origin,
        // snapped to the tenth.
        pressButton(Screen_EditorObjectEditor::W_ROTATION_LOCK);
        EXPECT_TRUE(screen().isRotationLocked());
        transform(a, b, a - Vector2(40, 0), b + Vector2(40, 0));
        Points scaled;
        // Scaling by 1.3 and rounding to a tenth are folded into one step: round(p * 13) / 10. The
        // first turned point, about (-1.054, -0.910), becomes (-1.4, -1.2). Unlike the turn, the
        // scale is taken about the origin and not about the average of the points.
        for (const Vector2& p : turned)
            scaled.push_back(Vector2(std::round(p.x * 13.0f) / 10.0f, std::round(p.y * 13.0f) / 10.0f));
        EXPECT_TRUE(samePoints(scaled, edited()));
    }

    TEST_F(ObjectEditorTest, FingersWithoutASelectionPanAndZoomTheCamera)
    {
        openFile(TRIANGLE);
        EXPECT_EQ(screen().getCameraSize(), Vector2(12, 18));
        // Nothing is selected, so the finger moves the camera and not points. Forty of 320 screen
        // points are an eighth of the width: 12 / 8 = 1.5 world units.
        drag(Vector2(100, 100), Vector2(140, 60), 2);
        // 40 points right and up move the world with the finger: the camera goes 1.5 left and down.
        EXPECT_NEAR(screen().getCameraPosition().x, -1.5f, 1e-4f);
        EXPECT_NEAR(screen().getCameraPosition().y, -1.5f, 1e-4f);
        transform(Vector2(100, 300), Vector2(200, 300), Vector2(120, 300), Vector2(180, 300));
        // The fingers close from 100 points apart to 60, and pinching by 40 widens the view by 1.5
        // to 13.5. The height follows at the screen's ratio, 20.25.
        EXPECT_NEAR(screen().getCameraSize().x, 12.0f + 12.0f * 40.0f / 320.0f, 1e-4f);
        EXPECT_NEAR(screen().getCameraSize().y, screen().getCameraSize().x * 1.5f, 1e-4f);
        EXPECT_TRUE(samePoints({{-1, -1}, {1, -1}, {0, 1}}, edited()));
    }

    // One press of the add button: a path, the point tapped beforehand, and the list and selection
    // expected afterwards.
    struct AddPointCase
    {
        const char* name;
        Points points;
        bool curve;
        // Index into `points` of the one point tapped before the button is pressed.
        int selected;
        Points expected;
        // Index into `expected`, so it refers to the list after insertion. For a segment put
        // before the first point it is 0, the new outer end.
        int selectedAfter;
    };

    TEST_F(ObjectEditorTest, AddPointPutsTheNewPointWhereTheListKindWantsItAndSelectsIt)
    {
        // On a plain path the new point is the midpoint to the next one, and after the last point
        // the next is the first: (2, 2) and (0, 0) give (1, 1). With one or two points that
        // midpoint is shifted by (5, 5), as in (1, 0) to (6, 5). A curve grows by three points at
        // a time, spaced (5, 2) apart going outwards, so it stays a chain of whole segments.
        const AddPointCase cases[] = {
            {"after a middle point", {{0, 0}, {2, 0}, {2, 2}}, false, 0, {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, 1},
            {"after the last point", {{0, 0}, {2, 0}, {2, 2}}, false, 2, {{0, 0}, {2, 0}, {2, 2}, {1, 1}}, 3},
            {"beside a lone point", {{0, 0}}, false, 0, {{0, 0}, {5, 5}}, 1},
            {"after the second of two", {{0, 0}, {2, 0}}, false, 1, {{0, 0}, {2, 0}, {6, 5}}, 2},
            {"a whole curve segment", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, 3,
             {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 2}, {13, 4}, {18, 6}}, 6},
            {"a curve segment before the first", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, 0,
             {{15, 6}, {10, 4}, {5, 2}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        };
        for (const AddPointCase& c : cases)
        {
            openPath(c.points, c.curve);
            // Curve points lie one unit apart, so several are within reach of a finger; the
            // nearest one must win for the next check to hold.
            tap(at(c.points[static_cast<size_t>(c.selected)]));
            ASSERT_EQ(screen().getSelection(), std::set<int>{c.selected}) << c.name;
            pressButton(Screen_EditorObjectEditor::W_ADD_POINT);
            EXPECT_TRUE(samePoints(c.expected, edited())) << c.name;
            EXPECT_EQ(screen().getSelection(), std::set<int>{c.selectedAfter}) << c.name;
        }
        // A curve's add point is offered only at its ends.
        openPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true);
        tap(at(Vector2(1, 0)));
        EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_ADD_POINT));
        // This second tap deselects the middle point. Without it two points would be selected and
        // the button would be disabled for that reason.
        tap(at(Vector2(1, 0)));
        tap(at(Vector2(3, 0)));
        EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_ADD_POINT));
    }

    TEST_F(ObjectEditorTest, PathModeHidesTheShapeButtonsAndSnapsToWholeUnits)
    {
        openPath({{0, 0}, {4, 0}}, false);
        EXPECT_TRUE(screen().isPathMode());
        EXPECT_EQ(screen().getBackgroundColour(), Kelvane::Color(50, 50, 50, 225));
        for (int id : {2, 3, 4, 11})
            EXPECT_FALSE(visible(id)) << id;
        for (int id : {1, 5, 6, 7, 8, 9, 10})
            EXPECT_TRUE(visible(id)) << id;
        pressButton(Screen_EditorObjectEditor::W_SNAP);
        tap(at(Vector2(4, 0)));
        // The point would end at (5.4, -2.6) and snaps to (5, -3). On the tenth grid used for
        // shapes it would have stayed where it was dropped.
        dragBy(Vector2(4, 0), Vector2(1.4f, -2.6f));
        EXPECT_TRUE(samePoints({{0, 0}, {5, -3}}, edited()));
        pressButton(Screen_EditorObjectEditor::W_CURVE);
        EXPECT_TRUE(screen().isPathCurve());
    }

    TEST_F(ObjectEditorTest, APathEditedOverTheLevelEditorIsHandedBackAndItsCameraFollowed)
    {
        // The screen manager's stack and loaders are static and outlive a test. They are reset
        // before this test and again at its end, so that neither the loader nor a screen leaks
        // into another one.
        PondleTest::resetScreenManagerState();
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&objectEditorLoader), 1);
        open(levelXml({{"P", {10, 5}, {{"Filename", "/Pondle/Objects/box.hs"}, {"PathPos0", "1 2"},
                                       {"PathPos1", "3 2"}, {"Angle", "30"}}}}));
        Pondle::InteractiveObject* moving = object("P");
        const float angle = moving->getLocalAngleZ();
        std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
        // The level editor goes on the stack by hand as a plain pointer, while the fixture keeps
        // ownership. It has to be taken off again before the test ends.
        stack.push_back(editor.get());
        editor->selectObject(moving, false);
        press(Pondle::Screen_Editor::W_EDIT);
        // Pressing the edit button only asks for the new screen; this update brings it onto the
        // stack.
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(stack.size(), 2u);
        fingersOn = stack[1];
        ASSERT_EQ(fingersOn->mName, Pondle::ST_EDITOR_OBJECT_EDITOR);
        ASSERT_TRUE(screen().isPathMode());
        EXPECT_EQ(screen().getObject(), moving);
        EXPECT_FLOAT_EQ(moving->getLocalAngleZ(), 0.0f); // a position-only path is edited unturned
        EXPECT_TRUE(samePoints({{1, 2}, {3, 2}}, edited()));
        EXPECT_EQ(screen().getCameraSize(), editor->getCameraSize());

        // A pan of the object editor moves the covered level editor's camera with it.
        drag(Vector2(100, 100), Vector2(160, 100), 2);
        // The level editor is updated by hand to let it take over the camera of the screen above
        // it.
        editor->update(1.0f / 60.0f, false);
        EXPECT_EQ(editor->getCameraPosition(), screen().getCameraPosition());
        // Rules out that the two positions agree merely because neither camera moved.
        EXPECT_NE(editor->getCameraPosition(), Vector2(0, 0));

        // Path points are in the object's own space, so they go through transformPoint() before
        // at() turns them into screen points.
        tap(at(moving->transformPoint(Vector2(3, 2))));
        ASSERT_EQ(screen().getSelection(), std::set<int>{1});
        dragBy(moving->transformPoint(Vector2(3, 2)), Vector2(2, 0));
        // Two world units to the right, in the object's own (scaled) units.
        const Vector2 movedPoint =
            moving->inverseTransformPoint(moving->transformPoint(Vector2(3, 2)) + Vector2(2, 0));
        // Shows that the drag is expected to change something. The expected point is worked out
        // while the object is still unturned; after the editor is left, the angle is back and the
        // same formula would give another point.
        EXPECT_NE(movedPoint, Vector2(3, 2));
        Kelvane::Widget::WidgetActionRet ret;
        screen().handleEvent(Screen_EditorObjectEditor::W_BACK, ret, nullptr);
        fingersOn->backKeyPressed(); // a second leave does nothing
        // The update below removes the pushed screen, so the pointer to it is dropped first.
        fingersOn = nullptr;
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(stack.size(), 1u);
        stack.clear(); // the fixture owns the editor
        EXPECT_TRUE(samePoints({{1, 2}, movedPoint}, editor->_getObjectDataCopy(moving).path));
        // The turn taken off for editing is given back on leaving.
        EXPECT_FLOAT_EQ(moving->getLocalAngleZ(), angle);
        PondleTest::resetScreenManagerState();
    }

    TEST_F(ObjectEditorTest, TheCameraPassDrawsTheEditedShapeRedWithItsPointsAndTheOtherShapesGrey)
    {
        openFile(TRIANGLE);
        pressButton(Screen_EditorObjectEditor::W_ADD_SHAPE); // edited: (0, 2), (2, -2), (-2, -2)
        tap(at(Vector2(0.0f, 2.0f)));
        clear(Kelvane::Color(0, 0, 0, 0));
        screen().draw(0);
        // Reads the rendered pixel under a world position. Coordinates are cut to whole pixels, so
        // the sampled positions are chosen well inside a dot or on a line.
        const auto pixel = [&](const Vector2& world) {
            const Vector2 p = at(world);
            return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Kelvane::Color red(255, 0, 0, 255), grey(128, 128, 128, 255);
        // Inside each point's dot, clear of the outline's lines.
        EXPECT_TRUE(PondleTest::sameColor(red, pixel(Vector2(0.0f, 2.08f))));      // the selected point
        EXPECT_TRUE(PondleTest::sameColor(grey, pixel(Vector2(2.07f, -1.95f))));   // a point not selected
        // The middle of the bottom edge, far from the dots at both of its ends.
        EXPECT_TRUE(PondleTest::sameColor(red, pixel(Vector2(0.0f, -2.0f))));      // the edited outline
        EXPECT_TRUE(PondleTest::sameColor(grey, pixel(Vector2(0.5f, 0.0f))));      // the file's triangle
        EXPECT_EQ(pixel(Vector2(-4.0f, 6.0f)).r, 0);                              // the backdrop only
        EXPECT_EQ(pixel(Vector2(1.0f, -1.0f)).r, 128); // the triangle's corner: no dot, it is not edited

        // While points are dragged, grey guides cross the screen through them.
        touched().touchDown(1, at(Vector2(0.0f, 2.0f)));
        frame();
        touched().touchMoved(1, at(Vector2(0.0f, 2.0f)) + Vector2(1, 0), at(Vector2(0.0f, 2.0f)));
        frame();
        // The finger is still down here, as the guides are drawn only during a drag. The nudge
        // alone does not move the point, so the guides cross at (0, 2): the samples lie on y = 2
        // and on x = 0.
        ASSERT_EQ(screen().getGestureMode(), Screen_EditorObjectEditor::GM_Drag);
        clear(Kelvane::Color(0, 0, 0, 0));
        screen().draw(0);
        EXPECT_TRUE(PondleTest::sameColor(grey, pixel(Vector2(-5.0f, 2.0f))));
        EXPECT_TRUE(PondleTest::sameColor(grey, pixel(Vector2(0.0f, 8.0f))));
        touched().touchUp(1, at(Vector2(0.0f, 2.0f)));
        frame();
    }
}

namespace EditorTest
{
    TEST_F(ObjectEditorTest, APathLeftWithRecentringIsCentredOnTheObjectWhichMovesToItsMiddle)
    {
        PondleTest::resetScreenManagerState();
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&objectEditorLoader), 1);
        open(levelXml({{"P", {10, 5}, {{"Filename", "/Pondle/Objects/box.hs"}}}}));
        Pondle::InteractiveObject* moving = object("P");
        std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
        stack.push_back(editor.get());
        PropertyList properties;
        // The properties are given by hand instead of through the level editor's button, so that
        // recentring can be switched on.
        properties.setValueForKey("ObjectName", Property("P"));
        properties.setValueForKey("PathMode", Property(1));
        properties.setValueForKey("RecalculateCenter", Property(1));
        properties.setValueForKey("PathPoint0", Property(Vector2(2, 1)));
        properties.setValueForKey("PathPoint1", Property(Vector2(6, 1)));
        Kelvane::ScreenManager::pushScreen(Pondle::ST_EDITOR_OBJECT_EDITOR, properties);
        Kelvane::ScreenManager::commitScreenChanges();
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(stack.size(), 2u);
        // Taken before leaving, because leaving moves the object and transformPoint() would then
        // give another place.
        const Vector2 middle = moving->transformPoint(Vector2(4, 1));
        stack[1]->backKeyPressed();
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(stack.size(), 1u);
        stack.clear(); // the fixture owns the editor
        // The path's middle (4, 1) is subtracted from both points: (2, 1) becomes (-2, 0) and (6,
        // 1) becomes (2, 0). The object moves to that middle in turn, so the path stays where it
        // was in the world.
        EXPECT_TRUE(samePoints({{-2, 0}, {2, 0}}, editor->_getObjectDataCopy(moving).path));
        EXPECT_NEAR(moving->getWorldPosition2D().x, middle.x, 1e-4f);
        EXPECT_NEAR(moving->getWorldPosition2D().y, middle.y, 1e-4f);
        PondleTest::resetScreenManagerState();
    }

    TEST_F(ObjectEditorTest, ThePathPassDrawsAnOpenPolylineOrABezierChainWithItsHandles)
    {
        const auto pixel = [&](const Vector2& world) {
            const Vector2 p = at(world);
            return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Kelvane::Color red(255, 0, 0, 255), grey(128, 128, 128, 255);
        openPath({{-4, 0}, {0, 4}, {4, 0}}, false);
        clear(Kelvane::Color(0, 0, 0, 0));
        screen().draw(0);
        // The middle of the first segment, from (-4, 0) to (0, 4).
        EXPECT_TRUE(PondleTest::sameColor(red, pixel(Vector2(-2, 2))));
        // A path is not closed: only the path mode's grey backdrop lies between its ends.
        EXPECT_EQ(pixel(Vector2(0, 0)).r, 50);
        EXPECT_EQ(pixel(Vector2(0, 0)).g, 50);

        // Five points make one whole segment of four and one left over. The curve's middle is (P0
        // + 3 P1 + 3 P2 + P3) / 8, which gives y = (0 + 12 + 12 + 0) / 8 = 3. The last sample is
        // halfway between (4, 0) and (5, 5), where a line to the leftover point would run.
        openPath({{-4, 0}, {-4, 4}, {4, 4}, {4, 0}, {5, 5}}, true);
        clear(Kelvane::Color(0, 0, 0, 0));
        screen().draw(0);
        EXPECT_TRUE(PondleTest::sameColor(red, pixel(Vector2(0, 3))));   // the curve's middle
        EXPECT_TRUE(PondleTest::sameColor(grey, pixel(Vector2(-4, 2)))); // the first handle
        EXPECT_EQ(pixel(Vector2(4.5f, 2.5f)).r, 50); // nothing to the point after the last whole segment
    }
}
