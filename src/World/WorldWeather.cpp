// The world's side of the weather: making and releasing it with the level, the particles it keeps times for,
// the cloud-wind sound, the bonus level's annihilation of cloud, and what the world forwards to its weather.

#include <Pondle/World/World.h>

#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WeatherLevelSeams.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    void World::_createWeather()
    {
        mWeather->setSimulation(mFluidSimulation);
        mFluidSimulation->mParticleRemovedCallback = Kelvane::CreateMemberCallbackPtr(*this, &World::_particleRemoved);
        setTemperatureHandler(Kelvane::CreateMemberCallbackPtr(*this, &World::_temperatureContact));
        mWeather->createWind(mTerrain->getSimulationBounds());
        if (!mWeatherSeams)
            mWeatherSeams = new WeatherLevelSeams(*this);
        // A test may have installed its own.
        if (!mLevelSeams)
            mLevelSeams = mWeatherSeams;
        _setupFluidCollisions();
    }

    void World::_startWeather()
    {
        mWeather->getCloudTracker().reset();
        mWeather->getCloudTracker().detectCloudPools();
        updateCloudGrid();
        mAcidKillTarget = mFluidSimulation ? mFluidSimulation->getParticlesForFluid(FT_Cloud).mCount : 0;
    }

    void World::_releaseWeather()
    {
        mWeather->release();
        mNoReabsorbTimers.clear();
        mAnnihilationList.clear();
        mAcidKillCount = 0;
        mAcidTouchedCloud = false;
        // Loading a level forgets the fingers and the drops of the last one.
        mTouchInput.reset();
    }

    void World::_temperatureContact(void* parameters)
    {
        const TemperatureContact& contact = *static_cast<TemperatureContact*>(parameters);
        if (contact.changesPool)
            changePoolTemperature(*contact.particle, static_cast<TempChange>(contact.change), contact.scale);
    }

    void World::_particleRemoved(void* particle)
    {
        mNoReabsorbTimers.erase(static_cast<FluidParticle*>(particle));
    }

    void World::_annihilateCloudCallback(void*)
    {
        if (mAnnihilationList.empty())
            return;
        FluidParticle* p = mAnnihilationList.back();
        const Vector2 at = p->mPosition;
        if (mEffects.mSpraySet)
            spawnAcidCrackle(*mEffects.mSpraySet, at, Vector2(3.0f, 3.0f));
        if (mEffects.mSmokeSet)
            spawnAcidSmoke(*mEffects.mSmokeSet, at, 3.0f, 4.0f, Vector2(3.0f, 3.0f));
        if (mFluidSimulation)
            mFluidSimulation->removeParticle(*p);
        mAnnihilationList.pop_back();
        if (mAnnihilationList.empty() && mGameState)
            mGameState->mCloudAnnihilationDone = true; // the level may end again
    }

    void World::_updateNoReabsorbTimers(float dt)
    {
        for (auto it = mNoReabsorbTimers.begin(); it != mNoReabsorbTimers.end();)
        {
            it->second.mTimer -= dt;
            if (it->second.mTimer < 0.0f)
                it = mNoReabsorbTimers.erase(it);
            else
                ++it;
        }
    }

    void World::keepFromCloud(FluidParticle* drop, Cloud& cloud)
    {
        mNoReabsorbTimers[drop] = NoReabsorbData{mNoReabsorbTimeout, &cloud};
    }

    void World::_updateCloudsInWind()
    {
        const Weather::CloudBlow blow = mWeather->updateCloudsInWind();
        if (blow != Weather::CB_None)
            mWorldSounds.cloudsBlown(blow == Weather::CB_Vacuum);
    }

    void World::_createCloudRepulsionFields() { mWeather->createCloudRepulsionFields(mLevelObjects.mSpouts); }

    void World::updateCloudGrid() { mWeather->updateCloudGrid(); }

    void World::clearCloudGridWhereCloudParticlesExist() { mWeather->clearCloudGridWhereCloudParticlesExist(); }

    void World::redistributeCloudPoolSizes(bool force) { mWeather->redistributeCloudPoolSizes(force); }

    void World::_updateCloudVudadMagnet(float, Vector2 point, float radius)
    {
        mWeather->updateCloudVudadMagnet(point, radius);
    }

    Vector2 World::getCloudPos(int index) const { return mWeather->getCloudTracker().getCloudPos(index); }

    WindSimulation* World::getWindSimulation() { return mWeather->getWindSimulation(); }

    CloudTracker& World::getCloudTracker() { return mWeather->getCloudTracker(); }

    const CloudTracker& World::getCloudTracker() const { return mWeather->getCloudTracker(); }
}
