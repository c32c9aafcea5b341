// One level of the game's own content played from its load to its end through the screen's finger input, by a
// recorded touch script replayed frame by frame; the save database then holds the visit.
#include "ContentFolder.h"
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <DatabaseBuilder.h>
#include <TempDir.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>

using Kelvane::Vector2;
using Pondle::GameSettings;

namespace PondleTest
{
    /// Level rules for the play-through: the level is won, with three stars, once the player has dug away
    /// `toDig` cells of the dirt the level started with.
    class DigToWinRules : public ScriptedWorldServices
    {
    public:
        Pondle::GameStateView gameState(const Pondle::World& world) const override
        {
            Pondle::GameStateView view;
            view.exists = true;
            view.secondaryGoals = 3;
            const int dirt = dirtCells(world);
            if (startDirt < 0)
                startDirt = dirt;
            view.gameWon = startDirt - dirt >= toDig;
            view.secondarySuccesses = view.gameWon ? 3 : 0;
            return view;
        }
        static int dirtCells(const Pondle::World& world)
        {
            auto* grid = const_cast<Pondle::World&>(world).getMaterialGrid();
            int count = 0;
            for (int y = 0; grid && y < grid->getRows(); ++y)
                for (int x = 0; x < grid->getColumns(); ++x)
                    count += grid->at(x, y).material == PondleConstants::MT_Dirt;
            return count;
        }

        int toDig = 40;
        mutable int startDirt = -1;
    };

    /// One entry of a touch script.
    struct ScriptedTouch
    {
        int frame;
        int id;
        char phase; ///< 'd' down, 'm' moved, 'u' up
        Vector2 position; ///< points
    };

    class GameplayPlayThroughTest : public GameplayScreenFixture
    {
    protected:
        void SetUp() override
        {
            GameplayScreenFixture::SetUp();
            registerContentFolder(PONDLE_CONTENT_DIR);
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDir.file("save.db")));
            ASSERT_TRUE(
                Kelvane::DatabaseManager::openDatabase(mDir.file("save.db"), Pondle::PondleGame::SAVE_DATABASE_KEY));
            GameSettings::currentLevelPackName = "LP_VARORE";
            GameSettings::currentLevelPackIndex = 0;
            GameSettings::currentLevelIndex = 1;
            GameSettings::currentStoryline = 1000;
            GameSettings::currentLevelName = "varore_02";
        }
        void TearDown() override
        {
            screen.reset();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            GameplayScreenFixture::TearDown();
        }

        TempDir mDir;
    };
}

using PondleTest::GameplayPlayThroughTest;

TEST_F(GameplayPlayThroughTest, AContentLevelIsPlayedToItsWinByATouchScriptAndItsProgressIsSaved)
{
    auto* rules = new PondleTest::DigToWinRules();
    screen.reset(new PondleTest::OpenGameScreen(rules));
    this->rules = rules;
    Kelvane::PropertyList properties;
    properties.setValueForKey("Level", Kelvane::Property("/Pondle/Levels/Pondle/varore_02.png"));
    screen->loadPropertyList(properties);
    screen->enter();
    ASSERT_TRUE(screen->finishedLoading());
    ASSERT_GT(PondleTest::DigToWinRules::dirtCells(*screen->getWorld()), 0);

    // Two strokes down through the dirt, one finger each, recorded by frame.
    std::vector<PondleTest::ScriptedTouch> script;
    int frameNumber = 90; // the level takes touches a second and a half in
    for (int stroke = 0; stroke < 2; ++stroke)
    {
        const float x = 120.0f + 80.0f * static_cast<float>(stroke);
        script.push_back({frameNumber, stroke + 1, 'd', Vector2(x, 150.0f)});
        for (int step = 1; step <= 30; ++step)
            script.push_back({frameNumber + step, stroke + 1, 'm', Vector2(x, 150.0f + 10.0f * static_cast<float>(step))});
        script.push_back({frameNumber + 31, stroke + 1, 'u', Vector2(x, 450.0f)});
        frameNumber += 40;
    }
    size_t next = 0;
    Vector2 last[3];
    int frames = 0;
    for (; frames < 60 * 20 && !screen->mGameEnded; ++frames)
    {
        for (; next < script.size() && script[next].frame == frames; ++next)
        {
            const PondleTest::ScriptedTouch& touch = script[next];
            if (touch.phase == 'd')
                screen->touchDown(touch.id, touch.position);
            else if (touch.phase == 'm')
                screen->touchMoved(touch.id, touch.position, last[touch.id]);
            else
                screen->touchUp(touch.id, touch.position);
            last[touch.id] = touch.position;
        }
        frame();
    }
    ASSERT_TRUE(screen->mGameEnded) << "the script did not win the level in " << frames << " frames";
    EXPECT_LT(frames, 60 * 5);

    const std::string row = PondleTest::queryText(
        mDir.file("save.db"), "SELECT Stars || '|' || (BestScore > 3000) || '|' || TimesFinished || '|' || TimesPlayed "
                              "FROM LevelInfo WHERE Filename = '/Pondle/Levels/Pondle/varore_02'");
    EXPECT_EQ("3|1|1|1", row);
    EXPECT_EQ(3, screen->getLastResults()["Stars"].asInt());
}
