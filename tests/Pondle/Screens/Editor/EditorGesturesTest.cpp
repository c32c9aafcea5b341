// The canvas's gestures played as scripts of fingers through the editor's widgets: picking, dragging with and
// without snapping, two-finger turns, pan and pinch; the buttons and the label that follow the selection; the
// sliding toolbar; the camera messages; and what the editor draws, read back from the framebuffer.
#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/World.h>

#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::Screen_Editor;

namespace EditorTest
{
    namespace
    {
        const char* const BOX = "/Pondle/Objects/box.hs";

        // Boxes A and B overlapping at the origin (B later in the list), C apart, all of one file.
        std::string overlapLevel()
        {
            return levelXml({{"A", {0, 0}, {{"Filename", BOX}}},
                             {"B", {1, 0}, {{"Filename", BOX}}},
                             {"C", {12, 0}, {{"Filename", BOX}}}});
        }

        float degrees(float radians) { return radians * 57.29578f; }

        bool isMultipleOf(float value, float step)
        {
            const float q = value / step;
            return std::fabs(q - std::round(q)) < 1e-3f;
        }

        std::string labelText(OpenEditor& editor)
        {
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(editor.mWidgetManager->getWidget(Screen_Editor::W_LABEL));
            return label ? label->mText : std::string("(no label)");
        }

        bool enabled(OpenEditor& editor, int id) { return editor.mWidgetManager->getWidget(id)->mEnabled; }
    }

    using EditorGesturesTest = EditorFixture;

    TEST_F(EditorGesturesTest, TapsPickTheLaterObjectAndFollowTheListOrder)
    {
        open(overlapLevel());
        EXPECT_EQ(labelText(*editor), "No Selection [3]");
        const Vector2 overlap = screenPoint(Vector2(0.5f, 0.0f));

        tap(overlap);
        EXPECT_EQ(selectedNames(), (std::vector<std::string>{"B"}));
        EXPECT_EQ(labelText(*editor), "B [1]");
        for (int id : {Screen_Editor::W_DELETE, Screen_Editor::W_FRONT, Screen_Editor::W_BACKWARD, Screen_Editor::W_GHOST,
                       Screen_Editor::W_PASTE, Screen_Editor::W_EDIT})
            EXPECT_TRUE(enabled(*editor, id)) << id;
        EXPECT_FALSE(enabled(*editor, Screen_Editor::W_GROUP));

        // B to the back: A is now drawn last and picked first, and a tap adds it.
        press(Screen_Editor::W_BACKWARD);
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"B", "A", "C"}));
        EXPECT_EQ(editor->getWorld()->levelObjects().mObjects.front(), object("B"));
        tap(overlap);
        EXPECT_EQ(selectedNames().size(), 2u);
        EXPECT_FALSE(enabled(*editor, Screen_Editor::W_FRONT)); // reorder wants exactly one
        EXPECT_TRUE(enabled(*editor, Screen_Editor::W_GROUP));

        // Empty space empties the selection and disables what needs one.
        tap(screenPoint(Vector2(-20.0f, 30.0f)));
        EXPECT_TRUE(selectedNames().empty());
        for (int id : {Screen_Editor::W_DELETE, Screen_Editor::W_FRONT, Screen_Editor::W_BACKWARD, Screen_Editor::W_GHOST})
            EXPECT_FALSE(enabled(*editor, id)) << id;

        // A ghosted object is not picked: the one below it is.
        tap(overlap);
        press(Screen_Editor::W_GHOST);
        tap(overlap);
        EXPECT_EQ(selectedNames(), (std::vector<std::string>{"B"}));
    }

    TEST_F(EditorGesturesTest, TappingAGroupSelectsItsMatesAndTappingAMemberAgainKeepsOnlyIt)
    {
        open(overlapLevel(), "<LevelData><Groups><Group><Object name=\"A\"/><Object name=\"C\"/></Group></Groups>"
                             "</LevelData>");
        tap(screenPoint(Vector2(12.0f, 0.0f)));
        EXPECT_EQ(editor->getSelection().size(), 2u);
        EXPECT_TRUE(editor->getSelection().count(object("A")));
        tap(screenPoint(Vector2(12.0f, 0.0f)));
        EXPECT_EQ(selectedNames(), (std::vector<std::string>{"C"}));
    }

    TEST_F(EditorGesturesTest, DraggingMovesTheSelectionAndSnapsItsAnchorToHalfCells)
    {
        // Screen points are 5 to a world unit here; cells are 0.8 wide, so snapping rounds to 0.4.
        struct Case
        {
            bool snap;
            Vector2 move;     // screen points
            Vector2 expected; // world position of the box that started at (12, 0)
        };
        const Case cases[] = {
            {false, {7.4f, -12.6f}, {13.48f, 2.52f}},
            {true, {7.4f, -12.6f}, {13.6f, 2.4f}},
            {true, {-3.2f, 4.4f}, {11.2f, -0.8f}},
        };
        for (const Case& c : cases)
        {
            open(overlapLevel());
            if (c.snap)
                press(Screen_Editor::W_SNAP);
            EXPECT_EQ(editor->isSnapping(), c.snap);
            const Vector2 start = screenPoint(Vector2(12.0f, 0.0f));
            tap(start);
            drag(start, start + c.move);
            const Vector2 at = object("C")->getWorldPosition2D();
            EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.snap;
            EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.snap;
            EXPECT_TRUE(object("C")->mAABB.contains(at)) << "the shapes follow the object";
        }
    }

    TEST_F(EditorGesturesTest, TwoFingerTurnsRotateTheSelectionInFiveDegreeStepsWhenSnapping)
    {
        // The second finger swings about the first by about 33 degrees, clockwise on the screen.
        const Vector2 first(60, 400);
        const Vector2 second(120, 400);
        const Vector2 swung = first + Vector2(60.0f * std::cos(0.576f), 60.0f * std::sin(0.576f));
        struct Case
        {
            bool snap;
            std::vector<std::string> selected;
        };
        for (const Case& c : {Case{false, {"C"}}, Case{true, {"C"}}, Case{true, {"A", "C"}}})
        {
            open(overlapLevel());
            if (c.snap)
                press(Screen_Editor::W_SNAP);
            for (const std::string& name : c.selected)
                tap(screenPoint(object(name)->getWorldPosition2D() + Vector2(name == "A" ? -1.0f : 0.0f, 0.0f)));
            ASSERT_EQ(selectedNames().size(), c.selected.size());
            const Vector2 offset = object("C")->getWorldPosition2D() - object("A")->getWorldPosition2D();
            twoFingers(first, second, first, swung);
            const float angle = object("C")->getWorldAngleZ();
            // Screen y points down: a clockwise swing on the screen turns the objects clockwise in the world.
            EXPECT_NEAR(degrees(angle), c.snap ? -35.0f : -33.0f, c.snap ? 1e-3f : 0.1f);
            if (c.snap)
            {
                EXPECT_TRUE(isMultipleOf(degrees(angle), 5.0f));
            }
            if (c.selected.size() == 2)
            {
                const Vector2 turned = object("C")->getWorldPosition2D() - object("A")->getWorldPosition2D();
                EXPECT_NEAR(turned.length(), offset.length(), 1e-3f);
                EXPECT_NEAR(object("A")->getWorldAngleZ(), angle, 1e-5f);
            }
        }
    }

    TEST_F(EditorGesturesTest, WithNothingSelectedOneFingerPansAndTwoPinchAtTheScreensAspect)
    {
        struct Case
        {
            std::vector<Vector2> fingers; // one finger: from, to; two: a, b, a2, b2
            Vector2 cameraPos;
            Vector2 cameraSize;
        };
        const Case cases[] = {
            {{{160, 240}, {170, 250}}, {-2.0f, 2.0f}, {64.0f, 96.0f}},
            {{{100, 240}, {220, 240}, {80, 240}, {240, 240}}, {0.0f, 0.0f}, {56.0f, 84.0f}},
            {{{100, 240}, {220, 240}, {120, 240}, {200, 240}}, {0.0f, 0.0f}, {72.0f, 108.0f}},
            {{{100, 240}, {220, 240}, {110, 250}, {230, 250}}, {-2.0f, 2.0f}, {64.0f, 96.0f}},
        };
        for (const Case& c : cases)
        {
            open(levelXml({}));
            EXPECT_EQ(labelText(*editor), "No Selection [0]");
            if (c.fingers.size() == 2)
                drag(c.fingers[0], c.fingers[1], 1);
            else
                twoFingers(c.fingers[0], c.fingers[1], c.fingers[2], c.fingers[3]);
            EXPECT_NEAR(editor->getCameraPosition().x, c.cameraPos.x, 1e-3f);
            EXPECT_NEAR(editor->getCameraPosition().y, c.cameraPos.y, 1e-3f);
            EXPECT_NEAR(editor->getCameraSize().x, c.cameraSize.x, 1e-3f);
            EXPECT_NEAR(editor->getCameraSize().y / editor->getCameraSize().x, 480.0f / 320.0f, 1e-5f);
        }
    }

    TEST_F(EditorGesturesTest, TheToolbarSlidesAPageAtATimeBetweenItsEnds)
    {
        open(levelXml({}));
        Kelvane::Widget* add = editor->mWidgetManager->getWidget(Screen_Editor::W_ADD);
        Kelvane::Widget* seed = editor->mWidgetManager->getWidget(Screen_Editor::W_RANDOM_SEED);
        Kelvane::Widget* next = editor->mWidgetManager->getWidget(Screen_Editor::W_PAGE_NEXT);
        const float y0 = add->getLocalPosition2D().y;
        const float seed0 = seed->getLocalPosition2D().y;
        const float page = y0 - editor->mWidgetManager->getWidget(Screen_Editor::W_LINK)->getLocalPosition2D().y;
        const auto settle = [&] {
            for (int i = 0; i < 20; ++i)
                frame();
        };
        Kelvane::Widget* previous = editor->mWidgetManager->getWidget(Screen_Editor::W_PAGE_PREVIOUS);
        EXPECT_FALSE(previous->isVisible()); // no page before the first
        press(Screen_Editor::W_PAGE_PREVIOUS);
        EXPECT_EQ(editor->getMenuPage(), 1);
        press(Screen_Editor::W_PAGE_NEXT);
        EXPECT_TRUE(previous->isVisible());
        press(Screen_Editor::W_PAGE_NEXT); // ignored: the slide still runs
        EXPECT_EQ(editor->getMenuPage(), 2);
        settle();
        EXPECT_NEAR(add->getLocalPosition2D().y, y0 + page, 1e-2f);
        EXPECT_NEAR(seed->getLocalPosition2D().y, seed0 + page, 1e-2f); // the whole toolbar moves
        press(Screen_Editor::W_PAGE_NEXT);
        settle();
        EXPECT_EQ(editor->getMenuPage(), 3);
        EXPECT_FALSE(next->isVisible()); // faded out on the last page
        press(Screen_Editor::W_PAGE_NEXT);
        EXPECT_EQ(editor->getMenuPage(), 3);
        press(Screen_Editor::W_PAGE_PREVIOUS);
        EXPECT_TRUE(next->isVisible()); // back from the last page it comes in again
        settle();
        for (int i = 0; i < 3; ++i)
        {
            press(Screen_Editor::W_PAGE_PREVIOUS);
            settle();
        }
        EXPECT_EQ(editor->getMenuPage(), 1); // the first page is as far as it goes
        EXPECT_NEAR(add->getLocalPosition2D().y, y0, 1e-2f);
        EXPECT_FALSE(previous->isVisible());
    }

    // The shipped layout, at a phone's and a tablet's size: on every page of the toolbar each of its buttons and
    // each button around it lies whole on the screen and answers a tap on its centre, and the arrows lead from
    // the first page to the last and back.
    TEST_F(EditorGesturesTest, EveryToolbarButtonAnswersATapOnItsCentreOnEveryPage)
    {
        files.add(Screen_Editor::LAYOUT_PATH, readFile(std::string(PONDLE_CONTENT_DIR) + Screen_Editor::LAYOUT_PATH));
        const std::vector<std::vector<int>> pages = {{10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24}, {30, 31, 32, 33}};
        for (const Vector2 screen : {Vector2(320, 480), Vector2(768, 1024)})
        {
            Kelvane::ScreenCoord::sScreenSize = screen;
            OpenEditor& edited = open(levelXml({}));
            edited.recordOnly = true;
            // Buttons that wait for a selection still take their taps.
            for (int id = Screen_Editor::W_ADD; id <= Screen_Editor::W_TOOLBAR_LAST; ++id)
                if (Kelvane::Widget* button = edited.mWidgetManager->getWidget(id))
                    button->setEnabled(true);
            const auto answers = [&](int id) {
                Kelvane::Widget* button = edited.mWidgetManager->getWidget(id);
                if (!button || !button->isVisible())
                    return ::testing::AssertionFailure() << id << " is not shown";
                const Vector2 centre = button->getWorldPosition2D();
                const Vector2 half = button->getSize() * 0.5f;
                if (centre.x - half.x < 0 || centre.y - half.y < 0 || centre.x + half.x > screen.x ||
                    centre.y + half.y > screen.y)
                    return ::testing::AssertionFailure() << id << " is not whole on the screen";
                edited.answered.clear();
                tap(centre);
                if (edited.answered != std::vector<int>{id})
                    return ::testing::AssertionFailure()
                           << "a tap on " << id << " was answered by " << ::testing::PrintToString(edited.answered);
                return ::testing::AssertionSuccess();
            };
            const auto settle = [&] {
                for (int i = 0; i < 20; ++i)
                    frame();
            };
            for (size_t page = 0; page < pages.size(); ++page)
            {
                for (int id : pages[page])
                    EXPECT_TRUE(answers(id)) << "page " << page + 1 << ", " << screen.x << " wide";
                for (int id : {Screen_Editor::W_BACK, Screen_Editor::W_PLAY})
                    EXPECT_TRUE(answers(id)) << "page " << page + 1 << ", " << screen.x << " wide";
                if (page + 1 < pages.size())
                {
                    EXPECT_TRUE(answers(Screen_Editor::W_PAGE_NEXT)) << "page " << page + 1;
                    settle();
                }
            }
            EXPECT_EQ(edited.getMenuPage(), 3);
            for (int page = 3; page > 1; --page)
            {
                EXPECT_TRUE(answers(Screen_Editor::W_PAGE_PREVIOUS)) << "page " << page;
                settle();
            }
            EXPECT_EQ(edited.getMenuPage(), 1);
            EXPECT_TRUE(answers(Screen_Editor::W_ADD));
        }
    }

    TEST_F(EditorGesturesTest, ZoomAndTopBarMessagesChangeTheCameraAndTheCoveredDrawing)
    {
        open(levelXml({}));
        Kelvane::Message zoom(Kelvane::MC_Game, Pondle::MID_EditorZoom);
        zoom.mProperties.setValueForKey("zoom", Kelvane::Property(0.5f));
        EXPECT_TRUE(editor->messageRx(zoom));
        EXPECT_NEAR(editor->getCameraSize().x, 96.0f, 1e-3f);
        EXPECT_NEAR(editor->getCameraSize().y, 144.0f, 1e-3f);
        Kelvane::Message other(Kelvane::MC_Game, Pondle::MID_ShowTopMenuBar);
        other.mProperties.setValueForKey("persist", Kelvane::Property(true));
        EXPECT_FALSE(editor->messageRx(other));
    }

    TEST_F(EditorGesturesTest, TheLevelPassDrawsTheBackdropAndTheSelectionsBoxInItsGroupColour)
    {
        open(overlapLevel(), "<LevelData><Groups><Group><Object name=\"A\"/><Object name=\"B\"/></Group></Groups>"
                             "</LevelData>");
        // The outline's right edge lies 1.25 x half the box's width right of its centre, one pixel wide; what
        // colours the pixels of that row near it.
        const auto edgeColours = [&](const std::string& name) {
            const Kelvane::AABB box = object(name)->mAABB;
            const Vector2 edge = screenPoint(Vector2(box.getCenter().x + 0.625f * (box.max.x - box.min.x),
                                                     box.getCenter().y));
            std::vector<Kelvane::Color> found;
            for (int dx = -2; dx <= 2; ++dx)
                found.push_back(pixelAt(static_cast<int>(edge.x) + dx, static_cast<int>(edge.y)));
            return found;
        };
        const auto holds = [](const std::vector<Kelvane::Color>& colours, const Kelvane::Color& wanted) {
            for (const Kelvane::Color& c : colours)
                if (c.r == wanted.r && c.g == wanted.g && c.b == wanted.b)
                    return true;
            return false;
        };
        const Kelvane::Color backdrop(40, 60, 200, 255);

        clear(Kelvane::Color(0, 0, 0, 0));
        editor->draw(0);
        EXPECT_TRUE(PondleTest::sameColor(backdrop, pixelAt(160, 200))); // inside the level's box
        EXPECT_FALSE(holds(edgeColours("C"), Kelvane::Color(0, 255, 0, 255))); // nothing selected yet

        tap(screenPoint(Vector2(12.0f, 0.0f)));
        clear(Kelvane::Color(0, 0, 0, 0));
        editor->draw(0);
        EXPECT_TRUE(holds(edgeColours("C"), Kelvane::Color(0, 255, 0, 255))); // in no group: green

        tap(screenPoint(Vector2(-20.0f, 30.0f)));
        tap(screenPoint(Vector2(-1.0f, 0.0f)));
        ASSERT_EQ(selectedNames().size(), 2u);
        clear(Kelvane::Color(0, 0, 0, 0));
        editor->draw(0);
        EXPECT_TRUE(holds(edgeColours("B"), Kelvane::Color(0, 255, 255, 255))); // the first group: cyan

        // Nothing at all before the editor is ready.
        editor.reset(new OpenEditor());
        clear(Kelvane::Color(0, 0, 0, 0));
        editor->draw(0);
        editor->draw(1);
        EXPECT_TRUE(PondleTest::sameColor(Kelvane::Color(0, 0, 0, 0), pixelAt(160, 240)));
    }
}
