#pragma once

#include <map>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/Grid.h>

namespace Pondle
{
    class InteractiveObject;

    /// The simulated wind particle a vacuum steps through the level to trace one of its bands. Positions are
    /// world units; the lifetime counts down only while above 0 (-1 is endless).
    struct WindTraceParticle
    {
        Kelvane::Vector2 position;
        Kelvane::Vector2 previousPosition;
        Kelvane::Vector2 velocity;
        Kelvane::Vector2 acceleration;
        float sizeFactor = 1.0f;  ///< scales the acceleration in the step
        float lifetime = -1.0f;
        float distance = 0.0f;    ///< travelled so far
        float maxDistance = 80.0f;
        bool alive = false;
        bool finished = false;    ///< it reached its distance or met something: it dies at once
    };

    /// What wind generators ask of the level's wind: emission, the velocity field, the cloud attraction
    /// field and the trace of a vacuum's band against terrain, objects and bounds. The running level hands it
    /// out through ObjectWorld::wind().
    class ObjectWind
    {
    public:
        virtual ~ObjectWind();

        /// A new wind particle flying from `previous` to `position` that dies after `maxDistance`; false when
        /// the pool is full.
        virtual bool addWindParticle(const Kelvane::Vector2& position, const Kelvane::Vector2& previous,
                                     float maxDistance) = 0;
        /// The particle added last acts but is not drawn.
        virtual void hideLastWindParticle() = 0;
        /// A breeze has emitted.
        virtual void markBreeze() = 0;
        /// The wind cell at `position` becomes the mean of its velocity and `velocity`; `fromVacuum` marks it.
        virtual void addWindVelocityAtPosition(const Kelvane::Vector2& position, const Kelvane::Vector2& velocity,
                                               bool fromVacuum) = 0;
        /// One trace step against terrain, the level's objects (an object or decay zone ends it) and the bounds:
        /// sets `finished` and a tiny lifetime where the particle must end.
        virtual void resolveTraceParticle(WindTraceParticle& particle) = 0;
        /// Fills `cells` with the attraction vectors of `field`'s shapes toward `generatorPosition`.
        virtual void calculateCloudAttractionField(const InteractiveObject& field, const Kelvane::Vector2& generatorPosition,
                                                   std::map<GridCell, Kelvane::Vector2>& cells) = 0;
        /// Averages `cells` into the wind field.
        virtual void bakeCloudAttractionField(const std::map<GridCell, Kelvane::Vector2>& cells) = 0;
        /// The part of the level in view, world units.
        virtual Kelvane::AABB viewBounds() = 0;
    };
}
