/*
 * Fills a FluidSimulation with blocks of particles, keeps them inside a box, reduces their
 * positions to one hash, and steps the same simulation with a plain solver. PlainFluidStepper owns
 * no particles: it works on those of the simulation it is given and keeps only a list of pairs
 * between calls. An update() refreshes the cell lists, collects the pairs while summing densities,
 * turns them into accelerations and integrates. applyParticleConstraints() then goes over the same
 * pairs, so it needs an update() first. The pairs hold raw pointers, so the particles must stay
 * where they are in memory until the list is rebuilt.
 */
#pragma once

// Fluid scenes built in code for the solver's tests and benchmarks, and the solver step written the plainest
// way over the particles themselves: the floor the solver is timed against and the oracle its rows must match.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Pondle/Fluids/FluidSimulation.h>

namespace PondleTest
{
    /// A closed box of `width` x `height` world units centred on the origin, with 28 cells of 0.8 around it as
    /// the world gives its simulations.
    struct FluidBox
    {
        Kelvane::AABB level;
        Kelvane::AABB sim;
    };

    inline FluidBox fluidBox(float width, float height)
    {
        // The margin comes to 22.4 units: a 40 x 20 box has a level of -20..20 by -10..10 and a
        // simulation area of -42.4..42.4 by -32.4..32.4.
        const float margin = 28.0f * 0.8f;
        const Kelvane::Vector2 half(width * 0.5f, height * 0.5f);
        return FluidBox{Kelvane::AABB(-half, half),
                        Kelvane::AABB(-half - Kelvane::Vector2(margin, margin), half + Kelvane::Vector2(margin, margin))};
    }

    /// Columns of `count` particles of `type` at `spacing`, `perRow` to a row, rising from `bottomLeft`.
    inline void addBlock(Pondle::FluidSimulation& sim, int type, int count, int perRow, float spacing,
                         const Kelvane::Vector2& bottomLeft)
    {
        const float mass = sim.getDescription(type).mMass;
        // With perRow 3, particle 7 lands in column 7 % 3 = 1 and row 7 / 3 = 2. perRow must not
        // be 0 unless count is 0, which adds nothing.
        for (int i = 0; i < count; ++i)
            sim.addParticle(type, mass,
                            bottomLeft + Kelvane::Vector2(static_cast<float>(i % perRow) * spacing,
                                                          static_cast<float>(i / perRow) * spacing),
                            0.0f);
    }

    /// Keeps every live particle inside the box: the simplest stand-in for terrain, the same for every stepper.
    inline void clampToBox(Pondle::FluidSimulation& sim, const Kelvane::AABB& box)
    {
        for (int t = 0; t < PondleConstants::FT_Count; ++t)
        {
            Pondle::FluidParticleSet& set = sim.getParticlesForFluid(t);
            // Slots may hold dead particles, hence the mAlive test below; the mCount test skips an
            // empty set whatever mHighestIndex says.
            for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
            {
                Pondle::FluidParticle& p = set.at(i);
                if (!p.mAlive)
                    continue;
                // Only the position changes: a particle pressed against a wall keeps its velocity
                // into it.
                p.mPosition.x = p.mPosition.x < box.min.x ? box.min.x : p.mPosition.x > box.max.x ? box.max.x : p.mPosition.x;
                p.mPosition.y = p.mPosition.y < box.min.y ? box.min.y : p.mPosition.y > box.max.y ? box.max.y : p.mPosition.y;
            }
        }
    }

    /// FNV-1a over the bit patterns of every live particle's position, in fluid and slot order.
    inline uint64_t positionHash(Pondle::FluidSimulation& sim)
    {
        uint64_t hash = 1469598103934665603ull;
        for (int t = 0; t < PondleConstants::FT_Count; ++t)
        {
            Pondle::FluidParticleSet& set = sim.getParticlesForFluid(t);
            for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
            {
                const Pondle::FluidParticle& p = set.at(i);
                if (!p.mAlive)
                    continue;
                // The raw bits are hashed, not rounded values, so a difference in the last bit of
                // one coordinate changes the input, and 0.0 and -0.0 count as different.
                uint32_t bits[2];
                std::memcpy(&bits[0], &p.mPosition.x, 4);
                std::memcpy(&bits[1], &p.mPosition.y, 4);
                for (uint32_t word : bits)
                    for (int b = 0; b < 4; ++b)
                    {
                        // Shifting takes the low byte first whatever the byte order of the
                        // machine.
                        hash ^= (word >> (8 * b)) & 0xFFu;
                        hash *= 1099511628211ull;
                    }
            }
        }
        return hash;
    }

    /// The solver's step over the particles and their cell lists directly, pair by pair through pointers, for
    /// scenes without reaction behaviours, holds or orphans (splash bubbles, which move nothing, are left out).
    class PlainFluidStepper
    {
    public:
        // Reserves as many pairs as densityPass() will ever store, so the list doesn't reallocate
        // while a step is timed.
        explicit PlainFluidStepper(Pondle::FluidSimulation& sim) : mSim(sim) { mPairs.reserve(20000); }

        // The order matters: densityPass() finds neighbours through the cell lists, and forces()
        // needs finished densities, since a pair's pressure reads sums over all neighbours of both
        // particles. dt must not be 0, as forces() divides by it.
        void update(float dt)
        {
            updateGrid();
            densityPass();
            forces(dt);
            integrate(dt);
        }

        // Pushes overlapping pairs apart by moving positions directly. Distances are measured
        // afresh, because integrate() has run since the pairs were stored. Each push is seen by
        // the pairs after it, so the result depends on the order of the list.
        void applyParticleConstraints()
        {
            for (const Pondle::FluidPair& pair : mPairs)
            {
                Pondle::FluidParticle& a = *pair.a;
                Pondle::FluidParticle& b = *pair.b;
                if (a.mFluidType == PondleConstants::FT_Cloud || b.mFluidType == PondleConstants::FT_Cloud)
                    continue;
                const float minD = (a.mSize + b.mSize) * 0.5f * 0.5f;
                const Kelvane::Vector2 delta = b.mPosition - a.mPosition;
                const float d2 = delta.lengthSquared();
                // Non-negative floats sort like their bit patterns, so this asks for d2 to be more
                // than 10 representable steps below the square of minD; pairs that barely touch
                // are left alone.
                if (!(bits(d2) + 10 < bits(minD * minD)))
                    continue;
                const float d = fastRoot(d2);
                // For coincident particles delta is zero and stays zero here, so they get no push
                // rather than a division by almost nothing.
                const Kelvane::Vector2 n = d > 1e-8f ? delta / d : delta;
                // Each particle moves by the other's share of the mass. With masses 1 and 3, w is
                // 0.75; an overlap of 0.1 gives a push of 0.03, of which a takes 0.0225 and b
                // 0.0075.
                const float w = b.mMass / (a.mMass + b.mMass);
                const Kelvane::Vector2 push = n * ((minD - d) * 0.3f);
                a.mPosition -= push * w;
                b.mPosition += push * (1.0f - w);
            }
        }

        int pairCount() const { return static_cast<int>(mPairs.size()); }

    private:
        static int32_t bits(float v)
        {
            int32_t b;
            std::memcpy(&b, &v, 4);
            return b;
        }

        // Approximates the square root by halving the exponent and mantissa bits around those of
        // 1.0. 4 gives exactly 2, but 2 gives 1.5, and 0 gives a tiny positive number. An exact
        // root here would change every distance, weight and push derived from it.
        static float fastRoot(float v)
        {
            const int32_t b = ((bits(v) - 0x3F800000) >> 1) + 0x3F800000;
            float r;
            std::memcpy(&r, &b, 4);
            return r;
        }

        void updateGrid()
        {
            const Pondle::Grid& grid = mSim.getGrid();
            for (int t = 0; t < PondleConstants::FT_Count; ++t)
            {
                Pondle::FluidParticleSet& set = mSim.getParticlesForFluid(t);
                for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
                {
                    Pondle::FluidParticle& p = set.at(i);
                    if (!p.mAlive)
                        continue;
                    const uint32_t index = static_cast<uint32_t>(grid.indexOf(grid.getCellForPos(p.mPosition)));
                    if (index == p.mGridCellIndex)
                        continue;
                    // A particle that was never in the grid has no old list to leave.
                    if (p.mGridCellIndex != Pondle::FluidSimulation::NOT_IN_GRID)
                    {
                        std::vector<Pondle::FluidParticle*>& old = mSim.getParticleListForFluidCellIndex(p.mGridCellIndex);
                        for (size_t k = 0; k < old.size(); ++k)
                            if (old[k] == &p)
                            {
                                // erase() keeps the others in order, which swapping with the last
                                // would not. List order decides pair order, and with it the
                                // rounding of the sums.
                                old.erase(old.begin() + static_cast<long>(k));
                                break;
                            }
                    }
                    p.mGridCellIndex = index;
                    mSim.getParticleListForFluidCellIndex(index).push_back(&p);
                }
            }
        }

        void densityPass()
        {
            using namespace PondleConstants;
            for (int t = 0; t < FT_Count; ++t)
            {
                Pondle::FluidParticleSet& set = mSim.getParticlesForFluid(t);
                for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
                {
                    // All slots are cleared before any pair is visited, because a pair also adds
                    // to its second particle, which may belong to a fluid whose turn comes later.
                    set.at(i).mDensity = 0.0f;
                    set.at(i).mNearDensity = 0.0f;
                }
            }
            mPairs.clear();
            const Kelvane::Vector2 g(mSim.mGravityDirection.x * mSim.mGravity.x,
                                     mSim.mGravityDirection.y * mSim.mGravity.y);
            for (int c = 0; c < FT_Count; ++c)
            {
                Pondle::FluidParticleSet& set = mSim.getParticlesForFluid(c);
                const PondleConstants::FluidDescription& desc = mSim.getDescription(c);
                for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
                {
                    Pondle::FluidParticle& s = set.at(i);
                    if (!s.mAlive || s.mPendingDelete)
                        continue;
                    // Gravity is added here, once per particle, before its neighbours are
                    // searched.
                    s.mAcceleration -= g * s.mMass * desc.mGravityScale;
                    const Pondle::FluidSimulation::NeighborEntry& cells =
                        mSim.getNeighborListForFluidCellIndex(s.mGridCellIndex);
                    for (int n = 0; n < cells.count; ++n)
                        for (Pondle::FluidParticle* u : mSim.getParticleListForFluidCellIndex(cells.cells[n]))
                        {
                            // Takes each pair once, from the lower fluid type or, within a fluid,
                            // the lower id: ids 3 and 8 meet when s is 3 and are skipped when s is
                            // 8. It also keeps a particle from pairing with itself.
                            if (u->mFluidType < c || (u->mFluidType == c && s.mId >= u->mId))
                                continue;
                            if ((c == FT_Steam || c == FT_CloudWater) && u->mFluidType == FT_Water)
                                continue;
                            // The range test relies on the numeric order of the fluid types;
                            // renumbering them changes which fluids press on each other.
                            const bool densityPair =
                                !(u->mFluidType == FT_Cloud && c >= FT_CloudWater && c <= FT_AcidWater) &&
                                !(c == FT_CloudWater && u->mFluidType == FT_AcidWater);
                            const Kelvane::Vector2 delta = u->mPosition - s.mPosition;
                            const float d2 = delta.lengthSquared();
                            // The reach is that of s's fluid, the lower type, even when u belongs
                            // to another. d2 is compared directly, so no root is taken for
                            // particles out of range.
                            if (d2 >= FluidDescriptions[c].mSizeSquared)
                                continue;
                            // This ends the whole pass, not just this particle's search: particles
                            // not yet reached get neither pairs nor gravity in this step.
                            if (mPairs.size() >= 20000)
                                return;
                            if (!densityPair)
                                continue; // no behaviours: nothing else to do with this neighbour
                            const float d = fastRoot(d2);
                            const Kelvane::Vector2 dir = d > 1e-8f ? delta / d : delta;
                            // Weight falls from 1 at contact to 0 at the edge of the reach. With
                            // mInvSize 1.25 and d 0.2, q is 0.75, adding 0.5625 to the density and
                            // about 0.42 to the near density. fastRoot() can overshoot, so q may
                            // dip below 0 near the edge without the clamp.
                            float q = 1.0f - d * s.mInvSize;
                            q = q < 0.0f ? 0.0f : q > 1.0f ? 1.0f : q;
                            s.mDensity += q * q;
                            s.mNearDensity += q * q * q;
                            u->mDensity += q * q;
                            u->mNearDensity += q * q * q;
                            // Stiffness and rest density come from s's fluid for both sides; dir
                            // points from s to u.
                            mPairs.push_back(Pondle::FluidPair{&s, u, desc.mStiffness, desc.mNearStiffness,
                                                               desc.mRestDensity, d, q, dir});
                        }
                }
            }
        }

        void forces(float dt)
        {
            for (const Pondle::FluidPair& p : mPairs)
            {
                // Below rest density the first term turns negative and draws the pair together.
                // Densities 3 and 4 with rest 5, stiffness 10 and weight 0.5 give -15; near
                // densities of 1 each with near stiffness 20 add 10, so the pressure is -5 and
                // each side is pulled by 2.5.
                const float pressure =
                    p.mStiffness * (p.a->mDensity + p.b->mDensity - 2.0f * p.mRestDensity) * p.mWeight +
                    p.mNearStiffness * (p.a->mNearDensity + p.b->mNearDensity) * (p.mWeight * p.mWeight);
                p.a->mAcceleration -= p.mDirection * (pressure * 0.5f);
                p.b->mAcceleration += p.mDirection * (pressure * 0.5f);
                // Viscosity acts only on particles moving broadly the same way; opposed,
                // perpendicular or resting ones skip it.
                if (!(p.a->mVelocity.dot(p.b->mVelocity) > 0.0f))
                    continue;
                // Each side is drawn toward the mean with its own fluid's viscosity. Velocities
                // aren't written here, so every pair sees those from the start of the step.
                const Kelvane::Vector2 mean = (p.a->mVelocity + p.b->mVelocity) * 0.5f;
                p.a->mAcceleration += (mean - p.a->mVelocity) * (0.5f / dt * p.mWeight *
                                                                 mSim.getDescription(p.a->mFluidType).mViscosity *
                                                                 p.a->mMass);
                p.b->mAcceleration += (mean - p.b->mVelocity) * (0.5f / dt * p.mWeight *
                                                                 mSim.getDescription(p.b->mFluidType).mViscosity *
                                                                 p.b->mMass);
            }
        }

        void integrate(float dt)
        {
            for (int t = 0; t < PondleConstants::FT_Count; ++t)
            {
                Pondle::FluidParticleSet& set = mSim.getParticlesForFluid(t);
                if (set.mCount == 0)
                    continue;
                set.updateParticles(dt);
                if (t == PondleConstants::FT_Cloud)
                    continue;
                const PondleConstants::FluidDescription& desc = mSim.getDescription(t);
                for (int i = 0; i <= set.mHighestIndex; ++i)
                {
                    Pondle::FluidParticle& p = set.at(i);
                    // Uses the densities of this step's densityPass(). The sine eases both ends: x
                    // = 0.25 gives about 0.15 and x = 0.5 gives 0.5.
                    const float x = (p.mDensity - mSim.mDensityForMinScale) /
                                    (mSim.mDensityForMaxScale - mSim.mDensityForMinScale);
                    const float e = x <= 0.0f ? 0.0f
                                    : x >= 1.0f ? 1.0f
                                                : 0.5f + 0.5f * std::sin(3.14159265358979f * x - 0.5f * 3.14159265358979f);
                    const float target = desc.mScaleMin + (desc.mScaleMax - desc.mScaleMin) * e;
                    // Covers a fifth of the gap per step, whatever dt is: from 1 toward 2 it goes
                    // 1.2, then 1.36.
                    p.scale().x += (target - p.scale().x) * 0.2f;
                    p.scale().y += (target - p.scale().y) * 0.2f;
                }
            }
        }

        Pondle::FluidSimulation& mSim;
        // Rebuilt by densityPass(), then read by forces() and applyParticleConstraints().
        std::vector<Pondle::FluidPair> mPairs;
    };
}
