// The local game-centre record: sign-in, reports kept across restarts, and record files that are not ours.
#include <Pondle/Platform/Services/GameCentreRecord.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "TempDir.h"

using Pondle::GameCentreRecord;

TEST(GameCentreRecordTest, ReportsNeedASignedInPlayerKeepTheHighestPercentAndSurviveARestart)
{
    PondleTest::TempDir dir;
    const std::string path = dir.file("gamecentre.json");
    {
        GameCentreRecord record(path);
        EXPECT_FALSE(record.reportAchievement("a", 50.0f)) << "nobody signed in";
        record.authenticateLocalPlayer();
        EXPECT_TRUE(record.reportAchievement("a", 50.0f));
        // A lower percent is accepted, with true as the result, but does not lower what is stored:
        // 50 stays 50.
        EXPECT_TRUE(record.reportAchievement("a", 20.0f));
        EXPECT_TRUE(record.reportAchievement("b", 100.0f));
        // The limits themselves are valid at the top, as 100 is accepted above. NaN needs its own
        // case because it compares false with everything, so a test for "below 0 or above 100"
        // would let it pass.
        const float bad[] = {-1.0f, 100.5f, std::numeric_limits<float>::quiet_NaN()};
        for (float percent : bad)
            EXPECT_FALSE(record.reportAchievement("c", percent)) << percent;
        EXPECT_EQ(record.getPercent("a"), 50.0f);
    }
    GameCentreRecord reread(path);
    EXPECT_FALSE(reread.isPlayerAuthenticated()) << "each run signs in again";
    EXPECT_EQ(reread.getAchievements(), (std::map<std::string, float>{{"a", 50.0f}, {"b", 100.0f}}));
    // An identifier without an entry gives -1, which cannot be mistaken for a real percent; the
    // refused reports left no trace of "c".
    EXPECT_EQ(reread.getPercent("c"), -1.0f);
}

TEST(GameCentreRecordTest, AFileThatIsNotARecordIsLoggedAndStartsEmptyThenIsReplaced)
{
    // The large case is two MiB of spaces and then {}, which is valid JSON, so its size alone must
    // get it refused. In the last case the file is accepted but "x" is no number and 1e9 is out of
    // range, which leaves one entry, c.
    const struct
    {
        const char* name;
        std::string bytes;
        std::size_t kept;
    } cases[] = {
        {"not JSON", "{\"achievements\": {\"a\": 5", 0},
        {"an array", "[1, 2, 3]", 0},
        {"achievements not an object", "{\"achievements\": 3}", 0},
        {"too large", std::string(2 << 20, ' ') + "{}", 0},
        {"bad percents dropped", "{\"achievements\": {\"a\": \"x\", \"b\": 1e9, \"c\": 40}}", 1},
    };
    for (const auto& c : cases)
    {
        PondleTest::TempDir dir;
        const std::string path = dir.write("gamecentre.json", c.bytes);
        // The start value 99 matches no expected count, so a load that never ran cannot pass as an
        // empty record.
        std::size_t loaded = 99;
        const std::string log = PondleTest::loggedDuring([&] { loaded = GameCentreRecord(path).getAchievements().size(); });
        EXPECT_EQ(loaded, c.kept) << c.name;
        EXPECT_NE(log.find("gamecentre.json"), std::string::npos) << c.name << ": " << log;

        // The bad file is still on disk here; the report must replace it with one that a further
        // record can read.
        GameCentreRecord record(path);
        record.authenticateLocalPlayer();
        EXPECT_TRUE(record.reportAchievement("new", 10.0f)) << c.name;
        EXPECT_EQ(GameCentreRecord(path).getPercent("new"), 10.0f) << c.name;
    }
}
