#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/World/Grid.h>
#include <Pondle/World/IndexGrid.h>
#include <Pondle/World/Materials.h>

namespace Kelvane
{
    class Curve;
    class ParticleSet;
    class SoundEffectInstance;
    class Texture;
}

namespace Pondle
{
    class FluidParticle;
    class FluidSimulation;
    class InteractiveObject;

    /// The level being played: its material grids built from the grid image, the fluid simulation, the level's
    /// objects and effect sets, run in a fixed order every frame. At most one world lives at a time, reachable
    /// through mInstance. Created, loaded, stepped, drawn and destroyed on the main thread.
    class World
    {
    public:
        /// A cell's part in collisions: open, holding one collision segment, or filled.
        enum CollisionStatus : unsigned char
        {
            CS_Open = 1,
            CS_Edge = 2,
            CS_Filled = 3
        };

        /// One cell of the material grid and of the cloud collision grid.
        struct MaterialInfo
        {
            Kelvane::Vector2 position;    ///< the cell centre; an edge cell's segment start
            Kelvane::Vector2 offset;      ///< an edge cell's segment end
            bool dirty = false;           ///< the collision grid still has to process the cell
            int closestEdgeCell = 0;      ///< index of the nearest edge cell, -1 none
            unsigned char edgeMaterial = 0;
            PondleConstants::MaterialType material = PondleConstants::MT_Empty;
            unsigned char cloudFlag = 0;
            CollisionStatus collisionStatus = CS_Open;
            unsigned char smoothingEdges = 0; ///< 4-bit masks of direction codes 1 up, 2 right, 4 down, 8 left
            unsigned char outlineEdges = 0;
            unsigned char collisionEdges = 0;
        };

        /// The decoration of one algae cell.
        struct AlgaeDot
        {
            Kelvane::Vector2 position;
            int frame = 0;            ///< index into the algae textures
            float baseAngle = 0.0f;   ///< radians
            float angle = 0.0f;
            Kelvane::Vector2 baseScale;
            Kelvane::Vector2 scale;
            float time = 0.0f;
            float timeStep = 0.0f;
        };

        /// The decoration of one coal cell.
        struct CoalDot
        {
            Kelvane::Vector2 position;
            int frame = 0;
            float angle = 0.0f;       ///< radians
            Kelvane::Vector2 scale;
            Kelvane::Color colour;    ///< glow colour
            float glowPhase = 0.0f;
            bool glowRising = true;
            bool halo = false;
        };

        /// One record of the strip walk's table: the directions and signs a walk takes from a neighbour mask.
        struct StripRecord
        {
            int codes[2];
            int integers[2];
            int signs1[2];
            int signs2[2];
            int nextCodes[4];
        };

        /// What the level-loaded callback receives; lives for the call only.
        struct LevelLoadedParameters
        {
            World* world;
            int result; ///< LR_Loaded, or why the level could not be loaded
        };

        enum LoadResult
        {
            LR_Loaded = 1,
            LR_UnreadableImage = 2,   ///< the grid image gave no pixels
            LR_BadImageSize = 3,      ///< zero, or beyond MAX_GRID_IMAGE_SIZE, pixels on a side
            LR_ObjectsTimedOut = 4    ///< objects still loading after LOAD_TIMEOUT seconds
        };

        /// What the level-file reader receives inside loading; lives for the call only.
        struct LevelFileParameters
        {
            World* world;
            std::string path;
        };

        /// Largest grid image accepted, in pixels a side: far above any level (at most 180 wide).
        static const int MAX_GRID_IMAGE_SIZE = 4096;
        /// Seconds objects may take to finish loading before the load fails.
        static constexpr float LOAD_TIMEOUT = 10.0f;
        static const int TIMELINE_TRACKS = 10;
        static const int CLOUD_HOLD_STEPS = 30;

        static World* mInstance;

        /// A world of cells cellSize world units wide, for levels up to gridWidth cells (doubled on tablets).
        World(float cellSize, int gridWidth);
        ~World();
        World(const World&) = delete;
        World& operator=(const World&) = delete;

        // ---- loading ----

        /// Loads the level of the grid image at gridImagePath and the level file beside it (".xml"); `loaded`
        /// receives LevelLoadedParameters once, when the level is ready or has failed.
        void loadLevel(const std::string& gridImagePath, Kelvane::SharedPtr<Kelvane::Callback> loaded);
        void loadLevel(const std::string& gridImagePath, const std::string& levelFilePath,
                       Kelvane::SharedPtr<Kelvane::Callback> loaded);
        /// Asks the texture manager for the grid image's pixels (exact name, no platform variant).
        void createGridFromFile(const std::string& path);
        /// Receives the grid image's pixels (a Kelvane::TextureDataCallbackParameters).
        void createGridFromFileDataCallback(void* parameters);
        /// Builds the grids, simulations, dots and first particles from RGBA pixels, rows top first, rowLength
        /// pixels a row; false (and the load fails) for a size of zero or beyond MAX_GRID_IMAGE_SIZE.
        bool createGridFromPixels(const Kelvane::Color* pixels, int width, int height, int rowLength);
        /// Hands the level file to the level-file reader (receives LevelFileParameters), then goes on loading.
        void loadLevelMetaFile();
        /// The second loading stage: effect sets, textures and curves.
        void loadLevelPart2();
        /// Ends the load once no object is loading any more.
        void _levelDoneLoadingCheck();
        /// The last loading step.
        void loadLevelDone();
        /// Starts loading a level object from its description file; the world takes ownership. An object
        /// whose description fails is taken out of every list of the world and deleted.
        void loadObject(InteractiveObject* object, const std::string& descriptionFile,
                        const Kelvane::PropertyList& properties);
        /// Receives an object's InteractiveObjectLoadedParameters.
        void interactiveObjectLoaded(void* parameters);
        /// Called every frame by the screen while the level loads; fails the load when objects take longer than
        /// LOAD_TIMEOUT seconds. dt in seconds.
        void updateLoading(float dt);
        /// Sets the reader of the level file, invoked inside loading with LevelFileParameters.
        void setLevelFileReader(Kelvane::SharedPtr<Kelvane::Callback> reader) { mLevelFileReader = reader; }
        /// True from the level-loaded callback of a successful load on.
        bool isLoaded() const { return mLoaded; }

        // ---- frame ----

        /// Once per frame before the fixed steps; dt in seconds.
        void preUpdate(float dt);
        /// One fixed step of dt seconds (always PhysicsUpdateRate).
        void update(float dt);
        /// Once per frame after the fixed steps; dt in seconds.
        void postUpdate(float dt);
        /// One frame as the gameplay screen runs it: preUpdate, a fixed step for every 1/60 s that
        /// accumulator (raised by 1.5 x dt) holds, postUpdate. Returns the number of fixed steps.
        int updateFrame(float dt, float& accumulator);
        /// Receives the name of every phase of the frame as it starts (a const char*); empty for none.
        void setFrameTrace(Kelvane::SharedPtr<Kelvane::Callback> trace) { mFrameTrace = trace; }

        // ---- services ----

        Grid* getGrid() { return mMaterialGeometry; }
        Grid* getCloudGrid() { return mCloudGeometry; }
        IndexGrid<MaterialInfo>* getMaterialGrid() { return mMaterialGrid; }
        IndexGrid<MaterialInfo>* getCloudCollisionGrid() { return mCloudCollisionGrid; }
        IndexGrid<int>* getBlockRedrawMarks() { return mBlockRedrawMarks; }
        Grid* getBlockGrid() { return mBlockGeometry; }
        FluidSimulation* getFluidSimulation() { return mFluidSimulation; }
        const Kelvane::AABB& getLevelBounds() const { return mLevelBounds; }
        const Kelvane::AABB& getSimulationBounds() const { return mSimulationBounds; }
        int getEffectiveGridWidth() const { return mEffectiveGridWidth; }
        float getLevelClock() const { return mLevelClock; }
        /// Stores direction as the fluid simulation's gravity direction.
        void setAccelerometer(const Kelvane::Vector2& direction);
        /// Parks the particle (dead mark, moved far away) until the frame's deletion.
        void addParticleToDeleteList(FluidParticle* particle);
        /// Removes the parked particles, last parked first.
        void deleteAllParticlesInDeleteList();
        /// Whether fluid of the type (0 .. 4, -1 any) can still come into the level from the touch-spout and
        /// infinite-spout flags.
        bool canProduce(int fluid) const;
        /// Reports the one-stroke achievement when the level of its pack was dug in exactly one stroke; once a world.
        void checkOneTimeAchievements();
        /// Stops every world sound and every object's sounds.
        void stopSounds();
        void setJustAddedParticleToGenerator(bool added) { mJustAddedParticleToGenerator = added; }

        // ---- digging ----

        /// A finger's dig along p0 -> p1 (world units): the diggable materials within the touch radius, with
        /// crumbs, chips and the dig sound. Returns the materials cleared, each once, in first-cleared order.
        std::vector<PondleConstants::MaterialType> _clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid,
                                                                           const Kelvane::Vector2& p0,
                                                                           const Kelvane::Vector2& p1);
        /// Clears every cell of `materials` whose centre lies closer than radius to the segment p0 -> p1; the
        /// first flag has no effect; withEffects throws crumbs and chips and runs the dig sound.
        std::vector<PondleConstants::MaterialType> _clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid,
                                                                           const Kelvane::Vector2& p0,
                                                                           const Kelvane::Vector2& p1, float radius,
                                                                           std::vector<int> materials, bool unused,
                                                                           bool withEffects);
        /// Marks the cell's drawing block for rebuilding, and its neighbours when the cell lies near their border.
        void _flagCellForRedraw(GridCell cell);
        /// Empties a cell: out of its material's collection, material empty, open, no edges; marked for redraw.
        void _clearCell(IndexGrid<MaterialInfo>& grid, const GridCell& cell);

        // ---- the collision grid ----

        /// The four neighbour directions, also the bits of the edge masks.
        enum Direction
        {
            D_Up = 1,    ///< the row above (y - 1)
            D_Right = 2,
            D_Down = 4,
            D_Left = 8
        };

        /// Erodes ragged and thin material and widens one-cell tunnels over the dirty cells of a rectangle (both
        /// corners inclusive, clamped into the grid), then fills its edge masks.
        void _calculateCollisionGrid(IndexGrid<MaterialInfo>& grid, GridCell min, GridCell max);
        /// The three 4-bit edge masks of every cell of the rectangle (both corners inclusive).
        void _fillCollisionEdgeTypes(IndexGrid<MaterialInfo>& grid, const GridCell& min, const GridCell& max);
        /// The nearest cell with `status` in the square rings within radius - 1 around the cell; the cell itself
        /// when none is (and for a radius below 2).
        GridCell _getClosestGridCellFromColStatus(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int radius,
                                                  CollisionStatus status);
        /// The material of the cell under a world position, clamped into the grid.
        PondleConstants::MaterialType getMaterialForPosition(IndexGrid<MaterialInfo>& grid,
                                                             const Kelvane::Vector2& position);

        // ---- acid effects spawned by the gameplay HUD's water meter ----

        /// One acid crackle at `position` (random direction and spin), `size` units, marked by the particle's
        /// user flag; nothing when the set is full.
        static void spawnAcidCrackle(Kelvane::ParticleSet& set, const Kelvane::Vector2& position,
                                     const Kelvane::Vector2& size);
        /// One drifting acid smoke puff at `position`, lasting minLifetime to maxLifetime seconds, `size` scaled by
        /// 0.75 to 1.25, its user flag cleared; nothing when the set is full.
        static void spawnAcidSmoke(Kelvane::ParticleSet& set, const Kelvane::Vector2& position, float minLifetime,
                                   float maxLifetime, const Kelvane::Vector2& size, bool unused);

        /// Receives sound-group loads (a Kelvane::SoundManager::SoundInstanceLoadedParameters).
        void _gotOtherSE(void* parameters);
        void _gotSpoutSE(void* parameters);

        // ---- members other parts of the game read and set ----

        std::vector<InteractiveObject*> mObjects; ///< owned, in creation order
        std::vector<InteractiveObject*> mSpouts;
        std::vector<InteractiveObject*> mSwitches;
        std::vector<InteractiveObject*> mPortals;
        std::vector<InteractiveObject*> mStarSeeds;
        bool mTouchSpoutFluids[PondleConstants::FT_Count] = {};
        bool mInfiniteSpoutFluids[PondleConstants::FT_Count] = {};
        int mPendingLoads = 0;
        int mCutCount = 0;                        ///< strokes that dug something, counted by the touch handling
        bool mOneStrokeAchievementReported = false;
        float mBreezeDistance = 1.0f;
        float mBreezeSpeed = 0.3f;
        int mNumOfRays = 9;
        Kelvane::PropertyList mLevelProperties;
        int mRandomSeed = -1;
        bool mIsBonusLevel = false;
        bool mIsSpaceEnvironment = false;
        bool mIsChallenge = false;
        bool mEditorMode = false;
        bool mTopEdge = false;
        float mCeilingHeight = 0.0f;
        bool mLevelHasDirt = false;
        std::string mGoalPreset;
        std::string mLevelRequirements;
        std::vector<int> mDiggableMaterials;
        std::vector<Kelvane::Color> mCoalGlowRamp;
        std::map<GridCell, int> mIceCells;
        std::map<GridCell, int> mDirtCells;
        std::map<GridCell, AlgaeDot> mAlgaeDots;
        std::map<GridCell, CoalDot> mCoalDots;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mMaterialTextures;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mAlgaeTextures;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mCoalTextures;
        std::vector<Kelvane::SharedPtr<Kelvane::Texture>> mEffectTextures;
        Kelvane::SharedPtr<Kelvane::Texture> mOutlineTextures[4];
        Kelvane::ParticleSet* mMistSet = nullptr;
        Kelvane::ParticleSet* mGeneralSet = nullptr;
        Kelvane::ParticleSet* mSpraySet = nullptr;
        Kelvane::ParticleSet* mSmokeSet = nullptr;
        Kelvane::ParticleSet* mSpareSets[2] = {};
        float mWaterBackgroundScale = 0.0f;
        Kelvane::ActionTimeline mWorldTimeline;
        Kelvane::ActionTimeline mSoundTimeline;

        // The lookup tables of the collision and smoothing passes.
        int mNeighborWeights[9] = {};
        std::set<int> mErosionPatterns;
        StripRecord mStripRecords[16] = {};
        int mSmoothingSpans[PondleConstants::MT_Count] = {};
        float mOutlineWidths[4] = {};
        Kelvane::Vector2 mOutlineTextureOffsets[4];
        float mOutlineTextureAngles[4] = {};
        Kelvane::Color mMaterialColors[4];
        float mMaterialTextureScale[2] = {};

    private:
        void _initLookupTables();
        void _requestSounds();
        void _releaseLevel();
        void _clearLevelObjects();
        void _readCell(int x, int y, int paletteIndex);
        void _addStartingParticle(int paletteIndex, const Kelvane::Vector2& position);
        void _finishLoading(int result);
        void _forgetObject(InteractiveObject* object);
        void _updateObjects(float dt);
        void _trace(const char* phase);
        int _neighborSum(IndexGrid<MaterialInfo>& grid, int x, int y) const;
        void _processCollisionFilledCell(IndexGrid<MaterialInfo>& grid, GridCell& cell);
        void _processCollisionHole(IndexGrid<MaterialInfo>& grid, GridCell& cell, const GridCell& min,
                                   const GridCell& max);
        bool _expandTunnel(IndexGrid<MaterialInfo>& grid, const GridCell& cell, int direction);
        void _erodeAndStepBack(IndexGrid<MaterialInfo>& grid, GridCell& cell);
        void _throwDirtCrumb(const Kelvane::Vector2& centre);
        void _throwRockChip(const Kelvane::Vector2& centre, const Kelvane::Vector2& p0);
        void _throwDebris(const Kelvane::Vector2& position, const Kelvane::Vector2& previous, float size,
                          float lifetime, float omega, int angle, int texture);
        void _digSound(bool cleared, bool tap);

        float mCellSize;
        int mRequestedGridWidth;
        int mEffectiveGridWidth;
        Grid* mMaterialGeometry = nullptr;
        Grid* mCloudGeometry = nullptr;
        IndexGrid<MaterialInfo>* mMaterialGrid = nullptr;
        IndexGrid<MaterialInfo>* mCloudCollisionGrid = nullptr;
        IndexGrid<int>* mUsedGrid = nullptr;
        Grid* mBlockGeometry = nullptr;
        IndexGrid<int>* mBlockRedrawMarks = nullptr;
        FluidSimulation* mFluidSimulation = nullptr;
        Kelvane::AABB mLevelBounds;
        Kelvane::AABB mSimulationBounds;
        std::vector<FluidParticle*> mParticleDeleteList;
        float mLevelClock = 0.0f;
        float mLastFrameTime = 0.0f;
        float mSideExitClock = 0.0f;
        int mCoalDotCount = 0;
        bool mJustAddedParticleToGenerator = false;
        bool mLoading = false;
        bool mLoaded = false;
        bool mLevelFileRead = false; ///< objects found in the level file have all been started
        float mLoadingTime = 0.0f;
        std::string mGridImagePath;
        std::string mLevelFilePath;
        Kelvane::SharedPtr<Kelvane::Callback> mLevelLoadedCallback;
        Kelvane::SharedPtr<Kelvane::Callback> mLevelFileReader;
        Kelvane::SharedPtr<Kelvane::Callback> mFrameTrace;
        Kelvane::SharedPtr<Kelvane::Curve> mAlgaeGrowingCurve;
        Kelvane::SharedPtr<Kelvane::Curve> mAlgaeRockingCurve;
        std::map<int, Kelvane::SharedPtr<Kelvane::SoundEffectInstance>> mSounds; ///< by sound group
        std::vector<Kelvane::SharedPtr<Kelvane::SoundEffectInstance>> mSpoutSounds;
        std::vector<float> mSpoutSoundCountdowns;
    };
}
