// The portal settings file: packs, level overrides, props, transitions and their fallbacks.
#include <Pondle/Screens/Results/PortalSettings.h>

#include <gtest/gtest.h>

#include <LogCapture.h>
#include <MemoryFileHandler.h>

using Pondle::PortalSettings;

namespace PondleTest
{
    // The tests write a settings file into an in-memory file handler, build a PortalSettings and
    // compare what its getters return with the XML. Construction reads the file by itself, so the
    // fixture must add the file before a test creates its settings. The getters look up by pack
    // name, some by level too, and the cases cover three layers: a level's own entry, the pack's
    // entry and the value returned when neither exists. Transitions differ, as an unknown pack
    // name borrows another pack's table. The last test swaps in unreadable content and then loads
    // a path that was not added.
    const char* const PORTAL_XML = R"(<?xml version="1.0"?>
<Whatever>
  <LevelPack name="zeta">
    <Portal><Transitions><Transition id="payoffFail"><Time id="to_pos" value="9"/></Transition></Transitions></Portal>
  </LevelPack>
  <LevelPack name="beach">
    <SkeletonActor channel="results" id="7" skeleton="pondle.skel" animation="pondle.anim" scene="main"
                   groupsToLoad="a" scenesToLoad="b"/>
    <AmbientSoundLoop groupID="42"/>
    <InitialSceneProps>
      <Prop name="hat" scenes="one|two" animation="wobble"/>
      <Prop name="hat" scenes="three||" animation="spin"/>
      <Prop name="cane" scenes="one"/>
    </InitialSceneProps>
    <Animations>
      <Animation id="intro" name="pondle_intro"/>
      <Animation id="success" name="pondle_cheer"/>
      <Animation name="no_id"/>
    </Animations>
    <Level id="4">
      <Animations><Animation id="success" name="level4_cheer"/></Animations>
      <InitialSceneProps/>
      <SkeletonActor skeleton="special.skel"/>
    </Level>
    <Portal>
      <Transitions>
        <Transition id="world">
          <Position id="uv_pos" value="0.25 -0.5"/>
          <Scale id="uv_scale" value="2.5"/>
          <Time id="to_pos" value="1.5"/>
          <Time id="to_pos" value="0.75"/>
          <Scale id="bad" value="x"/>
        </Transition>
        <Transition><Time id="orphan" value="1"/></Transition>
      </Transitions>
    </Portal>
  </LevelPack>
  <LevelPack name="beach"><AmbientSoundLoop groupID="43"/></LevelPack>
</Whatever>)";

    class PortalSettingsTest : public ::testing::Test
    {
    protected:
        // Must run before a PortalSettings is constructed, because the constructor reads FILE_PATH
        // and the tests make no separate load call for it.
        void SetUp() override { files.add(PortalSettings::FILE_PATH, PORTAL_XML); }

        MemoryFileHandler files;
    };
}

using PondleTest::PortalSettingsTest;

TEST_F(PortalSettingsTest, PacksReadTheirCharacterAnimationsAndLoops)
{
    PortalSettings settings;
    // No Level in the XML has id -1, so this reads the character declared directly under the pack.
    const PortalSettings::SkeletonActorData& actor = settings.getAnimationSkeletonActorData("beach", -1);
    EXPECT_EQ("results", actor.channel);
    EXPECT_EQ("7", actor.id);
    EXPECT_EQ("pondle.skel", actor.skeleton);
    EXPECT_EQ("b", actor.scenesToLoad);
    EXPECT_EQ(43, settings.getAmbientLoop("beach")); // a later mention of the pack adds to it
    // The zeta pack exists but declares no AmbientSoundLoop, and -1 stands for that.
    EXPECT_EQ(-1, settings.getAmbientLoop("zeta"));
    EXPECT_EQ("pondle_intro", settings.getAnimation("beach", 0, "intro"));
    EXPECT_EQ("", settings.getAnimation("beach", 0, "idle"));
    EXPECT_EQ("", settings.getAnimation("nowhere", 0, "intro"));
    // This getter returns a reference, so an unknown pack yields an actor with empty fields, while
    // the prop getter below can answer with null.
    EXPECT_EQ("", settings.getAnimationSkeletonActorData("nowhere", 0).skeleton);
    EXPECT_EQ(nullptr, settings.getInitialSceneProps("nowhere", 0));
}

TEST_F(PortalSettingsTest, LevelsOverrideSingleAnimationsButWholePropTablesAndCharacters)
{
    PortalSettings settings;
    EXPECT_EQ("level4_cheer", settings.getAnimation("beach", 4, "success"));
    // Level 4 redefines success alone, so intro still comes from the pack: animations fall back id
    // by id.
    EXPECT_EQ("pondle_intro", settings.getAnimation("beach", 4, "intro"));
    ASSERT_NE(nullptr, settings.getInitialSceneProps("beach", 4));
    // The empty InitialSceneProps of level 4 still counts as a table. It hides the pack's props,
    // and the result is an empty table, not null.
    EXPECT_TRUE(settings.getInitialSceneProps("beach", 4)->empty());
    EXPECT_EQ("special.skel", settings.getAnimationSkeletonActorData("beach", 4).skeleton);
    // The level's character names a skeleton and nothing else. The channel "results" of the pack
    // is not merged in.
    EXPECT_EQ("", settings.getAnimationSkeletonActorData("beach", 4).channel);
    EXPECT_EQ("pondle.skel", settings.getAnimationSkeletonActorData("beach", -1).skeleton);

    // Two props of one name: the later animation, both scene lists; a prop lacking an attribute is left out.
    const PortalSettings::PropTable* props = settings.getInitialSceneProps("beach", 0);
    ASSERT_NE(nullptr, props);
    // Two hats share one entry, and cane has no animation attribute, so one prop remains of three.
    ASSERT_EQ(1u, props->size());
    const PortalSettings::PropData& hat = props->at("hat");
    EXPECT_EQ("spin", hat.animation);
    // "one|two" gives two names. "three||" gives "three" and one empty name, so the nothing after
    // the last bar adds no further entry.
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three", ""}), hat.scenes);
}

TEST_F(PortalSettingsTest, TransitionsOfAnUnknownPackComeFromTheFirstPackByName)
{
    PortalSettings settings;
    EXPECT_TRUE(settings.hasTransition("beach", "world"));
    // payoffFail exists under zeta, but a pack that is known does not borrow from another one.
    EXPECT_FALSE(settings.hasTransition("beach", "payoffFail"));
    EXPECT_FLOAT_EQ(0.25f, settings.getTransitionPosition("beach", "world", "uv_pos").x);
    EXPECT_FLOAT_EQ(-0.5f, settings.getTransitionPosition("beach", "world", "uv_pos").y);
    EXPECT_FLOAT_EQ(2.5f, settings.getTransitionScale("beach", "world", "uv_scale"));
    // The XML gives to_pos twice, 1.5 and then 0.75, and the later value wins.
    EXPECT_FLOAT_EQ(0.75f, settings.getTransitionTime("beach", "world", "to_pos"));
    // The value "x" is no number and reads as 0.
    EXPECT_FLOAT_EQ(0.0f, settings.getTransitionScale("beach", "world", "bad"));
    // "beach" sorts before "zeta".
    EXPECT_TRUE(settings.hasTransition("", "world"));
    EXPECT_TRUE(settings.hasTransition("unknown", "world"));
    // zeta stands first in the file, yet the unknown names above got beach's table, so file order
    // does not choose the fallback.
    EXPECT_FLOAT_EQ(9.0f, settings.getTransitionTime("zeta", "payoffFail", "to_pos"));
    // In beach, intro is an animation and not a transition, so the time is 0 and the log names
    // both the value and the transition.
    const std::string log = PondleTest::loggedDuring(
        [&] { EXPECT_FLOAT_EQ(0.0f, settings.getTransitionTime("beach", "intro", "to_pos")); });
    EXPECT_NE(std::string::npos, log.find("no 'to_pos' in transition 'intro'"));
}

TEST_F(PortalSettingsTest, MissingAttributesAreLoggedAndMissingOrBrokenFilesLeaveEmptyTables)
{
    const std::string log = PondleTest::loggedDuring([] { PortalSettings settings; });
    EXPECT_NE(std::string::npos, log.find("\"Prop\" without \"animation\""));
    EXPECT_NE(std::string::npos, log.find("\"Animation\" without \"id\""));
    EXPECT_NE(std::string::npos, log.find("\"Transition\" without \"id\""));

    // Adding the same path again replaces the good XML for settings constructed from here on.
    files.add(PortalSettings::FILE_PATH, "not xml at all");
    PortalSettings broken;
    EXPECT_FALSE(broken.hasTransition("", "world"));
    EXPECT_EQ(-1, broken.getAmbientLoop("beach"));

    PondleTest::MemoryFileHandler empty(5);
    PortalSettings missing;
    // An explicit load of a path that was not added must leave the getters with the same empty
    // answers as unreadable content.
    missing.loadFromXml("/Pondle/Data/NoSuchPortal.xml");
    EXPECT_EQ(nullptr, missing.getInitialSceneProps("beach", 0));
    EXPECT_FLOAT_EQ(0.0f, missing.getTransitionTime("", "world", "to_pos"));
}
