#pragma once

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>
#include <Pondle/World/TerrainCells.h>

namespace Pondle
{
    class Effects;
    class FluidParticle;
    class FluidReactions;
    class FluidSimulation;
    class GameState;
    class Terrain;
    class Weather;

    /// Fluid against terrain: twice per fixed step every live particle is looked up in the material grid (cloud
    /// water in the cloud collision grid, rock everywhere but where clouds are) and, when it has entered material,
    /// put back on the smoothed surface the boundary strips stored there, with a damped bounce. Particles that
    /// leave the level go with a spray; a cloud goes once the whole of it is out. Slow steam and water on ice or
    /// coal report a temperature contact to the fluid reactions. Owned by the world; main thread.
    class ParticleCollisions
    {
    public:
        /// What the level says of its edges, read at every pass: whether rock closes the level's top, where the
        /// open sky above it ends (world units), and whether it is a bonus level, whose fluid may fall back in.
        struct LevelEdges
        {
            const bool& topEdge;
            const float& ceilingHeight;
            const bool& bonusLevel;
        };

        /// The parts the pass works on, all outliving it.
        ParticleCollisions(Terrain& terrain, Weather& weather, Effects& effects, FluidReactions& reactions,
                           LevelEdges edges);
        ParticleCollisions(const ParticleCollisions&) = delete;
        ParticleCollisions& operator=(const ParticleCollisions&) = delete;

        /// The level's fluid simulation (not owned; null: no level).
        void setSimulation(FluidSimulation* simulation) { mSimulation = simulation; }
        /// The rules told when steam touches ice (not owned).
        void setGameState(GameState* rules) { mGameState = rules; }

        /// One pass over every live particle; nothing without a level.
        void resolve();
        /// Water that left by a side less than a second ago throws a spray with every drop that leaves.
        void advanceClock(float dt) { mSideExitClock += dt; }

    private:
        bool _collideWithSegment(FluidParticle& particle, const MaterialInfo& cell);
        void _removeCloudsLeavingLevel();
        bool _removeParticleLeavingLevel(FluidParticle& particle);
        void _spawnExitSpray(const Kelvane::Vector2& position);
        int _resolveInsideMaterial(FluidParticle& particle, IndexGrid<MaterialInfo>& grid, const Grid& geometry,
                                   const GridCell& cell);
        void _exchangeHeat(FluidParticle& particle, const MaterialInfo& cell, int touchedMaterial);

        Terrain& mTerrain;
        Weather& mWeather;
        Effects& mEffects;
        FluidReactions& mReactions;
        LevelEdges mEdges;
        FluidSimulation* mSimulation = nullptr;
        GameState* mGameState = nullptr;
        float mSideExitClock = 0.0f;
    };
}
