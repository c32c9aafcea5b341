/*
 * Checks that the XML and the binary animation readers build the same animations from one
 * description, and how each treats damaged, filtered or sparse input. The fixture writes a curve
 * collection to a temporary folder and describes two animations that refer to it;
 * `AnimationWriter` turns the description into either form, and a reader turns that back into
 * animations bound to the skeleton double. The readers get their bytes from memory, while the
 * curves come from the collection file the description names. Failures are judged by the result,
 * the empty list and the line on stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationBinary.h>
#include <Kelvane/Animation/AnimationWriter.h>
#include <Kelvane/Animation/AnimationXml.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include "AnimationTestDoubles.h"
#include <Kelvane/Animation/CurveCollectionWriter.h>
#include <Kelvane/Animation/CurveManager.h>
#include "HostileFiles.h"
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;
using AnimationTestDoubles::linearCurve;
using AnimationTestDoubles::SkeletonDouble;
using AnimationTestDoubles::SpriteDouble;

namespace animation_file_test
{
    typedef NodeAnimationTrack NT;

    /// Owns what a read returns.
    struct ReadAnimations
    {
        // The readers hand over raw pointers. Freeing them in a destructor also covers an ASSERT
        // that leaves the test early.
        ~ReadAnimations()
        {
            for (Animation* animation : list)
                delete animation;
        }
        std::vector<Animation*> list;
        std::string collection;
    };

    class AnimationFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Several tests look for error lines on stderr, so the threshold has to let them
            // through.
            Logger::mMinimalSeverityToLog = Logger::INFO;
            skeleton.addBone("hip");
            skeleton.addBone("knee");
            // "face" is the one sprite and hip and knee are the only bones, so that a track for
            // "tail" or "hat" finds nothing to bind to.
            skeleton.mSprites["face"] = SharedPtr<SpriteDouble>(new SpriteDouble({"blink", "smile"}));

            // The curves every animation of the file names, in one collection.
            const char* names[] = {"hip/posX", "hip/posY", "hip/scaleX", "hip/angle", "hip/skew", "hip/pivotY",
                                   "knee/ax",  "knee/ay",  "knee/az",    "knee/sz"};
            std::vector<SharedPtr<Curve>> curves;
            std::vector<CurveCollectionWriter::NamedCurve> named;
            // Each curve ends a quarter later than the one before: hip/posX at 1.0, hip/posY at
            // 1.25, and so on to knee/sz, the tenth, at 1 + 9 * 0.25 = 3.25. The distinct ends let
            // a comparison of keys tell the curves apart.
            float end = 1.0f;
            for (const char* name : names)
            {
                // `named` takes plain pointers, so `curves` has to keep the curves alive until the
                // collection is written.
                curves.push_back(linearCurve({{0.0f, 0.0f}, {end, end * 2.0f}}));
                // A full name is a track's prefix, a slash and the short name: "anims/walk/hip"
                // and "posX" meet as "anims/walk/hip/posX". The tracks below rely on this match.
                named.push_back({std::string("anims/walk/") + name, curves.back().get(), 0});
                end += 0.25f;
            }
            collectionPath = dir.write("walk.curves", CurveCollectionWriter::writeV1(named));

            file.curveCollection = collectionPath;
            AnimationWriter::AnimationRecord walk;
            walk.name = "walk";
            // Neither this rate nor that of "idle" is the 30 a reader falls back to, so a rate
            // that was not read shows up.
            walk.fps = 24.0f;
            walk.forceFPS = true;
            AnimationWriter::NodeTrack hip;
            hip.bone = "hip";
            hip.prefix = "anims/walk/hip";
            hip.curves[NT::CS_PositionX] = "posX";
            hip.curves[NT::CS_PositionY] = "posY";
            hip.curves[NT::CS_ScaleX] = "scaleX";
            hip.curves[NT::CS_AngleZ] = "angle"; // about z only: the single-angle forms
            hip.curves[NT::CS_Skew] = "skew";
            hip.curves[NT::CS_PivotY] = "pivotY";
            AnimationWriter::NodeTrack knee;
            knee.bone = "knee";
            knee.prefix = "anims/walk/knee";
            // All three angles are named here, so this track does not take the single-angle form
            // that the hip track uses.
            knee.curves[NT::CS_AngleX] = "ax";
            knee.curves[NT::CS_AngleY] = "ay";
            knee.curves[NT::CS_AngleZ] = "az";
            knee.curves[NT::CS_ScaleZ] = "sz";
            AnimationWriter::NodeTrack tail; // a bone the skeleton lacks
            tail.bone = "tail";
            tail.prefix = "anims/walk/tail";
            tail.curves[NT::CS_PositionX] = "posX";
            // The unknown bone stands between the two known ones, so dropping it must not end the
            // list: knee has to come out as track 1.
            walk.nodeTracks = {hip, tail, knee};
            AnimationWriter::SpriteTrack face;
            face.sprite = "face";
            // The two flags are set the opposite way round in the two events, so a reader that
            // mixes them up differs from the other.
            face.events = {{0.5f, 0.25f, "blink", true, false}, {2.75f, 0.0f, "smile", false, true}};
            AnimationWriter::SpriteTrack hat; // a sprite the skeleton lacks
            hat.sprite = "hat";
            hat.events = {{0.1f, 0.0f, "tip", false, false}};
            // The unknown sprite comes first, so face moves to index 0 once hat is dropped.
            walk.spriteTracks = {hat, face};

            AnimationWriter::AnimationRecord idle;
            idle.name = "idle";
            idle.fps = 12.5f;
            idle.forceFPS = false;
            AnimationWriter::NodeTrack still;
            still.bone = "hip";
            // Shares the hip curve with "walk"; a second, smaller animation is there for the name
            // filters to choose between.
            still.prefix = "anims/walk/hip";
            still.curves[NT::CS_PositionX] = "posX";
            idle.nodeTracks = {still};
            file.animations = {walk, idle};
        }
        void TearDown() override { Logger::mMinimalSeverityToLog = 0; }

        // Looks the curve up in the manager as it is now. Since a read loads the collection again,
        // the pointer matches only animations of the latest read. `at` throws for a name that is
        // not loaded.
        SharedPtr<Curve> collectionCurve(const std::string& name)
        {
            return CurveManager::getManager()->getCurveMap().at("anims/walk/" + name).mCurve;
        }

        // An empty `wanted` means no filter here. `path` is passed along for messages; the content
        // comes from `bytes`.
        bool readBinary(const std::string& bytes, ReadAnimations& out, const std::set<std::string>& wanted = {},
                        const std::string& path = "walk.anibin")
        {
            return AnimationBinary::readFile(bytes.data(), bytes.size(), path, &skeleton, wanted, out.list,
                                             out.collection);
        }

        // Here a null `wanted` means no filter, while an empty set is a filter that lets nothing
        // through.
        bool readXml(const std::string& text, ReadAnimations& out, const std::set<std::string>* wanted = nullptr)
        {
            return AnimationXml::readFile(text.data(), text.size(), "walk.ani", &skeleton, wanted, out.list,
                                          out.collection);
        }

        PondleTest::TempDir dir;
        std::string collectionPath;
        SkeletonDouble skeleton;
        AnimationWriter::File file;
    };

    // Every read loads the collection again, so two reads hold equal curves, not the same ones. The test's
    // curves all differ in their last key, so equal keys mean the same curve name.
    void expectSameCurve(const SharedPtr<Curve>& a, const SharedPtr<Curve>& b, int slot)
    {
        SCOPED_TRACE(slot);
        // Either both curves are absent or neither is; only then may the code below follow both
        // pointers. ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(a.get() == nullptr, b.get() == nullptr);
        if (!a)
            return;
        EXPECT_EQ(a == CurveManager::OneCurve, b == CurveManager::OneCurve);
        EXPECT_EQ(a == CurveManager::EmptyCurve, b == CurveManager::EmptyCurve);
        ASSERT_EQ(a->getNumKeys(), b->getNumKeys());
        for (size_t k = 0; k < a->getNumKeys(); ++k)
        {
            // Exact equality is right here, because both sides load their keys from the same
            // collection file.
            EXPECT_EQ(a->getKey(k).getPosition(), b->getKey(k).getPosition());
            EXPECT_EQ(a->getKey(k).getValue(), b->getKey(k).getValue());
        }
    }

    // The size checks are ASSERTs because the loops after them index `b` by the count of `a`.
    // Nodes and sprites are compared as pointers, which works because both reads bind to the
    // fixture's one skeleton.
    void expectSameAnimation(const Animation& a, const Animation& b)
    {
        SCOPED_TRACE(a.getName());
        EXPECT_EQ(a.getName(), b.getName());
        EXPECT_EQ(a.mFPS, b.mFPS);
        EXPECT_EQ(a.mForceFPS, b.mForceFPS);
        EXPECT_EQ(a.getLength(), b.getLength());
        ASSERT_EQ(a.mNodeTracks.size(), b.mNodeTracks.size());
        for (size_t i = 0; i < a.mNodeTracks.size(); ++i)
        {
            EXPECT_EQ(a.mNodeTracks[i]->mNode, b.mNodeTracks[i]->mNode);
            EXPECT_EQ(a.mNodeTracks[i]->mFlags, b.mNodeTracks[i]->mFlags);
            EXPECT_EQ(a.mNodeTracks[i]->getTrackLength(), b.mNodeTracks[i]->getTrackLength());
            for (int slot = 0; slot < NT::CS_Count; ++slot)
                expectSameCurve(a.mNodeTracks[i]->mCurves[slot], b.mNodeTracks[i]->mCurves[slot], slot);
        }
        ASSERT_EQ(a.mSpriteTracks.size(), b.mSpriteTracks.size());
        for (size_t i = 0; i < a.mSpriteTracks.size(); ++i)
        {
            const std::vector<SpriteAnimationTrack::SpriteAnimationEvent>& ea = a.mSpriteTracks[i]->mEvents;
            const std::vector<SpriteAnimationTrack::SpriteAnimationEvent>& eb = b.mSpriteTracks[i]->mEvents;
            EXPECT_EQ(a.mSpriteTracks[i]->mSpriteInstance.lock(), b.mSpriteTracks[i]->mSpriteInstance.lock());
            ASSERT_EQ(ea.size(), eb.size());
            for (size_t e = 0; e < ea.size(); ++e)
            {
                EXPECT_EQ(ea[e].time, eb[e].time);
                EXPECT_EQ(ea[e].playOffset, eb[e].playOffset);
                EXPECT_EQ(ea[e].animationName, eb[e].animationName);
                EXPECT_EQ(ea[e].loops, eb[e].loops);
                EXPECT_EQ(ea[e].singleFrame, eb[e].singleFrame);
            }
        }
    }

    // First holds the two readers against each other, then the binary result against the
    // description, so that a mistake both readers share is caught as well.
    TEST_F(AnimationFileTest, XmlAndBinaryFormsOfOneDescriptionReadAsTheSameAnimations)
    {
        ReadAnimations fromXml;
        ReadAnimations fromBinary;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(readXml(AnimationWriter::writeXml(file), fromXml));
        // The binary form is read last on purpose of the pointer checks below: `collectionCurve`
        // finds the curves of the latest load.
        ASSERT_TRUE(readBinary(AnimationWriter::writeBinary(file), fromBinary));
        const std::string err = testing::internal::GetCapturedStderr();

        // The missing bone is reported by both readers; the missing sprite is dropped quietly.
        const std::string missing =
            "[KelvaneAnimation] FATAL:Bone [tail] does not exists in skeleton for animation [walk]\n";
        EXPECT_NE(err.find(missing), std::string::npos) << err;
        // Searches again from one character past the first hit, so the line has to occur twice,
        // once for each reader.
        EXPECT_NE(err.find(missing, err.find(missing) + 1), std::string::npos) << err;
        EXPECT_EQ(err.find("hat"), std::string::npos);

        EXPECT_EQ(fromXml.collection, collectionPath);
        EXPECT_EQ(fromBinary.collection, collectionPath);
        ASSERT_EQ(fromXml.list.size(), 2u);
        ASSERT_EQ(fromBinary.list.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            expectSameAnimation(*fromXml.list[i], *fromBinary.list[i]);

        // And the animations are what was described, bound to the skeleton and the collection's curves.
        const Animation& walk = *fromBinary.list[0];
        EXPECT_EQ(walk.getName(), "walk");
        EXPECT_EQ(walk.mFPS, 24.0f);
        EXPECT_TRUE(walk.mForceFPS);
        ASSERT_EQ(walk.mNodeTracks.size(), 2u);
        const NodeAnimationTrack& hip = *walk.mNodeTracks[0];
        EXPECT_EQ(hip.mNode, skeleton.findAnimationNode("hip"));
        // 31 is 1 + 2 + 4 + 8 + 16, the five lowest bits set.
        EXPECT_EQ(hip.mFlags, 31u); // every channel, named or not
        EXPECT_EQ(hip.mCurves[NT::CS_PositionX], collectionCurve("hip/posX"));
        EXPECT_EQ(hip.mCurves[NT::CS_AngleZ], collectionCurve("hip/angle"));
        EXPECT_EQ(hip.mCurves[NT::CS_Skew], collectionCurve("hip/skew"));
        EXPECT_EQ(hip.mCurves[NT::CS_PivotY], collectionCurve("hip/pivotY"));
        // Slots without a named curve are filled, not left null: this scale slot takes `OneCurve`,
        // the angle slot below `EmptyCurve`.
        EXPECT_EQ(hip.mCurves[NT::CS_ScaleY], CurveManager::OneCurve);
        EXPECT_EQ(hip.mCurves[NT::CS_AngleX], CurveManager::EmptyCurve);
        const NodeAnimationTrack& knee = *walk.mNodeTracks[1];
        EXPECT_EQ(knee.mCurves[NT::CS_AngleY], collectionCurve("knee/ay"));
        EXPECT_EQ(knee.mCurves[NT::CS_ScaleZ], collectionCurve("knee/sz"));
        EXPECT_FLOAT_EQ(walk.getLength(), 3.25f); // knee/sz ends last
        ASSERT_EQ(walk.mSpriteTracks.size(), 1u);
        EXPECT_EQ(walk.mSpriteTracks[0]->mEvents[1].animationName, "smile");
        EXPECT_FLOAT_EQ(fromXml.list[1]->mFPS, 12.5f);
    }

    // The version follows the four bytes of the magic, lowest byte first: 01 00 00 00. A 16-bit
    // read of it gives 1 too and leaves two zero bytes over. The length is passed to the expected
    // string because a plain literal would stop at its first zero.
    TEST_F(AnimationFileTest, TheBinaryVersionIsAU32OfOneThatAlsoReadsAsAU16AndTwoZeroBytes)
    {
        std::string bytes = AnimationWriter::writeBinary(file);
        EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\x00\x00\x00", 4));

        bytes[4] = 2; // another version is not an error and reads nothing
        ReadAnimations other;
        EXPECT_TRUE(readBinary(bytes, other));
        EXPECT_TRUE(other.list.empty());
    }

    // Failing whole means that nothing is handed out: with just the last byte gone, the record of
    // "walk" is complete, yet the list must stay empty. The path given to the reader serves only
    // to be found in the message.
    TEST_F(AnimationFileTest, BrokenBinaryFilesFailWholeWithALineNamingTheFile)
    {
        const std::string bytes = AnimationWriter::writeBinary(file);
        std::string wrongMagic = bytes;
        wrongMagic[0] = 0;
        struct Broken
        {
            const char* name;
            std::string bytes;
            const char* why;
        };
        const Broken cases[] = {
            {"empty", "", "is not a binary animation file"},
            {"mid-version", bytes.substr(0, 6), "is truncated in its header"},
            {"mid-collection-path", bytes.substr(0, 20), "is truncated in its header"},
            {"mid-first-record", bytes.substr(0, bytes.size() / 2), "is truncated"},
            {"last-byte-missing", bytes.substr(0, bytes.size() - 1), "is truncated"},
            {"byte-left-over", bytes + std::string(1, '\0'), "has bytes after its last animation"},
            {"wrong-magic", wrongMagic, "is not a binary animation file"},
        };
        for (const Broken& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReadAnimations out;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(readBinary(c.bytes, out, {}, "/Pondle/Data/broken.anibin"));
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(out.list.empty());
            // Looks for the start of the line only, so "is truncated" would also match the longer
            // header message.
            EXPECT_NE(err.find(std::string("[Kelvane] ERROR:AnimationBinary: '/Pondle/Data/broken.anibin' ") + c.why),
                      std::string::npos)
                << err;
        }
    }

    // A filtered read steps over an unwanted record by the size stored in it. A size that does not
    // even cover the record's own name and size fields cannot lead to the next record, so it has
    // to fail the file before the step is taken.
    TEST_F(AnimationFileTest, ARecordSmallerThanItsOwnHeaderFailsTheFileInsteadOfBeingSkippedForever)
    {
        const std::string bytes = PondleTest::animationBinaryWithEmptyRecord(AnimationBinary::MAGIC);
        // Pins the length of the handmade file, so a change to the helper that builds it is
        // noticed here first.
        ASSERT_EQ(bytes.size(), 28u);
        // Filtered (the record would be skipped by its size) and unfiltered alike.
        const std::set<std::string> filters[] = {{"idle"}, {}};
        for (const std::set<std::string>& wanted : filters)
        {
            SCOPED_TRACE(wanted.size());
            ReadAnimations out;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(readBinary(bytes, out, wanted, "/Pondle/Data/loop.anibin"));
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(out.list.empty());
            EXPECT_NE(err.find("AnimationBinary: '/Pondle/Data/loop.anibin' has a record smaller than its own name "
                               "and size"),
                      std::string::npos)
                << err;
        }
    }

    // The two readers treat an empty set in opposite ways: for the binary one it means everything,
    // for the XML one nothing. Picking nothing is still a successful read. Each block has its own
    // result, freed at its end.
    TEST_F(AnimationFileTest, NameFiltersPickAnimations)
    {
        const std::string bytes = AnimationWriter::writeBinary(file);
        const std::string xml = AnimationWriter::writeXml(file);
        testing::internal::CaptureStderr(); // the missing-bone lines
        {
            ReadAnimations only; // skips "walk" by its size and still consumes the whole file
            EXPECT_TRUE(readBinary(bytes, only, {"idle"}));
            ASSERT_EQ(only.list.size(), 1u);
            EXPECT_EQ(only.list[0]->getName(), "idle");
        }
        {
            ReadAnimations all; // an empty binary filter wants everything
            EXPECT_TRUE(readBinary(bytes, all, {}));
            EXPECT_EQ(all.list.size(), 2u);
        }
        {
            const std::set<std::string> none;
            ReadAnimations out; // an empty XML filter wants nothing
            EXPECT_TRUE(readXml(xml, out, &none));
            EXPECT_TRUE(out.list.empty());
        }
        {
            const std::set<std::string> walkOnly = {"walk"};
            ReadAnimations out;
            EXPECT_TRUE(readXml(xml, out, &walkOnly));
            ASSERT_EQ(out.list.size(), 1u);
            EXPECT_EQ(out.list[0]->getName(), "walk");
        }
        // Ends the capture and drops its text. GoogleTest allows one stderr capture at a time, so
        // one left open would break the next test that starts its own.
        testing::internal::GetCapturedStderr();
    }

    // The text is well-formed and even holds an Animation element; it is refused for its root
    // element, and that animation must not be picked up. The name in the message is the one
    // `readXml` passes for each read.
    TEST_F(AnimationFileTest, XmlThatIsNoAnimationListIsRefusedWithALine)
    {
        ReadAnimations out;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(readXml("<Sprites><Animation name=\"x\"/></Sprites>", out));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(out.list.empty());
        EXPECT_NE(err.find("AnimationXml: 'walk.ani' is not an animation list"), std::string::npos) << err;
    }

    // Leaves out every attribute but the names. The rate falls back to 30, flags to false, times
    // to 0, and with no collection named the path stays empty. The knee track names no curves, yet
    // its scale slot still holds the shared `OneCurve`.
    TEST_F(AnimationFileTest, AbsentXmlAttributesTakeDefaults)
    {
        ReadAnimations out;
        ASSERT_TRUE(readXml("<Animations><Animation name=\"bare\"><SpriteAnimationTrack sprite=\"face\">"
                            "<SpriteAnimationEvent/></SpriteAnimationTrack>"
                            "<NodeAnimationTrack node=\"knee\"/></Animation></Animations>",
                            out));
        ASSERT_EQ(out.list.size(), 1u);
        EXPECT_EQ(out.list[0]->mFPS, 30.0f);
        EXPECT_FALSE(out.list[0]->mForceFPS);
        EXPECT_TRUE(out.collection.empty());
        ASSERT_EQ(out.list[0]->mSpriteTracks.size(), 1u);
        const SpriteAnimationTrack::SpriteAnimationEvent& event = out.list[0]->mSpriteTracks[0]->mEvents[0];
        EXPECT_EQ(event.time, 0.0f);
        EXPECT_EQ(event.playOffset, 0.0f);
        EXPECT_FALSE(event.loops);
        EXPECT_FALSE(event.singleFrame);
        EXPECT_EQ(out.list[0]->mNodeTracks[0]->mCurves[NT::CS_ScaleX], CurveManager::OneCurve);
    }
}
