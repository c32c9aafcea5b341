#include <Pondle/World/WorldObjectServices.h>

#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    FluidSimulation* WorldObjectServices::fluidSimulation() { return mWorld.getFluidSimulation(); }

    int WorldObjectServices::materialAt(const Vector2& position)
    {
        IndexGrid<World::MaterialInfo>* grid = mWorld.getMaterialGrid();
        return grid ? mWorld.getMaterialForPosition(*grid, position) : PondleConstants::MT_Empty;
    }

    Vector2 WorldObjectServices::cellSize()
    {
        const Grid* geometry = mWorld.getGrid();
        return geometry ? Vector2(geometry->getAbsCellWidth(), geometry->getAbsCellHeight())
                        : Vector2(mWorld.getCellSize(), mWorld.getCellSize());
    }

    const std::vector<InteractiveObject*>& WorldObjectServices::levelObjects() { return mWorld.mObjects; }

    bool* WorldObjectServices::spoutFluids(bool touchSpouts)
    {
        return touchSpouts ? mWorld.mTouchSpoutFluids : mWorld.mInfiniteSpoutFluids;
    }

    void WorldObjectServices::addParticleToDeleteList(FluidParticle* particle) { mWorld.addParticleToDeleteList(particle); }

    void WorldObjectServices::setJustAddedParticleToGenerator(bool added)
    {
        mWorld.setJustAddedParticleToGenerator(added);
    }

    bool WorldObjectServices::debugDrawing() { return mWorld.mDebugDrawing; }

    void WorldObjectServices::goExplosion(const Vector2&, float, float, bool, bool) {}

    bool WorldObjectServices::cloudHoldsWater(FluidParticle&) { return false; }

    void WorldObjectServices::pullCloudWater(FluidParticle&, const Vector2&, float) {}

    void WorldObjectServices::consumeCloudWater(FluidParticle&) {}
}
