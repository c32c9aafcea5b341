/*
 * Follows a level picture from its pixels to a loaded world. The first tests hand pixels straight
 * to createGridFromPixels() and check the cells, particles, cropping and bounds that come of it.
 * The loading tests write the picture to a PNG file, call loadLevel() and read the results that a
 * callback records, including failures for bad images and for objects that never finish. A level
 * file reader supplied by a test runs during the load and starts the objects it needs. The last
 * test checks that the world's static pointer follows its lifetime.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <LogCapture.h>
#include <TempDir.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>

#include "WorldTestSupport.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::World;
using namespace PondleConstants;
using namespace WorldTest;

namespace
{
    // The cell size handed to the worlds here. It scales the bounds: 90 columns are 72 units wide.
    const float CELL = 0.8f;

    // Every live particle of a fluid, as the cells of the material grid that hold them.
    std::vector<GridCell> particleCells(World& world, int type)
    {
        std::vector<GridCell> cells;
        Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(type);
        // The cells come out in slot order, and tests compare them as ordered lists. The test on
        // mCount skips an empty set whatever its highest index says.
        for (int i = 0; i <= set.mHighestIndex && set.mCount > 0; ++i)
            if (set.at(i).mAlive)
                cells.push_back(world.getGrid()->getCellForPos(set.at(i).mPosition));
        return cells;
    }
}

// One pixel's colour and what the single cell made from it must hold. Fluids leave the cell empty
// and open, and show up only as a particle.
struct PaletteCellCase
{
    const char* name;
    Color colour;
    MaterialType material;
    World::CollisionStatus status;
    int particleType; // -1 none
};

TEST(WorldGridImageTest, EachPixelTakesTheClosestPaletteEntry)
{
    const PaletteCellCase cases[] = {
        {"white", LevelEditorPalette[PE_Empty], MT_Empty, Pondle::CS_Open, -1},
        {"dirt", LevelEditorPalette[PE_Dirt], MT_Dirt, Pondle::CS_Filled, -1},
        {"rock", LevelEditorPalette[PE_Rock], MT_Rock, Pondle::CS_Filled, -1},
        {"ice", LevelEditorPalette[PE_Ice], MT_Ice, Pondle::CS_Filled, -1},
        {"algae", LevelEditorPalette[PE_Algae], MT_Algae, Pondle::CS_Filled, -1},
        {"coal", LevelEditorPalette[PE_Coal], MT_Coal, Pondle::CS_Filled, -1},
        {"invisible solid", LevelEditorPalette[PE_InvisibleSolid], MT_InvisibleSolid, Pondle::CS_Filled, -1},
        {"water", LevelEditorPalette[PE_Water], MT_Empty, Pondle::CS_Open, FT_Water},
        {"steam", LevelEditorPalette[PE_Steam], MT_Empty, Pondle::CS_Open, FT_Steam},
        {"cloud", LevelEditorPalette[PE_Cloud], MT_Empty, Pondle::CS_Open, FT_Cloud},
        {"acid water", LevelEditorPalette[PE_AcidWater], MT_Empty, Pondle::CS_Open, FT_AcidWater},
        {"transparent black is steam: alpha is ignored", Color(0, 0, 0, 0), MT_Empty, Pondle::CS_Open, FT_Steam},
        {"transparent white is empty", Color(255, 255, 255, 0), MT_Empty, Pondle::CS_Open, -1},
        {"near rock", Color(75, 70, 72, 255), MT_Rock, Pondle::CS_Filled, -1},
        // As far from white (entry 0) as from cloud with water (entry 10): the lower entry wins.
        {"a tie takes the lower entry", Color(175, 180, 235, 255), MT_Empty, Pondle::CS_Open, -1},
    };
    for (const PaletteCellCase& c : cases)
    {
        // Each case gets a fresh world with a picture of one pixel, so whatever is found in it
        // comes from that colour.
        World world(CELL, 90);
        ASSERT_TRUE(world.createGridFromPixels(&c.colour, 1, 1, 1)) << c.name;
        const World::MaterialInfo& info = world.getMaterialGrid()->at(0, 0);
        EXPECT_EQ(info.material, c.material) << c.name;
        EXPECT_EQ(info.collisionStatus, c.status) << c.name;
        EXPECT_TRUE(info.dirty) << c.name;
        EXPECT_EQ(info.position, world.getGrid()->getCellPos(GridCell(0, 0))) << c.name;
        // Goes through all the fluids, not just the expected one, so a particle of a wrong type
        // fails as well.
        for (int t = 0; t < FT_Count; ++t)
            EXPECT_EQ(world.getFluidSimulation()->getParticlesForFluid(t).mCount, t == c.particleType ? 1 : 0)
                << c.name << ", fluid " << t;
    }
}

TEST(WorldGridImageTest, ASecondPictureReplacesTheGridsAndFluidsOfTheFirst)
{
    World world(CELL, 90);
    const Color water = LevelEditorPalette[PE_Water];
    ASSERT_TRUE(world.createGridFromPixels(&water, 1, 1, 1));
    const std::vector<Color> rock(2, LevelEditorPalette[PE_Rock]);
    // The second picture has another size and no fluid, so an old grid or a leftover drop would
    // show in the checks below.
    ASSERT_TRUE(world.createGridFromPixels(rock.data(), 2, 1, 2));
    EXPECT_EQ(world.getGrid()->getColumns(), 2);
    EXPECT_EQ(world.getMaterialGrid()->at(1, 0).material, MT_Rock);
    EXPECT_EQ(world.getFluidSimulation()->getParticlesForFluid(FT_Water).mCount, 0);
}

TEST(WorldGridImageTest, FluidsAndMapsStartOnEveryThirdDiagonalAndCoalHalosOnEveryThirdDot)
{
    const int W = 9;
    std::vector<Color> image = paintedImage(W, 6, PE_Empty);
    // Three 3 by 3 patches side by side: water in columns 0 to 2, dirt in 3 to 5 and cloud with
    // water in 6 to 8.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            paint(image, W, x, y, PE_Water);
            paint(image, W, x + 3, y, PE_Dirt);
            paint(image, W, x + 6, y, PE_CloudWithWater);
        }
    // Seven coal cells in a row of their own, enough to see the halo come round three times.
    for (int x = 0; x < 7; ++x)
        paint(image, W, x, 4, PE_Coal);
    World world(CELL, 90);
    ASSERT_TRUE(world.createGridFromPixels(image.data(), W, 6, W));
    // Only cells where x - y is a multiple of 3 get a particle, which is 3 of the 9 in each patch.
    EXPECT_EQ(particleCells(world, FT_Water), (std::vector<GridCell>{GridCell(0, 0), GridCell(1, 1), GridCell(2, 2)}));
    EXPECT_EQ(particleCells(world, FT_Cloud), (std::vector<GridCell>{GridCell(6, 0), GridCell(7, 1), GridCell(8, 2)}));
    // One palette entry feeds two fluids: each chosen cell gets a cloud particle and a cloud water
    // particle.
    EXPECT_EQ(particleCells(world, FT_CloudWater), particleCells(world, FT_Cloud));
    // Cloud water starts with the mass of plain water, taken from water's description and not from
    // its own.
    EXPECT_EQ(world.getFluidSimulation()->getParticlesForFluid(FT_CloudWater).at(0).mMass,
              FluidDescriptions[FT_Water].mMass);
    // Dirt follows the same diagonals: of its nine cells, (3, 0), (4, 1) and (5, 2) are entered.
    EXPECT_EQ(world.terrain().mDirtCells.size(), 3u);
    EXPECT_EQ(world.terrain().mDirtCells.count(GridCell(3, 0)), 1u);
    EXPECT_TRUE(world.mLevelHasDirt);
    EXPECT_FALSE(world.mTopEdge) << "no rock at the top-left corner";

    std::vector<int> halos;
    for (const auto& dot : world.terrain().mCoalDots)
        halos.push_back(dot.second.halo ? 1 : 0);
    // Halos go by the count of dots and not by diagonals: the first, fourth and seventh have one.
    EXPECT_EQ(halos, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
}

// The last two fields are the expected outcome. The width is the image's, but at most the world
// width times the tablet factor, and firstColumn is the image column that becomes grid column 0:
// (200 - 90) / 2 = 55. An odd surplus is rounded down, so 91 columns start at 0 and lose the one
// on the right.
struct GridWidthCase
{
    int imageWidth;
    int worldWidth;
    int tabletFactor;
    int columns;
    int firstColumn;
};

TEST(WorldGridImageTest, WideImagesAreCroppedToTheirMiddleAndTabletsTakeTwiceTheWidth)
{
    const GridWidthCase cases[] = {
        {200, 90, 1, 90, 55},
        {60, 90, 1, 60, 0},
        {91, 90, 1, 90, 0},
        {200, 90, 2, 180, 10},
        {180, 90, 2, 180, 0},
    };
    Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
    // The platform manager is shared by the whole program, so its device type is kept here and put
    // back after the loop.
    const int deviceType = platform->mDeviceType;
    for (const GridWidthCase& c : cases)
    {
        // The device type must be set before the world makes its grid, as it decides how many
        // columns the picture may fill.
        platform->mDeviceType = c.tabletFactor == 2 ? Kelvane::PlatformManager::DEVICE_TYPE_TABLET
                                                    : Kelvane::PlatformManager::DEVICE_TYPE_PHONE;
        std::vector<Color> image = paintedImage(c.imageWidth, 4, PE_Empty);
        // A rock pixel marks the first column that should be used. It lands in cell (0, 0) only if
        // the crop starts exactly there.
        paint(image, c.imageWidth, c.firstColumn, 0, PE_Rock);
        // A second marker sits one column further left, in row 1, and must vanish. With no crop on
        // the left there is no such column.
        if (c.firstColumn > 0)
            paint(image, c.imageWidth, c.firstColumn - 1, 1, PE_Rock);
        World world(CELL, c.worldWidth);
        ASSERT_TRUE(world.createGridFromPixels(image.data(), c.imageWidth, 4, c.imageWidth));
        const Pondle::Grid& grid = *world.getGrid();
        EXPECT_EQ(grid.getColumns(), c.columns) << c.imageWidth;
        EXPECT_EQ(world.getMaterialGrid()->at(0, 0).material, MT_Rock) << "first used column " << c.firstColumn;
        EXPECT_TRUE(world.mTopEdge);
        for (int x = 0; x < c.columns; ++x)
            EXPECT_EQ(world.getMaterialGrid()->at(x, 1).material, MT_Empty) << "column left of the crop is unused";
        // The level is centred on the origin; the simulation reaches 28 cells further on every side.
        EXPECT_FLOAT_EQ(world.getLevelBounds().max.x, static_cast<float>(c.columns) * CELL / 2.0f);
        EXPECT_FLOAT_EQ(world.getLevelBounds().min.y, -4.0f * CELL / 2.0f);
        // The 56 is 28 cells on the left plus 28 on the right; the cloud grid below has the same
        // margin in both directions.
        EXPECT_FLOAT_EQ(world.terrain().getSimulationBounds().max.x, static_cast<float>(c.columns + 56) * CELL / 2.0f);
        EXPECT_EQ(world.terrain().getCloudGrid()->getColumns(), c.columns + 56);
        EXPECT_EQ(world.terrain().getCloudGrid()->getRows(), 4 + 56);
        // Blocks are 32 cells wide and one is added for the rest: 90 columns give 2 + 1 = 3, and
        // 180 give 5 + 1 = 6. An exact multiple gets the extra block too.
        EXPECT_EQ(world.terrain().getBlockGrid()->getColumns(), (c.columns >> 5) + 1);
    }
    platform->mDeviceType = deviceType;
}

// Holds the files, the result recorder and the call log for tests that load a level. Worlds are
// made inside the test bodies, so they are gone before these members, and a callback or an object
// being deleted still finds its recorder or log.
class WorldLoadingTest : public PondleTest::GLTestFixture
{
protected:
    // Writes a grid image (painted in the palette) and loads it into the world; returns the results so far.
    const std::vector<int>& load(World& world, const std::string& name, int width, int height,
                                 const std::vector<Color>& pixels)
    {
        world.loadLevel(mFiles.write(name, PondleTest::encodePNG(width, height, pixels)),
                        Kelvane::CreateMemberCallbackPtr(mRecorder, &WorldRecorder::loaded));
        // The recorder is never cleared, so a second load in the same test adds to the results of
        // the first.
        return mRecorder.results;
    }

    PondleTest::TempDir mFiles;
    WorldRecorder mRecorder;
    CallLog mCalls;
};

TEST_F(WorldLoadingTest, AGridImageFileBecomesALoadedLevel)
{
    // 120 columns are cut to 90, and the crop starts at (120 - 90) / 2 = 15.
    const int W = 120;
    const int H = 50;
    std::vector<Color> image = paintedImage(W, H, PE_Empty);
    for (int x = 0; x < W; ++x)
        paint(image, W, x, H - 1, PE_Rock);                 // a rock floor
    for (int y = 0; y < 3; ++y)
        for (int x = 15; x < 18; ++x)                       // columns 0..2 after the crop to 90
            paint(image, W, x, y, PE_Water);
    // Image column 15 is grid column 0, so this pixel must turn up in cell (0, 10).
    paint(image, W, 15, 10, PE_Rock);
    World world(CELL, 90);
    EXPECT_EQ(World::mInstance, &world);
    EXPECT_EQ(load(world, "level.png", W, H, image), std::vector<int>{Pondle::LevelLoad::LR_Loaded});
    ASSERT_TRUE(world.isLoaded());
    EXPECT_EQ(world.getGrid()->getColumns(), 90);
    EXPECT_EQ(world.getGrid()->getRows(), H);
    EXPECT_EQ(world.getMaterialGrid()->at(0, 10).material, MT_Rock);
    // The right end of the crop: grid column 89 is image column 104, part of the rock floor.
    EXPECT_EQ(world.getMaterialGrid()->at(89, H - 1).material, MT_Rock);
    EXPECT_EQ(particleCells(world, FT_Water), (std::vector<GridCell>{GridCell(0, 0), GridCell(1, 1), GridCell(2, 2)}));
    EXPECT_EQ(world.terrain().mDiggableMaterials, std::vector<int>{MT_Dirt});
    EXPECT_EQ(world.effects().textures().size(), 82u); // 80 and the two ember slots
    // The cloud collision grid starts filled with rock everywhere.
    const Pondle::IndexGrid<World::MaterialInfo>& cloudGrid = *world.terrain().getCloudCollisionGrid();
    for (int i = 0; i < cloudGrid.getCount(); ++i)
        ASSERT_TRUE(cloudGrid[i].material == MT_Rock && cloudGrid[i].collisionStatus == Pondle::CS_Filled &&
                    cloudGrid[i].cloudFlag == 1)
            << i;

    // Loading again rebuilds from the start.
    std::vector<Color> small = paintedImage(10, 10, PE_Dirt);
    // Loads into the same world, with a smaller picture and no water, so anything kept from the
    // first level would be noticed.
    load(world, "small.png", 10, 10, small);
    EXPECT_EQ(mRecorder.results, (std::vector<int>{Pondle::LevelLoad::LR_Loaded, Pondle::LevelLoad::LR_Loaded}));
    EXPECT_EQ(world.getGrid()->getColumns(), 10);
    EXPECT_EQ(world.getFluidSimulation()->getParticlesForFluid(FT_Water).mCount, 0);
}

TEST_F(WorldLoadingTest, BadImagesFailTheLoadWithALogLine)
{
    struct BadImageCase
    {
        const char* name;
        int width;
        int height;
        int result;
    };
    // A width of 0 means that the file is never written, so the load gets a path to nothing. The
    // other picture is one column wider than allowed.
    const BadImageCase cases[] = {
        {"missing.png", 0, 0, Pondle::LevelLoad::LR_UnreadableImage},
        {"wide.png", World::MAX_GRID_IMAGE_SIZE + 1, 1, Pondle::LevelLoad::LR_BadImageSize},
    };
    for (const BadImageCase& c : cases)
    {
        World world(CELL, 90);
        // A recorder of its own for each case keeps the result list down to a single entry.
        WorldRecorder recorder;
        const std::string path =
            c.width > 0 ? mFiles.write(c.name, PondleTest::encodePNG(c.width, c.height,
                                                                     paintedImage(c.width, c.height, PE_Empty)))
                        : mFiles.file(c.name);
        const std::string log = PondleTest::loggedDuring(
            [&] { world.loadLevel(path, Kelvane::CreateMemberCallbackPtr(recorder, &WorldRecorder::loaded)); });
        EXPECT_EQ(recorder.results, std::vector<int>{c.result}) << c.name;
        EXPECT_FALSE(world.isLoaded()) << c.name;
        EXPECT_NE(log.find(std::string("grid image '") + path), std::string::npos) << c.name << ": " << log;
    }
    World world(CELL, 90);
    const Color pixel = LevelEditorPalette[PE_Rock];
    EXPECT_FALSE(world.createGridFromPixels(&pixel, 0, 1, 1));
    EXPECT_FALSE(world.createGridFromPixels(&pixel, 1, 0, 1));
    // The picture holds just one pixel, so the size has to be refused before any pixel is read.
    EXPECT_FALSE(world.createGridFromPixels(&pixel, 1, World::MAX_GRID_IMAGE_SIZE + 1, 1));
    // A refused size leaves no grid behind, not even an empty one.
    EXPECT_EQ(world.getMaterialGrid(), nullptr);
}

namespace
{
    // A level-file reader that starts the objects a test gives it.
    struct ObjectsReader
    {
        std::function<void(World&)> start;
        // Takes the world from the load's parameters and hands it to the test's function, which
        // can then add objects in the middle of the load.
        void read(void* parameters) { start(*static_cast<Pondle::LevelFileParameters*>(parameters)->world); }
    };
}

TEST_F(WorldLoadingTest, ObjectsThatNeverFinishLoadingFailTheLoadAfterTheTimeout)
{
    World world(CELL, 90);
    // Raising the counter by hand stands for two objects whose loads are never counted down again.
    ObjectsReader reader{[](World& w) { w.levelObjects().mPendingLoads += 2; }}; // two loads that never report
    world.setLevelFileReader(Kelvane::CreateMemberCallbackPtr(reader, &ObjectsReader::read));
    load(world, "level.png", 8, 8, paintedImage(8, 8, PE_Empty));
    // The load has returned but nothing is reported yet, because the world is still waiting for
    // the two objects.
    EXPECT_TRUE(mRecorder.results.empty());
    world.updateLoading(World::LOAD_TIMEOUT * 0.5f);
    EXPECT_TRUE(mRecorder.results.empty());
    // The two halves add up to exactly the timeout, so reaching it must be enough; it need not be
    // passed.
    const std::string log = PondleTest::loggedDuring([&] { world.updateLoading(World::LOAD_TIMEOUT * 0.5f); });
    EXPECT_EQ(mRecorder.results, std::vector<int>{Pondle::LevelLoad::LR_ObjectsTimedOut});
    EXPECT_NE(log.find("2 objects still loading"), std::string::npos) << log;
    // Much more time goes by, but the load has ended already and must not report a second failure.
    world.updateLoading(100.0f);
    EXPECT_EQ(mRecorder.results.size(), 1u) << "reported once";
}

TEST_F(WorldLoadingTest, AnObjectWhoseDescriptionFailsLeavesEveryListBeforeItIsDeleted)
{
    World world(CELL, 90);
    bool deleted = false;
    ObjectsReader reader{[&](World& w) {
        // The object sets the flag when it is deleted, which lets the test see that the world
        // disposed of it.
        auto* broken = new RecordingObject("broken", mCalls, &deleted);
        // The object is entered in four lists before its load fails. A list that kept it would be
        // left with a pointer to a deleted object.
        w.levelObjects().mSpouts.push_back(broken);
        w.levelObjects().mStarSeeds.push_back(broken);
        w.levelObjects().mSwitches.push_back(broken);
        w.levelObjects().mPortals.push_back(broken);
        w.loadObject(broken, mFiles.file("no-such-object.hs"), Kelvane::PropertyList());
        // A second object with a readable description shows that one failure does not stop those
        // after it.
        w.loadObject(new RecordingObject("good", mCalls), mFiles.write("good.hs", "<InteractiveObject/>"),
                     Kelvane::PropertyList());
    }};
    world.setLevelFileReader(Kelvane::CreateMemberCallbackPtr(reader, &ObjectsReader::read));
    const std::string log =
        PondleTest::loggedDuring([&] { load(world, "level.png", 8, 8, paintedImage(8, 8, PE_Empty)); });
    // A broken object does not fail the level: the result is still a normal load.
    EXPECT_EQ(mRecorder.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
    EXPECT_TRUE(deleted);
    // Must hold before the lines below index the list; the object left is the good one, now tied
    // to its world.
    ASSERT_EQ(world.levelObjects().mObjects.size(), 1u);
    EXPECT_EQ(static_cast<RecordingObject*>(world.levelObjects().mObjects[0])->mLabel, "good");
    EXPECT_EQ(world.levelObjects().mObjects[0]->mWorld, &world);
    EXPECT_TRUE(world.levelObjects().mSpouts.empty() && world.levelObjects().mStarSeeds.empty() &&
                world.levelObjects().mSwitches.empty() && world.levelObjects().mPortals.empty());
    EXPECT_NE(log.find("no-such-object.hs"), std::string::npos) << log;
}

TEST_F(WorldLoadingTest, TheWorldIsReachableWhileItLives)
{
    {
        // The inner block ends the world's life before the last check, which looks at the pointer
        // after the destructor has run.
        World world(CELL, 90);
        EXPECT_EQ(World::mInstance, &world);
        load(world, "level.png", 8, 8, paintedImage(8, 8, PE_Water));
        // The test never deletes this object itself, so the world is torn down with an object in
        // its list and water in its simulation.
        world.levelObjects().mObjects.push_back(new RecordingObject("owned", mCalls));
    }
    EXPECT_EQ(World::mInstance, nullptr);
}
