// The world's side of the weather: making and releasing it (and the fluid reactions) with the level, the
// cloud-wind sound, and what the world forwards to its weather and its fluid reactions.

#include <Pondle/World/World.h>

#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WeatherLevelSeams.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    // Shares one fluid simulation between the weather, the fluid reactions and the particle
    // collisions, and passes the world's calls on to them. A level goes through create, start and
    // release: create hands out the simulation and makes the wind, start detects the cloud pools
    // and starts the reactions, and release lets go again. The terrain and the weather object have
    // to exist before create runs, since the wind is made over the terrain's bounds.
    void World::_createWeather()
    {
        mWeather->setSimulation(mFluidSimulation);
        mFluidReactions.setSimulation(mFluidSimulation);
        mParticleCollisions.setSimulation(mFluidSimulation);
        mWeather->createWind(mTerrain->getSimulationBounds());
        // Release leaves the seams in place, so a second level reuses this object instead of
        // allocating another.
        if (!mWeatherSeams)
            mWeatherSeams = new WeatherLevelSeams(*this);
        // A test may have installed its own.
        if (!mLevelSeams)
            mLevelSeams = mWeatherSeams;
        _setupFluidCollisions();
    }

    void World::_startWeather()
    {
        // The tracker is reset before detection, so that the new pools do not mix with earlier
        // ones, and the grid is updated once they are known.
        mWeather->getCloudTracker().reset();
        mWeather->getCloudTracker().detectCloudPools();
        updateCloudGrid();
        mFluidReactions.start();
    }

    void World::_releaseWeather()
    {
        // The weather is told to release what it holds but the pointer stays, because the next
        // create uses it without a null check.
        mWeather->release();
        mFluidReactions.release();
        mParticleCollisions.setSimulation(nullptr);
        mAcidTouchedCloud = false;
        // Loading a level forgets the fingers and the drops of the last one.
        mTouchInput.reset();
    }

    int World::changePoolTemperature(FluidParticle& start, TempChange change, float factor)
    {
        return mFluidReactions.changePoolTemperature(start, change, factor);
    }

    void World::_addParticleAndNeighbors(FluidParticle& start, float factor, std::vector<FluidParticle*>& pool,
                                         FluidParticleSet& set, IndexGrid<MaterialInfo>* materials)
    {
        mFluidReactions.addParticleAndNeighbors(start, factor, pool, set, materials);
    }

    bool World::isParticleNeighboring(IndexGrid<MaterialInfo>* materials, const FluidParticle& candidate,
                                      const FluidParticle& member, float radiusSquared)
    {
        // The limit is handed on already squared: for a radius of 3 the caller passes 9.
        return mFluidReactions.isParticleNeighboring(materials, candidate, member, radiusSquared);
    }

    void World::_addParticlesOverPool(const std::vector<FluidParticle*>& pool, int textureFirst, int textureLast,
                                      float chance, PoolParticleMovement movement, float speed, float lifeMin,
                                      float lifeMax, float spinMin, float spinMax, float sizeMin, float sizeMax,
                                      float endSizeMin, float endSizeMax)
    {
        mFluidReactions.addParticlesOverPool(pool, textureFirst, textureLast, chance, movement, speed, lifeMin,
                                             lifeMax, spinMin, spinMax, sizeMin, sizeMax, endSizeMin, endSizeMax);
    }

    void World::_updateCloudsInWind()
    {
        const Weather::CloudBlow blow = mWeather->updateCloudsInWind();
        // Every result other than CB_None makes a sound, and the flag is true just for CB_Vacuum.
        if (blow != Weather::CB_None)
            mWorldSounds.cloudsBlown(blow == Weather::CB_Vacuum);
    }

    void World::_createCloudRepulsionFields() { mWeather->createCloudRepulsionFields(mLevelObjects.mSpouts); }

    void World::updateCloudGrid() { mWeather->updateCloudGrid(); }

    void World::clearCloudGridWhereCloudParticlesExist() { mWeather->clearCloudGridWhereCloudParticlesExist(); }

    void World::redistributeCloudPoolSizes(bool force) { mWeather->redistributeCloudPoolSizes(force); }

    void World::_updateCloudVudadMagnet(float, Vector2 point, float radius)
    {
        // The leading float is dropped; the weather gets just the point and the radius.
        mWeather->updateCloudVudadMagnet(point, radius);
    }

    Vector2 World::getCloudPos(int index) const { return mWeather->getCloudTracker().getCloudPos(index); }
}
