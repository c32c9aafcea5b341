// Pipes: the segmented outline and its bevels, the straight and elbow sprites with their corner table, end
// caps and lengthened end segments, the smooth outline and strip, and a tiled pipe drawn on the headless context.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Interactive/Pipe.h>

#include "ImageFiles.h"
#include "ObjectTestSupport.h"

using Kelvane::Vector2;
using Pondle::Pipe;

namespace
{
    const float PI = 3.14159265f;

    // Builds pipes without a world or a drawing context and reads their public members directly. A
    // test gives its keys through setProperties, then looks at the outline in mLocalShapes, the
    // sprites in mForegroundSprites or the strip arrays.
    class PipeTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // Passes all keys in one setProperties call and never calls init, so the outline and
        // sprites a test sees come from setProperties alone. Tests that want a corner table or
        // texture in place before the path build the pipe by hand and make two calls.
        static std::unique_ptr<Pipe> pipe(const std::vector<std::pair<std::string, std::string>>& keys)
        {
            std::unique_ptr<Pipe> made(new Pipe(Vector2::Zero, 0.0f, Vector2::One));
            made->setProperties(ObjectTest::properties(keys));
            return made;
        }

        /// A corner texture written to the content folder; its path without ".png".
        static std::string corner(const std::string& name)
        {
            // The length to keep is taken from file(), not from the string write() returned, so
            // this relies on both giving the same path. Dropping the last four characters turns a
            // path ending in "elbow90.png" into one ending in "elbow90", the form the corner table
            // takes.
            return ObjectTest::contentDir()
                .write(name + ".png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::White)))
                .substr(0, ObjectTest::contentDir().file(name + ".png").size() - 4);
        }

        // Names come in the order of mForegroundSprites, so comparing the whole list checks order
        // and count together.
        static std::vector<std::string> spriteNames(const Pipe& p)
        {
            std::vector<std::string> names;
            for (const auto& info : p.mForegroundSprites)
                names.push_back(info.sprite->getName());
            return names;
        }

        static std::string textureOf(const Pipe::SpriteInfo& info)
        {
            return info.sprite->getCurrentAnimation()->getTexture()->getFileName();
        }
    };

    TEST_F(PipeTest, AStraightPipeIsOutlinedAndDrawnAsOneTurnedSprite)
    {
        std::unique_ptr<Pipe> straight = pipe({{"PathPoints", "0 0,10 0"}});
        ASSERT_EQ(straight->mLocalShapes.size(), 1u);
        // The points are compared index by index, so the starting corner and the direction round
        // the pipe matter too: along the side at y = -0.9, then back along the other. No PipeWidth
        // is given, so the 0.9 is half of the default width of 1.8.
        const std::vector<Vector2> expected = {{0, -0.9f}, {10, -0.9f}, {10, 0.9f}, {0, 0.9f}};
        ASSERT_EQ(straight->mLocalShapes[0].size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // The tolerance along the pipe is 0.02, ten times the one across it.
            EXPECT_NEAR(straight->mLocalShapes[0][i].x, expected[i].x, 0.002f * 10.0f) << i;
            EXPECT_NEAR(straight->mLocalShapes[0][i].y, expected[i].y, 0.002f) << i;
        }
        EXPECT_EQ(straight->mGlobalShapes.size(), 1u);
        ASSERT_EQ(spriteNames(*straight), std::vector<std::string>{"PipeSprite1"});
        Kelvane::Sprite* sprite = straight->mForegroundSprites[0].sprite;
        // The sprite sits at the middle of its segment, (0 + 10) / 2 = 5, and its scale holds the
        // segment's length and the pipe's width.
        EXPECT_EQ(sprite->getLocalPosition2D(), Vector2(5.0f, 0.0f));
        EXPECT_EQ(sprite->getLocalScale2D(), Vector2(10.0f, 1.8f));
        EXPECT_NEAR(sprite->getLocalAngleZ(), PI, 1e-5f) << "drawn turned: -pi/2 wraps outside the unturned range";
        EXPECT_EQ(straight->mForegroundSprites[0].layer, Pondle::InteractiveObject::DL_Back);

        // A path of one point has no segment. Either no shape at all or a single empty one is
        // accepted, but there must be no sprite.
        std::unique_ptr<Pipe> single = pipe({{"PathPoints", "3 3"}});
        EXPECT_TRUE(single->mLocalShapes.size() <= 1u && (single->mLocalShapes.empty() || single->mLocalShapes[0].empty()));
        EXPECT_TRUE(single->mForegroundSprites.empty());
    }

    TEST_F(PipeTest, SharpJointsAreBevelledOnTheirOuterSide)
    {
        // Both signs of each angle are tried because the outer side of the joint changes with the
        // direction of the turn. The point count must stay the same.
        const struct
        {
            float turnDegrees;
            size_t points;
        } joints[] = {{60.0f, 6}, {-60.0f, 6}, {120.0f, 7}, {-120.0f, 7}};
        for (const auto& joint : joints)
        {
            SCOPED_TRACE(joint.turnDegrees);
            const float turn = joint.turnDegrees * PI / 180.0f;
            // The second segment is also 10 long and leaves the joint at the turn angle; for 60
            // degrees it ends at about (15, 8.66).
            const Vector2 end(10.0f + 10.0f * std::cos(turn), 10.0f * std::sin(turn));
            std::unique_ptr<Pipe> bent =
                pipe({{"PathPoints", "0 0,10 0," + std::to_string(end.x) + " " + std::to_string(end.y)}});
            ASSERT_EQ(bent->mLocalShapes.size(), 1u);
            EXPECT_EQ(bent->mLocalShapes[0].size(), joint.points);
            // The joint's points lie 0.9 / cos 30 from it either way: a plain miter at 60 degrees, and at 120
            // degrees a bevel where the miter would have reached 1.8.
            int jointPoints = 0;
            for (const Vector2& p : bent->mLocalShapes[0])
            {
                // Sorts the joint's points from the pipe's ends by distance. Joint points lie
                // about 0.9 / 0.866 = 1.04 from the joint and end corners about 10, so 3 separates
                // them clearly.
                const float distance = (p - Vector2(10.0f, 0.0f)).length();
                if (distance > 3.0f)
                    continue;
                ++jointPoints;
                EXPECT_NEAR(distance, 0.9f / std::cos(PI / 6.0f), 0.01f);
            }
            // Four of the outline's points are the corners of the two pipe ends, which leaves 6 -
            // 4 = 2 at a mitered joint and 7 - 4 = 3 at a bevelled one.
            EXPECT_EQ(jointPoints, static_cast<int>(joint.points) - 4);
        }
    }

    TEST_F(PipeTest, ElbowsAreChosenByTheTurnFromTheCornerTable)
    {
        const std::string elbow90 = corner("elbow90");
        const std::string elbow135 = corner("elbow135");
        // The keys are the angle between the two segments, 180 minus the turn. The last entry has
        // no colon and must not spoil the two before it.
        const std::string table = "90:" + elbow90 + ",135:" + elbow135 + ",bad entry";
        // For the 20 degree turn the angle is 160, which is 25 away from 135 but 70 away from 90.
        // The last path turns the other way by 90 and must take the same corner as the first.
        const struct
        {
            const char* path;
            const char* name;  // the expected corner
        } cases[] = {
            {"0 0,10 0,10 10", "elbow90"},                  // turns 90: 180 - 90 = 90
            {"0 0,10 0,19.396926 3.420201", "elbow135"},    // turns 20: 160 is nearer 135
            {"0 0,10 0,10 -10", "elbow90"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.path);
            std::unique_ptr<Pipe> bent(new Pipe(Vector2::Zero, 0.0f, Vector2::One));
            bent->setProperties(ObjectTest::properties({{"SegmentedCorners", table}}));
            bent->setProperties(ObjectTest::properties({{"PathPoints", c.path}}));
            // Two straight sprites come first, then the elbow, hence index 2. The number in the
            // elbow's name follows its path point counted from one, and the joint is the second
            // point.
            ASSERT_EQ(bent->mForegroundSprites.size(), 3u);
            const Pipe::SpriteInfo& elbow = bent->mForegroundSprites[2];
            EXPECT_EQ(std::string(elbow.sprite->getName()), "ElbowSprite2");
            EXPECT_EQ(textureOf(elbow), ObjectTest::contentDir().file(std::string(c.name) + ".png"));
            EXPECT_EQ(elbow.layer, Pondle::InteractiveObject::DL_Mid) << "elbows over the straight sprites";
            EXPECT_EQ(elbow.sprite->getLocalPosition2D(), Vector2(10.0f, 0.0f));
            const Vector2 scale = elbow.sprite->getLocalScale2D();
            // An elbow is 3.5 pipe widths in size, 1.8 x 3.5 = 6.3. The sign is removed here
            // because a negative x scale stands for mirroring, which the next check covers.
            EXPECT_FLOAT_EQ(std::fabs(scale.x), 1.8f * 3.5f);
            EXPECT_EQ(scale.x < 0.0f, std::string(c.path) == "0 0,10 0,10 -10") << "clockwise turns are mirrored";
        }
        // The path runs straight on at its middle point, so its angle is exactly 180 and matches
        // the one-letter entry. The 90 degree corner must not step in for it, which leaves just
        // the two straight sprites.
        std::unique_ptr<Pipe> tiny = pipe({{"SegmentedCorners", "180:x,90:" + elbow90}});
        tiny->setProperties(ObjectTest::properties({{"PathPoints", "0 0,10 0,20 0"}}));
        EXPECT_EQ(tiny->mForegroundSprites.size(), 2u) << "a one-letter name makes no corner";
    }

    TEST_F(PipeTest, EndCapsAndShortEndSegments)
    {
        const std::string cap = corner("cap");
        std::unique_ptr<Pipe> capped(new Pipe(Vector2::Zero, 0.0f, Vector2::One));
        capped->setProperties(ObjectTest::properties({{"SegmentedCorners", "180:" + cap + ",90:" + corner("elbow90")},
                                                      {"SegmentedSpritesAddEndcaps", "1"},
                                                      {"SegmentedSprite_AngleOffset", "30"},
                                                      {"SegmentedSprite_EndSegmentMinDistance", "5"}}));
        capped->setProperties(ObjectTest::properties({{"PathPoints", "0 0,2 0,12 0,12 10"}}));
        // Three segments give three straight sprites, and with end caps on, each of the four path
        // points has an elbow sprite. Numbers 1 and 4 are the caps at the path's ends.
        const std::vector<std::string> names = {"PipeSprite1", "PipeSprite2", "PipeSprite3",
                                                "ElbowSprite1", "ElbowSprite2", "ElbowSprite3", "ElbowSprite4"};
        ASSERT_EQ(spriteNames(*capped), names);
        for (size_t i = 3; i < 7; ++i)
        {
            EXPECT_EQ(textureOf(capped->mForegroundSprites[i]), ObjectTest::contentDir().file("cap.png"));
            EXPECT_NEAR(capped->mForegroundSprites[i].sprite->getLocalAngleZ(), 30.0f * PI / 180.0f, 1e-5f);
        }
        // The first segment is 2 long: drawn 5 long, ending at the second point; its cap moves with it.
        Kelvane::Sprite* first = capped->mForegroundSprites[0].sprite;
        // The segment from x = 0 to 2 is lengthened backwards to run from -3 to 2, so its middle
        // is at (-3 + 2) / 2 = -0.5. The joint at x = 2 stays where it was, and the cap goes to
        // the new end at -3.
        EXPECT_EQ(first->getLocalPosition2D(), Vector2(-0.5f, 0.0f));
        EXPECT_FLOAT_EQ(first->getLocalScale2D().x, 5.0f);
        EXPECT_EQ(capped->mForegroundSprites[3].sprite->getLocalPosition2D(), Vector2(-3.0f, 0.0f));
        EXPECT_FLOAT_EQ(capped->mForegroundSprites[2].sprite->getLocalScale2D().x, 10.0f) << "long enough already";
    }

    TEST_F(PipeTest, SmoothPipesOutlineEveryWholeCurveAndStripTheOutline)
    {
        const std::string texture =
            ObjectTest::contentDir().write("pipe_smooth.png", PondleTest::encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::White)));
        // A curve takes four points and shares its last one with the next, so seven points make
        // two curves and six make one with two points left over. Each whole curve adds 20 outline
        // points; three points make no curve.
        const struct
        {
            const char* path;
            size_t outline;
        } cases[] = {{"0 0,2 4,6 4,8 0,10 -4,14 -4,16 0", 40}, {"0 0,2 4,6 4,8 0,10 -4,14 -4", 20}, {"0 0,2 4,6 4", 0}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.path);
            std::unique_ptr<Pipe> smooth(new Pipe(Vector2::Zero, 0.0f, Vector2::One));
            // The type is spelled with a capital here and in lower case in other tests, so both
            // spellings have to select the smooth pipe.
            smooth->setProperties(ObjectTest::properties({{"PipeType", "Smooth"}, {"Smooth_Texture", texture}}));
            smooth->setProperties(ObjectTest::properties({{"PathPoints", c.path}}));
            // One shape is kept even when the path holds no whole curve; it is then empty.
            ASSERT_EQ(smooth->mLocalShapes.size(), 1u);
            EXPECT_EQ(smooth->mLocalShapes[0].size(), c.outline);
            EXPECT_EQ(smooth->mStripVertexCount, static_cast<int>(c.outline));
            EXPECT_TRUE(smooth->mForegroundSprites.empty());
            // The checks below read the first strip vertex, which an empty strip does not have.
            if (c.outline == 0)
                continue;
            // Right and left points pair up across the pipe, a width apart; U grows along it.
            for (size_t j = 0; j < c.outline / 2; ++j)
            {
                EXPECT_NEAR((smooth->mStripLocal[2 * j] - smooth->mStripLocal[2 * j + 1]).length(), 1.8f, 0.05f) << j;
                if (j > 0)
                {
                    // Vertex 2j - 2 is the same side of the previous pair, so the first pair has
                    // nothing to compare with.
                    EXPECT_GT(smooth->mStripUV[2 * j].x, smooth->mStripUV[2 * j - 2].x);
                }
            }
            EXPECT_EQ(smooth->mStripWorld[0], smooth->mStripLocal[0]) << "an unmoved pipe";
        }
        std::unique_ptr<Pipe> bare = pipe({{"PipeType", "smooth"}, {"PathPoints", "0 0,2 4,6 4,8 0"}});
        EXPECT_EQ(bare->mStripVertexCount, 0) << "no strip without a texture";
    }

    TEST_F(PipeTest, WithoutCollisionAPipeKeepsNoShapes)
    {
        // The description brings a triangle of its own and switches collision off through its
        // defaults. The test therefore covers shapes read from the file as well as those made from
        // the path.
        const std::string path = writeDescription(
            "pipe_test.hs", ObjectTest::shapeXml({{-1, -1}, {1, -1}, {1, 1}}).insert(0, "<Shapes>") + "</Shapes>" +
                                ObjectTest::defaultsXml({{"GenerateCollision", "0"}}));
        for (const char* type : {"segmented", "smooth"})
        {
            SCOPED_TRACE(type);
            std::unique_ptr<Pipe> ghost(new Pipe(Vector2::Zero, 0.0f, Vector2::One));
            ghost->init(path, ObjectTest::properties({{"PipeType", type}, {"PathPoints", "0 0,2 4,6 4,8 0"}}),
                        Kelvane::SharedPtr<Kelvane::Callback>());
            EXPECT_TRUE(ghost->mLocalShapes.empty());
            EXPECT_TRUE(ghost->mGlobalShapes.empty());
            // Sets a path after init, when the pipe would otherwise rebuild its collision shapes.
            ghost->updateCollisionByPath({{0, 0}, {2, 4}, {6, 4}, {8, 0}});
            EXPECT_TRUE(ghost->mGlobalShapes.empty()) << "a later path adds none";
        }
    }
}
