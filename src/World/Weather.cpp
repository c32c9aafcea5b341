// The clouds and the wind: the cloud collision grid opened round the cloud particles, the re-dealt particle
// sizes, the wind's push on clouds and their water, the magnet of a raining finger, and the removal of acid-burnt
// cloud.

#include <Pondle/World/Weather.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/WindSimulation.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // Pools smaller than this keep their sizes in the per-frame redistribution.
        constexpr size_t MIN_REDISTRIBUTED_POOL = 10;
        // Without this tolerance a pool whose count cannot match the shares exactly, such as one
        // of 11 particles, would be dealt again on every call.
        constexpr float SHARE_SLACK = 0.2f;
        // A cloud's box in the cloud collision grid reaches this far beyond its particles.
        constexpr float CLOUD_BOX_MARGIN = 3.0f;
        // Spouts of this type push clouds away from above them.
        constexpr int CLOUD_REPELLING_SPOUT = 3;

        // The particle sizes of a cloud with their cumulative shares.
        struct CloudSize
        {
            // Compared with a particle's target scale on both axes, and the value dealt to it.
            float size;
            float cumulative;
        };
        // Each share is the difference between neighbouring cumulative values, so that column must
        // rise from row to row and end at 1. CLOUD_SIZE_COUNT has to match the number of rows.
        const CloudSize CLOUD_SIZES[] = {{3.0f, 0.4f}, {4.0f, 0.9f}, {6.0f, 1.0f}};
        constexpr int CLOUD_SIZE_COUNT = 3;

        // Entry 0 has no predecessor, so its cumulative value is its share; the three shares come
        // to 0.4, 0.5 and 0.1.
        float shareOf(int i) { return CLOUD_SIZES[i].cumulative - (i > 0 ? CLOUD_SIZES[i - 1].cumulative : 0.0f); }

        // Exact float comparison works for dealt particles because dealSizes writes the table's
        // own values. A scale that differs between the axes matches no size.
        bool hasSize(const FluidParticle& p, float size) { return p.mTargetScale.x == size && p.mTargetScale.y == size; }

        // Whether the pool's sizes stray from the mix: a size not in the table, or a share 0.2 below its own.
        bool needsRedistribution(const Cloud& pool)
        {
            int counts[CLOUD_SIZE_COUNT] = {};
            for (const FluidParticle* p : pool.mParticles)
            {
                int match = -1;
                for (int i = 0; i < CLOUD_SIZE_COUNT && match < 0; ++i)
                    if (hasSize(*p, CLOUD_SIZES[i].size))
                        match = i;
                if (match < 0)
                    return true;
                ++counts[match];
            }
            // The count divides below, so the pool must not be empty; redistributeCloudPoolSizes
            // asks only about pools of at least MIN_REDISTRIBUTED_POOL particles.
            const float n = static_cast<float>(pool.mParticles.size());
            for (int i = 0; i < CLOUD_SIZE_COUNT; ++i)
            {
                float fraction = static_cast<float>(counts[i]) / n;
                if (i == CLOUD_SIZE_COUNT - 1)
                    fraction = std::min(fraction, shareOf(i)); // the largest size never asks for more
                // With 20 particles, 3 of size 3 make 0.15, and 0.15 + 0.2 is under 0.4, so the
                // pool is dealt again; 5 make 0.25 and pass. A surplus is not tested directly, it
                // shows as a shortage of another size.
                if (fraction + SHARE_SLACK < shareOf(i))
                    return true;
            }
            return false;
        }

        // What is still to be handed out of one size during a deal.
        struct SizesAvailable
        {
            float size;
            int count;
        };

        // Takes one of entry i, dropping the entry once it gave its last (an empty entry still gives one).
        void takeSize(std::vector<SizesAvailable>& available, size_t i)
        {
            if (available[i].count <= 1)
                available.erase(available.begin() + static_cast<long>(i));
            else
                --available[i].count;
        }

        // Brings a pool to the mix with as few changes as it can: particles that already have a
        // wanted size keep it, and only the rest draw from what remains.
        void dealSizes(Cloud& pool)
        {
            const size_t n = pool.mParticles.size();
            std::vector<SizesAvailable> available;
            // Counting n + 1 makes up for some of the rounding down: 20 particles give 8, 10 and
            // 2. With 5 particles the size 6 entry gets a count of 0 but stays in the list, so it
            // can still supply one.
            for (int i = 0; i < CLOUD_SIZE_COUNT; ++i)
                available.push_back(
                    SizesAvailable{CLOUD_SIZES[i].size, static_cast<int>(static_cast<float>(n + 1) * shareOf(i))});
            std::vector<FluidParticle*> aside;
            for (FluidParticle* p : pool.mParticles)
            {
                // A particle goes aside when its size is not in the table or when earlier
                // particles have used up that size, which removed its entry.
                size_t i = 0;
                while (i < available.size() && !hasSize(*p, available[i].size))
                    ++i;
                if (i == available.size())
                    aside.push_back(p);
                else
                    takeSize(available, i);
            }
            // A Fisher-Yates shuffle, so the order in the pool does not decide who is served first
            // or who is left over.
            for (size_t i = 1; i < aside.size(); ++i)
                std::swap(aside[i], aside[static_cast<size_t>(std::rand()) % (i + 1)]);
            // Rounding can leave fewer sizes than particles: 16 particles give 6, 8 and 1, only 15
            // in all. If all were size 3, six would keep it, nine would get a new size and the
            // last one aside would stay as it was.
            while (!aside.empty() && !available.empty())
            {
                FluidParticle* p = aside.back();
                // Each size still in the list is equally likely, whatever its remaining count; the
                // counts only limit how often it can be drawn.
                const size_t pick = static_cast<size_t>(std::rand()) % available.size();
                const float size = available[pick].size;
                takeSize(available, pick);
                p->mTargetScale = Vector2(size, size);
                // The target size must follow the target scale; a scale of 6 gives 4.8.
                p->mTargetSize = 0.8f * size;
                aside.pop_back();
            }
        }
    }

    // The tracker works on the same terrain, which has to outlive this object because only
    // references to it are kept.
    Weather::Weather(Terrain& terrain) : mTerrain(terrain) { mCloudTracker.mTerrain = &terrain; }

    Weather::~Weather() { delete mWindSimulation; }

    // The tracker and this class each hold the pointer, so it is set in both at once; changing one
    // alone would leave them on different simulations.
    void Weather::setSimulation(FluidSimulation* simulation) { mCloudTracker.mSimulation = mSimulation = simulation; }

    void Weather::createWind(const Kelvane::AABB& bounds)
    {
        // A pointer taken earlier from getWindSimulation() dangles after this, so callers must
        // fetch it again.
        delete mWindSimulation;
        mWindSimulation = new WindSimulation(bounds);
    }

    void Weather::release()
    {
        delete mWindSimulation;
        mWindSimulation = nullptr;
        setSimulation(nullptr);
        // Every pool is reset, not just those up to mHighestPool. The -1 below then makes the
        // loops over pools run zero times, and the emptied bounds keep updateCloudGrid from
        // refilling boxes of clouds that are gone.
        for (Cloud& pool : mCloudTracker.mPools)
            pool.reset();
        mCloudTracker.mPreviousBounds.clear();
        mCloudTracker.mActiveCount = 0;
        mCloudTracker.mHighestPool = -1;
    }

    // Turns a world box into the cells of its widened corners. World y grows upward, so the top
    // comes from max.y: a box with min.x 10 and max.y 20 starts at the cell of (7, 23). The far
    // corner is capped at the column and row counts.
    void Weather::_cloudBoxCells(const Kelvane::AABB& box, GridCell& topLeft, GridCell& bottomRight) const
    {
        const Grid& geometry = *mTerrain.getCloudGrid();
        topLeft = geometry.getCellForPos(Vector2(box.min.x - CLOUD_BOX_MARGIN, box.max.y + CLOUD_BOX_MARGIN));
        bottomRight = geometry.getCellForPos(Vector2(box.max.x + CLOUD_BOX_MARGIN, box.min.y - CLOUD_BOX_MARGIN));
        bottomRight.x = std::min(bottomRight.x, geometry.getColumns());
        bottomRight.y = std::min(bottomRight.y, geometry.getRows());
    }

    void Weather::updateCloudGrid()
    {
        // Without clouds the grid keeps whatever was opened before.
        if (mCloudTracker.mActiveCount == 0 || !mTerrain.getCloudCollisionGrid())
            return;
        IndexGrid<MaterialInfo>& grid = *mTerrain.getCloudCollisionGrid();
        GridCell topLeft;
        GridCell bottomRight;
        // Where the last step's clouds were becomes rock again, then the current clouds open their space.
        for (const Kelvane::AABB& box : mCloudTracker.mPreviousBounds)
        {
            _cloudBoxCells(box, topLeft, bottomRight);
            mTerrain.resetCollisionCloudGrid(grid, topLeft, bottomRight);
        }
        // This has to follow the refill: a moving cloud's old and new boxes usually overlap, and
        // refilling afterwards would turn freshly opened cells back to rock.
        clearCloudGridWhereCloudParticlesExist();
        // All clouds share these two lists in the smoothing pass, so they are emptied once here
        // and not per cloud.
        mTerrain.fillVertices().clear();
        mTerrain.edgeVertices().clear();
        if (mCloudTracker.mHighestPool < 0)
            return;
        // Every cloud's cells are calculated before any are smoothed, so where boxes overlap the
        // smoothing does not meet a neighbour's cells half done.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i <= mCloudTracker.mHighestPool; ++i)
            {
                const Cloud& cloud = mCloudTracker.mPools[static_cast<size_t>(i)];
                if (!cloud.mActive)
                    continue;
                _cloudBoxCells(cloud.mBounds, topLeft, bottomRight);
                if (pass == 0)
                    mTerrain.calculateCollisionCloudGrid(grid, topLeft, bottomRight);
                else
                    mTerrain.processSmoothingStripsForCloudGrid(grid, topLeft, bottomRight, MT_Rock,
                                                                Terrain::ConsiderSameAll(), Terrain::ET_Collision,
                                                                mTerrain.fillVertices(), mTerrain.edgeVertices(),
                                                                Terrain::SP_Collision, -1);
            }
    }

    void Weather::clearCloudGridWhereCloudParticlesExist()
    {
        if (!mSimulation || !mTerrain.getCloudGrid())
            return;
        IndexGrid<MaterialInfo>& grid = *mTerrain.getCloudCollisionGrid();
        // Compared below with squared distances counted in cells, so the radius acts as a number
        // of cells.
        const float radiusSquared = mSimulation->getDescription(FT_Cloud).mSizeSquared;
        FluidParticleSet& clouds = mSimulation->getParticlesForFluid(FT_Cloud);
        MaterialInfo open;
        open.dirty = true;
        open.closestEdgeCell = 0;
        open.material = MT_Empty;
        open.cloudFlag = 1;
        open.collisionStatus = CS_Open;
        for (int i = 0; i <= clouds.mHighestIndex && clouds.mCount > 0; ++i)
        {
            const FluidParticle& p = clouds.at(i);
            if (!p.mAlive || p.mKilledByAcid)
                continue;
            const GridCell cell = mTerrain.getCloudGrid()->getCellForPos(p.mPosition);
            const float col = static_cast<float>(cell.x);
            const float row = static_cast<float>(cell.y);
            const float s = p.mSize;
            // The scanned square ends before rowEnd and colEnd: size 2 at row 10 covers rows 8 to
            // 11. The cap also means the last row and column of the grid are not opened here.
            const int rowEnd = std::min(static_cast<int>(row + s), grid.getRows() - 1);
            const int colEnd = std::min(static_cast<int>(col + s), grid.getColumns() - 1);
            for (int j = std::max(0, static_cast<int>(row - s)); j < rowEnd; ++j)
                for (int k = std::max(0, static_cast<int>(col - s)); k < colEnd; ++k)
                {
                    MaterialInfo& info = grid.at(k, j);
                    // Cells opened by an overlapping particle are left alone, which saves the
                    // distance test and the write.
                    if (info.collisionStatus == CS_Open)
                        continue;
                    const float dx = static_cast<float>(k) - col;
                    const float dy = static_cast<float>(j) - row;
                    if (dx * dx + dy * dy < radiusSquared)
                        info = open;
                }
        }
    }

    void Weather::redistributeCloudPoolSizes(bool force)
    {
        for (int i = 0; i <= mCloudTracker.mHighestPool; ++i)
        {
            Cloud& pool = mCloudTracker.mPools[static_cast<size_t>(i)];
            if (!pool.mActive || pool.mParticles.empty())
                continue;
            // The size check comes first and spares small pools the count over their particles. A
            // forced deal skips both tests, but empty pools were already passed over.
            if (!force && (pool.mParticles.size() < MIN_REDISTRIBUTED_POOL || !needsRedistribution(pool)))
                continue;
            dealSizes(pool);
        }
    }

    // Adds the wind to each particle's acceleration and, in the same loop, tallies how the cloud
    // moves to decide whether it counts as blown along.
    Weather::CloudBlow Weather::_applyWindForcesToCloud(Cloud& cloud)
    {
        const size_t n = cloud.mParticles.size();
        if (n == 0 || !mWindSimulation)
            return CB_None;
        size_t fast = 0;
        size_t moving = 0;
        bool windy = false;
        bool vacuum = false;
        for (FluidParticle* p : cloud.mParticles)
        {
            if (p->mPendingDelete)
                continue;
            // A vacuumed particle gets no wind here, yet it still counts in the tallies below.
            if (!p->mVacuumed)
            {
                p->mAcceleration += mWindSimulation->getWindVelocityAtPosition(p->mPosition) * p->mMass;
                vacuum = mWindSimulation->isWindAtPositionGeneratedByVacuum(p->mPosition);
            }
            windy = windy || p->mAcceleration.lengthSquared() > 11.0f;
            if (p->mVelocity.lengthSquared() > 9.0f)
                ++fast;
            // One of the five trail points more than about 0.32 units away is enough to count as
            // moving, and the break keeps a particle from counting twice.
            for (int t = 0; t < 5; ++t)
                if ((p->mPosition - p->mTrail[t]).lengthSquared() > 0.1f)
                {
                    ++moving;
                    break;
                }
        }
        // A cloud blown along as a whole, not one torn apart at speed, is what the sound is for.
        if (fast <= n / 2 && moving > n / 2 && windy)
            return vacuum ? CB_Vacuum : CB_Wind;
        return CB_None;
    }

    Weather::CloudBlow Weather::updateCloudsInWind()
    {
        CloudBlow first = CB_None;
        for (int i = 0; i <= mCloudTracker.mHighestPool; ++i)
        {
            Cloud& cloud = mCloudTracker.mPools[static_cast<size_t>(i)];
            if (!cloud.mActive)
                continue;
            // A cloud still being burnt keeps its burnt particles until acid leaves it.
            if (!cloud.isBurning())
                _removeBurntCloudParticles(cloud);
            const CloudBlow blow = _applyWindForcesToCloud(cloud);
            // Only the first cloud with a result is reported, but the loop goes on because the
            // later clouds still need their push.
            if (first == CB_None)
                first = blow;
        }
        _applyWindForcesToCloudVudad();
        return first;
    }

    void Weather::createCloudRepulsionFields(const std::vector<InteractiveObject*>& spouts)
    {
        for (InteractiveObject* object : spouts)
        {
            // The cast gives null for null entries and for objects that are not spouts, so mixed
            // lists are fine.
            const Spout* spout = dynamic_cast<const Spout*>(object);
            if (spout && spout->mSpoutType == CLOUD_REPELLING_SPOUT && mWindSimulation)
                mWindSimulation->createCloudRepulsionField(object->getWorldPosition2D());
        }
    }

    // Uses the same push as for cloud particles, so the water is carried by the wind together with
    // its cloud. It has no part in the result that updateCloudsInWind returns.
    void Weather::_applyWindForcesToCloudVudad()
    {
        if (!mWindSimulation || !mSimulation)
            return;
        FluidParticleSet& water = mSimulation->getParticlesForFluid(FT_CloudWater);
        for (int i = 0; i <= water.mHighestIndex && i < water.mCapacity; ++i)
        {
            FluidParticle& p = water.at(i);
            p.mAcceleration += mWindSimulation->getWindVelocityAtPosition(p.mPosition) * p.mMass;
        }
    }

    void Weather::_removeBurntCloudParticles(Cloud& cloud)
    {
        for (FluidParticle* p : cloud.mParticles)
        {
            if (!p->mAlive || !p->mKilledByAcid)
                continue;
            // The water in the burnt particle's cell goes with it; removal edits the cell's list, so copy it.
            const std::vector<FluidParticle*> inCell =
                p->mGridCellIndex == FluidSimulation::NOT_IN_GRID
                    ? std::vector<FluidParticle*>()
                    : mSimulation->getParticleListForFluidCellIndex(p->mGridCellIndex);
            // The cell index had to be read and the list copied before this call. The checks below
            // then pass over whatever in the copy is already dead or awaiting deletion, so nothing
            // is removed twice.
            mSimulation->removeParticle(*p);
            for (FluidParticle* q : inCell)
                if (q->mAlive && q->mFluidType == FT_CloudWater && !q->mPendingDelete && !q->mKilledByAcid)
                    mSimulation->removeParticle(*q);
        }
    }

    void Weather::updateCloudVudadMagnet(Vector2 point, float radius)
    {
        if (!mSimulation)
            return;
        // Only the first particle in the cell is asked. An empty cell, or a first particle without
        // a pool, means no pull, even if a later particle belongs to a cloud.
        const std::vector<FluidParticle*>& inCell = mSimulation->getParticleListForFluidCell(
            mSimulation->getGrid().getCellForPos(point));
        if (!inCell.empty() && inCell.front()->mPool)
            static_cast<Cloud*>(inCell.front()->mPool)->magnetFluidsToPosition(point, radius);
    }

}
