#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Pondle/Fluids/Fluid.h>
#include <Pondle/Fluids/NeighborScan.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>

namespace Kelvane
{
    class ParticleSet;
    class SpriteBatch;
    class Texture;
}

namespace Pondle
{
    class FluidPool;
    class FluidRenderer;

    /// Two particles closer than the kernel radius, found by the last density pass; a belongs to the fluid that
    /// was being scanned, and the stiffness values are that fluid's.
    struct FluidPair
    {
        FluidParticle* a;
        FluidParticle* b;
        float mStiffness;
        float mNearStiffness;
        float mRestDensity;
        float mDistance;
        float mWeight;               ///< q = 1 - distance / radius, in 0 .. 1
        Kelvane::Vector2 mDirection; ///< unit vector from a toward b
    };

    /// The particle fluid solver: two densities per particle, pressure and viscosity along close pairs found
    /// through a uniform neighbour grid, a damped Verlet step, contacts between unlike fluids handed to reaction
    /// callbacks, and the bubble and partner decorations. Single-threaded and deterministic: the same scene and
    /// the same rand() sequence give bit-identical particles.
    class FluidSimulation
    {
    public:
        /// A contact of two fluids found in a step; a is of the lower (or equal) fluid type. A lone cloud particle
        /// reports itself as a and b.
        struct FluidCollisionRecord
        {
            FluidParticle* a;
            FluidParticle* b;
            Kelvane::Vector2 mPosition; ///< midpoint of the two positions
        };

        /// The reaction to contacts of one pair of fluid types; the simulation owns it.
        struct CollisionBehavior
        {
            std::vector<FluidCollisionRecord> mRecords;   ///< gathered during a step, emptied after the callback
            Kelvane::SharedPtr<Kelvane::Callback> mCallback; ///< invoked with a pointer to the behaviour
        };

        /// Per grid cell, the existing cells of its 3 x 3 block, columns outer and rows inner.
        struct NeighborEntry
        {
            int count = 0;
            uint32_t cells[9] = {};
        };

        /// A particle whose motion is damped for a number of steps.
        struct HoldEntry
        {
            FluidParticle* particle;
            float factor;
            int steps;
        };

        static constexpr int MAX_PAIRS = 20000;
        /// The grid-cell index of a particle that no cell list holds yet.
        static constexpr uint32_t NOT_IN_GRID = 0xFFFFFFFFu;
        static constexpr int DECORATION_SET_SIZE = 100;
        static constexpr int BUBBLE_SPAWN_PERIOD = 22; ///< frames between two ambient bubble passes

        /// maxParticlesPerFluid slots for each fluid; simBounds is where fluid may move, worldBounds the level.
        FluidSimulation(int maxParticlesPerFluid, const Kelvane::AABB& simBounds, const Kelvane::AABB& worldBounds);
        ~FluidSimulation();
        FluidSimulation(const FluidSimulation&) = delete;
        FluidSimulation& operator=(const FluidSimulation&) = delete;

        /// One fixed step of dt seconds: grid, densities, pressure, viscosity, orphans, contacts, integration.
        void update(float dt);
        /// Pushes apart the non-cloud pairs of the last step that overlap more than their constraint distance.
        void applyParticleConstraints();
        /// Once per drawn frame: trails, decorations following their particles, bubbles; dt in seconds.
        void updatePerFrame(float dt);
        /// Which cloud decorations show (greedy, in slot order) and their fades; instant jumps to the end.
        void updateCloudSuspendedParticles(float dt, bool instant);

        /// A particle at rest at pos; null when the fluid's pool is full.
        FluidParticle* addParticle(int type, float mass, const Kelvane::Vector2& pos, float temperature);
        /// A particle launched with the velocity implied by previousPos; null when the fluid's pool is full.
        FluidParticle* addParticle(int type, float mass, const Kelvane::Vector2& pos,
                                   const Kelvane::Vector2& previousPos, float temperature);
        /// Removes the particle with its partner decoration and its grid entry.
        void removeParticle(FluidParticle& particle);
        /// Replaces the particle by one of newType in the same place and motion; a full pool just removes it.
        void changeParticleToFluidType(FluidParticle& particle, int newType);
        /// Removes every particle of the pool; returns how many the pool listed.
        int killFluidPool(FluidPool* pool);
        /// The pool of one fluid type.
        FluidParticleSet& getParticlesForFluid(int type) { return mFluids[static_cast<size_t>(type)].mParticles; }
        /// Keeps the particle's previous position at factor of its offset from its position for `steps` steps.
        void addHoldEntry(FluidParticle& particle, float factor, int steps);

        /// Registers a reaction for fluid types a and b (either order); the simulation takes ownership.
        void addCollisionBehavior(int typeA, int typeB, CollisionBehavior* behavior);

        std::vector<FluidParticle*>& getParticleListForFluidCell(const GridCell& cell);
        std::vector<FluidParticle*>& getParticleListForFluidCellIndex(uint32_t index);
        const NeighborEntry& getNeighborListForFluidCellIndex(uint32_t index) const;
        /// The grid cells of the box's corners, ordered component-wise.
        void getBoundaryFluidCellsForAABB(const Kelvane::AABB& box, GridCell& low, GridCell& high) const;
        /// True when the grid cell holding the point lists a cloud particle.
        bool positionInFluid(const Kelvane::Vector2& point) const;
        /// True when a live particle that presses on particles of `fluid` lies closer than `radius` world units to
        /// the point, among the particles the grid listed at the last step.
        bool fluidWithin(const Kelvane::Vector2& point, float radius, int fluid) const;
        /// Whether particles of the two fluid types press on each other (add to each other's densities).
        static bool pressOnEachOther(int a, int b);

        /// The neighbour scan of the density pass: the widest this processor runs, unless chosen. Every scan
        /// gives the same particles to the bit. False, keeping the scan, when the processor cannot run `width`.
        bool setNeighborScan(NeighborScan::Width width);
        NeighborScan::Width getNeighborScan() const { return mNeighborScan.width(); }

        /// Pairs found by the last density pass.
        int getPairCount() const { return static_cast<int>(mPairCount); }
        /// Pair i of the last density pass (i below getPairCount()).
        FluidPair getPair(int i) const;
        const Grid& getGrid() const { return *mGrid; }
        Kelvane::ParticleSet& getBubbles() { return *mBubbles; }
        Kelvane::ParticleSet& getAcidDecorations() { return *mAcidDecorations; }
        Kelvane::ParticleSet& getCloudDecorations() { return *mCloudDecorations; }
        /// The fluid's copy of its description.
        const PondleConstants::FluidDescription& getDescription(int type) const
        {
            return mFluids[static_cast<size_t>(type)].description;
        }
        /// The gravity every particle feels, before its fluid's gravity scale and its mass: the step pulls a
        /// particle by minus this.
        Kelvane::Vector2 gravity() const
        {
            return Kelvane::Vector2(mGravityDirection.x * mGravity.x, mGravityDirection.y * mGravity.y);
        }
        /// Whether gravity pulls the fluid's particles down, so that what rises above the level falls back.
        bool sinks(int type) const { return gravity().y * getDescription(type).mGravityScale > 0.0f; }
        /// Positions in the decoration-texture list held by one fluid's list.
        const std::vector<int>& getDecorationTextureList(int type) const
        {
            return mDecorationTextureLists[static_cast<size_t>(type)];
        }

        // ---- drawing (FluidRenderer) ----

        /// Water, steam and acid water with their decorations over the camera rectangle (world units); the
        /// sprite batch is closed before and after. Needs the GL context.
        void draw(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre, const Kelvane::Vector2& cameraSize);
        /// Clouds and cloud water with the cloud decorations; as draw().
        void drawClouds(Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraCentre,
                        const Kelvane::Vector2& cameraSize);
        /// After the GL context was lost: the renderer's targets and buffers are made again.
        void recreateGraphicsContext();
        /// The renderer, made (with its GL objects) on first use; owned by the simulation.
        FluidRenderer& getRenderer();
        /// The decoration textures in decoration-texture-list order.
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& getDecorationTextures() const
        {
            return mDecorationTextures;
        }

        std::vector<Fluid> mFluids;
        /// While set, the refraction grid is not rebuilt, so the water's refraction pattern stands still (the
        /// screens that pause a level set it).
        bool mRefractionFrozen = false;
        Kelvane::Vector2 mGravityDirection = Kelvane::Vector2(0.0f, -1.0f);
        Kelvane::Vector2 mGravity = PondleConstants::GRAVITY;
        float mCollisionDistance = PondleConstants::COLLISION_DISTANCE;
        float mDensityForMinScale = 0.0f;
        float mDensityForMaxScale = 1.0f;
        Kelvane::SharedPtr<Kelvane::Callback> mDrawBackgroundCallback;
        /// Invoked with the FluidParticle* that is about to be removed (the world forgets what it knows of it).
        Kelvane::SharedPtr<Kelvane::Callback> mParticleRemovedCallback;

    private:
        // Scratch rows of the step, one per particle in the neighbour grid, in grid order, and its pairs (see
        // FluidSolverStep); what measures a scan's hits.
        struct StepParticles;
        struct StepPairs;
        struct HitMeasure;

        void _buildNeighborTable();
        void _makePartner(FluidParticle& particle, const PondleConstants::FluidDescription& description);
        void _removePartner(Kelvane::ParticleSet& set, std::map<int, FluidParticle*>& byIndex,
                            std::map<FluidParticle*, int>& byParticle, FluidParticle& particle);
        void _removeFromCell(FluidParticle& particle);
        /// Puts the particle into the list of the grid cell `index`.
        void _addToCell(FluidParticle& particle, uint32_t index);
        /// Asks the texture manager for the decoration textures in list order; a missing one draws as its stand-in.
        void _loadDecorationTextures();
        int _takeDecoration(Kelvane::ParticleSet& set);
        void _spawnSplashBubble(const FluidParticle& source, int type);
        void _moveBubbles();
        void _spawnAmbientBubbles(float dt);

        // The step's phases (FluidSolverStep.cpp).
        void _updateGrid();
        void _gatherStepParticles();
        /// Lays out the particles of the occupied cells as the step's rows, cell by cell, column by column, and
        /// where the scans' column runs start; the number of rows.
        uint32_t _gatherOccupiedCells();
        void _densityPass();
        /// What the scan of one fluid needs to know of every other: fixed for the whole density pass.
        struct ScanRules
        {
            int type;
            float cutOff;      ///< squared kernel radius of the scanned fluid
            float gravityScale;
            bool splash;
            float splashSpeed2;
            float splashChance;
            bool ignores[PondleConstants::FT_Count];
            bool densityPair[PondleConstants::FT_Count];
            bool recordsMany[PondleConstants::FT_Count];
            CollisionBehavior* behavior[PondleConstants::FT_Count];
            unsigned plainTypes; ///< bit t: a density pair with no contact behaviour and not ignored
        };
        ScanRules _scanRules(int type) const;
        /// The rows within reach of the particle at row self and after it in scan order, in scan order, as the b
        /// of the pairs from the first free pair on (the hits); returns their count.
        uint32_t _findHits(const ScanRules& rules, uint32_t ownCell, size_t self);
        /// What measures the hits of the particle at row self (its kernel radius' inverse invSize) into their pairs.
        HitMeasure _hitMeasure(const ScanRules& rules, size_t self, float invSize) const;
        /// Distance, direction and kernel weight from the particle at row self to each of the count hits, four at
        /// a time, into their pairs; the splash test into the step's hit flags.
        void _measureHits(const ScanRules& rules, size_t self, float invSize, uint32_t count);
        /// Whether every one of the count rows is of a plain type for the scan.
        bool _allPlain(const ScanRules& rules, const uint32_t* hits, uint32_t count) const;
        /// Hits that are all plain density pairs, with the pair cap out of reach: measured, added to the densities
        /// and kept as the next pairs, and their splashes drawn.
        void _addPlainPairs(const ScanRules& rules, size_t self, float invSize, uint32_t count);
        /// For a fast head-on hit of row self on row other: the draw that may make a splash bubble at the faster.
        void _drawSplash(const ScanRules& rules, size_t self, size_t other);
        /// Densities, pairs, contact records and splashes of the hits in order; false when the pair cap is met.
        bool _visitHits(const ScanRules& rules, size_t self, uint32_t count);
        /// A cloud particle of the scan that made no contact reports itself to the cloud contact behaviour.
        void _reportAloneCloud(const ScanRules& rules, size_t self);
        void _applyPressureAndViscosity(float dt);
        void _writeBackStep();
        void _removeOrphans(float dt);
        void _runCollisionBehaviors();
        void _integrate(float dt);
        void _applyHolds();
        /// One constraint pass over the step's pairs, on the gathered positions, sizes and masses.
        void _constrainPairs();

        int mMaxParticlesPerFluid;
        Kelvane::AABB mSimBounds;
        Kelvane::AABB mWorldBounds;
        Grid* mGrid = nullptr;
        std::vector<NeighborEntry> mNeighborCells;
        IndexGrid<std::vector<FluidParticle*>>* mCellParticles = nullptr;
        std::vector<CollisionBehavior*> mCollisionBehaviors;
        CollisionBehavior* mBehaviorMatrix[PondleConstants::FT_Count * PondleConstants::FT_Count] = {};
        std::vector<HoldEntry> mHoldList;

        NeighborScan mNeighborScan{NeighborScan::widest()};
        StepParticles* mStep = nullptr;
        StepPairs* mPairs = nullptr;
        uint32_t mPairCount = 0;

        Kelvane::ParticleSet* mBubbles = nullptr;
        Kelvane::ParticleSet* mAcidDecorations = nullptr;
        Kelvane::ParticleSet* mCloudDecorations = nullptr;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mDecorationTextures;
        std::vector<int> mDecorationTextureLists[PondleConstants::FT_Count];
        std::map<int, int> mTextureFluid;
        int mBubbleSpawnCounter = 0;
        std::map<int, FluidParticle*> mAcidPartnerByIndex;
        std::map<FluidParticle*, int> mAcidPartnerByParticle;
        std::map<int, FluidParticle*> mCloudPartnerByIndex;
        std::map<FluidParticle*, int> mCloudPartnerByParticle;
        FluidRenderer* mRenderer = nullptr;
    };
}
