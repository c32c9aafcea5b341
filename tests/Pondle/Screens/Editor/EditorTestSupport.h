#pragma once

// The level editor's test bench: a level with spouts, a drain, a generator, a door, a switch and plain boxes
// served from memory with their object files and the editor's layout, the editor opened on it, and fingers
// driven through the editor's canvas.

#include <memory>
#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <MemoryFileHandler.h>
#include <TempDir.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Screens/Editor/Screen_Editor.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace EditorTest
{
    /// The editor with its protected steps opened to the tests.
    class OpenEditor : public Pondle::Screen_Editor
    {
    public:
        using Screen_Editor::_getObjectDataCopy;
        using Screen_Editor::_objectData;
        using Screen_Editor::mSnap;
        using Screen_Editor::mWidgetManager;
        using Screen_Editor::removeObject;

        /// While set, the toolbar's events other than the page arrows are only written down in `answered`.
        bool recordOnly = false;
        std::vector<int> answered;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override
        {
            if (recordOnly && widgetId != W_CANVAS)
            {
                answered.push_back(widgetId);
                if (widgetId != W_PAGE_NEXT && widgetId != W_PAGE_PREVIOUS)
                    return;
            }
            Screen_Editor::handleEvent(widgetId, ret, widget);
        }
    };

    /// A screen that keeps the properties it was pushed with and does nothing else.
    class RecordedScreen : public Pondle::RWScreen
    {
    public:
        explicit RecordedScreen(unsigned int id) : RWScreen(id) {}
        void loadPropertyList(const Kelvane::PropertyList& properties) override { pushedWith = properties; }
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        Kelvane::PropertyList pushedWith;
    };

    /// The answer to a folder listing request (message 1004) naming `paths`.
    Kelvane::Message listing(const std::vector<std::string>& paths);

    /// One object of a level file: name, position, properties.
    struct LevelObject
    {
        std::string name;
        Kelvane::Vector2 position;
        std::vector<std::pair<std::string, std::string>> properties;
    };

    /// A level file's text holding `objects`, then `tail` (level properties, regions) inside the root.
    std::string levelXml(const std::vector<LevelObject>& objects, const std::string& tail = std::string());

    class EditorFixture : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// Serves a level of its own name with `xml` (and `editorData` as its ".editordata" when not empty) and
        /// opens the editor on it; the editor is ready or the test fails.
        OpenEditor& open(const std::string& xml, const std::string& editorData = std::string(),
                         const std::string& levelName = std::string());
        /// The edited object of that name (fails the test when missing).
        Pondle::InteractiveObject* object(const std::string& name);
        /// The screen point of a world position through the editor's camera.
        Kelvane::Vector2 screenPoint(const Kelvane::Vector2& world) const;
        /// The screen the fingers touch: `fingersOn`, else the editor.
        Kelvane::GameScreen& touched() const;
        /// One frame of the touched screen (its widgets route the fingers and report the canvas's events).
        void frame();
        /// A tap of one finger at the screen point.
        void tap(const Kelvane::Vector2& point);
        /// One finger down at `from`, moved to `to` in `steps` frames, lifted.
        void drag(const Kelvane::Vector2& from, const Kelvane::Vector2& to, int steps = 4);
        /// Two fingers down at a and b, held still for `heldFrames` frames, moved to a2 and b2 in one frame, lifted.
        void twoFingers(const Kelvane::Vector2& a, const Kelvane::Vector2& b, const Kelvane::Vector2& a2,
                        const Kelvane::Vector2& b2, int heldFrames = 0);
        /// Presses the toolbar button (its event, as the widget manager reports it).
        void press(int widgetId);
        /// The names of the selected objects, in selection order.
        std::vector<std::string> selectedNames() const;
        /// The names of the edited objects, in list order.
        std::vector<std::string> objectNames() const;
        /// The file the save button wrote, read back; empty when none.
        static std::string readFile(const std::string& path);

        PondleTest::MemoryFileHandler files;
        PondleTest::TempDir store;
        std::unique_ptr<OpenEditor> editor;
        /// Where tap, drag, twoFingers and frame go instead of the editor; not owned.
        Kelvane::GameScreen* fingersOn = nullptr;
        std::string levelPath;
        Kelvane::Vector2 savedScreen;
        std::string savedStore;
        int savedSeverity = 0;
    };
}
