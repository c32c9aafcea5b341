// The fixed step of the fluid solver. The passes work on rows gathered from the particles in neighbour-grid
// order (FluidStepData.h) and give the particles exactly what a walk over the particles themselves would: every
// sum is taken in the same order.

#include <Pondle/Fluids/FluidSimulation.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/MathConstants.h>
#include <Pondle/Fluids/FluidStepData.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        constexpr float MIN_DIRECTION_LENGTH = 1e-8f;

        // For each 4-bit mask of a group's rows, the lanes whose bit is set (in order, then padding) and their
        // count: the rows within reach are appended without a branch.
        const uint8_t LANES_OF_MASK[16][5] = {
            {0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {2, 0, 0, 0, 1}, {0, 2, 0, 0, 2},
            {1, 2, 0, 0, 2}, {0, 1, 2, 0, 3}, {3, 0, 0, 0, 1}, {0, 3, 0, 0, 2}, {1, 3, 0, 0, 2}, {0, 1, 3, 0, 3},
            {2, 3, 0, 0, 2}, {0, 2, 3, 0, 3}, {1, 2, 3, 0, 3}, {0, 1, 2, 3, 4},
        };

        // Steam and cloud water never meet water.
        bool ignores(int scanned, int other)
        {
            return (scanned == FT_Steam || scanned == FT_CloudWater) && other == FT_Water;
        }

        // Whether the pair adds to both densities; the liquids only touch clouds, and cloud water acid.
        bool isDensityPair(int scanned, int other)
        {
            if (other == FT_Cloud && (scanned == FT_CloudWater || scanned == FT_Water || scanned == FT_AcidWater))
                return false;
            return !(scanned == FT_CloudWater && other == FT_AcidWater);
        }

        // Kinds of contact that keep recording after their first; every other kind records once per particle.
        bool recordsMany(int scanned, int other)
        {
            return (scanned == FT_CloudWater && other == FT_AcidWater) || (scanned == FT_Cloud && other == FT_Cloud);
        }
    }

    void FluidSimulation::update(float dt)
    {
        _updateGrid();
        _gatherStepParticles();
        _densityPass();
        _applyPressureAndViscosity(dt);
        _writeBackStep();
        _removeOrphans(dt);
        _runCollisionBehaviors();
        _integrate(dt);
    }

    void FluidSimulation::_updateGrid()
    {
        const int columns = mGrid->getColumns();
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            if (set.mCount == 0)
                continue;
            for (int i = 0; i <= set.mHighestIndex; ++i)
            {
                FluidParticle& p = set.at(i);
                if (!p.mAlive)
                    continue;
                const GridCell cell = mGrid->getCellForPos(p.mPosition);
                const uint32_t index = static_cast<uint32_t>(cell.y * columns + cell.x);
                if (index == p.mGridCellIndex)
                    continue;
                _removeFromCell(p);
                p.mGridCellIndex = index;
                (*mCellParticles)[static_cast<int>(index)].push_back(&p);
            }
        }
    }

    void FluidSimulation::_gatherStepParticles()
    {
        StepParticles& step = *mStep;
        int row = 0;
        for (int cell = 0; cell < mCellParticles->getCount(); ++cell)
        {
            step.cellStart[static_cast<size_t>(cell)] = static_cast<uint32_t>(row);
            for (FluidParticle* p : (*mCellParticles)[cell])
            {
                const size_t r = static_cast<size_t>(row++);
                step.px[r] = p->mPosition.x;
                step.py[r] = p->mPosition.y;
                step.key[r] = scanKey(*p);
                step.vx[r] = p->mVelocity.x;
                step.vy[r] = p->mVelocity.y;
                step.fx[r] = p->mAcceleration.x;
                step.fy[r] = p->mAcceleration.y;
                step.mass[r] = p->mMass;
                step.density[r] = 0.0f;
                step.nearDensity[r] = 0.0f;
                step.particle[r] = p;
                step.rowOfSlot[p->mFluidType][static_cast<size_t>(p->mId)] = static_cast<int>(r);
            }
        }
        step.cellStart[static_cast<size_t>(mCellParticles->getCount())] = static_cast<uint32_t>(row);
        step.count = row;
    }

    void FluidSimulation::_densityPass()
    {
        mPairCount = 0;
        const Vector2 gravity(mGravityDirection.x * mGravity.x, mGravityDirection.y * mGravity.y);
        for (int c = 0; c < FT_Count; ++c)
        {
            FluidParticleSet& set = mFluids[static_cast<size_t>(c)].mParticles;
            if (set.mCount == 0)
                continue;
            const float gravityScale = mFluids[static_cast<size_t>(c)].description.mGravityScale;
            for (int s = 0; s <= set.mHighestIndex; ++s)
            {
                const FluidParticle& p = set.at(s);
                if (!p.mAlive || p.mPendingDelete)
                    continue;
                const size_t row = static_cast<size_t>(mStep->rowOfSlot[c][static_cast<size_t>(s)]);
                mStep->fx[row] -= gravity.x * p.mMass * gravityScale;
                mStep->fy[row] -= gravity.y * p.mMass * gravityScale;
                if (!_scanNeighbors(c, static_cast<int>(row)))
                    return; // the pair cap ends the whole pass
            }
        }
    }

    bool FluidSimulation::_scanNeighbors(int c, int row)
    {
        StepParticles& step = *mStep;
        const size_t self = static_cast<size_t>(row);
        const float sx = step.px[self];
        const float sy = step.py[self];
        const int selfKey = step.key[self];
        const float cutOff = FluidDescriptions[c].mSizeSquared;
        // A margin well above the rounding of the gaps: a cell is passed over only when no row in it can pass the
        // cut-off test.
        const float reach = cutOff * 1.001f + 0.001f;
        int records = 0;
        bool stop = false;

        const uint32_t ownCell = step.particle[self]->mGridCellIndex;
        const NeighborEntry& neighbors = mNeighborCells[ownCell];
        const CellGaps gaps = _cellGaps(ownCell, sx, sy);
        // First the rows within reach, in scan order, gathered without a branch per group; then each is visited.
        uint32_t* hits = step.hitRows.data();
        uint32_t hitCount = 0;
        for (int n = 0; n < neighbors.count; ++n)
        {
            // Cells whose every point lies beyond the cut-off are passed over. Border cells also hold the
            // particles clamped in from outside the grid, which lie beyond their cell, so they are always read.
            if (!neighbors.touchesBorder)
            {
                const int dc = neighbors.columnOffset[n];
                const int dr = neighbors.rowOffset[n];
                const float gx = dc < 0 ? gaps.left : dc > 0 ? gaps.right : 0.0f;
                const float gy = dr < 0 ? gaps.up : dr > 0 ? gaps.down : 0.0f;
                if (gx >= 0.0f && gy >= 0.0f && gx * gx + gy * gy > reach)
                    continue;
            }
            const uint32_t cell = neighbors.cells[n];
            const uint32_t end = step.cellStart[cell + 1];
            for (uint32_t j = step.cellStart[cell]; j < end; j += StepParticles::SCAN_WIDTH)
            {
                unsigned mask = _scanGroup(j, sx, sy, selfKey, cutOff);
                if (end - j < StepParticles::SCAN_WIDTH)
                    mask &= (1u << (end - j)) - 1u;
                const uint8_t* lanes = LANES_OF_MASK[mask];
                hits[hitCount] = j + lanes[0];
                hits[hitCount + 1] = j + lanes[1];
                hits[hitCount + 2] = j + lanes[2];
                hits[hitCount + 3] = j + lanes[3];
                hitCount += static_cast<uint32_t>(lanes[4]);
            }
        }
        _measureHits(self, step.particle[self]->mInvSize, hitCount);
        for (uint32_t h = 0; h < hitCount; ++h)
            if (!_visitNeighbor(c, self, h, records, stop))
                return false;
        if (c == FT_Cloud && records == 0)
        {
            CollisionBehavior* behavior = mBehaviorMatrix[FT_Cloud * FT_Count + FT_Cloud];
            FluidParticle& sp = *step.particle[self];
            if (behavior)
                behavior->mRecords.push_back(FluidCollisionRecord{&sp, &sp, sp.mPosition});
        }
        return true;
    }

    unsigned FluidSimulation::_scanGroup(uint32_t first, float sx, float sy, int selfKey, float cutOff) const
    {
        const StepParticles& step = *mStep;
#if defined(__SSE2__)
        // Four rows at a time with the same single-precision operations as the scalar form.
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&step.px[first]), _mm_set1_ps(sx));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&step.py[first]), _mm_set1_ps(sy));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 near = _mm_cmplt_ps(d2, _mm_set1_ps(cutOff));
        const __m128i later = _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&step.key[first])),
                                              _mm_set1_epi32(selfKey));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(near, _mm_castsi128_ps(later))));
#else
        unsigned hits = 0;
        for (unsigned lane = 0; lane < StepParticles::SCAN_WIDTH; ++lane)
        {
            const float dx = step.px[first + lane] - sx;
            const float dy = step.py[first + lane] - sy;
            if (dx * dx + dy * dy < cutOff && step.key[first + lane] > selfKey)
                hits |= 1u << lane;
        }
        return hits;
#endif
    }

    FluidSimulation::CellGaps FluidSimulation::_cellGaps(uint32_t cell, float x, float y) const
    {
        const int columns = mGrid->getColumns();
        const int cx = static_cast<int>(cell) % columns;
        const int cy = static_cast<int>(cell) / columns;
        const float left = mGrid->getOrigin().x + static_cast<float>(cx) * mGrid->getCellWidth();
        const float top = mGrid->getOrigin().y + static_cast<float>(cy) * mGrid->getCellHeight();
        // Rows run downward: the row above lies at greater y.
        return CellGaps{x - left, left + mGrid->getCellWidth() - x, top - y, y - (top + mGrid->getCellHeight())};
    }

    void FluidSimulation::_measureHits(size_t self, float invSize, uint32_t count)
    {
        StepParticles& step = *mStep;
        const uint32_t* hits = step.hitRows.data();
        const float sx = step.px[self];
        const float sy = step.py[self];
#if defined(__SSE2__)
        // The same single-precision operations as the scalar form below, four hits at a time; the lanes past
        // the last hit read valid rows and are never used.
        const __m128 selfX = _mm_set1_ps(sx);
        const __m128 selfY = _mm_set1_ps(sy);
        const __m128i one = _mm_set1_epi32(0x3F800000);
        const __m128 minLength = _mm_set1_ps(MIN_DIRECTION_LENGTH);
        const __m128 inv = _mm_set1_ps(invSize);
        for (uint32_t h = 0; h < count; h += 4)
        {
            const __m128 dx = _mm_sub_ps(_mm_setr_ps(step.px[hits[h]], step.px[hits[h + 1]], step.px[hits[h + 2]],
                                                     step.px[hits[h + 3]]),
                                         selfX);
            const __m128 dy = _mm_sub_ps(_mm_setr_ps(step.py[hits[h]], step.py[hits[h + 1]], step.py[hits[h + 2]],
                                                     step.py[hits[h + 3]]),
                                         selfY);
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            const __m128 d = _mm_castsi128_ps(
                _mm_add_epi32(_mm_srai_epi32(_mm_sub_epi32(_mm_castps_si128(d2), one), 1), one));
            const __m128 far = _mm_cmpgt_ps(d, minLength);
            const __m128 nx = _mm_or_ps(_mm_and_ps(far, _mm_div_ps(dx, d)), _mm_andnot_ps(far, dx));
            const __m128 ny = _mm_or_ps(_mm_and_ps(far, _mm_div_ps(dy, d)), _mm_andnot_ps(far, dy));
            const __m128 q = _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(d, inv)), _mm_setzero_ps()),
                                        _mm_set1_ps(1.0f));
            _mm_storeu_ps(&step.hitDistance[h], d);
            _mm_storeu_ps(&step.hitNx[h], nx);
            _mm_storeu_ps(&step.hitNy[h], ny);
            _mm_storeu_ps(&step.hitWeight[h], q);
        }
#else
        for (uint32_t h = 0; h < count; ++h)
        {
            const float dx = step.px[hits[h]] - sx;
            const float dy = step.py[hits[h]] - sy;
            const float d = fastSqrt(dx * dx + dy * dy);
            const bool far = d > MIN_DIRECTION_LENGTH;
            step.hitDistance[h] = d;
            step.hitNx[h] = far ? dx / d : dx;
            step.hitNy[h] = far ? dy / d : dy;
            step.hitWeight[h] = std::min(1.0f, std::max(0.0f, 1.0f - d * invSize));
        }
#endif
    }

    bool FluidSimulation::_visitNeighbor(int c, size_t self, uint32_t hit, int& records, bool& stop)
    {
        StepParticles& step = *mStep;
        const size_t j = step.hitRows[hit];
        const int otherType = typeOfKey(step.key[j]);
        if (ignores(c, otherType))
            return true;
        const bool densityPair = isDensityPair(c, otherType);
        if (!densityPair && stop)
            return true;
        if (mPairCount >= static_cast<uint32_t>(MAX_PAIRS))
            return false;
        const float d = step.hitDistance[hit];
        const float nx = step.hitNx[hit];
        const float ny = step.hitNy[hit];
        FluidParticle& sp = *step.particle[self];
        if (densityPair)
        {
            const float q = step.hitWeight[hit];
            const float q2 = q * q;
            const float q3 = q2 * q;
            step.density[self] += q2;
            step.nearDensity[self] += q3;
            step.density[j] += q2;
            step.nearDensity[j] += q3;
            mPairs[mPairCount++] = PackedPair{static_cast<int>(self), static_cast<int>(j), d, q, nx, ny};
        }
        if (!stop)
        {
            CollisionBehavior* behavior = mBehaviorMatrix[c * FT_Count + otherType];
            if (behavior)
            {
                const float limit = c == FT_Cloud && otherType == FT_Cloud ? sp.mSize : mCollisionDistance;
                if (d < limit)
                {
                    FluidParticle* other = step.particle[j];
                    behavior->mRecords.push_back(
                        FluidCollisionRecord{&sp, other, (sp.mPosition + other->mPosition) * 0.5f});
                    ++records;
                    stop = !recordsMany(c, otherType);
                }
            }
        }
        const FluidDescription& description = mFluids[static_cast<size_t>(c)].description;
        if (description.mSplashBubbles)
        {
            const float svx = step.vx[self];
            const float svy = step.vy[self];
            const float uvx = step.vx[j];
            const float uvy = step.vy[j];
            const float selfSpeed2 = svx * svx + svy * svy;
            const float otherSpeed2 = uvx * uvx + uvy * uvy;
            if ((selfSpeed2 > description.mSplashSpeedSquared || otherSpeed2 > description.mSplashSpeedSquared) &&
                svx * uvx + svy * uvy <= 0.0f &&
                static_cast<float>(std::rand() % 10001) * 0.0001f <= description.mSplashChance)
                _spawnSplashBubble(selfSpeed2 > otherSpeed2 ? sp : *step.particle[j], c);
        }
        return true;
    }

    void FluidSimulation::_applyPressureAndViscosity(float dt)
    {
        StepParticles& step = *mStep;
        for (uint32_t i = 0; i < mPairCount; ++i)
        {
            const PackedPair& pair = mPairs[i];
            const size_t a = static_cast<size_t>(pair.a);
            const size_t b = static_cast<size_t>(pair.b);
            const FluidDescription& description = mFluids[static_cast<size_t>(typeOfKey(step.key[a]))].description;
            const float pressure =
                description.mStiffness * (step.density[a] + step.density[b] - 2.0f * description.mRestDensity) *
                    pair.weight +
                description.mNearStiffness * (step.nearDensity[a] + step.nearDensity[b]) * (pair.weight * pair.weight);
            const float half = pressure * 0.5f;
            step.fx[a] -= pair.nx * half;
            step.fy[a] -= pair.ny * half;
            step.fx[b] += pair.nx * half;
            step.fy[b] += pair.ny * half;
        }

        const float halfInvDt = 0.5f / dt;
        for (uint32_t i = 0; i < mPairCount; ++i)
        {
            const PackedPair& pair = mPairs[i];
            const size_t a = static_cast<size_t>(pair.a);
            const size_t b = static_cast<size_t>(pair.b);
            if (!(step.vx[a] * step.vx[b] + step.vy[a] * step.vy[b] > 0.0f))
                continue;
            const float mx = (step.vx[a] + step.vx[b]) * 0.5f;
            const float my = (step.vy[a] + step.vy[b]) * 0.5f;
            const float ka = halfInvDt * pair.weight *
                             mFluids[static_cast<size_t>(typeOfKey(step.key[a]))].description.mViscosity * step.mass[a];
            const float kb = halfInvDt * pair.weight *
                             mFluids[static_cast<size_t>(typeOfKey(step.key[b]))].description.mViscosity * step.mass[b];
            step.fx[a] += (mx - step.vx[a]) * ka;
            step.fy[a] += (my - step.vy[a]) * ka;
            step.fx[b] += (mx - step.vx[b]) * kb;
            step.fy[b] += (my - step.vy[b]) * kb;
        }
    }

    void FluidSimulation::_writeBackStep()
    {
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            if (set.mCount == 0)
                continue;
            for (int i = 0; i <= set.mHighestIndex; ++i)
            {
                set.at(i).mDensity = 0.0f;
                set.at(i).mNearDensity = 0.0f;
            }
        }
        const StepParticles& step = *mStep;
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
        {
            FluidParticle& p = *step.particle[r];
            p.mDensity = step.density[r];
            p.mNearDensity = step.nearDensity[r];
            p.mAcceleration = Vector2(step.fx[r], step.fy[r]);
        }
    }

    void FluidSimulation::_removeOrphans(float dt)
    {
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            const FluidDescription& description = fluid.description;
            if (set.mCount == 0 || !(description.mOrphanDensity <= 999.0f))
                continue;
            const int highest = set.mHighestIndex;
            for (int i = 0; i <= highest; ++i)
            {
                FluidParticle& p = set.at(i);
                if (!p.mAlive)
                    continue;
                if (p.mDensity > description.mOrphanDensity ||
                    p.mVelocity.lengthSquared() > description.mOrphanSpeedSquared)
                    p.mLifetime = 0.0f;
                else
                    p.mLifetime += dt;
                if (p.mLifetime >= description.mOrphanTime)
                    removeParticle(p);
            }
        }
    }

    void FluidSimulation::_runCollisionBehaviors()
    {
        for (CollisionBehavior* behavior : mCollisionBehaviors)
        {
            if (behavior->mRecords.empty())
                continue;
            if (behavior->mCallback)
                behavior->mCallback->invoke(behavior);
            behavior->mRecords.clear();
        }
    }

    void FluidSimulation::_integrate(float dt)
    {
        const float densityRange = mDensityForMaxScale - mDensityForMinScale;
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            if (set.mCount == 0)
                continue;
            set.updateParticles(dt);
            if (fluid.description.mType == FT_Cloud)
                continue; // clouds keep their scale
            const float scaleMin = fluid.description.mScaleMin;
            const float scaleSpan = fluid.description.mScaleMax - scaleMin;
            for (int i = 0; i <= set.mHighestIndex; ++i)
            {
                FluidParticle& p = set.at(i);
                const float t = (p.mDensity - mDensityForMinScale) / densityRange;
                const float ease = t <= 0.0f   ? 0.0f
                                   : t >= 1.0f ? 1.0f
                                               : 0.5f + 0.5f * std::sin(Kelvane::MathConstants::PI * t - Kelvane::MathConstants::HALF_PI);
                const float target = scaleMin + scaleSpan * ease;
                p.scale().x += (target - p.scale().x) * 0.2f;
                p.scale().y += (target - p.scale().y) * 0.2f;
            }
        }
        _applyHolds();
    }

    void FluidSimulation::_applyHolds()
    {
        for (HoldEntry& hold : mHoldList)
        {
            FluidParticle& p = *hold.particle;
            p.mPreviousPosition = p.mPosition + (p.mPreviousPosition - p.mPosition) * hold.factor;
            --hold.steps;
        }
        mHoldList.erase(std::remove_if(mHoldList.begin(), mHoldList.end(),
                                       [](const HoldEntry& hold) { return hold.steps <= 0; }),
                        mHoldList.end());
    }

    void FluidSimulation::applyParticleConstraints()
    {
        StepParticles& step = *mStep;
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
        {
            const FluidParticle& p = *step.particle[r];
            step.px[r] = p.mPosition.x;
            step.py[r] = p.mPosition.y;
            step.radius[r] = p.mSize;
            step.mass[r] = p.mMass;
        }
        for (uint32_t i = 0; i < mPairCount; ++i)
        {
            const PackedPair& pair = mPairs[i];
            const size_t a = static_cast<size_t>(pair.a);
            const size_t b = static_cast<size_t>(pair.b);
            if (typeOfKey(step.key[a]) == FT_Cloud || typeOfKey(step.key[b]) == FT_Cloud)
                continue;
            const float minD = (step.radius[a] + step.radius[b]) * 0.5f * CONSTRAINT_DISTANCE_FACTOR;
            const float dx = step.px[b] - step.px[a];
            const float dy = step.py[b] - step.py[a];
            const float d2 = dx * dx + dy * dy;
            // Only overlaps deeper than ten units in the last place, so touching pairs do not jitter.
            if (!(floatBits(d2) + 10 < floatBits(minD * minD)))
                continue;
            const float d = fastSqrt(d2);
            float nx = dx;
            float ny = dy;
            if (d > MIN_DIRECTION_LENGTH)
            {
                nx = dx / d;
                ny = dy / d;
            }
            const float w = step.mass[b] / (step.mass[a] + step.mass[b]);
            const float push = (minD - d) * CONSTRAINT_RESOLUTION_FACTOR;
            const float pushX = nx * push;
            const float pushY = ny * push;
            step.px[a] -= pushX * w;
            step.py[a] -= pushY * w;
            step.px[b] += pushX * (1.0f - w);
            step.py[b] += pushY * (1.0f - w);
        }
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
            step.particle[r]->mPosition = Vector2(step.px[r], step.py[r]);
    }

    FluidPair FluidSimulation::getPair(int i) const
    {
        const PackedPair& pair = mPairs[static_cast<size_t>(i)];
        FluidParticle* a = mStep->particle[static_cast<size_t>(pair.a)];
        const FluidDescription& description = mFluids[static_cast<size_t>(a->mFluidType)].description;
        return FluidPair{a,
                         mStep->particle[static_cast<size_t>(pair.b)],
                         description.mStiffness,
                         description.mNearStiffness,
                         description.mRestDensity,
                         pair.distance,
                         pair.weight,
                         Vector2(pair.nx, pair.ny)};
    }
}
