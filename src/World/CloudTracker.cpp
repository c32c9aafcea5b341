/*
 * Groups cloud particles into pools held in one array that is sized at construction. A step begins
 * with reset, which saves the old bounds and detaches the particles; takeNextPool then hands out
 * pools in index order. Separately, detectCloudPools builds pools by flood fill through the
 * simulation's neighbour lists. The particles' mPool pointers and the two counters are the state
 * that ties these together.
 */
#include <Pondle/World/CloudTracker.h>

#include <Kelvane/Animation/Curve.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using namespace PondleConstants;

    // The constructor sizes mPools from this value and takeNextPool checks against it, so raising
    // it later would let indices run past the array.
    int32_t CloudTracker::MAXIMUM_CLOUD_POOLS = NUM_PARTICLES;

    CloudTracker::CloudTracker()
    {
        // Copies of one cloud, so the curve is asked for once and shared.
        const Cloud prototype;
        mPools.assign(static_cast<size_t>(MAXIMUM_CLOUD_POOLS), prototype);
    }

    CloudTracker::~CloudTracker() = default;

    void CloudTracker::reset()
    {
        if (!mTerrain || !mTerrain->getGrid())
            return;
        // Has to run before mHighestPool is set back to -1, since that is the end of its walk.
        _archivePreviousClouds();
        _clearPoolParentsForCloudParticles();
        mActiveCount = 0;
        mHighestPool = -1;
    }

    void CloudTracker::_archivePreviousClouds()
    {
        // Absorbed pools are skipped, so positions here do not match pool indices: with pool 1 of
        // 0 to 2 absorbed, pool 2's bounds land at position 1.
        mPreviousBounds.clear();
        for (int i = 0; i <= mHighestPool; ++i)
            if (mPools[static_cast<size_t>(i)].mActive)
                mPreviousBounds.push_back(mPools[static_cast<size_t>(i)].mBounds);
    }

    void CloudTracker::_clearPoolParentsForCloudParticles()
    {
        if (!mSimulation)
            return;
        FluidParticleSet& clouds = mSimulation->getParticlesForFluid(FT_Cloud);
        for (int i = 0; i <= clouds.mHighestIndex && i < clouds.mCapacity; ++i)
            clouds.at(i).mPool = nullptr;
    }

    Cloud* CloudTracker::takeNextPool()
    {
        if (mHighestPool + 1 >= MAXIMUM_CLOUD_POOLS)
            return nullptr;
        // Pools are cleaned here on reuse, because reset() leaves their old contents in place.
        Cloud& pool = mPools[static_cast<size_t>(++mHighestPool)];
        pool.reset();
        pool.mActive = true;
        ++mActiveCount;
        return &pool;
    }

    void CloudTracker::detectCloudPools()
    {
        if (!mSimulation)
            return;
        FluidParticleSet& clouds = mSimulation->getParticlesForFluid(FT_Cloud);
        // Counts apart from mHighestPool, which stays as it was, so takeNextPool does not continue
        // after these pools but may reuse them from the start.
        int next = 0;
        for (int i = 0; i <= clouds.mHighestIndex && i < clouds.mCapacity && next < MAXIMUM_CLOUD_POOLS; ++i)
        {
            FluidParticle& p = clouds.at(i);
            if (p.mPool || !p.mAlive)
                continue;
            Cloud& pool = mPools[static_cast<size_t>(next++)];
            pool.reset();
            _fillCloudPool(pool, p);
        }
        mActiveCount = next;
    }

    void CloudTracker::_fillCloudPool(Cloud& cloud, FluidParticle& seed)
    {
        const float radiusSquared = mSimulation->getDescription(seed.mFluidType).mSizeSquared;
        const IndexGrid<MaterialInfo>* materials = mTerrain ? mTerrain->getMaterialGrid() : nullptr;
        cloud.addCloudParticle(&seed);
        // Breadth first: the list grows while it is walked.
        for (size_t m = 0; m < cloud.mParticles.size(); ++m)
        {
            // Indexing, unlike an iterator, stays valid when adding a member makes the list
            // reallocate.
            FluidParticle& member = *cloud.mParticles[m];
            if (member.mGridCellIndex == FluidSimulation::NOT_IN_GRID)
                continue;
            const FluidSimulation::NeighborEntry& near =
                mSimulation->getNeighborListForFluidCellIndex(member.mGridCellIndex);
            for (int c = 0; c < near.count; ++c)
                for (FluidParticle* q : mSimulation->getParticleListForFluidCellIndex(near.cells[c]))
                {
                    // The mPool test keeps out particles that already belong to a pool. Without
                    // material geometry no neighbour passes, and the pool holds its seed alone.
                    if (q->mFluidType != FT_Cloud || q->mPool || q->mPendingDelete || !materials ||
                        !mTerrain->isParticleNeighboring(*materials, *q, member, radiusSquared))
                        continue;
                    cloud.addCloudParticle(q);
                }
        }
    }

    void CloudTracker::update(float dt)
    {
        for (Cloud& pool : mPools)
            pool.update(dt);
    }

    bool CloudTracker::cloudOnScreen(int index, Kelvane::AABB box) const
    {
        // Checked against the whole array, not mHighestPool, so a pool unused in this step still
        // answers with the bounds it holds.
        if (index < 0 || index >= static_cast<int>(mPools.size()))
            return false;
        return mPools[static_cast<size_t>(index)].mBounds.intersects(box);
    }

    Kelvane::Vector2 CloudTracker::getCloudPos(int index) const
    {
        if (index < 0 || index >= static_cast<int>(mPools.size()))
            return Kelvane::Vector2(0.0f, 0.0f);
        return mPools[static_cast<size_t>(index)].mBounds.getCenter();
    }
}
