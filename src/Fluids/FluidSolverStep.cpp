// The fixed step of the fluid solver. The passes work on rows gathered from the particles in neighbour-grid
// order (FluidStepData.h) and give the particles exactly what a walk over the particles themselves would: every
// sum is taken in the same order.

#include <Pondle/Fluids/FluidSimulation.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
                step.candidates[r] = StepCandidate{p->mPosition.x, p->mPosition.y, p->mFluidType, p->mId};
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
        const StepCandidate self = step.candidates[static_cast<size_t>(row)];
        FluidParticle& sp = *step.particle[static_cast<size_t>(row)];
        const FluidDescription& description = mFluids[static_cast<size_t>(c)].description;
        const float cutOff = FluidDescriptions[c].mSizeSquared;
        const float invSize = sp.mInvSize;
        const float svx = step.vx[static_cast<size_t>(row)];
        const float svy = step.vy[static_cast<size_t>(row)];
        int records = 0;
        bool stop = false;

        const NeighborEntry& neighbors = mNeighborCells[sp.mGridCellIndex];
        for (int n = 0; n < neighbors.count; ++n)
        {
            const uint32_t cell = neighbors.cells[n];
            const uint32_t end = step.cellStart[cell + 1];
            for (uint32_t j = step.cellStart[cell]; j < end; ++j)
            {
                const StepCandidate& u = step.candidates[j];
                if (u.type < c || (u.type == c && self.id >= u.id) || ignores(c, u.type))
                    continue;
                const bool densityPair = isDensityPair(c, u.type);
                if (!densityPair && stop)
                    continue;
                const float dx = u.x - self.x;
                const float dy = u.y - self.y;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= cutOff)
                    continue;
                if (mPairCount >= static_cast<uint32_t>(MAX_PAIRS))
                    return false;
                const float d = fastSqrt(d2);
                float nx = dx;
                float ny = dy;
                if (d > MIN_DIRECTION_LENGTH)
                {
                    nx = dx / d;
                    ny = dy / d;
                }
                if (densityPair)
                {
                    const float q = std::min(1.0f, std::max(0.0f, 1.0f - d * invSize));
                    const float q2 = q * q;
                    const float q3 = q2 * q;
                    step.density[static_cast<size_t>(row)] += q2;
                    step.nearDensity[static_cast<size_t>(row)] += q3;
                    step.density[j] += q2;
                    step.nearDensity[j] += q3;
                    mPairs[mPairCount++] = PackedPair{row, static_cast<int>(j), d, q, nx, ny};
                }
                if (!stop)
                {
                    CollisionBehavior* behavior = mBehaviorMatrix[c * FT_Count + u.type];
                    if (behavior)
                    {
                        const float limit = c == FT_Cloud && u.type == FT_Cloud ? sp.mSize : mCollisionDistance;
                        if (d < limit)
                        {
                            FluidParticle* other = step.particle[j];
                            behavior->mRecords.push_back(
                                FluidCollisionRecord{&sp, other, (sp.mPosition + other->mPosition) * 0.5f});
                            ++records;
                            stop = !recordsMany(c, u.type);
                        }
                    }
                }
                if (description.mSplashBubbles)
                {
                    const float uvx = step.vx[j];
                    const float uvy = step.vy[j];
                    const float selfSpeed2 = svx * svx + svy * svy;
                    const float otherSpeed2 = uvx * uvx + uvy * uvy;
                    if ((selfSpeed2 > description.mSplashSpeedSquared ||
                         otherSpeed2 > description.mSplashSpeedSquared) &&
                        svx * uvx + svy * uvy <= 0.0f &&
                        static_cast<float>(std::rand() % 10001) * 0.0001f <= description.mSplashChance)
                        _spawnSplashBubble(selfSpeed2 > otherSpeed2 ? sp : *step.particle[j], c);
                }
            }
        }
        if (c == FT_Cloud && records == 0)
        {
            CollisionBehavior* behavior = mBehaviorMatrix[FT_Cloud * FT_Count + FT_Cloud];
            if (behavior)
                behavior->mRecords.push_back(FluidCollisionRecord{&sp, &sp, sp.mPosition});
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
            const FluidDescription& description = mFluids[static_cast<size_t>(step.candidates[a].type)].description;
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
                             mFluids[static_cast<size_t>(step.candidates[a].type)].description.mViscosity * step.mass[a];
            const float kb = halfInvDt * pair.weight *
                             mFluids[static_cast<size_t>(step.candidates[b].type)].description.mViscosity * step.mass[b];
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
            step.candidates[r] = StepCandidate{p.mPosition.x, p.mPosition.y, p.mFluidType, p.mId};
            step.radius[r] = p.mSize;
            step.mass[r] = p.mMass;
        }
        for (uint32_t i = 0; i < mPairCount; ++i)
        {
            const PackedPair& pair = mPairs[i];
            StepCandidate& a = step.candidates[static_cast<size_t>(pair.a)];
            StepCandidate& b = step.candidates[static_cast<size_t>(pair.b)];
            if (a.type == FT_Cloud || b.type == FT_Cloud)
                continue;
            const float minD = (step.radius[static_cast<size_t>(pair.a)] + step.radius[static_cast<size_t>(pair.b)]) * 0.5f *
                               CONSTRAINT_DISTANCE_FACTOR;
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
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
            const float massA = step.mass[static_cast<size_t>(pair.a)];
            const float massB = step.mass[static_cast<size_t>(pair.b)];
            const float w = massB / (massA + massB);
            const float push = (minD - d) * CONSTRAINT_RESOLUTION_FACTOR;
            const float px = nx * push;
            const float py = ny * push;
            a.x -= px * w;
            a.y -= py * w;
            b.x += px * (1.0f - w);
            b.y += py * (1.0f - w);
        }
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
            step.particle[r]->mPosition = Vector2(step.candidates[r].x, step.candidates[r].y);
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
