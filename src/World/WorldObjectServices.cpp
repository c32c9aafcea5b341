/*
 * Answers the questions and requests of level objects by forwarding them to the World and the
 * parts it holds, such as terrain, weather, effects and the object list. Answers are read from the
 * world at the time of the call, and several are pointers or references into its own data rather
 * than copies. Cloud water takes a longer route: the particle leads to its cloud through its pool,
 * and the cloud then does the work.
 */
#include <Pondle/World/WorldObjectServices.h>

#include <algorithm>

#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/World.h>
#include <Pondle/World/WorldObjectRibbon.h>

namespace Pondle
{
    using Kelvane::Vector2;

    FluidSimulation* WorldObjectServices::fluidSimulation() { return mWorld.getFluidSimulation(); }

    int WorldObjectServices::materialAt(const Vector2& position)
    {
        IndexGrid<World::MaterialInfo>* grid = mWorld.getMaterialGrid();
        return grid ? mWorld.getMaterialForPosition(*grid, position) : PondleConstants::MT_Empty;
    }

    bool WorldObjectServices::isDiggable(int material)
    {
        const std::vector<int>& diggable = mWorld.terrain().mDiggableMaterials;
        return std::find(diggable.begin(), diggable.end(), material) != diggable.end();
    }

    Vector2 WorldObjectServices::cellSize()
    {
        // Without a grid, the world's single cell size serves for both axes.
        const Grid* geometry = mWorld.getGrid();
        return geometry ? Vector2(geometry->getAbsCellWidth(), geometry->getAbsCellHeight())
                        : Vector2(mWorld.getCellSize(), mWorld.getCellSize());
    }

    const std::vector<InteractiveObject*>& WorldObjectServices::levelObjects()
    {
        return mWorld.levelObjects().mObjects;
    }

    // Hands out the level's own flags, indexed by fluid type, so a write through the pointer
    // changes what the level records.
    bool* WorldObjectServices::spoutFluids(bool touchSpouts)
    {
        return touchSpouts ? mWorld.levelObjects().mTouchSpoutFluids : mWorld.levelObjects().mInfiniteSpoutFluids;
    }

    void WorldObjectServices::addParticleToDeleteList(FluidParticle* particle) { mWorld.addParticleToDeleteList(particle); }

    void WorldObjectServices::setJustAddedParticleToGenerator(bool added)
    {
        mWorld.setJustAddedParticleToGenerator(added);
    }

    bool WorldObjectServices::debugDrawing() { return mWorld.mDebugDrawing; }

    bool WorldObjectServices::toadstoolAchievementPending()
    {
        return mWorld.levelObjects().mToadstoolAchievementPending;
    }

    void WorldObjectServices::clearToadstoolAchievementPending()
    {
        mWorld.levelObjects().mToadstoolAchievementPending = false;
    }

    bool WorldObjectServices::goalsComplete() { return mWorld.getGameState()->goalsComplete(); }

    const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>* WorldObjectServices::particleTextures()
    {
        return &mWorld.effects().textures();
    }

    // The wind wrapper lives as long as this object but is offered only while the weather has a
    // simulation, so callers must be ready for null.
    ObjectWind* WorldObjectServices::wind() { return mWorld.weather().getWindSimulation() ? &mWind : nullptr; }

    ObjectRibbon* WorldObjectServices::createRibbon(const RibbonSettings& settings)
    {
        return new WorldObjectRibbon(settings);
    }

    void WorldObjectServices::goExplosion(const Vector2&, float, float, bool, bool) {}

    // The cast relies on the pool of a cloud-water particle being a Cloud, so the fluid type is
    // tested first. A null pool stays null through the cast, and the callers below test for it.
    Cloud* WorldObjectServices::_cloudOf(const FluidParticle& particle)
    {
        // A cloud-water particle keeps the pool that last held it, which may since serve another cloud.
        return particle.mFluidType == PondleConstants::FT_Cloud ? static_cast<Cloud*>(particle.mPool) : nullptr;
    }

    bool WorldObjectServices::cloudHoldsWater(FluidParticle& particle)
    {
        const Cloud* cloud = _cloudOf(particle);
        return cloud && cloud->hasVudad();
    }

    void WorldObjectServices::pullCloudWater(FluidParticle& particle, const Vector2& position, float radius)
    {
        // The pull acts on the cloud as a whole; the particle only serves to find it.
        if (Cloud* cloud = _cloudOf(particle))
            cloud->magnetFluidsToPosition(position, radius);
    }

    void WorldObjectServices::consumeCloudWater(FluidParticle& particle)
    {
        // The cloud gives up its lowest water particle, which need not be the one passed in. With
        // no cloud, or none to give, nothing is queued for deletion.
        Cloud* cloud = _cloudOf(particle);
        if (FluidParticle* water = cloud ? cloud->consumeLowestVudadParticle() : nullptr)
            mWorld.addParticleToDeleteList(water);
    }
}
