#pragma once

#include <cstdint>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Pondle/Fluids/Cloud.h>

namespace Pondle
{
    class FluidSimulation;
    class Terrain;

    /// The cloud pools of the current fixed step: a fixed array of pools that the cloud-cloud contacts of the
    /// fluid solver hand out and merge, forgotten at the start of every step. Pools of a step are
    /// 0 .. mHighestPool; absorbed ones stay below it with mActive clear. Lives inside the weather.
    class CloudTracker
    {
    public:
        /// Pools in the tracker: no step can need more than there are cloud particles.
        static int32_t MAXIMUM_CLOUD_POOLS;

        /// MAXIMUM_CLOUD_POOLS empty pools sharing one bounce curve.
        CloudTracker();
        ~CloudTracker();

        /// Start of a step: archives the active pools' bounds and clears every cloud particle's pool; nothing
        /// without a terrain or its material geometry.
        void reset();
        /// At load only: flood-fills every pool-less live cloud particle into pools so that the particles have
        /// pools and mActiveCount is non-zero for the first cloud grid; the first step builds the real pools.
        void detectCloudPools();
        /// The bounces of every pool, active or not; dt in seconds.
        void update(float dt);
        /// Whether pool index's bounds meet box (borders included); false for an index out of range.
        bool cloudOnScreen(int index, Kelvane::AABB box) const;
        /// The centre of pool index's bounds; (0, 0) for an index out of range.
        Kelvane::Vector2 getCloudPos(int index) const;

        /// Takes pool mHighestPool + 1 for a new cloud of this step (reset and active); null when all are used.
        Cloud* takeNextPool();
        /// Whether pool index (0 .. mHighestPool) is an active pool of this step.
        bool isActivePool(int index) const { return mPools[static_cast<size_t>(index)].mActive; }

        std::vector<Cloud> mPools;
        std::vector<Kelvane::AABB> mPreviousBounds; ///< bounds of the pools active before the last reset
        const Terrain* mTerrain = nullptr;          ///< the ground clouds meet, set by the weather; not owned
        FluidSimulation* mSimulation = nullptr;     ///< set by the world when it creates the simulation
        int32_t mActiveCount = 0;
        int32_t mHighestPool = -1;

    private:
        void _archivePreviousClouds();
        void _clearPoolParentsForCloudParticles();
        void _fillCloudPool(Cloud& cloud, FluidParticle& seed);
    };
}
