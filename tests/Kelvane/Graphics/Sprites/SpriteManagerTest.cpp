// Sprite cores shared through the sprite manager: collections written by the writer, sprite files, instances
// and the sequence clock.
#include <Kelvane/Graphics/Sprites/SpriteManager.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/SpriteCollectionWriter.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include "SpriteFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::SpriteAnimationSequence;
using Kelvane::SpriteCollectionWriter;
using Kelvane::SpriteInstance;
using Kelvane::SpriteManager;
using Kelvane::Vector2;
using Writer = Kelvane::SpriteCollectionWriter;

namespace
{
    // Collects what the manager's and the instances' callbacks report, in order of arrival, so a
    // test can compare a whole run with one expected vector. A test that reuses it clears the
    // vectors between its parts.
    struct ManagerAnswers
    {
        std::vector<int> collectionResults;
        std::vector<int> spriteResults;
        // Filled together with instanceMarkers, one entry in each per event, so the same index in
        // both describes the same event.
        std::vector<int> instanceEvents;
        std::vector<int> instanceMarkers;

        // The callback hands over an untyped pointer. The cast holds only when this method is
        // registered for collection loads, as loadCollection does.
        void collection(void* params)
        {
            collectionResults.push_back(static_cast<Kelvane::SpriteCollectionLoadedCallbackParameters*>(params)->result);
        }
        void sprite(void* params)
        {
            spriteResults.push_back(static_cast<Kelvane::SpriteCoreLoadedCallbackParameters*>(params)->result);
        }
        // Events without a marker arrive with markerID -1, so playing, pausing and resuming leave
        // -1 beside their event type.
        void event(void* params)
        {
            auto* record = static_cast<Kelvane::SpriteInstanceCallbackParameters*>(params);
            instanceEvents.push_back(record->eventType);
            instanceMarkers.push_back(record->markerID);
        }
    };

    // Writes a small atlas of a red and a green image for each test and offers builders for
    // collections that use it. The tests then go through the shared SpriteManager.
    class SpriteManagerTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            // Warnings must still get through: the test of damaged collections looks for the
            // file's path in the captured log.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            atlas = PondleTest::writeRedGreenAtlas(dir);
        }
        void TearDown() override
        {
            // The severity is a static of the logger, so it would carry over into later tests of
            // the same process if it were not set back.
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            PondleTest::GLTestFixture::TearDown();
        }

        // Offset, scale, angle, colour and anything else not set here keep the defaults of
        // Writer::Frame.
        Writer::Frame frame(const std::string& texture, uint32_t count)
        {
            Writer::Frame f;
            f.textureName = texture;
            f.count = count;
            return f;
        }

        // The mode is the stored number: 0 plays once, 1 loops, 2 goes back and forth. A loop
        // count of 0xFFFF is read back as -1, endless.
        Writer::Sequence sequence(const std::string& name, uint16_t mode, uint16_t loops, float fps,
                                  const std::vector<Writer::Frame>& frames)
        {
            Writer::Sequence s;
            s.name = name;
            s.atlas = atlas.listPath;
            s.fps = fps;
            s.loopCount = loops;
            s.playbackMode = mode;
            s.frames = frames;
            return s;
        }

        // Root group `root` with children b (sprite s) and c (sprite t); b has a child d (sprite u).
        Writer::Group tree(const std::string& root)
        {
            // With the atlas image's own offset (1, 2) and size 4 x 4, this frame should load with
            // offset (1.5, 2) and size 8 x 4.
            Writer::Frame red = frame(atlas.red, 3);
            red.offset = Vector2(0.5f, 0.0f);
            red.scale = Vector2(2.0f, 1.0f);
            red.angle = 0.25f;
            red.color = Color(10, 20, 30, 40);
            // The order of the sequences matters, since the damaged-file test changes
            // sequences[1], "bounce", by index. "run" has 3 + 0 + 1 = 4 entries and the other
            // three have 4 each, so at 10 fps all of them last 0.4 s.
            Writer::Sprite s{"s", {sequence("run", 1, 0xFFFF, 10.0f, {red, frame(atlas.green, 0), frame("", 1)}),
                                   sequence("bounce", 2, 0, 10.0f, {frame(atlas.red, 2), frame(atlas.green, 2)}),
                                   sequence("loopOnce", 1, 0, 10.0f, {frame(atlas.red, 4)}),
                                   sequence("once", 0, 0, 10.0f, {frame(atlas.green, 4)})}};
            Writer::Sprite t{"t", {sequence("still", 0, 0, 1.0f, {frame(atlas.green, 1)})}};
            Writer::Sprite u{"u", {sequence("still", 0, 0, 1.0f, {frame(atlas.red, 1)})}};
            // A group holds its name, its sprites and its child groups by value, so the innermost
            // group has to be complete before it is put into its parent.
            Writer::Group d{"d", {u}, {}};
            Writer::Group b{"b", {s}, {d}};
            Writer::Group c{"c", {t}, {}};
            return Writer::Group{root, {}, {b, c}};
        }

        // The tests read the result right after this call, so they count on the callback having
        // run by the time it returns.
        void loadCollection(const std::string& path)
        {
            SpriteManager::getInstancePtr()->loadSpriteCollection(
                path, Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::collection));
        }

        // Passes an empty callback, so fetching an instance this way adds nothing to
        // spriteResults.
        SharedPtr<SpriteInstance> instance(const std::string& path)
        {
            return SpriteManager::getInstancePtr()->getSpriteInstance(path, Kelvane::SharedPtr<Kelvane::Callback>());
        }

        PondleTest::TempDir dir;
        PondleTest::RedGreenAtlas atlas;
        ManagerAnswers answers;
    };

    TEST_F(SpriteManagerTest, CollectionPathsFollowTheGroupTreeAndInstancesShareTheFrames)
    {
        // The root name leads every sprite path of the tree. Each test uses its own root, so cores
        // left in the manager by one cannot be mistaken for those of another.
        const std::string path = dir.write("tree.sprites", SpriteCollectionWriter::write(tree("treeA")));
        loadCollection(path);
        EXPECT_EQ(answers.collectionResults, std::vector<int>{1});
        const auto& sprites = SpriteManager::getInstancePtr()->getSprites();
        // A path is the group names from the root down, then the sprite's name: u lies in d, which
        // lies in b, hence treeA/b/d/u.
        for (const char* expected : {"treeA/b/s", "treeA/c/t", "treeA/b/d/u"})
        {
            // Stops the test if the path is absent, because at() below would throw.
            ASSERT_EQ(sprites.count(expected), 1u) << expected;
            EXPECT_TRUE(sprites.at(expected).loaded);
            // Cores that come from a collection have a positive ID; one loaded from a sprite file
            // of its own has -1.
            EXPECT_GT(sprites.at(expected).collectionID, 0);
            EXPECT_EQ(sprites.at(expected).core.getFileName(), expected);
        }

        SharedPtr<SpriteInstance> one = instance("treeA/b/s");
        SharedPtr<SpriteInstance> two = instance("treeA/b/s");
        const SpriteAnimationSequence* run = one->getCore().getAnimation("run");
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->getSharedFrames().get(), two->getCore().getAnimation("run")->getSharedFrames().get())
            << "copies share their frames";
        EXPECT_EQ(run->getSharedFrames()->mFrames.size(), 3u) << "a count of 0 is stored";
        EXPECT_EQ(run->getLength(), 4u) << "count 3 fills three entries, count 0 none";
        // Each entry is an index into mFrames. Frame 0 fills three entries, frame 1 with count 0
        // fills none, and the blank frame 2 fills one.
        EXPECT_EQ(run->getFrameSequence(), (std::vector<uint64_t>{0, 0, 0, 2}));
        // 4 entries / 10 fps = 0.4 s; the stored frame with count 0 adds no time.
        EXPECT_FLOAT_EQ(run->getDuration(), 0.4f);
        EXPECT_EQ(run->getPlaybackMode(), Kelvane::APM_Loop);
        EXPECT_EQ(run->getLoopCount(), -1);

        // getFrame takes a position in the sequence, not an index into mFrames: entry 1 is still
        // the red frame, and entry 3 below is stored frame 2.
        const SpriteAnimationSequence::AnimationFrame& red = run->getFrame(1);
        EXPECT_EQ(red.texture->getFileName(), atlas.red);
        EXPECT_EQ(red.offset, Vector2(1.5f, 2.0f)) << "stored offset plus the atlas image's";
        EXPECT_EQ(red.size, Vector2(8.0f, 4.0f)) << "stored scale times the image's size";
        EXPECT_FLOAT_EQ(red.angle, 0.25f);
        EXPECT_EQ(red.color, Color(10, 20, 30, 40));
        // A frame with an empty texture name is a pause in the animation: no texture, unit size
        // and a fully transparent colour.
        const SpriteAnimationSequence::AnimationFrame& blank = run->getFrame(3);
        EXPECT_FALSE(blank.texture);
        EXPECT_EQ(blank.size, Vector2(1.0f, 1.0f));
        EXPECT_EQ(blank.color, Color(0, 0, 0, 0));

        // Each instance keeps its own clock and colour.
        ASSERT_TRUE(one->playAnimation("run", 0.0f));
        one->setColor(Color::Red);
        // 0.35 x 10 = 3.5, cut down to entry 3, the last of the four.
        one->update(0.35f);
        EXPECT_EQ(one->getCurrentFrame(), 3) << "10 fps at 0.35 s";
        EXPECT_EQ(two->getCurrentSequence(), nullptr);
        EXPECT_EQ(two->getColor(), Color::White);
        // An unknown name is refused and leaves the instance without a current sequence, as it
        // was.
        EXPECT_FALSE(two->playAnimation("missing", 0.0f));
        EXPECT_EQ(two->getCurrentSequence(), nullptr);
    }

    TEST_F(SpriteManagerTest, ACollectionIsReadOnceAndUnloadingRemovesExactlyItsCores)
    {
        const std::string first = dir.write("first.sprites", SpriteCollectionWriter::write(tree("unloadA")));
        const std::string second = dir.write("second.sprites", SpriteCollectionWriter::write(tree("unloadB")));
        loadCollection(first);
        loadCollection(second);
        // The file is spoilt after its first load. Reading it again would give a 0, so the third 1
        // shows that the answer came from what the manager already holds.
        dir.write("first.sprites", "not a collection any more");
        loadCollection(first);
        EXPECT_EQ(answers.collectionResults, (std::vector<int>{1, 1, 1})) << "the second request is answered at once";

        // Fetched before the unload, because afterwards the manager has no core under this path to
        // make an instance from.
        SharedPtr<SpriteInstance> kept = instance("unloadA/c/t");
        // A collection is unloaded by the path it was loaded from, not by the name of its root
        // group.
        SpriteManager::getInstancePtr()->unloadSpriteCollection(first);
        const auto& sprites = SpriteManager::getInstancePtr()->getSprites();
        EXPECT_EQ(sprites.count("unloadA/b/s"), 0u);
        EXPECT_EQ(sprites.count("unloadA/c/t"), 0u);
        EXPECT_EQ(sprites.count("unloadB/b/s"), 1u);
        EXPECT_EQ(sprites.count("unloadB/b/d/u"), 1u);

        // The instance handed out before keeps working on its own copy.
        ASSERT_TRUE(kept->playAnimation("still", 0.0f));
        Kelvane::SpriteBatch batch;
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        kept->draw(&batch);
        // Looked at between draw and flush, while the quad is still queued.
        EXPECT_EQ(batch.getLayers().at(0).size(), 1u);
        batch.flush();
        SpriteManager::getInstancePtr()->unloadSpriteCollection(second);
    }

    TEST_F(SpriteManagerTest, SequenceClocksLoopBounceAndFinishByTheirBudget)
    {
        const std::string path = dir.write("clock.sprites", SpriteCollectionWriter::write(tree("clockA")));
        loadCollection(path);
        SharedPtr<SpriteInstance> sprite = instance("clockA/b/s");
        // Set before playAnimation, so that the start itself is heard as event 1.
        sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::event));

        // Ping-pong with budget 0 (4 entries at 10 fps): forward, bounce at the end, finish at the start.
        ASSERT_TRUE(sprite->playAnimation("bounce", 0.0f));
        sprite->update(0.25f);
        // 0.25 + 0.2 = 0.45 s lies past the 0.4 s length. The turn reports 8 and does not use up
        // the sequence, although its loop budget is 0.
        sprite->update(0.2f); // past the end: turns
        EXPECT_EQ(sprite->getDirection(), -1);
        sprite->update(0.2f);
        sprite->update(0.2f); // back past the start: finished
        sprite->update(0.1f);
        // In order: 1 for the start, 0 for an update with nothing to tell, 8 for the turn, 0
        // again, then 16 for the finish and 16 once more for the update after it.
        EXPECT_EQ(answers.instanceEvents, (std::vector<int>{1, 0, 8, 0, 16, 16}))
            << "every update is heard, a finished sequence keeps reporting it";
        // Compared exactly: the finished clock is held at 0 and does not keep the overshoot.
        EXPECT_EQ(sprite->getCurrentTime(), 0.0f);

        // A new sequence keeps the instance's direction: the next parts start on fresh instances.
        // A loop with budget 0 finishes at its end; a play-once sequence reports it once.
        answers.instanceEvents.clear();
        sprite = instance("clockA/b/s");
        sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::event));
        // Starts 0.05 s before the end, so the first update of 0.1 s already runs past it.
        ASSERT_TRUE(sprite->playAnimation("loopOnce", 0.35f));
        sprite->update(0.1f);
        sprite->update(0.1f);
        ASSERT_TRUE(sprite->playAnimation("once", 0.35f));
        sprite->update(0.1f);
        sprite->update(0.1f);
        // The loop that has used up its budget answers 16 on both updates, while the play-once
        // sequence answers 16 and then 0.
        EXPECT_EQ(answers.instanceEvents, (std::vector<int>{1, 16, 16, 1, 16, 0}));
        EXPECT_EQ(sprite->getCurrentFrame(), 3);

        // An endless loop wraps and passes markers after the wrap; pausing and resuming report once each.
        answers.instanceEvents.clear();
        answers.instanceMarkers.clear();
        sprite = instance("clockA/b/s");
        sprite->setEventCallback(Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::event));
        ASSERT_TRUE(sprite->playAnimation("run", 0.0f));
        sprite->getCurrentSequence()->addMarker(0.05f, 3);
        sprite->getCurrentSequence()->addMarker(0.1f, 4);
        // The markers are added while the sequence is already playing, so the next one to look for
        // is set again from time 0 before the first update.
        sprite->getCurrentSequence()->resetNextMarker(0.0f);
        sprite->update(0.15f); // both markers in one update
        // 0.15 + 0.3 = 0.45, less the length of 0.4, is 0.05. The wrap adds no event 8 of its own
        // here; the marker's 32 is all that is heard.
        sprite->update(0.3f);  // wraps to 0.05: the first marker again
        sprite->pauseCurrentAnimation();
        sprite->pauseCurrentAnimation();
        sprite->update(0.1f); // paused: silent
        sprite->playCurrentAnimation();
        // Two pauses in a row give one 2, the update while paused gives nothing, and resuming
        // gives 1, the same event as starting.
        EXPECT_EQ(answers.instanceEvents, (std::vector<int>{1, 32, 32, 32, 2, 1}));
        EXPECT_EQ(answers.instanceMarkers, (std::vector<int>{-1, 3, 4, 3, -1, -1}));
    }

    TEST_F(SpriteManagerTest, InstancesOfASpriteFileShareOneCore)
    {
        // The file leaves textureBasePath empty because the frame names are already the full names
        // of the atlas images.
        const std::string path =
            dir.write("core.sprite", "<Sprite><Animation name=\"a\" playbackMode=\"loop\" fps=\"10\" loopCount=\"2\""
                                     " atlas=\"" + atlas.listPath + "\" textureBasePath=\"\"><Frame name=\"" +
                                         atlas.red + "\" repeat=\"1\"/><Frame name=\"" + atlas.green +
                                         "\"/></Animation></Sprite>");
        SpriteManager* manager = SpriteManager::getInstancePtr();
        SharedPtr<SpriteInstance> one =
            manager->getSpriteInstance(path, Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::sprite));
        SharedPtr<SpriteInstance> two =
            manager->getSpriteInstance(path, Kelvane::CreateMemberCallbackPtr(answers, &ManagerAnswers::sprite));
        EXPECT_EQ(answers.spriteResults, (std::vector<int>{1, 1})) << "loaded once, then answered at once";
        // A sprite file's core is kept under the file's path.
        EXPECT_EQ(manager->getSprites().at(path).collectionID, -1);
        const SpriteAnimationSequence* a = one->getCore().getAnimation("a");
        ASSERT_NE(a, nullptr);
        // repeat counts the extra showings: repeat 1 gives red two entries, and green without the
        // attribute gets one.
        EXPECT_EQ(a->getFrameSequence(), (std::vector<uint64_t>{0, 0, 1}));
        EXPECT_EQ(a->getLoopsRemaining(), 2);
        EXPECT_EQ(a->getSharedFrames().get(), two->getCore().getAnimation("a")->getSharedFrames().get());
    }

    TEST_F(SpriteManagerTest, DamagedCollectionsAreRefusedWithALineAndEnterNothing)
    {
        const std::string good = SpriteCollectionWriter::write(tree("damaged"));
        std::string badMagic = good;
        // The magic stands at the start of the file, so changing the first byte is enough to spoil
        // it.
        badMagic[0] = 0x01;
        std::vector<std::pair<std::string, std::string>> cases = {
            {"wrong magic", badMagic},
            {"version 2", SpriteCollectionWriter::write(tree("damaged"), 2)},
            {"header only", good.substr(0, 10)},
            {"trailing byte", good + std::string(1, '\0')},
        };
        // These files are well formed and differ from the good one in a single number, so only a
        // check of the frame rate itself can refuse them.
        for (float fps : {std::nanf(""), 1e30f, 0.0f, -10.0f})
        {
            Writer::Group badRate = tree("damaged");
            // This is "bounce" of b/s. The sequence before it is valid, so the refusal must also
            // drop what was already read.
            badRate.children[0].sprites[0].sequences[1].fps = fps;
            cases.push_back({"frame rate " + std::to_string(fps), SpriteCollectionWriter::write(badRate)});
        }
        // The cast gives the braced list one element type, which the loop needs. Each cut has to
        // be shorter than the file, since substr with a larger count would return the whole good
        // collection.
        for (size_t cut : {20u, 40u, 80u, 120u, 200u, static_cast<unsigned>(good.size() - 1)})
            cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});

        int index = 0;
        for (const auto& c : cases)
        {
            // Each case gets a path of its own, so no earlier answer can stand in for it and the
            // log line can be matched to it.
            const std::string path = dir.write("damaged" + std::to_string(index++) + ".sprites", c.second);
            answers.collectionResults.clear();
            // Only one capture of stderr can be open at a time, so it is closed below before the
            // next case begins.
            testing::internal::CaptureStderr();
            loadCollection(path);
            const std::string log = testing::internal::GetCapturedStderr();
            // 0 means that the file was read but refused; a file that is not there gives 3, as
            // checked at the end.
            EXPECT_EQ(answers.collectionResults, std::vector<int>{0}) << c.first;
            EXPECT_NE(log.find(path), std::string::npos) << c.first << ": " << log;
            // The cases share the root "damaged", so a core left behind by one of them would also
            // show up in those that follow.
            EXPECT_EQ(SpriteManager::getInstancePtr()->getSprites().count("damaged/b/s"), 0u) << c.first;
            for (const auto& collection : SpriteManager::getInstancePtr()->getCollections())
                EXPECT_NE(collection.name, path) << c.first;
        }

        answers.collectionResults.clear();
        loadCollection(dir.file("absent.sprites"));
        EXPECT_EQ(answers.collectionResults, std::vector<int>{3});
    }
}
