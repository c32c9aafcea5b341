#pragma once

// Achievements earned by playing shipped levels: the game's achievement manager reads and writes the save database
// of the shipped-level fixture, so that a case can play a level and read an achievement back from the save.
//
//     EXPECT_TRUE(PondleTest::earnsByItsScript("varore_10", "ACH_CONFIDENCE"));

#include <string>

#include <gtest/gtest.h>

namespace PondleTest
{
    /// The achievements of the open save database, loaded as the boot loads them.
    void loadSaveAchievements();
    /// Empties the achievement manager, which would otherwise write to a save database closed after the test.
    void forgetAchievements();

    /// The percentage the save database holds for `achievement`; -1 when it has no such row.
    float savedAchievementPercent(const std::string& achievement);

    /// Plays the shipped level `levelName` by its winning script, on the fixture's save database, and succeeds
    /// when the save holds `achievement` as earned afterwards and did not before. Needs a ShippedLevelFixture.
    ::testing::AssertionResult earnsByItsScript(const std::string& levelName, const std::string& achievement);
}
