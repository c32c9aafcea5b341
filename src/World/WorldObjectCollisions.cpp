// The object collision pass of every fixed step: the level objects are offered the fluid (LevelObjects), the
// object events show what they did with it, and what they consumed is deleted together at the end.

#include <Pondle/World/World.h>

#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>

namespace Pondle
{
    void World::_resolveObjectCollisions()
    {
        if (!mFluidSimulation)
            return;
        // What the objects take leaves with the pass; what others parked waits for the frame's deletion.
        const size_t parkedBefore = mParticleDeleteList.size();
        mLevelObjects.collideWithFluid(*mFluidSimulation, [this](const LevelObjects::Offer& offer) {
            mObjectEvents.fluidOffered(offer);
            if (offer.consumed)
                addParticleToDeleteList(&offer.particle);
        });
        while (mParticleDeleteList.size() > parkedBefore)
        {
            FluidParticle* last = mParticleDeleteList.back();
            mParticleDeleteList.pop_back();
            mFluidSimulation->removeParticle(*last);
        }
    }
}
