#include <gtest/gtest.h>

#include <Pondle/Fluids/Cloud.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::Cloud;
using Pondle::FluidParticle;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    class CloudCollisionsFixture : public WeatherFixture
    {
    protected:
        Pondle::CloudTracker& tracker() { return mWorld.weather().getCloudTracker(); }

        // A block of cloud particles, one unit apart, made into one pool by a fixed step.
        std::vector<FluidParticle*> cloudBlock(int columns, int rows, const Vector2& topLeft)
        {
            std::vector<FluidParticle*> made;
            for (int y = 0; y < rows; ++y)
            {
                const std::vector<FluidParticle*> line =
                    row(FT_Cloud, columns, topLeft - Vector2(0.0f, static_cast<float>(y)), 1.0f);
                made.insert(made.end(), line.begin(), line.end());
            }
            return made;
        }
    };
}

TEST_F(CloudCollisionsFixture, ACloudGoesAsAWholeOnceAllOfItHasLeftTheLevel)
{
    // The level reaches 16 units either side of the origin.
    struct LeavingCase
    {
        const char* name;
        float left;
        bool removed;
    };
    const LeavingCase cases[] = {
        {"inside", -2.0f, false},
        {"across the right edge", 14.0f, false},
        {"wholly beyond the right edge", 20.0f, true},
        {"wholly beyond the left edge", -26.0f, true},
    };
    for (const LeavingCase& c : cases)
    {
        const std::vector<FluidParticle*> cloud = row(FT_Cloud, 4, Vector2(c.left, 2.0f), 1.0f);
        tracker().reset(); // as every fixed step begins: no particle has a pool yet
        for (size_t i = 0; i + 1 < cloud.size(); ++i)
            contacts(&World::_fluidCollisionCallback_CloudVsCloud, {{cloud[i], cloud[i + 1]}});
        ASSERT_TRUE(static_cast<Cloud*>(cloud.front()->mPool)->mActive) << c.name;
        mWorld.particleCollisions().resolve();
        for (FluidParticle* p : cloud)
            EXPECT_EQ(!p->mAlive, c.removed) << c.name;
        for (FluidParticle* p : cloud)
            if (p->mAlive)
                mSim->removeParticle(*p);
    }
}

TEST_F(CloudCollisionsFixture, CloudWaterBouncesOffTheOutlineTheCloudGridUpdateGivesEachCloud)
{
    cloudBlock(6, 6, Vector2(-3.0f, 6.0f));
    mWorld.update(PhysicsUpdateRate);
    ASSERT_EQ(tracker().mActiveCount, 1);
    mWorld.updateCloudGrid();

    // Walking right from the cloud's middle, the first cell that is not open holds a segment of the outline.
    const Pondle::Grid& geometry = *mWorld.terrain().getCloudGrid();
    Pondle::IndexGrid<World::MaterialInfo>& grid = *mWorld.terrain().getCloudCollisionGrid();
    GridCell cell = geometry.getCellForPos(Vector2(-0.5f, 3.5f));
    ASSERT_EQ(grid.at(cell).collisionStatus, Pondle::CS_Open) << "the cloud opens its space";
    while (grid.at(cell).collisionStatus == Pondle::CS_Open)
        ++cell.x;
    const World::MaterialInfo& rim = grid.at(cell);
    ASSERT_EQ(rim.collisionStatus, Pondle::CS_Edge);
    EXPECT_EQ(rim.edgeMaterial, MT_Rock);
    ASSERT_GT((rim.offset - rim.position).lengthSquared(), 0.01f) << "the rim cell holds a segment";

    // A drop that crossed the outline on its way out is put back on the cloud's side of it, a fifth of its speed
    // turned back inward.
    Vector2 along = rim.offset - rim.position;
    along /= along.length();
    const Vector2 inward(-along.y, along.x);
    const Vector2 middle = (rim.position + rim.offset) * 0.5f;
    const Vector2 at = middle - inward * 0.2f;
    FluidParticle* drop = add(FT_CloudWater, at);
    ASSERT_NE(drop, nullptr);
    drop->mPreviousPosition = at + inward * 0.3f;
    for (Vector2& h : drop->mTrail)
        h = geometry.getCellPos(cell);
    mWorld.particleCollisions().resolve();
    EXPECT_NEAR((drop->mPosition - middle).dot(inward), PARTICLE_COLLISION_RADIUS, 1e-4f) << "on the outline";
    EXPECT_NEAR((drop->mPosition - drop->mPreviousPosition).dot(inward), 0.06f, 1e-4f) << "bounced back in";
}
