#pragma once

#include <vector>

#include <Kelvane/Core/AABB.h>

namespace Pondle
{
    class FluidParticle;

    /// A group of connected particles with its bounding box; the base of a cloud. It does not own its particles.
    class FluidPool
    {
    public:
        FluidPool();
        virtual ~FluidPool();

        std::vector<FluidParticle*> mParticles;
        Kelvane::AABB mBounds;
    };
}
