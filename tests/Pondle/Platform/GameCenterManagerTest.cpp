// The game-centre manager over the local record: the cache, reports held until the player signs in and sent
// once, the reset, the alias, and a service that is missing.
#include <Pondle/Platform/Services/GameCenterManager.h>

#include <gtest/gtest.h>

#include <Pondle/Platform/Services/GameCentreRecord.h>

#include "TempDir.h"

namespace
{
    /// The record with sign-in refused, and every report counted.
    class CountingRecord : public Pondle::GameCentreRecord
    {
    public:
        explicit CountingRecord(const std::string& path) : GameCentreRecord(path) {}
        // A refused sign-in is silent: the base class is not called, so the player's state stays
        // what it was.
        void authenticateLocalPlayer() override
        {
            if (!refuseSignIn)
                GameCentreRecord::authenticateLocalPlayer();
        }
        bool reportAchievement(const std::string& identifier, float percent) override
        {
            // The count goes up before the record judges the report, so a report that the record
            // turns down is counted too.
            ++reports;
            return GameCentreRecord::reportAchievement(identifier, percent);
        }
        bool refuseSignIn = false;
        int reports = 0;
    };
}

TEST(GameCenterManagerTest, AReportBeforeSignInIsKeptAndSentOnceAfterItAndAResetLeavesZeroInTheRecord)
{
    PondleTest::TempDir dir;
    const std::string path = dir.file("gamecentre.json");
    CountingRecord record(path);
    Pondle::GameCenterManager manager(&record);

    Pondle::GameCentreAchievement* digger = manager.getAchievementForIdentifier("grp.tamsel.pondleway.DIGGER");
    ASSERT_NE(digger, nullptr);
    EXPECT_EQ(manager.getAchievementForIdentifier("grp.tamsel.pondleway.DIGGER"), digger) << "one cached object";
    // Both reports go to the same cached object before anyone has signed in. The manager therefore
    // has one pending percent, 60, and not a queue of 40 and 60, which is why a single report is
    // expected at sign-in.
    manager.reportAchievement(digger, 40.0f);
    manager.reportAchievement(digger, 60.0f);
    EXPECT_EQ(record.reports, 0) << "nobody signed in: nothing sent yet";
    EXPECT_DOUBLE_EQ(digger->percentComplete, 60.0) << "the second percent replaces the first";

    manager.authenticateLocalPlayer();
    EXPECT_TRUE(manager.IsPlayerAuthenticated());
    EXPECT_EQ(record.reports, 1) << "sent once, with the last percent";
    // A second record object reads the file afresh, which proves that the percent was written to
    // disk and is not merely in the memory of `record`.
    EXPECT_EQ(Pondle::GameCentreRecord(path).getPercent("grp.tamsel.pondleway.DIGGER"), 60.0f);
    manager.authenticateLocalPlayer();
    EXPECT_EQ(record.reports, 1) << "not sent again at the next sign-in";

    manager.reportAchievement(manager.getAchievementForIdentifier("grp.tamsel.pondleway.SOAKER"), 100.0f);
    EXPECT_EQ(record.reports, 2) << "signed in: sent at once";
    manager.resetAchievements();
    EXPECT_TRUE(manager.getAchievementsDictionary().empty());
    // The reset empties the manager's cache, but the file still lists both identifiers at zero.
    // Lower percents reported in the ordinary way do not replace higher ones, so these zeros show
    // that the reset bypasses that rule.
    const Pondle::GameCentreRecord reread(path);
    EXPECT_EQ(reread.getAchievements(), (std::map<std::string, float>{{"grp.tamsel.pondleway.DIGGER", 0.0f},
                                                                      {"grp.tamsel.pondleway.SOAKER", 0.0f}}));
}

TEST(GameCenterManagerTest, TheLoadKeepsLocalObjectsAndTheAliasNeedsASignedInPlayer)
{
    PondleTest::TempDir dir;
    const std::string path = dir.file("gamecentre.json");
    {
        // An earlier run leaves a at 30 and b at 50 in the file. It must sign in first, as the
        // record refuses reports otherwise.
        Pondle::GameCentreRecord earlier(path);
        earlier.authenticateLocalPlayer();
        earlier.reportAchievement("a", 30.0f);
        earlier.reportAchievement("b", 50.0f);
    }
    CountingRecord record(path);
    Pondle::GameCenterManager manager(&record);
    // This object exists before sign-in loads the record, so there are two values for "a": 5 here
    // and 30 in the file. For "b" there is just the file's 50.
    manager.getAchievementForIdentifier("a")->percentComplete = 5.0;
    manager.authenticateLocalPlayer();
    EXPECT_DOUBLE_EQ(manager.getAchievementForIdentifier("a")->percentComplete, 5.0) << "the local object wins";
    EXPECT_DOUBLE_EQ(manager.getAchievementForIdentifier("b")->percentComplete, 50.0) << "loaded from the record";
    EXPECT_EQ(manager.getPlayerAliasUTF8String(), Pondle::GameCentreRecord::LOCAL_PLAYER_ALIAS);

    // The sign-out is made on the record and not through the manager, so the manager can learn of
    // it only from the record.
    record.signOut();
    EXPECT_FALSE(manager.IsPlayerAuthenticated()) << "the sign-in change reached the manager";
    record.refuseSignIn = true;
    manager.authenticateLocalPlayer();
    EXPECT_FALSE(manager.IsPlayerAuthenticated());
    EXPECT_EQ(manager.getPlayerAliasUTF8String(), "") << "a failed sign-in hides the alias kept from before";
}

TEST(GameCenterManagerTest, WithoutTheServiceEveryOperationDoesNothing)
{
    Pondle::GameCenterManager manager(nullptr);
    EXPECT_EQ(manager.getAchievementForIdentifier("a"), nullptr);
    // Null is what the lookup above returned, so a caller that passes its result straight on must
    // also get through without a crash.
    manager.reportAchievement(nullptr, 50.0f);
    manager.authenticateLocalPlayer();
    manager.resetAchievements();
    EXPECT_FALSE(manager.IsPlayerAuthenticated());
    EXPECT_EQ(manager.getPlayerAliasUTF8String(), "");
}
