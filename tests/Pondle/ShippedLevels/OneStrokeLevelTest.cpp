// The tenth level of the main storyline's first pack is the one the one-stroke achievement is decided on: its
// winning script is a single stroke, and played on the gameplay screen it wins every star and earns the
// achievement, read back from the save database.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <DatabaseBuilder.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

#include "LevelPlay.h"

using Pondle::GameSettings;

namespace
{
    const int FRAMES = 70 * 60;
    const char* const PERCENT = "SELECT PercentComplete FROM Achievements WHERE ID = 'ACH_CONFIDENCE'";

    class OneStrokeLevel : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// The level at the achievement's place: the main storyline's first level pack, its tenth level.
        static PondleTest::ShippedLevel achievementLevel()
        {
            const std::string firstPack = PondleTest::firstLevel().pack;
            for (const PondleTest::ShippedLevel& level : PondleTest::shippedLevels())
                if (level.storyline == PondleConstants::ST_Pondle && level.pack == firstPack &&
                    level.indexInPack == PondleConstants::SINGLECUT_ACHIEVEMENT_LEVEL_INDEX)
                    return level;
            return PondleTest::ShippedLevel();
        }

        /// The level's pack and place as the menus set them when they start it.
        static void takeLevelPlace(const PondleTest::ShippedLevel& level)
        {
            std::string album;
            int storyline = 0;
            bool unlocked = false;
            GameSettings::packAndLevelInfoFromLevelFilename(
                level.file, GameSettings::currentLevelPackName, GameSettings::currentLevelPackIndex, album,
                GameSettings::currentLevelName, GameSettings::currentLevelIndex, storyline,
                GameSettings::currentLevelIsBonus, GameSettings::currentLevelIsSecret, unlocked);
        }
    };
}

TEST_F(OneStrokeLevel, IsWonByOneStrokeThatEarnsTheAchievement)
{
    const PondleTest::ShippedLevel level = achievementLevel();
    ASSERT_FALSE(level.name.empty()) << "the first pack has no tenth level";
    const std::vector<PondleTest::ScriptedTouch> script = PondleTest::winningScript(level);
    std::set<int> fingers;
    for (const PondleTest::ScriptedTouch& touch : script)
        fingers.insert(touch.finger);
    EXPECT_EQ(1u, fingers.size()) << "strokes in " << level.name << "'s winning script";

    Kelvane::AchievementManager::getInstancePtr()->loadAchievements(PondleConstants::SaveDatabaseKey, "Achievements");
    ASSERT_EQ(0.0, std::stod(PondleTest::queryText(save(), PERCENT)));
    PondleTest::ScriptedLevelPlay play(script, 0);
    ASSERT_TRUE(play.start(level));
    takeLevelPlace(level);
    ASSERT_EQ(PondleConstants::SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX, GameSettings::currentLevelPackIndex);
    while (play.frames() < FRAMES && !play.screen().mGameEnded)
        play.frame();
    ASSERT_TRUE(play.screen().mGameEnded) << "the script did not end the level";
    Pondle::GameState* rules = play.screen().getWorld()->getGameState();
    EXPECT_TRUE(rules->isGameWon() && !rules->isGameOver());
    EXPECT_EQ(3, play.screen().mStars);
    EXPECT_EQ(100.0, std::stod(PondleTest::queryText(save(), PERCENT))) << "ACH_CONFIDENCE after " << level.name;
}
