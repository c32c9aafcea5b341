// The record of downloaded scripts that ran cleanly: a script counts as verified only while its file is
// byte for byte what was recorded, under the path it was recorded by, and only with a user store.
#include <Pondle/Core/VerifiedScripts.h>

#include <gtest/gtest.h>

#include <Pondle/Core/GameSettings.h>

#include "LogCapture.h"
#include "TempDir.h"

using Pondle::GameSettings;
using Pondle::VerifiedScripts;

namespace PondleTest
{
    class VerifiedScriptsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { GameSettings::UserStoreBasePath = mStore.path(); }
        void TearDown() override { GameSettings::UserStoreBasePath.clear(); }

        TempDir mStore;
        TempDir mDownloads;
    };

    TEST_F(VerifiedScriptsTest, AScriptStaysVerifiedWhileItsBytesDoNotChange)
    {
        const std::string a = mDownloads.write("Data/a.sql", "UPDATE LevelInfo SET Stars = 1;");
        const std::string b = mDownloads.write("Data/b.sql", "UPDATE LevelInfo SET Stars = 2;");
        EXPECT_FALSE(VerifiedScripts::isVerified(a));
        ASSERT_TRUE(VerifiedScripts::record(a));
        ASSERT_TRUE(VerifiedScripts::record(b));
        EXPECT_TRUE(VerifiedScripts::isVerified(a));
        EXPECT_TRUE(VerifiedScripts::isVerified(mDownloads.path() + "/Data//./a.sql")) << "another spelling";
        mDownloads.write("Data/b.sql", "UPDATE LevelInfo SET Stars = 3;");
        EXPECT_FALSE(VerifiedScripts::isVerified(b));
        EXPECT_TRUE(VerifiedScripts::isVerified(a)) << "one script's change leaves the others";
        ASSERT_TRUE(VerifiedScripts::record(b));
        EXPECT_TRUE(VerifiedScripts::isVerified(b)) << "recorded again after a clean run";
        EXPECT_FALSE(VerifiedScripts::record(mDownloads.file("Data/missing.sql")));
    }

    // A damaged or oversized record trusts nothing it cannot read; without a user store nothing is recorded.
    TEST_F(VerifiedScriptsTest, ABadRecordOrNoStoreVerifiesNothing)
    {
        const std::string a = mDownloads.write("a.sql", "UPDATE LevelInfo SET Stars = 1;");
        mStore.write("verified_scripts.txt", "not a digest " + a + "\nzz\n\n" + std::string(70, 'a') + " " + a + "\n");
        EXPECT_FALSE(VerifiedScripts::isVerified(a));
        mStore.write("verified_scripts.txt", std::string(300 * 1024, 'x'));
        EXPECT_FALSE(loggedDuring([&] { EXPECT_FALSE(VerifiedScripts::isVerified(a)); }).empty());
        ASSERT_TRUE(VerifiedScripts::record(a));
        EXPECT_TRUE(VerifiedScripts::isVerified(a));

        GameSettings::UserStoreBasePath.clear();
        EXPECT_EQ(VerifiedScripts::recordPath(), "");
        EXPECT_FALSE(VerifiedScripts::record(a));
        EXPECT_FALSE(VerifiedScripts::isVerified(a));
    }
}
