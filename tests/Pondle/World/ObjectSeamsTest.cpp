// The game's own level objects meeting the running world through its real services, nothing standing in
// between: a cloud that holds water feeds a seed and throws a switch, a vacuum's attraction field pulls clouds in
// a shipped level, a fan's gusts flap a plant's leaves, steam on ice breaks the rule against it, and the
// requirement tokens that turn the gnomes swap the seeds' files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <ContentFolder.h>
#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Core/Logger.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidParticleSet.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Plant.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/Weather.h>
#include <Pondle/World/WindSimulation.h>
#include <Pondle/World/World.h>

#include "LevelTestSupport.h"
#include "WorldTestSupport.h"

using Kelvane::Vector2;
using Pondle::InteractiveObject;
using Pondle::World;
using LevelTest::at;
using LevelTest::levelXml;
using LevelTest::objectXml;
using namespace PondleConstants;

namespace
{
    constexpr float CELL = 0.8f;

    struct Loaded
    {
        std::vector<int> results;
        void done(void* parameters) { results.push_back(static_cast<Pondle::LevelLoadedParameters*>(parameters)->result); }
    };

    /// Levels whose grid and level file are written in code, objects of the game's content, loaded into a world
    /// with its own services and seams.
    class ObjectSeams : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            std::srand(11);
        }

        void TearDown() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        /// Loads the drawn grid (WorldTest::drawnImage) with the objects `objects` into `world`; the load result.
        int load(World& world, const std::vector<std::string>& rows, const std::string& objects)
        {
            // Textures are kept by name for the whole program: every level gets a name of its own.
            static int levels = 0;
            const std::string stem = "/Pondle/Levels/seams_" + std::to_string(levels++);
            const int columns = static_cast<int>(rows[0].size());
            const int height = static_cast<int>(rows.size());
            mFiles.add(stem + ".png", PondleTest::encodePNG(columns, height, WorldTest::drawnImage(rows)));
            mFiles.add(stem + ".xml", levelXml(objects));
            return loadShipped(world, stem + ".png");
        }

        static int loadShipped(World& world, const std::string& image)
        {
            Loaded loaded;
            world.loadLevel(image, Kelvane::CreateMemberCallbackPtr(loaded, &Loaded::done));
            return loaded.results.empty() ? 0 : loaded.results.back();
        }

        /// Frames of 1/60 s as the gameplay screen runs them.
        static void play(World& world, float seconds)
        {
            float accumulator = 0.0f;
            for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
                world.updateFrame(1.0f / 60.0f, accumulator);
        }

        /// The live particles of `fluid`: alive and not on their way out.
        static int live(World& world, int fluid)
        {
            const Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(fluid);
            int count = 0;
            for (int i = 0; i <= set.mHighestIndex && i < set.mCapacity; ++i)
                count += set.at(i).mAlive && !set.at(i).mPendingDelete ? 1 : 0;
            return count;
        }

        template <class T> static T* named(World& world, const std::string& name)
        {
            for (InteractiveObject* object : world.levelObjects().mObjects)
                if (name == object->getName())
                    return dynamic_cast<T*>(object);
            return nullptr;
        }

        PondleTest::MemoryFileHandler mFiles;
    };

    /// A rock box of 24 x 24 cells, empty inside.
    std::vector<std::string> rockBox()
    {
        std::vector<std::string> rows(24, "r" + std::string(22, '.') + "r");
        rows.front() = rows.back() = std::string(24, 'r');
        return rows;
    }

    /// A cloud of nine puffs, three by three 1.5 units apart round `centre` (as close as a level starts them), and
    /// `drops` of them (from the first) holding water, a cloud-water particle in the same place.
    void addCloud(World& world, const Vector2& centre, int drops)
    {
        Pondle::FluidSimulation& sim = *world.getFluidSimulation();
        for (int i = 0; i < 9; ++i)
        {
            const Vector2 at = centre + Vector2(1.5f * static_cast<float>(i % 3 - 1), 1.5f * static_cast<float>(i / 3 - 1));
            sim.addParticle(FT_Cloud, sim.getDescription(FT_Cloud).mMass, at, 0.0f);
            if (i < drops)
                sim.addParticle(FT_CloudWater, sim.getDescription(FT_Water).mMass, at, 0.0f);
        }
    }
}

TEST_F(ObjectSeams, ASeedInACloudDrinksItsWaterAndAnAcidSeedDiesOfItWhileADryCloudLeavesBothAlone)
{
    struct Case
    {
        const char* label;
        const char* file;
        bool wet;
        int absorbed; // drops the seed has drunk at the end
        int state;    // the seed's state at the end
    };
    const Case cases[] = {
        {"water seed, wet cloud", "/Pondle/Objects/star.hs", true, 2, Pondle::StarSeed::SS_Collecting},
        {"water seed, dry cloud", "/Pondle/Objects/star.hs", false, 0, Pondle::StarSeed::SS_Collecting},
        {"acid seed, wet cloud", "/Pondle/Objects/tarbo_star.hs", true, 0, Pondle::StarSeed::SS_Dead},
        {"acid seed, dry cloud", "/Pondle/Objects/tarbo_star.hs", false, 0, Pondle::StarSeed::SS_Collecting},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        World world(CELL, 90);
        ASSERT_EQ(load(world, rockBox(), objectXml("Seed", at(12, 12), {{"Type", "star"}, {"Filename", c.file}})),
                  Pondle::LevelLoad::LR_Loaded);
        auto* seed = named<Pondle::StarSeed>(world, "Seed");
        ASSERT_NE(seed, nullptr);
        addCloud(world, seed->getWorldPosition2D(), c.wet ? 2 : 0);
        const int drops = live(world, FT_CloudWater);
        const int puffs = live(world, FT_Cloud);
        ASSERT_EQ(drops, c.wet ? 2 : 0);
        float accumulator = 0.0f;
        for (int frame = 0; frame < 240 && seed->mState == Pondle::StarSeed::SS_Collecting; ++frame)
        {
            world.updateFrame(1.0f / 60.0f, accumulator);
            // Every drop the seed counts is one the cloud no longer holds, and the cloud itself stays.
            if (seed->mState == Pondle::StarSeed::SS_Collecting)
            {
                ASSERT_EQ(seed->mNumAbsorbed + live(world, FT_CloudWater), drops) << "frame " << frame;
                ASSERT_EQ(live(world, FT_Cloud), puffs) << "frame " << frame;
            }
        }
        EXPECT_EQ(seed->mState, c.state);
        if (c.state == Pondle::StarSeed::SS_Collecting)
            EXPECT_EQ(seed->mNumAbsorbed, c.absorbed);
        else
            EXPECT_EQ(live(world, FT_Cloud), puffs - 1) << "the cloud puff it died of is consumed";
    }
}

TEST_F(ObjectSeams, ACloudHoldingWaterAtASwitchsMouthThrowsItAndGivesUpOneDrop)
{
    for (const bool wet : {true, false})
    {
        SCOPED_TRACE(wet ? "wet cloud" : "dry cloud");
        World world(CELL, 90);
        ASSERT_EQ(load(world, rockBox(),
                       objectXml("Lever", at(12, 18), {{"Type", "switch"}, {"Filename", "/Pondle/Objects/switch.hs"}})),
                  Pondle::LevelLoad::LR_Loaded);
        auto* lever = named<Pondle::Switch>(world, "Lever");
        ASSERT_NE(lever, nullptr);
        // The switch's mouth is its one shape, four cells above where it stands.
        addCloud(world, lever->getWorldPosition2D() + Vector2(0.0f, 4.0f * CELL), wet ? 2 : 0);
        play(world, 1.0f);
        EXPECT_EQ(lever->mSwitchOn, wet);
        EXPECT_EQ(live(world, FT_CloudWater), wet ? 1 : 0) << "a flip switch takes one drop as it turns on";
        EXPECT_EQ(live(world, FT_Cloud), 9) << "the cloud itself stays";
    }
}

TEST_F(ObjectSeams, TheVacuumOfWinds04HasItsAttractionFieldFromTheStartAndDrawsTheCloudBesideItOntoItsAxis)
{
    World world(CELL, 90);
    ASSERT_EQ(loadShipped(world, "/Pondle/Levels/Vexo/winds_04.png"), Pondle::LevelLoad::LR_Loaded);
    auto* vacuum = named<Pondle::WindGenerator>(world, "Vacuum");
    ASSERT_NE(vacuum, nullptr);
    // The vacuum's own frame: ahead along its facing, and to its left. Shipped vacuums face along a grid axis,
    // so the frame's components are whole and the wind's cross component can be held to exactly zero.
    const float quarterTurns = vacuum->getWorldAngleZ() / (0.5f * static_cast<float>(M_PI));
    ASSERT_NEAR(quarterTurns, std::round(quarterTurns), 1e-4f) << "it faces along a grid axis";
    const Vector2 forward(std::round(std::cos(vacuum->getWorldAngleZ())), std::round(std::sin(vacuum->getWorldAngleZ())));
    const Vector2 left(-forward.y, forward.x);
    const auto inFrame = [&](const Vector2& v) { return forward * v.x + left * v.y; };
    EXPECT_FALSE(vacuum->mCloudAttractionCells.empty()) << "computed as the vacuum is made";
    const Vector2 mouth = vacuum->getWorldPosition2D();
    const auto cloudSpread = [&](float& ahead, float& offAxis) {
        const Pondle::FluidParticleSet& set = world.getFluidSimulation()->getParticlesForFluid(FT_Cloud);
        int n = 0;
        ahead = offAxis = 0.0f;
        for (int i = 0; i <= set.mHighestIndex && i < set.mCapacity; ++i)
            if (set.at(i).mAlive)
            {
                const Vector2 d = set.at(i).mPosition - mouth;
                ahead += d.x * forward.x + d.y * forward.y;
                offAxis += std::fabs(d.x * left.x + d.y * left.y);
                ++n;
            }
        ASSERT_GT(n, 0);
        ahead /= static_cast<float>(n);
        offAxis /= static_cast<float>(n);
    };
    float aheadBefore = 0.0f;
    float offAxisBefore = 0.0f;
    cloudSpread(aheadBefore, offAxisBefore);

    play(world, 1.0f / 60.0f);
    EXPECT_FALSE(vacuum->mCloudAttractionCells.empty());
    struct Probe
    {
        const char* where;
        Vector2 cells; // from the vacuum: ahead (x) and to its left (y)
        Vector2 pull;  // the direction the wind there must have, in both components' signs
    };
    const Probe probes[] = {
        {"ahead on the axis: into the mouth", Vector2(20.0f, 0.0f), Vector2(-1.0f, 0.0f)},
        {"ahead to the left: onto the axis", Vector2(16.0f, 9.5f), Vector2(0.0f, -1.0f)},
        {"ahead to the right: onto the axis", Vector2(16.0f, -9.5f), Vector2(0.0f, 1.0f)},
        {"beside and behind: forward", Vector2(-5.0f, 9.5f), Vector2(1.0f, 0.0f)},
    };
    for (const Probe& probe : probes)
    {
        Vector2 at = mouth + inFrame(probe.cells) * CELL;
        const Vector2 wind = world.weather().getWindSimulation()->getWindVelocityAtPosition(at);
        const Vector2 pull = inFrame(probe.pull);
        EXPECT_GT(wind.x * pull.x + wind.y * pull.y, 1.0f) << probe.where;
        if (probe.pull.x == 0.0f)
        {
            EXPECT_NEAR(wind.x * forward.x + wind.y * forward.y, 0.0f, 1e-4f) << probe.where;
        }
    }

    // The cloud in its alcove beside the vacuum, behind the wall of dirt, is carried forward along the vacuum's side
    // and pressed onto its axis, the way the air round the vacuum turns into its mouth.
    play(world, 4.0f);
    float aheadAfter = 0.0f;
    float offAxisAfter = 0.0f;
    cloudSpread(aheadAfter, offAxisAfter);
    EXPECT_LT(offAxisAfter, offAxisBefore - 1.0f);
    EXPECT_GT(aheadAfter, aheadBefore + 0.3f) << "carried forward along the vacuum's side";
}

TEST_F(ObjectSeams, AFansGustsFlapThePlantLeavesTheyReach)
{
    // A leaf sways at most at its own top speed; only a gust's hit lets it swing faster.
    const auto fastestSwing = [](const Pondle::Plant& plant) {
        float fastest = 0.0f;
        for (const Pondle::LeafInfo& leaf : plant.getLeaves())
            fastest = std::max(fastest, std::fabs(leaf.swaySpeed) / leaf.maxSwaySpeed);
        return fastest;
    };
    std::vector<std::string> rows(40, "r" + std::string(48, '.') + "r");
    rows.front() = rows.back() = std::string(50, 'r');
    for (const bool fan : {true, false})
    {
        SCOPED_TRACE(fan ? "a fan blowing at the plant" : "no fan");
        World world(CELL, 90);
        ASSERT_EQ(load(world, rows, objectXml("Plant", at(30, 30), {{"Type", "plant"}, {"Filename", "/Pondle/Objects/plant.hs"}})),
                  Pondle::LevelLoad::LR_Loaded);
        auto* plant = named<Pondle::Plant>(world, "Plant");
        ASSERT_NE(plant, nullptr);
        ASSERT_FALSE(plant->getLeaves().empty());
        if (fan)
        {
            // Level with the first leaf's tip, a dozen units to the left, blowing right (angle 0).
            const Vector2 tip = plant->getLeaves().front().tipPosition;
            const Pondle::LevelObjectKind* kind = Pondle::LevelObjectKinds::find(Pondle::IT_WindGenerator);
            InteractiveObject* blower = kind->create(world, tip - Vector2(12.0f, 0.0f), 0.0f, Vector2(CELL, CELL));
            kind->connect(world, *blower);
            blower->setName("Fan");
            ASSERT_TRUE(world.loadObject(blower, "/Pondle/Objects/windgenerator.hs", Kelvane::PropertyList()));
        }
        float fastest = 0.0f;
        float accumulator = 0.0f;
        for (int frame = 0; frame < 240; ++frame)
        {
            world.updateFrame(1.0f / 60.0f, accumulator);
            fastest = std::max(fastest, fastestSwing(*plant));
        }
        if (fan)
            EXPECT_GT(fastest, 1.5f);
        else
            EXPECT_LE(fastest, 1.0f);
    }
}

TEST_F(ObjectSeams, SteamCooledOnIceFailsALevelThatForbidsItWhileWaterOnIceDoesNot)
{
    struct Case
    {
        const char* label;
        char fluid;               // the drawn grid's code of the fluid under the ice ceiling or over the ice floor
        const char* requirements;
        bool lost;
    };
    const Case cases[] = {
        {"steam under ice, forbidden", 'v', "nosteamtouchice", true},
        {"steam under ice, allowed", 'v', "", false},
        {"water on ice, forbidden", 'w', "nosteamtouchice", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Ice lines the box above and below: steam rises to the ceiling, water falls to the floor.
        std::vector<std::string> rows(24, "r" + std::string(22, '.') + "r");
        rows.front() = rows.back() = std::string(24, 'r');
        rows[1] = rows[2] = rows[21] = rows[22] = "r" + std::string(22, 'i') + "r";
        for (int y = 10; y < 14; ++y)
            rows[static_cast<size_t>(y)].replace(6, 12, std::string(12, c.fluid));
        World world(CELL, 90);
        world.setLevelRequirements(c.requirements);
        // A goal makes it a level of the main rules, which decide at once; without a source of water the level
        // is soon lost anyway, so what counts is whether the rule against steam on ice is what failed it.
        ASSERT_EQ(load(world, rows, objectXml("Goal", at(12, 6), {{"Type", "portal"}, {"Filename", "/Pondle/Objects/portal.hs"}})),
                  Pondle::LevelLoad::LR_Loaded);
        Pondle::GameState& rules = *world.getGameState();
        const auto ruleBroken = [&rules] {
            return rules.isGameOver() && rules.mResultCode == Pondle::GameState::RC_RequirementFailed;
        };
        float accumulator = 0.0f;
        for (int frame = 0; frame < 600 && !ruleBroken(); ++frame)
            world.updateFrame(1.0f / 60.0f, accumulator);
        EXPECT_EQ(ruleBroken(), c.lost);
    }
}

TEST_F(ObjectSeams, TheGnomeTokensOfALevelsRequirementsSwapTheSeedFilesAsItLoads)
{
    struct Case
    {
        const char* requirements;
        const char* water; // the file a seed written as the water seed is loaded from
        const char* steam; // and one written as the steam seed
    };
    const Case cases[] = {
        {"", "/Pondle/Objects/star.hs", "/Pondle/Objects/star_steam.hs"},
        {"steamgnomes", "/Pondle/Objects/star_steam.hs", "/Pondle/Objects/star_steam.hs"},
        {"flippedgnomes", "/Pondle/Objects/star_steam.hs", "/Pondle/Objects/star.hs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requirements);
        World world(CELL, 90);
        world.setLevelRequirements(c.requirements);
        ASSERT_EQ(load(world, rockBox(),
                       objectXml("Water", at(6, 12), {{"Type", "star"}, {"Filename", "/Pondle/Objects/star.hs"}}) +
                           objectXml("Steam", at(18, 12), {{"Type", "star"}, {"Filename", "/Pondle/Objects/star_steam.hs"}})),
                  Pondle::LevelLoad::LR_Loaded);
        auto* water = named<Pondle::StarSeed>(world, "Water");
        auto* steam = named<Pondle::StarSeed>(world, "Steam");
        ASSERT_TRUE(water && steam);
        EXPECT_EQ(water->mFilename, c.water);
        EXPECT_EQ(steam->mFilename, c.steam);
        // The seed drinks what its file gives it.
        EXPECT_EQ(water->mAllowedFluid, std::string(c.water) == "/Pondle/Objects/star.hs" ? FT_Water : FT_Steam);
    }
}

TEST_F(ObjectSeams, WhileAFanHasCloudsToHandBackTheCloudsKeepTheSizesTheyHave)
{
    std::vector<std::string> rows(40, "r" + std::string(38, '.') + "r");
    rows.front() = rows.back() = std::string(40, 'r');
    const std::string generators =
        objectXml("Vacuum", at(8, 30),
                  {{"Type", "windgenerator"}, {"Filename", "/Pondle/Objects/windgenerator.hs"},
                   {"WindGeneratorType", "vacuum"}, {"ConnectedFan", "Fan"}}) +
        objectXml("Fan", at(32, 34),
                  {{"Type", "windgenerator"}, {"Filename", "/Pondle/Objects/windgenerator.hs"},
                   {"WindGeneratorType", "fan"}, {"Angle", "180"}});
    for (const bool fed : {true, false})
    {
        SCOPED_TRACE(fed ? "the vacuum has swallowed a puff" : "the vacuum holds nothing");
        World world(CELL, 90);
        ASSERT_EQ(load(world, rows, generators), Pondle::LevelLoad::LR_Loaded);
        auto* vacuum = named<Pondle::WindGenerator>(world, "Vacuum");
        auto* fan = named<Pondle::WindGenerator>(world, "Fan");
        ASSERT_TRUE(vacuum && fan);
        ASSERT_EQ(fan->mConnectedVacuum, vacuum);
        Pondle::FluidSimulation& sim = *world.getFluidSimulation();
        if (fed)
            sim.addParticle(FT_Cloud, sim.getDescription(FT_Cloud).mMass, vacuum->getWorldPosition2D(), 0.0f);
        // A cloud of twelve puffs of one size, far from the vacuum's reach: a mix the world re-deals when it may.
        const Vector2 corner = world.getGrid()->getCellPos(Pondle::GridCell(26, 5));
        std::vector<Pondle::FluidParticle*> cloud;
        for (int i = 0; i < 12; ++i)
        {
            Pondle::FluidParticle* puff = sim.addParticle(
                FT_Cloud, sim.getDescription(FT_Cloud).mMass,
                corner + Vector2(1.5f * static_cast<float>(i % 4), 1.5f * static_cast<float>(i / 4)), 0.0f);
            ASSERT_NE(puff, nullptr);
            puff->mTargetScale = Vector2(3.0f, 3.0f);
            puff->mTargetSize = 2.4f;
            cloud.push_back(puff);
        }
        play(world, 1.0f);
        EXPECT_EQ(fan->getIsSpawningCloudsAtFan(), fed);
        const auto oneSize = std::count_if(cloud.begin(), cloud.end(), [](const Pondle::FluidParticle* puff) {
            return puff->mTargetScale == Vector2(3.0f, 3.0f);
        });
        if (fed)
            EXPECT_EQ(oneSize, 12);
        else
            EXPECT_LT(oneSize, 12);
    }
}
