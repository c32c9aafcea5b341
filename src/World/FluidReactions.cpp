// The reactions the solver hands its contacts to, what heat and cold do to a connected body of fluid, and the
// drops and cloud particles the reactions keep for later (the no-reabsorb timers, the bonus level's annihilation).
// The reactions run inside FluidSimulation::update on the main thread.

#include <Pondle/World/FluidReactions.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WorldSounds.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        using Behavior = FluidSimulation::CollisionBehavior;
        using Record = FluidSimulation::FluidCollisionRecord;

        constexpr int ANNIHILATION_TRACK = 2;
        // One callback with this delay is queued for each particle of the vanishing cloud, so the
        // time is per particle and not for the whole cloud.
        constexpr float ANNIHILATION_DELAY = 0.01f;
        // Water entering a cloud is slowed to this distance a step, so the new cloud water stays inside.
        constexpr float MAX_ABSORBED_STEP = 0.3f;
        const Vector2 ACID_EFFECT_SIZE(3.0f, 3.0f);
        const Vector2 CONTAMINATION_SIZE(3.5f, 3.5f);
        // Textures of the temperature effects: ice crystals and steam puffs.
        constexpr int ICE_CRYSTAL_FIRST_TEXTURE = 62;
        // The last index is included in the random choice, so 62 to 66 are the five frost pictures
        // in the list Effects builds.
        constexpr int ICE_CRYSTAL_LAST_TEXTURE = 66;
        // Slot 36 of the effect list is the white smoke picture.
        constexpr int STEAM_PUFF_TEXTURE = 36;

        // Null for a particle that belongs to no cloud yet, which the callers test for.
        Cloud* poolOf(const FluidParticle* p) { return static_cast<Cloud*>(p->mPool); }

        // The simulation hands the behavior itself to the callback as a void pointer, so a
        // reaction may be registered only through a Behavior, as setupFluidCollisions does.
        const std::vector<Record>& recordsOf(void* behavior) { return static_cast<Behavior*>(behavior)->mRecords; }

        float randomFraction() { return 0.0001f * LevelRandom::draw(); }

        // Takes one draw even when lo equals hi, so the number of random values used does not
        // depend on the range. A draw of 5000 gives the middle.
        float randomIn(float lo, float hi) { return lo + (hi - lo) * randomFraction(); }
    }

    FluidReactions::FluidReactions(Terrain& terrain, Weather& weather, Effects& effects, WorldSounds& sounds,
                                   Kelvane::ActionTimeline& timeline, const bool& bonusLevel, bool& acidTouchedCloud)
        : mTerrain(terrain), mWeather(weather), mEffects(effects), mSounds(sounds), mTimeline(timeline),
          mBonusLevel(bonusLevel), mAcidTouchedCloud(acidTouchedCloud)
    {
    }

    // Null detaches the reactions and hooks up nothing. A real simulation has to be set before
    // setupFluidCollisions, which uses it without a test.
    void FluidReactions::setSimulation(FluidSimulation* simulation)
    {
        mSimulation = simulation;
        if (!mSimulation)
            return;
        // Tells _particleRemoved about removed particles, so that no timer stays behind for a slot
        // that a new drop may take.
        mSimulation->mParticleRemovedCallback =
            Kelvane::CreateMemberCallbackPtr(*this, &FluidReactions::_particleRemoved);
        setTemperatureHandler(Kelvane::CreateMemberCallbackPtr(*this, &FluidReactions::_temperatureContact));
    }

    void FluidReactions::start()
    {
        // Counts the cloud particles present at this moment, so it must run once the level's
        // clouds are in the simulation. The kill count is reset in release and not here.
        mAcidKillTarget = mSimulation ? mSimulation->getParticlesForFluid(FT_Cloud).mCount : 0;
    }

    void FluidReactions::release()
    {
        // The timers and the annihilation list hold raw particle pointers of this simulation, so
        // they are emptied together with it. Callbacks already queued on the timeline then find an
        // empty list and return.
        mSimulation = nullptr;
        mNoReabsorbTimers.clear();
        mAnnihilationList.clear();
        mAcidKillCount = 0;
    }

    void FluidReactions::setupFluidCollisions()
    {
        struct Reaction
        {
            int a, b;
            void (FluidReactions::*callback)(void*);
        };
        // The order within a pair matters: the callbacks take record.a as the first fluid and
        // record.b as the second. Swapping the two types would make a callback treat a cloud
        // particle as water.
        const Reaction reactions[] = {
            {FT_Cloud, FT_Cloud, &FluidReactions::cloudVsCloud},
            {FT_CloudWater, FT_Cloud, &FluidReactions::cloudVudadVsCloud},
            {FT_Water, FT_Cloud, &FluidReactions::vudadVsCloud},
            {FT_AcidWater, FT_Cloud, &FluidReactions::acidVsCloud},
            {FT_CloudWater, FT_AcidWater, &FluidReactions::cloudVudadVsAcid},
            {FT_Water, FT_AcidWater, &FluidReactions::vudadVsAcidVudad},
        };
        for (const Reaction& reaction : reactions)
        {
            auto* behavior = new Behavior();
            behavior->mCallback = Kelvane::CreateMemberCallbackPtr(*this, reaction.callback);
            mSimulation->addCollisionBehavior(reaction.a, reaction.b, behavior);
        }
    }

    // Grows and merges clouds from contacts. Two different clouds become one, a loose particle
    // joins the cloud it touches, and two loose ones start a new cloud if the tracker has one to
    // give; otherwise they stay loose.
    void FluidReactions::cloudVsCloud(void* behavior)
    {
        for (const Record& record : recordsOf(behavior))
        {
            // The clouds are looked up again for each record, because an earlier record of the
            // same batch may have moved these particles to another cloud.
            Cloud* a = poolOf(record.a);
            Cloud* b = poolOf(record.b);
            if (a && b)
            {
                if (a == b)
                    continue;
                // The smaller cloud moves into the larger; on equal sizes the first into the second.
                Cloud* from = a->mParticles.size() > b->mParticles.size() ? b : a;
                Cloud* into = from == a ? b : a;
                for (FluidParticle* p : from->mParticles)
                    into->addCloudParticle(p);
                // Two clouds have become one, so the tracker's active count drops by one. The
                // reset follows the loop, which still needs the old cloud's particle list.
                --mWeather.getCloudTracker().mActiveCount;
                from->reset();
            }
            else if (a)
                a->addCloudParticle(record.b);
            else if (b)
                b->addCloudParticle(record.a);
            else if (Cloud* pool = mWeather.getCloudTracker().takeNextPool())
            {
                pool->addCloudParticle(record.a);
                // A record may name the same particle twice; it then starts a cloud of one and is
                // added once.
                if (record.b != record.a)
                    pool->addCloudParticle(record.b);
            }
        }
    }

    // Puts cloud water into the cloud it touches. This is the second half of absorbing a drop:
    // vudadVsCloud changes its type, and a contact as cloud water brings it here.
    void FluidReactions::cloudVudadVsCloud(void* behavior)
    {
        for (const Record& record : recordsOf(behavior))
            if (Cloud* pool = poolOf(record.b))
                if (!pool->isFull())
                    pool->addVudadToCloud(record.a);
    }

    void FluidReactions::vudadVsCloud(void* behavior)
    {
        for (const Record& record : recordsOf(behavior))
        {
            FluidParticle& water = *record.a;
            Cloud* pool = poolOf(record.b);
            // A drop can touch several cloud particles in one batch, so it may no longer be alive
            // when a later record names it. A full cloud turns water away.
            if (!pool || !water.mAlive || pool->isFull())
                continue;
            const auto left = mNoReabsorbTimers.find(&water);
            // The timer blocks the one cloud the drop came from; another cloud may take it at
            // once.
            if (left != mNoReabsorbTimers.end() && left->second.mCloud == pool)
                continue;
            const Vector2 step = water.mPosition - water.mPreviousPosition;
            const float stepSquared = step.lengthSquared();
            // Compares squares, so the inverse root is needed only for steps over the limit and is
            // not taken of zero. A step of 0.6 is scaled by about 0.5 to 0.3 by moving the
            // previous position closer.
            if (stepSquared > MAX_ABSORBED_STEP * MAX_ABSORBED_STEP)
                water.mPreviousPosition =
                    water.mPosition - step * (FastMath::fastInverseSqrt(stepSquared) * MAX_ABSORBED_STEP);
            // Copied before the type change, after which the reference need not stand for the live
            // drop. The (0, 0) below asks for a spray in a random direction.
            const Vector2 at = water.mPosition;
            mSimulation->changeParticleToFluidType(water, FT_CloudWater);
            mEffects.spawnVudadSpray(at, Vector2(0.0f, 0.0f));
        }
    }

    // Counts one hit twice over: on the acid drop, which is used up after ACID_CLOUDKILL_STRENGTH
    // hits, and in the running total that _reportAcidKills compares with its target.
    void FluidReactions::_acidHit(FluidParticle& acid, const Vector2& at)
    {
        ++acid.mAcidHits;
        ++mAcidKillCount;
        _acidBurst(at);
    }

    // The effects alone, without counting, so that annihilateCloudCallback can show a burst
    // without adding to the kill total.
    void FluidReactions::_acidBurst(const Vector2& at)
    {
        if (mEffects.mSpraySet)
            Effects::spawnAcidCrackle(*mEffects.mSpraySet, at, ACID_EFFECT_SIZE);
        if (mEffects.mSmokeSet)
            Effects::spawnAcidSmoke(*mEffects.mSmokeSet, at, 3.0f, 4.0f, ACID_EFFECT_SIZE);
    }

    // Must follow each counted hit. The test is for equality, so reporting after several hits at
    // once could step over the target. With a target of 0 nothing is reported, as the count is
    // already at least 1.
    void FluidReactions::_reportAcidKills()
    {
        mSounds.mAcidCloudSoundWanted = true;
        if (!GameSettings::currentLevelIsSandbox && mAcidKillCount == mAcidKillTarget)
            Kelvane::AchievementManager::getInstancePtr()->reportAchievement(AchievementNames[AN_AcidRain], -1, 100.0f,
                                                                             true);
    }

    void FluidReactions::acidVsCloud(void* behavior)
    {
        mAcidTouchedCloud = true;
        for (const Record& record : recordsOf(behavior))
        {
            FluidParticle& acid = *record.a;
            FluidParticle& cloud = *record.b;
            // A cloud particle takes one hit in its life, even if several acid drops touch it in
            // the same batch. It is marked here and not removed.
            if (cloud.mKilledByAcid || cloud.mPendingDelete)
                continue;
            cloud.mKilledByAcid = true;
            Cloud* pool = poolOf(&cloud);
            if (pool)
            {
                pool->setBurning(true);
                // The first hit queues the whole cloud. While the list still holds particles,
                // further hits add nothing, so no particle of the cloud is queued twice.
                if (mBonusLevel && mAnnihilationList.empty())
                {
                    if (mGameState)
                        mGameState->mCloudAnnihilationDone = false; // no ending while the cloud vanishes
                    for (FluidParticle* p : pool->mParticles)
                    {
                        // The list and the callbacks grow together, one callback per particle; a
                        // cloud of 40 queues 40 callbacks, and each takes one entry from the back.
                        mAnnihilationList.push_back(p);
                        mTimeline.addActionToTrack(
                            ANNIHILATION_TRACK,
                            new Kelvane::Action_TimedCallback(
                                ANNIHILATION_DELAY,
                                Kelvane::CreateMemberCallbackPtr(*this, &FluidReactions::annihilateCloudCallback),
                                nullptr));
                    }
                }
            }
            _acidHit(acid, acid.mPosition);
            if (acid.mAcidHits >= ACID_CLOUDKILL_STRENGTH)
            {
                mSimulation->removeParticle(acid);
                // The burnt cloud has less room: what it can no longer hold is lost, lowest first.
                while (pool && pool->capcityRemaining() < 0)
                {
                    FluidParticle* lowest = pool->consumeLowestVudadParticle();
                    // With no water left to give up, the remaining capacity could not change any
                    // more and the loop would not end.
                    if (!lowest)
                        break;
                    // The drop leaves the cloud's list before it leaves the simulation, so the
                    // list does not keep a removed particle. This relies on
                    // consumeLowestVudadParticle leaving the drop in mVudad, since erase needs
                    // find to succeed.
                    pool->mVudad.erase(std::find(pool->mVudad.begin(), pool->mVudad.end(), lowest));
                    mSimulation->removeParticle(*lowest);
                }
            }
            _reportAcidKills();
        }
    }

    // The counterpart of acidVsCloud for water held in a cloud. The water is marked and the acid
    // drop wears out in the same way, but the cloud is not set burning here.
    void FluidReactions::cloudVudadVsAcid(void* behavior)
    {
        mAcidTouchedCloud = true;
        for (const Record& record : recordsOf(behavior))
        {
            FluidParticle& water = *record.a;
            FluidParticle& acid = *record.b;
            if (water.mKilledByAcid || water.mPendingDelete)
                continue;
            water.mKilledByAcid = true;
            _acidHit(acid, acid.mPosition);
            if (acid.mAcidHits >= ACID_CLOUDKILL_STRENGTH)
                mSimulation->removeParticle(acid);
            _reportAcidKills();
        }
    }

    void FluidReactions::vudadVsAcidVudad(void* behavior)
    {
        // Played once per batch, however many drops are converted in it.
        mSounds.acidCorruption();
        for (const Record& record : recordsOf(behavior))
        {
            // A drop touched by two acid drops appears in two records but is converted once; the
            // smoke and the spark still come for both contacts.
            if (record.a->mAlive)
                mSimulation->changeParticleToFluidType(*record.a, FT_AcidWater);
            if (mEffects.mSmokeSet)
                Effects::spawnAcidSmoke(*mEffects.mSmokeSet, record.mPosition, 0.75f, 1.25f, ACID_EFFECT_SIZE);
            if (mEffects.mSpraySet)
                Effects::spawnAcidContamination(*mEffects.mSpraySet, record.mPosition, CONTAMINATION_SIZE);
        }
    }

    // Collects the connected body around start and changes it as a whole. Pairs with no branch,
    // such as heating steam, change nothing, yet the size of the body is still returned.
    int FluidReactions::changePoolTemperature(FluidParticle& start, TempChange change, float factor)
    {
        // Kept in a local because start is itself in the pool and may be converted or removed
        // below.
        const int type = start.mFluidType;
        std::vector<FluidParticle*> pool;
        IndexGrid<MaterialInfo>* materials = mTerrain.getMaterialGrid();
        addParticleAndNeighbors(start, factor, pool, mSimulation->getParticlesForFluid(type), materials);
        if (change == TC_Reset)
        {
            for (FluidParticle* p : pool)
                p->mTemperature = 0.0f;
        }
        else if (change == TC_Cool && type == FT_Water)
        {
            for (FluidParticle* p : pool)
            {
                const GridCell cell = mTerrain.getGrid()->getCellForPos(p->mPosition);
                // A drop in cell (5, 5) freezes the empty cells from (4, 4) to (6, 6). Cells
                // outside the grid are skipped, and other materials stay as they are.
                for (int y = cell.y - 1; y <= cell.y + 1; ++y)
                    for (int x = cell.x - 1; x <= cell.x + 1; ++x)
                        if (materials->contains(GridCell(x, y)) && materials->at(x, y).material == MT_Empty)
                            materials->at(x, y).material = MT_Ice;
                mTerrain.flagCellForRedraw(cell);
                // Removed after its position has been read for the cell. The crystals are placed
                // afterwards through the same pointers, so a removed slot has to keep its last
                // position.
                mSimulation->removeParticle(*p);
                // Counts drops and not cells: two drops frozen in one cell raise its entry by two.
                ++mTerrain.mIceCells[cell];
            }
            addParticlesOverPool(pool, ICE_CRYSTAL_FIRST_TEXTURE, ICE_CRYSTAL_LAST_TEXTURE, 0.3f, PPM_Random, 0.02f,
                                  1.2f, 1.4f, -1.0f, 1.0f, 1.0f, 1.3f, 0.0f, 0.4f);
            if (mGameState)
                mGameState->_notifyMadeIce();
        }
        else if (change == TC_Cool && type == FT_Steam)
        {
            for (FluidParticle* p : pool)
            {
                p->mTemperature = 0.0f;
                mSimulation->changeParticleToFluidType(*p, FT_Water);
            }
            // The crystals inherit the motion of the steam they replace, while the steam puffs
            // below are pushed away from the middle of the pool.
            addParticlesOverPool(pool, ICE_CRYSTAL_FIRST_TEXTURE, ICE_CRYSTAL_LAST_TEXTURE, 0.4f, PPM_Inherit, 0.1f,
                                  0.4f, 0.6f, -3.0f, 3.0f, 1.8f, 2.1f, 0.0f, 0.5f);
        }
        else if (change == TC_Heat && type == FT_Water)
        {
            for (FluidParticle* p : pool)
            {
                p->mTemperature = 0.0f;
                mSimulation->changeParticleToFluidType(*p, FT_Steam);
            }
            addParticlesOverPool(pool, STEAM_PUFF_TEXTURE, STEAM_PUFF_TEXTURE, 0.2f, PPM_Outward, 0.15f, 0.8f, 1.1f,
                                  -3.0f, 3.0f, 0.8f, 1.0f, 0.0f, 0.5f);
        }
        return static_cast<int>(pool.size());
    }

    // A flood fill: pool is both the result and the queue. It starts with start, and each member
    // adds the neighbours not yet in it until none is left.
    void FluidReactions::addParticleAndNeighbors(FluidParticle& start, float factor, std::vector<FluidParticle*>& pool,
                                         FluidParticleSet& set, IndexGrid<MaterialInfo>* materials)
    {
        const float radius = start.mSize * factor;
        const float radiusSquared = radius * radius;
        pool.assign(1, &start);
        // Written as a negated test so that a radius that is not a number also stops here. The
        // pool is then start alone.
        if (!(radius > 0.0f) || !materials)
            return;
        // The live particles bucketed in square cells one radius wide, sorted by cell and then slot: a member's
        // neighbours all lie in its own cell's 3 x 3 block, so the fill costs the pool, not pool x slots.
        struct Entry
        {
            int64_t cell;
            int slot;
            bool operator<(const Entry& o) const { return cell < o.cell || (cell == o.cell && slot < o.slot); }
        };
        const auto cellKey = [radius](const Vector2& p, int dx, int dy) {
            // Rounding down, and not towards zero, keeps cells on both sides of zero apart. With
            // radius 2, the point (5, -1) lies in cell (2, -1).
            const int64_t cx = static_cast<int64_t>(std::floor(p.x / radius)) + dx;
            const int64_t cy = static_cast<int64_t>(std::floor(p.y / radius)) + dy;
            // Packs both cell numbers into one sortable key; cell (2, -1) gives 2 * 2^32 - 1. Keys
            // stay distinct while cy fits in 32 signed bits.
            return cx * 0x100000000LL + cy;
        };
        std::vector<Entry> buckets;
        buckets.reserve(static_cast<size_t>(set.mCount));
        std::vector<char> inPool(static_cast<size_t>(set.mCapacity), 0);
        for (int j = 0; j <= set.mHighestIndex && j < set.mCapacity; ++j)
            if (set.at(j).mAlive)
                buckets.push_back(Entry{cellKey(set.at(j).mPosition, 0, 0), j});
        std::sort(buckets.begin(), buckets.end());
        // Marks start so that it is not appended again. The address is compared because a particle
        // from outside this set could carry the id of another slot.
        if (start.mId >= 0 && start.mId < set.mCapacity && &set.at(start.mId) == &start)
            inPool[static_cast<size_t>(start.mId)] = 1;

        std::vector<int> found;
        // Runs by index because push_back may move the vector's storage and would invalidate
        // iterators. member refers to the particle itself, so it stays valid.
        for (size_t m = 0; m < pool.size(); ++m)
        {
            const FluidParticle& member = *pool[m];
            found.clear();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                {
                    const int64_t key = cellKey(member.mPosition, dx, dy);
                    // Slot -1 sorts before every real slot, so the search lands on the first entry
                    // of the cell, or on a later cell if this one is empty.
                    auto it = std::lower_bound(buckets.begin(), buckets.end(), Entry{key, -1});
                    for (; it != buckets.end() && it->cell == key; ++it)
                    {
                        const FluidParticle& candidate = set.at(it->slot);
                        if (&candidate == &member || inPool[static_cast<size_t>(it->slot)] ||
                            !isParticleNeighboring(materials, candidate, member, radiusSquared))
                            continue;
                        // Marked further down and not here. No slot is found twice, since it sits
                        // in one bucket and the nine cells searched are different.
                        found.push_back(it->slot);
                    }
                }
            // In slot order, as a scan of the slots would append them.
            std::sort(found.begin(), found.end());
            // The order of the pool decides which particle gets which random values in
            // addParticlesOverPool, so it must not depend on the order of the cells.
            for (int slot : found)
            {
                inPool[static_cast<size_t>(slot)] = 1;
                pool.push_back(&set.at(slot));
            }
        }
    }

    bool FluidReactions::isParticleNeighboring(IndexGrid<MaterialInfo>* materials, const FluidParticle& candidate,
                                      const FluidParticle& member, float radiusSquared)
    {
        return mTerrain.isParticleNeighboring(*materials, candidate, member, radiusSquared);
    }

    void FluidReactions::addParticlesOverPool(const std::vector<FluidParticle*>& pool, int textureFirst, int textureLast,
                                      float chance, PoolParticleMovement movement, float speed, float lifeMin,
                                      float lifeMax, float spinMin, float spinMax, float sizeMin, float sizeMax,
                                      float endSizeMin, float endSizeMax)
    {
        if (!mEffects.mGeneralSet || pool.empty())
            return;
        Vector2 mean;
        for (const FluidParticle* p : pool)
            mean += p->mPosition;
        mean = mean / static_cast<float>(pool.size());
        for (const FluidParticle* p : pool)
        {
            // The chance is drawn first, even when the set is full, but a skipped particle uses
            // none of the later draws. With a chance of 0.3, a draw of 2000 gives an effect and
            // one of 5000 does not.
            if (randomFraction() > chance || mEffects.mGeneralSet->mFreeList.empty())
                continue;
            Vector2 previous = p->mPreviousPosition;
            if (movement == PPM_Random)
            {
                const float x = LevelRandom::draw() * 0.0002f - 1.0f;
                const float y = LevelRandom::draw() * 0.0002f - 1.0f;
                Vector2 u(x, y);
                // A vector of almost no length is left as it is, which avoids dividing by zero;
                // the particle then hardly moves.
                if (u.length() > 1e-8f)
                    u = u / u.length();
                previous = p->mPosition - u * speed;
            }
            else if (movement == PPM_Outward)
            {
                // For a pool of one drop the mean is the drop's own position, so its effect starts
                // without motion.
                Vector2 d = p->mPosition - mean;
                if (d.length() > 1e-8f)
                    d = d / d.length();
                // Placing the previous position nearer the middle makes the particle move
                // outwards.
                previous = p->mPosition - d * speed;
            }
            // Size, life, spin, picture and end size are drawn in separate statements so that
            // their random order is fixed.
            const float size = randomIn(sizeMin, sizeMax);
            const float life = randomIn(lifeMin, lifeMax);
            const float spin = randomIn(spinMin, spinMax);
            // Both ends can come up: 62 to 66 gives five choices. Equal ends give that one picture
            // but still use a random value.
            const int texture = textureFirst + std::rand() % (textureLast - textureFirst + 1);
            const float endSize = randomIn(endSizeMin, endSizeMax);
            Effects::takeEffect(*mEffects.mGeneralSet, p->mPosition, previous, p->scale() * size, p->scale() * endSize,
                                life, 0.0f, spin, texture, 0.5f, false);
        }
    }

    void FluidReactions::reportTemperatureContact(TemperatureContact& contact)
    {
        // Without a handler the contact is dropped. setSimulation installs _temperatureContact as
        // the handler.
        if (mTemperatureHandler)
            mTemperatureHandler->invoke(&contact);
    }

    void FluidReactions::_temperatureContact(void* parameters)
    {
        // The cast relies on the handler being invoked with a TemperatureContact, as
        // reportTemperatureContact does.
        const TemperatureContact& contact = *static_cast<TemperatureContact*>(parameters);
        if (contact.changesPool)
            changePoolTemperature(*contact.particle, static_cast<TempChange>(contact.change), contact.scale);
    }

    void FluidReactions::keepFromCloud(FluidParticle* drop, Cloud& cloud, float seconds)
    {
        // Assigning replaces an older entry, so a drop remembers just the last cloud it left and
        // that cloud's full time.
        mNoReabsorbTimers[drop] = NoReabsorbData{seconds, &cloud};
    }

    void FluidReactions::_particleRemoved(void* particle)
    {
        mNoReabsorbTimers.erase(static_cast<FluidParticle*>(particle));
    }

    void FluidReactions::updateNoReabsorbTimers(float dt)
    {
        // erase returns the next entry, so the iterator moves on by itself in that branch and is
        // advanced by hand in the other.
        for (auto it = mNoReabsorbTimers.begin(); it != mNoReabsorbTimers.end();)
        {
            it->second.mTimer -= dt;
            // A timer at exactly zero still holds. With 0.5 seconds and steps of 0.25 it goes to
            // 0.25, 0 and -0.25, and is erased on the third step.
            if (it->second.mTimer < 0.0f)
                it = mNoReabsorbTimers.erase(it);
            else
                ++it;
        }
    }

    void FluidReactions::annihilateCloudCallback(void*)
    {
        // Reached when release has emptied the list while callbacks were still waiting on the
        // timeline.
        if (mAnnihilationList.empty())
            return;
        FluidParticle* p = mAnnihilationList.back();
        // The burst needs the particle's position, so it comes before the removal. Taking from the
        // back means that the last particle listed vanishes first.
        _acidBurst(p->mPosition);
        if (mSimulation)
            mSimulation->removeParticle(*p);
        mAnnihilationList.pop_back();
        // Undoes the flag that acidVsCloud cleared, once the last particle is gone.
        if (mAnnihilationList.empty() && mGameState)
            mGameState->mCloudAnnihilationDone = true; // the level may end again
    }
}
