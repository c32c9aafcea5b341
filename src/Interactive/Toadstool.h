#pragma once

#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    /// Turns water into acid water: water found in its shapes during the world's collision pass becomes acid
    /// in the toadstool's update of the same step, keeping its place and motion. Fluid passes through it. The
    /// first conversion of a level play advances the achievement "ACH_MUSHROOM_SOUP".
    class Toadstool : public InteractiveObject
    {
    public:
        /// A toadstool converting in `simulation` (not owned; null for one that ignores water).
        Toadstool(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale,
                  FluidSimulation* simulation);
        /// A toadstool without a simulation, for the editor; it ignores water.
        Toadstool(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base step, then converts every particle marked since the last update that is still the same
        /// live water particle.
        void update(float dt) override;
        /// Marks a water particle for conversion; never consumes or moves a particle.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;

        /// Slot indices, in the water particle set, of the particles to convert, in contact order.
        std::vector<int> mPendingParticles;
        FluidSimulation* mFluidSimulation;
        /// A water particle has been marked since the world last looked; the world clears it.
        bool mJustConverted;

    private:
        /// Where each pending particle was when it was marked: a slot that another owner emptied and refilled
        /// holds a particle elsewhere, and is left alone.
        std::vector<Kelvane::Vector2> mPendingPositions;
    };
}
