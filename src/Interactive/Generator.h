#pragma once

#include <deque>
#include <set>
#include <vector>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    class Door;

    /// The machine fluid is delivered into. An intake hands it each particle it swallows: fluid it accepts is
    /// counted for its doors, spins its gear and may be emitted again; fluid it does not accept breaks it for
    /// good, and the level is lost.
    class Generator : public InteractiveObject
    {
    public:
        /// An idle, non-interactive generator at `position`, `angle` radians, `scale`.
        Generator(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base keys, then GearSpriteIndex, AllowedFluids, SpawnOffset, ParticleSpeed, ParticlesPerSecond,
        /// SpawnDirection and GeneratorSprites.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The base step, then the gear and the emission of queued fluid.
        void update(float dt) override;

        /// Offers `count` particles of `type` at `temperature`: true when taken (accepted or swallowed), false
        /// when declined (the caller keeps its particle).
        bool addParticles(PondleConstants::FluidType type, int count, float temperature);
        /// The particles accepted since the last call; resets the count.
        int getParticleData();
        /// The fluid at the front of the emission queue, or -1.
        int nextFluidInQueue() const;
        /// Whether `fluid` (-1: any) waits in the emission queue, to be given back to the level.
        bool holdsFluid(int fluid) const;
        /// Appends a door this generator feeds (not owned); always true.
        bool addDoor(Door* door);
        /// Removes the first occurrence of `door`; false when absent.
        bool removeDoor(Door* door);

        int mKilled;
        std::set<PondleConstants::FluidType> mAllowedFluids;
        std::set<PondleConstants::FluidType> mIgnoredFluids;
        int mTemperatureMode;
        std::vector<Door*> mDoors;
        int mGearSpriteIndex;
        float mGearTimer;
        int mAcceptedCount;
        bool mReemit;
        FluidSimulation* mFluidSimulation;
        std::deque<PondleConstants::FluidType> mQueue;
        float mEmitAccumulator;
        Kelvane::Vector2 mSpawnOffset;
        float mParticleSpeed;
        int mParticlesPerSecond;
        Kelvane::Vector2 mSpawnDirection;
        std::set<int> mKillSprites;
        float mKillTemperature;

    private:
        bool _accepts(PondleConstants::FluidType type, float temperature) const;
        void _kill(float temperature);
        void _turnGear(float dt);
        void _emit(float dt);
    };
}
