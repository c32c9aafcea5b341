/*
 * Keeps the particles of the fluids in one set per fluid and lists them by grid cell, so that
 * neighbour and proximity queries read a few cells rather than whole sets. Adding a particle
 * leaves it outside the grid until a later grid update; removing one also drops its partner
 * decoration and its cell entry. Once per frame the particle trails shift, partner decorations
 * follow their particles, and bubbles are pushed by the fluid in their cell before they are
 * integrated. Cell lists and the occupied flags in mStep must change together, as must the paired
 * partner maps.
 */
#include <Pondle/Fluids/FluidSimulation.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Utilities/ValueTweaker.h>
#include <Pondle/Fluids/FluidPool.h>
#include <Pondle/Fluids/FluidRenderer.h>
#include <Pondle/Fluids/FluidStepData.h>

namespace Pondle
{
    using Kelvane::Particle;
    using Kelvane::ParticleSet;
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        constexpr float STEAM_AND_CLOUD_DAMPING = 0.01f;
        constexpr float DECORATION_DAMPING = 0.05f;
        // Capacity reserved up front for a cell's list, not a limit: a more crowded cell grows its
        // vector past it.
        constexpr int CELL_LIST_RESERVE = 32;

        // The 21 decoration textures in list order, each with the fluid whose list holds its position.
        struct DecorationTexture
        {
            // The same file appears in several rows on purpose, because the row number, not the
            // picture, tells which fluid a bubble belongs to.
            const char* file;
            int fluid;
        };
        // The row number is the texture index used everywhere else, and each fluid's list collects
        // its rows in this order. The texture ranges in the fluid descriptions count within that
        // list: entries 3 to 4 of FT_Cloud are rows 10 and 11, the two loop textures. Moving or
        // inserting a row therefore changes what those ranges pick.
        const DecorationTexture DECORATION_TEXTURES[] = {
            {"part_vudad_bubble_1.png", FT_Water},      {"part_vudad_bubble_2.png", FT_Water},
            {"part_vudad_bubble_3.png", FT_Water},      {"part_steam_1.png", FT_Steam},
            {"part_steam_2.png", FT_Steam},             {"part_steam_3.png", FT_Steam},
            {"part_steam_4.png", FT_Steam},             {"part_vudad_bubble_1.png", FT_Cloud},
            {"part_vudad_bubble_2.png", FT_Cloud},      {"part_vudad_bubble_3.png", FT_Cloud},
            {"loop01.webp", FT_Cloud},                  {"loop02.webp", FT_Cloud},
            {"part_acid_bubble_1.png", FT_AcidWater},   {"part_acid_bubble_2.png", FT_AcidWater},
            {"part_acid_dark_soft.png", FT_AcidWater},  {"part_acid_light_hard.png", FT_AcidWater},
            {"part_vudad_bubble_1.png", FT_CloudWater}, {"part_vudad_bubble_2.png", FT_CloudWater},
            {"part_vudad_bubble_3.png", FT_CloudWater}, {"part_acid_dark_soft.png", FT_CloudWater},
            {"part_acid_light_hard.png", FT_CloudWater},
        };
        const char* const DECORATION_TEXTURE_FOLDER = "/Pondle/Textures/";

        // A value in lo .. hi in 10001 steps of the C library generator.
        float randomInRange(float lo, float hi)
        {
            // The remainder runs from 0 to 10000, so both ends can come up: with lo 1 and hi 2, a
            // remainder of 5000 gives 1.5.
            return lo + (hi - lo) * 0.0001f * static_cast<float>(std::rand() % 10001);
        }

        // One entry of an inclusive texture range of a fluid's list, chosen at random.
        int randomTexture(const std::vector<int>& list, int first, int last)
        {
            // Both ends count, so first 3 and last 4 give a remainder by 2 and position 3 or 4.
            // The list must reach at least to last, and last must not be below first.
            const int position = first + std::rand() % (last - first + 1);
            return list[static_cast<size_t>(position)];
        }

        // The caller owns the returned set; the constructor stores the three it makes in members
        // that the destructor deletes.
        ParticleSet* makeDecorationSet()
        {
            ParticleSet* set = new ParticleSet(FluidSimulation::DECORATION_SET_SIZE);
            set->mIntegrator.mFriction = DECORATION_DAMPING;
            return set;
        }

        // A decoration at pos that lives `lifetime` seconds (-1 endless), moving with nothing.
        void placeDecoration(Particle& d, const Vector2& pos, const Vector2& size, const Vector2& endSize,
                             float lifetime, int texture)
        {
            // Slots are reused, so the state left by the previous decoration is overwritten here.
            // Callers that want another fade, alpha, gravity flag or previous position must set it
            // after this call, or it is lost.
            d.mMass = 1.0f;
            d.mInverseMass = 1.0f;
            d.mAngle = 0.0f;
            d.mOmega = 0.0f;
            d.mPosition = pos;
            // Equal to the position, so that no displacement is left over from the slot's last
            // use.
            d.mPreviousPosition = pos;
            d.mVelocity = Vector2();
            d.mAcceleration = Vector2();
            d.mStartSize = size;
            d.mSize = size;
            d.mGrowToSize = endSize;
            d.mApexStart = 0.0f;
            d.mApexEnd = 0.0f;
            d.mLifetime = lifetime;
            d.mTotalLifetime = lifetime;
            d.mTextureIndex = texture;
            d.mAlive = true;
            d.mGravity = true;
            d.mUserFlag = true;
            d.mFadeInTime = 0.0f;
            d.mFadeOutTime = 0.5f;
            d.mAlphaFactor = 1.0f;
        }
    }

    // Builds in dependency order: the neighbour table reads the dimensions of the cell lists, and
    // the textures load after the lists and the fluid map have been keyed by table row. The
    // tweakable values are mapped by address, so the object must stay where it is until its
    // destructor removes the mappings.
    FluidSimulation::FluidSimulation(int maxParticlesPerFluid, const Kelvane::AABB& simBounds,
                                     const Kelvane::AABB& worldBounds)
        : mFluids(FT_Count), mMaxParticlesPerFluid(maxParticlesPerFluid), mSimBounds(simBounds),
          mWorldBounds(worldBounds)
    {
        Kelvane::ValueTweaker::mapTweakableValue("GRAVITY", &mGravity, this);
        Kelvane::ValueTweaker::mapTweakableValue("COLLISION_DISTANCE", &mCollisionDistance, this);
        Kelvane::ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MIN", &mDensityForMinScale, this);
        Kelvane::ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MAX", &mDensityForMaxScale, this);

        for (int t = 0; t < FT_Count; ++t)
        {
            Fluid& fluid = mFluids[static_cast<size_t>(t)];
            fluid.description = FluidDescriptions[t];
            fluid.mParticles.initParticles(static_cast<unsigned>(std::max(0, maxParticlesPerFluid)));
            if (t == FT_Steam || t == FT_Cloud)
                fluid.mParticles.mIntegrator.mFriction = STEAM_AND_CLOUD_DAMPING;
        }

        const float width = std::fabs(simBounds.max.x - simBounds.min.x);
        const float height = std::fabs(simBounds.max.y - simBounds.min.y);
        // Rounds down, so a span of 7.9 grid distances gives 7 columns, and a span shorter than
        // one distance still gives one column rather than an empty grid.
        const int columns = std::max(1, static_cast<int>(std::floor(width / FLUID_GRID_H_DISTANCE)));
        const int rows = std::max(1, static_cast<int>(std::floor(height / FLUID_GRID_H_DISTANCE)));
        // The origin takes max.y and the height is min.y minus max.y, which is negative when max.y
        // is the larger. Row numbers therefore need not grow with y, and code turning a box into
        // cells has to sort the results.
        mGrid = new Grid(Vector2(worldBounds.min.x, worldBounds.max.y), simBounds.max.x - simBounds.min.x,
                         simBounds.min.y - simBounds.max.y, columns, rows);
        mCellParticles = new IndexGrid<std::vector<FluidParticle*>>(columns, rows);
        for (int i = 0; i < mCellParticles->getCount(); ++i)
            (*mCellParticles)[i].reserve(CELL_LIST_RESERVE);
        _buildNeighborTable();

        mPairs = new StepPairs(MAX_PAIRS, maxParticlesPerFluid);
        mStep = new StepParticles(columns, rows, maxParticlesPerFluid);
        Kelvane::Logger::printf("TRV", Kelvane::Logger::DEBUG, "FluidSimulation::ctor() - pre gl error check\n");

        mBubbles = makeDecorationSet();
        mAcidDecorations = makeDecorationSet();
        mCloudDecorations = makeDecorationSet();
        for (int position = 0; position < static_cast<int>(sizeof(DECORATION_TEXTURES) / sizeof(*DECORATION_TEXTURES));
             ++position)
        {
            const int fluid = DECORATION_TEXTURES[position].fluid;
            // Stores the row number both ways: fluid to rows for choosing a texture, and row to
            // fluid so that _moveBubbles can tell which fluid a bubble came from.
            mDecorationTextureLists[fluid].push_back(position);
            mTextureFluid[position] = fluid;
        }
        _loadDecorationTextures();
    }

    FluidSimulation::~FluidSimulation()
    {
        // Behaviours are deleted through this list and not through the matrix, where one behaviour
        // can fill two slots.
        for (CollisionBehavior* behavior : mCollisionBehaviors)
            delete behavior;
        delete mGrid;
        delete mCellParticles;
        delete mStep;
        delete mPairs;
        delete mBubbles;
        delete mAcidDecorations;
        delete mCloudDecorations;
        // The renderer holds a reference to this simulation; the members it refers to are still
        // alive while the destructor's body runs.
        delete mRenderer;
        // The tweaker was given the addresses of members, so the mappings must go before those
        // members do.
        Kelvane::ValueTweaker::removeMappingsForOwner(this);
    }

    // Appends in table order, which makes the position in mDecorationTextures equal the row number
    // held by the decorations. That match holds only if the list is empty when this starts.
    void FluidSimulation::_loadDecorationTextures()
    {
        for (const DecorationTexture& texture : DECORATION_TEXTURES)
            mDecorationTextures.push_back(Kelvane::TextureManager::getManager()->getTexture(
                std::string(DECORATION_TEXTURE_FOLDER) + texture.file));
    }

    // Stores for each cell the indices of the cells around it, itself included, clipped at the
    // grid's edges: nine inside, four in a corner of a grid at least two cells each way. With 4
    // columns and 2 or more rows, cell 0 gets 0, 4, 1, 5, since the inner loop walks down a
    // column. Indices are row by row, y * columns + x, and must match the indexing of the cell
    // lists.
    void FluidSimulation::_buildNeighborTable()
    {
        const int columns = mCellParticles->getColumns();
        const int rows = mCellParticles->getRows();
        mNeighborCells.assign(static_cast<size_t>(mCellParticles->getCount()), NeighborEntry());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
            {
                NeighborEntry& entry = mNeighborCells[static_cast<size_t>(y * columns + x)];
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    for (int ny = y - 1; ny <= y + 1; ++ny)
                        if (nx >= 0 && ny >= 0 && nx < columns && ny < rows)
                            entry.cells[entry.count++] = static_cast<uint32_t>(ny * columns + nx);
            }
    }

    FluidParticle* FluidSimulation::addParticle(int type, float mass, const Vector2& pos, float temperature)
    {
        return addParticle(type, mass, pos, pos, temperature);
    }

    // Takes a slot from the fluid's set and gives it the description's starting size and smallest
    // scale. Returns null when the set hands out no particle, so callers must check. The
    // description's size must not be zero, because its inverse is stored.
    FluidParticle* FluidSimulation::addParticle(int type, float mass, const Vector2& pos, const Vector2& previousPos,
                                                float temperature)
    {
        const FluidDescription description = mFluids[static_cast<size_t>(type)].description;
        FluidParticle* particle = getParticlesForFluid(type).addParticle(type, mass, pos, previousPos, Vector2(1, 1),
                                                                         Vector2(), Vector2());
        if (!particle)
            return nullptr;
        particle->scale() = Vector2(description.mScaleMin, description.mScaleMin);
        particle->mTemperature = temperature;
        particle->mLifetime = 0.0f;
        particle->mSize = description.mSize;
        particle->mTargetSize = description.mSize;
        particle->mInvSize = 1.0f / description.mSize;
        // Listed by the next grid update, whichever cell it starts in (cell 0 included).
        particle->mGridCellIndex = NOT_IN_GRID;
        // Every mPartnerEvery-th id gets a decoration: with 4, ids 0, 4, 8 and so on. The test
        // against zero comes first because it also keeps the remainder from dividing by zero.
        if ((type == FT_AcidWater || type == FT_Cloud) && description.mPartnerEvery != 0 &&
            particle->mId % description.mPartnerEvery == 0)
            _makePartner(*particle, description);
        return particle;
    }

    // Returns -1 when the set has no free slot, which callers treat as having no decoration to
    // place.
    int FluidSimulation::_takeDecoration(ParticleSet& set)
    {
        return set.mFreeList.empty() ? -1 : set.takeParticle();
    }

    // Gives a particle a decoration that follows it until _removePartner ends it. If the set is
    // full the particle simply goes without, and neither map is touched. The two maps must stay
    // mirror images: one lets the frame update walk decorations, the other lets removal start from
    // the particle.
    void FluidSimulation::_makePartner(FluidParticle& particle, const FluidDescription& description)
    {
        const bool cloud = particle.mFluidType == FT_Cloud;
        const int texture = randomTexture(mDecorationTextureLists[particle.mFluidType],
                                          description.mPartnerTextureFirst, description.mPartnerTextureLast);
        // Half the cloud partners are mirrored left to right by a negative width, so code that
        // uses the width as a distance has to square it or drop its sign.
        const float sign = cloud && std::rand() % 2 == 0 ? -1.0f : 1.0f;
        const float k = randomInRange(description.mPartnerSizeMin, description.mPartnerSizeMax);
        ParticleSet& set = cloud ? *mCloudDecorations : *mAcidDecorations;
        const int index = _takeDecoration(set);
        if (index < 0)
            return;
        Particle& d = set.mParticles[static_cast<size_t>(index)];
        // The lifetime of -1 marks it endless, and equal start and end sizes keep it from growing.
        placeDecoration(d, particle.mPosition, Vector2(sign * k, -k), Vector2(sign * k, -k), -1.0f, texture);
        if (cloud)
        {
            d.mAlphaFactor = 0.0f; // fades in once shown
            mCloudPartnerByIndex[index] = &particle;
            mCloudPartnerByParticle[&particle] = index;
        }
        else
        {
            mAcidPartnerByIndex[index] = &particle;
            mAcidPartnerByParticle[&particle] = index;
        }
    }

    // Does nothing for a particle without a partner, which lets removeParticle call it for both
    // sets without checking the fluid. The slot index is read through the iterator, so that entry
    // has to be erased last.
    void FluidSimulation::_removePartner(ParticleSet& set, std::map<int, FluidParticle*>& byIndex,
                                         std::map<FluidParticle*, int>& byParticle, FluidParticle& particle)
    {
        const auto found = byParticle.find(&particle);
        if (found == byParticle.end())
            return;
        set.removeParticle(found->second);
        byIndex.erase(found->second);
        byParticle.erase(found);
    }

    // Takes the particle off its cell's list and clears the occupied flag when the list becomes
    // empty. It leaves mGridCellIndex as it was, so a caller that keeps the particle must set a
    // new index.
    void FluidSimulation::_removeFromCell(FluidParticle& particle)
    {
        if (particle.mGridCellIndex == NOT_IN_GRID)
            return;
        std::vector<FluidParticle*>& list = (*mCellParticles)[static_cast<int>(particle.mGridCellIndex)];
        const auto found = std::find(list.begin(), list.end(), &particle);
        if (found != list.end())
            list.erase(found);
        if (list.empty())
            mStep->setOccupied(particle.mGridCellIndex, false);
    }

    // Does not take the particle off an earlier list; one that is already listed must go through
    // _removeFromCell first, or it would stand in two cells.
    void FluidSimulation::_addToCell(FluidParticle& particle, uint32_t index)
    {
        particle.mGridCellIndex = index;
        (*mCellParticles)[static_cast<int>(index)].push_back(&particle);
        mStep->setOccupied(index, true);
    }

    // Partners go first, while the maps can still be searched by this particle's address. The
    // callback runs next, before the particle is returned to its set and while it is still in its
    // cell list, and is invoked only for a living particle.
    void FluidSimulation::removeParticle(FluidParticle& particle)
    {
        _removePartner(*mAcidDecorations, mAcidPartnerByIndex, mAcidPartnerByParticle, particle);
        _removePartner(*mCloudDecorations, mCloudPartnerByIndex, mCloudPartnerByParticle, particle);
        if (particle.mAlive && mParticleRemovedCallback)
            mParticleRemovedCallback->invoke(&particle);
        // Read before the set takes the particle back, because the decision to clean up the cell
        // list depends on its state before that.
        const bool wasAlive = particle.mAlive;
        getParticlesForFluid(particle.mFluidType).removeParticle(particle);
        if (wasAlive)
            _removeFromCell(particle);
    }

    // Moves the particle's state into a new one from the other fluid's set, so pointers to the old
    // particle do not follow the change. The replacement is taken from the set directly, without
    // addParticle, and so gets no partner decoration. The old particle is removed even when no
    // replacement was available, and the removal callback runs for it if it is alive.
    void FluidSimulation::changeParticleToFluidType(FluidParticle& particle, int newType)
    {
        FluidParticle* replacement = getParticlesForFluid(newType).addParticle(
            newType, mFluids[static_cast<size_t>(newType)].description.mMass, particle.mPosition,
            particle.mPreviousPosition, particle.scale(), particle.mVelocity, particle.mAcceleration);
        if (replacement)
        {
            replacement->mTemperature = particle.mTemperature;
            replacement->mDensity = particle.mDensity;
            replacement->mNearDensity = particle.mNearDensity;
            replacement->scale() = particle.scale();
            replacement->mLifetime = particle.mLifetime;
            replacement->mSize = particle.mSize;
            // The target becomes the current size, so a size change in progress stops here instead
            // of carrying on in the new fluid.
            replacement->mTargetSize = particle.mSize;
            replacement->mInvSize = particle.mInvSize;
            // Joining the old particle's cell at once makes the replacement visible to cell
            // queries before the next grid update.
            if (particle.mGridCellIndex != NOT_IN_GRID)
                _addToCell(*replacement, particle.mGridCellIndex);
            else
                replacement->mGridCellIndex = NOT_IN_GRID;
        }
        removeParticle(particle);
    }

    int FluidSimulation::killFluidPool(FluidPool* pool)
    {
        // Removal may reach the pool's owner; walk a copy.
        const std::vector<FluidParticle*> particles = pool->mParticles;
        for (FluidParticle* particle : particles)
            removeParticle(*particle);
        return static_cast<int>(pool->mParticles.size());
    }

    void FluidSimulation::addHoldEntry(FluidParticle& particle, float factor, int steps)
    {
        mHoldList.push_back(HoldEntry{&particle, factor, steps});
    }

    // Takes ownership: the destructor deletes each registered entry, so one object must not be
    // passed twice. Both orders of the pair are filled, so a lookup works whichever type comes
    // first. Registering a pair again redirects the lookup, while the earlier behaviour stays
    // owned until destruction.
    void FluidSimulation::addCollisionBehavior(int typeA, int typeB, CollisionBehavior* behavior)
    {
        behavior->mRecords.reserve(DEFAULT_COLLISION_RECORD_AMOUNT);
        mCollisionBehaviors.push_back(behavior);
        mBehaviorMatrix[typeA * FT_Count + typeB] = behavior;
        mBehaviorMatrix[typeB * FT_Count + typeA] = behavior;
    }

    // Returns false and keeps the current scan when this machine cannot run the requested width.
    bool FluidSimulation::setNeighborScan(NeighborScan::Width width)
    {
        if (!NeighborScan::runsHere(width))
            return false;
        mNeighborScan = NeighborScan(width);
        return true;
    }

    std::vector<FluidParticle*>& FluidSimulation::getParticleListForFluidCell(const GridCell& cell)
    {
        return mCellParticles->at(cell);
    }

    std::vector<FluidParticle*>& FluidSimulation::getParticleListForFluidCellIndex(uint32_t index)
    {
        return (*mCellParticles)[static_cast<int>(index)];
    }

    const FluidSimulation::NeighborEntry& FluidSimulation::getNeighborListForFluidCellIndex(uint32_t index) const
    {
        return mNeighborCells[index];
    }

    // Gives the inclusive range of cells between the box's corners. The corners are sorted per
    // axis because the cell of box.min can have the higher row number.
    void FluidSimulation::getBoundaryFluidCellsForAABB(const Kelvane::AABB& box, GridCell& low, GridCell& high) const
    {
        const GridCell a = mGrid->getCellForPos(box.min);
        const GridCell b = mGrid->getCellForPos(box.max);
        low = GridCell(std::min(a.x, b.x), std::min(a.y, b.y));
        high = GridCell(std::max(a.x, b.x), std::max(a.y, b.y));
    }

    // Answers by cell, not by distance: one cloud particle anywhere in the point's cell is enough,
    // and particles of other fluids do not count.
    bool FluidSimulation::positionInFluid(const Vector2& point) const
    {
        for (const FluidParticle* particle : mCellParticles->at(mGrid->getCellForPos(point)))
            if (particle->mFluidType == FT_Cloud)
                return true;
        return false;
    }

    // Collects candidates from the cells under the square around the point, then tests the real
    // distance, so particles in the square's corners are rejected. The comparison is strict: with
    // radius 2, a particle exactly 2 away does not count. Dead particles and fluids that do not
    // press on the given one are passed over.
    bool FluidSimulation::fluidWithin(const Vector2& point, float radius, int fluid) const
    {
        GridCell low, high;
        getBoundaryFluidCellsForAABB(Kelvane::AABB(point - Vector2(radius, radius), point + Vector2(radius, radius)),
                                     low, high);
        const float reachSquared = radius * radius;
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x)
                for (const FluidParticle* particle : mCellParticles->at(GridCell(x, y)))
                    if (particle->mAlive && pressOnEachOther(fluid, particle->mFluidType) &&
                        (particle->mPosition - point).lengthSquared() < reachSquared)
                        return true;
        return false;
    }

    // Bubble forces have to be added before updateParticles integrates them. Bubbles spawned in
    // this call are integrated too, but feel the fluid only from the next frame on.
    void FluidSimulation::updatePerFrame(float dt)
    {
        for (Fluid& fluid : mFluids)
        {
            FluidParticleSet& set = fluid.mParticles;
            if (set.mCount == 0)
                continue;
            // Runs through the highest used slot, so dead slots in between shift their trails as
            // well.
            for (int i = 0; i <= set.mHighestIndex; ++i)
            {
                FluidParticle& p = set.at(i);
                // Shifts from the oldest entry down, so each value is copied before it is
                // overwritten; entry 0 then takes the current position.
                for (int k = FluidParticle::TRAIL_LENGTH - 1; k > 0; --k)
                    p.mTrail[k] = p.mTrail[k - 1];
                p.mTrail[0] = p.mPosition;
            }
        }
        for (const auto& partner : mAcidPartnerByIndex)
            if (mAcidDecorations->mParticles[static_cast<size_t>(partner.first)].mAlive)
                mAcidDecorations->mParticles[static_cast<size_t>(partner.first)].mPosition = partner.second->mPosition;
        updateCloudSuspendedParticles(dt, false);
        _moveBubbles();
        if (mBubbleSpawnCounter == 0)
            _spawnAmbientBubbles(dt);
        // Counts 0 to BUBBLE_SPAWN_PERIOD - 1 and wraps, so spawning runs once per period: with a
        // period of 4 the values are 0, 1, 2, 3, 0.
        mBubbleSpawnCounter = mBubbleSpawnCounter > BUBBLE_SPAWN_PERIOD - 2 ? 0 : mBubbleSpawnCounter + 1;
        mBubbles->updateParticles(dt);
    }

    // Moves the cloud decorations to their particles, then settles which of them show where they
    // overlap. Lower slots win, since they are visited first. Alpha changes by 0.05 per unit of
    // dt, so a full fade takes 20 units, while instant jumps straight to shown or hidden.
    void FluidSimulation::updateCloudSuspendedParticles(float dt, bool instant)
    {
        ParticleSet& set = *mCloudDecorations;
        for (const auto& partner : mCloudPartnerByIndex)
            if (set.mParticles[static_cast<size_t>(partner.first)].mAlive)
                set.mParticles[static_cast<size_t>(partner.first)].mPosition = partner.second->mPosition;

        // Greedy thinning: each decoration that shows hides the unvisited ones overlapping it.
        const int highest = set.mHighestIndex;
        // This scratch buffer is cleared but not resized here, so it must already hold an entry
        // for each slot up to the highest.
        std::vector<char>& visited = mStep->decorationVisited;
        std::fill(visited.begin(), visited.end(), 0);
        for (int i = 0; i <= highest; ++i)
        {
            Particle& shown = set.mParticles[static_cast<size_t>(i)];
            if (!shown.mAlive || visited[static_cast<size_t>(i)])
                continue;
            visited[static_cast<size_t>(i)] = 1;
            shown.mAlphaFactor = instant ? 1.0f : std::min(1.0f, shown.mAlphaFactor + 0.05f * dt);
            for (int j = 0; j <= highest; ++j)
            {
                Particle& other = set.mParticles[static_cast<size_t>(j)];
                if (!other.mAlive || visited[static_cast<size_t>(j)])
                    continue;
                const float d2 = (other.mPosition - shown.mPosition).lengthSquared();
                // The limit uses the width of the decoration that may be hidden: width 3 gives 18,
                // a distance of about 4.24. Squaring also removes the negative sign of mirrored
                // decorations.
                const float limit = 2.0f * other.mSize.x * other.mSize.x;
                // Non-negative floats sort in the same order as their bit patterns, so this asks
                // for d2 to lie at least ten representable steps below the limit; equal values do
                // not overlap.
                if (floatBits(d2) + 10 <= floatBits(limit))
                {
                    visited[static_cast<size_t>(j)] = 1;
                    other.mAlphaFactor = instant ? 0.0f : std::max(0.0f, other.mAlphaFactor - 0.05f * dt);
                }
            }
        }
    }

    // Places a bubble at the source that shrinks to nothing over 0.4 to 1.5 seconds. With no free
    // slot it returns before drawing random numbers.
    void FluidSimulation::_spawnSplashBubble(const FluidParticle& source, int type)
    {
        const FluidDescription& description = mFluids[static_cast<size_t>(type)].description;
        if (mBubbles->mFreeList.empty())
            return;
        const int texture = randomTexture(mDecorationTextureLists[type], description.mSplashTextureFirst,
                                          description.mSplashTextureLast);
        const float f = randomInRange(1.0f, 2.0f);
        const float lifetime = 0.4f + static_cast<float>(std::rand() % 10001) * 0.00011f;
        const int index = mBubbles->takeParticle();
        placeDecoration(mBubbles->mParticles[static_cast<size_t>(index)], source.mPosition, Vector2(f, -f),
                        Vector2(0.0f, 0.0f), lifetime, texture);
    }

    // Adds the push of the surrounding fluid to each living bubble's acceleration, and shortens
    // the life of bubbles that have left the fluid they came from.
    void FluidSimulation::_moveBubbles()
    {
        for (int i = 0; i <= mBubbles->mHighestIndex; ++i)
        {
            Particle& bubble = mBubbles->mParticles[static_cast<size_t>(i)];
            if (!bubble.mAlive)
                continue;
            const std::vector<FluidParticle*>& list = mCellParticles->at(mGrid->getCellForPos(bubble.mPosition));
            const auto owner = mTextureFluid.find(bubble.mTextureIndex);
            // -1 matches no fluid type, so a bubble with an unmapped texture counts as outside its
            // fluid.
            const int ownerFluid = owner == mTextureFluid.end() ? -1 : owner->second;
            Vector2 sum;
            bool holdsOwner = false;
            for (const FluidParticle* particle : list)
            {
                sum += particle->mVelocity;
                holdsOwner = holdsOwner || particle->mFluidType == ownerFluid;
            }
            // Cuts the remaining life to a short fade. The lifetime test keeps this from
            // prolonging a bubble that has less than 0.2 seconds left, or from restarting the fade
            // each frame.
            if ((list.empty() || !holdsOwner) && bubble.mLifetime > 0.2f)
            {
                bubble.mLifetime = 0.2f;
                bubble.mFadeOutTime = 0.2f;
            }
            // Uses the sum and not the average, so crowded cells push harder: four particles
            // moving at (1, 0) add 2 to x.
            bubble.mAcceleration += sum * 0.5f;
            if (bubble.mGravity)
            {
                // The first listed particle decides lift and wobble, even in a mixed cell; an
                // empty cell falls back to water.
                const int first = list.empty() ? FT_Water : list.front()->mFluidType;
                const FluidDescription& description = mFluids[static_cast<size_t>(first)].description;
                bubble.mAcceleration.y += description.mBubbleLift;
                bubble.mAcceleration.x += std::sin(4.0f * bubble.mLifetime) * description.mBubbleWobble;
            }
        }
    }

    // Gives each occupied cell one chance at a bubble of its most common fluid, started with the
    // cell's average motion.
    void FluidSimulation::_spawnAmbientBubbles(float dt)
    {
        const int columns = mCellParticles->getColumns();
        for (int y = 0; y < mCellParticles->getRows(); ++y)
            for (int x = 0; x < columns; ++x)
            {
                const std::vector<FluidParticle*>& list = mCellParticles->at(x, y);
                if (list.empty())
                    continue;
                int counts[FT_Count] = {};
                Vector2 sum;
                for (const FluidParticle* particle : list)
                {
                    ++counts[particle->mFluidType];
                    sum += particle->mVelocity;
                }
                int majority = 0;
                for (int t = 1; t < FT_Count; ++t)
                    if (counts[t] >= counts[majority])
                        majority = t;
                const FluidDescription& description = mFluids[static_cast<size_t>(majority)].description;
                // At least three particles of the majority fluid are needed. The draw runs from 0
                // to 1 and must be strictly below the chance, so a chance of 0 never spawns, and
                // such a fluid needs no bubble textures.
                if (counts[majority] < 3 ||
                    !(static_cast<float>(std::rand() % 10001) * 0.0001f < description.mBubbleChance) ||
                    mBubbles->mFreeList.empty())
                    continue;
                // One draw of -1, 0 or 1 serves both axes, so the bubble starts at the cell's
                // position or half a cell away along one diagonal.
                const float o = static_cast<float>(std::rand() % 3 - 1);
                const Vector2 position = mGrid->getCellPos(GridCell(x, y)) +
                                         Vector2(mGrid->getCellWidth() / 2.0f * o, mGrid->getCellHeight() / 2.0f * o);
                const int texture = randomTexture(mDecorationTextureLists[majority], description.mBubbleTextureFirst,
                                                  description.mBubbleTextureLast);
                const float s = description.mBubbleSizeMin + (description.mBubbleSizeMax - description.mBubbleSizeMin) *
                                                                 0.0001f * static_cast<float>(std::rand() % 10001);
                const float lifetime = 2.0f + 0.0003f * static_cast<float>(std::rand() % 10001);
                const int index = mBubbles->takeParticle();
                Particle& bubble = mBubbles->mParticles[static_cast<size_t>(index)];
                placeDecoration(bubble, position, Vector2(s, -s), Vector2(s, -s), lifetime, texture);
                // Places the previous position behind the bubble along the cell's average
                // velocity: an average of (2, 0) with dt 0.5 puts it 2 units to the left. The
                // division relies on empty cells having been skipped above.
                bubble.mPreviousPosition = position - sum / static_cast<float>(list.size()) * (2.0f * dt);
                bubble.mFadeInTime = 0.5f;
                bubble.mGravity = description.mBubbleRises;
            }
    }
}
