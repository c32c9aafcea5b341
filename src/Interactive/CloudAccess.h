#pragma once

namespace Kelvane
{
    struct Vector2;
}

namespace Pondle
{
    class FluidParticle;
    class World;

    /// What level objects do to the cloud that holds a particle: ask whether it still holds water, pull that
    /// water toward a point, take its lowest water particle.
    class CloudAccess
    {
    public:
        /// True when the particle belongs to a cloud that still holds water.
        static bool cloudHoldsWater(FluidParticle& particle);
        /// Pulls the water held by the particle's cloud (if any) toward `position`, within `radius`.
        static void pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius);
        /// Takes the lowest water particle held by the particle's cloud and hands it to `world`'s delete list.
        static void consumeCloudWater(FluidParticle& particle, World* world);
    };
}
