// Saving: the level XML as written (values equal to the object files' defaults left out, links and paths
// written back, the world's own objects skipped), the group file, the save button's paths and copy requests,
// and a saved level that the world loads and plays.
#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/World/World.h>

#include "CopyRequests.h"
#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::Screen_Editor;
using PondleTest::CopyRequests;

namespace EditorTest
{
    namespace
    {
        const char* const SPOUT = "/Pondle/Objects/spout.hs";

        // Two spouts (one only with its file's defaults, one with a stronger jet), a drain linked to both, a box
        // with a point-list path, one with a motor path, the world's own objects, level properties and a region.
        std::string savedLevel()
        {
            return levelXml(
                {{"Spout1", {-10, 10},
                  {{"Type", "spout"}, {"Filename", SPOUT}, {"SpoutType", "openspout"}, {"FluidType", "water"},
                   {"NumberParticles", "10"}, {"Strength", "3"}}},
                 {"Spout2", {10, 10}, {{"Type", "spout"}, {"Filename", SPOUT}, {"Strength", "5"}}},
                 {"Drain", {0, -10},
                  {{"Type", "spout"}, {"Filename", "/Pondle/Objects/drain.hs"}, {"SpoutType", "drain"},
                   {"ConnectedSpout0", "Spout1"}, {"ConnectedSpoutProbability0", "0.5"},
                   {"ConnectedSpout1", "Spout2"}, {"ConnectedSpoutProbability1", "0.5"}}},
                 {"Pipeline", {-10, -10}, {{"Filename", "/Pondle/Objects/box.hs"}, {"PathPoints", "0 0,2.5 1"}}},
                 {"Mover", {10, -10},
                  {{"Filename", "/Pondle/Objects/box.hs"}, {"PathPos0", "0 0"}, {"PathPos1", "0 3"}}},
                 {"PORTAL_DOOR_0", {0, 20}, {{"Filename", "/Pondle/Objects/box.hs"}}}},
                "<Properties><Property name=\"LevelTag\" value=\"Lake\"/></Properties>"
                "<Region tlCell=\"1,2\" brCell=\"3,4\"><Properties><Property name=\"FluidType\" value=\"water\"/>"
                "</Properties></Region>");
        }

        // What the editor writes for savedLevel() after Pipeline was turned a quarter turn: SpoutType and
        // Strength equal to the file's defaults are left out, Type, FluidType and NumberParticles never are; the
        // door the world made by itself and the track it laid along Mover's path are not written.
        const char* const GOLDEN_LEVEL = R"(<?xml version="1.0" encoding="UTF-8"?>
<Objects>
  <Object name="Spout1">
    <AbsoluteLocation value="-10.000000 10.000000"/>
    <Properties>
      <Property name="Angle" value="0"/>
      <Property name="Filename" value="/Pondle/Objects/spout.hs"/>
      <Property name="FluidType" value="water"/>
      <Property name="NumberParticles" value="10"/>
      <Property name="Type" value="spout"/>
    </Properties>
  </Object>
  <Object name="Spout2">
    <AbsoluteLocation value="10.000000 10.000000"/>
    <Properties>
      <Property name="Angle" value="0"/>
      <Property name="Filename" value="/Pondle/Objects/spout.hs"/>
      <Property name="FluidType" value="water"/>
      <Property name="NumberParticles" value="10"/>
      <Property name="Strength" value="5"/>
      <Property name="Type" value="spout"/>
    </Properties>
  </Object>
  <Object name="Drain">
    <AbsoluteLocation value="0.000000 -10.000000"/>
    <Properties>
      <Property name="Angle" value="0"/>
      <Property name="ConnectedSpout0" value="Spout1"/>
      <Property name="ConnectedSpout1" value="Spout2"/>
      <Property name="ConnectedSpoutProbability0" value="0.5"/>
      <Property name="ConnectedSpoutProbability1" value="0.5"/>
      <Property name="Filename" value="/Pondle/Objects/drain.hs"/>
      <Property name="Type" value="spout"/>
    </Properties>
  </Object>
  <Object name="Pipeline">
    <AbsoluteLocation value="-10.000000 -10.000000"/>
    <Properties>
      <Property name="Angle" value="90"/>
      <Property name="Filename" value="/Pondle/Objects/box.hs"/>
      <Property name="PathPoints" value="0.00000000 0.00000000,2.50000000 1.00000000"/>
    </Properties>
  </Object>
  <Object name="Mover">
    <AbsoluteLocation value="10.000000 -10.000000"/>
    <Properties>
      <Property name="Angle" value="0"/>
      <Property name="Filename" value="/Pondle/Objects/box.hs"/>
      <Property name="PathPos0" value="0 0"/>
      <Property name="PathPos1" value="0 3"/>
    </Properties>
  </Object>
  <Properties>
    <Property name="LevelTag" value="Lake"/>
  </Properties>
  <Region tlCell="1,2" brCell="3,4">
    <Properties>
      <Property name="FluidType" value="water"/>
    </Properties>
  </Region>
</Objects>
)";
    }

    using EditorSavingTest = EditorFixture;

    TEST_F(EditorSavingTest, TheSaveButtonWritesTheGoldenLevelAndAsksForItsCopy)
    {
        CopyRequests copies;
        open(savedLevel(), std::string(), "Lake");
        editor.reset(new OpenEditor());
        Kelvane::PropertyList properties;
        properties.setValueForKey("Level", Kelvane::Property(levelPath));
        properties.setValueForKey("FolderSize", Kelvane::Property(2));
        properties.setValueForKey("Folder0", Kelvane::Property("Pack1"));
        properties.setValueForKey("Folder1", Kelvane::Property("Sub"));
        editor->loadPropertyList(properties);
        editor->enter();
        ASSERT_TRUE(editor->isReady());
        object("Pipeline")->setLocalAngleZ(Kelvane::MathConstants::HALF_PI);

        press(Screen_Editor::W_SAVE);
        // Under the level's folders, so that levels of one name in two packs keep their own edits.
        const std::string saved = store.file("Pondle/Levels/Pack1/Sub/Lake.xml");
        EXPECT_EQ(readFile(saved), GOLDEN_LEVEL);
        // No groups: no group file, one copy request.
        EXPECT_TRUE(readFile(store.file("Pondle/Levels/Pack1/Sub/Lake.editordata")).empty());
        ASSERT_EQ(copies.requests.size(), 1u);
        EXPECT_EQ(copies.requests[0].first, saved);
        EXPECT_EQ(copies.requests[0].second, "Content/Pondle/Levels/Pack1/Sub/Lake.xml");
        // The editor's own copy keeps the angle it wrote.
        EXPECT_EQ(editor->_getObjectDataCopy(object("Pipeline")).properties["Angle"].asString(), "90");
    }

    TEST_F(EditorSavingTest, GroupsGoToTheSideFileUntilNoneAreLeft)
    {
        CopyRequests copies;
        open(levelXml({{"A", {-20, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                       {"B", {-10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                       {"C", {10, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}},
                       {"D", {20, 0}, {{"Filename", "/Pondle/Objects/box.hs"}}}}),
             "<LevelData><Groups><Group><Object name=\"A\"/><Object name=\"B\"/></Group>"
             "<Group><Object name=\"C\"/><Object name=\"D\"/></Group></Groups></LevelData>",
             "Grouped");
        press(Screen_Editor::W_SAVE);
        const std::string side = readFile(store.file("Pondle/Levels/Grouped.editordata"));
        // Members in the set's order, which is the objects' addresses: compare as two sorted pairs.
        const std::string groupOf = "<Group>";
        size_t groups = 0;
        for (size_t at = side.find(groupOf); at != std::string::npos; at = side.find(groupOf, at + 1))
            ++groups;
        EXPECT_EQ(groups, 2u);
        for (const char* name : {"A", "B", "C", "D"})
            EXPECT_NE(side.find(std::string("<Object name=\"") + name + "\"/>"), std::string::npos) << name;
        ASSERT_EQ(copies.requests.size(), 2u);
        EXPECT_EQ(copies.requests[1].second, "Content/Pondle/Levels/Grouped.editordata");

        // The side file is read back as the groups it was written from.
        open(readFile(store.file("Pondle/Levels/Grouped.xml")), side, "Grouped_again");
        ASSERT_EQ(editor->getGroups().size(), 2u);
        EXPECT_EQ(editor->getGroups()[0], (std::set<Pondle::InteractiveObject*>{object("A"), object("B")}));

        // Ungrouping everything: the next save writes no side file and asks for one copy.
        press(Screen_Editor::W_SELECT_ALL);
        press(Screen_Editor::W_GROUP); // every group is wholly selected: ungroup
        EXPECT_TRUE(editor->getGroups().empty());
        copies.requests.clear();
        press(Screen_Editor::W_SAVE);
        EXPECT_EQ(copies.requests.size(), 1u);
        EXPECT_TRUE(readFile(store.file("Pondle/Levels/Grouped_again.editordata")).empty());
    }

    TEST_F(EditorSavingTest, ALevelNameOrStoreThatCannotHoldAFileWritesNothing)
    {
        CopyRequests copies;
        open(levelXml({}));
        EXPECT_EQ(editor->savePath(), store.path() + "/Pondle/Levels/" +
                                          Kelvane::StringHelper::changeExtension(
                                              Kelvane::StringHelper::removePath(levelPath), ".xml"));
        for (const char* level : {"/Pondle/Levels/..", "/Pondle/Levels/", "/Pondle/Levels/.png"})
        {
            editor.reset(new OpenEditor());
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Kelvane::Property(level));
            editor->loadPropertyList(properties);
            EXPECT_TRUE(editor->savePath().empty()) << level;
            press(Screen_Editor::W_SAVE);
        }
        Pondle::GameSettings::UserStoreBasePath.clear();
        EXPECT_TRUE(editor->savePath().empty());
        EXPECT_TRUE(Screen_Editor::playTestPath().empty());
        EXPECT_TRUE(copies.requests.empty());
    }

    TEST_F(EditorSavingTest, ASavedLevelLoadsWithItsLinksAndPlays)
    {
        open(savedLevel());
        bool groups = true;
        ASSERT_TRUE(editor->saveLevel(Screen_Editor::playTestPath(), groups));
        EXPECT_FALSE(groups);
        const std::string saved = readFile(Screen_Editor::playTestPath());
        editor.reset();

        // The saved file read back by the editor: the same objects, links, level properties and region.
        open(saved);
        const std::vector<std::string> names = objectNames();
        ASSERT_EQ(names.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
                  (std::vector<std::string>{"Spout1", "Spout2", "Drain", "Pipeline", "Mover"}));
        EXPECT_NE(names[5].find("_autotrack"), std::string::npos); // laid again by the world, never saved
        const Screen_Editor::ObjectData drain = editor->_getObjectDataCopy(object("Drain"));
        ASSERT_EQ(drain.spoutConnections.size(), 2u);
        EXPECT_FLOAT_EQ(drain.spoutConnections[1].probability, 0.5f);
        EXPECT_EQ(editor->getWorld()->mLevelProperties["LevelTag"].asString(), "Lake");
        EXPECT_EQ(editor->getWorld()->levelObjects().mRegions.size(), 1u);
        const std::string image = levelPath;
        editor.reset();

        // And played: a world of the game loads the image with the saved file, links its spouts and runs.
        struct Loaded
        {
            int result = 0;
            void done(void* parameters) { result = static_cast<Pondle::LevelLoadedParameters*>(parameters)->result; }
        } loaded;
        Pondle::World world(0.8f, 90);
        world.loadLevel(image, Screen_Editor::playTestPath(), Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
        ASSERT_EQ(loaded.result, Pondle::LevelLoad::LR_Loaded);
        Pondle::Spout* drainSpout = nullptr;
        for (Pondle::InteractiveObject* object : world.levelObjects().mObjects)
            if (std::string(object->getName()) == "Drain")
                drainSpout = static_cast<Pondle::Spout*>(object);
        ASSERT_NE(drainSpout, nullptr);
        EXPECT_EQ(drainSpout->mConnectedSpouts.size(), 2u);
        float accumulator = 0.0f;
        int steps = 0;
        for (int i = 0; i < 30; ++i)
            steps += world.updateFrame(1.0f / 60.0f, accumulator);
        EXPECT_GT(steps, 0);
    }
}
