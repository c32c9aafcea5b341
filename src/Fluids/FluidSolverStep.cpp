// The fixed step of the fluid solver. The passes work on rows gathered from the particles in neighbour-grid
// order (FluidStepData.h) and give the particles exactly what a walk over the particles themselves would: every
// sum is taken in the same order.

#include <Pondle/Fluids/FluidSimulation.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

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

        // fastSqrt of each lane, on the bits in the vector unit.
        __m128 fastSqrt4(__m128 value)
        {
            const __m128i halfOne = _mm_set1_epi32(0x3F800000 / 2);
            return _mm_castsi128_ps(_mm_add_epi32(_mm_srai_epi32(_mm_castps_si128(value), 1), halfOne));
        }

        // The x and y of a vector side by side in one register, so that one instruction works on both; each lane
        // takes the same single-precision operations as the scalar arithmetic.
        struct Lanes2
        {
            __m128 v;
            static Lanes2 load(const Vector2& p)
            {
                return {_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p))};
            }
            void store(Vector2& p) const { _mm_storel_pi(reinterpret_cast<__m64*>(&p), v); }
            Lanes2 operator+(Lanes2 o) const { return {_mm_add_ps(v, o.v)}; }
            Lanes2 operator-(Lanes2 o) const { return {_mm_sub_ps(v, o.v)}; }
            Lanes2 operator*(float k) const { return {_mm_mul_ps(v, _mm_set1_ps(k))}; }
            Lanes2 operator/(Lanes2 o) const { return {_mm_div_ps(v, o.v)}; }
            /// The first lane, x.
            float first() const { return _mm_cvtss_f32(v); }
            /// fastSqrt(x * x + y * y) in both lanes, without leaving the vector unit; squared gets x * x + y * y.
            /// The sum is taken in both lanes (y * y + x * x in the second, which rounds alike), so the root
            /// needs no broadcast.
            Lanes2 fastLength(float& squared) const
            {
                const __m128 products = _mm_mul_ps(v, v);
                const __m128 sums = _mm_add_ps(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(2, 3, 0, 1)));
                squared = _mm_cvtss_f32(sums);
                return {fastSqrt4(sums)};
            }
        };

        // Two vectors side by side in one register, a pair's a in the low half and its b in the high half, so that
        // one instruction works on both ends of the pair. Each lane takes the same single-precision operations as
        // the scalar arithmetic.
        struct PairLanes
        {
            __m128 v;
            static PairLanes load(const Vector2& low, const Vector2& high)
            {
                const __m128 lowHalf = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&low));
                return {_mm_loadh_pi(lowHalf, reinterpret_cast<const __m64*>(&high))};
            }
            void store(Vector2& low, Vector2& high) const
            {
                _mm_storel_pi(reinterpret_cast<__m64*>(&low), v);
                _mm_storeh_pi(reinterpret_cast<__m64*>(&high), v);
            }
            /// -p in the low half, p in the high half.
            static PairLanes opposed(Lanes2 p)
            {
                const __m128 lowSigns = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, INT32_MIN, 0, 0));
                return {_mm_xor_ps(_mm_movelh_ps(p.v, p.v), lowSigns)};
            }
            /// low in both lanes of the low half, high in both lanes of the high half.
            static PairLanes halves(float low, float high)
            {
                return {_mm_shuffle_ps(_mm_set1_ps(low), _mm_set1_ps(high), 0)};
            }
            /// The halves exchanged.
            PairLanes swapped() const { return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))}; }
            PairLanes operator+(PairLanes o) const { return {_mm_add_ps(v, o.v)}; }
            PairLanes operator-(PairLanes o) const { return {_mm_sub_ps(v, o.v)}; }
            PairLanes operator*(PairLanes o) const { return {_mm_mul_ps(v, o.v)}; }
            PairLanes operator*(float k) const { return {_mm_mul_ps(v, _mm_set1_ps(k))}; }
            /// x * o.x + y * o.y of each half, in both of its lanes (y * o.y + x * o.x in the second, which rounds
            /// alike).
            PairLanes halfDots(PairLanes o) const
            {
                const __m128 products = _mm_mul_ps(v, o.v);
                return {_mm_add_ps(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(2, 3, 0, 1)))};
            }
            /// Each lane where the same lane of test is above zero, +0 where it is not (or is not a number).
            PairLanes whereAboveZero(PairLanes test) const
            {
                return {_mm_and_ps(_mm_cmpgt_ps(test.v, _mm_setzero_ps()), v)};
            }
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

    namespace
    {
        // What a constraint pass reads and moves: the pairs and the rows.
        struct ConstraintRows
        {
            const uint32_t* pairA;
            const uint32_t* pairB;
            const int* key;
            const float* radius;
            const float* mass;
            Vector2* positions;
        };

        // The distance below which a pair with these radii is pushed apart. The factor is a power of two (a
        // half), so one multiplication by half of it rounds as the two would.
        float contactDistance(float radiusA, float radiusB)
        {
            return (radiusA + radiusB) * (0.5f * CONSTRAINT_DISTANCE_FACTOR);
        }

        // Whether all count radii have the same bits, so that every pair has the same contact distance.
        bool oneRadius(const float* radius, size_t count)
        {
            const int32_t first = floatBits(radius[0]);
            int32_t differ = 0;
            for (size_t r = 0; r < count; ++r)
                differ |= floatBits(radius[r]) ^ first;
            return differ == 0;
        }

        // Pushes rows a and b apart when they are closer than minD, each by the other's share of the mass. The
        // weight does not wait on the moving positions, so working it out here costs the pass next to nothing.
        // x and y side by side: one division for both components.
        inline void constrainPair(const ConstraintRows& rows, size_t a, size_t b, float minD)
        {
            Vector2& targetA = rows.positions[a];
            Vector2& targetB = rows.positions[b];
            const Lanes2 pa = Lanes2::load(targetA);
            const Lanes2 pb = Lanes2::load(targetB);
            const Lanes2 delta = pb - pa;
            // The root is taken before the test and in the vector unit: the push, and so the next pair, waits on it.
            float d2;
            const Lanes2 length = delta.fastLength(d2);
            // Only overlaps deeper than ten units in the last place, so touching pairs do not jitter. The margin
            // is taken off the limit, which does not wait on the positions.
            if (!(floatBits(d2) < floatBits(minD * minD) - 10))
                return;
            const float weight = rows.mass[b] / (rows.mass[a] + rows.mass[b]); // b's share, a's part of each push
            const float d = length.first();
            const Lanes2 n = d > MIN_DIRECTION_LENGTH ? delta / length : delta;
            const Lanes2 push = n * ((minD - d) * CONSTRAINT_RESOLUTION_FACTOR);
            (pa - push * weight).store(targetA);
            (pb + push * (1.0f - weight)).store(targetB);
        }

        // One constraint pass over pairCount pairs, in pair order. Each pair reads a's position afresh and writes
        // it only when it pushes, so an overlapping pair's push reaches the next pair through a store and a load:
        // one flat loop, since the runs of pairs of one scanned particle are too short and too uneven to loop
        // over without mispredicting where each ends. Clouds take no part (by their fluid at the density pass); a
        // step without clouds is passed without looking. Where every row has one radius, the contact distance and
        // the overlap test's limit are worked out once for the pass instead of for each pair.
        template <bool WITH_CLOUDS, bool ONE_RADIUS>
        void constrainPairs(const ConstraintRows& rows, uint32_t pairCount)
        {
            const float sharedMinD = ONE_RADIUS ? contactDistance(rows.radius[0], rows.radius[0]) : 0.0f;
            for (uint32_t i = 0; i < pairCount; ++i)
            {
                const size_t a = rows.pairA[i];
                const size_t b = rows.pairB[i];
                if (WITH_CLOUDS && (typeOfKey(rows.key[a]) == FT_Cloud || typeOfKey(rows.key[b]) == FT_Cloud))
                    continue;
                constrainPair(rows, a, b, ONE_RADIUS ? sharedMinD : contactDistance(rows.radius[a], rows.radius[b]));
            }
        }
    }

    // A scanning particle's hits, measured four at a time into their pairs: the distance, the direction and
    // the kernel weight of each, and whether it may make a splash. The lanes past the last hit read rows of
    // the step's arrays and are never used.
    struct FluidSimulation::HitMeasure
    {
        const float* hitDx;
        const float* hitDy;
        const uint32_t* hits; ///< the rows of the hits, from the first
        const Vector2* velocity;
        const float* speed2;
        float* distance;
        Vector2* direction;
        float* weight;
        float invSize; ///< of the scanning particle
        Vector2 selfVelocity;
        bool selfFast;
        float splashSpeed2;

        // Hits h to h + 3 measured into their pairs.
        void measure(uint32_t h) const
        {
            // Lane by lane what the plain walk does for one hit: fastSqrt of the squared distance, the direction
            // where the distance allows a division, and the kernel weight clamped to 0 .. 1.
            const __m128 dx = _mm_loadu_ps(hitDx + h);
            const __m128 dy = _mm_loadu_ps(hitDy + h);
            const __m128 d = fastSqrt4(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
            const __m128 far = _mm_cmpgt_ps(d, _mm_set1_ps(MIN_DIRECTION_LENGTH));
            const __m128 nx = _mm_or_ps(_mm_and_ps(far, _mm_div_ps(dx, d)), _mm_andnot_ps(far, dx));
            const __m128 ny = _mm_or_ps(_mm_and_ps(far, _mm_div_ps(dy, d)), _mm_andnot_ps(far, dy));
            const __m128 one = _mm_set1_ps(1.0f);
            const __m128 q = _mm_min_ps(
                _mm_max_ps(_mm_sub_ps(one, _mm_mul_ps(d, _mm_set1_ps(invSize))), _mm_setzero_ps()), one);
            _mm_storeu_ps(distance + h, d);
            _mm_storeu_ps(&direction[h].x, _mm_unpacklo_ps(nx, ny));
            _mm_storeu_ps(&direction[h + 2].x, _mm_unpackhi_ps(nx, ny));
            _mm_storeu_ps(weight + h, q);
        }

        // Whether the scanning particle or one of its count hits is fast: otherwise no hit makes a splash, which
        // is so for most particles most of the time and spares every hit its test.
        bool mayMakeSplashes(uint32_t count) const
        {
            if (selfFast)
                return true;
            bool fast = false;
            for (uint32_t h = 0; h < count; ++h)
                fast |= speed2[hits[h]] > splashSpeed2;
            return fast;
        }

        // Of hits h to h + 3, one bit each, those where either particle is fast and they meet head on or
        // across: only then does a draw decide whether a splash is made.
        unsigned splashes(uint32_t h) const
        {
            const uint32_t r0 = hits[h], r1 = hits[h + 1], r2 = hits[h + 2], r3 = hits[h + 3];
            const __m128 fast =
                _mm_or_ps(_mm_castsi128_ps(_mm_set1_epi32(selfFast ? -1 : 0)),
                          _mm_cmpgt_ps(_mm_setr_ps(speed2[r0], speed2[r1], speed2[r2], speed2[r3]),
                                       _mm_set1_ps(splashSpeed2)));
            const __m128 dot = _mm_add_ps(
                _mm_mul_ps(_mm_set1_ps(selfVelocity.x),
                           _mm_setr_ps(velocity[r0].x, velocity[r1].x, velocity[r2].x, velocity[r3].x)),
                _mm_mul_ps(_mm_set1_ps(selfVelocity.y),
                           _mm_setr_ps(velocity[r0].y, velocity[r1].y, velocity[r2].y, velocity[r3].y)));
            return static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(fast, _mm_cmple_ps(dot, _mm_setzero_ps()))));
        }
    };

    namespace
    {
        // The scanning particle's two density sums, kept in registers over its hits (no hit is its own row), and
        // every row's.
        struct DensitySums
        {
            float density;
            float nearDensity;
            RowDensities* rows;

            // The share of both densities of a hit on row j with kernel weight q.
            void add(size_t j, float q)
            {
                const float q2 = q * q;
                const float q3 = q2 * q;
                density += q2;
                nearDensity += q3;
                rows[j].density += q2;
                rows[j].nearDensity += q3;
            }
        };
    }

    bool FluidSimulation::pressOnEachOther(int a, int b)
    {
        const int scanned = std::min(a, b), other = std::max(a, b);
        return !ignores(scanned, other) && isDensityPair(scanned, other);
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
        // A copy of the geometry and the bounds of each walk, which the cell lists' updates cannot touch: they
        // are not read again through the simulation for each particle.
        const Grid grid = *mGrid;
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            if (set.mCount == 0)
                continue;
            FluidParticle* const slots = set.mParticles.data();
            const int highest = set.mHighestIndex;
            for (int i = 0; i <= highest; ++i)
            {
                FluidParticle& p = slots[i];
                if (!p.mAlive)
                    continue;
                const uint32_t index = static_cast<uint32_t>(grid.indexOf(grid.getCellForPos(p.mPosition)));
                if (index == p.mGridCellIndex)
                    continue;
                _removeFromCell(p);
                _addToCell(p, index);
            }
        }
    }

    void FluidSimulation::_gatherStepParticles()
    {
        // Cells column by column: the 3 x 3 block of a cell, columns outer and rows inner, is then three runs of
        // consecutive rows, and a particle's neighbours in scan order are its hits in ascending row order. The
        // cell lists are laid out as the rows' particles first; the rows are then filled in one flat loop, which
        // pays no setup for each cell and keeps its pointers in registers.
        const uint32_t count = _gatherOccupiedCells();
        StepParticles& step = *mStep;
        FluidParticle** particle = step.particle.data();

        float viscosityOf[FT_Count];
        uint32_t* rowOfSlot[FT_Count];
        for (int t = 0; t < FT_Count; ++t)
        {
            viscosityOf[t] = mFluids[static_cast<size_t>(t)].description.mViscosity;
            rowOfSlot[t] = step.rowOfSlot[t].data();
        }
        float* px = step.px.data();
        float* py = step.py.data();
        int* key = step.key.data();
        Vector2* velocity = step.velocity.data();
        float* speed2 = step.speed2.data();
        Vector2* force = step.force.data();
        float* mass = step.mass.data();
        float* viscosity = step.viscosity.data();
        float* invSize = step.invSize.data();
        unsigned types = 0;
        for (uint32_t r = 0; r < count; ++r)
        {
            // The particle is read whole before its row is written: the compiler cannot tell a row store from a
            // store to the particle, and would read the particle again after each.
            const FluidParticle& p = *particle[r];
            const Vector2 particlePosition = p.mPosition;
            const Vector2 particleVelocity = p.mVelocity;
            const Vector2 particleForce = p.mAcceleration;
            const float particleMass = p.mMass;
            const int type = p.mFluidType;
            const int id = p.mId;
            const float particleInvSize = p.mInvSize;
            const bool scanned = p.mAlive && !p.mPendingDelete;
            px[r] = particlePosition.x;
            py[r] = particlePosition.y;
            key[r] = scanKey(type, id);
            velocity[r] = particleVelocity;
            speed2[r] = particleVelocity.x * particleVelocity.x + particleVelocity.y * particleVelocity.y;
            force[r] = particleForce;
            mass[r] = particleMass;
            viscosity[r] = viscosityOf[type];
            invSize[r] = particleInvSize;
            rowOfSlot[type][id] = scanned ? r : StepParticles::NOT_SCANNED;
            types |= 1u << type;
        }
        std::fill_n(step.densities.begin(), count, RowDensities{0.0f, 0.0f});
        step.count = static_cast<int>(count);
        step.types = types;
    }

    uint32_t FluidSimulation::_gatherOccupiedCells()
    {
        // Only the cells that hold particles are walked, in column order through their bits, so the step costs
        // what its particles cost however large the level's grid is. The scans read where their blocks' column
        // runs start and end, also in empty cells: those starts are written once the rows are counted.
        StepParticles& step = *mStep;
        const uint64_t* occupied = step.occupied.data();
        const size_t words = step.occupied.size();
        uint32_t* columnStart = step.columnStart.data();
        FluidParticle** particle = step.particle.data();
        uint32_t* rowCell = step.cell.data();
        const uint32_t columns = static_cast<uint32_t>(step.columns);
        const uint32_t rows = static_cast<uint32_t>(step.rows);
        uint32_t count = 0;
        for (size_t w = 0; w < words; ++w)
        {
            step.wordStart[w] = count;
            for (uint64_t bits = occupied[w]; bits != 0; bits &= bits - 1)
            {
                const uint32_t cell = static_cast<uint32_t>(w * 64) + static_cast<uint32_t>(__builtin_ctzll(bits));
                const uint32_t x = cell / rows;
                const uint32_t y = cell - x * rows;
                columnStart[cell] = count;
                const uint32_t index = y * columns + x;
                const std::vector<FluidParticle*>& list = (*mCellParticles)[static_cast<int>(index)];
                std::copy(list.begin(), list.end(), particle + count);
                std::fill_n(rowCell + count, list.size(), index);
                count += static_cast<uint32_t>(list.size());
            }
        }
        step.wordStart[words] = count;

        for (size_t w = 0; w < words; ++w)
            for (uint64_t bits = occupied[w]; bits != 0; bits &= bits - 1)
            {
                const uint32_t cell = static_cast<uint32_t>(w * 64) + static_cast<uint32_t>(__builtin_ctzll(bits));
                const uint32_t x = cell / rows;
                const uint32_t y = cell - x * rows;
                // The runs _findHits reads for a particle of this cell.
                const uint32_t top = y > 0 ? y - 1 : 0;
                const uint32_t end = std::min(y + 1, rows - 1) + 1;
                for (uint32_t column = x > 0 ? x - 1 : 0; column <= std::min(x + 1, columns - 1); ++column)
                {
                    columnStart[column * rows + top] = step.rowsBefore(column * rows + top);
                    columnStart[column * rows + end] = step.rowsBefore(column * rows + end);
                }
            }
        return count;
    }

    void FluidSimulation::_densityPass()
    {
        // The scanning particles are read from their rows, in slot order: the particles themselves, far larger
        // than their rows, are not walked again, so the rows and pairs the pass works on stay in the caches.
        mPairCount = 0;
        const Vector2 gravity = this->gravity();
        StepParticles& step = *mStep;
        for (int c = 0; c < FT_Count; ++c)
        {
            const FluidParticleSet& set = mFluids[static_cast<size_t>(c)].mParticles;
            if (set.mCount == 0)
                continue;
            const ScanRules rules = _scanRules(c);
            for (int s = 0; s <= set.mHighestIndex; ++s)
            {
                const uint32_t row = step.rowToScan(c, s);
                if (row == StepParticles::NOT_SCANNED)
                    continue;
                const float mass = step.mass[row];
                Vector2& force = step.force[row];
                force.x -= gravity.x * mass * rules.gravityScale;
                force.y -= gravity.y * mass * rules.gravityScale;
                const float invSize = step.invSize[row];
                const uint32_t hits = _findHits(rules, step.cell[row], row);
                if (mPairCount + hits <= static_cast<uint32_t>(MAX_PAIRS) &&
                    _allPlain(rules, mPairs->b.data() + mPairCount, hits))
                    _addPlainPairs(rules, row, invSize, hits);
                else
                {
                    _measureHits(rules, row, invSize, hits);
                    if (!_visitHits(rules, row, hits))
                        return; // the pair cap ends the whole pass
                }
            }
        }
    }

    FluidSimulation::ScanRules FluidSimulation::_scanRules(int c) const
    {
        const FluidDescription& description = mFluids[static_cast<size_t>(c)].description;
        ScanRules rules;
        rules.type = c;
        rules.plainTypes = 0;
        rules.cutOff = FluidDescriptions[c].mSizeSquared;
        rules.gravityScale = description.mGravityScale;
        rules.splash = description.mSplashBubbles;
        rules.splashSpeed2 = description.mSplashSpeedSquared;
        rules.splashChance = description.mSplashChance;
        for (int t = 0; t < FT_Count; ++t)
        {
            rules.ignores[t] = ignores(c, t);
            rules.densityPair[t] = isDensityPair(c, t);
            rules.recordsMany[t] = recordsMany(c, t);
            rules.behavior[t] = mBehaviorMatrix[c * FT_Count + t];
            if (!rules.ignores[t] && rules.densityPair[t] && !rules.behavior[t])
                rules.plainTypes |= 1u << t;
        }
        return rules;
    }

    uint32_t FluidSimulation::_findHits(const ScanRules& rules, uint32_t ownCell, size_t self)
    {
        StepParticles& step = *mStep;
        const int columns = mGrid->getColumns();
        const int rows = mGrid->getRows();
        const int cy = static_cast<int>(ownCell) / columns;
        const int cx = static_cast<int>(ownCell) - cy * columns;
        // The 3 x 3 block of cells around the particle's, cut at the grid's border, one run of rows a column. The
        // scan reads it whole: which cells lie within reach follows no pattern, and a test for it would cost more
        // than the rows it spares a scan that tests many rows at once.
        const int top = std::max(cy - 1, 0);
        const int end = std::min(cy + 1, rows - 1) + 1;
        // The hits go where the pairs they make will be: from the first free pair on.
        NeighborScan::Rows target{step.px.data(), step.py.data(), step.key.data(), mPairs->b.data() + mPairCount,
                                  step.hitDx.data(), step.hitDy.data(), {}, {}, 0};
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns - 1); ++x)
        {
            const uint32_t* column = &step.columnStart[static_cast<size_t>(x * rows)];
            target.runFirst[target.runCount] = column[top];
            target.runEnd[target.runCount] = column[end];
            ++target.runCount;
        }
        return mNeighborScan(target, step.px[self], step.py[self], step.key[self], rules.cutOff);
    }

    FluidSimulation::HitMeasure FluidSimulation::_hitMeasure(const ScanRules& rules, size_t self, float invSize) const
    {
        // The hits lie from the first free pair on (the scan put their rows there), so their measures go straight
        // into the pairs. Every array is read and written through local pointers, which the stores cannot move.
        const StepParticles& step = *mStep;
        StepPairs& pairs = *mPairs;
        const uint32_t first = mPairCount;
        return HitMeasure{step.hitDx.data(),
                          step.hitDy.data(),
                          pairs.b.data() + first,
                          step.velocity.data(),
                          step.speed2.data(),
                          pairs.distance.data() + first,
                          pairs.direction.data() + first,
                          pairs.weight.data() + first,
                          invSize,
                          step.velocity[self],
                          step.speed2[self] > rules.splashSpeed2,
                          rules.splashSpeed2};
    }

    void FluidSimulation::_measureHits(const ScanRules& rules, size_t self, float invSize, uint32_t count)
    {
        const HitMeasure measure = _hitMeasure(rules, self, invSize);
        // Bit h % 64 of word h / 64: hit h may make a splash.
        uint64_t* splash = mStep->hitSplash.data();
        if (rules.splash)
            std::fill(splash, splash + (count + 63) / 64, 0u);
        const bool splashes = rules.splash && measure.mayMakeSplashes(count);
        for (uint32_t h = 0; h < count; h += 4)
        {
            measure.measure(h);
            if (splashes)
                splash[h / 64] |= static_cast<uint64_t>(measure.splashes(h)) << (h % 64);
        }
    }

    void FluidSimulation::_addPlainPairs(const ScanRules& rules, size_t self, float invSize, uint32_t count)
    {
        // Every hit is a density pair without a contact behaviour and the cap is out of reach: the hits are the
        // next pairs as they stand. Each group of four is measured and then added to the densities while its
        // weights are at hand.
        StepParticles& step = *mStep;
        StepPairs& pairs = *mPairs;
        const HitMeasure measure = _hitMeasure(rules, self, invSize);
        const uint32_t first = mPairCount;
        uint32_t* pairA = pairs.a.data() + first;
        const uint32_t* pairB = pairs.b.data() + first;
        const float* weight = pairs.weight.data() + first;
        DensitySums sums{step.densities[self].density, step.densities[self].nearDensity, step.densities.data()};
        for (uint32_t h = 0; h < count; h += 4)
        {
            measure.measure(h);
            // The pairs' a four at a time: the pairs have room past the last.
            std::fill_n(pairA + h, 4, static_cast<uint32_t>(self));
            const uint32_t end = std::min(h + 4, count);
            for (uint32_t k = h; k < end; ++k)
                sums.add(pairB[k], weight[k]);
        }
        step.densities[self] = RowDensities{sums.density, sums.nearDensity};
        mPairCount = first + count;
        // Splashes are drawn once every sum is taken, in hit order (no splash reads a density), and tested only
        // where one may be made, away from the measures.
        if (rules.splash && measure.mayMakeSplashes(count))
            for (uint32_t h = 0; h < count; h += 4)
                for (unsigned bits = measure.splashes(h) & ((1u << std::min(4u, count - h)) - 1u); bits;
                     bits &= bits - 1u)
                    _drawSplash(rules, self, pairB[h + static_cast<uint32_t>(__builtin_ctz(bits))]);
        // No plain hit makes a contact.
        _reportAloneCloud(rules, self);
    }

    void FluidSimulation::_reportAloneCloud(const ScanRules& rules, size_t self)
    {
        if (rules.type != FT_Cloud || !rules.behavior[FT_Cloud])
            return;
        FluidParticle& sp = *mStep->particle[self];
        rules.behavior[FT_Cloud]->mRecords.push_back(FluidCollisionRecord{&sp, &sp, sp.mPosition});
    }

    bool FluidSimulation::_allPlain(const ScanRules& rules, const uint32_t* hits, uint32_t count) const
    {
        // Where every fluid of the step is plain for the scan, so is every hit.
        if ((mStep->types & ~rules.plainTypes) == 0)
            return true;
        const int* key = mStep->key.data();
        unsigned types = 0;
        for (uint32_t h = 0; h < count; ++h)
            types |= 1u << typeOfKey(key[hits[h]]);
        return (types & ~rules.plainTypes) == 0;
    }

    void FluidSimulation::_drawSplash(const ScanRules& rules, size_t self, size_t other)
    {
        const StepParticles& step = *mStep;
        if (static_cast<float>(std::rand() % 10001) * 0.0001f <= rules.splashChance)
            _spawnSplashBubble(step.speed2[self] > step.speed2[other] ? *step.particle[self] : *step.particle[other],
                               rules.type);
    }

    bool FluidSimulation::_visitHits(const ScanRules& rules, size_t self, uint32_t count)
    {
        StepParticles& step = *mStep;
        const int c = rules.type;
        FluidParticle& sp = *step.particle[self];
        // The rows are read through local pointers, which the stores cannot move.
        const uint64_t* splash = step.hitSplash.data();
        StepPairs& pairs = *mPairs;
        uint32_t* pairA = pairs.a.data();
        uint32_t* pairB = pairs.b.data();
        float* pairDistance = pairs.distance.data();
        float* pairWeight = pairs.weight.data();
        Vector2* pairDirection = pairs.direction.data();
        // Hit h lies at pair first + h; the pairs the hits make are kept there or moved down over the hits that
        // make none, so a pair is never written past the hit it comes from.
        const uint32_t first = mPairCount;
        uint32_t pairCount = first;
        DensitySums sums{step.densities[self].density, step.densities[self].nearDensity, step.densities.data()};
        int records = 0;
        bool stop = false;
        bool capped = false;
        for (uint32_t h = 0; h < count; ++h)
        {
            const uint32_t at = first + h;
            const size_t j = pairB[at];
            const int otherType = typeOfKey(step.key[j]);
            if (rules.ignores[otherType])
                continue;
            const bool densityPair = rules.densityPair[otherType];
            if (!densityPair && stop)
                continue;
            if (pairCount >= static_cast<uint32_t>(MAX_PAIRS))
            {
                capped = true;
                break;
            }
            const float d = pairDistance[at];
            if (densityPair)
            {
                sums.add(j, pairWeight[at]);
                pairA[pairCount] = static_cast<uint32_t>(self);
                pairB[pairCount] = static_cast<uint32_t>(j);
                pairDistance[pairCount] = d;
                pairWeight[pairCount] = pairWeight[at];
                pairDirection[pairCount] = pairDirection[at];
                ++pairCount;
            }
            CollisionBehavior* behavior = rules.behavior[otherType];
            if (!stop && behavior)
            {
                const float limit = c == FT_Cloud && otherType == FT_Cloud ? sp.mSize : mCollisionDistance;
                if (d < limit)
                {
                    FluidParticle* other = step.particle[j];
                    behavior->mRecords.push_back(
                        FluidCollisionRecord{&sp, other, (sp.mPosition + other->mPosition) * 0.5f});
                    ++records;
                    stop = !rules.recordsMany[otherType];
                }
            }
            if (rules.splash && ((splash[h / 64] >> (h % 64)) & 1u))
                _drawSplash(rules, self, j);
        }
        step.densities[self] = RowDensities{sums.density, sums.nearDensity};
        mPairCount = pairCount;
        if (capped)
            return false;
        if (records == 0)
            _reportAloneCloud(rules, self);
        return true;
    }

    void FluidSimulation::_applyPressureAndViscosity(float dt)
    {
        // One flat loop over the pairs, in pair order: each pair adds its pressure and then its viscosity to both
        // forces (a pair never has a as b), so each force is read and written once a pair. A particle's pairs are
        // consecutive, so its force waits only on its own last store, while the other particles' pairs go on
        // beside it; a loop over each run of pairs would mispredict the end of nearly every run. The rows are read
        // through local pointers, which the force stores cannot move.
        StepParticles& step = *mStep;
        Vector2* force = step.force.data();
        const int* key = step.key.data();
        const RowDensities* densities = step.densities.data();
        const uint32_t* pairA = mPairs->a.data();
        const uint32_t* pairB = mPairs->b.data();
        const float* pairWeight = mPairs->weight.data();
        const Vector2* pairDirection = mPairs->direction.data();
        const uint32_t pairCount = mPairCount;
        // The stiffness values of a's fluid.
        struct Stiffness
        {
            float stiffness, nearStiffness, restDensities;
        };
        Stiffness stiffnessOf[FT_Count];
        for (int t = 0; t < FT_Count; ++t)
        {
            const FluidDescription& description = mFluids[static_cast<size_t>(t)].description;
            stiffnessOf[t] = Stiffness{description.mStiffness, description.mNearStiffness,
                                       2.0f * description.mRestDensity};
        }
        // Pairs whose velocities point apart or across get no viscosity. Which they are follows no pattern, so
        // the viscosity is added by mask rather than by branch: each sum either takes its term or keeps its bits.
        const float halfInvDt = 0.5f / dt;
        const Vector2* velocity = step.velocity.data();
        const float* viscosity = step.viscosity.data();
        const float* mass = step.mass.data();
        for (uint32_t i = 0; i < pairCount; ++i)
        {
            const size_t a = pairA[i];
            const size_t b = pairB[i];
            const Stiffness& k = stiffnessOf[typeOfKey(key[a])];
            const float weight = pairWeight[i];
            const RowDensities& da = densities[a];
            const RowDensities& db = densities[b];
            const float pressure = k.stiffness * (da.density + db.density - k.restDensities) * weight +
                                   k.nearStiffness * (da.nearDensity + db.nearDensity) * (weight * weight);
            const Lanes2 push = Lanes2::load(pairDirection[i]) * (pressure * 0.5f);
            // a's values in the low half, b's in the high half; crossed has them the other way round, so the
            // mean and the dot product come out alike in both halves (their sums and products commute).
            const PairLanes velocities = PairLanes::load(velocity[a], velocity[b]);
            const PairLanes crossed = velocities.swapped();
            const PairLanes mean = (velocities + crossed) * 0.5f;
            const float ka = halfInvDt * weight * viscosity[a] * mass[a];
            const float kb = halfInvDt * weight * viscosity[b] * mass[b];
            // The viscosity is taken off as its negation, (velocity - mean) * k, or as +0 where the velocities do
            // not point along: subtracting +0 keeps every bit of a force, even of -0.
            const PairLanes drag =
                ((velocities - mean) * PairLanes::halves(ka, kb)).whereAboveZero(velocities.halfDots(crossed));
            (PairLanes::load(force[a], force[b]) + PairLanes::opposed(push) - drag).store(force[a], force[b]);
        }
    }

    void FluidSimulation::_writeBackStep()
    {
        // The rows hold every live particle (the grid update lists them all, and a removal takes a particle off
        // its list), so only free slots keep an older density, and a slot's density is set again when it is
        // taken.
        const StepParticles& step = *mStep;
        FluidParticle* const* particle = step.particle.data();
        const RowDensities* densities = step.densities.data();
        const Vector2* force = step.force.data();
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
        {
            FluidParticle& p = *particle[r];
            p.mDensity = densities[r].density;
            p.mNearDensity = densities[r].nearDensity;
            p.mAcceleration = force[r];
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
                if (!p.mAlive)
                    continue; // a free slot's scale is set again when the slot is taken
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
        // Sizes and masses are read afresh for each pass: the world's pass between the two may turn a particle
        // into another fluid in the same slot, with a new size and mass.
        StepParticles& step = *mStep;
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
        {
            const FluidParticle& p = *step.particle[r];
            step.position[r] = p.mPosition;
            step.radius[r] = p.mSize;
            step.mass[r] = p.mMass;
        }
        _constrainPairs();
        for (size_t r = 0; r < static_cast<size_t>(step.count); ++r)
            step.particle[r]->mPosition = step.position[r];
    }

    void FluidSimulation::_constrainPairs()
    {
        StepParticles& step = *mStep;
        const StepPairs& pairs = *mPairs;
        const ConstraintRows rows{pairs.a.data(), pairs.b.data(), step.key.data(), step.radius.data(),
                                  step.mass.data(), step.position.data()};
        const bool clouds = (step.types & (1u << FT_Cloud)) != 0;
        const bool one = oneRadius(rows.radius, static_cast<size_t>(step.count));
        if (clouds)
            one ? constrainPairs<true, true>(rows, mPairCount) : constrainPairs<true, false>(rows, mPairCount);
        else
            one ? constrainPairs<false, true>(rows, mPairCount) : constrainPairs<false, false>(rows, mPairCount);
    }

    FluidPair FluidSimulation::getPair(int i) const
    {
        const size_t k = static_cast<size_t>(i);
        FluidParticle* a = mStep->particle[mPairs->a[k]];
        const FluidDescription& description = mFluids[static_cast<size_t>(a->mFluidType)].description;
        return FluidPair{a,
                         mStep->particle[mPairs->b[k]],
                         description.mStiffness,
                         description.mNearStiffness,
                         description.mRestDensity,
                         mPairs->distance[k],
                         mPairs->weight[k],
                         mPairs->direction[k]};
    }
}
