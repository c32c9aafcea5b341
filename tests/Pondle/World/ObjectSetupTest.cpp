// Fitting loaded objects into the level: holes cut in the dirt, shapes filled with invisible solid, the
// fluids spouts can still give, attraction fields for vacuums, tracks along motor paths, and parents.

#include <gtest/gtest.h>

#include <cmath>

#include <ContentFolder.h>
#include <LogCapture.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/Switch.h>

#include "LevelTestSupport.h"

using Kelvane::Vector2;
using Pondle::GridCell;
using Pondle::InteractiveObject;
using Pondle::World;
using namespace LevelTest;
using namespace PondleConstants;

namespace
{
    // Helpers that turn a loaded world into sets of grid cells, so a test can compare a whole
    // material layout in one expectation: a cell too many fails it just as a missing one does.
    // cellsOf reads what the load left in the material grid, while disc works out from the cell
    // centres alone what a round hole should cover, without asking the code under test.
    class ObjectSetupTest : public LevelFixture
    {
    protected:
        // The cells of `world` holding `material`.
        static std::set<GridCell> cellsOf(World& world, MaterialType material)
        {
            std::set<GridCell> cells;
            const Pondle::IndexGrid<World::MaterialInfo>& grid = *world.getMaterialGrid();
            for (int y = 0; y < grid.getRows(); ++y)
                for (int x = 0; x < grid.getColumns(); ++x)
                    if (grid.at(x, y).material == material)
                        cells.insert(GridCell(x, y));
            return cells;
        }

        // The cells whose centres lie closer than `radius` (world units) to `centre`.
        static std::set<GridCell> disc(World& world, const Vector2& centre, float radius)
        {
            std::set<GridCell> cells;
            const Pondle::Grid& grid = *world.getGrid();
            for (int y = 0; y < grid.getRows(); ++y)
                for (int x = 0; x < grid.getColumns(); ++x)
                {
                    // Cell centres decide, not cell areas: a cell that the circle only clips is
                    // left out, and so is one whose centre lies exactly on the radius, since the
                    // comparison below is strict.
                    const Vector2 d = grid.getCellPos(GridCell(x, y)) - centre;
                    if (std::sqrt(d.x * d.x + d.y * d.y) < radius)
                        cells.insert(GridCell(x, y));
                }
            return cells;
        }

        // The world for tests that load a single level, with cells 0.8 units wide. Tests that load
        // more than once make further worlds of their own.
        World mWorld{0.8f, 90};
    };
}

// Each object is loaded at cell (10, 10) of a level that is dirt on the left and rock on the
// right. Since the image has no empty cell, whatever is empty after the load was cut by the
// object, and the result can be compared with a computed disc.
TEST_F(ObjectSetupTest, SeedsDrainsAndFlipSwitchesCutRoomInTheDirtOnly)
{
    struct CutCase
    {
        // Shown by SCOPED_TRACE, so a failure tells which row of the table it came from.
        const char* name;
        std::string object;
        Vector2 offset; // from the object's position to the disc's centre, world units
        float radius;   // world units; 0: nothing is cut
    };
    // The kind of spout or switch comes from the description file here, while the angle and
    // NoCutHole come from the level's own entry for the object.
    mFiles.add("/Pondle/Objects/basic_drain.hs", squareDescription(0.5f, {{"SpoutType", "drain"}}));
    mFiles.add("/Pondle/Objects/lever.hs", squareDescription(0.5f, {{"SwitchType", "flip"}}));
    mFiles.add("/Pondle/Objects/button.hs", squareDescription(0.5f, {{"SwitchType", "momentary"}}));
    // s, the length of the world scale (0.8, 0.8).
    const float s = 0.8f * std::sqrt(2.0f);
    // Offsets turn with the object. An unturned drain has its disc straight up at (0, 2s), about
    // (0, 2.26); an angle of 90 degrees turns that counterclockwise to (-2.26, 0). The flip switch
    // reaches further, 5s or about 5.66 units, which is some seven cells of 0.8, and cuts a
    // smaller disc.
    const CutCase cases[] = {
        {"star seed", objectXml("seed", at(10, 10), {{"Type", "star"}, {"Filename", "/Pondle/Objects/star.hs"}}),
         Vector2(), 4.0f},
        {"drain", objectXml("drain", at(10, 10), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/basic_drain.hs"}}),
         Vector2(0.0f, 2.0f * s), 4.0f},
        {"drain turned left",
         objectXml("drain", at(10, 10),
                   {{"Type", "spout"}, {"Filename", "/Pondle/Objects/basic_drain.hs"}, {"Angle", "90"}}),
         Vector2(-2.0f * s, 0.0f), 4.0f},
        {"drain without a hole",
         objectXml("drain", at(10, 10),
                   {{"Type", "spout"}, {"Filename", "/Pondle/Objects/basic_drain.hs"}, {"NoCutHole", "1"}}),
         Vector2(), 0.0f},
        {"flip switch turned left",
         objectXml("lever", at(10, 10),
                   {{"Type", "switch"}, {"Filename", "/Pondle/Objects/lever.hs"}, {"Angle", "90"}}),
         Vector2(-5.0f * s, 0.0f), 3.0f},
        {"momentary switch",
         objectXml("button", at(10, 10), {{"Type", "switch"}, {"Filename", "/Pondle/Objects/button.hs"}}), Vector2(),
         0.0f},
    };
    for (const CutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a hole cut in one case cannot be counted in the next.
        World world(0.8f, 90);
        // Dirt fills columns 0 to 10 and rock columns 11 to 19. The seed's disc of radius 4 spans
        // about five cells to each side of column 10, so it runs well into the rock and shows that
        // rock is not cut.
        std::vector<Kelvane::Color> image = WorldTest::paintedImage(20, 20, PE_Dirt);
        for (int y = 0; y < 20; ++y)
            for (int x = 11; x < 20; ++x)
                WorldTest::paint(image, 20, x, y, PE_Rock); // rock stays whatever is cut
        ASSERT_EQ(load(world, levelXml(c.object), image, 20, 20), Pondle::LevelLoad::LR_Loaded);
        const Vector2 centre = world.getGrid()->getCellPos(GridCell(10, 10)) + c.offset;
        // Stays empty when the radius is 0, which then demands that the level has no empty cell at
        // all. Otherwise it is the disc without the columns painted as rock.
        std::set<GridCell> expected;
        if (c.radius > 0.0f)
            for (const GridCell& cell : disc(world, centre, c.radius))
                if (cell.x < 11)
                    expected.insert(cell);
        EXPECT_EQ(cellsOf(world, MT_Empty), expected);
        // Nine columns of 20 rows, 180 cells: the rock has to be whole, not merely free of empty
        // cells.
        EXPECT_EQ(cellsOf(world, MT_Rock).size(), 180u);
    }
}

TEST_F(ObjectSetupTest, TheGamesFlipSwitchIsThrownByWaterPouredIntoTheRoomItCuts)
{
    // The game's own switch, buried in dirt: water let into the room above it reaches its mouth.
    PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
    const std::string lever =
        objectXml("lever", at(10, 14), {{"Type", "switch"}, {"Filename", "/Pondle/Objects/switch.hs"}});
    // The level is solid dirt, so the only way for water to be above the switch is the room cut
    // while loading.
    ASSERT_EQ(load(mWorld, levelXml(lever), 20, 24, PE_Dirt), Pondle::LevelLoad::LR_Loaded);
    auto* thrown = static_cast<Pondle::Switch*>(named(mWorld, "lever"));
    ASSERT_NE(thrown, nullptr);
    Pondle::FluidSimulation& sim = *mWorld.getFluidSimulation();
    // The centre of the room, by the same rule as the flip switch in the cutting test: 5 times the
    // scale's length, about 5.66 units, here straight up because the switch is not turned.
    const Vector2 room = mWorld.getGrid()->getCellPos(GridCell(10, 14)) + Vector2(0.0f, 5.0f * 0.8f * std::sqrt(2.0f));
    // Three drops side by side at -0.6, 0 and 0.6 units from the centre, well inside the room's
    // radius of 3.
    for (int i = 0; i < 3; ++i)
        sim.addParticle(FT_Water, sim.getDescription(FT_Water).mMass, room + Vector2(0.6f * float(i - 1), 0.0f), 0.0f);
    // Ends at the first step that finds the switch on; 60 steps are the limit for the water to
    // fall to the mouth.
    for (int step = 0; step < 60 && !thrown->mSwitchOn; ++step)
        mWorld.update(PhysicsUpdateRate);
    EXPECT_TRUE(thrown->mSwitchOn);
}

TEST_F(ObjectSetupTest, ClearMaterialGridFillsTheShapeWithInvisibleSolidExceptForSpoutsSwitchesAndFans)
{
    // One rock cell and one dirt cell lie under the block, so the test sees that filling replaces
    // what was there as well as empty space.
    std::vector<Kelvane::Color> image = WorldTest::paintedImage(20, 20, PE_Empty);
    WorldTest::paint(image, 20, 5, 5, PE_Rock);
    WorldTest::paint(image, 20, 4, 5, PE_Dirt);
    // Scaled by the cell size, 1.4 reaches past the centres one cell away but not those two cells
    // away, which gives the 3 x 3 block expected below.
    mFiles.add("/Pondle/Objects/big.hs", squareDescription(1.4f));
    const std::string xml =
        levelXml(objectXml("block", at(5, 5), {{"Filename", "/Pondle/Objects/big.hs"}, {"ClearMaterialGrid", "1"}}) +
                 objectXml("spout", at(14, 14),
                           {{"Type", "spout"}, {"Filename", "/Pondle/Objects/box.hs"}, {"ClearMaterialGrid", "1"}}) +
                 objectXml("switch", at(14, 4),
                           {{"Type", "switch"}, {"Filename", "/Pondle/Objects/box.hs"}, {"ClearMaterialGrid", "1"}}));
    ASSERT_EQ(load(mWorld, xml, image, 20, 20), Pondle::LevelLoad::LR_Loaded);
    // The shape covers the centres of the 3 x 3 cells around (5, 5), rock and dirt included.
    std::set<GridCell> block;
    for (int y = 4; y <= 6; ++y)
        for (int x = 4; x <= 6; ++x)
            block.insert(GridCell(x, y));
    // The comparison covers the whole grid, so a single cell of invisible solid at the spout (14,
    // 14) or the switch (14, 4) would fail it, though both carry the same property.
    EXPECT_EQ(cellsOf(mWorld, MT_InvisibleSolid), block);
    EXPECT_EQ(mWorld.getMaterialGrid()->at(5, 5).collisionStatus, Pondle::CS_Filled);
}

// Two records are filled by the load, one for touch spouts and one for endless ones, both indexed
// by fluid. canProduce must answer yes for either, and also for a finite spout as long as it has
// particles left.
TEST_F(ObjectSetupTest, TouchAndEndlessSpoutsTellWhichFluidsCanStillCome)
{
    mFiles.add("/Pondle/Objects/touch.hs",
               squareDescription(0.5f, {{"SpoutType", "touchspout"}, {"FluidType", "water"}}));
    mFiles.add("/Pondle/Objects/endless.hs",
               squareDescription(0.5f, {{"SpoutType", "openspout"}, {"FluidType", "steam"}}));
    // NumberParticles is what makes this open spout finite; the endless one above leaves it out.
    mFiles.add(
        "/Pondle/Objects/finite.hs",
        squareDescription(0.5f, {{"SpoutType", "openspout"}, {"FluidType", "acidwater"}, {"NumberParticles", "5"}}));
    const std::string xml =
        levelXml(objectXml("t", at(3, 3), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/touch.hs"}}) +
                 objectXml("e", at(9, 3), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/endless.hs"}}) +
                 objectXml("f", at(15, 3), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/finite.hs"}}));
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);
    EXPECT_TRUE(mWorld.levelObjects().mTouchSpoutFluids[FT_Water]);
    EXPECT_TRUE(mWorld.levelObjects().mInfiniteSpoutFluids[FT_Steam]);
    EXPECT_FALSE(mWorld.levelObjects().mInfiniteSpoutFluids[FT_AcidWater])
        << "a spout that runs dry is no endless source";
    EXPECT_TRUE(mWorld.canProduce(FT_Water) && mWorld.canProduce(FT_Steam));
    EXPECT_TRUE(mWorld.canProduce(FT_AcidWater)) << "until it runs dry";
    // Enough steps for the finite spout to give its five particles. The other two fluids are asked
    // again afterwards, since running must not use up a touch or endless spout.
    for (int i = 0; i < 600; ++i)
        mWorld.update(PhysicsUpdateRate);
    EXPECT_FALSE(mWorld.canProduce(FT_AcidWater));
    EXPECT_TRUE(mWorld.canProduce(FT_Water) && mWorld.canProduce(FT_Steam));
}

TEST_F(ObjectSetupTest, VacuumsGetANumberedAttractionFieldAndFansDoNot)
{
    // All three generators share one description, so only the level's WindGeneratorType tells them
    // apart. The one named fan gives no type and must get no field.
    mFiles.add("/Pondle/Objects/fan.hs", squareDescription(1.0f));
    const std::string xml = levelXml(
        objectXml("v1", at(3, 3),
                  {{"Type", "windgenerator"},
                   {"Filename", "/Pondle/Objects/fan.hs"},
                   {"WindGeneratorType", "vacuum"},
                   {"ConnectedFan", "fan"}}) +
        objectXml("fan", at(9, 3), {{"Type", "windgenerator"}, {"Filename", "/Pondle/Objects/fan.hs"}}) +
        objectXml(
            "v2", at(15, 3),
            {{"Type", "windgenerator"}, {"Filename", "/Pondle/Objects/fan.hs"}, {"WindGeneratorType", "vacuum"}}));
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);
    const std::vector<std::string> objects = names(mWorld);
    // Three written objects and one field for each of the two vacuums. A field stands directly
    // behind its vacuum in the list, which the index checks below rely on.
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0], "v1");
    // The number is read from the name instead of being expected as 0, because the count runs on
    // from level to level and earlier loads in the same program may have raised it.
    const int first = std::stoi(objects[1].substr(std::string("_cloudAttractionField").size()));
    EXPECT_EQ(objects[1], "_cloudAttractionField" + std::to_string(first));
    EXPECT_EQ(objects[2], "fan");
    EXPECT_EQ(objects[3], "v2");
    EXPECT_EQ(objects[4], "_cloudAttractionField" + std::to_string(first + 1));
    auto* v1 = static_cast<FakeFan*>(named(mWorld, "v1"));
    EXPECT_EQ(v1->mField, mWorld.levelObjects().mObjects[1]);
    EXPECT_EQ(v1->mField->mProperties["ReferenceObject"].asString(), "v1");
    EXPECT_EQ(v1->mField->mFilename, "/Pondle/Objects/cloud_attraction_field.hs");
    EXPECT_EQ(static_cast<FakeFan*>(named(mWorld, "fan"))->mField, nullptr);
    // Comparing the whole list shows that a field was built once per vacuum, in level order, and
    // not for the fan.
    EXPECT_EQ(mSeams.mFieldsBuilt, (std::vector<InteractiveObject*>{v1, named(mWorld, "v2")}));
    // The vacuum names a fan that is written after it, so the pairing has to work whatever the
    // order in the level file.
    EXPECT_EQ(v1->mPartner, named(mWorld, "fan")) << "ConnectedFan pairs both ways";

    // The same level in a second world: if the first load numbered its fields 0 and 1, this one
    // starts at 2.
    World next(0.8f, 90);
    ASSERT_EQ(load(next, xml), Pondle::LevelLoad::LR_Loaded);
    EXPECT_EQ(names(next)[1], "_cloudAttractionField" + std::to_string(first + 2)) << "the count runs on";
}

TEST_F(ObjectSetupTest, ObjectsOnAMotorPathGetATrackAlongIt)
{
    const std::string xml = levelXml(
        objectXml("ring", at(5, 5),
                  {{"Filename", "/Pondle/Objects/box.hs"},
                   {"PathPos0", "0 0"},
                   {"PathPos1", "4 0"},
                   {"PathPos2", "4 4"},
                   {"PathIsClosed", "1"},
                   {"GravityScale", "0.5"}}) +
        objectXml("", at(12, 12), {{"Filename", "/Pondle/Objects/box.hs"}, {"PathPos0", "0 0"}, {"PathPos1", "0 3"}}) +
        objectXml("", at(1, 1), {{"Filename", "/Pondle/Objects/box.hs"}}));
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);
    // Objects without a name are named by their place in the list. The ring and its track fill
    // places 0 and 1, so the next object is "2", its track takes place 3, and the last object,
    // which has no path and gets no track, is "4".
    const std::vector<std::string> objects = names(mWorld);
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0], "ring");
    // Finding the prefix at position 0 means the name starts with it; the rest of the name is left
    // open.
    EXPECT_EQ(objects[1].rfind("_autotrack", 0), 0u);
    EXPECT_EQ(objects[2], "2") << "the track counts for the next object's name";
    EXPECT_EQ(objects[4], "4");
    auto* track = static_cast<FakeTrack*>(mWorld.levelObjects().mObjects[1]);
    EXPECT_EQ(track->mFilename, "/Pondle/Objects/obj_tracks_smooth.hs");
    EXPECT_EQ(static_cast<FakeTrack*>(mWorld.levelObjects().mObjects[3])->mFilename, "/Pondle/Objects/obj_tracks.hs");
    EXPECT_EQ(track->mProperties["ReferenceObject"].asString(), "ring");
    // The path in the track's own units (it stands at the ring and is scaled by the cell size), closed again.
    const std::vector<Vector2> expected = {Vector2(0, 0), Vector2(4, 0), Vector2(4, 4), Vector2(0, 0)};
    // Must stop the test on a mismatch, as the loop below indexes the track's path by the expected
    // length. Three path points give four here, because PathIsClosed repeats the first.
    ASSERT_EQ(track->mPath.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(track->mPath[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(track->mPath[i].y, expected[i].y, 1e-4f) << i;
    }
    // The tracks are objects added during the load, and none may be left counted as pending once
    // it is over.
    EXPECT_EQ(mWorld.levelObjects().mPendingLoads, 0);
}

TEST_F(ObjectSetupTest, ChildrenKeepTheirPlaceUnderTheirParentsAndLoopsAreRefused)
{
    // Besides one good pair, the level holds a parent that does not exist, two objects naming each
    // other, and one naming itself, the shortest loop there is.
    const std::string xml = levelXml(
        objectXml("base", at(5, 5), {{"Filename", "/Pondle/Objects/box.hs"}, {"Angle", "90"}}) +
        objectXml("arm", at(8, 5), {{"Filename", "/Pondle/Objects/box.hs"}, {"Parent", "base"}, {"Angle", "30"}}) +
        objectXml("lost", at(2, 2), {{"Filename", "/Pondle/Objects/box.hs"}, {"Parent", "nobody"}}) +
        objectXml("a", at(12, 12), {{"Filename", "/Pondle/Objects/box.hs"}, {"Parent", "b"}}) +
        objectXml("b", at(14, 12), {{"Filename", "/Pondle/Objects/box.hs"}, {"Parent", "a"}}) +
        objectXml("self", at(16, 16), {{"Filename", "/Pondle/Objects/box.hs"}, {"Parent", "self"}}));
    // The load runs inside the capture so that the message about refused links can be checked at
    // the end.
    const std::string log = PondleTest::loggedDuring([&] { ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded); });
    InteractiveObject* base = named(mWorld, "base");
    InteractiveObject* arm = named(mWorld, "arm");
    EXPECT_EQ(arm->getParent(), base);
    EXPECT_EQ(base->getFirstChild(), arm);
    // Position, angle and scale in the level file are the world's, not the parent's. Were they
    // taken as local values, the base's quarter turn would swing the arm to another cell and its
    // scale would be applied twice, 0.64 instead of 0.8.
    const Vector2 expected = mWorld.getGrid()->getCellPos(GridCell(8, 5));
    EXPECT_NEAR(arm->getWorldPosition2D().x, expected.x, 1e-4f);
    EXPECT_NEAR(arm->getWorldPosition2D().y, expected.y, 1e-4f);
    EXPECT_NEAR(arm->getWorldAngleZ(), 30.0f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(arm->getWorldScale2D().x, 0.8f, 1e-5f);
    // The local angle makes up for the parent's turn: 30 - 90 = -60 degrees. The factor converts
    // degrees to radians.
    EXPECT_NEAR(arm->getLocalAngleZ(), -60.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(named(mWorld, "lost")->getParent(), nullptr);
    // Of the two links that name each other, the one from the object written first stands.
    EXPECT_EQ(named(mWorld, "a")->getParent(), named(mWorld, "b"));
    EXPECT_EQ(named(mWorld, "b")->getParent(), nullptr) << "the link that would close the loop is refused";
    EXPECT_EQ(named(mWorld, "self")->getParent(), nullptr);
    EXPECT_NE(log.find("would loop"), std::string::npos) << log;
}
