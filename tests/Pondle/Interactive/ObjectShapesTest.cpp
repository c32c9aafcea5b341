// Object shapes: the world transform, the winding test, closest points, the default bounce and the vacuum cone.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>

#include "ObjectTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;

namespace
{
    // Checks the geometry of objects whose polygons are added in code, or built from the vacuum
    // keys of a description. Local polygons are turned into world copies with a bounding box, and
    // the containment, closest-point and collision checks are made against known coordinates. Most
    // objects here sit at the origin with a scale of one, so that local and world coordinates
    // agree and the expected values can be read straight off the polygon.
    class ObjectShapesTest : public ObjectTest::ObjectTestBase
    {
    protected:
        // A plain object at `position`, turned by `angle`, holding the polygons given.
        static std::unique_ptr<InteractiveObject> shaped(const std::vector<std::vector<Vector2>>& polygons,
                                                         const Vector2& position = Vector2::Zero, float angle = 0.0f,
                                                         const Vector2& scale = Vector2::One)
        {
            std::unique_ptr<InteractiveObject> object(new InteractiveObject(position, angle, scale, true, false));
            // The tests read world shapes as soon as this returns, without an update in between,
            // so adding a shape has to bring the world copy up to date as well.
            for (const auto& polygon : polygons)
                object->addShape(polygon);
            return object;
        }
    };

    // The order of the vertices matters: an edge running along (x, y) has the perpendicular (-y,
    // x), which points inward for this order. Listed the other way round, the expected
    // perpendiculars below would change sign.
    const std::vector<Vector2> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A diamond with vertices level with the test points' heights.
    const std::vector<Vector2> kDiamond = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};

    TEST_F(ObjectShapesTest, WorldShapesFollowTheNodeAndBoundTheirVertices)
    {
        std::unique_ptr<InteractiveObject> object =
            shaped({kSquare}, Vector2(10.0f, 5.0f), 1.5707963f, Vector2(2.0f, 1.0f));
        const std::vector<Vector2>& world = object->mGlobalShapes[0];
        // (4, 0) scaled to (8, 0), turned a quarter to (0, 8), moved to (10, 13).
        EXPECT_NEAR(world[1].x, 10.0f, 1e-5f);
        EXPECT_NEAR(world[1].y, 13.0f, 1e-5f);
        // Scaled, the square spans 8 by 4; after the quarter turn it covers x from -4 to 0 and y
        // from 0 to 8, and after the move 6 to 10 and 5 to 13.
        EXPECT_NEAR(object->mAABB.min.x, 6.0f, 1e-5f);
        EXPECT_NEAR(object->mAABB.max.y, 13.0f, 1e-5f);

        object->setLocalPosition2D(Vector2(0.0f, 0.0f));
        object->setLocalAngleZ(0.0f);
        // Setting position and angle moves the node; the world polygon is checked after a step,
        // which has to pick up both changes.
        object->update(1.0f / 60.0f);
        EXPECT_EQ(object->mGlobalShapes[0][2], Vector2(8.0f, 4.0f)) << "the step follows a moved node";

        // Writing to the local shapes directly goes round addShape, so updateShapes has to be
        // called by hand. Going from four vertices to three checks that the world copy shrinks too
        // and keeps no old vertex.
        object->mLocalShapes[0] = {{0, 0}, {1, 0}, {0, 1}};
        object->updateShapes();
        ASSERT_EQ(object->mGlobalShapes[0].size(), 3u);
        EXPECT_EQ(object->mGlobalShapes[0][1], Vector2(2.0f, 0.0f));
    }

    // A horizontal line at y = 0 passes through the diamond's left and right vertices, where two
    // edges meet. Counting both edges at such a vertex, or neither, would give the wrong answer
    // for (1.9, 0) or (-2.5, 0).
    TEST_F(ObjectShapesTest, WindingTestCountsAVertexAtThePointsHeightOnce)
    {
        std::unique_ptr<InteractiveObject> object = shaped({kDiamond, kSquare}, Vector2::Zero);
        const struct
        {
            Vector2 p;
            // The last two rows go one past the end and below zero; both have to answer false
            // without reading a polygon.
            int shape;
            bool inside;
        } cases[] = {
            {{0, 0}, 0, true},
            {{1.9f, 0}, 0, true},       // level with the right vertex
            {{-2.5f, 0}, 0, false},     // level with the left vertex, outside
            {{0, 1.99f}, 0, true},
            {{1.5f, 1.5f}, 0, false},
            {{1.5f, 1.5f}, 1, true},
            {{5, 2}, 1, false},
            {{1, 1}, 2, false},         // an index equal to the number of shapes
            {{1, 1}, -1, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << " in shape " << c.shape);
            EXPECT_EQ(object->shapeContains(c.p, c.shape), c.inside);
        }
        // Starts at a value that is no expected answer, so a call that left the index alone would
        // show.
        int index = 7;
        // (1, 0.5) lies in both polygons, since |1| + |0.5| is under the diamond's 2; the answer
        // has to be 0, the first of them.
        EXPECT_TRUE(object->contains(Vector2(1.0f, 0.5f), index));
        EXPECT_EQ(index, 0) << "the lowest shape that holds the point";
        EXPECT_TRUE(object->contains(Vector2(3.0f, 3.0f), index));
        EXPECT_EQ(index, 1);
        // A miss sets the index to -1 and does not leave the 1 from the call before.
        EXPECT_FALSE(object->contains(Vector2(9.0f, 9.0f), index));
        EXPECT_EQ(index, -1);
    }

    TEST_F(ObjectShapesTest, ClosestPointsOnEdgesShapesAndTheObject)
    {
        std::unique_ptr<InteractiveObject> object = shaped({kSquare});
        // Distances are positive inside the polygon too, so the sign does not tell which side a
        // point is on. For (1, 2) the left edge is 1 away, top and bottom 2 and the right edge 3.
        // At the corner (0, 0) the bottom and left edges are equally near, and the bottom one,
        // listed first, gives the perpendicular.
        const struct
        {
            Vector2 p;
            Vector2 closest;
            Vector2 perpendicular;
            float distance;
        } cases[] = {
            {{2, -1}, {2, 0}, {0, 1}, 1.0f},     // beside the bottom edge: its inward perpendicular
            {{5, 2}, {4, 2}, {-1, 0}, 1.0f},     // beside the right edge
            {{-3, -4}, {0, 0}, {0, 1}, 5.0f},    // past a corner: the corner, first edge wins the tie
            {{1, 2}, {0, 2}, {1, 0}, 1.0f},      // inside: the nearest edge, the left one running down
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
            Vector2 closest, perpendicular;
            EXPECT_NEAR(object->getClosestPoint(c.p, closest, perpendicular), c.distance, 1e-5f);
            EXPECT_EQ(closest, c.closest);
            EXPECT_EQ(perpendicular, c.perpendicular);
        }
        Vector2 closest, perpendicular;
        // An edge parameter runs from 0 to 1, so -1 shows up if the call does not set it.
        float t = -1.0f;
        // Edge 2 goes from x = 4 down to 0, so x = 3 is a quarter of the way along: t = (4 - 3) /
        // 4 = 0.25, with the nearest point (3, 4) three units below.
        EXPECT_NEAR(object->getClosestPointOnEdge(Vector2(3, 7), kSquare, 2, closest, perpendicular, t), 3.0f, 1e-5f);
        EXPECT_NEAR(t, 0.25f, 1e-6f) << "edge 2 runs from (4, 4) to (0, 4)";
        // The object has one shape, so index 3 does not exist and the call answers with the
        // distance 1000.
        EXPECT_EQ(object->getClosestPointOnShape(Vector2(0, 0), 3, closest, perpendicular), 1000.0f);

        std::unique_ptr<InteractiveObject> bare = shaped({});
        // An object without shapes gives the same 1000. Callers have to go by the distance,
        // because a closest point of (0, 0) is also a real answer, as in the corner row above.
        EXPECT_EQ(bare->getClosestPoint(Vector2(1, 1), closest, perpendicular), 1000.0f);
        EXPECT_EQ(closest, Vector2::Zero);
        EXPECT_EQ(perpendicular, Vector2::Zero);
    }

    TEST_F(ObjectShapesTest, ParticlesAreMovedOntoTheEdgeAndBounceKeepingTheirTangent)
    {
        // The square seen from inside: the bottom edge's perpendicular (0, 1) points into the square.
        std::unique_ptr<InteractiveObject> object = shaped({kSquare});
        // A particle's velocity is its position less its previous one. In the first row the
        // tangent part 0.5 is kept whole, while the normal part 0.4 is turned round and cut to 5
        // %, 0.02; the new previous position is therefore (2 - 0.5, 0 - 0.02). In the other two
        // rows the position alone is expected to change.
        const struct
        {
            const char* name;
            Vector2 position, previous;
            Vector2 expectedPosition, expectedPrevious;
        } cases[] = {
            // Moving against the perpendicular by (0.5, -0.4): reflected to (0.5, 0.4), 5 % of it kept.
            {"against", {2, 0.2f}, {1.5f, 0.6f}, {2, 0}, {1.5f, -0.02f}},
            // Moving along the edge: onto the edge, the velocity unchanged.
            {"along", {2, 0.2f}, {1.5f, 0.2f}, {2, 0}, {1.5f, 0.2f}},
            // Moving with the perpendicular: onto the edge, the previous position untouched.
            {"with", {2, 0.2f}, {2, 0.1f}, {2, 0}, {2, 0.1f}},
        };
        Pondle::FluidSimulation simulation(8, Kelvane::AABB(Vector2(-8, -8), Vector2(8, 8)),
                                           Kelvane::AABB(Vector2(-8, -8), Vector2(8, 8)));
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The simulation is not stepped, so the particle still has these positions when the
            // collision call is made, and those added for earlier rows do not affect it.
            Pondle::FluidParticle& particle =
                *simulation.addParticle(PondleConstants::FT_Water, 1.0f, c.position, c.previous, 0.0f);
            // Starts as true so that the false expected below has to be written by the call.
            bool consumed = true;
            object->particleHasCollided(simulation, particle, 0, consumed);
            EXPECT_FALSE(consumed);
            EXPECT_NEAR(particle.mPosition.x, c.expectedPosition.x, 1e-5f);
            EXPECT_NEAR(particle.mPosition.y, c.expectedPosition.y, 1e-5f);
            EXPECT_NEAR(particle.mPreviousPosition.x, c.expectedPrevious.x, 1e-5f);
            EXPECT_NEAR(particle.mPreviousPosition.y, c.expectedPrevious.y, 1e-5f);
        }
    }

    TEST_F(ObjectShapesTest, VacuumConePointCounts)
    {
        // The cone's polygon lists its centre or centres first and then the arc, which has two
        // points more than its segments: 18 give 20, 10 give 12. Centres 0.005 apart count as one,
        // so the last row has a single leading point. Just the first row sets VacuumOn; in the
        // others the angles, length or offsets are enough for a cone to be built.
        const struct
        {
            const char* name;
            std::vector<std::pair<std::string, std::string>> keys;
            size_t points;
            Vector2 first;
        } cases[] = {
            {"default angles: 18 segments", {{"VacuumOn", "1"}}, 1 + 20, Vector2::Zero},
            {"0 to 20: the minimum of 10", {{"VacuumMinAngle", "0"}, {"VacuumMaxAngle", "20"}}, 1 + 12, Vector2::Zero},
            {"two centres", {{"VacuumMinAngle", "0"}, {"VacuumMaxAngle", "20"}, {"VacuumCenterOffsetA", "1 0"},
                              {"VacuumCenterOffsetB", "-1 0"}}, 2 + 12, Vector2(1, 0)},
            {"coincident centres", {{"VacuumMaxD", "4"}, {"VacuumCenterOffsetA", "1 0"},
                                     {"VacuumCenterOffsetB", "1.005 0"}}, 1 + 20, Vector2(1, 0)},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            ObjectTest::LoadRecord record;
            const std::string path = writeDescription(
                "cone.hs", "<Sprites/>" + ObjectTest::defaultsXml(c.keys));
            std::unique_ptr<InteractiveObject> object(
                new InteractiveObject(Vector2::Zero, 0.0f, Vector2::One, true, false));
            object->init(path, Kelvane::PropertyList(), record.callback());
            // The description has no shapes of its own, so the one polygon present must be the
            // cone.
            ASSERT_EQ(object->mLocalShapes.size(), 1u);
            const std::vector<Vector2>& cone = object->mLocalShapes[0];
            EXPECT_EQ(cone.size(), c.points);
            EXPECT_EQ(cone[0], c.first);
            // The world copy has to have the same number of points, or later checks against it
            // would use a different outline.
            EXPECT_EQ(object->mGlobalShapes[0].size(), c.points);
        }

        // The arc runs from the maximum angle on the B side to the minimum on the A side, at the cone's length.
        ObjectTest::LoadRecord record;
        // A base angle of 90 with limits of -10 and 10 gives an arc from 100 degrees down to 80.
        // With one centre at index 0, cone[1] is the 100-degree end at about (-1.74, 9.85), and
        // the last point is the 80-degree end at x of about 1.74.
        std::unique_ptr<InteractiveObject> turned(new InteractiveObject(Vector2::Zero, 0.0f, Vector2::One, true, false));
        turned->init(writeDescription("cone_turned.hs",
                                      "<Sprites/>" + ObjectTest::defaultsXml({{"VacuumMaxD", "10"},
                                                                              {"VacuumBaseAngle", "90"},
                                                                              {"VacuumMinAngle", "-10"},
                                                                              {"VacuumMaxAngle", "10"}})),
                     Kelvane::PropertyList(), record.callback());
        const std::vector<Vector2>& cone = turned->mLocalShapes[0];
        EXPECT_NEAR(cone[1].x, 10.0f * std::cos(100.0f * 0.017453292f), 1e-4f);
        EXPECT_NEAR(cone[1].y, 10.0f * std::sin(100.0f * 0.017453292f), 1e-4f);
        EXPECT_NEAR(cone.back().x, 10.0f * std::cos(80.0f * 0.017453292f), 1e-4f);
        // (0, 5) lies on the cone's axis at half its length of 10, well away from the sides and
        // the arc.
        EXPECT_TRUE(turned->shapeContains(Vector2(0.0f, 5.0f), 0)) << "the cone opens toward +y";
    }
}
