// The second storyline's achievement levels earn their achievements in a real play of their own winning scripts on
// the gameplay screen, read back from the save database: Sour Sky's acid burns every cloud of the level ("Acid
// Rain"), and Burnt Switch burns out one switch, which completes "Circuit Breaker" when it is the twentieth.
#include <gtest/gtest.h>

#include <string>

#include <Kelvane/IO/DatabaseManager.h>

#include "LevelAchievements.h"
#include "LevelPlay.h"

namespace
{
    const int SAVE_DATABASE = 1000;
    const char* const CIRCUIT_BREAKER = "ACH_CIRCUIT_BREAKER";

    class TarboAchievementLevels : public PondleTest::ShippedLevelFixture
    {
    protected:
        /// Sets the count the save keeps for `achievement`, as earlier plays would have left it.
        static void setProgress(const std::string& achievement, int progress)
        {
            ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(SAVE_DATABASE, "Achievements",
                                                              "Progress = " + std::to_string(progress), "ID = ?",
                                                              {Kelvane::DatabaseValue(achievement)}));
        }

        static int progress(const std::string& achievement)
        {
            return Kelvane::DatabaseManager::sumColAsInt(SAVE_DATABASE, "Progress", "Achievements", "ID = ?",
                                                         {Kelvane::DatabaseValue(achievement)});
        }
    };
}

TEST_F(TarboAchievementLevels, SourSkyRainsAcidOnEveryCloudForAcidRain)
{
    EXPECT_TRUE(PondleTest::earnsByItsScript("mire_10", "ACH_ACID_RAIN"));
}

// Eighteen switches broken before: the play breaks one, the nineteenth, which earns nothing yet.
TEST_F(TarboAchievementLevels, BurntSwitchCountsOneBrokenSwitch)
{
    setProgress(CIRCUIT_BREAKER, 18);
    EXPECT_FALSE(PondleTest::earnsByItsScript("mire_09", CIRCUIT_BREAKER));
    EXPECT_EQ(19, progress(CIRCUIT_BREAKER));
}

TEST_F(TarboAchievementLevels, BurntSwitchBreaksTheTwentiethSwitchForCircuitBreaker)
{
    setProgress(CIRCUIT_BREAKER, 19);
    EXPECT_TRUE(PondleTest::earnsByItsScript("mire_09", CIRCUIT_BREAKER));
    EXPECT_EQ(20, progress(CIRCUIT_BREAKER));
}
