#pragma once

#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    /// An invisible region in which wind dies away: the wind simulation recognises its type when it looks
    /// ahead of a wind particle. Fluid passes through it untouched.
    class WindDecayZone : public InteractiveObject
    {
    public:
        /// An on, non-interactive zone at `position`, `angle` radians, `scale`.
        WindDecayZone(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base keys, then DecayZoneShapeIndex.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// Neither consumes nor moves the particle.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;

        /// Kept with the level data; the wind tests every shape of the zone.
        int mDecayZoneShapeIndex;
    };
}
