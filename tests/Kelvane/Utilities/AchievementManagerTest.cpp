/*
 * Checks the achievement manager against a small database that is built afresh for each test. A
 * report that changes a percentage is written to the table, sent to the game as a message, added
 * to the list for publishing and, on request, shown through the notification callback. The tests
 * therefore look in three places: the table through storedPercent, the messages through mGame and
 * the callback through NotificationLog. The manager is a single shared object, so SetUp reloads it
 * and clears its callback each time.
 */
#include <Kelvane/Utilities/AchievementManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include "DatabaseBuilder.h"
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include "TempDir.h"
#include "TestGame.h"
#include <Kelvane/Core/Logger.h>

using Kelvane::AchievementManager;
using Kelvane::DatabaseManager;

namespace
{
    // The database is opened under this number, and loading, querying and closing must all use the
    // same one.
    const int kKey = 1000;
    // An id written to break out of a pasted string literal: pasted, it would match every row.
    const std::string kQuoted = "b' OR '1'='1";

    // Copies each parameter block, so the tests can read it after the callback has returned.
    struct NotificationLog
    {
        std::vector<AchievementManager::AchievementNotificationParameters> shown;
        void notify(void* params)
        {
            shown.push_back(*static_cast<AchievementManager::AchievementNotificationParameters*>(params));
        }
    };
}

class AchievementManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps messages below FATAL out of the test output; TearDown sets the threshold back to
        // 0.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
        const std::string path = mDir.file("save.db");
        // The rows go in as zeta, alpha, quoted with sorting groups 1, 3 and 2, so the sorted
        // result differs from both insertion order and id order. The doubled quotes in the last id
        // are the SQL spelling of kQuoted.
        ASSERT_TRUE(PondleTest::makeDatabase(
            path, "CREATE TABLE Achievements (ID TEXT, Hidden INTEGER, PreEarnedDescription TEXT,"
                  " EarnedDescription TEXT, Image TEXT, Points INTEGER, PercentComplete REAL, SortingGroup INTEGER,"
                  " FacebookDescription TEXT);"
                  "INSERT INTO Achievements VALUES ('zeta', 0, 'pre z', 'earned z', 'trophy.png', 10, 0, 1, 'fb z');"
                  "INSERT INTO Achievements VALUES ('alpha', 1, 'pre a', 'earned a', 'a.png', 20, 25, 3, 'fb a');"
                  "INSERT INTO Achievements VALUES ('" +
                      std::string("b'' OR ''1''=''1") + "', 0, '', '', 'q.png', 5, 0, 2, '')"));
        ASSERT_TRUE(DatabaseManager::openDatabase(path, kKey));
        // Must be set before the load, which puts this folder in front of each image name.
        mManager->mImagePath = "/Pondle/Textures/Achievements/";
        mManager->mNotificationCallback = Kelvane::SharedPtr<Kelvane::Callback>();
        mManager->loadAchievements(kKey, "Achievements");
    }

    void TearDown() override
    {
        // The callback may point to a NotificationLog local to the test body, which is already
        // gone here, so the shared manager must not keep it.
        mManager->mNotificationCallback = Kelvane::SharedPtr<Kelvane::Callback>();
        DatabaseManager::closeDatabase(kKey);
        Kelvane::Logger::mMinimalSeverityToLog = 0;
    }

    // Reads the table itself, not the manager's copy. A missing row gives -100, which no test
    // stores, and the id is bound as a parameter so that its quotes do no harm.
    float storedPercent(const std::string& id)
    {
        Kelvane::DatabaseIterator rows(kKey, "PercentComplete", "Achievements", "ID = ?", {id});
        return rows.next() ? rows.getFloatAtIndex(0) : -100.0f;
    }

    // Lists the ids in the order in which they were sent, so a test can check order and number
    // together.
    std::vector<std::string> sentIds() const
    {
        std::vector<std::string> ids;
        for (const Kelvane::PropertyList& sent : mGame.mAchievementsSent)
            ids.push_back(sent["ach_identifier"].asString());
        return ids;
    }

    PondleTest::TempDir mDir;
    PondleTest::TestGame mGame; // the game base forwards message 0 to sendAchievementToServer
    AchievementManager* mManager = AchievementManager::getInstancePtr();
};

TEST_F(AchievementManagerTest, LoadsInSortingGroupOrderWithTheImageFolder)
{
    const std::vector<Kelvane::Achievement>& loaded = mManager->getAchievements();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].id, "zeta");
    EXPECT_EQ(loaded[1].id, kQuoted);
    EXPECT_EQ(loaded[2].id, "alpha");
    EXPECT_EQ(loaded[0].image, "/Pondle/Textures/Achievements/trophy.png");
    EXPECT_EQ(loaded[2].preEarnedDescription, "pre a");
    EXPECT_EQ(loaded[2].earnedDescription, "earned a");
    EXPECT_EQ(loaded[2].facebookDescription, "fb a");
    EXPECT_EQ(loaded[2].points, 20);
    EXPECT_TRUE(loaded[2].hidden);
    EXPECT_FALSE(loaded[0].hidden);
    EXPECT_EQ(loaded[2].percentComplete, 25.0f);

    mManager->loadAchievements(kKey, "Achievements");
    EXPECT_EQ(mManager->getAchievements().size(), 3u) << "a second load replaces the first";
    // A table that cannot be read leaves the list empty; the earlier achievements are not kept.
    mManager->loadAchievements(kKey, "NoSuchTable");
    EXPECT_TRUE(mManager->getAchievements().empty());
}

TEST_F(AchievementManagerTest, ProgressIsStoredReportedOnceAndListedForPublishing)
{
    // The result tells whether the stored value changed. The second argument is the screen id that
    // is passed on to the notification.
    EXPECT_TRUE(mManager->reportAchievement("zeta", -1, 50.0f, true));
    EXPECT_FALSE(mManager->reportAchievement("zeta", -1, 50.0f, true)) << "no change, nothing sent";
    EXPECT_FALSE(mManager->reportAchievement("unknown", -1, 50.0f, true));
    EXPECT_EQ(storedPercent("zeta"), 50.0f);
    // Three reports but one message: neither the repeated value nor the unknown id is sent.
    ASSERT_EQ(mGame.mAchievementsSent.size(), 1u);
    EXPECT_EQ(mGame.mAchievementsSent[0]["ach_identifier"].asString(), "zeta");
    EXPECT_EQ(mGame.mAchievementsSent[0]["ach_percent"].asFloat(), 50.0f);

    // Every change counts, a lowering included.
    EXPECT_TRUE(mManager->reportAchievement("zeta", -1, 100.0f, false));
    EXPECT_TRUE(mManager->reportAchievement("zeta", -1, 40.0f, false));
    EXPECT_EQ(storedPercent("zeta"), 40.0f);
    EXPECT_EQ(mGame.mAchievementsSent.size(), 3u);
    // The list takes one entry for each change, so zeta is in it three times.
    ASSERT_EQ(mManager->getAchievementsToPublish().size(), 3u);
    EXPECT_EQ(mManager->getAchievementsToPublish()[2]->id, "zeta");
    mManager->clearCompletedAchievementsToPublishToFacebook();
    EXPECT_TRUE(mManager->getAchievementsToPublish().empty());
}

TEST_F(AchievementManagerTest, AQuoteInAnIdTouchesOnlyItsOwnRow)
{
    EXPECT_TRUE(mManager->reportAchievement(kQuoted, -1, 75.0f, false));
    EXPECT_EQ(storedPercent(kQuoted), 75.0f);
    EXPECT_EQ(storedPercent("zeta"), 0.0f);
    // alpha still has the 25 it was created with; an update that matched each row would have set
    // it to 75.
    EXPECT_EQ(storedPercent("alpha"), 25.0f);
    EXPECT_EQ(sentIds(), std::vector<std::string>{kQuoted});
}

TEST_F(AchievementManagerTest, TheNotificationIsShownOnlyWhenAskedAndInstalled)
{
    NotificationLog log;
    EXPECT_TRUE(mManager->reportAchievement("zeta", 531, 10.0f, true)) << "no callback installed yet";
    mManager->mNotificationCallback = Kelvane::CreateMemberCallbackPtr(log, &NotificationLog::notify);
    EXPECT_TRUE(mManager->reportAchievement("zeta", 531, 20.0f, false));
    EXPECT_TRUE(mManager->reportAchievement("zeta", 531, 30.0f, true));
    // Of three successful reports, the first had no callback and the second did not ask for a
    // notification, so only the one at 30 percent is shown.
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].text, "ACHIEVEMENT_UNLOCKED_PREFIX*L* zeta*L*") << "no text table is loaded here";
    EXPECT_EQ(log.shown[0].displayTime, 3.0f);
    EXPECT_EQ(log.shown[0].screenID, 531);
    // Sending does not depend on the notification: all three changes went out.
    EXPECT_EQ(mGame.mAchievementsSent.size(), 3u);
}

TEST_F(AchievementManagerTest, ResetAndResendWalkInIdOrder)
{
    mManager->reportAchievement("zeta", -1, 100.0f, false);
    mGame.mAchievementsSent.clear();

    mManager->sendAchievementsToPlatform();
    // Only achievements with progress are sent again: alpha at 25 and zeta at 100, while the
    // quoted id at 0 is left out. Sorting groups would have put zeta first.
    EXPECT_EQ(sentIds(), (std::vector<std::string>{"alpha", "zeta"}));

    mGame.mAchievementsSent.clear();
    // Taken before the reset to show that the reset leaves the list for publishing as it was.
    const size_t listed = mManager->getAchievementsToPublish().size();
    mManager->resetAchievementProgress();
    EXPECT_TRUE(mGame.mAchievementsSent.empty()) << "a reset sends nothing";
    EXPECT_EQ(mManager->getAchievementsToPublish().size(), listed);
    EXPECT_EQ(storedPercent("zeta"), 0.0f);
    EXPECT_EQ(storedPercent("alpha"), 0.0f);
    mManager->sendAchievementsToPlatform();
    // With each percentage back at 0 there is nothing left to send.
    EXPECT_TRUE(mGame.mAchievementsSent.empty());
}

TEST_F(AchievementManagerTest, TheGameBaseConsumesOnlyTheAchievementMessage)
{
    // The category matches but the id does not, so the message is left for other receivers.
    Kelvane::Message other(Kelvane::MC_Game, 1011);
    EXPECT_FALSE(mGame.messageRx(other));
    Kelvane::Message_AchievementUnlocked unlocked("zeta", 12.5f);
    // The message is handed straight to the game, so this tests its forwarding without the manager
    // or the table.
    EXPECT_TRUE(mGame.messageRx(unlocked));
    ASSERT_EQ(mGame.mAchievementsSent.size(), 1u);
    EXPECT_EQ(mGame.mAchievementsSent[0]["ach_percent"].asFloat(), 12.5f);
}
