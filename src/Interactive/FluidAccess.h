#pragma once

namespace Kelvane
{
    struct Vector2;
}

namespace Pondle
{
    class FluidParticle;
    class World;

    /// The level objects' one door to the fluid particle's fields, so that the objects' own logic works on
    /// plain values (a fluid type, a position) and stays testable without a fluid solver.
    class FluidAccess
    {
    public:
        static Kelvane::Vector2& position(FluidParticle& particle);
        static Kelvane::Vector2& previousPosition(FluidParticle& particle);
        static int fluidType(const FluidParticle& particle);
        static float temperature(const FluidParticle& particle);
        /// True when the particle belongs to a cloud that still holds water.
        static bool cloudHoldsWater(FluidParticle& particle);
        /// Pulls the water held by the particle's cloud (if any) toward `position`, within `radius`.
        static void pullCloudWater(FluidParticle& particle, const Kelvane::Vector2& position, float radius);
        /// Takes the lowest water particle held by the particle's cloud and hands it to `world`'s delete list.
        static void consumeCloudWater(FluidParticle& particle, World* world);
    };
}
