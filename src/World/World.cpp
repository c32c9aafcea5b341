/*
 * Builds and tears down the level being played and forwards most other calls to the part that does
 * the work. The constructor connects the parts and makes this world the current one; the
 * destructor releases the level before deleting the terrain and weather which that release works
 * through. Particles leave in two stages: addParticleToDeleteList parks them, and
 * deleteAllParticlesInDeleteList later takes them out of the simulation. The simulation pointer is
 * null before a level is built and after a release, so the methods here test it before use.
 */
#include <Pondle/World/World.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundEffectInstance.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Kelvane/Utilities/ValueTweaker.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelSeams.h>
#include <Pondle/World/Terrain.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/WorldObjectServices.h>
#include <Pondle/World/WorldRenderer.h>
#include <Pondle/World/GameState.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    World* World::mInstance = nullptr;
    // Another name for the constant in Decorations, not a copy of it.
    const Vector2& World::AMBIENT_SPARKS_DELAY = Decorations::AMBIENT_SPARKS_DELAY;

    namespace
    {
        // A parked particle is moved here, where nothing meets it again.
        const Vector2 PARKED_POSITION(1000.0f, 1000.0f);
        // Tracks the world's timeline holds without growing.
        const int TIMELINE_TRACKS = 10;
    }

    // Members are initialised in the order the class declares them, whatever the order written
    // here. mTerrain must stay declared before mWeather, and both before the parts whose
    // initialisers dereference them.
    World::World(float cellSize, int gridWidth)
        : mCellSize(cellSize), mRequestedGridWidth(gridWidth), mEffectiveGridWidth(gridWidth),
          mTerrain(new Terrain(cellSize, gridWidth)), mWeather(new Weather(*mTerrain)),
          mFluidReactions(*mTerrain, *mWeather, mEffects, mWorldSounds, mWorldTimeline, mIsBonusLevel,
                          mAcidTouchedCloud)
    {
        mWorldTimeline.reserve(TIMELINE_TRACKS);
        // Set before the services and the game state are constructed, so mInstance already names
        // this world while their constructors run.
        mInstance = this;
        mObjectServices = new WorldObjectServices(*this);
        ObjectWorld::setCurrent(mObjectServices);
        // With a gridWidth of 90 a tablet gets an effective width of 180, while
        // mRequestedGridWidth stays 90.
        if (Kelvane::PlatformManager::getInstancePtr()->mDeviceType == Kelvane::PlatformManager::DEVICE_TYPE_TABLET)
            mEffectiveGridWidth *= 2;
        mWorldSounds.request();
        // The game state needs the world, and the three parts below were constructed as members
        // before it existed, so they receive it through setters.
        mGameState = new GameState(this);
        mObjectEvents.setGameState(mGameState);
        mParticleCollisions.setGameState(mGameState);
        mFluidReactions.setGameState(mGameState);
    }

    World::~World()
    {
        mInstance = nullptr;
        delete mRenderer;
        // Has to come before the two deletes below, because it calls into the terrain and releases
        // the weather. The weather then goes before the terrain it was constructed on.
        _releaseLevel();
        delete mWeather;
        delete mTerrain;
        delete mObjectServices; // no longer the current ObjectWorld
        delete mGameState;
        delete mWeatherSeams;
        Kelvane::ValueTweaker::removeMappingsForOwner(this);
        // Members are destroyed only after this body, and the timeline outlives the private parts
        // because it is declared before them. Emptying it here drops its actions while those
        // member parts still exist.
        mWorldTimeline.clearActions();
    }

    // Needs no Effects object: the call is static and works on the set the caller passes. The
    // vudad spray below goes through this world's own mEffects instead.
    int World::spawnAcidCrackle(Kelvane::ParticleSet& set, const Vector2& position, const Vector2& size)
    {
        return Effects::spawnAcidCrackle(set, position, size);
    }
    int World::spawnAcidSmoke(Kelvane::ParticleSet& set, const Vector2& position, float lifeMin, float lifeMax,
                              const Vector2& size)
    {
        return Effects::spawnAcidSmoke(set, position, lifeMin, lifeMax, size);
    }
    int World::_spawnVudadSpray(const Vector2& position, Vector2 velocity)
    {
        return mEffects.spawnVudadSpray(position, velocity);
    }

    void World::_spawnAmbientSmoke(void* unused) { mDecorations.spawnAmbientSmoke(unused); }
    void World::_spawnAmbientSparks(void* unused) { mDecorations.spawnAmbientSparks(unused); }

    // ---- the names the level's touch handling has on the world ----

    void World::handleTouchDown(int id, const Vector2& pos) { mTouchInput.handleTouchDown(id, pos); }
    void World::handleTouchMoved(int id, const Vector2& pos, const Vector2& previousPos)
    {
        mTouchInput.handleTouchMoved(id, pos, previousPos);
    }
    void World::handleTouchUp(int id, const Vector2& pos) { mTouchInput.handleTouchUp(id, pos); }
    World::TouchOwnerType World::_getTouchOwnerForPos(const Vector2& pos, void*& object)
    {
        return mTouchInput.getTouchOwnerForPos(pos, object);
    }
    bool World::_rainAtTouchX(TouchEvent event, float dt, bool held, int column)
    {
        return mTouchInput.rainAtTouchX(event, dt, held, column);
    }
    // The event is taken by reference, so changes reach the caller's event; _rainAtTouchX and
    // _bounceCloud work on copies.
    void World::_generateRandomTapSequenceForRain(TouchEvent& event)
    {
        TouchInput::generateRandomTapSequenceForRain(event);
    }
    void World::_bounceCloud(TouchEvent event) { mTouchInput.bounceCloud(event); }
    void World::_generateBreeze(Vector2 pos) { mTouchInput.generateBreeze(pos); }
    // The unnamed argument is ignored; the search depends on the pool, x and threshold alone.
    float World::_findLowestParticleWithinThresholdOfTouchX(FluidPool* pool, unsigned, float x, float threshold)
    {
        return TouchInput::findLowestParticleWithinThresholdOfTouchX(pool, x, threshold);
    }
    bool World::hasFluidInTutorialCloud() { return mTouchInput.hasFluidInTutorialCloud(); }
    void World::setTouchCallback(Kelvane::SharedPtr<Kelvane::Callback> callback)
    {
        mTouchInput.setTouchCallback(callback);
    }

    // This and the next four pass their untyped pointer on unchanged, so the compiler cannot check
    // that it points to what the handler expects.
    void World::_spoutStateChangeCallback(void* parameters) { mObjectEvents.spoutStateChanged(parameters); }
    void World::_switchStateChangeCallback(void* parameters) { mObjectEvents.switchStateChanged(parameters); }
    void World::_starSeedStateChangeCallback(void* parameters) { mObjectEvents.starSeedStateChanged(parameters); }
    void World::_collectibleCollected(void* parameters) { mObjectEvents.collectibleFound(parameters); }
    void World::_fancuumStateChangeCallback(void* parameters) { mObjectEvents.windGeneratorStateChanged(parameters); }

    // By the time the objects are cleared, the simulation pointer is null and no parked particles
    // remain.
    void World::_releaseLevel()
    {
        _releaseGrids();
        mLevelObjects.clear();
    }

    void World::_releaseGrids()
    {
        mTerrain->release();
        delete mFluidSimulation;
        _releaseWeather();
        mFluidSimulation = nullptr;
        // The parked particles are dropped without removeParticle, as their simulation is gone.
        // Left in the list, they would be handed to the next level's simulation.
        mParticleDeleteList.clear();
    }

    // Without a simulation the direction is dropped, not kept for one created later.
    void World::setAccelerometer(const Vector2& direction)
    {
        if (mFluidSimulation)
            mFluidSimulation->mGravityDirection = direction;
    }

    // The simulation's own containers are not touched here, so this can be called while walking
    // them. The list is not searched for duplicates: park a particle once, using mPendingDelete to
    // tell whether it is already waiting.
    void World::addParticleToDeleteList(FluidParticle* particle)
    {
        particle->mPendingDelete = true;
        particle->mPosition = PARKED_POSITION;
        for (Vector2& trail : particle->mTrail)
            trail = PARKED_POSITION;
        mParticleDeleteList.push_back(particle);
    }

    void World::deleteAllParticlesInDeleteList()
    {
        // Each pointer leaves the list before its particle is removed, so the list never holds a
        // removed one. Particles parked A, B, C go as C, B, A; without a simulation the list is
        // simply emptied.
        while (!mParticleDeleteList.empty())
        {
            FluidParticle* last = mParticleDeleteList.back();
            mParticleDeleteList.pop_back();
            if (mFluidSimulation)
                mFluidSimulation->removeParticle(*last);
        }
    }

    void World::checkOneTimeAchievements()
    {
        const int RESULTS_PORTAL_SCREEN = 531;
        // The count must be exactly 1: with no stroke or with two, nothing is reported. The flag
        // belongs to this world, so a new world can report again.
        if (GameSettings::currentStoryline != ST_Pondle || mOneStrokeAchievementReported || mCutCount != 1 ||
            GameSettings::currentLevelPackIndex != SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX ||
            GameSettings::currentLevelIndex != SINGLECUT_ACHIEVEMENT_LEVEL_INDEX)
            return;
        Kelvane::AchievementManager::getInstancePtr()->reportAchievement(AchievementNames[AN_Confidence],
                                                                         RESULTS_PORTAL_SCREEN, 100.0f, true);
        mOneStrokeAchievementReported = true;
    }

    void World::stopSounds()
    {
        mWorldSounds.stop();
        for (InteractiveObject* object : mLevelObjects.mObjects)
            object->stopSounds();
    }

    void World::addMaterialTexture(const Kelvane::SharedPtr<Kelvane::Texture>& texture)
    {
        mTerrain->mMaterialTextures.push_back(texture);
    }

    // Refers to the terrain's own list, so later additions show through it. Adding a texture can
    // move the elements, so do not hold iterators across addMaterialTexture.
    const std::vector<Kelvane::SharedPtr<Kelvane::Texture>>& World::materialTextures() const
    {
        return mTerrain->mMaterialTextures;
    }

    void World::setTopEdge(bool shown, float ceilingHeight)
    {
        mTopEdge = shown;
        mCeilingHeight = ceilingHeight;
    }

    void World::setCollectibleCallback(Kelvane::SharedPtr<Kelvane::Callback> callback)
    {
        mLevelObjects.mCollectibleCallback = callback;
    }

    void World::setBackgroundTextures(const Kelvane::SharedPtr<Kelvane::Texture>& background,
                                      const Kelvane::SharedPtr<Kelvane::Texture>& waterBackground)
    {
        mBackgroundTexture = background;
        mWaterBackgroundTexture = waterBackground;
    }

    Grid* World::getGrid() { return mTerrain->getGrid(); }

    IndexGrid<World::MaterialInfo>* World::getMaterialGrid() { return mTerrain->getMaterialGrid(); }

    const Kelvane::AABB& World::getLevelBounds() const { return mTerrain->getLevelBounds(); }

    // Looks in the grid the caller passes, which need not be the terrain's own.
    MaterialType World::getMaterialForPosition(const IndexGrid<MaterialInfo>& grid, const Vector2& position) const
    {
        return mTerrain->getMaterialForPosition(grid, position);
    }

    void World::_flagCellForRedraw(GridCell cell) { mTerrain->flagCellForRedraw(cell); }

    void World::recreateGraphicsContext()
    {
        // The renderer is made on first use, so it may not exist yet; the terrain's graphics are
        // rebuilt either way.
        if (mRenderer)
            mRenderer->contextLost();
        mTerrain->recreateGraphics();
    }
}
