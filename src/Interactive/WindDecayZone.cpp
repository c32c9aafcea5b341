/*
 * Sets up a zone that leaves fluid alone and serves as a typed region for others to find.
 */
#include <Pondle/Interactive/WindDecayZone.h>

#include <Pondle/Interactive/ObjectProperties.h>

namespace Pondle
{
    WindDecayZone::WindDecayZone(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false), mDecayZoneShapeIndex(0)
    {
        mInteractiveType = IT_WindDecayZone;
    }

    void WindDecayZone::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        // A missing key leaves the constructor's index of 0.
        ObjectProperties(properties).readInt("DecayZoneShapeIndex", mDecayZoneShapeIndex);
    }

    void WindDecayZone::particleHasCollided(FluidSimulation&, FluidParticle&, int, bool& consumed)
    {
        // Nothing else is done, so the particle keeps its place and motion.
        consumed = false;
    }
}
