// What fluid the level still holds and can still get: fluid in play, fluid a spout, object or cloud can give,
// and fluid one fluid turns into on the level's coal, ice or toadstools.

#include <Pondle/World/FluidSupply.h>

#include <Kelvane/Core/AABB.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjects.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    FluidSupply::FluidSupply(const Terrain& terrain, const Weather& weather, const LevelObjects& objects,
                             FluidSimulation* const& simulation)
        : mTerrain(terrain), mWeather(weather), mObjects(objects), mSimulation(simulation)
    {
    }

    bool FluidSupply::isParticleInLevel(const FluidParticle& particle) const
    {
        if (!particle.mAlive || particle.mPendingDelete || particle.mKilledByAcid)
            return false;
        const Vector2& p = particle.mPosition;
        const Kelvane::AABB& level = mTerrain.getLevelBounds();
        if (p.x < level.min.x || p.x > level.max.x || p.y < level.min.y)
            return false;
        // Above an open level a particle is left alone; only a fluid that falls comes back.
        return p.y <= level.max.y || (mSimulation && mSimulation->sinks(particle.mFluidType));
    }

    bool FluidSupply::hasFluidInLevel(int fluid) const
    {
        if (!mSimulation)
            return false;
        const FluidParticleSet& set = mSimulation->getParticlesForFluid(fluid);
        for (int i = 0; i <= set.mHighestIndex && i < set.mCapacity; ++i)
            if (isParticleInLevel(set.at(i)))
                return true;
        return false;
    }

    bool FluidSupply::canProduce(int fluid) const
    {
        if (fluid < 0)
        {
            for (int f = 0; f < FT_Count; ++f)
                if (canProduce(f))
                    return true;
            return false;
        }
        if (fluid >= FT_Count)
            return false;
        if (_canGiveDirectly(fluid))
            return true;
        // Water boils into steam on coal, and steam condenses into water on ice: while the level holds both the
        // one fluid (or can still get it) and the material, the other can still come.
        if (fluid == FT_Steam)
            return _hasMaterial(MT_Coal) && (hasFluidInLevel(FT_Water) || _canGiveDirectly(FT_Water));
        if (fluid == FT_Water)
            return _hasMaterial(MT_Ice) && (hasFluidInLevel(FT_Steam) || _canGiveDirectly(FT_Steam));
        // A toadstool turns water into acid water.
        if (fluid == FT_AcidWater)
            return mObjects.hasObjectOfType(IT_Toadstool) && (hasFluidInLevel(FT_Water) || canProduce(FT_Water));
        return false;
    }

    bool FluidSupply::_canGiveDirectly(int fluid) const
    {
        if (mObjects.spoutsCanGive(fluid) || mObjects.objectsCanGive(fluid))
            return true;
        // Held cloud water falls as water when a finger rains from its cloud, and a vacuum's fan hands back the
        // cloud water it swallowed with its clouds.
        return fluid == FT_Water && (_cloudCanRain() || mObjects.objectsCanGive(FT_CloudWater));
    }

    bool FluidSupply::_hasMaterial(int material) const
    {
        if (!mTerrain.getMaterialGrid())
            return false;
        for (int i = 0; i < mTerrain.getMaterialGrid()->getCount(); ++i)
            if ((*mTerrain.getMaterialGrid())[i].material == material)
                return true;
        return false;
    }

    bool FluidSupply::_cloudCanRain() const
    {
        for (int i = 0; i <= mWeather.getCloudTracker().mHighestPool; ++i)
        {
            const Cloud& cloud = mWeather.getCloudTracker().mPools[static_cast<size_t>(i)];
            if (cloud.mActive && cloud.canRain())
                return true;
        }
        return false;
    }
}
