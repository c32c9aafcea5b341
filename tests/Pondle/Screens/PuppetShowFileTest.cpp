// Reading puppet-show files: what each entry of a well-formed show builds, entries that are left out, and files
// that fail whole (a log line naming the file, a failed player, nothing read beyond the file).
#include <Pondle/Screens/Story/ParallaxPuppetShow.h>

#include <gtest/gtest.h>

#include <string>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/SceneGraph/DrawableNode.h>

#include "HostileFiles.h"
#include "LogCapture.h"
#include "PuppetShowTestSupport.h"

using Kelvane::Vector2;
using Pondle::ParallaxPuppetShow;

namespace PondleTest
{
    // Shows are written as XML text, loaded through the fixture, and then inspected through the
    // player's lookups and lists, with no playback needed for the well-formed ones. The large show
    // places good entries beside near misses, so a test can tell that a bad entry is dropped while
    // its neighbours survive. Whole-file failures are checked separately: such a player has
    // failed, is not loaded and refuses to play. Further tests cover non-finite or extreme numbers
    // and the conversion of type words. Since dropped entries leave little trace in the player,
    // the captured log is often the evidence of why something is absent.
    class PuppetShowFileReading : public PuppetShowFixture
    {
    protected:
        /// Loads `xml` and returns what the loading logged.
        std::string loadLogged(ParallaxPuppetShow& show, const std::string& xml)
        {
            // The capture surrounds the whole load, so lines logged for entries read late in the
            // file are included too.
            return loggedDuring([&] { load(show, xml); });
        }
    };

    // The expected counts and orders in the test below depend on this text. Another Movement in
    // walk, for instance, changes the key count, and moving the first Choreography below Elements
    // removes the case of an animation read before its element.
    const char* const kSceneShow = R"(<PuppetShow>
  <!-- comments and text between the lists are passed over -->
  <Choreography>
    <ElementAnimation name="early" element="piece"><Movement time="0" startPos="0 0" endPos="1 1" duration="1"/></ElementAnimation>
  </Choreography>
  <Scene>
    <Camera name="wide" aspect="4:3" height="300" isMainCamera="false"/>
    <Camera name="decimal" aspect="1.5" height="100"/>
    <Camera name="ratio" aspect="3:2" height="100"/>
    <Camera name="byWidth" aspect="2" width="50" pos="3 4"/>
    <Camera name="twice" height="10"/>
    <Camera name="twice" aspect="1" size="7 8"/>
    <Camera name="flat" size="0 10"/>
    <Duration value="12.5"/>
  </Scene>
  <Elements>
    <Element type="camera_quad" name="three" camera="wide" quadPoints="0 0;1 0;0 1"/>
    <Element type="Camera_Quad" name="four" camera="wide" quadPoints="1 2; 3 4;5 6 ;7 8"/>
    <Element type="sprite" name="piece" spriteImage="/PuppetTest/red.png" pos="2 3" angle="90" scale="2 3" depth="0.5"/>
    <Element type="picture" name="piece" spriteImage="/PuppetTest/green.png" depth="0.25" visible="no"/>
    <Element type="sprite" name="nothing"/>
    <Element name="untyped" spriteImage="/PuppetTest/red.png"/>
  </Elements>
  <Choreography>
    <ElementAnimation name="walk" element="piece">
      <Movement time="0" startPos="0 0" endPos="10 0" duration="1"/>
      <Movement time="1" startPos="10 0" endPos="20 0" duration="1"/>
      <Movement time="2.5" startPos="20 0" endPos="30 5" duration="0.5"/>
      <SpriteAnimation time="0.5" anim="blink" loop="yes"/>
      <SkeletonAnimation time="0.5" anim="wave" mode="0"/>
    </ElementAnimation>
    <ElementAnimation name="glide" element="four"><Movement time="0" startPos="0 0" endPos="1 1" duration="1"/></ElementAnimation>
  </Choreography>
  <CameraMoves>
    <CameraMove time="1" cameraName="wide" startPos="1 2" duration="3"/>
    <CameraMove time="2" cameraName="wide" startPos="1 2" endPos="5 6" startHeight="50" duration="1"/>
    <CameraMove time="3" cameraName="wide" startPos="1 2" startHeight="-1" endHeight="80" duration="1"/>
    <CameraMove time="4" cameraName="wide" startPos="1 2"/>
  </CameraMoves>
  <Transitions>
    <Transition time="1" type="WIPE" duration="2"><Property name="pauseLength" value="0.5"/><Property name="color"/></Transition>
    <Transition time="1" type="Block" duration="2"/>
    <Transition time="0.5" type="iris" duration="2"/>
  </Transitions>
  <AnimationCues><Cue time="2" element="piece" name="walk"/><Cue time="nan" element="piece" name="walk"/></AnimationCues>
  <ColorCues><Cue time="1" element="piece" color="10 20 30"/><Cue element="piece" color="1 1 1"/></ColorCues>
  <VisibilityCues>
    <Cue time="1" element="piece" visible="1"/><Cue time="2" element="piece" visible="YES"/><Cue time="3" element="piece" visible="Yes"/>
  </VisibilityCues>
  <Unknown/>
</PuppetShow>)";
}

using PondleTest::PuppetShowFileReading;

TEST_F(PuppetShowFileReading, EveryEntryBuildsWhatItSays)
{
    ParallaxPuppetShow show;
    const std::string log = loadLogged(show, PondleTest::kSceneShow);
    ASSERT_TRUE(show.isLoaded()) << log;
    EXPECT_FLOAT_EQ(show.getDuration(), 12.5f);

    // Cameras: the mere presence of the main-camera attribute counts; both aspect forms agree; a later camera of a
    // name replaces the earlier one; a camera without an area is left out.
    struct CameraCase
    {
        const char* name;
        Vector2 size;
        Vector2 position;
    };
    // With an aspect and one side the other is derived: 4:3 at height 300 gives 300 * 4 / 3 = 400
    // wide, 1.5 and 3:2 at height 100 both give 150, and aspect 2 at width 50 gives 25 high. An
    // explicit size is taken as it stands, as for the second camera called twice.
    const CameraCase cameras[] = {{"wide", {400, 300}, {0, 0}},
                                  {"decimal", {150, 100}, {0, 0}},
                                  {"byWidth", {50, 25}, {3, 4}},
                                  {"ratio", {150, 100}, {0, 0}},
                                  {"twice", {7, 8}, {0, 0}}};
    for (const CameraCase& c : cameras)
    {
        ParallaxPuppetShow::SceneCamera* camera = show.findCamera(c.name);
        ASSERT_NE(camera, nullptr) << c.name;
        EXPECT_FLOAT_EQ(camera->camera.getSize().x, c.size.x) << c.name;
        EXPECT_FLOAT_EQ(camera->camera.getSize().y, c.size.y) << c.name;
        EXPECT_FLOAT_EQ(camera->camera.getPosition().x, c.position.x) << c.name;
        // The animated height has to start at the camera's real height, so that the two agree
        // before anything animates them.
        EXPECT_FLOAT_EQ(camera->animatedHeight, c.size.y) << c.name;
        // The controller must point at the camera inside this same entry. A pointer to a temporary
        // or to another entry would make camera moves act on the wrong object.
        EXPECT_EQ(camera->controller.getCamera(), &camera->camera) << c.name;
    }
    EXPECT_EQ(show.getMainCamera(), show.findCamera("wide"));
    // The size "0 10" has no width, so it spans no area.
    EXPECT_EQ(show.findCamera("flat"), nullptr);
    EXPECT_NE(log.find("a Camera without a usable \"size\" is left out"), std::string::npos) << log;

    // Elements: quad corners only from exactly four pairs; names repeat, and a lookup finds the first in file order.
    EXPECT_EQ(show.findElement("three")->quadPoints[0], Vector2(0, 0));
    // The second pair in the file is "1 0". Finding 0 0 here shows that three readable pairs are
    // not kept in part.
    EXPECT_EQ(show.findElement("three")->quadPoints[1], Vector2(0, 0));
    const ParallaxPuppetShow::ShowElement* four = show.findElement("four");
    EXPECT_EQ(four->type, ParallaxPuppetShow::ET_CAMERA_QUAD);
    // The four pairs of this quad have spaces before or after some semicolons, and they must still
    // split cleanly.
    EXPECT_EQ(four->quadPoints[1], Vector2(3, 4));
    EXPECT_EQ(four->quadPoints[3], Vector2(7, 8));
    // The second piece has the type word "picture", which names no known type, and it is still
    // built. A missing type attribute is treated differently, as with untyped below.
    EXPECT_EQ(show.getElements().count("piece"), 2u);
    const ParallaxPuppetShow::ShowElement* piece = show.findElement("piece");
    // The two pieces have depths 0.5 and 0.25, so this value tells which of them the lookup
    // returned.
    EXPECT_FLOAT_EQ(piece->depth, 0.5f);
    EXPECT_TRUE(piece->visible);
    EXPECT_EQ(piece->node->getLocalPosition2D(), Vector2(2, 3));
    // The file gives 90 in degrees while the node holds radians, so a quarter turn of pi / 2 is
    // expected.
    EXPECT_NEAR(piece->node->getLocalAngleZ(), 1.5707963f, 1e-5f);
    EXPECT_EQ(piece->node->getLocalScale2D(), Vector2(2, 3));
    EXPECT_FALSE(std::next(show.getElements().find("piece"))->second.visible) << "the second piece, hidden";
    // The element itself is kept with a null node, so code that uses an element's node has to
    // allow for null.
    EXPECT_EQ(show.findElement("nothing")->node, nullptr) << "a sprite with nothing to show";
    EXPECT_EQ(show.findElement("untyped"), nullptr);

    // Element animations: the one read before the elements found nothing; movement keys run strictly forward, so
    // the movement starting where the last ended is left out; sprite tracks take no skeleton events.
    EXPECT_NE(log.find("animation early names no element piece yet"), std::string::npos) << log;
    Kelvane::Animation* walk = piece->animationManager->getAnimation("walk");
    ASSERT_EQ(walk->mNodeTracks.size(), 1u);
    // The last movement starts at 2.5 and takes 0.5, which puts the end at 3.
    EXPECT_FLOAT_EQ(walk->getLength(), 3.0f);
    // A movement that is kept adds a start key and an end key. The first gives 0 and 1, the second
    // would need another key at 1 and is dropped, and the third gives 2.5 and 3, so four keys
    // remain.
    EXPECT_EQ(walk->mNodeTracks[0]->mCurves[Kelvane::NodeAnimationTrack::CS_PositionX]->getNumKeys(), 4u);
    ASSERT_EQ(walk->mSpriteTracks.size(), 1u);
    EXPECT_EQ(walk->mSpriteTracks[0]->mEvents.at(0).animationName, "blink");
    EXPECT_TRUE(walk->mSpriteTracks[0]->mEvents.at(0).loops);
    // The skeleton event was aimed at a sprite, so no track is created for it, and the log line
    // below is the sign that it was refused.
    EXPECT_TRUE(walk->mSkeletonActorCueTracks.empty());
    EXPECT_NE(log.find("ERROR!  SkeletonAnimation event added to an element that is not a skeleton! (piece)"),
              std::string::npos);
    EXPECT_NE(log.find("a Movement without a usable \"time\" is left out"), std::string::npos) << log;
    // The animation glide is still registered under its name, but its movement produced no track.
    EXPECT_TRUE(four->animationManager->getAnimation("glide")->mNodeTracks.empty()) << "a quad has no node to move";

    // Camera moves: no heights pans only; a start height alone is also the end height.
    ASSERT_EQ(show.getCameraMoves().size(), 3u) << "the move without a duration is left out";
    // The moves are walked in order of their times 1, 2 and 3, so the iterator steps match the
    // first three entries of the file.
    auto move = show.getCameraMoves().begin();
    // This move gives no endPos, so it ends where it starts.
    EXPECT_EQ(move->second.endPosition, Vector2(1, 2));
    // A height of -1 means that the move leaves the height alone, so real heights must not be
    // confused with it.
    EXPECT_EQ(move->second.startHeight, -1.0f);
    EXPECT_EQ(move->second.endHeight, -1.0f);
    ++move;
    EXPECT_EQ(move->second.endPosition, Vector2(5, 6));
    EXPECT_EQ(move->second.startHeight, 50.0f);
    EXPECT_EQ(move->second.endHeight, 50.0f);
    ++move;
    // The end height of 80 does not flow back into the start. The copying works from start to end,
    // as in the second move, where 50 became both.
    EXPECT_EQ(move->second.startHeight, -1.0f);
    EXPECT_EQ(move->second.endHeight, 80.0f);

    // Transitions: type words in any case, any other word a fade; equal times keep file order; properties as text.
    std::vector<unsigned> types;
    for (const auto& entry : show.getTransitions())
        types.push_back(entry.second.type);
    // The iris at 0.5 comes first and reads as 1, the word for fade. The two at time 1 follow in
    // file order, WIPE as 0 and then Block as 2.
    EXPECT_EQ(types, (std::vector<unsigned>{1u, 0u, 2u}));
    // Second in time order is the WIPE, because the iris at 0.5 sorts ahead of it.
    const Kelvane::PropertyList& wipe = std::next(show.getTransitions().begin())->second.properties;
    EXPECT_EQ(wipe["pauseLength"].asString(), "0.5");
    EXPECT_FALSE(wipe.keyExists("color")) << "a property without a value is left out";

    // Cues: a time that is not a number and a cue without a time are left out; only the six words are true.
    EXPECT_EQ(show.getAnimationCues().size(), 1u);
    EXPECT_EQ(show.getColorCues().size(), 1u);
    // The cue gives three numbers, and the alpha is filled in as 255.
    EXPECT_EQ(show.getColorCues().begin()->second.color, Kelvane::Color(10, 20, 30, 255));
    std::vector<bool> visible;
    for (const auto& entry : show.getVisibilityCues())
        visible.push_back(entry.second.visible);
    // The cue with "1" comes out false, while "YES" and "Yes" come out true, so a digit does not
    // count as a yes.
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true}));
}

TEST_F(PuppetShowFileReading, AFileThatIsNoShowFailsWithALineNamingIt)
{
    struct Case
    {
        // Labels the failure messages and also becomes part of the file's path.
        const char* what;
        std::string bytes; // empty: no such file
        // A piece of the log line that gives the specific reason. The general line with the path
        // is checked separately.
        const char* logged;
    };
    // Text without markup, a cut-off file and an entity bomb end in the same message, since none
    // of them yields a usable root. A well-formed root is not enough either: a scene with a camera
    // but no elements still has nothing to show.
    const Case cases[] = {
        {"missing", "", "cannot be read"},
        {"wrong root", "<Show><Scene/></Show>", "ERROR! Xml file root(Show) does not match 'PuppetShow' in XML"},
        {"no root", "just text", "ERROR! no root element in XML"},
        {"truncated", "<PuppetShow><Scene><Camera name=\"a\" height=\"3", "ERROR! no root element in XML"},
        {"empty root", "<PuppetShow/>", "it has nothing to show"},
        {"only comments", "<PuppetShow>\n<!-- nothing -->\n</PuppetShow>", "it has nothing to show"},
        {"no elements", "<PuppetShow><Scene><Camera height=\"3\" isMainCamera=\"\"/></Scene></PuppetShow>",
         "it has nothing to show"},
        {"entity expansion", PondleTest::entityExpansionXML("PuppetShow", "name"), "ERROR! no root element in XML"},
    };
    for (const Case& c : cases)
    {
        // A separate path per case keeps one case from reading another's file and ties the logged
        // path to this load.
        const std::string path = std::string("/PuppetTest/bad_") + c.what + ".ps";
        if (!c.bytes.empty())
            files.add(path, c.bytes);
        ParallaxPuppetShow show;
        // Starting, updating and drawing go on after the failed init, as a caller that does not
        // check for failure would do. Already the first update has to return false, so that such a
        // caller stops waiting for the show.
        const std::string log = PondleTest::loggedDuring([&] {
            show.init(path);
            show.start();
            for (int i = 0; i < 5; ++i)
                EXPECT_FALSE(show.update(0.1f)) << c.what;
            show.draw();
        });
        EXPECT_TRUE(show.hasFailed()) << c.what;
        EXPECT_FALSE(show.isLoaded()) << c.what;
        EXPECT_FALSE(show.isPlaying()) << c.what;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find("Error loading ParallaxPuppetShow config file " + path), std::string::npos) << c.what;
    }
}

TEST_F(PuppetShowFileReading, HostileNumbersAreRefusedBeforeTheyCostAnything)
{
    ParallaxPuppetShow show;
    const std::string log = loadLogged(show, R"(<PuppetShow>
  <Scene>
    <Camera name="huge" aspect="1:0" height="inf"/>
    <Camera name="ok" aspect="0:5" height="10"/>
    <RenderBuffer sizeByScreenHeightPercent="1e9"/>
    <RenderBuffer aspect="0.000001" sizeByScreenWidthPercent="1"/>
    <Duration value="nan"/>
  </Scene>
  <Elements>
    <Element type="sprite" name="a" spriteImage="/PuppetTest/red.png" pos="nan 1" size="inf 2"/>
  </Elements>
  <Choreography>
    <ElementAnimation name="x" element="a">
      <Movement time="0" startPos="0 0" endPos="1 1" duration="-1"/>
      <Movement time="0" startPos="0 0" endPos="1 1" duration="nan"/>
    </ElementAnimation>
  </Choreography>
  <CameraMoves><CameraMove time="inf" cameraName="ok" startPos="0 0" duration="1"/></CameraMoves>
  <Transitions><Transition time="1" type="fade" duration="-inf"/></Transitions>
</PuppetShow>)");
    ASSERT_TRUE(show.isLoaded()) << log;
    // Both numbers are unusable here, a ratio with a zero divisor and an infinite height, so no
    // size can be derived.
    EXPECT_EQ(show.findCamera("huge"), nullptr);
    ASSERT_NE(show.findCamera("ok"), nullptr) << "an unusable aspect falls back to the screen's";
    // The ratio 0:5 is refused, but the height of 10 is good, so the width follows from the
    // screen's proportions and the camera survives.
    EXPECT_FLOAT_EQ(show.findCamera("ok")->camera.getSize().x, 10.0f * WIDTH / HEIGHT);
    // The first buffer asks for a billion percent of the screen height. The second has a modest
    // width, but an aspect of 0.000001 makes it a million times as high as it is wide, so the
    // limit has to apply to the derived side as well.
    EXPECT_FALSE(show.getRenderBuffer()) << "neither buffer fits the limit";
    EXPECT_NE(log.find("a RenderBuffer without a usable \"size\" is left out"), std::string::npos) << log;
    // The duration "nan" is ignored, which leaves -1, the value of a show without a length.
    EXPECT_EQ(show.getDuration(), -1.0f);
    const ParallaxPuppetShow::ShowElement* a = show.findElement("a");
    // Only the x of "nan 1" is bad, yet y stays 0 too: a pair is taken whole or not at all.
    EXPECT_EQ(a->node->getLocalPosition2D(), Vector2(0, 0)) << "an unusable optional pair keeps its default";
    // Neither a negative duration nor one that is not a number may add keys, though the animation
    // x itself still exists.
    EXPECT_TRUE(a->animationManager->getAnimation("x")->mNodeTracks.empty());
    EXPECT_TRUE(show.getCameraMoves().empty());
    EXPECT_TRUE(show.getTransitions().empty());
}

TEST_F(PuppetShowFileReading, TypeWordsAreReadInAnyCase)
{
    struct Case
    {
        const char* text;
        int element;
        unsigned transition;
    };
    // Both converters receive the same word, so a row also tests the fallback of the one it does
    // not belong to. "skeleton" is no transition and gives 1, the fade, while "Wipe" is no element
    // type and gives a sprite. The empty word takes both fallbacks.
    const Case cases[] = {{"skeleton", ParallaxPuppetShow::ET_SKELETON, 1u},
                          {"CAMERA_QUAD", ParallaxPuppetShow::ET_CAMERA_QUAD, 1u},
                          {"Wipe", ParallaxPuppetShow::ET_SPRITE, 0u},
                          {"bLoCk", ParallaxPuppetShow::ET_SPRITE, 2u},
                          {"FADE", ParallaxPuppetShow::ET_SPRITE, 1u},
                          {"", ParallaxPuppetShow::ET_SPRITE, 1u}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParallaxPuppetShow::_stringToElementType(c.text), c.element) << c.text;
        EXPECT_EQ(ParallaxPuppetShow::_stringToTransitionType(c.text), c.transition) << c.text;
    }
}
