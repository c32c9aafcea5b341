// The puppet-show player against shows written next to each test: when cues fire, what the main camera's picture
// shows while it pans (parallax and a camera quad included), how the show runs to its length, and how it loads.
#include <Pondle/Screens/ParallaxPuppetShow.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Animation/SkeletonActorCueAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/ScreenManagement/Transition.h>

#include "LogCapture.h"
#include "PuppetShowTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::ParallaxPuppetShow;

namespace PondleTest
{
    // These tests play shows with chosen time steps and look at the result through cue effects,
    // camera positions, pixels and the clock. A show is initialised, loaded over a number of
    // updates, started and then updated; starting early is allowed and takes effect when loading
    // ends. An update moves the clock and fires the cues whose times it passes, and drawing shows
    // the state at that clock through the main camera. Because cues depend on the exact interval
    // covered, many steps are fractions such as 0.25 that add up without rounding. Layer order,
    // render buffers, camera curves and sprite files have tests of their own.
    class PuppetShowPlayback : public PuppetShowFixture
    {
    };

    // Counts the starts of the animations of one manager.
    struct PuppetAnimationStarts
    {
        // The manager reports other event types through the same callback, so the type is checked
        // and only beginnings are counted. The untyped parameter has to be the animation
        // callback's own structure for the cast to hold.
        void heard(void* params)
        {
            if (static_cast<Kelvane::AnimationCallbackParameters*>(params)->eventType == Kelvane::AET_Began)
                ++count;
        }
        int count = 0;
    };

    // One element of each cue kind at time 0 and at time 0.5, so that one frame ends and the next begins on a cue.
    const char* const kCueShow = R"(<PuppetShow>
  <Scene>
    <Camera name="CAMERA" aspect="2:3" height="300" isMainCamera=""/>
    <Camera name="SIDE" aspect="1" height="10"/>
  </Scene>
  <Elements><Element type="sprite" name="a" spriteImage="/PuppetTest/white.png"/></Elements>
  <Choreography>
    <ElementAnimation name="pulse" element="a">
      <Movement time="0" startPos="0 0" endPos="10 0" duration="1"/>
    </ElementAnimation>
  </Choreography>
  <AnimationCues><Cue time="0" element="a" name="pulse"/><Cue time="0.5" element="a" name="pulse"/></AnimationCues>
  <ColorCues><Cue time="0" element="a" color="1 2 3"/><Cue time="0.5" element="a" color="1 2 3"/></ColorCues>
  <VisibilityCues>
    <Cue time="0" element="a" visible="false"/><Cue time="0.5" element="a" visible="false"/>
  </VisibilityCues>
  <CameraMoves>
    <CameraMove time="0" cameraName="SIDE" startPos="0 0" endPos="5 0" duration="9"/>
    <CameraMove time="0.5" cameraName="SIDE" startPos="0 0" endPos="5 0" duration="9"/>
  </CameraMoves>
  <Transitions>
    <Transition time="0" type="fade" duration="20"/><Transition time="0.5" type="fade" duration="20"/>
  </Transitions>
</PuppetShow>)";

    // A 200 x 300 stage seen whole by the main camera (1.6 pixels a unit): a blue backdrop that stays at the
    // camera's centre, a red piece at the origin, a green one at x = 100, a white one far off that fills the top
    // half of what the side camera sees, and a window onto the side camera's picture in the top left. The main camera pans to the
    // green piece from 0.5 s to 1 s; the show lasts 2 s.
    const char* const kStageShow = R"(<PuppetShow>
  <Scene>
    <Camera name="CAMERA" aspect="2:3" height="300" pos="0 0" isMainCamera="yes"/>
    <Camera name="SIDE" aspect="1" size="40 40" pos="500 0"/>
    <RenderBuffer/>
    <Duration value="2"/>
  </Scene>
  <Elements>
    <Element type="sprite" name="backdrop" spriteImage="/PuppetTest/blue.png" size="200 -300" pos="-300 0" depth="-1"/>
    <Element type="sprite" name="red" spriteImage="/PuppetTest/red.png" size="40 -40"/>
    <Element type="sprite" name="green" spriteImage="/PuppetTest/green.png" pos="100 0" size="40 -40"/>
    <Element type="sprite" name="marker" spriteImage="/PuppetTest/white.png" pos="500 10" size="40 -20"/>
    <Element type="camera_quad" name="window" camera="SIDE" quadPoints="-90 140;-50 140;-90 100;-50 100"/>
  </Elements>
  <CameraMoves>
    <CameraMove time="0.5" cameraName="CAMERA" startPos="0 0" endPos="100 0" duration="0.5"/>
  </CameraMoves>
</PuppetShow>)";
}

using PondleTest::PuppetShowPlayback;

TEST_F(PuppetShowPlayback, CuesFireOncePerCrossingAndAnimationCuesAtTheStartToo)
{
    ParallaxPuppetShow show;
    load(show, PondleTest::kCueShow);
    ASSERT_TRUE(show.isLoaded());
    ParallaxPuppetShow::ShowElement* a = show.findElement("a");
    // An element with a spriteImage has a Sprite as its node, which the cast relies on. An element
    // with a spriteFile has a SpriteInstance instead.
    auto* sprite = static_cast<Kelvane::Sprite*>(a->node);
    // SIDE is not the main camera. The number of moves waiting in its controller serves as the
    // record of fired camera cues.
    ParallaxPuppetShow::SceneCamera* side = show.findCamera("SIDE");
    PondleTest::PuppetAnimationStarts starts;
    a->animationManager->addEventCallback(&starts,
                                          Kelvane::CreateMemberCallbackPtr(starts, &PondleTest::PuppetAnimationStarts::heard));

    // Frames of 0.25 s: [0, 0.25], (0.25, 0.5], (0.5, 0.75], (0.75, 1]. Each row: what fired in that frame.
    struct Frame
    {
        // Number of starts heard during this frame, not a running total.
        int animation;
        bool colour, visibility;
        // Length of the queue after the frame, so a move that is still running keeps it at 1.
        size_t cameraMoves;
        // True in the frame that sets the transition up, not in later frames where it is still
        // running.
        bool transition;
    };
    // A frame leaves out its start and includes its end, so the cue at 0.5 belongs to the second
    // frame alone. The same rule leaves the cues at 0 outside the first frame, and the animation
    // cue is the exception that gets it. The camera move lasts 9 s and so stays queued in the last
    // two rows.
    const Frame frames[] = {
        {1, false, false, 0, false}, // only the animation cue at 0 fires at 0
        {1, true, true, 1, true},    // every kind at 0.5, the end of this frame
        {0, false, false, 1, false}, // and not again at the start of the next one
        {0, false, false, 1, false},
    };
    show.start();
    // Negative until a transition has been seen, which lets the checks below recognise its first
    // frame.
    float transitionAge = -1.0f;
    for (size_t i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i)
    {
        // Undo each cue's effect, so that a cue firing again would show.
        sprite->setColor(Color(9, 9, 9, 255));
        // The visibility cues hide the element, so it has to be shown again for a repeated cue to
        // be noticed.
        a->visible = true;
        starts.count = 0;
        ASSERT_TRUE(show.update(0.25f));
        const Frame& f = frames[i];
        EXPECT_EQ(starts.count, f.animation) << "frame " << i;
        EXPECT_EQ(sprite->getColor() == Color(1, 2, 3, 255), f.colour) << "frame " << i;
        EXPECT_EQ(!a->visible, f.visibility) << "frame " << i;
        // A queue of 2 would mean that the move at 0 had fired as well, or that the one at 0.5 had
        // fired twice.
        EXPECT_EQ(side->controller.getQueueSize(), f.cameraMoves) << "frame " << i;
        Kelvane::Transition* transition = show.getTransition();
        // The transition runs for 20 s, so from the second frame on it has to be present to the
        // end of the loop.
        EXPECT_EQ(transition != nullptr, i >= 1) << "frame " << i;
        if (transition)
        {
            // A transition set up again would have started over.
            EXPECT_EQ(transition->mElapsed < transitionAge, false) << "frame " << i;
            // The remembered age is still negative just once, when the transition first appears,
            // and that has to be the row marked for it.
            EXPECT_EQ(f.transition, transitionAge < 0.0f) << "frame " << i;
            transitionAge = transition->mElapsed;
        }
    }

    // Started again, a first frame that takes no time plays the cue at 0, and a second such frame does not.
    show.start();
    // The counter still holds what the last frame left, so it is cleared before the second run.
    starts.count = 0;
    // Both updates cover the same instant, 0 to 0. The cue at 0 therefore cannot be chosen by time
    // alone: the show has to know that its first frame is over, or the count would reach 2.
    ASSERT_TRUE(show.update(0.0f));
    ASSERT_TRUE(show.update(0.0f));
    EXPECT_EQ(starts.count, 1);
}

TEST_F(PuppetShowPlayback, TheMainCamerasPictureFollowsItsPanWithParallaxAndAWindowOntoTheSideCamera)
{
    ParallaxPuppetShow show;
    load(show, PondleTest::kStageShow);
    ASSERT_TRUE(show.isLoaded());
    show.start();

    const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    struct Sample
    {
        // Must not decrease from row to row, because the loop moves the clock forward and does not
        // restart the show.
        float time;
        // Pixels counted from the top left, with the screen's centre at 160, 240.
        int x, y;
        Color colour;
        const char* why;
    };
    // The clock advances in steps of 0.125 s; each sample is read after drawing at its time.
    const Sample samples[] = {
        {0.25f, 160, 240, red, "the red piece at the centre before the pan"},
        {0.25f, 300, 240, green, "the green piece at the right edge"},
        {0.25f, 160, 400, blue, "the backdrop behind"},
        {0.25f, 48, 30, white, "the window shows what the side camera sees, the right way up"},
        {0.25f, 48, 66, blue, "the lower half of the side camera's picture"},
        {0.25f, 8, 8, blue, "outside the window"},
        {1.5f, 160, 240, green, "the green piece at the centre after the pan"},
        {1.5f, 10, 240, red, "the red piece at the left edge"},
        {1.5f, 160, 400, blue, "the backdrop went along with the camera"},
        {1.5f, 100, 240, blue, "nothing between the pieces"},
    };
    for (const Sample& sample : samples)
    {
        // Samples that share a time draw again without moving the clock. The small tolerance keeps
        // a rounding error from causing one step too many.
        while (show.getClock() < sample.time - 1e-4f)
            show.update(0.125f);
        // Black is not among the expected colours, so a pixel that nothing drew fails its sample.
        clear(Color(0, 0, 0, 255));
        show.draw();
        EXPECT_TRUE(PondleTest::sameColor(sample.colour, pixelAt(sample.x, sample.y)))
            << sample.why << " at " << sample.time << " s";
    }
    ParallaxPuppetShow::SceneCamera* main = show.getMainCamera();
    // The pan was over at 1 s, and at 1.5 s the camera has to rest exactly on the end position.
    EXPECT_FLOAT_EQ(main->camera.getPosition().x, 100.0f);
}

TEST_F(PuppetShowPlayback, TheShowRunsToItsLengthAndStopsOnceWithoutALengthItPlaysOn)
{
    ParallaxPuppetShow timed;
    load(timed, PondleTest::kStageShow);
    timed.start();
    int playingUpdates = 0;
    // The limit of 100 ends the test with a wrong count if the show does not stop by itself.
    while (timed.update(0.25f) && playingUpdates < 100)
        ++playingUpdates;
    // 2 s in steps of 0.25: the update that passes 2 s (to 2.25) still reports playing, the next does not.
    EXPECT_EQ(playingUpdates, 9);
    EXPECT_FALSE(timed.isPlaying());
    EXPECT_FLOAT_EQ(timed.getClock(), 2.25f);
    // A further update on the finished show must not start it again.
    EXPECT_FALSE(timed.update(0.25f));
    EXPECT_FLOAT_EQ(timed.getClock(), 2.25f) << "the clock stands once finished";

    ParallaxPuppetShow endless;
    load(endless, PondleTest::kCueShow);
    endless.start();
    // This plays 100 s, far beyond the 9 s camera move and the 20 s transition, so the end of
    // either does not end a show that has no length.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(endless.update(0.25f)) << "update " << i;
    EXPECT_EQ(endless.getDuration(), -1.0f);
}

TEST_F(PuppetShowPlayback, LoadingTakesAnUpdatePerTopLevelNodeAndAnEarlyStartBeginsAtClockZero)
{
    ParallaxPuppetShow show;
    files.add("/PuppetTest/show.ps", PondleTest::kCueShow); // eight top-level nodes
    show.init("/PuppetTest/show.ps");
    // Starting comes before loading is complete. The request has to be remembered until the show
    // can play.
    show.start();
    int updates = 0;
    // The limit keeps a load that does not finish from hanging the test.
    while (!show.isLoaded() && updates < 20)
    {
        EXPECT_FALSE(show.isPlaying());
        // True here means that there is more to do, not that the show is playing, which the line
        // above rules out.
        EXPECT_TRUE(show.update(0.5f)) << "still loading";
        ++updates;
    }
    // Eight nodes are read one at a time. The first is read during init, which leaves seven for
    // the updates.
    EXPECT_EQ(updates, 7) << "the first node is read at once";
    EXPECT_TRUE(show.isPlaying());
    // The seven loading updates passed 0.5 s apiece, and none of that time may count, or cues near
    // the beginning would be skipped.
    EXPECT_FLOAT_EQ(show.getClock(), 0.0f) << "playback begins in the frame loading ends";
    show.update(0.25f);
    EXPECT_FLOAT_EQ(show.getClock(), 0.25f);

    ParallaxPuppetShow unstarted;
    load(unstarted, PondleTest::kCueShow);
    // Once loading is done, an update of a show that was not started has nothing to wait for and
    // returns false.
    EXPECT_FALSE(unstarted.update(0.25f)) << "loaded but never started";
}

TEST_F(PuppetShowPlayback, DepthsOrderTheLayersFromTheMostNegativeDepthUp)
{
    struct Case
    {
        const char* depths[3];
        int layers[3];
    };
    // A layer is a hundred times the depth, lifted by the whole part of the most negative depth.
    // With -2.5 the lift is 200, so the depths -2.5, 0 and 0.25 give -250 + 200 = -50, 200 and
    // 225. The lift belongs to the show as a whole, so one deep element shifts the layers of the
    // others as well.
    const Case cases[] = {
        {{"-0.5", "0", "1.2"}, {-50, 0, 120}}, // the integer part of 0.5 lifts nothing
        {{"-2.5", "0", "0.25"}, {-50, 200, 225}},
        {{"0.3", "bad", "1e30"}, {30, 0, 100000}}, // unreadable gives 0; far beyond is held at the limit
    };
    for (const Case& c : cases)
    {
        std::string xml = "<PuppetShow><Elements>";
        for (int i = 0; i < 3; ++i)
            xml += "<Element type=\"sprite\" name=\"e" + std::to_string(i) +
                   "\" spriteImage=\"/PuppetTest/red.png\" depth=\"" + c.depths[i] + "\"/>";
        xml += "</Elements></PuppetShow>";
        ParallaxPuppetShow show;
        load(show, xml);
        ASSERT_TRUE(show.isLoaded());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(show.findElement("e" + std::to_string(i))->node->getLayer(), c.layers[i]) << c.depths[i];
    }

    ParallaxPuppetShow biased;
    load(biased, "<PuppetShow><Elements>"
                 "<Element type=\"sprite\" name=\"b\" spriteImage=\"/PuppetTest/red.png\" layer_bias=\"-3\"/>"
                 "</Elements></PuppetShow>");
    // Without a depth the layer starts at 0, and the bias is added to it in single layers, not in
    // hundreds.
    EXPECT_EQ(biased.findElement("b")->node->getLayer(), -3);
}

TEST_F(PuppetShowPlayback, ColourCuesTintSkeletonsAndSkeletonCuesReadTheirWords)
{
    ParallaxPuppetShow show;
    load(show, R"(<PuppetShow>
  <Elements>
    <Element type="SKELETON" name="hero" skeletonFile="/PuppetTest/hero.skeleton" animFile="/PuppetTest/hero.xml"
             sceneName="stage" pos="5 6"/>
    <Element type="camera_quad" name="quad" camera="NOWHERE" quadPoints="0 0;1 0;0 1;1 1"/>
  </Elements>
  <Choreography>
    <ElementAnimation name="act" element="hero">
      <SkeletonAnimation time="0.5" type="PaUsE"/>
      <SkeletonAnimation time="0.25" anim="walk" mode="1" soundState="ONCE" crossFade="no" offset="0.5"/>
      <SkeletonAnimation time="1" anim="wave" mode="2" loops="3" soundState="off" immediatePause="YES"/>
    </ElementAnimation>
  </Choreography>
  <ColorCues><Cue time="0.1" element="hero" color="10 20 30"/><Cue time="0.1" element="quad" color="1 1 1"/></ColorCues>
</PuppetShow>)");
    ASSERT_TRUE(show.isLoaded());
    ParallaxPuppetShow::ShowElement* hero = show.findElement("hero");
    ASSERT_NE(hero->actor, nullptr);
    // The element's node is the actor's own skeleton, so placing or tinting the node acts on what
    // the actor animates.
    EXPECT_EQ(hero->node, hero->actor->mSkeleton);
    EXPECT_FLOAT_EQ(hero->node->getWorldPosition2D().x, 5.0f);

    const auto& events = hero->animationManager->getAnimation("act")->mSkeletonActorCueTracks.at(0)->mEvents;
    // The three events share one track and are ordered by time, not by file position: walk at 0.25
    // comes first, although the pause at 0.5 is written above it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kelvane::SkeletonActorCueAnimationTrack::EK_Play);
    EXPECT_EQ(events[0].animationName, "walk");
    // The word ONCE is stored as 2 and the word off, further down, as 1, whatever their capitals.
    EXPECT_EQ(events[0].soundState, 2);
    EXPECT_FALSE(events[0].crossFade);
    EXPECT_FLOAT_EQ(events[0].playOffset, 0.5f);
    // No loop count is given for this event, and -1 records that.
    EXPECT_EQ(events[0].loops, -1);
    EXPECT_EQ(events[1].kind, Kelvane::SkeletonActorCueAnimationTrack::EK_Pause) << "any mix of capitals";
    // Here mode is written as the number 2 in the file and has to match the ping-pong value of the
    // enumeration.
    EXPECT_EQ(events[2].mode, Kelvane::APM_PingPong);
    EXPECT_EQ(events[2].soundState, 1);
    EXPECT_TRUE(events[2].immediatePause);
    EXPECT_TRUE(events[2].crossFade) << "cross-fades unless told not to";

    show.start();
    // This passes the two colour cues at 0.1. One is aimed at the camera quad, which has no node
    // to tint, and it must not disturb the hero's.
    show.update(0.2f);
    EXPECT_EQ(static_cast<Kelvane::Skeleton*>(hero->node)->getColor(), Color(10, 20, 30, 255));
    clear(Color(0, 0, 0, 255));
    show.draw(); // no main camera: nothing to draw through, nothing drawn
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 255), pixelAt(160, 240)));
}

TEST_F(PuppetShowPlayback, AContextLossRebuildsTheRenderBufferAtItsPaddedSize)
{
    ParallaxPuppetShow bare;
    load(bare, PondleTest::kCueShow);
    // This show has no RenderBuffer entry, so none exists until the context is rebuilt.
    ASSERT_FALSE(bare.getRenderBuffer());
    bare.recreateGraphicsContext();
    ASSERT_TRUE(bare.getRenderBuffer());
    // The stored texture is padded beyond the screen's size, so both sides come to 512.
    EXPECT_EQ(bare.getRenderBuffer()->getWidth(), 512u);
    EXPECT_EQ(bare.getRenderBuffer()->getHeight(), 512u);

    ParallaxPuppetShow stage;
    load(stage, std::string(PondleTest::kStageShow));
    const Kelvane::RenderTexture2D* before = stage.getRenderBuffer().get();
    ASSERT_NE(before, nullptr);
    // The real size is the part in use and stays at the screen's dimensions, unlike the padded
    // width and height checked below.
    EXPECT_FLOAT_EQ(before->getRealSize().x, WIDTH) << "the screen's size without a size given";
    EXPECT_FLOAT_EQ(before->getRealSize().y, HEIGHT);
    stage.recreateGraphicsContext();
    EXPECT_NE(stage.getRenderBuffer().get(), before);
    EXPECT_EQ(stage.getRenderBuffer()->getWidth(), 512u);
    EXPECT_EQ(stage.getRenderBuffer()->getHeight(), 512u);
    // In OpenGL framebuffer 0 is the default one, so a rebuilt buffer needs another number to be a
    // target of its own.
    EXPECT_NE(stage.getRenderBuffer()->getFramebuffer(), 0u);
}


TEST_F(PuppetShowPlayback, CameraCurvesDriveTheMainCameraUntilAMoveTakesOverAndMissingCurvesAreWaitedForOnlySoLong)
{
    // The three curves run for 2 s: x goes from 0 to 100, y is held at 10 and the height shrinks
    // from 300 to 150. Halfway values are thus easy to work out.
    files.add("/PuppetTest/x.xml", "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/>"
                                   "<Key position=\"2\" value=\"100\"/></Keys></Curve>");
    files.add("/PuppetTest/y.xml", "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"10\"/>"
                                   "<Key position=\"2\" value=\"10\"/></Keys></Curve>");
    files.add("/PuppetTest/h.xml", "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"300\"/>"
                                   "<Key position=\"2\" value=\"150\"/></Keys></Curve>");
    // The first CameraCurves entry stands before the camera on purpose. The second has
    // placeholders, so that the same scene can point at curves that exist or at ones that do not.
    // The camera has no name, and the move below reaches it as CAMERA.
    const std::string scene = R"(<Scene>
    <CameraCurves pos_x="/PuppetTest/x.xml" pos_y="/PuppetTest/y.xml" height="/PuppetTest/h.xml"/>
    <Camera aspect="2:3" height="300" isMainCamera=""/>
    <CameraCurves pos_x="%X%" pos_y="%Y%" height="%H%"/>
  </Scene>)";
    // The sprite is there because a show without elements fails to load. The move begins at 1.5 s,
    // inside the curves' 2 s, so that the two compete for the camera.
    const std::string rest = R"(<Elements><Element type="sprite" name="a" spriteImage="/PuppetTest/red.png"/></Elements>
  <CameraMoves><CameraMove time="1.5" cameraName="CAMERA" startPos="-5 -5" duration="10"/></CameraMoves>)";
    // Works on a copy of the scene, so the placeholders are still there for the second call.
    auto showWith = [&](const std::string& folder) {
        std::string text = scene;
        for (const char* axis : {"X", "Y", "H"})
        {
            const std::string field = std::string("%") + axis + "%";
            // The folder text is a plain prefix: "/PuppetTest/" with X gives /PuppetTest/x.xml,
            // and "/PuppetTest/absent_" gives /PuppetTest/absent_x.xml, a file that is not added.
            text.replace(text.find(field), field.size(), folder + char(std::tolower(axis[0])) + ".xml");
        }
        return "<PuppetShow>" + text + rest + "</PuppetShow>";
    };

    ParallaxPuppetShow show;
    const std::string log = PondleTest::loggedDuring([&] { load(show, showWith("/PuppetTest/")); });
    ASSERT_TRUE(show.isLoaded());
    EXPECT_NE(log.find("camera curves before the main camera are ignored"), std::string::npos) << log;
    ParallaxPuppetShow::SceneCamera* main = show.getMainCamera();
    ASSERT_NE(main->animationManager, nullptr);
    show.start();
    show.update(1.0f);
    // At 1 s of 2 the curves are halfway: x is 50 and the height is 300 - 75 = 225, which the 2:3
    // aspect turns into a width of 150.
    EXPECT_FLOAT_EQ(main->camera.getPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(main->camera.getPosition().y, 10.0f);
    EXPECT_FLOAT_EQ(main->camera.getSize().y, 225.0f);
    EXPECT_FLOAT_EQ(main->camera.getSize().x, 150.0f) << "the aspect stays";
    show.update(1.0f); // the move at 1.5 s starts from where the curves put the camera
    show.update(1.0f);
    EXPECT_TRUE(main->camera.isAnimating());
    // The x curve ends at 100, so at 3 s a value below 90 has to come from the move.
    EXPECT_LT(main->camera.getPosition().x, 90.0f) << "the move wins over the curves while it runs";

    // A curve that never arrives: loading waits a while, then the show plays with the camera left alone.
    ParallaxPuppetShow waiting;
    std::string waited;
    files.add("/PuppetTest/show.ps", showWith("/PuppetTest/absent_"));
    waited = PondleTest::loggedDuring([&] {
        waiting.init("/PuppetTest/show.ps");
        // No time passes in these updates, so the show's clock cannot be what limits the wait. The
        // limit has to lie beyond these 20 updates and within the 40 that follow.
        for (int i = 0; i < 20; ++i)
            waiting.update(0.0f);
    });
    EXPECT_FALSE(waiting.isLoaded()) << "still waiting for the curves";
    // The log of the second stretch is appended, because the message about giving up is due in
    // either capture.
    waited += PondleTest::loggedDuring([&] {
        for (int i = 0; i < 40 && !waiting.isLoaded(); ++i)
            waiting.update(0.0f);
    });
    ASSERT_TRUE(waiting.isLoaded());
    // The curves are given up altogether, so no manager is left that could drive the camera.
    EXPECT_EQ(waiting.getMainCamera()->animationManager, nullptr);
    EXPECT_NE(waited.find("its camera curves never arrived"), std::string::npos) << waited;
}

TEST_F(PuppetShowPlayback, ASpriteFileElementIsAnInstanceTheShowKeepsNamesTintsAndAnimates)
{
    // Longer than the name an instance can hold, so the test shows that lookups use the element's
    // full name.
    const std::string longName(60, 'n');
    ParallaxPuppetShow show;
    // The sprite file does not exist. What the load logs about it is captured and dropped, since
    // no check needs it.
    PondleTest::loggedDuring([&] {
        load(show, "<PuppetShow><Elements><Element type=\"sprite\" name=\"" + longName +
                       "\" spriteFile=\"/PuppetTest/absent.sprite\" pos=\"1 2\" scale=\"2 3\"/></Elements>"
                       "<Choreography><ElementAnimation name=\"blink\" element=\"" + longName +
                       "\"><SpriteAnimation time=\"0\" anim=\"open\" loop=\"false\"/></ElementAnimation></Choreography>"
                       "<ColorCues><Cue time=\"0.1\" element=\"" + longName + "\" color=\"4 5 6\"/></ColorCues>"
                       "</PuppetShow>");
    });
    ASSERT_TRUE(show.isLoaded());
    ParallaxPuppetShow::ShowElement* element = show.findElement(longName);
    // Gives null if the node were a plain Sprite. The instance has to exist even though its file
    // is absent.
    auto* instance = dynamic_cast<Kelvane::SpriteInstance*>(element->node);
    ASSERT_NE(instance, nullptr);
    // The instance keeps the first 47 characters, while the animation and the colour cue still
    // find the element by the full 60.
    EXPECT_EQ(std::string(instance->getName()), longName.substr(0, 47));
    EXPECT_EQ(instance->getLocalPosition2D(), Vector2(1, 2));
    // The scale is written as 2 3, and the sign of y is flipped on top of it, so code that sets
    // the scale later has to keep the minus.
    EXPECT_EQ(instance->getLocalScale2D(), Vector2(2, -3)) << "sprite files are drawn y downward";
    const auto& tracks = element->animationManager->getAnimation("blink")->mSpriteTracks;
    ASSERT_EQ(tracks.size(), 1u);
    // The track holds a weak reference, so it does not keep the instance alive and has to lock it
    // before use.
    EXPECT_EQ(tracks[0]->mSpriteInstance.lock().get(), instance) << "the track plays on the element's instance";
    show.start();
    // A step of 0.2 passes the colour cue at 0.1, which tints the instance through the same node.
    show.update(0.2f);
    EXPECT_EQ(instance->getColor(), Color(4, 5, 6, 255));
}
