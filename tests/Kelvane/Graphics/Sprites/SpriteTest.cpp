// Sprites loaded from sprite files made here, on an atlas made here: frames, clocks, events and drawing.
#include <Kelvane/Graphics/Sprites/Sprite.h>

#include <cmath>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include "ImageFiles.h"
#include "SpriteFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::APM_Loop;
using Kelvane::APM_PingPong;
using Kelvane::APM_PlayOnce;
using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Sprite;
using Kelvane::SpriteAnimation;
using Kelvane::SpriteBatch;
using Kelvane::Texture;
using Kelvane::Vector2;

namespace
{
    // Everything a sprite's callbacks were told.
    struct SpriteEvents
    {
        // Results of loading, kept apart from the animation events below because they come through
        // a different callback.
        std::vector<int> loadedResults;
        // types, markers and animations grow together, one entry each per event, so equal indices
        // belong to the same event.
        std::vector<int> types;
        std::vector<int> markers;
        std::vector<std::string> animations;

        void loaded(void* params) { loadedResults.push_back(static_cast<Kelvane::SpriteLoadedCallbackParameters*>(params)->result); }
        void event(void* params)
        {
            auto* record = static_cast<Kelvane::SpriteAnimationCallbackParameters*>(params);
            types.push_back(record->eventType);
            markers.push_back(record->markerID);
            // The name is copied as text, so it can be compared later whatever has become of the
            // animation.
            animations.push_back(record->animation->getName());
        }
    };

    // Gives each test a red and green atlas in a temporary directory, and helpers that write
    // sprite files against it and load them with the results going to `events`.
    class SpriteTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            // Keeps warnings, which the test of broken files has to find in the captured stderr.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            atlas = PondleTest::writeRedGreenAtlas(dir);
            // Cuts the file name off the red image's full name, so that basePath + "red.png" gives
            // that name again. It relies on atlas.red ending in "red.png".
            basePath = atlas.red.substr(0, atlas.red.size() - std::string("red.png").size());
        }
        void TearDown() override
        {
            // The logger's threshold is static and would otherwise stay raised for the tests that
            // follow.
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            PondleTest::GLTestFixture::TearDown();
        }

        // A sprite file of `animations` (the "Animation" elements' text).
        std::string spriteFile(const std::string& name, const std::string& animations)
        {
            return dir.write(name, "<Sprite>" + animations + "</Sprite>");
        }

        // An atlas animation of `frames` frames of the red image at `fps`.
        std::string redAnimation(const std::string& name, const std::string& mode, int frames, float fps)
        {
            // repeat counts the showings after the first, hence frames - 1: ten frames are written
            // as repeat="9". The loop count of -1 is endless. to_string also writes NaN and huge
            // rates as text, which the broken-file test makes use of.
            return "<Animation name=\"" + name + "\" playbackMode=\"" + mode + "\" fps=\"" + std::to_string(fps) +
                   "\" loopCount=\"-1\" atlas=\"" + atlas.listPath + "\" textureBasePath=\"" + basePath +
                   "\"><Frame name=\"red.png\" repeat=\"" + std::to_string(frames - 1) + "\"/></Animation>";
        }

        // Gives a sprite at the origin with scale 1 on layer 0. The tests look at its animations
        // and at loadedResults at once, so they count on the load being finished on return.
        std::unique_ptr<Sprite> load(const std::string& path)
        {
            std::unique_ptr<Sprite> sprite(new Sprite("sprite", Vector2(), 0.0f, Vector2(1.0f, 1.0f), 0));
            sprite->loadFromXML(path, Kelvane::CreateMemberCallbackPtr(events, &SpriteEvents::loaded));
            return sprite;
        }

        PondleTest::TempDir dir;
        PondleTest::RedGreenAtlas atlas;
        std::string basePath;
        // The callbacks are bound to this object. Tests empty it by assigning a new SpriteEvents,
        // which keeps the object in place and the registered callbacks pointing to it.
        SpriteEvents events;
    };

    TEST_F(SpriteTest, FramesComeFromTheAtlasWithTheirOffsetsAnglesScalesAndColours)
    {
        // 6 x 3 is not a power of two in either direction, so the size check on "idle" can tell
        // the image's size from a padded texture's.
        std::vector<Color> pixels(6 * 3, Color(0, 0, 255, 255));
        const std::string single = dir.write("spritetest_single.png", PondleTest::encodePNG(6, 3, pixels));
        // "walk" uses short names with a base path and the atlas. "idle" uses an empty base path,
        // a full name and a single texture. The unknown element between them must not stop the
        // second animation from being read.
        const std::string path = spriteFile(
            "walker.sprite",
            "<Animation name=\"walk\" playbackMode=\"Loop\" fps=\"20\" loopCount=\"3\" atlas=\"" + atlas.listPath +
                "\" textureBasePath=\"" + basePath +
                "\">"
                "<Frame name=\"red.png\" repeat=\"2\" offset=\"0.5 0\"/>"
                "<Frame name=\"green.png\" angleDeg=\"90\" angleRad=\"1\" scale=\"2 1\" color=\"255 128 0\""
                " alphaPercent=\"0.5\"/>"
                "<Frame/>"
                "</Animation>"
                "<Ignored/>"
                "<Animation name=\"idle\" playbackMode=\"once\" fps=\"10\" loopCount=\"0\" texture=\"" +
                single + "\" textureBasePath=\"\"><Frame name=\"" + single + "\" angleRad=\"0.25\"/></Animation>");

        std::unique_ptr<Sprite> sprite = load(path);

        EXPECT_EQ(events.loadedResults, std::vector<int>{1}) << "called once, when everything is there";
        ASSERT_EQ(sprite->getAnimations().size(), 2u);
        ASSERT_TRUE(sprite->getCurrentAnimation());
        EXPECT_EQ(sprite->getCurrentAnimation()->getName(), "walk") << "the first animation added is current";
        // Loading picks a current animation but does not start it.
        EXPECT_FALSE(sprite->getCurrentAnimation()->isPlaying());

        const SharedPtr<SpriteAnimation> walk = sprite->getAnimation("walk");
        EXPECT_EQ(walk->getPlaybackMode(), APM_Loop) << "compared in lower case";
        EXPECT_EQ(walk->getLoopCount(), 3);
        ASSERT_EQ(walk->getFrames().size(), 5u) << "repeat 2 fills three frames";
        // 3 red + 1 green + 1 blank = 5 frames at 20 fps, so 0.25 s.
        EXPECT_FLOAT_EQ(walk->getDuration(), 0.25f);
        for (int i = 0; i < 3; ++i)
        {
            const SpriteAnimation::AnimationFrame& red = walk->getFrames()[i];
            EXPECT_EQ(red.texture->getFileName(), atlas.red);
            EXPECT_EQ(red.offset, Vector2(1.5f, 2.0f)) << "the frame's offset plus the atlas image's";
            EXPECT_EQ(red.size, Vector2(4.0f, 4.0f));
            EXPECT_EQ(red.angle, 0.0f) << "the image is not rotated in its atlas: no quarter turn";
            EXPECT_EQ(red.color, Color::White);
        }
        // Placing the current frame for a drawer: offset scaled and turned with the drawer, the frame's angle
        // mirrored when flipped.
        Vector2 position, size;
        float angle = 0.0f;
        Kelvane::Rect uvs;
        // 0.16 x 20 = 3.2, so this lands on frame 3, the green one with the quarter turn and the
        // double width.
        walk->play(0.16f);
        ASSERT_EQ(walk->getCurrentFrame(), 3);
        walk->projectCurrentFrame(Vector2(10.0f, 10.0f), 1.5707963f, Vector2(2.0f, 2.0f), position, angle, size, uvs,
                                  true);
        // The frame's 8 x 4 times the drawer's scale of 2.
        EXPECT_EQ(size, Vector2(16.0f, 8.0f));
        // Flipping turns the frame's +90 degrees into -90, which cancels the drawer's +90.
        EXPECT_NEAR(angle, 0.0f, 1e-6f);
        // The green frame has no offset, so it stays at the drawer's own position.
        EXPECT_NEAR(position.x, 10.0f, 1e-5f);
        EXPECT_NEAR(position.y, 10.0f, 1e-5f);
        // The green image fills the right half of the atlas.
        EXPECT_NEAR(uvs.x, 0.5f, 1e-6f);
        EXPECT_NEAR(uvs.width, 0.5f, 1e-6f);
        walk->play(0.0f);
        walk->projectCurrentFrame(Vector2(10.0f, 10.0f), 1.5707963f, Vector2(2.0f, 2.0f), position, angle, size, uvs,
                                  false);
        // The red frame's offset (1.5, 2) scaled by 2 is (3, 4); a quarter turn makes that (-4,
        // 3), which is added to (10, 10).
        EXPECT_NEAR(position.x, 10.0f - 4.0f, 1e-5f);
        EXPECT_NEAR(position.y, 10.0f + 3.0f, 1e-5f);

        const SpriteAnimation::AnimationFrame& green = walk->getFrames()[3];
        EXPECT_TRUE(green.texture->getFlags() & Texture::TF_Offset);
        EXPECT_FALSE(green.texture->getFlags() & Texture::TF_Rotated);
        EXPECT_EQ(green.offset, Vector2(0.0f, 0.0f));
        // The 4 x 4 image with the frame's scale of 2 x 1.
        EXPECT_EQ(green.size, Vector2(8.0f, 4.0f));
        EXPECT_NEAR(green.angle, 1.5707963f, 1e-6f) << "angleDeg wins over angleRad";
        // The colour names three channels and alpha starts at 255. Halved, 255 gives 127.5, cut to
        // 127, and 128 gives 64.
        EXPECT_EQ(green.color, Color(127, 64, 0, 127)) << "alphaPercent scales all four channels, truncated";
        const SpriteAnimation::AnimationFrame& blank = walk->getFrames()[4];
        // A frame element without a name still takes up its time in the animation, but has nothing
        // to show.
        EXPECT_FALSE(blank.texture);
        EXPECT_EQ(blank.size, Vector2(1.0f, 1.0f));
        EXPECT_EQ(blank.color, Color(0, 0, 0, 0));

        const SharedPtr<SpriteAnimation> idle = sprite->getAnimation("idle");
        EXPECT_EQ(idle->getPlaybackMode(), APM_PlayOnce);
        ASSERT_EQ(idle->getFrames().size(), 1u);
        EXPECT_EQ(idle->getFrames()[0].size, Vector2(6.0f, 3.0f)) << "the image's own size, not its padded one";
        // Without an angleDeg, angleRad is taken as it stands.
        EXPECT_FLOAT_EQ(idle->getFrames()[0].angle, 0.25f);
    }

    TEST_F(SpriteTest, PlaybackModesParseAsWritten)
    {
        const struct
        {
            const char* text;
            // 0 is play once, 1 loop and 2 ping-pong. An empty text is not an error but gives 0.
            int mode;
        } cases[] = {{"loop", 1}, {"LOOPS", 1}, {"pinpong", 2}, {"PinPong", 2}, {"pingpongs", 2}, {"PingPongs", 0},
                     {"once", 0}, {"", 0}};
        for (const auto& c : cases)
            EXPECT_EQ(SpriteAnimation::_parsePlaybackMode(c.text), c.mode) << c.text;
    }

    // At 20 fps a frame lasts 0.05 s, so the frame is the offset times 20, cut down, with a small
    // tolerance just below a boundary.
    TEST_F(SpriteTest, StartingOffsetsPickTheirFrame)
    {
        std::unique_ptr<Sprite> sprite = load(spriteFile("ten.sprite", redAnimation("ten", "loop", 10, 20.0f)));
        const SharedPtr<SpriteAnimation> ten = sprite->getAnimation("ten");
        ASSERT_EQ(ten->getFrames().size(), 10u);
        EXPECT_FLOAT_EQ(ten->getDuration(), 0.5f);
        const struct
        {
            float offset;
            int frame;
        } cases[] = {{0.14996f, 3}, {0.1499f, 2}, {0.1f, 2}, {0.0f, 0}, {2.0f, 9}};
        // 0.14996 x 20 = 2.9992 is close enough to count as frame 3, while 0.1499 x 20 = 2.998
        // stays at 2. An offset of 2 s lies far past the 0.5 s length and is held at the last
        // frame, 9.
        for (const auto& c : cases)
        {
            ten->play(c.offset);
            EXPECT_EQ(ten->getCurrentFrame(), c.frame) << c.offset;
        }
        ten->play(0.0f);
        int marker = -1;
        // 0.26 x 20 = 5.2, so frame 5. The marker is handed back through the second argument;
        // there are none here.
        ten->update(0.26f, marker);
        EXPECT_EQ(ten->getCurrentFrame(), 5);
    }

    TEST_F(SpriteTest, ClockWrapsByPlaybackMode)
    {
        std::unique_ptr<Sprite> sprite =
            load(spriteFile("modes.sprite", redAnimation("loop", "loop", 10, 20.0f) +
                                                redAnimation("bounce", "pinpong", 10, 20.0f) +
                                                redAnimation("once", "once", 10, 20.0f)));
        // Each step: animation, start offset, step, expected value, clock, frame, direction afterwards.
        const struct
        {
            const char* animation;
            float start;
            float step;
            // What update returns: 8 for a loop or a turn, 4 when play once reaches its end, 0
            // when nothing happened.
            int value;
            // Loop keeps the overshoot: 0.45 + 0.1 - 0.5 = 0.05. The bounce overshoots by 0.03 and
            // gives up one frame as well: 0.5 - 0.05 - 0.03 = 0.42. Play once holds the clock at
            // 0.5.
            float clock;
            // The clock times 20, cut down, but never past the last frame: a play-once clock of
            // 0.5 would give 10 and shows 9.
            int frame;
            // Only the bounce changes it. Stepping a loop backward with a negative time leaves the
            // direction at 1.
            int direction;
        } cases[] = {
            {"loop", 0.45f, 0.1f, 8, 0.05f, 1, 1},      // past the end: again from the start
            {"loop", 0.05f, -0.1f, 8, 0.45f, 9, 1},     // backward past the start: from the end
            {"bounce", 0.45f, 0.08f, 8, 0.42f, 8, -1},  // turns one frame short of the end
            {"once", 0.45f, 0.1f, 4, 0.5f, 9, 1},       // reaches the end
            {"once", 0.2f, 0.1f, 0, 0.3f, 6, 1},
        };
        for (const auto& c : cases)
        {
            const SharedPtr<SpriteAnimation> animation = sprite->getAnimation(c.animation);
            // "loop" and "once" each appear in two cases on the same object, so every case stops
            // it and starts it again at its own offset.
            animation->stop();
            animation->play(c.start);
            int marker = -1;
            EXPECT_EQ(animation->update(c.step, marker), c.value) << c.animation << " from " << c.start;
            EXPECT_NEAR(animation->getCurrentTime(), c.clock, 1e-5f) << c.animation << " from " << c.start;
            EXPECT_EQ(animation->getCurrentFrame(), c.frame) << c.animation << " from " << c.start;
            EXPECT_EQ(animation->getDirection(), c.direction) << c.animation << " from " << c.start;
        }

        // The bounce back at the start turns forward again and reports a loop too.
        const SharedPtr<SpriteAnimation> bounce = sprite->getAnimation("bounce");
        int marker = -1;
        // 0.42 - 0.47 = -0.05. The overshoot is mirrored to 0.05 and one frame of 0.05 is added,
        // as at the other end, which gives 0.1.
        EXPECT_EQ(bounce->update(0.47f, marker), 8);
        EXPECT_NEAR(bounce->getCurrentTime(), 0.1f, 1e-5f);
        EXPECT_EQ(bounce->getDirection(), 1);

        // Play once reports its end once, stays on its last frame and keeps playing.
        const SharedPtr<SpriteAnimation> once = sprite->getAnimation("once");
        once->play(0.45f);
        EXPECT_EQ(once->update(0.1f, marker), 4);
        // The clock already stands at the end, so a further step has nothing new to report.
        EXPECT_EQ(once->update(0.1f, marker), 0);
        EXPECT_EQ(once->getCurrentFrame(), 9);
        EXPECT_TRUE(once->isPlaying());
    }

    TEST_F(SpriteTest, SpriteEventsReachTheCallbackAndALoopWithAMarkerIsOneMarkerEvent)
    {
        std::unique_ptr<Sprite> sprite =
            load(spriteFile("events.sprite", redAnimation("loop", "loop", 10, 20.0f) +
                                                 redAnimation("once", "once", 4, 20.0f)));
        // Registered before the animation is started, so the start is the first event in the list.
        sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(events, &SpriteEvents::event));
        // Markers have a time in seconds and an ID. Both lie within the 0.5 s of the animation, so
        // each can be passed once per round.
        sprite->getAnimation("loop")->addMarker(0.02f, 7);
        sprite->getAnimation("loop")->addMarker(0.3f, 9);

        ASSERT_TRUE(sprite->playAnimation("loop", 0.0f));
        sprite->update(0.1f);  // passes the marker at 0.02
        sprite->update(0.1f);  // nothing to report
        sprite->update(0.15f); // passes the marker at 0.3
        // 0.35 + 0.2 = 0.55 wraps to 0.05. The end and the marker at 0.02 are both passed, but one
        // update makes one event here, and the marker is the one told.
        sprite->update(0.2f);  // wraps past the end and the marker at 0.02 in one step
        sprite->update(0.1f);  // nothing
        // Five updates give three events after the start: an update with nothing to report does
        // not call the sprite's callback at all.
        EXPECT_EQ(events.types, (std::vector<int>{1, 32, 32, 32}));
        EXPECT_EQ(events.markers, (std::vector<int>{-1, 7, 9, 7}));

        events = SpriteEvents();
        EXPECT_FALSE(sprite->playAnimation("missing"));
        EXPECT_EQ(sprite->getCurrentAnimation()->getName(), "loop") << "an unknown name changes nothing";
        // The mode and loop count given here replace those from the file, which were play once and
        // -1.
        ASSERT_TRUE(sprite->playAnimation("once", 0.1f, APM_PingPong, 2));
        EXPECT_EQ(sprite->getCurrentAnimation()->getPlaybackMode(), APM_PingPong);
        EXPECT_EQ(sprite->getCurrentAnimation()->getLoopsRemaining(), 2);
        // "once" has 4 frames at 20 fps, so 0.2 s. 0.1 + 0.15 = 0.25 passes the end, and with the
        // mode replaced that is a turn, 8, and not the 4 of play once.
        sprite->update(0.15f);
        EXPECT_EQ(events.types, (std::vector<int>{1, 8}));
        EXPECT_EQ(events.animations.back(), "once");

        sprite->removeEventCallback();
        // Longer than the whole animation, so there would be something to report if the callback
        // were still attached.
        sprite->update(0.5f);
        EXPECT_EQ(events.types.size(), 2u);
    }

    TEST_F(SpriteTest, ACodeMadeSpriteLoopsEveryUpdateAndTheFirstAnimationAddedStaysCurrent)
    {
        const SharedPtr<Texture> texture = Kelvane::TextureManager::getManager()->getTexture(atlas.red);
        // Makes a sprite from a texture alone, without a file. The one animation it gets is named
        // "still" and is current from the start.
        Sprite sprite("made", texture, Vector2(3.0f, 4.0f), Vector2(10.0f, 20.0f), 0.5f, "still", 2);
        EXPECT_EQ(sprite.getCurrentSize(), Vector2(10.0f, 20.0f));
        EXPECT_EQ(sprite.getLayer(), 2);
        const SharedPtr<SpriteAnimation> still = sprite.getCurrentAnimation();
        // With no length, any step reaches the end at once, which is why each update below reports
        // a loop.
        EXPECT_EQ(still->getDuration(), 0.0f);
        EXPECT_EQ(still->getPlaybackMode(), APM_Loop);
        sprite.setEventCallback(Kelvane::CreateMemberCallbackPtr(events, &SpriteEvents::event));
        sprite.playAnimation("still");
        sprite.update(0.1f);
        sprite.update(0.1f);
        EXPECT_EQ(events.types, (std::vector<int>{1, 8, 8}));

        Sprite empty("empty", Vector2(), 0.0f, Vector2(1.0f, 1.0f), 0);
        // The first animation added to a sprite without one becomes current; adding "second" does
        // not take its place.
        empty.addAnimation(SharedPtr<SpriteAnimation>(new SpriteAnimation("first", texture, Vector2(1.0f, 1.0f))));
        empty.addAnimation(SharedPtr<SpriteAnimation>(new SpriteAnimation("second", texture, Vector2(1.0f, 1.0f))));
        EXPECT_EQ(empty.getCurrentAnimation()->getName(), "first");
        EXPECT_TRUE(empty.setAnimation("second"));
        EXPECT_EQ(empty.getCurrentAnimation()->getName(), "second");
        EXPECT_FALSE(empty.getCurrentAnimation()->isPlaying()) << "set, not started";
    }

    TEST_F(SpriteTest, QueuedQuadTakesTheTintedColourAndAnEmptyAnimationDrawsNothingVisible)
    {
        std::unique_ptr<Sprite> sprite =
            load(spriteFile("tint.sprite", "<Animation name=\"a\" playbackMode=\"loop\" fps=\"1\" loopCount=\"0\""
                                           " atlas=\"" + atlas.listPath + "\" textureBasePath=\"\"><Frame name=\"" +
                                               atlas.green + "\" color=\"255 128 0\"/></Animation>"));
        // The tint multiplies the frame's colour channel by channel, with 255 as one: 255 x 128 /
        // 255 = 128, 128 and 0 stay as they are under 255, and the full alpha becomes 128.
        sprite->setColor(Color(128, 255, 255, 128));
        sprite->setLocalPosition2D(Vector2(50.0f, 60.0f));
        SpriteBatch batch;
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        sprite->draw(&batch);
        // The queue is read after draw and before flush, while the action is still in it.
        ASSERT_EQ(batch.getLayers().at(0).size(), 1u);
        const SpriteBatch::DrawAction* action = batch.getLayers().at(0)[0];
        // Guards the access to vertices[1] below.
        ASSERT_GE(action->vertices.size(), 4u);
        EXPECT_EQ(action->vertices[1].color, Color(128, 128, 0, 128));
        batch.flush();

        // An atlas that does not load leaves its animation without frames; it still counts as loaded.
        events = SpriteEvents();
        std::unique_ptr<Sprite> frameless =
            load(spriteFile("frameless.sprite", "<Animation name=\"a\" playbackMode=\"loop\" fps=\"1\" loopCount=\"0\""
                                                " atlas=\"" + dir.file("missing.imagelist") +
                                                    "\" textureBasePath=\"\"><Frame name=\"x\"/></Animation>"));
        // The result tells that loading has ended, not that there is something to show; that has
        // to be seen from the empty frame list.
        EXPECT_EQ(events.loadedResults, std::vector<int>{1});
        ASSERT_TRUE(frameless->getCurrentAnimation());
        EXPECT_TRUE(frameless->getCurrentAnimation()->getFrames().empty());
        frameless->setLocalPosition2D(Vector2(7.0f, 8.0f));
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        frameless->draw(&batch);
        // Drawing without frames still queues an action, with texture 0.
        const SpriteBatch::DrawAction* empty = batch.getLayers().at(0)[0];
        EXPECT_EQ(empty->texture, 0u);
        // With all corners on the sprite's position the quad has no area, so it covers no pixels.
        for (const Kelvane::PositionTextureColorVert& vertex : empty->vertices)
        {
            EXPECT_FLOAT_EQ(vertex.x, 7.0f);
            EXPECT_FLOAT_EQ(vertex.y, 8.0f);
        }
        batch.flush();
    }

    TEST_F(SpriteTest, DrawnFramesShowTheirImageAtTheirOffsetOnTheHeadlessContext)
    {
        std::unique_ptr<Sprite> sprite = load(spriteFile(
            "draw.sprite", "<Animation name=\"a\" playbackMode=\"loop\" fps=\"10\" loopCount=\"0\" atlas=\"" +
                               atlas.listPath + "\" textureBasePath=\"\"><Frame name=\"" + atlas.red +
                               "\"/><Frame name=\"" + atlas.green + "\" offset=\"-2 -2\"/></Animation>"));
        sprite->setLocalPosition2D(Vector2(100.0f, 200.0f));
        // Makes one texel 10 points wide, so the 4 x 4 images become 40 x 40 and the samples can
        // stay clear of the edges.
        sprite->setLocalScale2D(Vector2(10.0f, 10.0f));
        sprite->playAnimation("a");

        // As a screen draws: alpha blending, the screen projection in points.
        Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        sprite->draw(&batch);
        batch.flush();
        // The red frame: 40 x 40 centred on (100, 200) + 10 x the atlas offset (1, 2).
        // (Sampled at texel centres: the atlas's neighbouring image bleeds into its edge texels.)
        EXPECT_EQ(pixelAt(115, 225), Color(255, 0, 0, 255));
        EXPECT_EQ(pixelAt(95, 205), Color(255, 0, 0, 255));
        EXPECT_EQ(pixelAt(124, 234), Color(255, 0, 0, 255));
        EXPECT_EQ(pixelAt(88, 220), Color(0, 0, 0, 0));
        EXPECT_EQ(pixelAt(110, 243), Color(0, 0, 0, 0));

        // Wipes the red frame, so that what is sampled next can only come from the second draw.
        clear(Color(0, 0, 0, 0));
        // One frame at 10 fps, enough to move from the red to the green frame.
        sprite->update(0.1f);
        ASSERT_EQ(sprite->getCurrentAnimation()->getCurrentFrame(), 1);
        batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
        sprite->draw(&batch);
        batch.flush();
        // The green frame: centred on (100, 200) + 10 x (-2, -2).
        EXPECT_EQ(pixelAt(80, 180), Color(0, 255, 0, 255));
        EXPECT_EQ(pixelAt(65, 165), Color(0, 255, 0, 255));
        EXPECT_EQ(pixelAt(57, 180), Color(0, 0, 0, 0));
        EXPECT_EQ(pixelAt(110, 220), Color(0, 0, 0, 0));
        // Blending is state of the GL context and not of the batch, so it is switched off again
        // here.
        Kelvane::GraphicsGL::setBlending(false);
    }

    TEST_F(SpriteTest, BrokenSpriteFilesFinishTheirLoadWithALine)
    {
        const struct
        {
            const char* name;
            // Held as a string because several of the texts are put together from the atlas path
            // or by redAnimation.
            std::string text;
        } cases[] = {
            {"truncated", "<Sprite><Animation name=\"a\" playbackMode=\"loop\" fps=\"1\" loop"},
            {"wrong root", "<Sprites/>"},
            {"lacks fps", "<Sprite><Animation name=\"a\" playbackMode=\"loop\" loopCount=\"0\" atlas=\"" +
                              atlas.listPath + "\" textureBasePath=\"\"/></Sprite>"},
            {"no atlas or texture", "<Sprite><Animation name=\"a\" playbackMode=\"loop\" fps=\"1\" loopCount=\"0\""
                                    " textureBasePath=\"\"/></Sprite>"},
            {"fps not a number", "<Sprite>" + redAnimation("a", "loop", 1, NAN) + "</Sprite>"},
            {"fps enormous", "<Sprite>" + redAnimation("a", "loop", 1, 1e30f) + "</Sprite>"},
            {"fps zero", "<Sprite>" + redAnimation("a", "loop", 1, 0.0f) + "</Sprite>"},
        };
        int index = 0;
        for (const auto& c : cases)
        {
            // A new file name for each case also lets the log line be tied to the file that caused
            // it.
            const std::string path = dir.write("broken" + std::to_string(index++) + ".sprite", c.text);
            events = SpriteEvents();
            testing::internal::CaptureStderr();
            // Stdout is captured as well but thrown away below; only stderr is searched for the
            // file's path.
            testing::internal::CaptureStdout();
            std::unique_ptr<Sprite> sprite = load(path);
            testing::internal::GetCapturedStdout();
            const std::string log = testing::internal::GetCapturedStderr();
            // A broken file still finishes with 1, so that code waiting for the sprite is called.
            // The failure shows in the log line and in the empty list of animations.
            EXPECT_EQ(events.loadedResults, std::vector<int>{1}) << c.name;
            EXPECT_NE(log.find(path), std::string::npos) << c.name << ": " << log;
            // A sprite with a refused animation has none at all, rather than one with a frame rate
            // its clock could not use.
            EXPECT_TRUE(sprite->getAnimations().empty()) << c.name;
        }

        events = SpriteEvents();
        testing::internal::CaptureStderr();
        // Here there is no file to read, and the outcome is the same as for a broken one: one
        // callback, no animations and a line that names the file.
        std::unique_ptr<Sprite> missing = load(dir.file("nowhere.sprite"));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(events.loadedResults, std::vector<int>{1}) << "a file that cannot be read still finishes";
        EXPECT_TRUE(missing->getAnimations().empty());
        EXPECT_NE(log.find("nowhere.sprite"), std::string::npos);
    }
}
