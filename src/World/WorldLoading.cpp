// Loading a level: the grid image's pixels become the material grids, the simulations, the decoration dots and
// the first particles; then the level file and its objects; then the effect sets; then the last steps.

#include <Pondle/World/World.h>

#include <algorithm>
#include <cstdlib>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Terrain.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        // Steps the starting clouds and their water rest before they move.
        const int CLOUD_HOLD_STEPS = 30;

        // The particles a fluid cell of the grid image starts with: one of its fluid, or a cloud resting with or
        // without its water.
        void addStartingParticle(FluidSimulation& sim, int paletteIndex, const Vector2& position)
        {
            // Type and mass are separate because the water inside a cloud is of type FT_CloudWater
            // but weighs as much as FT_Water. The result is null when no particle could be made.
            const auto add = [&sim, &position](int type, int massOf) {
                return sim.addParticle(type, sim.getDescription(massOf).mMass, position, 0.0f);
            };
            switch (paletteIndex)
            {
            case PE_Water:
                add(FT_Water, FT_Water);
                break;
            case PE_Steam:
                add(FT_Steam, FT_Steam);
                break;
            case PE_AcidWater:
                add(FT_AcidWater, FT_AcidWater);
                break;
            default:
            {
                // Clouds rest for their first steps; a cloud that could not be made gets no water.
                FluidParticle* cloud = add(FT_Cloud, FT_Cloud);
                if (!cloud)
                    return;
                sim.addHoldEntry(*cloud, 0.0f, CLOUD_HOLD_STEPS);
                if (paletteIndex == PE_CloudWithWater)
                    if (FluidParticle* water = add(FT_CloudWater, FT_Water))
                        sim.addHoldEntry(*water, 0.0f, CLOUD_HOLD_STEPS);
                break;
            }
            }
        }
    }

    void World::loadLevel(const std::string& gridImagePath, Kelvane::SharedPtr<Kelvane::Callback> loaded)
    {
        // The level file lies beside the image under the same name: "levels/a.png" goes with
        // "levels/a.xml".
        loadLevel(gridImagePath, Kelvane::StringHelper::changeExtension(gridImagePath, ".xml"), loaded);
    }

    void World::loadLevel(const std::string& gridImagePath, const std::string& levelFilePath,
                          Kelvane::SharedPtr<Kelvane::Callback> loaded)
    {
        // What the last level left is cleared before mLoad.start, and the image is asked for last,
        // because its pixels can arrive inside createGridFromFile and the callbacks drop them when
        // no load is running.
        mLevelObjects.startLevel();
        mCutCount = 0;
        // The level file's own parts start afresh with each level.
        mGameState->reset();
        mLevelProperties = Kelvane::PropertyList();
        _releaseLevel();
        mLoad.start(gridImagePath, levelFilePath, loaded);
        mDecorations.loadDotTextures(); // each dot picks its picture as the grid image is read
        createGridFromFile(gridImagePath);
    }

    void World::createGridFromFile(const std::string& path)
    {
        Kelvane::SharedPtr<Kelvane::Texture> image = Kelvane::TextureManager::getManager()->getTexture(
            path, Kelvane::SharedPtr<Kelvane::Callback>(), Kelvane::FileManager::PP_ExactName, false);
        // When the pixels are there, the whole chain up to the level file, and perhaps the end of
        // the load, runs inside this call. The material grid serves as the mark that they came; a
        // load that has already ended is not reported a second time below.
        image->getData(Kelvane::CreateMemberCallbackPtr(*this, &World::createGridFromFileDataCallback));
        // The file manager reads inside the call: pixels that have not arrived by now never will.
        if (mLoad.isRunning() && !mTerrain->getMaterialGrid())
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "grid image '%s' could not be read\n",
                                    path.c_str());
            _finishLoading(LevelLoad::LR_UnreadableImage);
        }
    }

    void World::createGridFromFileDataCallback(void* parameters)
    {
        const auto* data = static_cast<Kelvane::TextureDataCallbackParameters*>(parameters);
        if (!mLoad.isRunning() || mTerrain->getMaterialGrid())
            return; // a late or repeated delivery
        const Kelvane::Texture& texture = *data->texture;
        const int width = static_cast<int>(texture.getRealSize().x);
        const int height = static_cast<int>(texture.getRealSize().y);
        // The stored rows may be longer than the picture is wide. A picture of 100 x 60 in rows of
        // 128 needs 128 * 60 = 7680 colours, and the step from one row to the next is 128, not
        // 100.
        const int rowLength = static_cast<int>(texture.getWidth());
        const bool enough = data->pixels && width <= rowLength &&
                            static_cast<long>(data->pixels->size()) >= static_cast<long>(rowLength) * height;
        if (!enough)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "grid image '%s' has no usable pixels\n",
                                    mLoad.gridImagePath().c_str());
            _finishLoading(LevelLoad::LR_UnreadableImage);
            return;
        }
        // On false the load has already been finished with its reason, so there is nothing left to
        // report.
        if (!createGridFromPixels(data->pixels->data(), width, height, rowLength))
            return;
        loadLevelMetaFile();
    }

    // Builds all that depends on the picture's size and then reads it cell by cell. Returns false,
    // with the load finished, when the size is out of range; nothing has been released by then.
    bool World::createGridFromPixels(const Kelvane::Color* pixels, int width, int height, int rowLength)
    {
        if (width <= 0 || height <= 0 || width > MAX_GRID_IMAGE_SIZE || height > MAX_GRID_IMAGE_SIZE)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                    "grid image '%s' is %d x %d pixels; levels take 1 to %d a side\n",
                                    mLoad.gridImagePath().c_str(), width, height, MAX_GRID_IMAGE_SIZE);
            _finishLoading(LevelLoad::LR_BadImageSize);
            return false;
        }
        _releaseGrids(); // a second picture replaces the grids of the first
        // A picture that is too wide loses columns on both sides, while its rows are all kept.
        // With an effective width of 100, a picture of 131 has 31 too many: the first 15 are
        // skipped, the next 100 read and the last 16 left out.
        const int columns = std::min(width, mEffectiveGridWidth);
        const int rows = height;
        const int firstColumn = width > mEffectiveGridWidth ? (width - mEffectiveGridWidth) / 2 : 0;
        mTerrain->createGrids(columns, rows);

        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The number of cell rows that fill the screen when the columns span its width: 100
        // columns on a screen of 320 x 480 make 150 rows. A screen width of zero counts as no
        // rows.
        const int screenRows = screen.x > 0.0f ? static_cast<int>(static_cast<float>(columns) * screen.y / screen.x) : 0;
        // One divided by the height to cover, taken from the taller of level and screen plus one
        // row. With 120 level rows, 150 screen rows and a cell size of 2 it is 1 / 302.
        mWaterBackgroundScale = 1.0f / (mCellSize * static_cast<float>(std::max(rows, screenRows) + 1));
        Kelvane::Logger::printf("TRV", Kelvane::Logger::DEBUG,
                                "World::createGridFromFileDataCallback() - pre gl error check\n");

        // The simulation needs the bounds that createGrids has set up, and must exist before the
        // cells are read, since _readCell puts particles into it.
        mFluidSimulation =
            new FluidSimulation(NUM_PARTICLES, mTerrain->getSimulationBounds(), mTerrain->getLevelBounds());
        _createWeather();
        mDecorations.restart();
        // Both marks are reset before the loop because _readCell can only set them.
        mTopEdge = false;
        mLevelHasDirt = false;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
            {
                int index = 0;
                // The nearest palette colour counts, so a slightly altered shade still gives its
                // material. An index outside the palette is read as an empty cell.
                Kelvane::Color::getClosestColor(pixels[static_cast<size_t>(y) * static_cast<size_t>(rowLength) +
                                                       static_cast<size_t>(x + firstColumn)],
                                                index, LevelEditorPalette, NumColorsInLevelEditorPalette);
                _readCell(x, y, index < NumColorsInLevelEditorPalette ? index : PE_Empty);
            }
        redistributeCloudPoolSizes(true);
        mLevelClock = 0.0f;
        return true;
    }

    // Translates one pixel: its material goes to the terrain, and what a material cannot express,
    // such as dots, fluid and the marks of the level, is handled by the switch.
    void World::_readCell(int x, int y, int paletteIndex)
    {
        // Indexed by palette entry, so a new entry in LevelEditorPalette needs its material at the
        // same place here.
        static const MaterialType MATERIAL_OF_ENTRY[NumColorsInLevelEditorPalette] = {
            MT_Empty, MT_Dirt, MT_Rock, MT_Ice, MT_Algae, MT_Coal, MT_InvisibleSolid,
            MT_Empty, MT_Empty, MT_Empty, MT_Empty, MT_Empty};
        const GridCell cell(x, y);
        const Vector2 centre = mTerrain->getGrid()->getCellPos(cell);
        // Only every third diagonal starts fluid: one in three cells.
        const bool onDiagonal = x % 3 == y % 3;
        const MaterialType material = MATERIAL_OF_ENTRY[paletteIndex];

        switch (paletteIndex)
        {
        case PE_Dirt:
            mLevelHasDirt = true;
            break;
        case PE_Rock:
            // The top left cell alone decides this. In a picture that was cropped, it is the first
            // column kept.
            if (x == 0 && y == 0)
                mTopEdge = true; // a rock ceiling rises above the level
            break;
        case PE_Algae:
            mDecorations.placeAlgaeDot(cell, centre);
            break;
        case PE_Coal:
            mDecorations.placeCoalDot(cell, centre);
            break;
        case PE_Water:
        case PE_Steam:
        case PE_AcidWater:
        case PE_Cloud:
        case PE_CloudWithWater:
            if (onDiagonal)
                addStartingParticle(*mFluidSimulation, paletteIndex, centre);
            break;
        default:
            break;
        }

        mTerrain->readCell(cell, material);
    }

    void World::loadLevelMetaFile()
    {
        // A reader set from outside takes the place of the level file. readLevelFile goes on to
        // loadLevelPart2 by itself, while after such a reader the call has to be made here, unless
        // the reader has already ended the load.
        if (!mLevelFileReader)
        {
            readLevelFile(); // ends with the second loading stage
            return;
        }
        LevelFileParameters parameters{this, mLoad.levelFilePath()};
        mLevelFileReader->invoke(&parameters);
        if (mLoad.isRunning())
            loadLevelPart2();
    }

    // Second stage, after the level file or its replacement. The check at the end finishes the
    // load right away if no object is still pending.
    void World::loadLevelPart2()
    {
        // One of the two conditions of _levelDoneLoadingCheck; until it is set, a pending count of
        // zero does not end the load.
        mLoad.mLevelFileRead = true;
        mTerrain->initializeMaterialVBOs();
        // Replaces the whole list, so each level starts with dirt as the one diggable material.
        mTerrain->mDiggableMaterials.assign(1, MT_Dirt);
        mEffects.createSets();
        mEffects.loadTextures(GameSettings::currentStoryline == ST_Vexo);
        mDecorations.loadLevelPictures();
        _levelDoneLoadingCheck();
    }

    // Returns whether the object is still in the world after init. The caller must not use the
    // object when the answer is false.
    bool World::loadObject(InteractiveObject* object, const std::string& descriptionFile,
                           const Kelvane::PropertyList& properties)
    {
        object->mWorld = this;
        // Listed and counted before init, because the loaded callback may come inside that call
        // and has to find both in place.
        mLevelObjects.mObjects.push_back(object);
        ++mLevelObjects.mPendingLoads;
        object->init(descriptionFile, properties,
                     Kelvane::CreateMemberCallbackPtr(*this, &World::interactiveObjectLoaded));
        // A failed object has been taken off the list by now. Only its address is compared, so
        // this holds even if the object no longer exists.
        return std::find(mLevelObjects.mObjects.begin(), mLevelObjects.mObjects.end(), object) !=
               mLevelObjects.mObjects.end();
    }

    void World::_forgetObject(InteractiveObject* object)
    {
        mLevelObjects.forget(object);
        mTouchInput.forgetObject(object);
    }

    void World::_levelDoneLoadingCheck()
    {
        // Both parts are needed: objects may be done before the level file has been read to its
        // end, and the file may be done while objects still load.
        if (mLevelObjects.mPendingLoads > 0 || !mLoad.mLevelFileRead)
            return;
        loadLevelDone();
        _finishLoading(LevelLoad::LR_Loaded);
    }

    // Keeps a level from loading for ever when an object does not report back. The load then ends
    // as timed out, and loadLevelDone is not run.
    void World::updateLoading(float dt)
    {
        if (!mLoad.overrun(dt, LOAD_TIMEOUT))
            return;
        Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR,
                                "level '%s': %d objects still loading after %.0f s\n", mLoad.levelFilePath().c_str(),
                                mLevelObjects.mPendingLoads, static_cast<double>(LOAD_TIMEOUT));
        _finishLoading(LevelLoad::LR_ObjectsTimedOut);
    }

    void World::loadLevelDone()
    {
        mTerrain->setupRenderTextureBuffer();
        mTerrain->rebuildPolygonsForGrid();
        // The cloud collision grid gets the same filled rock value in all its cells, whatever the
        // picture shows.
        MaterialInfo filled;
        filled.material = MT_Rock;
        filled.cloudFlag = 1;
        filled.collisionStatus = CS_Filled;
        mTerrain->getCloudCollisionGrid()->setValueForEntireGrid(filled);
        _startWeather();
        if (!mLevelRequirements.empty())
            mGameState->setAdditionalRequirements(mLevelRequirements);
        // Seeding again makes play start from the same point of the sequence, however many numbers
        // the loading objects have drawn. A seed below 1 leaves the generator as it is.
        if (mRandomSeed >= 1)
            std::srand(static_cast<unsigned>(mRandomSeed));
    }

    // Both good and failed loads end here, and the result tells the callback which it was. A load
    // without a callback just ends.
    void World::_finishLoading(int result)
    {
        // The callback may load another level into this world: the load hands it over.
        Kelvane::SharedPtr<Kelvane::Callback> loaded = mLoad.finish(result == LevelLoad::LR_Loaded);
        if (!loaded)
            return;
        // The parameters live on the stack, so the callback can use them only during the call. It
        // is the last step, as the world may be loading another level by the time it returns.
        LevelLoadedParameters parameters{this, result};
        loaded->invoke(&parameters);
    }
}
