#pragma once

#include <map>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/IndexGrid.h>
#include <Pondle/World/TerrainCells.h>

namespace Kelvane
{
    class ActionTimeline;
}

namespace Pondle
{
    class Cloud;
    class Effects;
    class FluidParticle;
    class FluidParticleSet;
    class FluidSimulation;
    class GameState;
    class Terrain;
    class Weather;
    class WorldSounds;

    /// What fluids do to each other when they touch and what heat and cold do to a connected body of fluid:
    /// clouds merge and soak up water, water condenses into a cloud it touches (unless that cloud just rained it),
    /// acid water burns clouds and their water and spreads through plain water; water freezes into ice, boils
    /// into steam, steam condenses. Owns the no-reabsorb timers, the bonus level's annihilation list, the acid-kill
    /// count and the temperature handler; reaches the ground, the clouds, the effects, the world's sounds, its
    /// timeline and its rules, never the world itself. The reactions run inside FluidSimulation::update on the
    /// main thread.
    class FluidReactions
    {
    public:
        /// What changePoolTemperature does to a connected body of fluid.
        enum TempChange
        {
            TC_Heat = 0,
            TC_Cool = 1,
            TC_Reset = 2
        };

        /// How an effect particle leaves a pool particle.
        enum PoolParticleMovement
        {
            PPM_Random = 0,  ///< in a random direction
            PPM_Outward = 1, ///< away from the pool's centre
            PPM_Inherit = 5  ///< with the pool particle's own motion
        };

        /// A drop a cloud just rained: that cloud may not take it back while the timer runs.
        struct NoReabsorbData
        {
            float mTimer = 0.0f;     ///< seconds left
            Cloud* mCloud = nullptr; ///< the cloud that released the drop, not owned
        };

        /// The parameter record of the temperature handler: a slow steam or water particle touching ice
        /// (change 1, cooling) or coal (change 0, heating); lives for the call only.
        struct TemperatureContact
        {
            FluidParticle* particle;
            int change;       ///< 0 heat, 1 cool
            float scale;      ///< the pool-size scale of the change
            bool changesPool; ///< false for a cooling contact that only lowered the particle's temperature
        };

        /// The parts the reactions act on, all outliving them; bonusLevel is read at every acid contact,
        /// acidTouchedCloud is raised by every acid contact with a cloud or its water.
        FluidReactions(Terrain& terrain, Weather& weather, Effects& effects, WorldSounds& sounds,
                       Kelvane::ActionTimeline& timeline, const bool& bonusLevel, bool& acidTouchedCloud);
        FluidReactions(const FluidReactions&) = delete;
        FluidReactions& operator=(const FluidReactions&) = delete;

        /// The rules told of made ice and of a cloud vanishing in a bonus level (not owned; null: none).
        void setGameState(GameState* rules) { mGameState = rules; }
        /// Takes a new level's fluid simulation (not owned): forgets the drops it removes and hands temperature
        /// contacts to changePoolTemperature.
        void setSimulation(FluidSimulation* simulation);
        /// Registers the six fluid-pair reactions with the simulation.
        void setupFluidCollisions();
        /// At the end of loading: the acid-kill target becomes the level's cloud particle count.
        void start();
        /// Forgets the simulation and every particle kept for the level; the kill count starts again.
        void release();

        /// The reactions; each receives its FluidSimulation::CollisionBehavior and walks its records in order.
        void cloudVsCloud(void* behavior);
        void cloudVudadVsCloud(void* behavior);
        void vudadVsCloud(void* behavior);
        void acidVsCloud(void* behavior);
        void cloudVudadVsAcid(void* behavior);
        void vudadVsAcidVudad(void* behavior);

        /// Heats, cools or resets the whole connected body of start's fluid (connection radius start's kernel
        /// radius x factor, never through solid cells); returns the number of particles in that body.
        int changePoolTemperature(FluidParticle& start, TempChange change, float factor);
        /// Fills pool with start and every live particle of set connected to it through steps shorter than
        /// start's kernel radius x factor that do not cross solid material.
        void addParticleAndNeighbors(FluidParticle& start, float factor, std::vector<FluidParticle*>& pool,
                                     FluidParticleSet& set, IndexGrid<MaterialInfo>* materials);
        /// Whether candidate lies within sqrt(radiusSquared) of a live member with open ground between them.
        bool isParticleNeighboring(IndexGrid<MaterialInfo>* materials, const FluidParticle& candidate,
                                   const FluidParticle& member, float radiusSquared);
        /// Scatters effect particles of the general set over a pool, each pool particle with the given chance;
        /// life in seconds, spin in degrees a step, sizes as factors of the particle's scale.
        void addParticlesOverPool(const std::vector<FluidParticle*>& pool, int textureFirst, int textureLast,
                                  float chance, PoolParticleMovement movement, float speed, float lifeMin,
                                  float lifeMax, float spinMin, float spinMax, float sizeMin, float sizeMax,
                                  float endSizeMin, float endSizeMax);

        /// Receives a TemperatureContact for every slow ice or coal contact of steam or water; setSimulation
        /// installs changePoolTemperature. Empty for none.
        void setTemperatureHandler(Kelvane::SharedPtr<Kelvane::Callback> handler) { mTemperatureHandler = handler; }
        /// Hands the contact to the temperature handler; nothing without one.
        void reportTemperatureContact(TemperatureContact& contact);

        /// The drop `cloud` just rained may not go back into that cloud for `seconds`.
        void keepFromCloud(FluidParticle* drop, Cloud& cloud, float seconds);
        /// The no-reabsorb timers run down by dt seconds; the drops whose time is up are forgotten.
        void updateNoReabsorbTimers(float dt);
        /// Removes the last particle of the annihilation list with an acid burst; the argument is not read.
        void annihilateCloudCallback(void* unused);

        std::map<FluidParticle*, NoReabsorbData> mNoReabsorbTimers;
        std::vector<FluidParticle*> mAnnihilationList; ///< cloud particles queued to vanish, last first
        int mAcidKillCount = 0;
        int mAcidKillTarget = 0; ///< the level's initial cloud particle count

    private:
        /// One more hit of `acid`, counted, with its crackle and smoke at `at`.
        void _acidHit(FluidParticle& acid, const Kelvane::Vector2& at);
        /// The crackle and smoke of acid eating cloud at `at`.
        void _acidBurst(const Kelvane::Vector2& at);
        /// The fizz loop is asked for; the achievement when every cloud particle of the level has been hit.
        void _reportAcidKills();
        void _temperatureContact(void* parameters);
        void _particleRemoved(void* particle);

        Terrain& mTerrain;
        Weather& mWeather;
        Effects& mEffects;
        WorldSounds& mSounds;
        Kelvane::ActionTimeline& mTimeline;
        const bool& mBonusLevel;
        bool& mAcidTouchedCloud;
        GameState* mGameState = nullptr;
        FluidSimulation* mSimulation = nullptr;
        Kelvane::SharedPtr<Kelvane::Callback> mTemperatureHandler;
    };
}
