/*
 * Reads a particle's fields and passes cloud requests on through the particle's pool. The position
 * accessors return references to the particle's own fields, so a write through them changes the
 * particle. Two separate header checks choose the bodies: one for the field accessors, one for the
 * cloud methods. In each combination every method gets exactly one body, which a new accessor must
 * keep up by being added to both sides of its check.
 */
#include <Pondle/Interactive/FluidAccess.h>

#include <Kelvane/Core/Vector2.h>

// The fluid particle belongs to the fluid solver's branch; until that branch is merged no particle can exist,
// and these accessors cannot be reached.
#if __has_include(<Pondle/Fluids/FluidParticle.h>)
#include <Pondle/Fluids/FluidParticle.h>

namespace Pondle
{
    Kelvane::Vector2& FluidAccess::position(FluidParticle& particle)
    {
        return particle.mPosition;
    }

    Kelvane::Vector2& FluidAccess::previousPosition(FluidParticle& particle)
    {
        return particle.mPreviousPosition;
    }

    int FluidAccess::fluidType(const FluidParticle& particle)
    {
        return particle.mFluidType;
    }

    float FluidAccess::temperature(const FluidParticle& particle)
    {
        return particle.mTemperature;
    }
}
#endif

#if __has_include(<Pondle/Fluids/Cloud.h>) && __has_include(<Pondle/World/World.h>)
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        // The unnamed namespace keeps this apart from the function of the same name in
        // CloudAccess.cpp.
        Cloud* cloudOf(FluidParticle& particle)
        {
            // Null for a null pool or one that is not a cloud.
            return dynamic_cast<Cloud*>(particle.mPool);
        }
    }

    bool FluidAccess::cloudHoldsWater(FluidParticle& particle)
    {
        Cloud* cloud = cloudOf(particle);
        return cloud && cloud->hasVudad();
    }

    void FluidAccess::pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius)
    {
        if (Cloud* cloud = cloudOf(particle))
            cloud->magnetFluidsToPosition(position, radius);
    }

    void FluidAccess::consumeCloudWater(FluidParticle& particle, World* world)
    {
        Cloud* cloud = cloudOf(particle);
        FluidParticle* water = cloud ? cloud->consumeLowestVudadParticle() : nullptr;
        // Only a particle that the cloud gave up, with a world to receive it, goes on the delete
        // list.
        if (water && world)
            world->addParticleToDeleteList(water);
    }
}
#else
namespace Pondle
{
    bool FluidAccess::cloudHoldsWater(FluidParticle&)
    {
        return false;
    }

    void FluidAccess::pullCloudWater(FluidParticle&, const Kelvane::Vector2&, float)
    {
    }

    void FluidAccess::consumeCloudWater(FluidParticle&, World*)
    {
    }
}
#endif

#if !__has_include(<Pondle/Fluids/FluidParticle.h>)
namespace Pondle
{
    namespace
    {
        // The stub accessors return references, which need an object to bind to; both share this
        // one.
        Kelvane::Vector2 gNoParticlePosition;
    }

    Kelvane::Vector2& FluidAccess::position(FluidParticle&)
    {
        return gNoParticlePosition;
    }

    Kelvane::Vector2& FluidAccess::previousPosition(FluidParticle&)
    {
        return gNoParticlePosition;
    }

    int FluidAccess::fluidType(const FluidParticle&)
    {
        return -1;
    }

    float FluidAccess::temperature(const FluidParticle&)
    {
        return 0.0f;
    }
}
#endif
