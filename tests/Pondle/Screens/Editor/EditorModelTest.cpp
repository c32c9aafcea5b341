// The editor's model: what a level file becomes in the editor's records, groups from the side file, names for
// new objects, and the grid width the world is made with.
#include <gtest/gtest.h>

#include <Pondle/Core/GameSettings.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/World.h>

#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::Screen_Editor;

namespace EditorTest
{
    namespace
    {
        // Two spouts, a drain linked to one of them (no probability) and, across a gap, to a third that the
        // numbering never reaches; a switch driving two objects; a box with a motor path and a pipe-like
        // point list; a field the world would make for a fan.
        std::string linkedLevel()
        {
            return levelXml({{"Spout1", {-10, 10}, {{"Type", "spout"}, {"Filename", "/Pondle/Objects/spout.hs"}}},
                             {"Spout2", {10, 10}, {{"Type", "spout"}, {"Filename", "/Pondle/Objects/spout.hs"}}},
                             {"Drain", {0, -10},
                              {{"Type", "spout"},
                               {"Filename", "/Pondle/Objects/drain.hs"},
                               {"SpoutType", "drain"},
                               {"ConnectedSpout0", "Spout1"},
                               {"ConnectedSpout2", "Spout2"},
                               {"ConnectedSpoutProbability2", "0.25"}}},
                             {"Switch", {-10, -10},
                              {{"Type", "switch"},
                               {"Filename", "/Pondle/Objects/switch.hs"},
                               {"ConnectedObject0", "Spout2"},
                               {"ConnectedObject1", "Box"}}},
                             {"Box", {10, -10},
                              {{"Filename", "/Pondle/Objects/box.hs"},
                               {"PathPoints", "1 2,3 4"},
                               {"PathPos0", "5 6"},
                               {"PathEditorDefault", "1"}}},
                             {"Fan_cloudAttractionField", {0, 20}, {{"Filename", "/Pondle/Objects/box.hs"}}}});
        }
    }

    using EditorModelTest = EditorFixture;

    TEST_F(EditorModelTest, ALevelFileBecomesRecordsWithItsLinksTakenOutOfTheProperties)
    {
        OpenEditor& edit = open(linkedLevel());
        // The six of the file, and the track the world lays along the box's motor path.
        ASSERT_EQ(edit.getObjects().size(), 7u);

        const Screen_Editor::ObjectData drain = edit._getObjectDataCopy(object("Drain"));
        ASSERT_EQ(drain.spoutConnections.size(), 1u);
        EXPECT_EQ(drain.spoutConnections[0].spoutName, "Spout1");
        EXPECT_FLOAT_EQ(drain.spoutConnections[0].probability, 1.0f);
        EXPECT_FALSE(drain.properties.keyExists("ConnectedSpout0"));
        // The gap stops the reading: the later link stays a plain property.
        EXPECT_TRUE(drain.properties.keyExists("ConnectedSpout2"));
        EXPECT_EQ(drain.defaultProperties["SpoutType"].asString(), "drain");

        const Screen_Editor::ObjectData switcher = edit._getObjectDataCopy(object("Switch"));
        EXPECT_EQ(switcher.connectedObjects, (std::set<std::string>{"Box", "Spout2"}));
        EXPECT_FALSE(switcher.properties.keyExists("ConnectedObject0"));

        const Screen_Editor::ObjectData box = edit._getObjectDataCopy(object("Box"));
        EXPECT_EQ(box.path, (std::vector<Vector2>{{1, 2}, {3, 4}, {5, 6}}));
        EXPECT_FALSE(box.pathIsPointList);
        EXPECT_TRUE(box.pathEditorDefault);
        for (const char* key : {"PathPoints", "PathPos0", "PathEditorDefault"})
            EXPECT_FALSE(box.properties.keyExists(key)) << key;
        EXPECT_EQ(box.defaultProperties["Colour"].asString(), "red");

        EXPECT_FALSE(edit._getObjectDataCopy(object("Fan_cloudAttractionField")).visible);
        EXPECT_TRUE(edit._getObjectDataCopy(object("Box")).visible);
        // Both spouts of one file got the defaults from their answers.
        for (const char* name : {"Spout1", "Spout2"})
            EXPECT_EQ(edit._getObjectDataCopy(object(name)).defaultProperties["Strength"].asString(), "3") << name;
        EXPECT_EQ(object("Box")->mConstraintType, Pondle::CT_None);
    }

    TEST_F(EditorModelTest, NewObjectsAreNamedOnFromTheLevelsCountSkippingTakenNames)
    {
        // Five objects: the next numbers are 6, 7, ...; Spout6 is taken, so a new spout becomes Spout7.
        OpenEditor& edit = open(levelXml({{"A", {-20, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                          {"B", {-10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                          {"Spout6", {0, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                          {"D", {10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                          {"E", {20, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}}}));
        edit.addObject("/Pondle/Objects/spout.hs");
        edit.addObject("/Pondle/Objects/box.hs");
        edit.addObject("/Pondle/Objects/missing.hs");
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"A", "B", "Spout6", "D", "E", "Spout7", "Object8"}));

        const Screen_Editor::ObjectData spout = edit._getObjectDataCopy(object("Spout7"));
        EXPECT_EQ(spout.object->mInteractiveType, Pondle::IT_Spout);
        EXPECT_EQ(spout.properties["Filename"].asString(), "/Pondle/Objects/spout.hs");
        EXPECT_EQ(spout.properties["SpoutType"].asString(), "openspout"); // defaults fill what is missing
        EXPECT_EQ(spout.object->getWorldPosition2D(), edit.getCameraPosition());
        EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Object8"}));
        EXPECT_EQ(edit.getWorld()->levelObjects().mObjects.back(), object("Object8"));
    }

    TEST_F(EditorModelTest, GroupsComeFromTheSideFileAndABadOneGivesNone)
    {
        const std::string level = levelXml({{"A", {-10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                            {"B", {0, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                                            {"C", {10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}}});
        open(level, "<LevelData><Meta><Groups><Group><Object name=\"A\"/><Object name=\"Nobody\"/>"
                    "<Object name=\"C\"/></Group><Group/></Groups></Meta></LevelData>");
        ASSERT_EQ(editor->getGroups().size(), 2u);
        EXPECT_EQ(editor->getGroups()[0], (std::set<Pondle::InteractiveObject*>{object("A"), object("C")}));
        EXPECT_TRUE(editor->getGroups()[1].empty());

        for (const char* bad : {"<Other><Groups><Group><Object name=\"A\"/></Group></Groups></Other>",
                                "<LevelData><Group><Object name=\"A\"/></Group></LevelData>", "not xml at all"})
        {
            open(level, bad);
            EXPECT_TRUE(editor->getGroups().empty()) << bad;
        }
    }

    TEST_F(EditorModelTest, TheWorldIsMadeWithRowsOfAHundredAndTwentiethOfTheScreenHeight)
    {
        EXPECT_EQ(Screen_Editor::gridWidthFor(Vector2(1024, 768)), 160);
        EXPECT_EQ(Screen_Editor::gridWidthFor(Vector2(320, 480)), 90);
        EXPECT_EQ(Screen_Editor::gridWidthFor(Vector2(0, 0)), 90);
    }

    TEST_F(EditorModelTest, PropertiesSetTheCameraFoldersAndLevel)
    {
        files.add("/Pondle/Levels/meta_only.xml", levelXml({{"Only", {0, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}}}));
        open(levelXml({}));
        // The level again, this time with a level file of its own name given, folders and a camera.
        editor.reset(new OpenEditor());
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(levelPath));
        properties.setValueForKey("MetaFile", Kelvane::Property("/Pondle/Levels/meta_only.xml"));
        properties.setValueForKey("FolderSize", Kelvane::Property(2));
        properties.setValueForKey("Folder0", Kelvane::Property("Pack1"));
        properties.setValueForKey("Folder1", Kelvane::Property("Sub"));
        properties.setValueForKey("CameraSize", Kelvane::Property(Vector2(10, 30)));
        properties.setValueForKey("CameraPos", Kelvane::Property(Vector2(3, 4)));
        editor->loadPropertyList(properties);
        editor->enter();
        ASSERT_TRUE(editor->isReady());
        EXPECT_EQ(objectNames(), (std::vector<std::string>{"Only"}));
        EXPECT_EQ(Pondle::GameSettings::currentDropboxFolder, (std::vector<std::string>{"Pack1", "Sub"}));
        EXPECT_EQ(editor->getCameraPosition(), Vector2(3, 4));
        EXPECT_EQ(editor->getCameraSize(), Vector2(20, 30)); // the width follows the screen's aspect
        editor.reset();
        EXPECT_TRUE(Pondle::GameSettings::currentDropboxFolder.empty());

        // A one-character level file name is no name: the file named after the image is read.
        editor.reset(new OpenEditor());
        properties = Kelvane::PropertyList();
        properties.setValueForKey("Level", Kelvane::Property(levelPath));
        properties.setValueForKey("MetaFile", Kelvane::Property("x"));
        editor->loadPropertyList(properties);
        editor->enter();
        EXPECT_TRUE(editor->isReady());
        EXPECT_TRUE(objectNames().empty());
    }
}
