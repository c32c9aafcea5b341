// The toolbar's commands on small levels: links with their shares, groups, ghosts, deleting and reordering,
// pasting copies and laying tracks through the creation queue; the screens the editor opens, and a saved edit
// reopened through the level browser and Reload.
#include <gtest/gtest.h>

#include <cmath>

#include <ContentFolder.h>
#include <ImageFiles.h>
#include <ScreenManagerState.h>
#include <TempDir.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Editor/Screen_EditorLevelSelect.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/World/World.h>

#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::Screen_Editor;

namespace EditorTest
{
    namespace
    {
        const char* const BOX = "/Pondle/Objects/box.hs";
        const char* const SPOUT = "/Pondle/Objects/spout.hs";

        // Eight objects, at least one of each kind the link button deals with. The tests find them
        // by name, and the ghost test also taps the box at (15, 0), so a move or an added object
        // here changes results there.
        std::string linkingLevel()
        {
            const auto spout = [](const char* type) {
                return std::vector<std::pair<std::string, std::string>>{
                    {"Type", "spout"}, {"Filename", SPOUT}, {"SpoutType", type}};
            };
            auto drain = spout("drain");
            // Index 1 is the "Filename" pair of the list built above, so the order of the pairs in
            // the lambda matters. The drain differs from the other spouts by its file and its
            // "SpoutType".
            drain[1].second = "/Pondle/Objects/drain.hs";
            return levelXml({{"Drain", {0, -15}, drain},
                             {"Spout1", {-15, 10}, spout("openspout")},
                             {"Spout2", {0, 10}, spout("openspout")},
                             {"Spout3", {15, 10}, spout("openspout")},
                             {"Generator", {-15, -15},
                              {{"Type", "generator"}, {"Filename", "/Pondle/Objects/generator.hs"}}},
                             {"Door", {15, -15}, {{"Type", "door"}, {"Filename", "/Pondle/Objects/door_gate.hs"}}},
                             {"Switch", {-15, 0}, {{"Type", "switch"}, {"Filename", "/Pondle/Objects/switch.hs"}}},
                             {"Box", {15, 0}, {{"Filename", BOX}}}});
        }

        // In the order of `spoutConnections`, the order `connectionNames` uses too, so the two
        // results match up index by index.
        std::vector<float> shares(const Screen_Editor::ObjectData& data)
        {
            std::vector<float> found;
            for (const auto& connection : data.spoutConnections)
                found.push_back(connection.probability);
            return found;
        }
    }

    // The helpers choose objects by name and then press the toolbar's own buttons, so a command is
    // tested together with the rule that enables it. `open` has to come first, as it provides the
    // editor.
    class EditorCommandsTest : public EditorFixture
    {
    protected:
        /// Selects exactly the named objects (with a group's mates, as taps do).
        void selectOnly(const std::vector<std::string>& names)
        {
            // Null empties the selection. Without this the names would be added to the previous
            // selection, since `selectObject` accumulates.
            editor->selectObject(nullptr, false);
            for (const std::string& name : names)
                editor->selectObject(object(name), true);
        }

        /// Selects the pair and presses the link button, which must be on for it.
        void link(const std::string& a, const std::string& b)
        {
            selectOnly({a, b});
            // A mere expectation: the press follows even if the button is off, and the checks
            // after it then show what happened.
            EXPECT_TRUE(editor->mWidgetManager->getWidget(Screen_Editor::W_LINK)->mEnabled) << a << " " << b;
            press(Screen_Editor::W_LINK);
        }

        std::vector<std::string> connectionNames(const std::string& name)
        {
            std::vector<std::string> found;
            for (const auto& connection : editor->_getObjectDataCopy(object(name)).spoutConnections)
                found.push_back(connection.spoutName);
            return found;
        }
    };

    // The button is judged on the selection alone; nothing is pressed, so no row changes the level
    // for the next one.
    TEST_F(EditorCommandsTest, TheLinkButtonIsOnlyForPairsThatCanBeLinked)
    {
        open(linkingLevel());
        struct Case
        {
            const char* a;
            const char* b;
            bool allowed;
        };
        // A drain goes with a spout, a switch with the box, a generator with the drain or a door.
        // Two open spouts, or a door with a box or drain, have nothing to link.
        const Case cases[] = {{"Drain", "Spout1", true},   {"Switch", "Box", true},    {"Generator", "Drain", true},
                              {"Door", "Generator", true}, {"Spout1", "Spout2", false}, {"Door", "Box", false},
                              {"Drain", "Door", false},    {"Generator", "Box", false}};
        for (const Case& c : cases)
        {
            selectOnly({c.a, c.b});
            EXPECT_EQ(editor->mWidgetManager->getWidget(Screen_Editor::W_LINK)->mEnabled, c.allowed) << c.a << " " << c.b;
        }
        // The drain could be linked to either spout alone, but with three selected the button must
        // be off.
        selectOnly({"Drain", "Spout1", "Spout2"});
        EXPECT_FALSE(editor->mWidgetManager->getWidget(Screen_Editor::W_LINK)->mEnabled);
    }

    TEST_F(EditorCommandsTest, LinksToggleWithEqualSharesAndDeletingTakesObjectsOutOfEveryLink)
    {
        open(linkingLevel());
        // Each new link shares the flow out again: 1, then 1/2 each, then 1/3 each.
        for (const char* spout : {"Spout1", "Spout2", "Spout3"})
            link("Drain", spout);
        EXPECT_EQ(connectionNames("Drain"), (std::vector<std::string>{"Spout1", "Spout2", "Spout3"}));
        for (float share : shares(editor->_getObjectDataCopy(object("Drain"))))
            EXPECT_FLOAT_EQ(share, 1.0f / 3.0f);
        // Linking a linked pair takes the link away, and the two spouts left go from 1/3 to 1/2
        // each.
        link("Drain", "Spout2");
        EXPECT_EQ(connectionNames("Drain"), (std::vector<std::string>{"Spout1", "Spout3"}));
        EXPECT_EQ(shares(editor->_getObjectDataCopy(object("Drain"))), (std::vector<float>{0.5f, 0.5f}));

        link("Switch", "Box");
        // A switch can hold several targets. The box is unlinked again below, which leaves Spout2
        // as the one target whose deletion must empty the set.
        link("Switch", "Spout2");
        EXPECT_EQ(editor->_getObjectDataCopy(object("Switch")).connectedObjects, (std::set<std::string>{"Box", "Spout2"}));
        link("Switch", "Box");
        EXPECT_EQ(editor->_getObjectDataCopy(object("Switch")).connectedObjects, (std::set<std::string>{"Spout2"}));

        // The casts are unchecked and hold only because `linkingLevel` gives these three names the
        // matching types. The pointers are fetched now because the generator can no longer be
        // found by name once it is deleted.
        auto* generator = static_cast<Pondle::Generator*>(object("Generator"));
        auto* door = static_cast<Pondle::Door*>(object("Door"));
        auto* drain = static_cast<Pondle::Spout*>(object("Drain"));
        // A link is kept on both sides: the door lists the generator, and the generator lists the
        // door. The generator is named second here and first in the next call, and both orders
        // work.
        link("Door", "Generator");
        link("Generator", "Drain");
        EXPECT_TRUE(door->hasGenerator(generator));
        EXPECT_EQ(generator->mDoors, (std::vector<Pondle::Door*>{door}));
        EXPECT_TRUE(drain->hasGenerator(generator));

        // Deleting a spout: out of the drain's links, the rest share again; out of the switch's targets.
        selectOnly({"Spout1"});
        press(Screen_Editor::W_DELETE);
        // Spout2 was unlinked before, so only Spout3 is left and its share rises from 1/2 to 1.
        EXPECT_EQ(connectionNames("Drain"), (std::vector<std::string>{"Spout3"}));
        EXPECT_EQ(shares(editor->_getObjectDataCopy(object("Drain"))), (std::vector<float>{1.0f}));
        selectOnly({"Spout2"});
        press(Screen_Editor::W_DELETE);
        EXPECT_TRUE(editor->_getObjectDataCopy(object("Switch")).connectedObjects.empty());

        // Deleting the generator: out of every door and spout that listed it, and out of the world.
        selectOnly({"Generator"});
        press(Screen_Editor::W_DELETE);
        // `generator` now serves only as the value to look for in the lists; the object itself is
        // out of the level.
        EXPECT_FALSE(door->hasGenerator(generator));
        EXPECT_TRUE(drain->mGenerators.empty());
        EXPECT_EQ(editor->getObjectByName("Generator"), nullptr);
        // Three of the eight objects are deleted by now. The editor's records and the world's list
        // must have shrunk together, or one would still hold an object the other has dropped.
        EXPECT_EQ(editor->getWorld()->levelObjects().mObjects.size(), editor->getObjects().size());
        EXPECT_TRUE(editor->getSelection().empty());
    }

    TEST_F(EditorCommandsTest, GroupingMovesObjectsIntoTheNewGroupAndTheSameSelectionUngroups)
    {
        // The second argument is the level's meta data, here with two groups already in it: box
        // with door, and switch with Spout3.
        open(linkingLevel(), "<LevelData><Groups><Group><Object name=\"Box\"/><Object name=\"Door\"/></Group>"
                             "<Group><Object name=\"Switch\"/><Object name=\"Spout3\"/></Group></Groups></LevelData>");
        editor->selectObject(nullptr, false);
        // False leaves the group mates out. With true the box would come along with the door, and
        // the new group would hold three objects.
        editor->selectObject(object("Door"), false);
        editor->selectObject(object("Drain"), false);
        press(Screen_Editor::W_GROUP);
        // Two groups were loaded and the new one is added at the end. The door belongs to one
        // group at a time, so its old group keeps just the box.
        ASSERT_EQ(editor->getGroups().size(), 3u);
        EXPECT_EQ(editor->getGroups()[0], (std::set<Pondle::InteractiveObject*>{object("Box")}));
        EXPECT_EQ(editor->getGroups()[2], (std::set<Pondle::InteractiveObject*>{object("Door"), object("Drain")}));
        // The colour goes with the group; the drain is in the third one.
        EXPECT_EQ(editor->groupColor(object("Drain")), Kelvane::Color(188, 69, 238, 255));

        // The same selection again: the group goes, the others stay.
        press(Screen_Editor::W_GROUP);
        EXPECT_EQ(editor->getGroups().size(), 2u);

        // Deleting the last member of a group removes the group.
        selectOnly({"Box"});
        press(Screen_Editor::W_DELETE);
        EXPECT_EQ(editor->getGroups().size(), 1u);
    }

    TEST_F(EditorCommandsTest, GhostsHideSelectedObjectsAndComeBackTogether)
    {
        open(linkingLevel());
        selectOnly({"Box", "Door"});
        // The button depends on the selection: with objects selected it hides them and empties the
        // selection, with none it brings all hidden ones back.
        press(Screen_Editor::W_GHOST);
        EXPECT_TRUE(editor->getSelection().empty());
        EXPECT_FALSE(editor->_getObjectDataCopy(object("Box")).visible);
        // The box stands at (15, 0). A tap there must pass over it while it is hidden.
        tap(screenPoint(Vector2(15.0f, 0.0f)));
        EXPECT_TRUE(editor->getSelection().empty()); // not pickable
        press(Screen_Editor::W_SELECT_ALL);
        // Eight objects less the two hidden ones.
        EXPECT_EQ(editor->getSelection().size(), 6u); // the visible ones
        // Without this the next press would hide the six selected objects instead of showing the
        // two.
        editor->selectObject(nullptr, false);
        press(Screen_Editor::W_GHOST);
        EXPECT_TRUE(editor->_getObjectDataCopy(object("Box")).visible);
        EXPECT_TRUE(editor->_getObjectDataCopy(object("Door")).visible);
    }

    TEST_F(EditorCommandsTest, FrontAndBackMoveTheRecordAndTheWorldsEntryTogether)
    {
        // The last record is the front one, so A starts at the back and C at the front.
        open(levelXml({{"A", {-10, 0}, {{"Filename", BOX}}}, {"B", {0, 0}, {{"Filename", BOX}}},
                       {"C", {10, 0}, {{"Filename", BOX}}}}));
        selectOnly({"A"});
        press(Screen_Editor::W_FRONT);
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"B", "C", "A"}));
        // The editor's record and the world's entry are two lists. They must agree after each
        // move, or the order on screen would differ from the saved one.
        EXPECT_EQ(editor->getWorld()->levelObjects().mObjects.back(), object("A"));
        selectOnly({"C"});
        // C stands second after A's move, so going back puts it first.
        press(Screen_Editor::W_BACKWARD);
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_EQ(editor->getWorld()->levelObjects().mObjects.front(), object("C"));
        selectOnly({"A", "B"});
        press(Screen_Editor::W_FRONT); // two selected: nothing moves
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"C", "B", "A"}));
    }

    TEST_F(EditorCommandsTest, PasteMakesSelectedCopiesFourRightAndFourDown)
    {
        // The three differ in file, place, angle or properties, so a copy can match only its own
        // source. A and C share a file and are told apart by their places.
        open(levelXml({{"A", {-10, 0}, {{"Filename", BOX}, {"Colour", "blue"}}},
                       {"B", {0, 5}, {{"Filename", SPOUT}, {"Type", "spout"}, {"Strength", "7"}}},
                       {"C", {10, 0}, {{"Filename", BOX}, {"Angle", "30"}}}}));
        selectOnly({"A", "B", "C"});
        // No copy step comes first: pasting works from the current selection.
        press(Screen_Editor::W_PASTE);
        // The press only fills the creation queue; the copies exist once a frame has worked
        // through it.
        frame();
        EXPECT_EQ(editor->getQueueMode(), Screen_Editor::QM_Idle);
        ASSERT_EQ(editor->getObjects().size(), 6u);
        // The selection has moved from the sources to the copies, and the loop below depends on
        // that.
        ASSERT_EQ(editor->getSelection().size(), 3u);
        for (const auto& entry : editor->getSelection())
        {
            const Screen_Editor::ObjectData copy = editor->_getObjectDataCopy(entry.first);
            // Each copy matches a source by file, place (+4, -4), angle and properties.
            bool matched = false;
            for (const char* name : {"A", "B", "C"})
            {
                const Screen_Editor::ObjectData source = editor->_getObjectDataCopy(object(name));
                // World y points up, so four down is -4: A at (-10, 0) gives a copy at (-6, -4).
                const Vector2 expected = source.object->getWorldPosition2D() + Vector2(4, -4);
                if (copy.fileName == source.fileName && (entry.first->getWorldPosition2D() - expected).length() < 1e-4f)
                {
                    matched = true;
                    EXPECT_NEAR(entry.first->getWorldAngleZ(), source.object->getWorldAngleZ(), 1e-5f) << name;
                    // Only A has a colour, so this also catches a copy that gained a property its
                    // source lacks.
                    EXPECT_EQ(copy.properties.keyExists("Colour"), source.properties.keyExists("Colour")) << name;
                    if (source.properties.keyExists("Strength"))
                    {
                        EXPECT_EQ(copy.properties["Strength"].asString(), "7");
                    }
                }
            }
            EXPECT_TRUE(matched) << entry.first->getName();
        }
    }

    TEST_F(EditorCommandsTest, TracksAreLaidInPiecesOfTheFirstPiecesWidth)
    {
        // A track piece 2.625 cells wide: 2.1 world units at 0.8 a cell, laid 2 apart.
        files.add("/Pondle/Textures/editor_track_piece.png",
                  PondleTest::encodePNG(4, 4, std::vector<Kelvane::Color>(16, Kelvane::Color(90, 90, 90, 255))));
        files.add("/Pondle/Sprites/editor_track_piece.sprite",
                  "<Sprite><Animation name=\"IDLE\" playbackMode=\"once\" fps=\"10\" loopCount=\"0\" "
                  "texture=\"/Pondle/Textures/editor_track_piece.png\" textureBasePath=\"\"><Frame "
                  "name=\"/Pondle/Textures/editor_track_piece.png\"/></Animation></Sprite>");
        // The track command creates its pieces from this file, and the loop below counts them by
        // its name. The width in `gridSize` sets the spacing, so another value would change the
        // count and end of each row.
        files.add("/Pondle/Objects/path_locking_mid.hs",
                  "<?xml version=\"1.0\"?>\n<InteractiveObject><Sprites><Sprite "
                  "filename=\"/Pondle/Sprites/editor_track_piece.sprite\" pos=\"0 0\" angle=\"0\" "
                  "gridSize=\"2.625 1\"/></Sprites><DefaultProperties/></InteractiveObject>\n");
        struct Case
        {
            Vector2 a, b;
            size_t pieces;
            Vector2 end; // where the end object is moved
            float angle; // degrees
        };
        // The distance is rounded to whole steps of 2. 10.5 gives 5 steps, so 4 pieces and an end
        // at -5 + 10 = 5; 11.5 gives 6 steps, so 5 pieces and an end at 7. In the last row 5 steps
        // from -4.5 end at 5.5.
        const Case cases[] = {
            {{-5, 0}, {5.5f, 0}, 4, {5, 0}, 0.0f},
            {{-5, 0}, {6.5f, 0}, 5, {7, 0}, 0.0f},
            // One above the other: laid upwards from the lower one.
            {{0, 6}, {0, -4.5f}, 4, {0, 5.5f}, 90.0f},
        };
        for (const Case& c : cases)
        {
            // A new level for each row, so the pieces of the row before are not counted again.
            open(levelXml({{"A", c.a, {{"Filename", BOX}}}, {"B", c.b, {{"Filename", BOX}}}}));
            selectOnly({"A", "B"});
            press(Screen_Editor::W_TRACK);
            frame();
            EXPECT_EQ(editor->getQueueMode(), Screen_Editor::QM_Idle);
            std::vector<Vector2> pieces;
            for (const auto& data : editor->getObjects())
                if (data.fileName == "/Pondle/Objects/path_locking_mid.hs")
                {
                    pieces.push_back(data.object->getWorldPosition2D());
                    // World angles are in radians and the table is in degrees; the factor is 180 /
                    // pi.
                    EXPECT_NEAR(data.object->getWorldAngleZ() * 57.29578f, c.angle, 1e-3f);
                }
            ASSERT_EQ(pieces.size(), c.pieces);
            // The object the track starts from stays put: the left one, A, or the lower one, B.
            const Vector2 start = c.angle == 0.0f ? c.a : c.b;
            const Vector2 direction = c.angle == 0.0f ? Vector2(1, 0) : Vector2(0, 1);
            // Piece i lies i + 1 steps from the start, because the start object holds step 0. The
            // pieces must therefore stand in the records in the order they were laid.
            for (size_t i = 0; i < pieces.size(); ++i)
                EXPECT_LT((pieces[i] - (start + direction * (2.0f * static_cast<float>(i + 1)))).length(), 1e-3f) << i;
            // The far object moves to the step after the last piece, so the track closes without a
            // gap.
            const Vector2 end = object(c.angle == 0.0f ? "B" : "A")->getWorldPosition2D();
            EXPECT_LT((end - c.end).length(), 1e-3f);
        }
    }
}

namespace EditorTest
{
    namespace
    {
        // Plain pointers that free nothing. The list is emptied with each reset of the screen
        // manager, so no test reads a screen from an earlier one.
        std::vector<RecordedScreen*> recorded;

        // The loader answers by filling in `request->screen`. It does so for whatever id it is
        // asked for, so a push can be checked without building the real game or editor.
        void recordScreen(void* parameters)
        {
            auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            recorded.push_back(new RecordedScreen(request->name));
            request->screen = recorded.back();
        }
    }

    // Catches what the editor pushes: the loader turns pushes into recorded screens, and `pushed`
    // hands out the properties they were given.
    class EditorScreensTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            PondleTest::resetScreenManagerState();
            recorded.clear();
            // Added after the reset, so that the reset cannot take it away again.
            Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&recordScreen), 1);
        }
        void TearDown() override
        {
            // The reverse of SetUp: the manager lets go of its screens before the base fixture
            // clears up.
            PondleTest::resetScreenManagerState();
            recorded.clear();
            EditorFixture::TearDown();
        }
        /// The properties the last recorded screen of `id` was pushed with; fails without one.
        Kelvane::PropertyList pushed(unsigned int id)
        {
            // Newest first, so an earlier push of the same id does not hide the one just made.
            for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
                if ((*it)->mName == id)
                    return (*it)->pushedWith;
            // A fatal assertion cannot be used in a function that returns a value. The test is
            // marked as failed and goes on with an empty list.
            ADD_FAILURE() << "no screen " << id << " was pushed";
            return Kelvane::PropertyList();
        }
    };

    TEST_F(EditorScreensTest, PlayTestSavesIntoTheStoreAndPushesTheGameOnThatFile)
    {
        open(levelXml({{"A", {0, 0}, {{"Filename", BOX}}}}));
        // Something has to be selected, or the empty selection expected at the end would prove
        // nothing.
        editor->selectObject(object("A"), false);
        // The editor on the stack under two screens (the palette and the hint overlay, say).
        std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
        stack.push_back(editor.get());
        stack.push_back(new RecordedScreen(Pondle::ST_EDITOR_OBJECT_SELECT));
        stack.push_back(new RecordedScreen(Pondle::ST_VISUAL_HINTS));
        press(Screen_Editor::W_PLAY);
        // The press only queues; the manager changes the stack here. The two screens above the
        // editor go and the game comes, so three become two.
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack[0], editor.get());
        EXPECT_EQ(stack[1]->mName, Pondle::ST_GAME);
        stack.erase(stack.begin()); // the fixture owns the editor
        const Kelvane::PropertyList game = pushed(Pondle::ST_GAME);
        // The game gets the level's own path but the meta file from the store, so an unsaved state
        // can be played without touching the level's files.
        EXPECT_EQ(game["MetaFile"].asString(), store.path() + "/metaTemp.xml");
        EXPECT_EQ(game["Level"].asString(), levelPath);
        EXPECT_EQ(game["Name"].asString(), "WIP");
        EXPECT_TRUE(game["CameFromEditor"].asBool());
        EXPECT_EQ(game["CameraSize"].asVector2(), Vector2(64, 96));
        EXPECT_NE(readFile(store.path() + "/metaTemp.xml").find("<Object name=\"A\">"), std::string::npos);
        EXPECT_TRUE(editor->getSelection().empty());
    }

    TEST_F(EditorScreensTest, ReloadPushesANewEditorOnTheSameLevelFoldersAndCamera)
    {
        open(levelXml({}));
        // `open` was only needed to put the level and `levelPath` in place. A new editor is then
        // loaded from a property list, as a push would do it.
        editor.reset(new OpenEditor());
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(levelPath));
        // Folders travel as a count and numbered keys, Folder0 upwards, so the two must agree.
        properties.setValueForKey("FolderSize", Kelvane::Property(1));
        properties.setValueForKey("Folder0", Kelvane::Property("Pack1"));
        properties.setValueForKey("CameraPos", Kelvane::Property(Vector2(2, 3)));
        editor->loadPropertyList(properties);
        editor->enter();
        press(Screen_Editor::W_RELOAD);
        Kelvane::ScreenManager::update(0.0f);
        const Kelvane::PropertyList again = pushed(Pondle::ST_EDITOR);
        EXPECT_EQ(again["Level"].asString(), levelPath);
        EXPECT_EQ(again["FolderSize"].asInt(), 1);
        EXPECT_EQ(again["Folder0"].asString(), "Pack1");
        EXPECT_EQ(again["CameraPos"].asVector2(), Vector2(2, 3));
        // No camera size was passed in, so the one handed on must be the editor's own.
        EXPECT_EQ(again["CameraSize"].asVector2(), editor->getCameraSize());
    }

    namespace
    {
        // The using-declaration makes the widget manager public, so the test can fetch an entry's
        // button by its id.
        class OpenBrowser : public Pondle::Screen_EditorLevelSelect
        {
        public:
            using Screen_EditorLevelSelect::mWidgetManager;
        };

        // The game's file service over `content` and the user store, installed as a developer build installs it;
        // put down again with the content path it found.
        class InstalledFileService
        {
        public:
            explicit InstalledFileService(const std::string& content) : mShipped(Pondle::GameSettings::ContentBasePath)
            {
                // The old path was saved in the initialiser, before this line overwrites it, and
                // the new one is in place when the service is installed.
                Pondle::GameSettings::ContentBasePath = content;
                Pondle::EditorFileService::install();
            }
            ~InstalledFileService()
            {
                // In reverse order: the service goes first, while its content path is still set.
                Pondle::EditorFileService::uninstall();
                Pondle::GameSettings::ContentBasePath = mShipped;
            }

        private:
            std::string mShipped;
        };

        // The properties of the last editor queued to be pushed; fails without one.
        Kelvane::PropertyList queuedEditor()
        {
            const auto& queue = Kelvane::ScreenManager::mPrepList;
            for (auto it = queue.rbegin(); it != queue.rend(); ++it)
                if (it->operation == Kelvane::ScreenManager::SO_Push && it->screenName == Pondle::ST_EDITOR)
                    return it->properties;
            ADD_FAILURE() << "no editor was queued";
            return Kelvane::PropertyList();
        }
    }

    // A designer's round on a level of a pack: opened from the browser, edited and saved, it is marked in the
    // browser, and opening it from there again, or Reload after further unsaved changes, shows the saved edit.
    TEST_F(EditorScreensTest, ASavedEditIsWhatTheBrowserAndReloadOpenFromThenOn)
    {
        PondleTest::registerContentFolder(PONDLE_CONTENT_DIR); // the browser's own layout
        const std::string level = levelXml({{"A", {0, 0}, {{"Filename", BOX}}}, {"B", {10, 0}, {{"Filename", BOX}}}});
        open(level, std::string(), "Pack1/Reopened");
        PondleTest::TempDir content;
        // Not a real picture: the browser lists the level by the name of this file alone.
        content.write("Pondle/Levels/Pack1/Reopened.png", "listed");
        // Declared after `content`, so it is destroyed first and the service is gone before the
        // folder is. It needs a name, as an unnamed object would be destroyed at the end of this
        // line.
        const InstalledFileService installed(content.path());

        // The pack's only level opened as its button in a fresh browser opens it; the button's text.
        const auto openFromTheBrowser = [&] {
            OpenBrowser browser;
            Kelvane::PropertyList properties = Pondle::EditorLayout::folderProperties({"Pack1"});
            properties.setValueForKey("EditMode", Kelvane::Property(true));
            browser.loadPropertyList(properties);
            browser.enter();
            const int entry = Pondle::Screen_EditorLevelSelect::W_FIRST_ENTRY;
            auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(browser.mWidgetManager->getWidget(entry));
            // Without a button the lambda still has to return the same type as at its end, hence
            // the empty string; the failure is already recorded.
            if (!button)
            {
                ADD_FAILURE() << "the browser lists no level";
                return std::string();
            }
            Kelvane::Widget::WidgetActionRet ret;
            ret.valBool = true;
            browser.handleEvent(entry, ret, button);
            // The press and one update both run before the queue is read for the editor they ask
            // for.
            browser.update(0.0f, true);
            // The previous editor is dropped with whatever it had not saved, so what the new one
            // shows comes from files.
            editor.reset(new OpenEditor());
            editor->loadPropertyList(queuedEditor());
            editor->enter();
            EXPECT_TRUE(editor->isReady());
            return button->mText;
        };

        EXPECT_EQ(openFromTheBrowser(), "Reopened");
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"A", "B"}));
        // Two kinds of change, a turned object and a removed one, so that the reopened level can
        // show both.
        object("A")->setLocalAngleZ(Kelvane::MathConstants::HALF_PI);
        editor->removeObject(object("B"));
        press(Screen_Editor::W_SAVE);
        // Asked by the pack's own path: the edit lies in the user store as a copy of that level.
        EXPECT_TRUE(Pondle::EditorFileService::instance()->holdsCopyOf("/Pondle/Levels/Pack1/Reopened.xml"));

        EXPECT_EQ(openFromTheBrowser(), "Reopened (edited)");
        EXPECT_EQ(objectNames(), std::vector<std::string>{"A"});
        EXPECT_NEAR(object("A")->getLocalAngleZ(), Kelvane::MathConstants::HALF_PI, 1e-4f);

        // Turned back but not saved. Reload must bring the quarter turn back; an angle of 0 would
        // mean that the unsaved state was carried over.
        object("A")->setLocalAngleZ(0.0f);
        press(Screen_Editor::W_RELOAD);
        // Editors queued by the browser rounds may be pushed here too. `pushed` takes the newest,
        // which is the one from Reload.
        Kelvane::ScreenManager::update(0.0f);
        editor.reset(new OpenEditor());
        editor->loadPropertyList(pushed(Pondle::ST_EDITOR));
        editor->enter();
        ASSERT_TRUE(editor->isReady());
        EXPECT_EQ(objectNames(), std::vector<std::string>{"A"});
        EXPECT_NEAR(object("A")->getLocalAngleZ(), Kelvane::MathConstants::HALF_PI, 1e-4f);
    }
}
