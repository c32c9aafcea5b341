// The wind against the terrain: a wind particle inside solid ground turns back and dies; one that sees an
// edge ahead is steered along it.

#include <Pondle/World/World.h>

#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/WindMath.h>
#include <Pondle/World/WindParticle.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

namespace Pondle
{
    using Kelvane::Vector2;

    // Checks the particle's own grid cell first and, unless that ends it, a single point ahead on
    // its line of travel. Velocity is read as the difference between the current and previous
    // positions, so changing the previous position changes the motion. With `simulating` set,
    // fixed values replace the random sight and the speed-based lifetime.
    void World::resolveWindParticleVsGrid(WindParticle& p, bool simulating, bool)
    {
        if (!mTerrain->getMaterialGrid() || !mWeather->getWindSimulation())
            return;
        const GridCell own = mTerrain->getGrid()->getCellForPos(p.mPosition);
        const MaterialInfo& ownInfo = mTerrain->getMaterialGrid()->at(own);
        const bool ownSolid = ownInfo.collisionStatus == CS_Edge || ownInfo.collisionStatus == CS_Filled;
        // A particle with an owner skips this ending, even in solid ground, and goes on to look
        // ahead.
        if (ownSolid && !p.mOwner)
        {
            if (simulating)
                p.mLifetime = 0.000001f;
            else
            {
                // A higher speed ramp means a shorter end: ramp 0 gives 5, 0.5 gives 3.75 and 1
                // gives 2.5.
                p.mLifetime = 5.0f - 2.5f * WindMath::speedRamp(WindMath::speedOf(p.mPosition, p.mPreviousPosition));
                p.mStartCurl = true;
            }
            p.mDying = true;
            // Mirroring the previous position through the current one reverses the motion without
            // moving the particle: at x 10 coming from 8, the previous x becomes 12.
            p.mPreviousPosition = p.mPosition + (p.mPosition - p.mPreviousPosition);
            return;
        }
        const Vector2 direction = WindMath::unit(p.mPosition - p.mPreviousPosition);
        // The fixed sight draws nothing from the level's random sequence.
        const float sight =
            simulating ? 3.0f : LevelRandom::uniform(WindSimulation::WIND_SIGHT_MIN, WindSimulation::WIND_SIGHT_MAX);
        const Vector2 look = p.mPosition + direction * sight;
        const GridCell lookCell = mTerrain->getGrid()->getCellForPos(look);
        const CollisionStatus lookStatus = mTerrain->getMaterialGrid()->at(lookCell).collisionStatus;
        if (lookStatus != CS_Edge && lookStatus != CS_Filled)
            return;
        // Inside filled ground the segment to steer by is the nearest edge's.
        GridCell segmentCell = lookCell;
        if (lookStatus == CS_Filled)
        {
            // The particle's own edge is preferred. Otherwise the stored index is split row by
            // row: with 40 columns, 85 is column 5, row 2. An index out of range leaves the
            // looked-at cell as the segment.
            if (ownInfo.collisionStatus == CS_Edge)
                segmentCell = own;
            else if (ownInfo.closestEdgeCell >= 0 && ownInfo.closestEdgeCell < mTerrain->getMaterialGrid()->getCount())
                segmentCell = GridCell(ownInfo.closestEdgeCell % mTerrain->getMaterialGrid()->getColumns(),
                                       ownInfo.closestEdgeCell / mTerrain->getMaterialGrid()->getColumns());
        }
        const MaterialInfo& segment = mTerrain->getMaterialGrid()->at(segmentCell);
        const Vector2 a = segment.position;
        const Vector2 b = segment.offset;
        // Both fields are used as end points, and the normal is the edge turned a quarter: from
        // (0,0) to (4,0) it is (0,4), then (0,1) once divided by the length.
        Vector2 normal(a.y - b.y, b.x - a.x);
        const float length = (b - a).length();
        if (length > 1e-8f)
            normal = normal / length;
        mWeather->getWindSimulation()->applyWindCorrection(p, normal, a, p.mPosition, look);
    }
}
