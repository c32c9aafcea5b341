/*
 * Exercises the cloud store that keeps its texts in a folder, first through two connections in one
 * process, then through the environment variable that selects the folder, and finally with two
 * forked processes. In the last case each child runs a full CloudSync on its own save database and
 * shares nothing but the folder. Marker files order the run: the parent writes "go" to release
 * both children, and each child writes "<name>.uploaded" once its upload is done. The children
 * report through their exit codes, and the parent then reads the store itself.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Utilities/Message.h>

#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/FolderCloudStore.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PlayerDataSerializer.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>

#include "SaveDataFixture.h"
#include "TempDir.h"

namespace
{
    using Pondle::CloudKeyValueStore;
    using Pondle::FolderCloudStore;

    bool exists(const std::string& path)
    {
        return std::ifstream(path).good();
    }

    // Polls every 5 ms on the steady clock, so a change of the system time cannot stretch or cut
    // the wait. The file is looked for before the clock, so one that already exists is found even
    // with a wait of zero.
    bool waitFor(const std::string& path, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!exists(path))
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Returns -1 when the level has no row, which keeps a missing level apart from one with 0
    // stars.
    int starsOf(const std::string& level)
    {
        Kelvane::DatabaseIterator row(PondleConstants::SaveDatabaseKey, "Stars", "LevelInfo", "Name = ?",
                                      {Kelvane::DatabaseValue(level)});
        return row.next() ? row.getIntAtIndex(0) : -1;
    }

    // The name also forms the file names: "first" uses first.db and first.uploaded, so it must
    // differ between devices.
    struct Device
    {
        std::string name;
        std::string level;
        int stars;
    };

    /// One device in its own process: loads, earns its stars, uploads, follows the other device's notices, and
    /// fetches once more after the other device's upload. The exit code says whether it ends with both devices'
    /// stars.
    int runDevice(const PondleTest::TempDir& dir, const Device& self, const Device& other)
    {
        const std::string db = dir.file(self.name + ".db");
        // The codes 10, 11 and 12 tell which step of the setup failed: the database, the store or
        // the wait for "go". Code 1 means the run finished but progress is missing.
        if (!Pondle::SaveDatabaseBuilder::buildFromFolder(PondleTest::saveSqlFolder(), db) ||
            !Kelvane::DatabaseManager::openDatabase(db, PondleConstants::SaveDatabaseKey))
            return 10;
        Pondle::GameSettings::setCloudSyncSetting(true);
        std::unique_ptr<FolderCloudStore> store = FolderCloudStore::open(dir.file("cloud"));
        if (!store)
            return 11;
        Pondle::CloudSync sync(store.get());
        sync.initiCloudAvailability();
        if (!waitFor(dir.file("go"), 10.0))
            return 12;
        // The load happens before the local stars are written, so the UPDATE below counts as news
        // and is uploaded.
        sync.handleMessage(Kelvane::Message(Kelvane::MC_Game, 1035));

        Kelvane::DatabaseManager::queryDatabase(PondleConstants::SaveDatabaseKey,
                                                "UPDATE LevelInfo SET Stars = ?, TimesFinished = 1 WHERE Name = ?",
                                                {Kelvane::DatabaseValue(self.stars), Kelvane::DatabaseValue(self.level)});
        sync.updateLocalPlayerDataAndSendToCloud();
        // Written after the upload returns, so the other process can take this file as proof that
        // the stars are in the folder.
        std::ofstream(dir.file(self.name + ".uploaded")) << "1";

        bool noticed = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Goes on until the other device's stars have arrived and its upload marker exists, or 10
        // seconds have passed. Waiting for the marker as well keeps this process from leaving
        // while the other is still uploading.
        while (std::chrono::steady_clock::now() < end && (starsOf(other.level) != other.stars || !exists(dir.file(other.name + ".uploaded"))))
        {
            const int before = starsOf(other.level);
            sync.update();
            noticed = noticed || starsOf(other.level) != before;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sync.getRemotePlayerData();
        const bool both = starsOf(self.level) == self.stars && starsOf(other.level) == other.stars;
        Kelvane::DatabaseManager::closeDatabase(PondleConstants::SaveDatabaseKey);
        return both ? 0 : 1;
    }
}

TEST(FolderCloudStoreTest, StoresTextsAndMovesItsRevisionAndTellsOtherConnections)
{
    PondleTest::TempDir dir;
    std::unique_ptr<FolderCloudStore> first = FolderCloudStore::open(dir.file("cloud"));
    std::unique_ptr<FolderCloudStore> second = FolderCloudStore::open(dir.file("cloud"));
    ASSERT_TRUE(first && second);
    int notices = 0;
    second->setChangeCallback([&notices] { ++notices; });
    // Set on the writing connection so that the test fails if the store ever reports its own
    // change back.
    first->setChangeCallback([] { ADD_FAILURE() << "a device is not told of its own writes"; });

    std::string value = "unchanged";
    // A missing key returns false and leaves the caller's string as it was.
    EXPECT_FALSE(first->getString("LevelInfo", value));
    EXPECT_EQ("unchanged", value);
    const long long start = first->getRevision();
    // Empty text is a stored value: the other connection then gets true and "", and the revision
    // has moved by one.
    first->setString("LevelInfo", "");
    EXPECT_TRUE(second->getString("LevelInfo", value));
    EXPECT_EQ("", value);
    EXPECT_EQ(start + 1, second->getRevision());

    // The second pump finds nothing new, so one change gives one notice however often it is
    // pumped.
    second->pumpNotifications();
    second->pumpNotifications();
    first->pumpNotifications();
    EXPECT_EQ(1, notices);

    // The setString above moved the revision to start + 1, so a write tied to start is refused and
    // "stale" is never stored. The next write names the current revision and goes through with
    // both keys.
    EXPECT_FALSE(first->setStringsIfRevision({{"LevelInfo", "stale"}}, start));
    EXPECT_TRUE(first->setStringsIfRevision({{"LevelInfo", "it's:1,U,0,0,,0,w;"}, {"ChallengeInfo", "1:C;"}}, start + 1));
    EXPECT_TRUE(second->getString("LevelInfo", value));
    EXPECT_EQ("it's:1,U,0,0,,0,w;", value);
    second->pumpNotifications();
    // The refused write and the two keys stored together add a single notice, from 1 to 2.
    EXPECT_EQ(2, notices);
}

TEST(FolderCloudStoreTest, TheEnvironmentChoosesTheFolderAndNoVariableMeansNoStore)
{
    PondleTest::TempDir dir;
    const char* previous = std::getenv(CloudKeyValueStore::kFolderVariable);
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv and
    // unsetenv calls below.
    const std::string saved = previous ? previous : "";

    unsetenv(CloudKeyValueStore::kFolderVariable);
    EXPECT_EQ(nullptr, CloudKeyValueStore::createFromEnvironment());
    // An empty value counts the same as no variable: no store is made.
    setenv(CloudKeyValueStore::kFolderVariable, "", 1);
    EXPECT_EQ(nullptr, CloudKeyValueStore::createFromEnvironment());
    setenv(CloudKeyValueStore::kFolderVariable, dir.file("play").c_str(), 1);
    std::unique_ptr<CloudKeyValueStore> store = CloudKeyValueStore::createFromEnvironment();
    ASSERT_NE(nullptr, store);
    store->setString("testKey", "testValue");
    EXPECT_TRUE(exists(dir.file(std::string("play/") + FolderCloudStore::kFileName)));

    // Restores the variable for later tests, and removes it if it was not set before, so that
    // unset does not turn into empty.
    if (previous)
        setenv(CloudKeyValueStore::kFolderVariable, saved.c_str(), 1);
    else
        unsetenv(CloudKeyValueStore::kFolderVariable);
}

TEST(FolderCloudStoreTest, TwoProcessesOnOneFolderConvergeOnTheUnionOfTheirProgress)
{
    PondleTest::TempDir dir;
    const Device devices[2] = {{"first", "varore_01", 3}, {"second", "growing_02", 2}};
    pid_t children[2];
    for (int i = 0; i < 2; ++i)
    {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        // Leaves through _exit so that the child neither goes on with the remaining tests nor runs
        // the destructors and exit handlers it copied from the parent. The index 1 - i names the
        // other device.
        if (children[i] == 0)
            _exit(runDevice(dir, devices[i], devices[1 - i]));
    }
    // Both start at once, so their uploads may cross.
    std::ofstream(dir.file("go")) << "1";
    for (int i = 0; i < 2; ++i)
    {
        int status = 0;
        ASSERT_EQ(children[i], waitpid(children[i], &status, 0));
        // Separates a child that crashed from one that returned a code; WEXITSTATUS means
        // something just for a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status)) << devices[i].name << " lacks some progress";
    }

    // Opened after both children have ended, so neither inherits this connection and the text read
    // is the final one.
    std::unique_ptr<FolderCloudStore> store = FolderCloudStore::open(dir.file("cloud"));
    ASSERT_TRUE(store);
    std::string levels;
    ASSERT_TRUE(store->getString("LevelInfo", levels));
    EXPECT_NE(std::string::npos, levels.find("varore_01:3,U,1,"));
    EXPECT_NE(std::string::npos, levels.find("growing_02:2,"));
}
