// Description files: loading an object from its shapes, sprites and default properties, the results of
// broken files, the order of the root's elements, and reading only the defaults.

#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Pondle/Interactive/InteractiveObject.h>

#include "LogCapture.h"
#include "ObjectTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;

namespace
{
    // Each test writes a small description file, runs an InteractiveObject through it and compares
    // the object's fields with values worked out by hand. The load helper builds the object at a
    // fixed place and scale and ties its completion callback to the fixture's record, so a test
    // reads the outcome from the record and the content from the object. The checks follow
    // directly after the call, so they rely on the callback having come before init returns. Tests
    // that load several files in turn clear the record before each one. The last test needs no
    // object, as it asks for the defaults through a static call with its own recorder.
    class ObjectDescriptionTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // The object is returned whatever the load reported, so a test can also inspect what a
        // failed load left behind. The position (10, 20) and scale (2, 2) are fixed here, and
        // expected world coordinates in the tests depend on them.
        std::unique_ptr<InteractiveObject> load(const std::string& path,
                                                const Kelvane::PropertyList& level = Kelvane::PropertyList())
        {
            std::unique_ptr<InteractiveObject> object(
                new InteractiveObject(Vector2(10.0f, 20.0f), 0.0f, Vector2(2.0f, 2.0f), true, false));
            object->init(path, level, record.callback());
            return object;
        }

        // Replaced with a fresh LoadRecord before each further load within a test. The tests
        // compare the whole results list with a single entry, so a leftover result or a second
        // callback would fail them.
        ObjectTest::LoadRecord record;
    };

    TEST_F(ObjectDescriptionTest, LoadsShapesSpritesSoundsAndDefaultsOnceThenTheLevelsProperties)
    {
        // The unknown element between the two shapes must be skipped without ending the list: both
        // the triangle before it and the four-point shape after it are expected.
        const std::string path = writeDescription(
            "full.hs",
            "<Shapes>" + ObjectTest::shapeXml({{0, 0}, {4, 0}, {4, 2}}) + "<Ignored/>" +
                ObjectTest::shapeXml({{-1, -1}, {1, -1}, {0, 1}, {-1, 0}}) + "</Shapes>"
                "<Sprites>" +
                ObjectTest::spriteXml("red", "1 2", "8 4", "isBackground=\"Yes\" drawLayer=\"mid\"", "90") +
                ObjectTest::spriteXml("green", "0 0", "2 2") +
                ObjectTest::spriteXml("blue", "-1 0", "4 4", "visible=\"no\" drawLayer=\"FRONT\"") +
                "</Sprites>" + ObjectTest::defaultsXml({{"Draggable", "1"}, {"GravityScale", "3"}, {"Mute", "1"}}));

        // GravityScale is given both here and in the file, 0.5 against 3, while Parent comes only
        // from the level. That shows both overriding and adding.
        std::unique_ptr<InteractiveObject> object =
            load(path, ObjectTest::properties({{"GravityScale", "0.5"}, {"Parent", "crate"}}));

        // This has to be an ASSERT, because the next line indexes the recorded objects.
        ASSERT_EQ(record.results, std::vector<int>{1});
        EXPECT_EQ(record.objects[0], object.get());
        EXPECT_EQ(object->mFilename, path);

        ASSERT_EQ(object->mLocalShapes.size(), 2u);
        EXPECT_EQ(object->mLocalShapes[1].size(), 4u);
        // World shapes: scaled by 2 and moved to (10, 20); the bounds follow them.
        EXPECT_EQ(object->mGlobalShapes[0][2], Vector2(18.0f, 24.0f));
        // The bounds cover both shapes together. The second shape's lowest point (-1, -1) gives -1
        // * 2 + 10 = 8 and -1 * 2 + 20 = 18, while the first shape's (4, 2) gives the maximum (18,
        // 24).
        EXPECT_EQ(object->mAABB.min, Vector2(8.0f, 18.0f));
        EXPECT_EQ(object->mAABB.max, Vector2(18.0f, 24.0f));

        // Only red asks for the background. Green and blue have no isBackground attribute and go
        // to the foreground list in file order, so green is index 0 and blue is index 1.
        ASSERT_EQ(object->mBackgroundSprites.size(), 1u);
        ASSERT_EQ(object->mForegroundSprites.size(), 2u);
        const InteractiveObject::SpriteInfo& red = object->mBackgroundSprites[0];
        EXPECT_TRUE(red.loaded);
        EXPECT_EQ(red.layer, InteractiveObject::DL_Mid);
        // The file gives the angle in degrees and the sprite keeps it in radians, so 90 becomes
        // half of pi.
        EXPECT_NEAR(red.sprite->getLocalAngleZ(), 1.5707963f, 1e-6f);
        EXPECT_EQ(red.sprite->getLocalPosition2D(), Vector2(1.0f, 2.0f));
        EXPECT_EQ(red.sprite->getLocalScale2D(), Vector2(2.0f, 1.0f)) << "grid size over the 4 x 4 frame";
        EXPECT_EQ(red.sprite->getParent(), object.get());
        EXPECT_EQ(object->mForegroundSprites[1].layer, InteractiveObject::DL_Front) << "compared in lower case";
        EXPECT_FALSE(object->mForegroundSprites[1].sprite->isVisible());
        EXPECT_TRUE(object->mForegroundSprites[0].sprite->isVisible());

        EXPECT_TRUE(object->mDraggable);
        EXPECT_TRUE(object->mMute);
        EXPECT_EQ(object->mGravityScale, 0.5f) << "the level's properties come after the file's";
        EXPECT_EQ(object->mParentName, "crate");
        // The property list holds the merged result: the level's value replaces the file's under
        // the same name, and Draggable, which the level does not mention, keeps the file's value.
        EXPECT_EQ(object->mProperties["GravityScale"].asString(), "0.5");
        EXPECT_EQ(object->mProperties["Draggable"].asString(), "1");

        // Both motor sounds are created even though Mute is set, and loading must not start the
        // motor sound.
        ASSERT_TRUE(object->mMotorSound);
        ASSERT_TRUE(object->mBrokenMotorSound);
        EXPECT_EQ(object->mMotorSound->getState(), Kelvane::SoundEffectInstance::STATE_STOPPED);
    }

    TEST_F(ObjectDescriptionTest, UnreadableAndInvalidFilesReportTheirResults)
    {
        const struct
        {
            const char* name;
            const char* text;  // null: no file at all
            // A file that cannot be found gives 3. A file that is there but has the wrong root or
            // cannot be parsed gives 4.
            int result;
            const char* printed;
        } cases[] = {
            {"missing.hs", nullptr, 3, ""},
            {"wrongroot.hs", "<Objects><Shapes/></Objects>", 4, "root(Objects) does not match 'InteractiveObject'"},
            {"empty.hs", " ", 4, "no root element"},
            {"truncated.hs", "<InteractiveObject><Shapes>", 4, "no root element"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            record = ObjectTest::LoadRecord();
            // The text is written as it stands, not through writeDescription, because the root
            // element itself is what these cases get wrong.
            const std::string path =
                c.text ? ObjectTest::contentDir().write(c.name, c.text) : ObjectTest::contentDir().file(c.name);
            // Declared outside the lambda so that the object outlives the capture and can be
            // checked afterwards.
            std::unique_ptr<InteractiveObject> object;
            const std::string printed = PondleTest::loggedDuring([&] { object = load(path); });
            EXPECT_EQ(record.results, std::vector<int>{c.result});
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
            EXPECT_TRUE(object->mLocalShapes.empty());
        }
    }

    TEST_F(ObjectDescriptionTest, ElementOrderDecidesWhatDefaultsFind)
    {
        // Two sprites are needed so that pump index 1 has something to refer to once they have
        // been read.
        const std::string sprites = "<Sprites>" + ObjectTest::spriteXml("red", "0 0", "1 1") +
                                    ObjectTest::spriteXml("green", "3 0", "1 1") + "</Sprites>";
        const std::string defaults = ObjectTest::defaultsXml({{"PumpIndices", "1"}, {"TouchSprites", "0 1"},
                                                              {"GravityScale", "1"}, {"GravityScale", "2"}});
        const struct
        {
            const char* name;
            std::string inner;
            size_t pumps;
        } cases[] = {
            {"defaults_first.hs", defaults + sprites, 0},
            {"sprites_first.hs", sprites + defaults, 1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            record = ObjectTest::LoadRecord();
            std::unique_ptr<InteractiveObject> object = load(writeDescription(c.name, c.inner));
            EXPECT_EQ(record.results, std::vector<int>{1});
            // Pump indices are looked up while the defaults are being applied. With the defaults
            // first there are no sprites yet and index 1 finds nothing; with the sprites first it
            // finds the second one.
            EXPECT_EQ(object->mForegroundPumps.size(), c.pumps);
            EXPECT_EQ(object->mGravityScale, 2.0f) << "the later of two properties of one name";
            // Touch sprites are only indices; they are checked when played.
            EXPECT_EQ(object->mTouchSprites, (std::set<int>{0, 1}));
        }
    }

    TEST_F(ObjectDescriptionTest, SpritesElementsMissingOrRepeatedStillComplete)
    {
        const std::string one = ObjectTest::spriteXml("red", "0 0", "1 1");
        const struct
        {
            const char* name;
            std::string inner;
            size_t sprites;
        } cases[] = {
            {"nosprites.hs", "<Shapes>" + ObjectTest::shapeXml({{0, 0}, {1, 0}, {0, 1}}) + "</Shapes>", 0},
            {"emptysprites.hs", "<Sprites/>", 0},
            {"twosprites.hs", "<Sprites>" + one + "</Sprites><Sprites>" + one + one + "</Sprites>", 3},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            record = ObjectTest::LoadRecord();
            std::unique_ptr<InteractiveObject> object = load(writeDescription(c.name, c.inner));
            EXPECT_EQ(record.results, std::vector<int>{1});
            // The count of outstanding loads must return to zero even when there was no sprite to
            // wait for, and completion is still reported exactly once.
            EXPECT_EQ(object->mPendingLoads, 0);
            EXPECT_EQ(object->mForegroundSprites.size(), c.sprites);
            for (const auto& info : object->mForegroundSprites)
                EXPECT_TRUE(info.loaded);
        }
        // Nothing to bound: an empty object has empty bounds.
        record = ObjectTest::LoadRecord();
        std::unique_ptr<InteractiveObject> empty = load(writeDescription("bare.hs", "<Sprites/>"));
        EXPECT_FALSE(empty->mAABB.isValid());
    }

    TEST_F(ObjectDescriptionTest, IncompleteElementsAreRefusedWithALineAndTheRestLoads)
    {
        // The first four sprites each have one fault: no filename, no pos, no angle, and a
        // gridSize that is not a number. Only green and the sprite with the missing file are
        // complete enough to be kept.
        const std::string path = writeDescription(
            "incomplete.hs",
            "<Shapes><Shape><Point pos=\"0 0\"/><Point/><Point pos=\"2 0\"/><Point pos=\"0 2\"/></Shape></Shapes>"
            "<Sprites>"
            "<Sprite pos=\"0 0\" angle=\"0\" gridSize=\"1 1\"/>"
            "<Sprite filename=\"" + ObjectTest::spriteFile("red") + "\" angle=\"0\" gridSize=\"1 1\"/>"
            "<Sprite filename=\"" + ObjectTest::spriteFile("red") + "\" pos=\"0 0\" gridSize=\"1 1\"/>"
            "<Sprite filename=\"" + ObjectTest::spriteFile("red") + "\" pos=\"0 0\" angle=\"0\" gridSize=\"nan 1\"/>" +
                ObjectTest::spriteXml("green", "0 0", "1 1", "isBackground=\"1\"") +
                "<Sprite filename=\"" + ObjectTest::contentDir().file("nothere.sprite") +
                "\" pos=\"0 0\" angle=\"0\" gridSize=\"3 5\"/>"
                "</Sprites>");

        std::unique_ptr<InteractiveObject> object;
        const std::string log = PondleTest::loggedDuring([&] { object = load(path); });

        // Refused elements do not turn the load into a failure; the result is the same 1 as for a
        // flawless file.
        EXPECT_EQ(record.results, std::vector<int>{1});
        ASSERT_EQ(object->mLocalShapes.size(), 1u);
        EXPECT_EQ(object->mLocalShapes[0].size(), 3u) << "the point without a position is left out";
        EXPECT_NE(log.find("without a usable \"pos\""), std::string::npos) << log;
        EXPECT_NE(log.find("\"filename\" or \"angle\""), std::string::npos) << log;
        EXPECT_NE(log.find("without a usable \"gridSize\""), std::string::npos) << log;
        // "isBackground" 1 is not one of the yes words; the sprite whose file is missing still arrives.
        EXPECT_TRUE(object->mBackgroundSprites.empty());
        // The two kept sprites stay in file order, so index 1 is the one whose file does not
        // exist.
        ASSERT_EQ(object->mForegroundSprites.size(), 2u);
        const InteractiveObject::SpriteInfo& missing = object->mForegroundSprites[1];
        EXPECT_TRUE(missing.loaded);
        // Without a frame the grid size itself becomes the scale, 3 x 5, whereas an 8 x 4 grid
        // over a 4 x 4 frame gives 2 x 1.
        EXPECT_EQ(missing.sprite->getLocalScale2D(), Vector2(3.0f, 5.0f)) << "no frame to divide by";
    }

    // Records what getDefaultProperties reported.
    struct ObjectDefaultsRecord
    {
        std::vector<std::string> files;
        // Runs parallel to files: the entries at one index come from the same call.
        std::vector<Kelvane::PropertyList> lists;
        void got(void* params)
        {
            // The cast is unchecked, so this method may only be registered with a call that passes
            // DefaultPropertiesParameters. The name and the list are stored as copies in the
            // vectors.
            auto* record = static_cast<Pondle::DefaultPropertiesParameters*>(params);
            files.push_back(record->filename);
            lists.push_back(record->properties);
        }
    };

    TEST_F(ObjectDescriptionTest, DefaultPropertiesAloneAreMergedAndBrokenFilesNeverCallBack)
    {
        // The two DefaultProperties elements stand on either side of another element. Rate appears
        // in both and the later 2 wins, while SpoutType from the first must survive the merge.
        const std::string path = writeDescription(
            "defaults_only.hs", ObjectTest::defaultsXml({{"SpoutType", "drain"}, {"Rate", "1"}}) + "<Sprites/>" +
                                    ObjectTest::defaultsXml({{"Rate", "2"}}));
        ObjectDefaultsRecord first, second;
        // The callback refers to the local recorder, which therefore has to outlive the request.
        InteractiveObject::getDefaultProperties(path, Kelvane::CreateMemberCallbackPtr(first, &ObjectDefaultsRecord::got));
        ASSERT_EQ(second.files.size(), 0u);
        ASSERT_EQ(first.files, std::vector<std::string>{path});
        EXPECT_EQ(first.lists[0]["SpoutType"].asString(), "drain");
        EXPECT_EQ(first.lists[0]["Rate"].asString(), "2") << "every DefaultProperties element, merged";

        // A later request for the same path replaces the callback.
        InteractiveObject::getDefaultProperties(path, Kelvane::CreateMemberCallbackPtr(second, &ObjectDefaultsRecord::got));
        EXPECT_EQ(first.files.size(), 1u);
        EXPECT_EQ(second.files.size(), 1u);

        ObjectDefaultsRecord broken;
        // Keeps whatever the broken files print out of the test output. The capture must be ended
        // by GetCapturedStdout before another can begin; the text itself is not checked.
        testing::internal::CaptureStdout();
        for (const std::string& bad : {ObjectTest::contentDir().file("nowhere.hs"),
                                       ObjectTest::contentDir().write("badroot.hs", "<Other/>")})
            InteractiveObject::getDefaultProperties(bad, Kelvane::CreateMemberCallbackPtr(broken, &ObjectDefaultsRecord::got));
        testing::internal::GetCapturedStdout();
        // Neither a missing file nor a wrong root is reported through the callback, so a caller
        // must not wait for it as a sign of failure.
        EXPECT_TRUE(broken.files.empty());
    }
}
