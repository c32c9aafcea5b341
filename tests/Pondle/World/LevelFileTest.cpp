// The level file as the world reads it: names, places and classes of objects, their links by name, the doors
// of the portals, regions, level properties, the requirement tokens that change loading, and bad files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <LogCapture.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindSimulation.h>

#include "LevelTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::World;
using namespace LevelTest;
using namespace PondleConstants;

namespace
{
    const char* const BOX = "/Pondle/Objects/box.hs";

    class LevelFileTest : public LevelFixture
    {
    protected:
        // Searches the paths requested so far from the fixture's files, which lets a test prove
        // that a file was not even looked for.
        bool asked(const std::string& path) const
        {
            return std::find(mFiles.mRequests.begin(), mFiles.mRequests.end(), path) != mFiles.mRequests.end();
        }

        World mWorld{0.8f, 90};
    };

    // Builds an object that uses the shared box description. An empty type leaves the Type
    // attribute out altogether. The list is taken by value because Type and Filename are put in
    // front of it; the caller's own attributes keep their order behind them.
    std::string box(const std::string& name, const std::string& location, const std::string& type = "",
                    std::vector<std::pair<std::string, std::string>> more = {})
    {
        more.insert(more.begin(), {"Filename", BOX});
        if (!type.empty())
            more.insert(more.begin(), {"Type", type});
        return objectXml(name, location, more);
    }
}

TEST_F(LevelFileTest, ObjectsTakeTheirNamesPlacesAnglesAndClasses)
{
    const std::string longName(60, 'n');
    // Two objects carry both kinds of location in opposite order, to show that neither kind has
    // priority. The types vary in case, bucket is no known type, and the Decoration element at the
    // end must not become an object.
    const std::string xml =
        levelXml(box("", at(3, 4)) + box("", "<AbsoluteLocation value=\"1.5 -2\"/>" + at(1, 1), "SPOUT") +
                 box("late", at(1, 1) + "<AbsoluteLocation value=\"1.5 -2\"/>", "Spout", {{"Angle", "90"}}) +
                 box("nowhere", "", "bucket") + box(longName, at(0, 0), "switch") + "<Decoration/>");
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);

    EXPECT_EQ(names(mWorld), (std::vector<std::string>{"0", "1", "late", "nowhere", std::string(47, 'n')}))
        << "an unnamed object is named after the objects before it; long names are cut to the node's field";
    EXPECT_EQ(mWorld.levelObjects().mObjects[0]->getWorldPosition2D(),
              mWorld.getGrid()->getCellPos(Pondle::GridCell(3, 4)));
    EXPECT_EQ(mWorld.levelObjects().mObjects[1]->getWorldPosition2D(),
              mWorld.getGrid()->getCellPos(Pondle::GridCell(1, 1)))
        << "the later location wins";
    // Here the absolute location comes last and is used as it stands, without going through a
    // cell.
    EXPECT_EQ(mWorld.levelObjects().mObjects[2]->getWorldPosition2D(), Vector2(1.5f, -2.0f));
    // Without any location an object is placed at the origin.
    EXPECT_EQ(mWorld.levelObjects().mObjects[3]->getWorldPosition2D(), Vector2());
    // The file gives degrees and the object holds radians: 90 becomes half of pi.
    EXPECT_NEAR(mWorld.levelObjects().mObjects[2]->getWorldAngleZ(), 1.5707963f, 1e-6f);
    EXPECT_EQ(mWorld.levelObjects().mObjects[1]->mInteractiveType, Pondle::IT_Spout);
    EXPECT_EQ(mWorld.levelObjects().mObjects[2]->mInteractiveType, Pondle::IT_Spout);
    // An unknown type does not fail the load; the object is made as a plain one.
    EXPECT_EQ(mWorld.levelObjects().mObjects[3]->mInteractiveType, Pondle::IT_Base);
    EXPECT_TRUE(mWorld.levelObjects().mObjects[3]->mIsOn) << "plain objects are made on";
    EXPECT_EQ(mWorld.levelObjects().mObjects[4]->mInteractiveType, Pondle::IT_Switch);
    EXPECT_EQ(mWorld.levelObjects().mObjects[0]->getWorldScale2D(), Vector2(0.8f, 0.8f))
        << "descriptions are in cell units";
    EXPECT_EQ(mWorld.levelObjects().mSpouts.size(), 2u);
    EXPECT_EQ(mWorld.levelObjects().mSwitches.size(), 1u);
    // Loading must also hook the spout up to its listener; an object of the right class without
    // the callback would change state unnoticed.
    EXPECT_EQ(static_cast<Pondle::Spout*>(mWorld.levelObjects().mObjects[1])->mStateChangeCallback.get() != nullptr,
              true);
    EXPECT_EQ(mWorld.getGameState()->mPreset, Pondle::GameState::SP_Bonus) << "no portals";
}

TEST_F(LevelFileTest, LinksByNameConnectSpoutsSwitchesGeneratorsAndDoors)
{
    // Several links point to objects further down in the file, and the generator's door is in no
    // Object element at all: the portal at the end brings it in. Links can therefore be resolved
    // only after all objects and portal doors exist. The spout links skip index 2, so index 3 must
    // never be reached.
    const std::string xml =
        levelXml(box("intake", at(2, 2), "spout",
                     {{"ConnectedSpout0", "outB"},
                      {"ConnectedSpoutProbability0", "0.25"},
                      {"ConnectedSpout1", "outA"},
                      {"ConnectedSpout3", "skipped"},
                      {"ConnectedGenerator0", "gen"},
                      {"ConnectedGenerator1", "nobody"}}) +
                 box("outA", at(4, 2), "spout") + box("outB", at(6, 2), "spout") +
                 box("lever", at(8, 8), "switch", {{"ConnectedObject0", "gate"}, {"ConnectedObject1", "outA"}}) +
                 box("gate", at(10, 8)) + box("gen", at(12, 12), "generator", {{"ConnectedDoor0", "PORTAL_DOOR_0"}}) +
                 box("goal", at(15, 15), "portal", {{"NumberDoors", "1"}}));
    std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded); });

    auto* intake = static_cast<Pondle::Spout*>(named(mWorld, "intake"));
    // Stops here if the spout is missing, as the pointer is used in each of the following checks.
    ASSERT_NE(intake, nullptr);
    // outB comes before outA because the order follows the link indices, not the places of the
    // spouts in the file.
    EXPECT_EQ(intake->mConnectedSpouts,
              (std::vector<Pondle::Spout*>{static_cast<Pondle::Spout*>(named(mWorld, "outB")),
                                           static_cast<Pondle::Spout*>(named(mWorld, "outA"))}))
        << "one source's links in file order, up to the first missing index";
    ASSERT_EQ(intake->mConnectedSpoutWindows.size(), 2u);
    // A window is a pair of inclusive bounds on a scale of a hundred: 0.25 covers the 25 values
    // from 0 to 24.
    EXPECT_EQ(intake->mConnectedSpoutWindows[0], std::make_pair(0, 24)) << "probability 0.25";
    EXPECT_GE(intake->mConnectedSpoutWindows[1].second - intake->mConnectedSpoutWindows[1].first, 99)
        << "a missing probability is 1";
    auto* generator = static_cast<Pondle::Generator*>(named(mWorld, "gen"));
    EXPECT_EQ(intake->mGenerators, std::vector<Pondle::Generator*>{generator});
    auto* lever = static_cast<Pondle::Switch*>(named(mWorld, "lever"));
    EXPECT_EQ(lever->mConnectedObjects, (std::set<InteractiveObject*>{named(mWorld, "gate"), named(mWorld, "outA")}));
    // The link works both ways: the switch lists its objects and the object knows the switch that
    // drives it.
    EXPECT_EQ(named(mWorld, "gate")->mDrivingSwitch, lever);
    auto* door = static_cast<Pondle::Door*>(named(mWorld, "PORTAL_DOOR_0"));
    ASSERT_NE(door, nullptr);
    // The generator names the door in the file, but it is the door that keeps the list of its
    // generators.
    EXPECT_EQ(door->getGenerators(), std::vector<Pondle::Generator*>{generator});
    EXPECT_NE(log.find("'nobody'"), std::string::npos) << "a link to no object is skipped with a line: " << log;
}

TEST_F(LevelFileTest, PortalDoorsAreNumberedOnAndNeverShareAName)
{
    struct DoorCase
    {
        const char* name;
        std::vector<int> doorsPerPortal;
        std::vector<std::string> doorNames; // in the world's list
        const char* preset;
        const char* doorFile;
    };
    // Numbers run on from one portal to the next: a portal of three takes 0 to 2 and the following
    // portal of two takes 3 and 4. Within one portal the doors stand in the list with the highest
    // number first, so the order of the names is not simply rising.
    const DoorCase cases[] = {
        {"one portal of three",
         {3},
         {"PORTAL_DOOR_2", "PORTAL_DOOR_1", "PORTAL_DOOR_0"},
         "DEFAULT",
         "/Pondle/Objects/door.hs"},
        {"two portals of one: the second number moves on",
         {1, 1},
         {"PORTAL_DOOR_0", "PORTAL_DOOR_1"},
         "Vexo",
         "/Pondle/Objects/door_vexo.hs"},
        {"three then two",
         {3, 2},
         {"PORTAL_DOOR_2", "PORTAL_DOOR_1", "PORTAL_DOOR_0", "PORTAL_DOOR_4", "PORTAL_DOOR_3"},
         "DEFAULT",
         "/Pondle/Objects/door.hs"},
    };
    for (const DoorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        World world(0.8f, 90);
        // The goal spout's GoalPreset decides which door description the portals use, so each case
        // carries one even though the spout itself is not checked.
        std::string inner = box("goalSpout", at(1, 1), "spout", {{"Goal", "1"}, {"GoalPreset", c.preset}});
        for (size_t i = 0; i < c.doorsPerPortal.size(); ++i)
            inner += box("portal" + std::to_string(i), at(5 + 5 * static_cast<int>(i), 10), "portal",
                         {{"NumberDoors", std::to_string(c.doorsPerPortal[i])}});
        ASSERT_EQ(load(world, levelXml(inner)), Pondle::LevelLoad::LR_Loaded);
        std::vector<std::string> doors;
        for (InteractiveObject* object : world.levelObjects().mObjects)
        {
            if (object->mInteractiveType != Pondle::IT_Door)
                continue;
            doors.push_back(object->getName());
            EXPECT_EQ(object->mFilename, c.doorFile);
        }
        EXPECT_EQ(doors, c.doorNames);
        // The preset is kept as written in the file, while the rules chosen from it are the Pondle
        // ones in each of these cases, Vexo included.
        EXPECT_EQ(world.levelObjects().mGoalPreset, c.preset);
        // Goals are counted by portal, not by door: three doors behind one portal are a single
        // goal.
        EXPECT_EQ(world.getGameState()->mGoals.size(), c.doorsPerPortal.size());
        EXPECT_EQ(world.getGameState()->mPreset, Pondle::GameState::SP_Pondle);
    }
}

TEST_F(LevelFileTest, RegionsGiveOnlyTheirFluidInsideTheirBoxAStartingVelocity)
{
    // Acid water on the left half, water on the right; the region covers columns 0 .. 5 of rows 0 .. 8.
    std::vector<Kelvane::Color> image = WorldTest::paintedImage(12, 9, PE_Water);
    // The last column painted is 5, the same as the region's right edge, so all the acid water
    // painted here lies inside the region.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 6; ++x)
            WorldTest::paint(image, 12, x, y, PE_AcidWater);
    // The second region has no properties. It must still be listed, but it may not disturb the
    // first one, which it overlaps in columns 0 to 2.
    const std::string xml =
        levelXml("<Region tlCell=\"0,0\" brCell=\"5,8\"><Properties><Property name=\"FluidType\" value=\"acidwater\"/>"
                 "<Property name=\"InitialVelocity\" value=\"6 0\"/></Properties></Region>"
                 "<Region tlCell=\"0,0\" brCell=\"2,2\"/>");
    ASSERT_EQ(load(mWorld, xml, image, 12, 9), Pondle::LevelLoad::LR_Loaded);
    ASSERT_EQ(mWorld.levelObjects().mRegions.size(), 2u);
    EXPECT_EQ(mWorld.levelObjects().mRegions[0].bottomRight, Pondle::GridCell(5, 8));
    Pondle::FluidParticleSet& acid = mWorld.getFluidSimulation()->getParticlesForFluid(FT_AcidWater);
    // Without this the loop below could pass by checking no particle at all.
    ASSERT_GT(acid.mCount, 0);
    for (int i = 0; i <= acid.mHighestIndex; ++i)
        if (acid.at(i).mAlive)
        {
            // A particle's speed is held as the difference between its present and previous
            // positions. 6 units a second over a step of 1/60 s is 0.1 along x, and nothing along
            // y.
            EXPECT_NEAR(acid.at(i).mPosition.x - acid.at(i).mPreviousPosition.x, 0.1f, 1e-5f);
            EXPECT_EQ(acid.at(i).mPosition.y, acid.at(i).mPreviousPosition.y);
        }
    Pondle::FluidParticleSet& water = mWorld.getFluidSimulation()->getParticlesForFluid(FT_Water);
    for (int i = 0; i <= water.mHighestIndex; ++i)
    {
        if (!water.at(i).mAlive)
            continue;
        EXPECT_EQ(water.at(i).mPosition, water.at(i).mPreviousPosition) << "water is not the first region's";
    }
}

TEST_F(LevelFileTest, LevelPropertiesApplyAsTheyComeAndPlantsMadeBeforeThemTakeThem)
{
    // The values also test the parsing: 4.9 for a whole number is cut to 4, and the property
    // without a name must be reported and skipped without losing those after it.
    const std::string properties =
        "<Properties><Property name=\"NumOfRays\" value=\"4.9\"/><Property name=\"PlantMaxWidth\" value=\"7\"/>"
        "<Property name=\"RandomSeed\" value=\"12\"/><Property name=\"BonusLevel\" value=\"1\"/>"
        "<Property name=\"EnvironmentType\" value=\"zr_space\"/><Property name=\"BreezeSpeed\" value=\"0.5\"/>"
        "<Property name=\"LevelTag\" value=\"LP_SPACE\"/><Property value=\"no name\"/>"
        "<Property name=\"WindSightMin\" value=\"2\"/><Property name=\"WindSightMax\" value=\"3.5\"/></Properties>";
    // The properties stand between two plants on purpose. What each plant receives depends on
    // whether it existed when they were read.
    const std::string xml = levelXml(box("early", at(1, 1), "plant") + properties + box("late", at(3, 3), "plant"));
    // The textures have to exist for the checks on their file names below, so small plain images
    // are added under the expected paths. The beach one is for the second world.
    for (const char* texture : {"materials_bg_spaceZR.webp", "materials_bg_BRIGHT.webp", "materials_stone_spaceZR.webp",
                                "material_outline_rock_space.webp", "materials_bg_beach_pondle.webp"})
        mFiles.addTexture(std::string("/Pondle/Textures/") + texture,
                          PondleTest::encodeWebP(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color::Blue)));
    // An ASSERT inside a lambda leaves only the lambda, so a failed load is recorded but the test
    // body goes on.
    const std::string log = PondleTest::loggedDuring([&] { ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded); });
    EXPECT_EQ(mWorld.levelObjects().mNumOfRays, 4);
    EXPECT_EQ(mWorld.mRandomSeed, 12);
    EXPECT_TRUE(mWorld.mIsBonusLevel);
    EXPECT_FLOAT_EQ(mWorld.levelObjects().mBreezeSpeed, 0.5f);
    EXPECT_FLOAT_EQ(mWorld.levelObjects().mBreezeDistance, 1.0f) << "unset keys keep the world's values";
    EXPECT_EQ(mWorld.getWorldlocationTag(), "LP_SPACE");
    ASSERT_NE(mWorld.weather().getWindSimulation(), nullptr);
    EXPECT_FLOAT_EQ(mWorld.weather().getWindSimulation()->mSightMin, 2.0f) << "the wind looks ahead as far as the level says";
    EXPECT_FLOAT_EQ(mWorld.weather().getWindSimulation()->mSightMax, 3.5f);
    // The level does not set this value, so it shows that the sight range was changed without
    // touching the other wind settings.
    EXPECT_FLOAT_EQ(mWorld.weather().getWindSimulation()->mTurnRestraintMin, 2.8f);
    EXPECT_TRUE(mWorld.mIsSpaceEnvironment);
    // The pointers are dereferenced further down, so a texture that did not load has to stop the
    // test here.
    ASSERT_TRUE(mWorld.mBackgroundTexture && mWorld.mWaterBackgroundTexture && mWorld.terrain().mOutlineTextures[MT_Rock]);
    ASSERT_TRUE(mWorld.terrain().mMaterialTextures[ROCK_MATERIAL_TEXTURE_INDEX]);
    EXPECT_EQ(mWorld.mBackgroundTexture->getFileName(), "/Pondle/Textures/materials_bg_spaceZR.webp");
    EXPECT_EQ(mWorld.mWaterBackgroundTexture->getFileName(), "/Pondle/Textures/materials_bg_BRIGHT.webp");
    EXPECT_EQ(mWorld.terrain().mMaterialTextures[ROCK_MATERIAL_TEXTURE_INDEX]->getFileName(),
              "/Pondle/Textures/materials_stone_spaceZR.webp");
    EXPECT_EQ(mWorld.terrain().mOutlineTextures[MT_Rock]->getFileName(), "/Pondle/Textures/material_outline_rock_space.webp");
    // The background is also published in the game settings, as the same shared texture and not a
    // second load of the file.
    EXPECT_EQ(Pondle::GameSettings::currentLevelBackgroundTexture, mWorld.mBackgroundTexture);
    // The first value is the 7 from PlantMaxWidth; the level names none of the other five, so they
    // are the defaults sent along with it.
    EXPECT_EQ(static_cast<FakePlant*>(named(mWorld, "early"))->mParameters,
              (std::vector<float>{7.0f, 3.8f, 0.12f, 0.04f, 1.5f, 5.0f}));
    // The later plant was made after the properties had been applied, so nothing is pushed to it
    // afterwards.
    EXPECT_TRUE(static_cast<FakePlant*>(named(mWorld, "late"))->mParameters.empty());
    EXPECT_NE(log.find("without name or value"), std::string::npos) << log;

    World beach(0.8f, 90);
    ASSERT_EQ(load(beach, levelXml("<Properties><Property name=\"EnvironmentType\" value=\"Snow\"/></Properties>")),
              Pondle::LevelLoad::LR_Loaded);
    ASSERT_TRUE(beach.mBackgroundTexture);
    EXPECT_EQ(beach.mBackgroundTexture->getFileName(), "/Pondle/Textures/materials_bg_beach_pondle.webp")
        << "names are compared exactly: an unknown one is the beach";
    // The unknown name must not be turned into a file name and tried; the beach is chosen without
    // asking for a snow texture.
    EXPECT_FALSE(asked("/Pondle/Textures/materials_bg_snow.webp"));
    EXPECT_FALSE(beach.mIsSpaceEnvironment);
    // This setting is static and would keep the texture alive after the test, so it is emptied by
    // hand.
    Pondle::GameSettings::currentLevelBackgroundTexture = Kelvane::SharedPtr<Kelvane::Texture>();
}

TEST_F(LevelFileTest, RequirementTokensTurnTheGnomesAndSetTheGeneratorsFluids)
{
    struct GnomeCase
    {
        const char* requirements;
        const char* fromStar;
        const char* fromSteamStar;
    };
    // Both tokens change the description file before the object is made. With both set,
    // steamgnomes acts first and the flip second: star.hs becomes star_steam.hs and then star.hs
    // again, and a steam star ends as star.hs too.
    const GnomeCase cases[] = {
        {"", "/Pondle/Objects/star.hs", "/Pondle/Objects/star_steam.hs"},
        {"steamgnomes", "/Pondle/Objects/star_steam.hs", "/Pondle/Objects/star_steam.hs"},
        {"flippedgnomes", "/Pondle/Objects/star_steam.hs", "/Pondle/Objects/star.hs"},
        {"steamgnomes flippedgnomes", "/Pondle/Objects/star.hs", "/Pondle/Objects/star.hs"},
    };
    const std::string xml =
        levelXml(objectXml("a", at(3, 3), {{"Type", "star"}, {"Filename", "/Pondle/Objects/star.hs"}}) +
                 objectXml("b", at(9, 9), {{"Type", "star"}, {"Filename", "/Pondle/Objects/star_steam.hs"}}));
    for (const GnomeCase& c : cases)
    {
        SCOPED_TRACE(c.requirements);
        World world(0.8f, 90);
        // The requirements must be set before loading, because they decide which file each star is
        // loaded from. The empty row leaves the call out, as for a level without requirements.
        if (*c.requirements)
            world.setLevelRequirements(c.requirements);
        ASSERT_EQ(load(world, xml), Pondle::LevelLoad::LR_Loaded);
        // The list is indexed next, so a missing star has to end the test here.
        ASSERT_EQ(world.levelObjects().mStarSeeds.size(), 2u);
        EXPECT_EQ(world.levelObjects().mStarSeeds[0]->mFilename, c.fromStar);
        EXPECT_EQ(world.levelObjects().mStarSeeds[1]->mFilename, c.fromSteamStar);
        EXPECT_EQ(world.getGameState()->mSecondaryGoals.size(), 2u);
    }

    World world(0.8f, 90);
    // The last token has no value. It is reported and must leave the list from the token before it
    // as it was.
    const std::string log = PondleTest::loggedDuring(
        [&] { world.setLevelRequirements("allowedFluids:water allowedFluids:steam,acidwater allowedFluids"); });
    EXPECT_NE(log.find("'allowedFluids' has no fluids"), std::string::npos) << log;
    EXPECT_EQ(world.levelObjects().mAllowedFluids, (std::vector<std::string>{"steam", "acidwater"}))
        << "the later list replaces";
    // The generator in the file accepts water; the level's list has to override that.
    ASSERT_EQ(load(world, levelXml(box("gen", at(5, 5), "generator", {{"AllowedFluids", "water"}}) +
                                   box("in", at(2, 2), "spout", {{"ConnectedGenerator0", "gen"}}))),
              Pondle::LevelLoad::LR_Loaded);
    auto* generator = static_cast<Pondle::Generator*>(named(world, "gen"));
    // The list is written into the property as text, joined by spaces in the order given, and the
    // generator's own fluid set then follows from it.
    EXPECT_EQ(generator->mProperties["AllowedFluids"].asString(), "steam acidwater");
    EXPECT_EQ(generator->mAllowedFluids, (std::set<FluidType>{FT_Steam, FT_AcidWater}));
}

TEST_F(LevelFileTest, AChallengeIsPlayedWithoutCollectibles)
{
    mFiles.add("/Pondle/Objects/col_a.hs", squareDescription(1.0f));
    const std::string xml =
        levelXml(objectXml("gem", at(2, 2), {{"Type", "collectible"}, {"Filename", "/Pondle/Objects/col_a.hs"}}) +
                 box("lever", at(5, 5), "switch", {{"ConnectedObject0", "gem"}}));
    // The ordinary level comes first to show that the collectible does load, so its absence below
    // is due to the challenge alone.
    ASSERT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded);
    ASSERT_NE(named(mWorld, "gem"), nullptr);
    EXPECT_EQ(named(mWorld, "gem")->mFilename, "/Pondle/Objects/col_a.hs");

    World challenge(0.8f, 90);
    // Set before the load, since collectibles are left out while the file is read and not removed
    // later.
    challenge.mIsChallenge = true;
    ASSERT_EQ(load(challenge, xml), Pondle::LevelLoad::LR_Loaded);
    EXPECT_EQ(names(challenge), std::vector<std::string>{"lever"}) << "no object, so no name taken and no link";
    // The switch still names gem in the file; with no such object the link is dropped and the
    // switch itself stays usable.
    EXPECT_TRUE(static_cast<Pondle::Switch*>(challenge.levelObjects().mObjects[0])->mConnectedObjects.empty());
}

TEST_F(LevelFileTest, ABadLevelFileOrObjectLeavesAPlayableLevelAndALine)
{
    struct BadFileCase
    {
        const char* name;
        const char* xml; // null: no level file
        // The part of the log line that has to name the cause.
        const char* line;
    };
    const BadFileCase cases[] = {
        {"not XML", "this is not XML", "no root element"},
        {"another root", "<Level><Object/></Level>", "does not match 'Objects'"},
        {"missing", nullptr, "holds no level"},
    };
    for (const BadFileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        World world(0.8f, 90);
        std::string log;
        if (c.xml)
            log = PondleTest::loggedDuring([&] { EXPECT_EQ(load(world, c.xml), Pondle::LevelLoad::LR_Loaded); });
        else
        {
            // A grid image whose level file is absent.
            const std::string image = "/Pondle/Levels/leveltest_alone.png";
            mFiles.add(image, PondleTest::encodePNG(4, 4, WorldTest::paintedImage(4, 4, PE_Empty)));
            log = PondleTest::loggedDuring(
                [&] {
                    world.loadLevel(image,
                                    Kelvane::CreateMemberCallbackPtr(mRecorder, &WorldTest::WorldRecorder::loaded));
                });
            // A missing level file still reports the level as loaded, with its terrain from the
            // image and no objects.
            EXPECT_EQ(mRecorder.results.back(), Pondle::LevelLoad::LR_Loaded);
        }
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_TRUE(world.levelObjects().mObjects.empty());
        // No portals were read, so the level falls under the bonus rules, as any level without
        // portals does.
        EXPECT_EQ(world.getGameState()->mPreset, Pondle::GameState::SP_Bonus);
        // A load left pending would mean that the level never counts as finished.
        EXPECT_EQ(world.levelObjects().mPendingLoads, 0);
    }

    // Three objects fail in different ways: a description that does not exist, a path that climbs
    // out of its folder, and no file name at all. The fourth is sound but links to the first, so a
    // failed object must not leave a link that breaks its neighbour.
    const std::string xml =
        levelXml(objectXml("lost", at(1, 1), {{"Type", "spout"}, {"Filename", "/Pondle/Objects/none.hs"}}) +
                 objectXml("climber", at(1, 1), {{"Filename", "/Pondle/Objects/../../../etc/passwd"}}) +
                 objectXml("nofile", at(1, 1), {}) + box("kept", at(2, 2), "", {{"ConnectedSpout0", "lost"}}));
    const std::string log = PondleTest::loggedDuring([&] { EXPECT_EQ(load(mWorld, xml), Pondle::LevelLoad::LR_Loaded); });
    // The failed objects leave the main list entirely, and the one after them is still loaded.
    EXPECT_EQ(names(mWorld), std::vector<std::string>{"kept"});
    EXPECT_TRUE(mWorld.levelObjects().mSpouts.empty()) << "a spout that failed leaves the class lists too";
    EXPECT_NE(log.find("Failed to load Interactive Object"), std::string::npos) << log;
    EXPECT_NE(log.find("refusing path"), std::string::npos) << "paths cannot climb out: " << log;
}
