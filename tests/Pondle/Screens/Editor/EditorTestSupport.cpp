/*
 * Serves a small level editor world from memory and drives an editor through it. SetUp saves the
 * global settings it overwrites and registers the layout, background and object files; open then
 * adds a level picture with its XML and enters a fresh editor on it. The touch helpers work on the
 * screen chosen by touched() and run frames between the steps of a gesture, while press hands a
 * toolbar event straight to the editor. TearDown drops the editor first, then puts the globals
 * back.
 */
#include "EditorTestSupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <ImageFiles.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/Materials.h>

namespace EditorTest
{
    namespace
    {
        // A square shape `half` object units either side of the origin and the given defaults.
        std::string description(const std::vector<std::pair<std::string, std::string>>& defaults, float half = 2.0f)
        {
            // The minus signs are joined on as text, so half must be positive. With 2 the corners
            // run -2 -2, 2 -2, 2 2, -2 2, once round the square.
            const std::string h = std::to_string(half);
            std::string xml = "<?xml version=\"1.0\"?>\n<InteractiveObject><Shapes><Shape><Point pos=\"-" + h + " -" +
                              h + "\"/><Point pos=\"" + h + " -" + h + "\"/><Point pos=\"" + h + " " + h +
                              "\"/><Point pos=\"-" + h + " " + h + "\"/></Shape></Shapes><DefaultProperties>";
            for (const auto& p : defaults)
                xml += "<Property name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
            return xml + "</DefaultProperties></InteractiveObject>\n";
        }

        // The canvas over the whole screen, the toolbar buttons in a column at the right edge, the label.
        std::string layout()
        {
            std::string xml = "<?xml version=\"1.0\"?>\n<Widgets>"
                              "<Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
                              "<Widget type=\"WT_LABEL\" id=\"1000\" pos=\"0.5 0.97\" size=\"0.5 0.04\" layer=\"5\"/>";
            int row = 0;
            // Buttons sit 0.045 apart and are 0.04 high, so they do not overlap; the twentieth
            // lands at 0.02 + 0.045 * 19 = 0.875, still on the screen. An id that press looks up
            // has to be in this list to have a widget.
            for (int id : {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 32, 33, 500})
                xml += "<Widget type=\"WT_PUSH_BUTTON\" id=\"" + std::to_string(id) + "\" pos=\"0.97 " +
                       std::to_string(0.02 + 0.045 * row++) + "\" size=\"0.05 0.04\" layer=\"5\"/>";
            return xml + "</Widgets>\n";
        }
    }

    Kelvane::Message listing(const std::vector<std::string>& paths)
    {
        Kelvane::Message message(16, Pondle::MID_NotifyFileList);
        // The paths follow under the keys "0", "1" and so on, up to count - 1; an empty list gives
        // a count of 0 and no paths.
        message.setValueForKey("count", Kelvane::Property(static_cast<int>(paths.size())));
        for (size_t i = 0; i < paths.size(); ++i)
            message.setValueForKey(std::to_string(i), Kelvane::Property(paths[i]));
        return message;
    }

    // Names and values go into the XML unescaped, so they must not hold quotes, ampersands or
    // angle brackets. Objects keep the order given, and positions get six decimals: {-10, 10}
    // becomes "-10.000000 10.000000".
    std::string levelXml(const std::vector<LevelObject>& objects, const std::string& tail)
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<Objects>";
        for (const LevelObject& object : objects)
        {
            xml += "<Object name=\"" + object.name + "\"><AbsoluteLocation value=\"" +
                   std::to_string(object.position.x) + " " + std::to_string(object.position.y) + "\"/><Properties>";
            for (const auto& p : object.properties)
                xml += "<Property name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
            xml += "</Properties></Object>";
        }
        return xml + tail + "</Objects>\n";
    }

    void EditorFixture::SetUp()
    {
        GLTestFixture::SetUp();
        // The globals are saved before the lines below overwrite them, since they outlive the
        // fixture and would leak into later tests.
        savedScreen = Kelvane::ScreenCoord::sScreenSize;
        savedStore = Pondle::GameSettings::UserStoreBasePath;
        savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
        Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(320.0f, 480.0f);
        Pondle::GameSettings::UserStoreBasePath = store.path();
        files.add(Pondle::Screen_Editor::LAYOUT_PATH, layout());
        files.add("/Pondle/Textures/bg.png",
                  PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color(40, 60, 200, 255))));
        // The golden level in the saving tests depends on these defaults: a spout with Strength 3
        // is saved without it, one with 5 keeps it.
        files.add("/Pondle/Objects/spout.hs", description({{"Type", "spout"},
                                                           {"SpoutType", "openspout"},
                                                           {"FluidType", "water"},
                                                           {"NumberParticles", "10"},
                                                           {"Strength", "3"}}));
        files.add("/Pondle/Objects/drain.hs", description({{"Type", "spout"}, {"SpoutType", "drain"}}));
        files.add("/Pondle/Objects/generator.hs", description({{"Type", "generator"}}));
        files.add("/Pondle/Objects/door_gate.hs", description({{"Type", "door"}}));
        files.add("/Pondle/Objects/switch.hs", description({{"Type", "switch"}}));
        files.add("/Pondle/Objects/box.hs", description({{"Colour", "red"}}));
        files.add("/Pondle/Objects/path_locking_mid.hs", description({}, 0.5f));
        files.add("/Pondle/Objects/obj_tracks.hs", description({}, 0.5f));
    }

    void EditorFixture::TearDown()
    {
        // The editor goes while the test's screen size and store path still apply and before the
        // base fixture is torn down.
        editor.reset();
        Pondle::GameSettings::UserStoreBasePath = savedStore;
        Kelvane::ScreenCoord::sScreenSize = savedScreen;
        Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
        GLTestFixture::TearDown();
    }

    OpenEditor& EditorFixture::open(const std::string& xml, const std::string& editorData, const std::string& levelName)
    {
        // Textures are kept by name for the whole program: every level gets a name of its own.
        static int levels = 0;
        // Unnamed levels become edited_0, edited_1 and so on, the counter running on across tests.
        // A caller that passes levelName must itself pick one not used before in the program.
        const std::string stem = "/Pondle/Levels/" + (levelName.empty() ? "edited_" + std::to_string(levels++) : levelName);
        levelPath = stem + ".png";
        const int columns = 40, rows = 60;
        std::vector<Kelvane::Color> pixels(static_cast<size_t>(columns * rows),
                                           PondleConstants::LevelEditorPalette[PondleConstants::PE_Empty]);
        files.addTexture(levelPath, PondleTest::encodePNG(columns, rows, pixels));
        files.add(stem + ".xml", xml);
        if (!editorData.empty())
            files.add(stem + ".editordata", editorData);
        // The new editor is built before reset destroys the old one, so both exist for a moment.
        // Fetch object pointers again after each open.
        editor.reset(new OpenEditor());
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(levelPath));
        editor->loadPropertyList(properties);
        editor->enter();
        // A failure here is recorded without stopping the test, and the editor is returned even
        // when not ready.
        EXPECT_TRUE(editor->isReady());
        return *editor;
    }

    Pondle::InteractiveObject* EditorFixture::object(const std::string& name)
    {
        Pondle::InteractiveObject* found = editor->getObjectByName(name);
        // The check does not end the test, so a missing name still returns null to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    Kelvane::Vector2 EditorFixture::screenPoint(const Kelvane::Vector2& world) const
    {
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::Vector2 camera = editor->getCameraPosition();
        const Kelvane::Vector2 size = editor->getCameraSize();
        // Screen y grows downwards and world y upwards, hence the swapped signs. With the camera
        // at 0 0, a view of 40 by 60 and a 320 by 480 screen, world 10 10 gives x = 30 / 40 * 320
        // = 240 and y = 20 / 60 * 480 = 160.
        return Kelvane::Vector2((world.x - camera.x + size.x / 2.0f) / size.x * screen.x,
                                (camera.y + size.y / 2.0f - world.y) / size.y * screen.y);
    }

    Kelvane::GameScreen& EditorFixture::touched() const
    {
        return fingersOn ? *fingersOn : *static_cast<Kelvane::GameScreen*>(editor.get());
    }

    void EditorFixture::frame() { touched().update(1.0f / 60.0f, true); }

    void EditorFixture::tap(const Kelvane::Vector2& point)
    {
        // A frame runs between down and up, so the screen updates once with the finger still held.
        touched().touchDown(1, point);
        frame();
        touched().touchUp(1, point);
        frame();
    }

    void EditorFixture::drag(const Kelvane::Vector2& from, const Kelvane::Vector2& to, int steps)
    {
        touched().touchDown(1, from);
        frame();
        Kelvane::Vector2 previous = from;
        for (int i = 1; i <= steps; ++i)
        {
            // Each point is measured from the start, so rounding does not add up: from x 0 to 40
            // in 4 steps gives 10, 20, 30, 40. With steps 0 there is no move and the finger lifts
            // at the end point.
            const Kelvane::Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            touched().touchMoved(1, at, previous);
            frame();
            previous = at;
        }
        touched().touchUp(1, to);
        frame();
    }

    void EditorFixture::twoFingers(const Kelvane::Vector2& a, const Kelvane::Vector2& b, const Kelvane::Vector2& a2,
                                   const Kelvane::Vector2& b2, int heldFrames)
    {
        // Both fingers land before the first frame, so no update sees one finger alone; moves and
        // lifts are paired the same way.
        touched().touchDown(1, a);
        touched().touchDown(2, b);
        frame();
        for (int i = 0; i < heldFrames; ++i)
            frame();
        touched().touchMoved(1, a2, a);
        touched().touchMoved(2, b2, b);
        frame();
        touched().touchUp(1, a2);
        touched().touchUp(2, b2);
        frame();
    }

    void EditorFixture::press(int widgetId)
    {
        Kelvane::Widget::WidgetActionRet ret;
        ret.valBool = true;
        // The event goes to the editor even when fingersOn is set, but the frame after it runs on
        // the touched screen.
        editor->handleEvent(widgetId, ret, editor->mWidgetManager->getWidget(widgetId));
        frame();
    }

    std::vector<std::string> EditorFixture::selectedNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : editor->getSelection())
            names.push_back(entry.first->getName());
        return names;
    }

    std::vector<std::string> EditorFixture::objectNames() const
    {
        std::vector<std::string> names;
        for (const auto& data : editor->getObjects())
            names.push_back(data.object->getName());
        return names;
    }

    std::string EditorFixture::readFile(const std::string& path)
    {
        // Binary mode keeps the bytes as written, which the exact comparison with the golden text
        // needs.
        std::ifstream in(path, std::ios::binary);
        // A missing file and an empty one both read as an empty string, so tests can check that no
        // file was written but cannot tell the two apart.
        if (!in)
            return std::string();
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
}
