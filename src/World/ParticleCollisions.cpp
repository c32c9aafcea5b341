/*
 * Keeps fluid out of solid terrain and takes away what has left the level. A pass first kills
 * clouds that are wholly outside, then walks the slots of each fluid: the bounds are tested before
 * any grid lookup, and a particle in an edge or filled cell is moved out by the cell's surface
 * segment or by its own recent trail. Motion is the difference between position and previous
 * position, so each correction writes both. Water and steam that touched material may then report
 * ice or coal to the fluid reactions.
 */
#include <Pondle/World/ParticleCollisions.h>

#include <algorithm>
#include <cstdlib>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidPool.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/FluidReactions.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int EXIT_SPRAY_TEXTURE = 32;
        // How much of its speed into a surface a particle keeps after bouncing off it.
        const float BOUNCE_DAMPING = 0.2f;
        // Newest positions of a particle's history searched for a way out of material.
        const int HISTORY_SEARCHED = 4;

        // Whatever is neither edge nor filled counts as open, so a newly added status lets
        // particles through unless it is listed here.
        bool isOpen(CollisionStatus status) { return status != CS_Edge && status != CS_Filled; }
    }

    ParticleCollisions::ParticleCollisions(Terrain& terrain, Weather& weather, Effects& effects,
                                           FluidReactions& reactions, LevelEdges edges)
        : mTerrain(terrain), mWeather(weather), mEffects(effects), mReactions(reactions), mEdges(edges)
    {
    }

    void ParticleCollisions::resolve()
    {
        if (!mSimulation || !mTerrain.getMaterialGrid())
            return;
        _removeCloudsLeavingLevel();
        for (int type = 0; type < FT_Count; ++type)
        {
            FluidParticleSet& set = mSimulation->getParticlesForFluid(type);
            // The index runs over slots rather than live particles, which is why dead slots and
            // those waiting for deletion have to be passed over.
            for (int i = 0; i < set.mCapacity; ++i)
            {
                FluidParticle& particle = set.at(i);
                if (!particle.mAlive || particle.mPendingDelete)
                    continue;
                const bool cloudWater = type == FT_CloudWater;
                // True means the particle was removed or is above an open level. Either way its
                // position is outside the level bounds, so the grid lookup below must not be
                // reached.
                if (type != FT_Cloud && !cloudWater && _removeParticleLeavingLevel(particle))
                    continue;
                IndexGrid<MaterialInfo>& grid =
                    cloudWater ? *mTerrain.getCloudCollisionGrid() : *mTerrain.getMaterialGrid();
                const Grid& geometry = cloudWater ? *mTerrain.getCloudGrid() : *mTerrain.getGrid();
                const GridCell at = geometry.getCellForPos(particle.mPosition);
                const MaterialInfo& cell = grid.at(at);
                if (isOpen(cell.collisionStatus))
                    continue;
                // The cell's own material is the first answer; for a filled cell it is replaced by
                // that of the cell the particle was led out through, or by -1 when there is none.
                int touched = cell.material;
                if (cell.collisionStatus == CS_Edge)
                    _collideWithSegment(particle, cell);
                else
                    touched = _resolveInsideMaterial(particle, grid, geometry, at);
                if (type == FT_Steam || type == FT_Water)
                    _exchangeHeat(particle, cell, touched);
            }
        }
    }

    void ParticleCollisions::_removeCloudsLeavingLevel()
    {
        // A cloud's particles skip the bounds test one by one: a cloud goes only once the whole of it is out.
        for (int i = 0; i <= mWeather.getCloudTracker().mHighestPool; ++i)
        {
            Cloud& cloud = mWeather.getCloudTracker().mPools[static_cast<size_t>(i)];
            if (cloud.mActive && !cloud.mBounds.intersects(mTerrain.getLevelBounds()))
                mSimulation->killFluidPool(&cloud);
        }
    }

    bool ParticleCollisions::_removeParticleLeavingLevel(FluidParticle& particle)
    {
        // Copied because the spray is still placed by it after removeParticle has been called.
        const Vector2 p = particle.mPosition;
        const bool water = particle.mFluidType == FT_Water;
        Vector2 offset;
        if (p.x > mTerrain.getLevelBounds().max.x || p.x < mTerrain.getLevelBounds().min.x)
        {
            // The offsets point back into the level: past the right edge the spray is moved 3.5 to
            // the left and 1.5 up, before its random scatter.
            offset = p.x > mTerrain.getLevelBounds().max.x ? Vector2(-3.5f, 1.5f) : Vector2(3.5f, 1.5f);
            if (water)
                mSideExitClock = 0.0f;
        }
        else if (p.y < mTerrain.getLevelBounds().min.y)
            offset = Vector2(0.0f, 3.5f);
        else if (p.y > mTerrain.getLevelBounds().max.y)
        {
            // Above an open level a particle may still fall back in: it is left alone, without collisions.
            const float top = mEdges.topEdge ? mTerrain.getSimulationBounds().max.y : mEdges.ceilingHeight;
            if (!(mEdges.bonusLevel && p.y > top))
                return true;
            offset = Vector2(0.0f, -3.5f);
        }
        else
            return false;
        mSimulation->removeParticle(particle);
        const bool spray = std::rand() % 3 == 0;
        if ((spray || mSideExitClock > 1.0f) && mEffects.mGeneralSet && !mEffects.mGeneralSet->mFreeList.empty())
            _spawnExitSpray(p + offset);
        return true;
    }

    void ParticleCollisions::_spawnExitSpray(const Vector2& position)
    {
        // The scale turns draws into an offset round zero: 0 gives -3, 5000 gives 0 and 10000
        // gives 3. The same draws give lifetimes of 0.4, 0.5 and 0.6.
        const float u1 = LevelRandom::draw() * 0.0006f - 3.0f;
        const float u2 = LevelRandom::draw() * 0.0006f - 3.0f;
        const float lifetime = 0.4f + LevelRandom::draw() * 0.00002f;
        const float angle = 150.0f + LevelRandom::draw() * 0.004f;
        const Vector2 start = position + Vector2(u1, u2);
        mEffects.throwDebris(start, start, 5.0f, lifetime, 0.0f, angle, EXIT_SPRAY_TEXTURE);
    }

    // Moves the particle to PARTICLE_COLLISION_RADIUS from the cell's surface if it is closer or
    // behind it, and returns whether it did. The segment runs from cell.position to cell.offset,
    // which is used as an end point and not as a displacement; the open side is to the left of
    // that direction.
    bool ParticleCollisions::_collideWithSegment(FluidParticle& particle, const MaterialInfo& cell)
    {
        const Vector2 a = cell.position;
        const Vector2 p = particle.mPosition;
        const Vector2 v = p - particle.mPreviousPosition;
        Vector2 d = cell.offset - a;
        const float length = d.length();
        // Ends that coincide leave d undivided, which avoids a division by zero.
        if (length > 1e-8f)
            d /= length;
        const Vector2 normal(-d.y, d.x);
        // The left side is the signed distance from the segment's line, positive on the open side.
        // With a at (0, 0), d as (1, 0) and p at (4, -2) it is -2: the particle is behind the
        // surface and gets moved.
        if (d.x * (p.y - a.y) - d.y * (p.x - a.x) >= PARTICLE_COLLISION_RADIUS)
            return false;
        // Clamping keeps the contact point on the segment for a particle beyond its ends: with a
        // length of 10, a projection of 12 becomes 10.
        const float t = std::max(0.0f, std::min(length, (p - a).dot(d)));
        const Vector2 surface = a + d * t + normal * PARTICLE_COLLISION_RADIUS;
        const float into = v.dot(normal);
        particle.mPosition = surface;
        if (into > 0.0f)
        {
            particle.mPreviousPosition = surface - v; // already on its way out: keeps its speed
            return true;
        }
        // Only the part along the normal is damped; sliding keeps its speed. On a floor with
        // normal (0, 1), v = (3, -5) reflects to (3, 5) and leaves a displacement of (3, 1).
        const Vector2 reflected = v - normal * (2.0f * into);
        particle.mPreviousPosition =
            surface - (normal * (BOUNCE_DAMPING * reflected.dot(normal)) + d * reflected.dot(d));
        return true;
    }

    int ParticleCollisions::_resolveInsideMaterial(FluidParticle& particle, IndexGrid<MaterialInfo>& grid,
                                                   const Grid& geometry, const GridCell& cell)
    {
        // Where the particle was just before: the way it came in is the nearest way out.
        for (int k = 0; k < HISTORY_SEARCHED; ++k)
        {
            const Vector2 h = particle.mTrail[k];
            const MaterialInfo& before = grid.at(geometry.getCellForPos(h));
            if (isOpen(before.collisionStatus))
            {
                // Equal positions leave no displacement, so the particle rests at the way out
                // instead of running straight back in.
                particle.mPosition = particle.mPreviousPosition = h;
                return before.material;
            }
            if (before.collisionStatus == CS_Edge)
            {
                _collideWithSegment(particle, before);
                return before.material;
            }
        }
        const Vector2 oldest = particle.mTrail[HISTORY_SEARCHED - 1];
        if (particle.mFluidType != FT_CloudWater)
        {
            // Reached only when all the searched positions lie in filled cells, so the oldest one
            // is asked for its nearest edge cell; -1 means none is stored.
            const int edge = grid.at(geometry.getCellForPos(oldest)).closestEdgeCell;
            if (edge == -1)
            {
                // Must come before mPosition is overwritten, as it uses the old value. With the
                // oldest position at x = 2 and the particle at 5, it becomes -1, which keeps the
                // displacement of 3 from the new position 2.
                particle.mPreviousPosition = oldest + (oldest - particle.mPosition);
                particle.mPosition = oldest;
                _collideWithSegment(particle, grid.at(cell));
                return grid.at(cell).material;
            }
            _collideWithSegment(particle, grid[edge]);
            return grid[edge].material;
        }
        // Cloud water that got out of its cloud goes back in towards the cloud's first particle.
        FluidPool* pool = particle.mPool;
        if (!pool || pool->mParticles.empty())
            return -1;
        const GridCell target = geometry.getCellForPos(pool->mParticles.front()->mPosition);
        // The first open cell in the list ends the search. The particle takes its centre and
        // carries its displacement along; if none is open, it stays where it is.
        for (const GridCell& on : geometry.getCellsIntersectingLine(cell, target))
            if (isOpen(grid.at(on).collisionStatus))
            {
                const Vector2 centre = geometry.getCellPos(on);
                particle.mPreviousPosition = centre + (particle.mPreviousPosition - particle.mPosition);
                particle.mPosition = centre;
                break;
            }
        return -1;
    }

    void ParticleCollisions::_exchangeHeat(FluidParticle& particle, const MaterialInfo& cell, int touched)
    {
        const bool edge = cell.collisionStatus == CS_Edge;
        const float speed = particle.mVelocity.length();
        // A change of 1 stands for cooling on ice and 0 for heating on coal. Heating leaves
        // mTemperature alone and is reported as changing the pool at every slow contact.
        const auto report = [&](int change, bool changesPool) {
            FluidReactions::TemperatureContact contact{&particle, change, POOL_H_SCALE_STANDARD, changesPool};
            mReactions.reportTemperatureContact(contact);
        };
        if (cell.material == MT_Ice || (edge && cell.edgeMaterial == MT_Ice))
        {
            if (speed >= VEL_THRESHOLD_COOLING)
                return; // a fast particle on ice is neither cooled nor heated
            particle.mTemperature -= TEMP_INCREMENT;
            // Only steam breaks the rule against steam touching ice: water cools on ice as it may.
            if (mGameState && particle.mFluidType == FT_Steam)
                mGameState->_notifySteamTouchedIce();
            // Water gathers cold contact by contact until it reaches -TEMP_THRESHOLD, while steam
            // qualifies at its first slow contact. The reset to zero makes the count start afresh
            // after a change.
            const bool changesPool = particle.mTemperature <= -TEMP_THRESHOLD || particle.mFluidType == FT_Steam;
            if (changesPool)
                particle.mTemperature = 0.0f;
            report(1, changesPool);
        }
        else if ((touched == MT_Coal || (edge && cell.edgeMaterial == MT_Coal)) && speed < VEL_THRESHOLD_HEATING)
            report(0, true);
    }
}
