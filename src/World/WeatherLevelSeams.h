#pragma once

#include <Pondle/World/LevelSeams.h>

namespace Pondle
{
    class World;

    /// The level parts' view of the world's effects and clouds, answered by the world's own weather.
    class WeatherLevelSeams : public LevelSeams
    {
    public:
        /// Answers for world (not owned), which outlives it.
        explicit WeatherLevelSeams(World& world) : mWorld(world) {}

        int spawnAcidCrackle(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                             const Kelvane::Vector2& size) override;
        int spawnAcidSmoke(Kelvane::ParticleSet* set, const Kelvane::Vector2& position, float lifeMin, float lifeMax,
                           const Kelvane::Vector2& size) override;
        int spawnAcidContamination(Kelvane::ParticleSet* set, const Kelvane::Vector2& position,
                                   const Kelvane::Vector2& size) override;
        int spawnVudadSpray(const Kelvane::Vector2& position, const Kelvane::Vector2& velocity) override;
        int highestCloudIndex() override;
        int cloudCount() override;
        bool cloudOnScreen(int index, const Kelvane::AABB& bounds) override;
        Kelvane::Vector2 cloudPosition(int index) override;
        /// Fills the vacuum's attraction cells from its field's shapes through the world's wind; nothing for an
        /// object that is no wind generator or while the level has no wind.
        void calculateCloudAttractionField(InteractiveObject* vacuum) override;

    private:
        World& mWorld;
    };
}
