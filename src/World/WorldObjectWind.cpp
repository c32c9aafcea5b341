/*
 * Gives level objects access to the level's wind by passing their calls to the weather's current
 * WindSimulation. The simulation is fetched anew on every call that needs it, because a level may
 * have none or replace it; without one, the calls do nothing or give an empty result. Trace
 * particles are not part of the simulation: they are copied into a private WindParticle, run
 * through the usual checks and copied back.
 */
#include <Pondle/World/WorldObjectWind.h>

#include <Pondle/World/Weather.h>
#include <Pondle/World/WindParticle.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    WorldObjectWind::WorldObjectWind(World& world) : mWorld(world) {}

    WorldObjectWind::~WorldObjectWind() = default;

    bool WorldObjectWind::addWindParticle(const Vector2& position, const Vector2& previous, float maxDistance)
    {
        WindSimulation* simulation = mWorld.weather().getWindSimulation();
        // The particle is remembered together with its simulation, so hideLastWindParticle can
        // tell whether the pointer still holds. A failed add clears the earlier one.
        mLastAdded = simulation ? simulation->addParticle(0.0f, position, previous, maxDistance) : nullptr;
        mLastAddedIn = simulation;
        return mLastAdded != nullptr;
    }

    void WorldObjectWind::hideLastWindParticle()
    {
        // A particle of a simulation the level has since replaced is gone with it.
        if (mLastAdded && mLastAddedIn == mWorld.weather().getWindSimulation())
            mLastAdded->mUserFlag = false;
    }

    void WorldObjectWind::markBreeze()
    {
        if (WindSimulation* simulation = mWorld.weather().getWindSimulation())
            simulation->mBreezeSeen = true;
    }

    void WorldObjectWind::addWindVelocityAtPosition(const Vector2& position, const Vector2& velocity, bool fromVacuum)
    {
        WindSimulation* simulation = mWorld.weather().getWindSimulation();
        if (!simulation)
            return;
        // Local copies are passed on, so the caller's vectors stay as they were.
        Vector2 at = position;
        Vector2 speed = velocity;
        simulation->addWindVelocityAtPosition(at, speed, fromVacuum);
    }

    void WorldObjectWind::resolveTraceParticle(WindTraceParticle& particle)
    {
        WindSimulation* simulation = mWorld.weather().getWindSimulation();
        if (!simulation)
            return;
        // Made on first use and then shared by all traces, one after another.
        if (!mTraceStand)
            mTraceStand.reset(new WindParticle());
        WindParticle& p = *mTraceStand;
        p.mPosition = particle.position;
        p.mPreviousPosition = particle.previousPosition;
        p.mVelocity = particle.velocity;
        p.mAcceleration = particle.acceleration;
        p.mLifetime = particle.lifetime;
        p.mDistance = particle.distance;
        p.mMaxDistance = particle.maxDistance;
        // Reset for each trace, or an end reached by the previous one would finish this one as
        // well.
        p.mDying = false;
        p.mOwner = nullptr;

        // The checks work on the same particle in turn, so each sees what the ones before it
        // changed; objects come last, after the terrain.
        simulation->checkBounds(p);
        simulation->_updateTurnRestraintForParticle(p);
        mWorld.resolveWindParticleVsGrid(p, true, false);
        simulation->resolveWindParticleVsObjects(p, mWorld.levelObjects().mObjects, true);

        // Steering moves the previous position; ending sets the tiny lifetime.
        particle.position = p.mPosition;
        // Velocity, acceleration and distance are not copied back, so changes the checks make to
        // them do not reach the trace.
        particle.previousPosition = p.mPreviousPosition;
        particle.lifetime = p.mLifetime;
        // The flag is only raised here; a trace already finished stays finished.
        if (p.mDying)
            particle.finished = true;
    }

    void WorldObjectWind::calculateCloudAttractionField(const InteractiveObject& field, const Vector2& generatorPosition,
                                                        std::map<GridCell, Vector2>& cells)
    {
        // Without a simulation the map is emptied, so the caller is not left with cells from an
        // earlier calculation.
        if (WindSimulation* simulation = mWorld.weather().getWindSimulation())
            simulation->calculateCloudAttractionField(field, generatorPosition, cells);
        else
            cells.clear();
    }

    void WorldObjectWind::bakeCloudAttractionField(const std::map<GridCell, Vector2>& cells)
    {
        if (WindSimulation* simulation = mWorld.weather().getWindSimulation())
            simulation->bakeCloudAttractionField(cells);
    }

    // The answer is the bounds of the whole level.
    Kelvane::AABB WorldObjectWind::viewBounds() { return mWorld.getLevelBounds(); }
}
