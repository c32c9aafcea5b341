// A level of the game's own content whose spout stands over its goal, played headless to its end by the rules:
// dug straight down from its spout to its goal it is won, and the results row goes into a copy of the save
// database; played as a challenge whose goal may take only steam, of which the level has none, it is lost, and the
// row stays as it was. Its star seeds drink the water that reaches their bodies.

#include <gtest/gtest.h>

#include <filesystem>

#include <ContentFolder.h>
#include <GLTestFixture.h>
#include <TempDir.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Fluids/FluidSimulation.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/Gameplay/GameWorldServices.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

using Kelvane::DatabaseIterator;
using Kelvane::DatabaseManager;
using Kelvane::DatabaseValue;
using Pondle::GameState;
using Pondle::World;
using namespace PondleConstants;

namespace
{
    const int SAVE_DATABASE = 1000;
    const char* const LEVEL_NAME = "varore_06";
    const char* const LEVEL_IMAGE = "/Pondle/Levels/Pondle/varore_06.png";

    struct LoadRecord
    {
        std::vector<int> results;
        void loaded(void* parameters)
        {
            results.push_back(static_cast<Pondle::LevelLoadedParameters*>(parameters)->result);
        }
    };

    class ContentLevelRulesTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::registerContentFolder(PONDLE_CONTENT_DIR);
            const std::string save = mUser.file("brisko.db");
            std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", save);
            ASSERT_TRUE(DatabaseManager::openDatabase(save, SAVE_DATABASE));
            Pondle::GameSettings::currentLevelName = LEVEL_NAME;
        }

        void TearDown() override
        {
            DatabaseManager::closeDatabase(SAVE_DATABASE);
            Pondle::GameSettings::currentLevelName.clear();
            Pondle::GameSettings::currentStoryline = ST_Pondle;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        // Loads the level with `requirements` and digs the way from its spout down to its goal intake.
        void loadAndDig(World& world, const std::string& requirements)
        {
            if (!requirements.empty())
                world.setLevelRequirements(requirements);
            LoadRecord record;
            world.loadLevel(LEVEL_IMAGE, Kelvane::CreateMemberCallbackPtr(record, &LoadRecord::loaded));
            ASSERT_EQ(record.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
            Pondle::InteractiveObject* spout = named(world, "Spout");
            Pondle::InteractiveObject* intake = named(world, "GoalIntake");
            ASSERT_TRUE(spout && intake);
            world._clearMaterialInCapsule(world.getMaterialGrid(), spout->getWorldPosition2D(),
                                          intake->getWorldPosition2D(), 4.0f, {MT_Dirt}, false, false);
        }

        // Plays fixed frames of 1/60 s for up to `seconds`, as the gameplay screen does: the first end it sees,
        // 'L' lost or 'W' won, or '-'.
        static char play(World& world, float seconds)
        {
            float accumulator = 0.0f;
            GameState& rules = *world.getGameState();
            for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            {
                world.updateFrame(1.0f / 60.0f, accumulator);
                if (rules.isGameOver())
                    return 'L';
                if (rules.isGameWon())
                    return 'W';
            }
            return '-';
        }

        static Pondle::InteractiveObject* named(World& world, const std::string& name)
        {
            for (Pondle::InteractiveObject* object : world.levelObjects().mObjects)
                if (name == object->getName())
                    return object;
            return nullptr;
        }

        static int column(const char* name)
        {
            DatabaseIterator row(SAVE_DATABASE, name, "LevelInfo", "Name = ?",
                                 {DatabaseValue(std::string(LEVEL_NAME))});
            return row.next() ? row.getIntAtIndex(0) : -1;
        }

        // What the results portal writes for a won level: one more finish, and the best stars and score.
        static void writeResults(World& world, float playTime)
        {
            GameState& rules = *world.getGameState();
            const int stars = rules.getNumSecondaryGoalSuccesses(-1);
            const int score = Pondle::GameSettings::calculateScores(
                static_cast<int>(playTime), world.getBonusTristarTimeReq(), stars, rules.getGoalOverflow())[3];
            const Kelvane::DatabaseValues level = {DatabaseValue(std::string(LEVEL_NAME))};
            DatabaseManager::incrementValue(SAVE_DATABASE, "LevelInfo", "TimesFinished", "Name = ?", level);
            DatabaseManager::updateEntryWithLargestValue(SAVE_DATABASE, "LevelInfo", "Stars", stars, "Name = ?", level);
            DatabaseManager::updateEntryWithLargestValue(SAVE_DATABASE, "LevelInfo", "BestScore", score, "Name = ?",
                                                         level);
        }

        PondleTest::TempDir mUser;
    };
}

TEST_F(ContentLevelRulesTest, DugToItsGoalTheLevelIsWonAndItsResultsRowWritten)
{
    World world(0.8f, 90);
    loadAndDig(world, "");
    GameState& rules = *world.getGameState();
    ASSERT_EQ(rules.mGoals.size(), 1u);
    EXPECT_EQ(rules.mAcceptableFluids, std::set<FluidType>{FT_Water});
    auto* door = static_cast<Pondle::Door*>(named(world, "PORTAL_DOOR_0"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->getGenerators(),
              std::vector<Pondle::Generator*>{static_cast<Pondle::Generator*>(named(world, "GoalGenerator"))});
    EXPECT_EQ(world.getBonusTristarTimeReq(), 55) << "the par time of the level's row";
    EXPECT_EQ(Pondle::GameWorldServices().bonusTristarTime(world), 55.0f) << "the par time the gameplay screen times";

    ASSERT_EQ(column("TimesFinished"), 0);
    ASSERT_EQ(play(world, 30.0f), 'W');
    EXPECT_TRUE(static_cast<Pondle::Portal*>(named(world, "GoalPortal"))->mIsOn);
    EXPECT_EQ(rules.mResultCode, GameState::RC_None);
    writeResults(world, world.getLevelClock());
    EXPECT_EQ(column("TimesFinished"), 1);
    EXPECT_GT(column("BestScore"), 0) << "finished under par";
}

TEST_F(ContentLevelRulesTest, AChallengeWhoseGoalTakesOnlySteamIsLostForWantOfIt)
{
    World world(0.8f, 90);
    loadAndDig(world, "allowedFluids:steam");
    EXPECT_EQ(static_cast<Pondle::Generator*>(named(world, "GoalGenerator"))->mAllowedFluids,
              std::set<FluidType>{FT_Steam});
    EXPECT_EQ(world.getGameState()->mAcceptableFluids, std::set<FluidType>{FT_Steam});
    // The world steps one and a half times faster than the clock: 0.6 s of grace take 0.4 s of frames.
    EXPECT_EQ(play(world, 0.35f), '-') << "the first time out of fluid waits";
    ASSERT_EQ(play(world, 0.1f), 'L');
    EXPECT_EQ(world.getGameState()->mResultCode, GameState::RC_OutOfFluid);
    EXPECT_FALSE(world.getGameState()->isGameWon());
    EXPECT_EQ(column("TimesFinished"), 0) << "a lost level writes no finish";
}


TEST_F(ContentLevelRulesTest, EachStarSeedDrinksWaterThatReachesItsBody)
{
    World world(0.8f, 90);
    LoadRecord record;
    world.loadLevel(LEVEL_IMAGE, Kelvane::CreateMemberCallbackPtr(record, &LoadRecord::loaded));
    ASSERT_EQ(record.results, std::vector<int>{Pondle::LevelLoad::LR_Loaded});
    ASSERT_FALSE(world.levelObjects().mStarSeeds.empty());
    for (Pondle::InteractiveObject* object : world.levelObjects().mStarSeeds)
    {
        auto& seed = static_cast<Pondle::StarSeed&>(*object);
        SCOPED_TRACE(seed.getName());
        // The world offers a seed only what is inside its outer shape, and the seed takes what is in its body.
        ASSERT_EQ(seed.mGlobalShapes.size(), 2u) << "a body and an outer radius";
        const Kelvane::Vector2 centre = seed.getWorldPosition2D();
        for (const Kelvane::Vector2& corner : seed.mGlobalShapes[0])
            EXPECT_TRUE(seed.shapeContains(centre + (corner - centre) * 0.99f, 1)) << "the body lies inside";
        seed.mAbsorbTimer = 1.0f;
        ASSERT_NE(world.getFluidSimulation()->addParticle(FT_Water, 1.0f, centre, 0.0f), nullptr);
        float accumulator = 0.0f;
        world.updateFrame(1.0f / 60.0f, accumulator);
        EXPECT_EQ(seed.mNumAbsorbed, 1);
        EXPECT_EQ(seed.mState, Pondle::StarSeed::SS_Collecting);
    }
}
