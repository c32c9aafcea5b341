/*
 * Drives the wind of a loaded level in two ways: by velocities deposited in its grid, and by
 * single wind particles that fly, steer along rock and die. A particle's speed is the gap between
 * its position and its previous position, so the tests set it through the two points given to
 * addParticle(). Most tests step the wind alone; the cloud test steps the whole world, since the
 * fluid has to move too. The rock that steers the particles is written straight into the material
 * grid.
 */
#include <gtest/gtest.h>

#include <Pondle/Interactive/FastMath.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindParticle.h>
#include <Pondle/World/WindParticleSet.h>
#include <Pondle/World/WindSimulation.h>

#include "WeatherTestSupport.h"

using Kelvane::Vector2;
using Pondle::FluidParticle;
using Pondle::WindParticle;
using Pondle::WindSimulation;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // The wind belongs to the world that the base SetUp loads, so wind() can be used only after
    // that has run.
    class WindFixture : public WeatherFixture
    {
    protected:
        WindSimulation& wind() { return *mWorld.weather().getWindSimulation(); }

        // A rock wall from column `column` rightward, its left face an edge of upward segments (normal -x).
        void wallFrom(int column)
        {
            Pondle::IndexGrid<World::MaterialInfo>& grid = *mWorld.getMaterialGrid();
            const float half = mWorld.getGrid()->getAbsCellWidth() * 0.5f;
            for (int y = 0; y < ROWS; ++y)
                for (int x = column; x < COLUMNS; ++x)
                {
                    // rock() marks the cell as filled, so it has to come before the edge status
                    // set below, or it would overwrite it.
                    rock(x, y);
                    World::MaterialInfo& cell = grid.at(x, y);
                    const Vector2 centre = mWorld.getGrid()->getCellPos(Pondle::GridCell(x, y));
                    // A row-major index: every rock cell points to the wall's face in its own row.
                    // With 40 columns and the wall at column 30, row 2 gives 40 * 2 + 30 = 110.
                    cell.closestEdgeCell = grid.getColumns() * y + column;
                    if (x == column)
                    {
                        cell.collisionStatus = Pondle::CS_Edge;
                        // In an edge cell, position and offset hold the two ends of the collision
                        // segment, here the cell's left face from bottom to top.
                        cell.position = Vector2(centre.x - half, centre.y - half);
                        cell.offset = Vector2(centre.x - half, centre.y + half);
                    }
                }
        }

        bool inRock(const Vector2& p)
        {
            return mWorld.getMaterialForPosition(*mWorld.getMaterialGrid(), p) != MT_Empty;
        }
    };
}

TEST_F(WindFixture, TheGridAveragesDepositsAndFastCellsDecayWhileSlowOnesStop)
{
    Vector2 a(-10.0f, 0.0f);
    Vector2 b(10.0f, 0.0f);
    Vector2 two(2.0f, 0.0f);
    Vector2 four(4.0f, 0.0f);
    Vector2 slow(0.8f, 0.0f);
    // A deposit is averaged with what the cell holds: (0 + 2) / 2 = 1, and then (1 + 4) / 2 = 2.5.
    // The last argument marks the wind as made by the vacuum.
    wind().addWindVelocityAtPosition(a, two, false);
    EXPECT_EQ(wind().getWindVelocityAtPosition(a), Vector2(1.0f, 0.0f));
    wind().addWindVelocityAtPosition(a, four, true);
    EXPECT_EQ(wind().getWindVelocityAtPosition(a), Vector2(2.5f, 0.0f));
    EXPECT_TRUE(wind().isWindAtPositionGeneratedByVacuum(a));
    // This leaves 0.4 in the cell, slow enough for the next update to stop it altogether, while
    // the 2.5 at a only loses a quarter of itself per second.
    wind().addWindVelocityAtPosition(b, slow, false);

    const float dt = PhysicsUpdateRate;
    wind().update(dt);
    EXPECT_FLOAT_EQ(wind().getWindVelocityAtPosition(a).x, 2.5f * (1.0f - 0.25f * dt));
    EXPECT_EQ(wind().getWindVelocityAtPosition(b), Vector2(0.0f, 0.0f));
    EXPECT_TRUE(wind().isActive());
    // Positions outside the grid read the border cell.
    Vector2 far(-1000.0f, 0.0f);
    // The column is clamped to 0, while the row still comes from the position's own y.
    EXPECT_EQ(wind().getWindVelocityAtPosition(far), wind().getVelocities()->at(0, wind().getGrid()->getCellForPos(far).y));
}

TEST_F(WindFixture, AParticleReachingItsDistanceCurlsOutSlowerTheSlowerItFlies)
{
    // Life grows as speed falls: 2.5 at speed 1, and 0.45 / 0.09, about 5, at speed 0.09. The
    // second value goes through quickSqrt so that the close float comparison does not depend on an
    // exact root.
    struct Case
    {
        float speed;
        float life;
    };
    for (const Case c : {Case{1.0f, 2.5f}, Case{0.09f, 0.45f / Pondle::FastMath::quickSqrt(0.09f * 0.09f)}})
    {
        WindParticle* p = wind().addParticle(0.0f, Vector2(c.speed, 0.0f), Vector2(0.0f, 0.0f), 10.0f);
        ASSERT_NE(p, nullptr);
        // Puts the particle at its limit of 10 at once, so the check can be called without flying
        // the distance.
        p->mDistance = 10.0f;
        wind()._checkMaxDistance(*p);
        EXPECT_FLOAT_EQ(p->mLifetime, c.life) << c.speed;
        EXPECT_TRUE(p->mDying && p->mSlowCurl && p->mStartCurl);
    }
    // A particle too slow to carry wind is gone after the step.
    WindParticle* dawdler = wind().addParticle(0.0f, Vector2(0.01f, 5.0f), Vector2(0.0f, 5.0f), 80.0f);
    wind().update(PhysicsUpdateRate);
    // The pointer is read after the particle's death, so update() must leave dead particles
    // readable.
    EXPECT_FALSE(dawdler->mAlive);
}

TEST_F(WindFixture, WindSteersAlongRockItSeesAheadAndNeverFliesIntoIt)
{
    // The level runs from x = -16 in cells of 0.8, so the wall's face is at -16 + 30 * 0.8 = 8.
    // From x = -6 at 0.3 a step, an unsteered flight gets there in about 47 steps, well within the
    // 120.
    wallFrom(30);
    const Vector2 start(-6.0f, -4.0f);
    WindParticle* p = wind().addParticle(0.0f, start + Vector2(0.3f, 0.1f), start, 200.0f);
    ASSERT_NE(p, nullptr);
    bool turned = false;
    for (int step = 0; step < 120 && p->mAlive && !p->mDying; ++step)
    {
        wind().update(PhysicsUpdateRate);
        // It sets off rising 0.1 a step, so more than 0.2 can only come from being steered upward.
        turned = turned || p->mPosition.y - p->mPreviousPosition.y > 0.2f;
        EXPECT_FALSE(inRock(p->mPosition)) << "step " << step;
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(p->mPosition.y, start.y + 4.0f); // it went up along the wall

    // Straight at the wall nothing steers: it reaches the edge, turns back and dies.
    WindParticle* q = wind().addParticle(0.0f, Vector2(-6.0f, 6.3f) + Vector2(0.3f, 0.0f), Vector2(-6.0f, 6.3f), 200.0f);
    for (int step = 0; step < 120 && !q->mDying; ++step)
        wind().update(PhysicsUpdateRate);
    EXPECT_TRUE(q->mDying);
    // The height has not changed, so nothing pushed it aside, and the negative x step below shows
    // it flying back.
    EXPECT_NEAR(q->mPosition.y, 6.3f, 1e-3f);
    EXPECT_LT(q->mPosition.x - q->mPreviousPosition.x, 0.0f);
}

TEST_F(WindFixture, ACloudDriftsDownwindAndItsWaterWithIt)
{
    // Three rows of five at x = -6 to -2, so the mean starts at -4, where the water is placed too.
    // Both must drift more than 1 unit.
    std::vector<FluidParticle*> cloud;
    for (int y = 0; y < 3; ++y)
        for (FluidParticle* p : row(FT_Cloud, 5, Vector2(-6.0f, static_cast<float>(y)), 1.0f))
            cloud.push_back(p);
    FluidParticle* water = add(FT_CloudWater, Vector2(-4.0f, 1.0f));
    // A steady wind of 12 units a second to the right everywhere.
    for (int i = 0; i < 50; ++i)
    {
        // Filled again before each step, since the grid's wind decays in every update.
        for (int c = 0; c < wind().getGrid()->getColumns(); ++c)
            for (int r = 0; r < wind().getGrid()->getRows(); ++r)
            {
                Vector2 at = wind().getGrid()->getCellPos(Pondle::GridCell(c, r));
                Vector2 v(24.0f, 0.0f);
                wind().addWindVelocityAtPosition(at, v, false);
            }
        mWorld.update(PhysicsUpdateRate);
    }
    float meanX = 0.0f;
    for (FluidParticle* p : cloud)
        meanX += p->mPosition.x / static_cast<float>(cloud.size());
    EXPECT_GT(meanX, -4.0f + 1.0f);
    EXPECT_GT(water->mPosition.x, -4.0f + 1.0f);
}

TEST_F(WindFixture, ARepellingSpoutPushesTheCellsAboveItUpward)
{
    Vector2 at(0.0f, 0.0f);
    wind().createCloudRepulsionField(at);
    // Rows count downward, so cell.y - 3 lies above the spout and cell.y + 1 below it. The field
    // reaches two columns to the side but not three, and leaves the row below still.
    const Pondle::GridCell cell = wind().getGrid()->getCellForPos(at);
    EXPECT_EQ(wind().getVelocities()->at(cell.x, cell.y - 3), Vector2(0.0f, 10.0f));
    EXPECT_EQ(wind().getVelocities()->at(cell.x + 2, cell.y), Vector2(0.0f, 10.0f));
    EXPECT_EQ(wind().getVelocities()->at(cell.x, cell.y + 1), Vector2(0.0f, 0.0f));
    EXPECT_EQ(wind().getVelocities()->at(cell.x + 3, cell.y), Vector2(0.0f, 0.0f));
}
