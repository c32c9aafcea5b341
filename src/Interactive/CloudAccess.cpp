/*
 * Finds the cloud behind a particle through the particle's pool and passes one question or action
 * on to it. When the cloud or the world header is absent, a second set of bodies is compiled
 * instead, which reports no water and does nothing, so callers need no conditional code of their
 * own.
 */
#include <Pondle/Interactive/CloudAccess.h>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Fluids/FluidParticle.h>

// Clouds and the world come with the world's branch; until it is merged no particle belongs to a cloud.
#if __has_include(<Pondle/Fluids/Cloud.h>) && __has_include(<Pondle/World/World.h>)
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        Cloud* cloudOf(FluidParticle& particle)
        {
            // The cast gives null for a null pool and for a pool that is not a cloud, so each
            // caller tests the result before using it.
            return dynamic_cast<Cloud*>(particle.mPool);
        }
    }

    bool CloudAccess::cloudHoldsWater(FluidParticle& particle)
    {
        Cloud* cloud = cloudOf(particle);
        return cloud && cloud->hasVudad();
    }

    void CloudAccess::pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius)
    {
        if (Cloud* cloud = cloudOf(particle))
            cloud->magnetFluidsToPosition(position, radius);
    }

    void CloudAccess::consumeCloudWater(FluidParticle& particle, World* world)
    {
        Cloud* cloud = cloudOf(particle);
        FluidParticle* water = cloud ? cloud->consumeLowestVudadParticle() : nullptr;
        if (water && world)
            world->addParticleToDeleteList(water);
    }
}
#else
namespace Pondle
{
    bool CloudAccess::cloudHoldsWater(FluidParticle&)
    {
        return false;
    }

    void CloudAccess::pullCloudWater(FluidParticle&, const Kelvane::Vector2&, float)
    {
    }

    void CloudAccess::consumeCloudWater(FluidParticle&, World*)
    {
    }
}
#endif
