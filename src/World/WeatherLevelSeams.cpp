/*
 * Passes requests for acid and spray effects, cloud queries and vacuum attraction on to the world
 * and its weather. Cloud queries read the weather's tracker on every call and nothing is cached,
 * so the answers follow the pools as they are at that moment. The acid effects accept a null
 * particle set and answer -1 for it.
 */
#include <Pondle/World/WeatherLevelSeams.h>

#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/CloudTracker.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/World.h>
#include <Pondle/World/WorldObjectServices.h>

namespace Pondle
{
    int WeatherLevelSeams::spawnAcidCrackle(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                            const Kelvane::Vector2& size)
    {
        return set ? mWorld.spawnAcidCrackle(*set, position, size) : -1;
    }

    int WeatherLevelSeams::spawnAcidSmoke(Kelvane::ParticleSet* set, const Kelvane::Vector2& position, float lifeMin,
                                          float lifeMax, const Kelvane::Vector2& size)
    {
        return set ? mWorld.spawnAcidSmoke(*set, position, lifeMin, lifeMax, size) : -1;
    }

    int WeatherLevelSeams::spawnAcidContamination(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                                  const Kelvane::Vector2& size)
    {
        // Unlike the other two acid effects, this one goes straight to Effects and does not
        // involve the world.
        return set ? Effects::spawnAcidContamination(*set, position, size) : -1;
    }

    int WeatherLevelSeams::spawnVudadSpray(const Kelvane::Vector2& position, const Kelvane::Vector2& velocity)
    {
        return mWorld._spawnVudadSpray(position, velocity);
    }

    // An inclusive loop bound, not a count; pools below it can be inactive.
    int WeatherLevelSeams::highestCloudIndex() { return mWorld.weather().getCloudTracker().mHighestPool; }

    int WeatherLevelSeams::cloudCount() { return mWorld.weather().getCloudTracker().mActiveCount; }

    bool WeatherLevelSeams::cloudOnScreen(int index, const Kelvane::AABB& bounds)
    {
        const CloudTracker& tracker = mWorld.weather().getCloudTracker();
        if (index < 0 || index >= static_cast<int>(tracker.mPools.size()))
            return false;
        // An inactive pool counts as on screen, while an index outside the pools does not: with 8
        // pools, -1 and 8 give false and an inactive 5 gives true.
        return !tracker.isActivePool(index) || tracker.cloudOnScreen(index, bounds);
    }

    Kelvane::Vector2 WeatherLevelSeams::cloudPosition(int index)
    {
        return mWorld.weather().getCloudTracker().getCloudPos(index);
    }

    void WeatherLevelSeams::calculateCloudAttractionField(InteractiveObject* vacuum)
    {
        // Nothing happens when the object is null or no wind generator, or when the world has no
        // services or no wind to offer.
        auto* generator = dynamic_cast<WindGenerator*>(vacuum);
        WorldObjectServices* services = mWorld.getObjectServices();
        ObjectWind* wind = services ? services->wind() : nullptr;
        if (generator && wind)
            generator->calculateCloudAttractionField(*wind);
    }
}
