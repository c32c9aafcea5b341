#pragma once

namespace Pondle
{
    class FluidParticle;
    class FluidSimulation;
    class LevelObjects;
    class Terrain;
    class Weather;

    /// What fluid the level still holds and what it can still get, asked by the rules to tell a level that can no
    /// longer be won. Reads the terrain's materials, the clouds, the objects that give fluid and the simulation;
    /// owns none of them. Owned by the world; main thread.
    class FluidSupply
    {
    public:
        /// The parts it reads, all outliving it; simulation is read at every question (null: no level loaded).
        FluidSupply(const Terrain& terrain, const Weather& weather, const LevelObjects& objects,
                    FluidSimulation* const& simulation);
        FluidSupply(const FluidSupply&) = delete;
        FluidSupply& operator=(const FluidSupply&) = delete;

        /// Whether fluid of the type (0 .. 4, -1 any) can still come into the level: from a touch or infinite
        /// spout, a spout still holding it that can deliver it, a generator or vacuum giving it back, a cloud
        /// that can rain (water), or a toadstool that has water to turn (acid water).
        bool canProduce(int fluid) const;
        /// Whether a particle of the fluid (0 .. 4) is in the level (isParticleInLevel).
        bool hasFluidInLevel(int fluid) const;
        /// Whether the particle counts as fluid of the level: live, not on its way out (deleted, burnt, held by
        /// a vacuum) and inside the level's bounds, or above them for a fluid that falls back in.
        bool isParticleInLevel(const FluidParticle& particle) const;

    private:
        /// Whether a spout, an object or a cloud can still put the fluid into the level as it is, without one
        /// fluid turning into another.
        bool _canGiveDirectly(int fluid) const;
        bool _hasMaterial(int material) const; ///< whether any cell of the level is of the material
        bool _cloudCanRain() const;            ///< whether a cloud of this step holds water rain can take

        const Terrain& mTerrain;
        const Weather& mWeather;
        const LevelObjects& mObjects;
        FluidSimulation* const& mSimulation;
    };
}
