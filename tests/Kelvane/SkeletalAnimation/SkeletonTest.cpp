// Skeletons built from skeleton files made here: bones and sprites from a sprite collection, animations from the
// XML and the binary form, poses, layers, screen space, drawing on the headless context, broken files.
#include <Kelvane/SkeletalAnimation/Skeleton.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationWriter.h>
#include "GLTestFixture.h"
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/SpriteCollectionWriter.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/Animation/CurveCollectionWriter.h>
#include <Kelvane/Animation/LinearCurve.h>
#include "SpriteFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::AnimationManager;
using Kelvane::AnimationWriter;
using Kelvane::Bone;
using Kelvane::Color;
using Kelvane::SharedPtr;
using Kelvane::Skeleton;
using Kelvane::SpriteInstance;
using Kelvane::Vector2;

namespace
{
    const float kSkelPi = 3.14159265f;

    // Collects what the load callbacks hand over. Each call adds one entry to both vectors, so
    // index i of one belongs to index i of the other, and a failed load leaves a null skeleton
    // beside its result. The struct owns the skeletons it still holds when it goes out of scope.
    struct SkeletonLoads
    {
        std::vector<int> results;
        std::vector<Skeleton*> skeletons;

        void loaded(void* params)
        {
            // The callback gets an untyped pointer, so this cast is right only for a member
            // registered with a skeleton load. The result and the pointer are copied out, and the
            // record itself is not kept.
            auto* record = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(params);
            results.push_back(record->result);
            skeletons.push_back(record->skel);
        }
        ~SkeletonLoads()
        {
            // Null entries from failed loads are harmless to delete. A skeleton whose ownership
            // has passed elsewhere must be taken out of the vector first, or it would be deleted
            // twice.
            for (Skeleton* skeleton : skeletons)
                delete skeleton;
        }
    };

    // The colour checks use wide thresholds instead of exact values, so small rounding in blending
    // or sampling doesn't fail a test. Emptiness is judged by alpha alone and so needs a
    // background cleared to alpha 0.
    bool skelIsRed(const Color& c) { return c.r > 200 && c.g < 60 && c.a > 200; }
    bool skelIsGreen(const Color& c) { return c.g > 200 && c.r < 60 && c.a > 200; }
    bool skelIsEmpty(const Color& c) { return c.a == 0; }

    class SkeletonTest : public PondleTest::GLTestFixture
    {
    protected:
        // Builds the files from the bottom up, because each names the one before: the atlas, then
        // the sprites cut from it, the curves, and last the animations that refer to the curve
        // file. The skeleton file is left to each test, which picks the animation file it should
        // name.
        void SetUp() override
        {
            PondleTest::GLTestFixture::SetUp();
            // The severity is a static that outlives the test, so TearDown puts it back to 0.
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            static int skeletonCount = 0;
            // The counter gives each test in the process its own group, "pup1", "pup2" and so on.
            // The group starts the sprite paths, the curve names and the names of the files
            // written here, so data from one test can't be mistaken for that of another.
            group = "pup" + std::to_string(++skeletonCount);
            atlas = PondleTest::writeRedGreenAtlas(dir);

            // The sprites: a body (red, and green as "alt") and a head (green).
            using SW = Kelvane::SpriteCollectionWriter;
            SW::Frame red;
            red.textureName = atlas.red;
            SW::Frame green;
            green.textureName = atlas.green;
            // The body's two sequences differ in both name and colour, so a switch from one to the
            // other can be seen by name.
            SW::Sequence idle{"idle", atlas.listPath, 10.0f, 0xFFFF, 1, {red}};
            SW::Sequence alt{"alt", atlas.listPath, 10.0f, 0xFFFF, 1, {green}};
            SW::Sequence headIdle{"idle", atlas.listPath, 10.0f, 0xFFFF, 1, {green}};
            SW::Group spriteRoot{group, {SW::Sprite{"body", {idle, alt}}, SW::Sprite{"head", {headIdle}}}, {}};
            spriteCollection = dir.write(group + ".sprites", SW::write(spriteRoot));

            // The curves: the root slides 0 -> 20 in x over a second, the arm stands at x 6 and turns a quarter.
            curveHolder.push_back(linear({{0.0f, 0.0f}, {1.0f, 20.0f}}));
            curveHolder.push_back(linear({{0.0f, 6.0f}, {1.0f, 6.0f}}));
            curveHolder.push_back(linear({{0.0f, 0.0f}, {1.0f, kSkelPi / 2.0f}}));
            curveHolder.push_back(linear({{0.0f, 3.0f}, {1.0f, 3.0f}}));
            // The entries hold raw pointers to the curves, so curveHolder has to keep the curves
            // alive until the collection is written.
            std::vector<Kelvane::CurveCollectionWriter::NamedCurve> curves = {
                {group + "/wave/root/posX", curveHolder[0].get(), 0},
                {group + "/wave/arm/posX", curveHolder[1].get(), 0},
                {group + "/wave/arm/angle", curveHolder[2].get(), 0},
                {group + "/rest/root/posX", curveHolder[3].get(), 0},
            };
            animations.curveCollection = dir.write(group + ".curves", Kelvane::CurveCollectionWriter::writeV1(curves));

            AnimationWriter::AnimationRecord wave;
            wave.name = "wave";
            wave.fps = 30.0f;
            wave.forceFPS = false;
            AnimationWriter::NodeTrack root;
            root.bone = "root";
            // The prefix, a slash and the curve's short name together give the name used in the
            // collection: "pup1/wave/root" with "posX" is "pup1/wave/root/posX". A change on one
            // side must be made on the other too.
            root.prefix = group + "/wave/root";
            // Only x gets a curve. The skeleton file places the root at y 20, so a pose with y 0
            // shows that a track replaces the file's position on the axes it doesn't name as well.
            root.curves[Kelvane::NodeAnimationTrack::CS_PositionX] = "posX";
            AnimationWriter::NodeTrack arm;
            arm.bone = "arm";
            arm.prefix = group + "/wave/arm";
            arm.curves[Kelvane::NodeAnimationTrack::CS_PositionX] = "posX";
            arm.curves[Kelvane::NodeAnimationTrack::CS_AngleZ] = "angle";
            wave.nodeTracks = {root, arm};
            AnimationWriter::SpriteTrack body;
            body.sprite = "body";
            // The first number of each event is its time in the animation. Updates of 0.5 and then
            // 0.3 seconds reach 0.8, so "idle" is current after the first and "alt" after the
            // second, which passes 0.75.
            body.events = {{0.0f, 0.0f, "idle", true, false}, {0.75f, 0.0f, "alt", false, false}};
            wave.spriteTracks = {body};
            AnimationWriter::AnimationRecord rest;
            rest.name = "rest";
            rest.fps = 30.0f;
            rest.forceFPS = false;
            AnimationWriter::NodeTrack still;
            still.bone = "root";
            still.prefix = group + "/rest/root";
            still.curves[Kelvane::NodeAnimationTrack::CS_PositionX] = "posX";
            rest.nodeTracks = {still};
            // Both forms are written from the same records, which is why one set of expected
            // values can serve the XML and the binary file.
            animations.animations = {wave, rest};
            xmlAnimations = dir.write(group + ".ani", AnimationWriter::writeXml(animations));
            binaryAnimations = dir.write(group + ".anibin", AnimationWriter::writeBinary(animations));
        }
        void TearDown() override
        {
            // The log severity and the blending state are global, so they are reset here before
            // the base fixture goes down; otherwise the next test would start with them.
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            Kelvane::GraphicsGL::setBlending(false);
            PondleTest::GLTestFixture::TearDown();
        }

        // Makes a curve from pairs of time and value. The tangents are computed once all keys are
        // in, since they depend on the neighbouring keys, and the returned pointer takes over the
        // new curve.
        static SharedPtr<Kelvane::Curve> linear(const std::vector<std::pair<float, float>>& keys)
        {
            auto* curve = new Kelvane::LinearCurve();
            for (const auto& key : keys)
                curve->addCurveKey(Kelvane::CurveKey(key.first, key.second));
            curve->computeTangents();
            return SharedPtr<Kelvane::Curve>(curve);
        }

        // A skeleton file of two bones and two sprites (and a third sprite named like a bone) naming `animationPath`.
        std::string skeletonFile(const std::string& name, const std::string& animationPath)
        {
            // The odd attributes are deliberate test input: a position with one number, an angle
            // given in both degrees and radians, a layer that is no number, and an unknown element
            // between the bones. The name written here is the group, so a skeleton called anything
            // else has taken its name from the load.
            return dir.write(name, "<Skeleton name=\"" + group + "\" spriteCollection=\"" + spriteCollection +
                                       "\" animations=\"" + animationPath +
                                       "\">"
                                       "<!-- comments and other elements are passed over -->"
                                       "<Bone name=\"root\" localPos=\"10 20\">"
                                       "<Sprite name=\"body\" relativePath=\"" + group + "/body\" localLayer=\"-2\"/>"
                                       "<Other/>"
                                       "<Bone name=\"arm\" localPos=\"30\" localAngleDeg=\"90\" localAngleRad=\"3\">"
                                       "<Sprite name=\"head\" relativePath=\"" + group +
                                       "/head\" localLayer=\"x\" localScale=\"2 2\"/>"
                                       "</Bone></Bone></Skeleton>");
        }

        std::unique_ptr<Skeleton> loadSkeleton(const std::string& path)
        {
            // The result is checked straight after the call, so this relies on the callback
            // running before the load function returns.
            SkeletonLoads loads;
            Skeleton::loadSkeletonWithCallback(path, Kelvane::CreateMemberCallbackPtr(loads, &SkeletonLoads::loaded),
                                               Vector2(100.0f, 150.0f), 0.0f, Vector2(5.0f, 5.0f), "puppet");
            // A fatal ASSERT can't be used in a function that returns a value, so a failure is
            // only noted here. The caller has to check the returned pointer before using it.
            EXPECT_EQ(loads.results, std::vector<int>{1});
            std::unique_ptr<Skeleton> skeleton(loads.skeletons.empty() ? nullptr : loads.skeletons[0]);
            // Ownership has moved to the unique_ptr. Without this the destructor of loads would
            // delete the skeleton that is being returned.
            loads.skeletons.clear();
            return skeleton;
        }

        PondleTest::TempDir dir;
        std::string group;
        PondleTest::RedGreenAtlas atlas;
        std::string spriteCollection;
        std::vector<SharedPtr<Kelvane::Curve>> curveHolder;
        // Kept as a member so that tests can write the same records again and damage the bytes, by
        // changing the version or cutting off the end.
        AnimationWriter::File animations;
        std::string xmlAnimations;
        std::string binaryAnimations;
    };

    TEST_F(SkeletonTest, TheFileBuildsBonesAndSpritesWithTheirTransformsAndLayers)
    {
        std::unique_ptr<Skeleton> skeleton = loadSkeleton(skeletonFile("build.skeleton", xmlAnimations));
        ASSERT_TRUE(skeleton);
        EXPECT_STREQ(skeleton->getName(), "puppet") << "renamed to the name the load was given";
        EXPECT_EQ(skeleton->getLocalPosition2D(), Vector2(100.0f, 150.0f));
        EXPECT_EQ(skeleton->getLocalScale2D(), Vector2(5.0f, 5.0f));
        // A load registers its callback in this static map, and a finished one must leave no entry
        // behind.
        EXPECT_TRUE(Skeleton::mCallbackMap.empty());

        Bone* root = skeleton->getBone("root");
        Bone* arm = skeleton->getBone("arm");
        ASSERT_TRUE(root && arm);
        // The skeleton is itself a node and takes ID 1, so the first bone gets 2.
        EXPECT_EQ(root->getID(), 2);
        EXPECT_EQ(root->getSkeleton(), skeleton.get());
        EXPECT_EQ(root->getParent(), skeleton.get());
        EXPECT_EQ(arm->getParent(), root);
        EXPECT_EQ(root->getFirstChild(), arm) << "children are put first: reverse document order";
        EXPECT_EQ(root->getLocalPosition2D(), Vector2(10.0f, 20.0f));
        EXPECT_EQ(arm->getLocalPosition2D(), Vector2(30.0f, 0.0f)) << "a missing number reads as 0";
        EXPECT_NEAR(arm->getLocalAngleZ(), 1.5707963f, 1e-6f) << "localAngleDeg wins over localAngleRad";

        SharedPtr<SpriteInstance> body = skeleton->getSprite("body");
        SharedPtr<SpriteInstance> head = skeleton->getSprite("head");
        ASSERT_TRUE(body && head);
        EXPECT_STREQ(head->getName(), "head");
        EXPECT_EQ(head->getParent(), arm);
        EXPECT_EQ(head->getLocalScale2D(), Vector2(2.0f, 2.0f));
        EXPECT_EQ(body->getLayer(), -2);
        EXPECT_EQ(head->getLayer(), 0) << "a localLayer without a number is 0";
        // A sprite's layer is its own local layer added to the skeleton's: 5 + -2 gives 3 for the
        // body, and 5 + 0 gives 5 for the head.
        skeleton->setLayer(5);
        EXPECT_EQ(body->getLayer(), 3);
        EXPECT_EQ(head->getLayer(), 5);
        // One lookup by name covers bones and sprites alike, and an unknown name gives null.
        EXPECT_EQ(skeleton->getNode("arm"), arm);
        EXPECT_EQ(skeleton->getNode("head"), head.get());
        EXPECT_EQ(skeleton->getNode("nobody"), nullptr);

        // The getter reports opaque black before any colour was set, yet the sprites stay white,
        // so that value can't be read as the colour in use.
        EXPECT_EQ(skeleton->getColor(), Color(0, 0, 0, 255));
        EXPECT_EQ(head->getColor(), Color::White) << "the skeleton's colour applies only once set";
        skeleton->setColor(Color(1, 2, 3, 4));
        EXPECT_EQ(head->getColor(), Color(1, 2, 3, 4));

        ASSERT_EQ(skeleton->mAnimationManager.mAnimations.size(), 2u);
        EXPECT_EQ(skeleton->mAnimationManager.mCurveCollectionName, animations.curveCollection);
    }

    TEST_F(SkeletonTest, XmlAndBinaryAnimationsPoseTheBonesAndStartTheSprites)
    {
        for (const std::string& animationPath : {xmlAnimations, binaryAnimations})
        {
            SCOPED_TRACE(animationPath);
            // A fresh skeleton for each form, so that no pose or running sequence from the XML
            // pass can satisfy the checks of the binary one.
            std::unique_ptr<Skeleton> skeleton = loadSkeleton(skeletonFile("pose.skeleton", animationPath));
            ASSERT_TRUE(skeleton);
            ASSERT_EQ(skeleton->mAnimationManager.mAnimations.count("wave"), 1u);
            Bone* root = skeleton->getBone("root");
            Bone* arm = skeleton->getBone("arm");
            SharedPtr<SpriteInstance> body = skeleton->getSprite("body");
            SharedPtr<SpriteInstance> head = skeleton->getSprite("head");

            skeleton->mAnimationManager.playAnimation("wave", Kelvane::APM_PlayOnce, 0);
            // Half way through the one-second curves the root has slid to 20 x 0.5 = 10 and the
            // arm has turned half of its quarter, pi / 4.
            skeleton->update(0.5f);
            EXPECT_NEAR(root->getLocalPosition().x, 10.0f, 1e-4f);
            EXPECT_NEAR(root->getLocalPosition().y, 0.0f, 1e-4f) << "an unnamed axis takes the constant curve";
            EXPECT_NEAR(arm->getLocalPosition().x, 6.0f, 1e-4f);
            EXPECT_NEAR(arm->getLocalAngleZ(), kSkelPi / 4.0f, 1e-4f);
            EXPECT_NEAR(arm->getLocalScale().x, 1.0f, 1e-6f);
            // World: the skeleton at (100, 150) scaled 5; the head hangs on the arm.
            EXPECT_NEAR(head->getWorldPosition().x, 100.0f + 5.0f * 16.0f, 1e-3f);
            EXPECT_NEAR(head->getWorldPosition().y, 150.0f, 1e-3f);
            EXPECT_NEAR(head->getWorldAngleZ(), kSkelPi / 4.0f, 1e-4f);
            ASSERT_NE(body->getCurrentSequence(), nullptr) << "the sprite track started the body";
            EXPECT_EQ(body->getCurrentSequence()->getName(), "idle");
            // No sprite track names the head, so it has no sequence at all, not even a default
            // one.
            EXPECT_EQ(head->getCurrentSequence(), nullptr);

            skeleton->update(0.3f);
            EXPECT_EQ(body->getCurrentSequence()->getName(), "alt");
            // The time is now 0.8, and 20 x 0.8 = 16.
            EXPECT_NEAR(root->getLocalPosition().x, 16.0f, 1e-3f);

            // The skeleton's manager pauses and resumes the sprites with the animation; stopping leaves them.
            skeleton->mAnimationManager.pauseCurrentAnimation();
            EXPECT_FALSE(body->isPlaying());
            skeleton->mAnimationManager.playCurrentAnimation();
            EXPECT_TRUE(body->isPlaying());
            skeleton->mAnimationManager.stopCurrentAnimation();
            EXPECT_TRUE(body->isPlaying());
        }
    }

    TEST_F(SkeletonTest, APosedFrameDrawnHeadlessShowsTheBoneTransform)
    {
        std::unique_ptr<Skeleton> skeleton = loadSkeleton(skeletonFile("draw.skeleton", binaryAnimations));
        ASSERT_TRUE(skeleton);
        // A sprite shows nothing until a sequence is started; the animation starts only the body's.
        ASSERT_TRUE(skeleton->getSprite("head")->playAnimation("idle", 0.0f));
        skeleton->mAnimationManager.playAnimation("wave", Kelvane::APM_PlayOnce, 0);
        skeleton->update(0.5f);

        // The screen is given the size of the framebuffer before the default projection is set up,
        // so one world unit is one pixel and the pixels below can be worked out from world
        // positions.
        Kelvane::ScreenCoord::sScreenSize = Vector2(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Kelvane::SpriteBatch batch;
        batch.setDefaultProjectionMatrix();
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        // Drawing only queues the sprites in the batch's layers. The pixels may be read only after
        // the flush.
        skeleton->draw(&batch);
        batch.flush();

        // The body: red 4 x 4 at the root (150, 150), scaled 5, shifted by 5 x its atlas offset (1, 2).
        EXPECT_TRUE(skelIsRed(pixelAt(155, 160)));
        EXPECT_TRUE(skelIsEmpty(pixelAt(155, 173)));
        // The head: green 4 x 4, scaled 2 and 5, on the arm at (180, 150) turned an eighth: a diamond of half
        // diagonal 28. Points a square would miss are inside, a corner a square would hold is outside.
        EXPECT_TRUE(skelIsGreen(pixelAt(180, 150)));
        // The side is 4 x 2 x 5 = 40, so an unturned square would reach 20 from the centre. This
        // point is 22 away, inside only because of the turn.
        EXPECT_TRUE(skelIsGreen(pixelAt(180, 172)));
        EXPECT_TRUE(skelIsGreen(pixelAt(202, 150)));
        // At 17 in both x and y the point would be inside the unturned square, but 17 + 17 = 34 is
        // more than the diamond's half diagonal of 28.
        EXPECT_TRUE(skelIsEmpty(pixelAt(197, 167)));
        EXPECT_TRUE(skelIsEmpty(pixelAt(163, 133)));

        // An invisible skeleton still runs but draws nothing.
        clear(Color(0, 0, 0, 0));
        skeleton->setVisible(false);
        // This brings the time to 0.8, past the event at 0.75, so the change to "alt" proves that
        // the tracks still run while the skeleton is hidden.
        skeleton->update(0.3f);
        EXPECT_EQ(skeleton->getSprite("body")->getCurrentSequence()->getName(), "alt");
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        skeleton->draw(&batch);
        // Looked at before the flush, to tell a skeleton that queued nothing from one whose
        // sprites were queued but didn't show.
        EXPECT_TRUE(batch.getLayers().empty() || batch.getLayers().begin()->second.empty());
        batch.flush();
        EXPECT_TRUE(skelIsEmpty(pixelAt(180, 150)));
    }

    TEST_F(SkeletonTest, ScreenSpaceFlipsTheYScaleOnceAndCodeBuiltSkeletonsPreferBones)
    {
        Skeleton skeleton("code", Vector2(1.0f, 2.0f), 0.5f, Vector2(3.0f, 4.0f));
        EXPECT_EQ(skeleton.getID(), 1);
        auto* bone = new Bone("twin");
        // The bone is handed to the skeleton as a raw pointer, and nothing in this test deletes
        // it.
        skeleton.addRootBone(bone);
        SharedPtr<SpriteInstance> twin = skeleton.addSpriteAsChildToBone(bone, "twin", group + "/nothing.sprite", 1);
        EXPECT_EQ(skeleton.getNode("twin"), bone) << "a bone wins over a sprite of the same name";
        EXPECT_EQ(skeleton.getSprite("twin").get(), twin.get());

        // The second call must change nothing: a flip on each call would bring the scale back to
        // 4, while a single flip leaves -4.
        skeleton.setScreenSpace(true);
        skeleton.setScreenSpace(true);
        EXPECT_EQ(skeleton.getLocalScale2D(), Vector2(3.0f, -4.0f));
        EXPECT_TRUE(skeleton.mAnimationManager.mScreenSpace);
        EXPECT_TRUE(twin->isScreenSpace());
        // Turning it off reaches the sprites' flag but leaves the scale at -4, so the two must not
        // be taken to move together.
        skeleton.setScreenSpace(false);
        EXPECT_EQ(skeleton.getLocalScale2D(), Vector2(3.0f, -4.0f)) << "not restored";
        EXPECT_FALSE(twin->isScreenSpace());
    }

    TEST_F(SkeletonTest, AnimationLoadsHonourBehavioursAndNameFilters)
    {
        Skeleton skeleton("filters", 1);
        Kelvane::SkeletonAnimationManager& manager = skeleton.mAnimationManager;
        // The lambda holds the manager by reference, so each call reads the names present at that
        // moment.
        const auto names = [&manager] {
            std::set<std::string> out;
            for (const auto& entry : manager.mAnimations)
                out.insert(entry.first);
            return out;
        };

        manager.loadAnimationsFromBin(binaryAnimations, AnimationManager::ALB_ClearBeforeLoad, {"rest"});
        EXPECT_EQ(names(), std::set<std::string>{"rest"}) << "the unlisted entry is skipped by its size";
        // The name filter is passed through a static list. It must be empty after a load, or the
        // next one, on whichever manager, would be filtered by it too.
        EXPECT_TRUE(Kelvane::SkeletonAnimationManager::tempAnimationsToLoad.empty());
        // The address tells whether a later load kept this animation or put a new one in its
        // place. After the replacement it is only compared, never followed.
        Kelvane::Animation* rest = manager.mAnimations.at("rest");
        manager.loadAnimationsFromXml(xmlAnimations, AnimationManager::ALB_AddToExisting, {"wave"});
        EXPECT_EQ(names(), (std::set<std::string>{"rest", "wave"})) << "behaviour 2 adds";
        EXPECT_EQ(manager.mAnimations.at("rest"), rest);
        manager.loadAnimationsFromXml(xmlAnimations, AnimationManager::ALB_AddToExisting);
        EXPECT_NE(manager.mAnimations.at("rest"), rest) << "a loaded name replaces the one present";

        manager.loadAnimationsFromXml(xmlAnimations, AnimationManager::ALB_ClearBeforeLoad, {});
        EXPECT_TRUE(names().empty()) << "an empty list loads nothing from XML";
        // The load before left the manager empty, so both names found after this one come from the
        // binary file alone.
        manager.loadAnimationsFromBin(binaryAnimations, AnimationManager::ALB_ClearBeforeLoad, {});
        EXPECT_EQ(names().size(), 2u) << "an empty list loads every binary animation";

        manager.loadAnimationsFromBin(dir.file("absent.anibin"), AnimationManager::ALB_AddToExisting, {"rest"});
        EXPECT_EQ(names().size(), 2u) << "a file not read leaves the manager as it was";
        // A filter left over from the failed load would let only "rest" through and give 1 name
        // instead of 2.
        manager.loadAnimationsFromBin(binaryAnimations, AnimationManager::ALB_ClearBeforeLoad);
        EXPECT_EQ(names().size(), 2u) << "the failed filtered load's names are gone";

        std::string version2 = AnimationWriter::writeBinary(animations);
        // Byte 4 of the binary form holds the version. The clearing still takes place for a
        // version that isn't read: the two animations present before are gone as well.
        version2[4] = 2;
        manager.loadAnimationsFromBin(dir.write("v2.anibin", version2), AnimationManager::ALB_ClearBeforeLoad);
        EXPECT_TRUE(names().empty()) << "version 2 loads nothing";
    }

    TEST_F(SkeletonTest, BrokenSkeletonAndAnimationFilesFailWithALine)
    {
        const std::string good = skeletonFile("good.skeleton", binaryAnimations);
        // Both broken files report result 1, the same as a good load, because the file itself
        // could be read. Only the null skeleton shows the failure, so a caller has to check the
        // pointer as well as the result.
        const struct
        {
            const char* name;
            std::string text;
            int result;
        } cases[] = {
            {"truncated", "<Skeleton name=\"x\"><Bone name=\"root\"><Sprite na", 1},
            {"wrong root", "<Skel/>", 1},
        };
        int index = 0;
        for (const auto& c : cases)
        {
            const std::string path = dir.write("broken" + std::to_string(index++) + ".skeleton", c.text);
            SkeletonLoads loads;
            // Only one capture per stream can be active at a time, so each pass has to end both
            // before the next begins. The expectations come after that, so their own messages
            // aren't swallowed.
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            Skeleton::loadSkeletonWithCallback(path, Kelvane::CreateMemberCallbackPtr(loads, &SkeletonLoads::loaded),
                                               Vector2(), 0.0f, Vector2(1.0f, 1.0f), "broken");
            const std::string log = testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(loads.results, std::vector<int>{c.result}) << c.name;
            EXPECT_EQ(loads.skeletons, std::vector<Skeleton*>{nullptr}) << c.name;
            EXPECT_NE(log.find(path), std::string::npos) << c.name << ": " << log;
        }

        SkeletonLoads missing;
        Skeleton::loadSkeletonWithCallback(dir.file("absent.skeleton"),
                                           Kelvane::CreateMemberCallbackPtr(missing, &SkeletonLoads::loaded), Vector2(),
                                           0.0f, Vector2(1.0f, 1.0f), "absent");
        // A file that can't be found has a result of its own, 3, and the callback is still called
        // once, with a null skeleton.
        EXPECT_EQ(missing.results, std::vector<int>{3});
        EXPECT_EQ(missing.skeletons, std::vector<Skeleton*>{nullptr});
        EXPECT_TRUE(Skeleton::mCallbackMap.empty());

        // A truncated binary animation file gives a skeleton without animations, and a line naming the file.
        const std::string bytes = AnimationWriter::writeBinary(animations);
        // Three bytes off the end are enough to drop both animations, not just the last one, while
        // the skeleton load itself still succeeds.
        const std::string cut = dir.write("cut.anibin", bytes.substr(0, bytes.size() - 3));
        testing::internal::CaptureStderr();
        std::unique_ptr<Skeleton> skeleton = loadSkeleton(skeletonFile("cut.skeleton", cut));
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(skeleton);
        EXPECT_TRUE(skeleton->mAnimationManager.mAnimations.empty());
        EXPECT_NE(log.find(cut), std::string::npos) << log;

        // Content errors in the tree leave out what is broken and keep the rest.
        const std::string sloppy = dir.write(
            "sloppy.skeleton", "<Skeleton name=\"s\" spriteCollection=\"" + spriteCollection +
                                   "\"><Sprite name=\"loose\" relativePath=\"" + group +
                                   "/head\"/><Bone name=\"a\"><Sprite relativePath=\"x\"/></Bone><Bone name=\"a\"/>"
                                   "<Bone/></Skeleton>");
        // The capture only keeps the expected complaints out of the test output; the text is
        // thrown away.
        testing::internal::CaptureStderr();
        std::unique_ptr<Skeleton> partial = loadSkeleton(sloppy);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(partial);
        EXPECT_EQ(partial->getBones().size(), 1u);
        EXPECT_TRUE(partial->getSprites().empty());
    }

    // Starts a second load of the same file from inside the first one's callback.
    struct SkeletonNestedLoads : SkeletonLoads
    {
        std::string path;
        void outer(void* params)
        {
            // Recorded before the nested load starts, so the outer result comes first in the
            // vectors and the inner one second.
            loaded(params);
            // The outer load hasn't returned yet when this one begins on the same path. If
            // callbacks were told apart by path alone, the two could be mixed up.
            Skeleton::loadSkeletonWithCallback(path, Kelvane::CreateMemberCallbackPtr(*this, &SkeletonNestedLoads::inner),
                                               Vector2(), 0.0f, Vector2(1.0f, 1.0f), "inner");
        }
        void inner(void* params) { loaded(params); }
    };

    TEST_F(SkeletonTest, ALoadStartedInsideAnotherOfTheSameFileReachesItsOwnCallback)
    {
        SkeletonNestedLoads loads;
        // The path must be set before the first load, since outer reads it during the callback.
        loads.path = skeletonFile("nested.skeleton", xmlAnimations);
        Skeleton::loadSkeletonWithCallback(loads.path,
                                           Kelvane::CreateMemberCallbackPtr(loads, &SkeletonNestedLoads::outer),
                                           Vector2(), 0.0f, Vector2(1.0f, 1.0f), "outer");
        EXPECT_EQ(loads.results, (std::vector<int>{1, 1}));
        ASSERT_EQ(loads.skeletons.size(), 2u);
        // The names show that each callback received the skeleton of its own load, which the two
        // equal results could not.
        EXPECT_STREQ(loads.skeletons[0]->getName(), "outer");
        EXPECT_STREQ(loads.skeletons[1]->getName(), "inner");
        EXPECT_TRUE(Skeleton::mCallbackMap.empty());
    }

    TEST_F(SkeletonTest, LoadingIntoAnExistingSkeletonKeepsItsNameAndTransform)
    {
        Skeleton skeleton("mine", Vector2(7.0f, 8.0f), 0.0f, Vector2(1.0f, 1.0f));
        // This way of loading takes no callback and fills the object in place. The file's name
        // attribute is the group, so "mine" below shows that it was passed over, while the bones,
        // sprites, animations and collection name are taken from the file.
        skeleton.loadFromXMLFile(skeletonFile("into.skeleton", xmlAnimations));
        EXPECT_STREQ(skeleton.getName(), "mine");
        EXPECT_EQ(skeleton.getLocalPosition2D(), Vector2(7.0f, 8.0f));
        EXPECT_EQ(skeleton.getBones().size(), 2u);
        EXPECT_EQ(skeleton.getSprites().size(), 2u);
        EXPECT_EQ(skeleton.mAnimationManager.mAnimations.size(), 2u);
        EXPECT_EQ(skeleton.getSpriteCollectionName(), spriteCollection);
    }
}
