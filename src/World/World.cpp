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
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/WorldObjectServices.h>
#include <Pondle/World/WorldRenderer.h>
#include <Pondle/World/GameState.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    World* World::mInstance = nullptr;

    namespace
    {
        // The sound groups the world plays by itself: dig, rain, acid cloud, collision, fan, vacuum, vacuum
        // consuming and switch. The spout sound (group 71) is requested on its own.
        const int SPOUT_SOUND_GROUP = 71;
        const int OTHER_SOUND_GROUPS[] = {113, 605, 52, 262, 250, 260, 263};
        const int DIG_SOUND_GROUP = 1;

        // A parked particle is moved here, where nothing meets it again.
        const Vector2 PARKED_POSITION(1000.0f, 1000.0f);

        const World::StripRecord STRIP_RECORDS[16] = {
            {{1, 1}, {0, 1}, {1, 1}, {1, 1}, {-1, -1, 1, 1}},   {{2, 8}, {0, 1}, {-1, 1}, {1, 1}, {8, 1, 1, 1}},
            {{4, 1}, {0, 1}, {1, 1}, {1, -1}, {1, 2, 2, 2}},    {{4, 8}, {0, 1}, {1, 1}, {1, 1}, {1, -1, 2, 1}},
            {{8, 2}, {0, 1}, {1, -1}, {-1, -1}, {2, 4, 4, 4}},  {{2, 8}, {0, 1}, {-1, 1}, {1, 1}, {8, 1, 1, 1}},
            {{8, 1}, {0, 1}, {1, -1}, {1, -1}, {2, -1, 4, 2}},  {{8, 8}, {0, 1}, {1, -1}, {1, 1}, {2, -1, 4, 1}},
            {{1, 4}, {0, 1}, {-1, -1}, {-1, 1}, {4, 8, 8, 8}},  {{2, 4}, {0, 1}, {-1, 1}, {-1, 1}, {8, -1, 1, 8}},
            {{4, 1}, {0, 1}, {1, 1}, {1, -1}, {1, -1, 2, 2}},   {{4, 4}, {0, 1}, {1, 1}, {-1, 1}, {1, -1, 2, 8}},
            {{1, 2}, {0, 1}, {-1, -1}, {-1, -1}, {4, -1, 8, 4}}, {{2, 2}, {0, 1}, {-1, 1}, {-1, -1}, {8, -1, 1, 4}},
            {{1, 1}, {0, 1}, {-1, -1}, {1, -1}, {4, -1, 8, 2}}, {{1, 1}, {0, 1}, {1, 1}, {1, 1}, {-1, -1, 1, 1}},
        };

        const int EROSION_PATTERNS[] = {0,   1,   2,   3,   4,   5,   6,   8,   9,   10,  12,  13,  16,
                                        17,  18,  19,  20,  24,  30,  32,  33,  34,  36,  40,  42,  48,
                                        54,  57,  60,  62,  64,  65,  66,  68,  71,  72,  75,  80,  84,
                                        96,  102, 108, 110, 120, 126, 128, 129, 130, 132, 136, 139, 144,
                                        153, 156, 160, 189, 192, 195, 200, 203, 209, 210, 219, 226, 231};
    }

    World::World(float cellSize, int gridWidth)
        : mCellSize(cellSize), mRequestedGridWidth(gridWidth), mEffectiveGridWidth(gridWidth)
    {
        mWorldTimeline.reserve(TIMELINE_TRACKS);
        mSoundTimeline.reserve(TIMELINE_TRACKS);
        mInstance = this;
        mObjectServices = new WorldObjectServices(*this);
        ObjectWorld::setCurrent(mObjectServices);
        if (Kelvane::PlatformManager::getInstancePtr()->mDeviceType == Kelvane::PlatformManager::DEVICE_TYPE_TABLET)
            mEffectiveGridWidth *= 2;
        _initLookupTables();
        mFillVertices.reserve(MATERIAL_FILL_MAX_VERTS);
        mEdgeVertices.reserve(MATERIAL_EDGE_MAX_VERTS);
        _requestSounds();
        mGameState = new GameState(this);
        const float k = 3.0f / (cellSize * static_cast<float>(gridWidth + 1));
        mMaterialTextureScale[0] = k;
        mMaterialTextureScale[1] = -k;
    }

    World::~World()
    {
        mInstance = nullptr;
        delete mRenderer;
        _releaseLevel();
        delete mObjectServices; // no longer the current ObjectWorld
        delete mGameState;
        delete mWeatherSeams;
        delete mMistSet;
        delete mGeneralSet;
        delete mSpraySet;
        delete mSmokeSet;
        delete mSpareSets[0];
        delete mSpareSets[1];
        Kelvane::ValueTweaker::removeMappingsForOwner(this);
        mWorldTimeline.clearActions();
        mSoundTimeline.clearActions();
    }

    void World::_releaseLevel()
    {
        _releaseGrids();
        _clearLevelObjects();
    }

    void World::_releaseGrids()
    {
        _cleanupVboVao();
        delete mFillBuffers;
        delete mOutlineBuffers;
        mFillBuffers = mOutlineBuffers = nullptr;
        mRockRenderTexture = Kelvane::SharedPtr<Kelvane::RenderTexture2D>();
        delete mMaterialGeometry;
        delete mCloudGeometry;
        delete mMaterialGrid;
        delete mUsedGrid;
        delete mCloudCollisionGrid;
        delete mFluidSimulation;
        _releaseWeather();
        delete mBlockRedrawMarks;
        delete mBlockGeometry;
        mMaterialGeometry = mCloudGeometry = mBlockGeometry = nullptr;
        mMaterialGrid = mCloudCollisionGrid = nullptr;
        mUsedGrid = mBlockRedrawMarks = nullptr;
        mFluidSimulation = nullptr;
        mParticleDeleteList.clear();
    }

    void World::_clearLevelObjects()
    {
        mSpouts.clear();
        mSwitches.clear();
        mPortals.clear();
        mStarSeeds.clear();
        while (!mObjects.empty())
        {
            InteractiveObject* last = mObjects.back();
            mObjects.pop_back();
            delete last;
        }
    }

    void World::_initLookupTables()
    {
        const int weights[9] = {1, 2, 4, 8, 0, 16, 32, 64, 128};
        std::copy(weights, weights + 9, mNeighborWeights);
        for (int sum : EROSION_PATTERNS)
            mErosionPatterns.set(static_cast<size_t>(sum));
        std::copy(std::begin(STRIP_RECORDS), std::end(STRIP_RECORDS), mStripRecords);

        const int spans[MT_Count] = {0, 5, 5, 1, 1, 1, 2};
        std::copy(spans, spans + MT_Count, mSmoothingSpans);
        const float widths[4] = {0.0f, 0.9f, 0.85f, 0.85f};
        std::copy(widths, widths + 4, mOutlineWidths);
        const Vector2 offsets[4] = {Vector2(0, 0), Vector2(-7.2f, 6.0f), Vector2(12.0f, -8.0f), Vector2(0, 0)};
        std::copy(offsets, offsets + 4, mOutlineTextureOffsets);
        const float angles[4] = {0.0f, 0.0087266f, -0.015708f, 0.0f};
        std::copy(angles, angles + 4, mOutlineTextureAngles);
        const Kelvane::Color colours[4] = {Kelvane::Color(255, 255, 255, 255), Kelvane::Color(140, 140, 140, 255),
                                           Kelvane::Color(200, 200, 200, 255), Kelvane::Color(255, 255, 255, 255)};
        std::copy(colours, colours + 4, mMaterialColors);
        // Entry 0 (empty) stays empty; the level file may replace the rock outline.
        const char* const outlines[4] = {nullptr, "/Pondle/Textures/material_outline_dirt.webp",
                                         "/Pondle/Textures/material_outline_rock_beach.webp",
                                         "/Pondle/Textures/material_outline_ice.webp"};
        for (int m = MT_Dirt; m <= MT_Ice; ++m)
            mOutlineTextures[m] = Kelvane::TextureManager::getManager()->getTexture(outlines[m]);
    }

    void World::_requestSounds()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        const Kelvane::PropertyList none;
        sound->newSoundFromGroup(DIG_SOUND_GROUP, Kelvane::CreateMemberCallbackPtr(*this, &World::_gotOtherSE), none);
        sound->newSoundFromGroup(SPOUT_SOUND_GROUP, Kelvane::CreateMemberCallbackPtr(*this, &World::_gotSpoutSE),
                                 none);
        mSpoutSoundCountdowns.push_back(0.0f);
        for (int group : OTHER_SOUND_GROUPS)
            sound->newSoundFromGroup(group, Kelvane::CreateMemberCallbackPtr(*this, &World::_gotOtherSE), none);
    }

    void World::_gotOtherSE(void* parameters)
    {
        const auto* loaded = static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(parameters);
        const bool known = loaded->groupID == DIG_SOUND_GROUP ||
                           std::find(std::begin(OTHER_SOUND_GROUPS), std::end(OTHER_SOUND_GROUPS), loaded->groupID) !=
                               std::end(OTHER_SOUND_GROUPS);
        if (known)
            mSounds[loaded->groupID] = loaded->sound;
    }

    void World::_gotSpoutSE(void* parameters)
    {
        mSpoutSounds.push_back(static_cast<Kelvane::SoundManager::SoundInstanceLoadedParameters*>(parameters)->sound);
    }

    void World::setAccelerometer(const Vector2& direction)
    {
        if (mFluidSimulation)
            mFluidSimulation->mGravityDirection = direction;
    }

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
        for (auto& sound : mSounds)
            if (sound.second)
                sound.second->stop();
        std::fill(mSpoutSoundCountdowns.begin(), mSpoutSoundCountdowns.end(), 0.0f);
        for (auto& sound : mSpoutSounds)
            if (sound)
                sound->stop();
        for (InteractiveObject* object : mObjects)
            object->stopSounds();
    }

    void World::dropTouches()
    {
        mTouchQueue.clear();
        mTouchOwners.clear();
    }

    void World::reorderObject(InteractiveObject* object, bool toFront)
    {
        const auto found = std::find(mObjects.begin(), mObjects.end(), object);
        if (found == mObjects.end())
            return;
        mObjects.erase(found);
        mObjects.insert(toFront ? mObjects.end() : mObjects.begin(), object);
    }

    void World::addMaterialTexture(const Kelvane::SharedPtr<Kelvane::Texture>& texture)
    {
        mMaterialTextures.push_back(texture);
    }

    void World::setBackgroundTextures(const Kelvane::SharedPtr<Kelvane::Texture>& background,
                                      const Kelvane::SharedPtr<Kelvane::Texture>& waterBackground)
    {
        mBackgroundTexture = background;
        mWaterBackgroundTexture = waterBackground;
    }
}
