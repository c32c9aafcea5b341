#pragma once

#include <memory>

#include <Pondle/Interactive/ObjectWind.h>

namespace Pondle
{
    class WindParticle;
    class WindSimulation;
    class World;

    /// The world's wind as level objects see it: emission and the velocity field go to the world's wind
    /// simulation, a vacuum's trace steps through the same terrain and object checks a real gust meets.
    /// Every call finds the simulation anew, since the world makes it with the level and drops it after.
    class WorldObjectWind : public ObjectWind
    {
    public:
        explicit WorldObjectWind(World& world);
        ~WorldObjectWind() override;
        WorldObjectWind(const WorldObjectWind&) = delete;
        WorldObjectWind& operator=(const WorldObjectWind&) = delete;

        /// False too while the world has no wind.
        bool addWindParticle(const Kelvane::Vector2& position, const Kelvane::Vector2& previous,
                             float maxDistance) override;
        void hideLastWindParticle() override;
        void markBreeze() override;
        void addWindVelocityAtPosition(const Kelvane::Vector2& position, const Kelvane::Vector2& velocity,
                                       bool fromVacuum) override;
        /// The bounds first, then terrain, then the level's objects.
        void resolveTraceParticle(WindTraceParticle& particle) override;
        void calculateCloudAttractionField(const InteractiveObject& field, const Kelvane::Vector2& generatorPosition,
                                           std::map<GridCell, Kelvane::Vector2>& cells) override;
        void bakeCloudAttractionField(const std::map<GridCell, Kelvane::Vector2>& cells) override;
        /// The world keeps no camera, so the whole level counts as in view.
        Kelvane::AABB viewBounds() override;

    private:
        World& mWorld;
        WindParticle* mLastAdded = nullptr;        ///< in the pool of mLastAddedIn; not owned
        WindSimulation* mLastAddedIn = nullptr;
        std::unique_ptr<WindParticle> mTraceStand; ///< the trace particle as the world's checks take it
    };
}
