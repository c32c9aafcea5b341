/*
 * Sets a new particle's two base flags and finds its colour by using its fluid type as a table
 * index.
 */
#include <Pondle/Fluids/FluidParticle.h>

#include <Pondle/Fluids/FluidDescription.h>

namespace Pondle
{
    FluidParticle::FluidParticle()
    {
        mGravity = false;
        mUserFlag = true;
    }

    FluidParticle::~FluidParticle() = default;

    Kelvane::Color FluidParticle::getColor() const
    {
        return PondleConstants::FluidDescriptions[mFluidType].mColor;
    }
}
