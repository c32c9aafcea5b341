#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/Grid.h>
#include <Pondle/Core/IndexGrid.h>
#include <Pondle/World/Decorations.h>
#include <Pondle/World/Effects.h>
#include <Pondle/World/FluidReactions.h>
#include <Pondle/World/FluidSupply.h>
#include <Pondle/World/LevelLoad.h>
#include <Pondle/World/LevelObjects.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/ObjectEvents.h>
#include <Pondle/World/ParticleCollisions.h>
#include <Pondle/World/TerrainCells.h>
#include <Pondle/World/TouchInput.h>
#include <Pondle/World/WorldSounds.h>

namespace Kelvane
{
    class ParticleSet;
    class SpriteBatch;
    class Texture;
}

namespace Pondle
{
    class CloudTracker;
    class Collectible;
    class FluidParticle;
    class FluidParticleSet;
    class FluidPool;
    class FluidSimulation;
    class GameState;
    class InteractiveObject;
    class LevelObjectKind;
    class LevelSeams;
    class Terrain;
    class Weather;
    class WindParticle;
    class WindSimulation;
    class WorldObjectServices;
    class WorldRenderer;

    /// The level being played: it loads the level, owns its parts (README's Layout names them) and runs them in a
    /// fixed order every frame (WorldFrame.cpp). Most of what follows forwards to a part under the name the rest of
    /// the game knows it by; the part's header says what it does. At most one world lives at a time, reachable
    /// through mInstance. Created, loaded, stepped, drawn and destroyed on the main thread.
    class World
    {
    public:
        /// The terrain's records of a cell and of a drawing block's buffers (TerrainCells.h).
        using CollisionStatus = Pondle::CollisionStatus;
        using MaterialInfo = Pondle::MaterialInfo;
        using AlgaeDot = Pondle::AlgaeDot;
        using CoalDot = Pondle::CoalDot;
        using VBOData = Pondle::VBOData;
        using MaterialType = PondleConstants::MaterialType;

        static const int MAX_GRID_IMAGE_SIZE = 4096; ///< pixels a side: far above any level (at most 180 wide)
        static constexpr float LOAD_TIMEOUT = 10.0f;  ///< seconds objects may take to load before the load fails
        static World* mInstance;

        /// A world of cells cellSize world units wide, for levels up to gridWidth cells (doubled on tablets).
        World(float cellSize, int gridWidth);
        ~World();
        World(const World&) = delete;
        World& operator=(const World&) = delete;

        // ---- loading (WorldLoading.cpp, WorldLevelFile.cpp, WorldObjectSetup.cpp) ----
        /// Loads the level of the grid image at gridImagePath and the level file beside it (".xml"); `loaded`
        /// receives LevelLoadedParameters (LevelLoad.h) once, when the level is ready or has failed.
        void loadLevel(const std::string& gridImagePath, Kelvane::SharedPtr<Kelvane::Callback> loaded);
        void loadLevel(const std::string& gridImagePath, const std::string& levelFilePath,
                       Kelvane::SharedPtr<Kelvane::Callback> loaded);
        /// The steps of a load in their order: the grid image's pixels (asked of the texture manager by exact
        /// name), the level file, the second stage (effect sets, textures, curves), the check that ends the load
        /// once no object is loading any more, and the last step.
        void createGridFromFile(const std::string& path);
        void createGridFromFileDataCallback(void* parameters);
        void loadLevelMetaFile();
        void loadLevelPart2();
        void _levelDoneLoadingCheck();
        void loadLevelDone();
        /// Builds the grids, simulations, dots and first particles from RGBA pixels, rows top first, rowLength a
        /// row; false (the load fails) for a size of zero or beyond MAX_GRID_IMAGE_SIZE.
        bool createGridFromPixels(const Kelvane::Color* pixels, int width, int height, int rowLength);
        /// Starts loading a level object from its description file; the world takes ownership. An object
        /// whose description fails is taken out of every list of the world and deleted, and false returned.
        bool loadObject(InteractiveObject* object, const std::string& descriptionFile,
                        const Kelvane::PropertyList& properties);
        /// Takes `object` out of every list of the world, tells the others and deletes it (if the world holds it).
        void removeObject(InteractiveObject* object);
        /// The done callbacks (InteractiveObjectLoadedParameters) of a level object, a cloud attraction field
        /// and an object's track.
        void interactiveObjectLoaded(void* parameters);
        void attractionFieldObjectLoaded(void* parameters);
        void trackObjectLoaded(void* parameters);
        void updateLoading(float dt); ///< every frame of a load: fails it once objects take over LOAD_TIMEOUT s
        /// The reader of the level file, invoked inside loading with LevelFileParameters; without one the world
        /// reads the level file itself (readLevelFile, whose answer reaches loadLevelMetaFileCallback).
        void setLevelFileReader(Kelvane::SharedPtr<Kelvane::Callback> reader) { mLevelFileReader = reader; }
        void readLevelFile();
        void loadLevelMetaFileCallback(void* parameters);
        void _applyLevelProperties(); ///< the level properties the world understands, from the whole list
        void _setupObjectParents() { mLevelObjects.linkParents(); }
        /// Sets `material` in every cell of `grid` whose centre lies in one of the object's shapes: the empty
        /// cells only, or every cell with `overwrite`.
        void _fillMaterialGridUsingObjectShape(IndexGrid<MaterialInfo>* grid, InteractiveObject* object,
                                               MaterialType material, bool overwrite);
        bool isLoaded() const { return mLoad.isLoaded(); } ///< from the level-loaded callback of a successful load on
        /// Whether the level file read as a level; when it did not (missing or malformed) the level has no objects.
        bool levelFileReadable() const { return mLoad.mLevelFileReadable; }

        // ---- frame (WorldFrame.cpp) ----
        /// Once a frame before the fixed steps, one fixed step (always PhysicsUpdateRate), once after them.
        void preUpdate(float dt);
        void update(float dt);
        void postUpdate(float dt);
        /// One frame as the gameplay screen runs it: preUpdate, a fixed step for every 1/60 s that
        /// accumulator (raised by 1.5 x dt) holds, postUpdate. Returns the number of fixed steps.
        int updateFrame(float dt, float& accumulator);
        /// Receives the name of every phase of the frame as it starts (a const char*); empty for none.
        void setFrameTrace(Kelvane::SharedPtr<Kelvane::Callback> trace) { mFrameTrace = trace; }
        Kelvane::ActionTimeline& timeline() { return mWorldTimeline; } ///< timed actions, run every fixed step
        float getLevelClock() const { return mLevelClock; }

        // ---- the level's rules (WorldRules.cpp) ----
        /// Whether the loaded level has something to win: a portal, or clouds to merge under the bonus rules.
        bool hasGoal() const;
        /// What fluid the level still holds and can still get (FluidSupply).
        bool canProduce(int fluid) const;
        bool hasFluidInLevel(int fluid) const;
        bool isParticleInLevel(const FluidParticle& particle) const;
        /// Reports the one-stroke achievement when the level of its pack was dug in exactly one stroke; once a world.
        void checkOneTimeAchievements();
        void countCut() { ++mCutCount; } ///< a stroke dug something
        /// Stores the level's requirement string and reads the tokens that shape loading.
        void setLevelRequirements(const std::string& requirements);
        int getBonusTristarTimeReq(); ///< the level's par time in whole seconds (60 until the database names one)
        static int getBonusNumStarSuccesses(int value, int target); ///< stars 0 .. 3 for value against target
        /// A bonus level is won when all its clouds have become one, and lost when a cloud has left the level
        /// or acid has touched a cloud.
        bool bonusWon();
        bool bonusFail();
        Kelvane::Vector2 getCloudPos();          ///< the first cloud's position, (0, 0) without clouds
        std::string getWorldlocationTag() const; ///< the level property "LevelTag", or empty
        GameState* getGameState() const { return mGameState; } ///< the level's rules (owned)

        // ---- services to the level's objects ----
        FluidSimulation* getFluidSimulation() { return mFluidSimulation; }
        float getCellSize() const { return mCellSize; } ///< world units per cell, as constructed
        /// What level objects ask of the level; the current ObjectWorld while the world lives (owned).
        WorldObjectServices* getObjectServices() { return mObjectServices; }
        void setAccelerometer(const Kelvane::Vector2& direction); ///< the fluid simulation's gravity direction
        /// Parks the particle (dead mark, moved far away) until the frame's deletion, which removes the parked
        /// particles last parked first.
        void addParticleToDeleteList(FluidParticle* particle);
        void deleteAllParticlesInDeleteList();
        void stopSounds(); ///< every world sound and every object's sounds
        void setJustAddedParticleToGenerator(bool added) { mJustAddedParticleToGenerator = added; }

        // ---- what screens and the shell ask of and tell the level (they touch no field) ----
        const std::vector<InteractiveObject*>& objects() const { return mLevelObjects.mObjects; }
        Kelvane::PropertyList& levelProperties() { return mLevelProperties; }
        const Kelvane::PropertyList& levelProperties() const { return mLevelProperties; }
        bool isBonusLevel() const { return mIsBonusLevel; }
        bool isSpaceEnvironment() const { return mIsSpaceEnvironment; }
        void setChallenge(bool challenge) { mIsChallenge = challenge; }
        void setEditorMode(bool editing) { mEditorMode = editing; }
        /// Whether the level has dirt and its last draw showed none of it.
        bool dirtAllDugAway() const { return mLevelHasDirt && !mDirtDrawn; }
        bool showsTopEdge() const { return mTopEdge; }
        /// Draws the level's top edge or not, and where the open sky above the level ends (world units).
        void setTopEdge(bool shown, float ceilingHeight);
        void addMaterialTexture(const Kelvane::SharedPtr<Kelvane::Texture>& texture);
        const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& materialTextures() const;
        /// The level's background and the picture behind its water, until the level file names its own.
        void setBackgroundTextures(const Kelvane::SharedPtr<Kelvane::Texture>& background,
                                   const Kelvane::SharedPtr<Kelvane::Texture>& waterBackground);
        const Kelvane::SharedPtr<Kelvane::Texture>& backgroundTexture() const { return mBackgroundTexture; }
        /// Receives a CollectibleNotice* when a collectible is picked up.
        void setCollectibleCallback(Kelvane::SharedPtr<Kelvane::Callback> callback);
        void recreateGraphicsContext(); ///< rebuilds what is drawn after the GL context was lost

        // ---- the terrain: grids, digging, collision grid (Terrain) ----
        Terrain& terrain() { return *mTerrain; }
        const Terrain& terrain() const { return *mTerrain; }
        Grid* getGrid();
        IndexGrid<MaterialInfo>* getMaterialGrid();
        const Kelvane::AABB& getLevelBounds() const;
        MaterialType getMaterialForPosition(const IndexGrid<MaterialInfo>& grid, const Kelvane::Vector2& pos) const;
        /// A finger's dig along p0 -> p1 (world units): the diggable materials within the touch radius, with
        /// crumbs, chips and the dig sound. Returns the materials cleared, each once, in first-cleared order.
        std::vector<MaterialType> _clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Kelvane::Vector2& p0,
                                                          const Kelvane::Vector2& p1);
        /// Clears every cell of `materials` whose centre lies closer than radius to the segment p0 -> p1; the
        /// first flag has no effect; withEffects throws crumbs and chips and runs the dig sound.
        std::vector<MaterialType> _clearMaterialInCapsule(IndexGrid<MaterialInfo>* grid, const Kelvane::Vector2& p0,
                                                          const Kelvane::Vector2& p1, float radius,
                                                          std::vector<int> materials, bool unused, bool withEffects);
        /// Tells a buried collectible how much of it lies open: fully when every cell centre its shapes hold is
        /// empty, partly when one is.
        void _collectibleIsRevealedCheck(Collectible& collectible);
        void _flagCellForRedraw(GridCell cell);
        ParticleCollisions& particleCollisions() { return mParticleCollisions; }

        // ---- drawing (WorldRenderer) ----
        /// What draw() draws, as bits; the gameplay screen passes DM_All.
        enum DrawMode
        {
            DM_Terrain = 1,
            DM_Fluids = 2, ///< and clouds
            DM_Objects = 4,
            DM_All = 7
        };
        /// Draws the level's layers in their depth order over the camera rectangle (position and size in world
        /// units) that the batch's projection shows; the background scrolls against parallaxOrigin. `batch`
        /// (not owned) is open in BM_OPTIMAL_LAYERED on entry and is left open so again. Needs the GL context.
        void draw(Kelvane::SpriteBatch* batch, Kelvane::Vector2 cameraPosition, Kelvane::Vector2 parallaxOrigin,
                  Kelvane::Vector2 cameraSize, int modes);
        /// Whether draw() with DM_All fills the whole camera rectangle with opaque colour: the level background,
        /// opaque, spans it, and what the background leaves out lies behind opaque terrain.
        bool drawCoversCamera() const;
        WorldRenderer& getRenderer(); ///< the renderer behind draw(), made on first use (owned)
        bool mDirtDrawn = false;      ///< the last draw drew dirt fill in view

        // ---- weather: clouds, wind and fluid reactions (Weather, FluidReactions; WorldWeather.cpp,
        //      WorldWind.cpp) ----
        using TempChange = FluidReactions::TempChange;
        using PoolParticleMovement = FluidReactions::PoolParticleMovement;
        using NoReabsorbData = FluidReactions::NoReabsorbData;
        /// Once the simulation exists: the cloud tracker gets it, the wind spans its bounds, the reactions are
        /// registered; at the end of loading, the first cloud pools, the cloud grid and the acid-kill target;
        /// on release, the wind goes and every particle the weather points to is forgotten.
        void _createWeather();
        void _startWeather();
        void _releaseWeather();
        Weather& weather() { return *mWeather; }
        const Weather& weather() const { return *mWeather; }
        void updateCloudGrid();
        void clearCloudGridWhereCloudParticlesExist();
        void redistributeCloudPoolSizes(bool force);
        void _updateCloudVudadMagnet(float dt, Kelvane::Vector2 point, float radius);
        Kelvane::Vector2 getCloudPos(int index) const; ///< the centre of cloud pool index; (0, 0) out of range
        /// Steers or kills a wind particle that meets terrain; simulating traces a generator's test particle.
        void resolveWindParticleVsGrid(WindParticle& particle, bool simulating, bool unused);
        FluidReactions& fluidReactions() { return mFluidReactions; }
        void _setupFluidCollisions() { mFluidReactions.setupFluidCollisions(); }
        void _fluidCollisionCallback_CloudVsCloud(void* behavior) { mFluidReactions.cloudVsCloud(behavior); }
        void _fluidCollisionCallback_CloudVudadVsCloud(void* behavior) { mFluidReactions.cloudVudadVsCloud(behavior); }
        void _fluidCollisionCallback_VudadVsCloud(void* behavior) { mFluidReactions.vudadVsCloud(behavior); }
        void _fluidCollisionCallback_AcidVsCloud(void* behavior) { mFluidReactions.acidVsCloud(behavior); }
        void _fluidCollisionCallback_CloudVudadVsAcid(void* behavior) { mFluidReactions.cloudVudadVsAcid(behavior); }
        void _fluidCollisionCallback_VudadVsAcidVudad(void* behavior) { mFluidReactions.vudadVsAcidVudad(behavior); }
        void _annihilateCloudCallback(void* unused) { mFluidReactions.annihilateCloudCallback(unused); }
        int changePoolTemperature(FluidParticle& start, TempChange change, float factor);
        void _addParticleAndNeighbors(FluidParticle& start, float factor, std::vector<FluidParticle*>& pool,
                                      FluidParticleSet& set, IndexGrid<MaterialInfo>* materials);
        bool isParticleNeighboring(IndexGrid<MaterialInfo>* materials, const FluidParticle& candidate,
                                   const FluidParticle& member, float radiusSquared);
        void _addParticlesOverPool(const std::vector<FluidParticle*>& pool, int textureFirst, int textureLast,
                                   float chance, PoolParticleMovement movement, float speed, float lifeMin,
                                   float lifeMax, float spinMin, float spinMax, float sizeMin, float sizeMax,
                                   float endSizeMin, float endSizeMax);

        // ---- effects, decorations and sounds (Effects, Decorations, WorldSounds) ----
        Effects& effects() { return mEffects; }
        const Effects& effects() const { return mEffects; }
        int spawnAcidCrackle(Kelvane::ParticleSet& set, const Kelvane::Vector2& position, const Kelvane::Vector2& size);
        int spawnAcidSmoke(Kelvane::ParticleSet& set, const Kelvane::Vector2& position, float lifeMin, float lifeMax,
                           const Kelvane::Vector2& size);
        int _spawnVudadSpray(const Kelvane::Vector2& position, Kelvane::Vector2 velocity);
        Decorations& decorations() { return mDecorations; }
        static const Kelvane::Vector2& AMBIENT_SPARKS_DELAY;
        void _spawnAmbientSmoke(void* unused);
        void _spawnAmbientSparks(void* unused);
        WorldSounds& sounds() { return mWorldSounds; }

        // ---- touch input on the world (TouchInput: the queue, the fingers' owners, the rain and tap timers) ----
        using TouchEventType = TouchInput::TouchEventType;
        using TouchEvent = TouchInput::TouchEvent;
        using TouchOwnerType = TouchInput::TouchOwnerType;
        using TouchOwner = TouchInput::TouchOwner;
        using MagnetInfo = TouchInput::MagnetInfo;
        using TouchCallbackParameters = TouchInput::TouchCallbackParameters;
        TouchInput& touchInput() { return mTouchInput; }
        const TouchInput& touchInput() const { return mTouchInput; }
        void handleTouchDown(int id, const Kelvane::Vector2& pos);
        void handleTouchMoved(int id, const Kelvane::Vector2& pos, const Kelvane::Vector2& previousPos);
        void handleTouchUp(int id, const Kelvane::Vector2& pos);
        TouchOwnerType _getTouchOwnerForPos(const Kelvane::Vector2& pos, void*& object);
        bool _rainAtTouchX(TouchEvent event, float dt, bool held, int column);
        void _generateRandomTapSequenceForRain(TouchEvent& event);
        void _bounceCloud(TouchEvent event);
        void _generateBreeze(Kelvane::Vector2 pos);
        float _findLowestParticleWithinThresholdOfTouchX(FluidPool* pool, unsigned, float x, float threshold);
        bool hasFluidInTutorialCloud();
        void setTouchCallback(Kelvane::SharedPtr<Kelvane::Callback> callback);

        // ---- the level's objects and their reports (LevelObjects, ObjectEvents; WorldObjectCollisions.cpp) ----
        using RegionInfo = LevelObjects::RegionInfo;
        using SwitchAnimInfo = LevelObjects::SwitchAnimInfo;
        using CollectibleNotice = LevelObjects::CollectibleNotice;
        LevelObjects& levelObjects() { return mLevelObjects; }
        const LevelObjects& levelObjects() const { return mLevelObjects; }
        ObjectEvents& objectEvents() { return mObjectEvents; }
        void _spoutStateChangeCallback(void* parameters);
        void _switchStateChangeCallback(void* parameters);
        void _starSeedStateChangeCallback(void* parameters);
        void _collectibleCollected(void* parameters);
        void _fancuumStateChangeCallback(void* parameters);
        void _resolveObjectCollisions(); ///< the object collision pass of one fixed step

        // ---- members other parts of the game read and set ----
        int mCutCount = 0;                        ///< strokes that dug something, counted by the touch input
        bool mOneStrokeAchievementReported = false;
        Kelvane::PropertyList mLevelProperties;
        int mRandomSeed = -1;
        bool mIsBonusLevel = false;
        bool mIsSpaceEnvironment = false;
        bool mIsChallenge = false;
        bool mEditorMode = false;
        bool mDebugDrawing = false;               ///< the level draws its debug outlines (debug menu, editor)
        bool mTopEdge = false;
        float mCeilingHeight = 0.0f;
        bool mLevelHasDirt = false;
        std::string mLevelRequirements;
        float mWaterBackgroundScale = 0.0f;
        Kelvane::ActionTimeline mWorldTimeline;
        GameState* mGameState = nullptr;
        int mBonusTimeRequirement = 60;
        float mNoReabsorbTimeout = 2.0f;
        bool mAcidTouchedCloud = false;
        Kelvane::SharedPtr<Kelvane::Texture> mBackgroundTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mWaterBackgroundTexture;
        /// The effects, clouds and wind the level parts use but do not own (not owned; null: none).
        LevelSeams* mLevelSeams = nullptr;
        LevelSeams* mWeatherSeams = nullptr; ///< owned; installed as mLevelSeams

    private:
        // the level file's own parts
        void _fitLoadedObject(InteractiveObject& object);
        void _loadHelperObject(InteractiveObject* helper, const InteractiveObject& reference, const std::string& file,
                               const std::string& name, void (World::*done)(void*));
        void _createAttractionField(InteractiveObject& vacuum, const LevelObjectKind& kind);
        void _createTrack(InteractiveObject& object);
        void _releaseLevel();
        void _releaseGrids(); ///< the grids, their drawing buffers and the simulation made from the picture
        void _readCell(int x, int y, int paletteIndex);
        void _finishLoading(int result);
        void _forgetObject(InteractiveObject* object);
        void _updateObjects(float dt);
        void _removeObjectAt(size_t index); ///< unlinks, forgets and deletes an object, telling the others
        /// Removes finished breezes and feeds the loudest fan and vacuum to their loop sounds.
        void _updateWindGenerators();
        void _trace(const char* phase);
        void _updateCloudsInWind();
        void _createCloudRepulsionFields(); ///< every cloud-repelling spout's field in the wind
        /// Steps the effect sets, with the magnets and the no-reabsorb timers between the mist and the rest.
        void _updateEffectSets(float dt);

        float mCellSize;
        int mRequestedGridWidth;
        int mEffectiveGridWidth;
        Terrain* mTerrain; ///< owned
        Weather* mWeather; ///< owned; reaches the terrain
        TouchInput mTouchInput{*this};
        Effects mEffects;
        LevelObjects mLevelObjects;
        Decorations mDecorations{*mTerrain, mEffects, mLevelObjects, mWorldTimeline};
        WorldSounds mWorldSounds;
        ObjectEvents mObjectEvents{mLevelObjects, mEffects, mWorldSounds, mLevelSeams};
        FluidSimulation* mFluidSimulation = nullptr;
        FluidSupply mFluidSupply{*mTerrain, *mWeather, mLevelObjects, mFluidSimulation};
        FluidReactions mFluidReactions;
        ParticleCollisions mParticleCollisions{*mTerrain, *mWeather, mEffects, mFluidReactions,
                                               {mTopEdge, mCeilingHeight, mIsBonusLevel}};
        WorldObjectServices* mObjectServices = nullptr;
        std::vector<FluidParticle*> mParticleDeleteList;
        float mLevelClock = 0.0f;
        float mLastFrameTime = 0.0f;
        bool mJustAddedParticleToGenerator = false;
        LevelLoad mLoad;
        Kelvane::SharedPtr<Kelvane::Callback> mLevelFileReader;
        Kelvane::SharedPtr<Kelvane::Callback> mFrameTrace;
        WorldRenderer* mRenderer = nullptr; ///< made by the first draw
    };
}
