// The world's side of the level's rules: the requirement tokens that shape loading, what fluid the level still
// holds and can still get, and the bonus-level queries (clouds merged or lost, par time, stars for a time).

#include <Pondle/World/World.h>

#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/LevelRequirements.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const int SAVE_DATABASE = 1000;
    }

    void World::setLevelRequirements(const std::string& requirements)
    {
        mLevelRequirements = requirements;
        for (const LevelRequirements::Token& token : LevelRequirements::tokens(requirements))
        {
            if (token.keyword == "steamgnomes")
                mLevelObjects.mSteamGnomes = true;
            else if (token.keyword == "flippedgnomes")
                mLevelObjects.mFlippedGnomes = true;
            else if (token.keyword == "allowedFluids" && token.hasValue)
                mLevelObjects.mAllowedFluids = Kelvane::StringHelper::split(token.value, ',');
            else if (token.keyword == "allowedFluids")
                Kelvane::Logger::printf("GVK", Kelvane::Logger::WARN,
                                        "level requirement 'allowedFluids' has no fluids; ignored\n");
        }
    }

    bool World::isParticleInLevel(const FluidParticle& particle) const
    {
        if (!particle.mAlive || particle.mPendingDelete || particle.mKilledByAcid)
            return false;
        const Vector2& p = particle.mPosition;
        const Kelvane::AABB& level = mTerrain->getLevelBounds();
        if (p.x < level.min.x || p.x > level.max.x || p.y < level.min.y)
            return false;
        // Above an open level a particle is left alone; only a fluid that falls comes back.
        return p.y <= level.max.y || (mFluidSimulation && mFluidSimulation->sinks(particle.mFluidType));
    }

    bool World::hasFluidInLevel(int fluid) const
    {
        if (!mFluidSimulation)
            return false;
        const FluidParticleSet& set = mFluidSimulation->getParticlesForFluid(fluid);
        for (int i = 0; i <= set.mHighestIndex && i < set.mCapacity; ++i)
            if (isParticleInLevel(set.at(i)))
                return true;
        return false;
    }

    bool World::canProduce(int fluid) const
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
            return mLevelObjects.hasObjectOfType(IT_Toadstool) && (hasFluidInLevel(FT_Water) || canProduce(FT_Water));
        return false;
    }

    bool World::_canGiveDirectly(int fluid) const
    {
        if (mLevelObjects.spoutsCanGive(fluid) || mLevelObjects.objectsCanGive(fluid))
            return true;
        // Held cloud water falls as water when a finger rains from its cloud, and a vacuum's fan hands back the
        // cloud water it swallowed with its clouds.
        return fluid == FT_Water && (_cloudCanRain() || mLevelObjects.objectsCanGive(FT_CloudWater));
    }

    bool World::_hasMaterial(int material) const
    {
        if (!mTerrain->getMaterialGrid())
            return false;
        for (int i = 0; i < mTerrain->getMaterialGrid()->getCount(); ++i)
            if ((*mTerrain->getMaterialGrid())[i].material == material)
                return true;
        return false;
    }

    bool World::_cloudCanRain() const
    {
        for (int i = 0; i <= mWeather->getCloudTracker().mHighestPool; ++i)
        {
            const Cloud& cloud = mWeather->getCloudTracker().mPools[static_cast<size_t>(i)];
            if (cloud.mActive && cloud.canRain())
                return true;
        }
        return false;
    }

    bool World::hasGoal() const
    {
        return !mLevelObjects.mPortals.empty() ||
               (mFluidSimulation && mFluidSimulation->getParticlesForFluid(FT_Cloud).mCount > 0);
    }

    int World::getBonusTristarTimeReq()
    {
        Kelvane::DatabaseIterator row(SAVE_DATABASE, LevelInfoColumns[LI_ParTime], "LevelInfo",
                                      std::string(LevelInfoColumns[LI_Name]) + " = ?",
                                      {Kelvane::DatabaseValue(GameSettings::currentLevelName)});
        if (row.next())
            mBonusTimeRequirement = static_cast<int>(row.getFloatAtIndex(0));
        return mBonusTimeRequirement;
    }

    int World::getBonusNumStarSuccesses(int value, int target)
    {
        const float v = static_cast<float>(value);
        if (v <= static_cast<float>(target) * BONUS_3_STAR_MULTIPLIER)
            return 3;
        if (value <= static_cast<int>(static_cast<float>(target) * BONUS_2_STAR_MULTIPLIER))
            return 2;
        if (v <= static_cast<float>(target) * BONUS_1_STAR_MULTIPLIER)
            return 1;
        return 0;
    }

    bool World::bonusWon()
    {
        return mLevelSeams && mLevelSeams->cloudCount() == 1;
    }

    bool World::bonusFail()
    {
        if (mAcidTouchedCloud)
            return true;
        if (!mLevelSeams)
            return false;
        for (int i = 0; i <= mLevelSeams->highestCloudIndex(); ++i)
            if (!mLevelSeams->cloudOnScreen(i, mTerrain->getLevelBounds()))
                return true;
        return false;
    }

    Kelvane::Vector2 World::getCloudPos()
    {
        if (!mLevelSeams || mLevelSeams->highestCloudIndex() < 0)
            return Kelvane::Vector2();
        return mLevelSeams->cloudPosition(0);
    }
}
