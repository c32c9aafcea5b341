#pragma once

#include <Pondle/Fluids/FluidDescription.h>
#include <Pondle/Fluids/FluidParticleSet.h>

namespace Pondle
{
    /// One fluid of the simulation: its own copy of the fluid's description and its particle pool.
    struct Fluid
    {
        PondleConstants::FluidDescription description;
        FluidParticleSet mParticles;
    };
}
