// Every level the game ships played on the gameplay screen from its load to its end by the level's own recorded
// touch script, given to the screen's finger input frame by frame at the fixed step, and won by the level's own
// rules; the save database then holds the level's stars, best score and finish count. A script's stroke passes
// through every star seed's hollow, so each seed fills and the level earns a star for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <DatabaseBuilder.h>
#include <ContentSave.h>
#include <GLTestFixture.h>
#include <TempDir.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/GameWorldServices.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

using Kelvane::Vector2;
using Pondle::GameSettings;

namespace
{
    const int SAVE_DATABASE = 1000;
    const float FRAME = 1.0f / 60.0f;
    /// No shipped level needs longer than this to be won.
    const int MAX_FRAMES = 60 * 45;

    /// A level as the save database lists it.
    struct ShippedLevel
    {
        std::string name, file, pack;
        int packIndex, indexInPack, storyline;
    };

    /// One line of a touch script.
    struct ScriptedTouch
    {
        int frame;
        int finger;
        char phase;       ///< 'd' down, 'm' moved, 'u' up
        Vector2 fraction; ///< of the view
    };

    /// The storyline gameplay screen with the level's own world services and rules, played without the results
    /// screen over it, so a win writes its results at once.
    class PlayedScreen : public Pondle::Screen_Game_PondleStory
    {
    public:
        PlayedScreen() : Screen_Game_PondleStory(new Pondle::GameWorldServices()) { mResultsPortalWanted = false; }
    };

    std::vector<ShippedLevel> shippedLevels()
    {
        std::vector<ShippedLevel> levels;
        Kelvane::DatabaseIterator rows(SAVE_DATABASE,
                                       "SELECT l.Name, l.Filename, l.PackName, p.ID, p.Storyline FROM LevelInfo l "
                                       "JOIN LevelPackInfo p ON p.PackName = l.PackName ORDER BY l.rowid");
        std::map<std::string, int> positions;
        while (rows.next())
            levels.push_back({rows.getStringAtIndex(0), rows.getStringAtIndex(1), rows.getStringAtIndex(2),
                              rows.getIntAtIndex(3), positions[rows.getStringAtIndex(2)]++, rows.getIntAtIndex(4)});
        return levels;
    }

    std::vector<ScriptedTouch> readScript(const std::string& levelFile)
    {
        std::ifstream file(std::string(PONDLE_CONTENT_DIR) + levelFile + "_win.touches");
        std::vector<ScriptedTouch> script;
        std::string line;
        while (std::getline(file, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            ScriptedTouch touch{};
            fields >> touch.frame >> touch.finger >> touch.phase >> touch.fraction.x >> touch.fraction.y;
            if (fields)
                script.push_back(touch);
        }
        return script;
    }

    class ShippedLevelsPlayThroughTest : public PondleTest::GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::useGameContent();
            ASSERT_TRUE(PondleTest::openContentSaveDatabase(save()));
            GameSettings::musicOn = false;
            GameSettings::gamePaused = false;
            GameSettings::currentLevelIsBonus = false;
            GameSettings::currentLevelIsChallenge = false;
        }
        void TearDown() override
        {
            Kelvane::DatabaseManager::closeDatabase(SAVE_DATABASE);
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            Kelvane::Logger::mMinimalSeverityToLog = 0;
            GLTestFixture::TearDown();
        }

        std::string save() { return mDir.file("brisko.db"); }

        /// How a played level ended.
        struct Outcome
        {
            int frames = -1; ///< -1: it never ended
            bool won = false;
            int stars = 0;   ///< the stars the screen counted at the end
            int seeds = 0;   ///< the star seeds the level holds
        };

        /// Plays `level` by its script.
        Outcome play(const ShippedLevel& level)
        {
            Outcome outcome;
            GameSettings::currentLevelName = level.name;
            GameSettings::currentLevelPackName = level.pack;
            GameSettings::currentLevelPackIndex = level.packIndex;
            GameSettings::currentLevelIndex = level.indexInPack;
            GameSettings::currentStoryline = level.storyline;
            const std::vector<ScriptedTouch> script = readScript(level.file);
            EXPECT_FALSE(script.empty()) << "no touch script";
            PlayedScreen screen;
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Kelvane::Property(level.file + ".png"));
            screen.loadPropertyList(properties);
            screen.enter();
            if (!screen.finishedLoading())
                return outcome;
            // Counted at the start: a full seed fades out and leaves the world.
            outcome.seeds = static_cast<int>(screen.getWorld()->mStarSeeds.size());
            const Vector2 view = Kelvane::ScreenCoord::sScreenSize;
            Vector2 last[8];
            size_t next = 0;
            for (int frame = 0; frame < MAX_FRAMES; ++frame)
            {
                for (; next < script.size() && script[next].frame == frame; ++next)
                {
                    const ScriptedTouch& touch = script[next];
                    const Vector2 at(touch.fraction.x * view.x, touch.fraction.y * view.y);
                    if (touch.phase == 'd')
                        screen.touchDown(touch.finger, at);
                    else if (touch.phase == 'm')
                        screen.touchMoved(touch.finger, at, last[touch.finger % 8]);
                    else
                        screen.touchUp(touch.finger, at);
                    last[touch.finger % 8] = at;
                }
                screen.update(FRAME, true);
                if (screen.mGameEnded)
                {
                    Pondle::GameState* rules = screen.getWorld()->getGameState();
                    outcome.won = rules && rules->isGameWon() && !rules->isGameOver();
                    outcome.frames = frame;
                    outcome.stars = screen.mStars;
                    return outcome;
                }
            }
            return outcome;
        }

        PondleTest::TempDir mDir;
        Vector2 savedScreen;
    };
}

TEST_F(ShippedLevelsPlayThroughTest, EveryShippedLevelIsWonByItsTouchScriptAndItsProgressIsSaved)
{
    const std::vector<ShippedLevel> levels = shippedLevels();
    ASSERT_GE(levels.size(), 17u);
    for (const ShippedLevel& level : levels)
    {
        SCOPED_TRACE(level.file);
        const Outcome outcome = play(level);
        ASSERT_GE(outcome.frames, 0) << "the script did not end the level";
        EXPECT_TRUE(outcome.won) << "ended after " << outcome.frames << " frames, but lost";
        EXPECT_GT(outcome.seeds, 0);
        EXPECT_EQ(outcome.stars, outcome.seeds) << "a star for each seed the script waters";
        const std::string row = PondleTest::queryText(
            save(), "SELECT Stars || '|' || (BestScore > 0) || '|' || TimesFinished FROM LevelInfo WHERE Filename = '" +
                        level.file + "'");
        EXPECT_EQ(std::to_string(outcome.stars) + "|1|1", row) << "stars, a best score and one finish";
    }
}
