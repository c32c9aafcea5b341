/*
 * Runs a CloudSync against an in-memory cloud that two stores share: one belongs to the sync, the
 * other writes raw record text the way a second device would. A test changes the save tables with
 * SQL or the cloud with otherDeviceHas, triggers the sync through a method or a message, then
 * compares both sides through stars and cloud. A merge needs the cloud setting on and message 1035
 * received, so a test that expects one arranges both. The hub and the question appear as real
 * screens, made by a loader that is registered once per process.
 */
#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>

#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/InMemoryCloudStore.h>
#include <Pondle/Core/PlayerDataSerializer.h>

#include "LogCapture.h"
#include "SaveDataFixture.h"

namespace
{
    using Pondle::CloudSync;
    using Pondle::GameSettings;
    using Pondle::InMemoryCloudBacking;
    using Pondle::InMemoryCloudStore;
    using Pondle::PlayerDataSerializer;

    const unsigned kHubScreen = 526;
    const unsigned kDialogueScreen = 509;

    // Serves as both the hub and the dialogue. The screen manager creates the instances, so a test
    // holds no pointer to them and reads what a screen was given through the static
    // lastProperties.
    class CloudTestScreen : public Kelvane::GameScreen
    {
    public:
        explicit CloudTestScreen(unsigned id) : GameScreen(id) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        void loadPropertyList(const Kelvane::PropertyList& properties) override { lastProperties() = properties; }
        // One list is shared by every instance and survives from test to test; each
        // loadPropertyList call overwrites it, so it must be read before another screen is loaded.
        static Kelvane::PropertyList& lastProperties()
        {
            static Kelvane::PropertyList properties;
            return properties;
        }
    };

    struct CloudScreenLoader
    {
        // Counts over the life of the process because the loader is static, so a test compares
        // against a value it read beforehand rather than against zero.
        int dialoguesMade = 0;
        void load(void* parameters)
        {
            auto* record = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            // For other screen ids the record is left exactly as it came in.
            if (record->name != kHubScreen && record->name != kDialogueScreen)
                return;
            dialoguesMade += record->name == kDialogueScreen ? 1 : 0;
            record->screen = new CloudTestScreen(record->name);
        }
    };

    // The loader is static so that the callback held by the screen manager never points at a
    // destroyed object, and the flag keeps repeated showHub calls from registering it twice, which
    // could count a dialogue twice.
    CloudScreenLoader& screenLoader()
    {
        static CloudScreenLoader loader;
        static bool registered = false;
        if (!registered)
        {
            Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateMemberCallbackPtr(loader, &CloudScreenLoader::load), 10);
            registered = true;
        }
        return loader;
    }

    class CloudMessageRecorder : public Kelvane::MessageReceiver
    {
    public:
        CloudMessageRecorder() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            if (message.mID == 1099)
                availability.push_back(message.mProperties.getValueForKey("iCloudAvailable")->asBool());
            return false;
        }
        // One entry per message 1099, in the order of arrival, so a test can check both the values
        // and how many answers were sent.
        std::vector<bool> availability;
    };

    // Builds the answer to a dialogue: id says which answer it is (1013 turns the setting on, 1014
    // turns it off), and dialogue goes in under "ID" so that the sync can tell its own question
    // from others.
    Kelvane::Message dialogueAnswer(int id, int dialogue)
    {
        Kelvane::Message message(Kelvane::MC_Game, id);
        message.setValueForKey("ID", Kelvane::Property(dialogue));
        return message;
    }
}

/// This device (the save database and the records of this process) and another device that writes raw texts.
class CloudSyncTest : public PondleTest::SaveDataFixture
{
protected:
    void SetUp() override
    {
        SaveDataFixture::SetUp();
        // The records outlive a test, so they are emptied before the database opens; otherwise
        // progress left by an earlier test would look like known data.
        PlayerDataSerializer::resetAll();
        openShippedDatabase();
        mBacking = std::make_shared<InMemoryCloudBacking>();
        mThisDevice.reset(new InMemoryCloudStore(mBacking));
        mOtherDevice.reset(new InMemoryCloudStore(mBacking));
        // The sync gets a raw pointer, so mThisDevice has to be created before it and destroyed
        // after it.
        mSync.reset(new CloudSync(mThisDevice.get()));
        mSync->initiCloudAvailability();
    }
    void TearDown() override
    {
        // The sync goes first, while the store it points to still exists.
        mSync.reset();
        // The screen manager is static as well: without the pop, commit and update, a hub shown by
        // one test would still be up in the next.
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::commitScreenChanges();
        Kelvane::ScreenManager::update(0.0f);
        PlayerDataSerializer::resetAll();
        SaveDataFixture::TearDown();
    }

    void gameLoaded() { mSync->handleMessage(Kelvane::Message(Kelvane::MC_Game, 1035)); }
    void setCloudSync(bool on) { GameSettings::setCloudSyncSetting(on); }
    // Replaces the whole LevelInfo text through the second store, so this device sees it as a
    // foreign change. In each record the number after the colon is the star count.
    void otherDeviceHas(const std::string& levels)
    {
        mOtherDevice->setString("LevelInfo", levels);
    }
    // Keeps a key that was never written ("<absent>") apart from one that holds empty text, which
    // is what clearing leaves behind.
    std::string cloud(const std::string& key)
    {
        std::string value = "<absent>";
        // The count check comes first because operator[] on the map would insert a missing key and
        // make the cloud look written.
        mBacking->values.count(key) ? value = mBacking->values[key] : value;
        return value;
    }
    std::string stars(const std::string& level)
    {
        return query("SELECT Stars FROM LevelInfo WHERE Name = '" + level + "'");
    }
    // The push is just a request; the commit and the update carry it out. The loader has to be
    // registered by then, or no hub would be made.
    void showHub()
    {
        screenLoader();
        Kelvane::ScreenManager::pushScreen(kHubScreen);
        Kelvane::ScreenManager::commitScreenChanges();
        Kelvane::ScreenManager::update(0.0f);
    }

    std::shared_ptr<InMemoryCloudBacking> mBacking;
    std::unique_ptr<InMemoryCloudStore> mThisDevice;
    std::unique_ptr<InMemoryCloudStore> mOtherDevice;
    std::unique_ptr<CloudSync> mSync;
};

TEST_F(CloudSyncTest, TheQuestionIsAskedOnceWithTheHubUpAndAcceptingMerges)
{
    CloudScreenLoader& loader = screenLoader();
    const int dialoguesBefore = loader.dialoguesMade;
    otherDeviceHas("growing_01:3,U,1,3000,,0,w;");
    gameLoaded();
    EXPECT_FALSE(GameSettings::hasPromptedForCloudSync()) << "no question while the hub is not up";

    showHub();
    // With the hub up, this fetch records the prompt at once, and the update that follows lets the
    // manager build the dialogue before it is counted.
    mSync->getRemotePlayerData();
    EXPECT_TRUE(GameSettings::hasPromptedForCloudSync()) << "recorded before the answer";
    Kelvane::ScreenManager::update(0.0f);
    EXPECT_EQ(dialoguesBefore + 1, loader.dialoguesMade);
    const Kelvane::PropertyList& shown = CloudTestScreen::lastProperties();
    EXPECT_EQ(2, shown.getValueForKey("DialogueType")->asInt());
    EXPECT_EQ(CloudSync::kCloudSyncDialogueID, shown.getValueForKey("ID")->asInt());
    EXPECT_EQ("0", stars("growing_01")) << "nothing merged while the setting is off";

    // The question is still unanswered here, yet the recorded prompt alone is enough to stop a
    // second dialogue.
    mSync->getRemotePlayerData();
    Kelvane::ScreenManager::update(0.0f);
    EXPECT_EQ(dialoguesBefore + 1, loader.dialoguesMade) << "asked once only";

    EXPECT_FALSE(mSync->handleMessage(dialogueAnswer(1013, 4))) << "another dialogue's answer is not ours";
    // Accepting also merges: growing_01 goes from 0 to 3 stars without another fetch being called
    // for.
    EXPECT_TRUE(mSync->handleMessage(dialogueAnswer(1013, CloudSync::kCloudSyncDialogueID)));
    EXPECT_TRUE(GameSettings::getCloudSyncSetting());
    EXPECT_EQ("3", stars("growing_01"));

    EXPECT_TRUE(mSync->handleMessage(dialogueAnswer(1014, CloudSync::kCloudSyncDialogueID)));
    EXPECT_FALSE(GameSettings::getCloudSyncSetting());
}

TEST_F(CloudSyncTest, WithTheSettingOffNothingIsMergedOrUploaded)
{
    // With the prompt already recorded, the setting is the one thing under test.
    GameSettings::setPromptedForCloudSync(true);
    otherDeviceHas("growing_01:3,U,1,3000,,0,w;");
    gameLoaded();
    exec("UPDATE LevelInfo SET Stars = 2 WHERE Name = 'varore_01'");
    mSync->updateLocalPlayerDataAndSendToCloud();
    mSync->sendPlayerDataToCloud();
    EXPECT_EQ("0", stars("growing_01"));
    EXPECT_EQ("growing_01:3,U,1,3000,,0,w;", cloud("LevelInfo"));
    EXPECT_EQ("<absent>", cloud("LevelPackInfo"));
}

TEST_F(CloudSyncTest, UploadsOnlyWhenTheLocalTablesHoldNews)
{
    setCloudSync(true);
    gameLoaded();
    EXPECT_EQ("<absent>", cloud("LevelInfo")) << "an empty store is not written at load";
    mSync->updateLocalPlayerDataAndSendToCloud();
    EXPECT_EQ("<absent>", cloud("LevelInfo")) << "the records already held the tables";

    // Writing by SQL makes the tables differ from the records, which is what triggers an upload. A
    // change to one level writes all five keys.
    exec("UPDATE LevelInfo SET Stars = 3, TimesFinished = 1 WHERE Name = 'varore_01'");
    mSync->updateLocalPlayerDataAndSendToCloud();
    EXPECT_NE(std::string::npos, cloud("LevelInfo").find("varore_01:3,U,1,"));
    for (const char* key : {"LevelPackInfo", "CollectibleInfo", "AchievementInfo", "ChallengeInfo"})
        EXPECT_NE("<absent>", cloud(key)) << key;

    // Progress from the other device reaches the tables without an upload of its own.
    const long long revision = mBacking->revision;
    // This write raises the revision by one. If merging growing_02 triggered an upload in return,
    // the revision would end higher than revision + 1.
    otherDeviceHas(cloud("LevelInfo") + "growing_02:2,U,1,2100,,0,w;");
    mThisDevice->pumpNotifications();
    EXPECT_EQ("2", stars("growing_02"));
    EXPECT_EQ(revision + 1, mBacking->revision);
}

TEST_F(CloudSyncTest, AnUploadRacingAnotherDeviceLosesNeithersProgress)
{
    setCloudSync(true);
    gameLoaded();
    exec("UPDATE LevelInfo SET Stars = 3 WHERE Name = 'varore_01'");
    // The other device uploads between this device's fetch and its write.
    mThisDevice->beforeNextConditionalWrite([this] { otherDeviceHas("mire_02:2,U,1,2000,,0,w;"); });
    // The hook moves the revision just before the write, so a write tied to the fetched revision
    // is refused. Finding both levels in the cloud and mire_02 in the table means the foreign text
    // was merged and the upload repeated within this one call.
    mSync->updateLocalPlayerDataAndSendToCloud();

    const std::string levels = cloud("LevelInfo");
    EXPECT_NE(std::string::npos, levels.find("varore_01:3,")) << levels;
    EXPECT_NE(std::string::npos, levels.find("mire_02:2,")) << levels;
    EXPECT_EQ("2", stars("mire_02"));
}

TEST_F(CloudSyncTest, ChangeNoticesWaitForTheGameToLoad)
{
    setCloudSync(true);
    otherDeviceHas("growing_01:1,U,1,900,,0,w;");
    // The setting is on and a change is waiting, but without message 1035 the update leaves the
    // table alone. Loading then picks the text up by itself.
    mSync->update();
    EXPECT_EQ("0", stars("growing_01"));

    gameLoaded();
    EXPECT_EQ("1", stars("growing_01"));
    otherDeviceHas("growing_01:2,U,2,1900,,0,w;");
    mSync->update();
    EXPECT_EQ("2", stars("growing_01"));

    // After this the cloud offers 3 stars, but updates no longer bring them in, so the table stays
    // at 2.
    mSync->unregisteriCloudNotifications();
    otherDeviceHas("growing_01:3,U,3,2900,,0,w;");
    mSync->update();
    EXPECT_EQ("2", stars("growing_01"));
}

TEST_F(CloudSyncTest, ClearingEmptiesTheStoreAndTheNextUploadSendsEverythingAgain)
{
    setCloudSync(true);
    gameLoaded();
    exec("UPDATE LevelInfo SET Stars = 1 WHERE Name = 'varore_01'");
    mSync->updateLocalPlayerDataAndSendToCloud();
    // The sync acts on the clear message but returns false, unlike for the answers to its own
    // dialogue.
    EXPECT_FALSE(mSync->handleMessage(Kelvane::Message(Kelvane::MC_Game, 1123)));
    for (const char* key : {"LevelInfo", "LevelPackInfo", "CollectibleInfo", "AchievementInfo", "ChallengeInfo"})
        EXPECT_EQ("", cloud(key)) << key;

    // No local row has changed since the last upload, so this one goes out because clearing also
    // discarded what the tables are compared with. The unplayed mire_03 shows that the full table
    // is sent.
    mSync->updateLocalPlayerDataAndSendToCloud();
    EXPECT_NE(std::string::npos, cloud("LevelInfo").find("varore_01:1,"));
    EXPECT_NE(std::string::npos, cloud("LevelInfo").find("mire_03:0,"));
}

TEST_F(CloudSyncTest, MalformedCloudTextIsIgnoredWithALogLine)
{
    setCloudSync(true);
    gameLoaded();
    // Four broken pieces: a name without values, values without a name, bare colons, and a record
    // whose third value is no number. The last one starts with a readable 3, yet the stars stay 0,
    // so a record is taken whole or not at all.
    otherDeviceHas("growing_01;3,U;::;growing_01:3,U,x,1;");
    std::string log = PondleTest::loggedDuring([this] { mSync->getRemotePlayerData(); });
    EXPECT_EQ("0", stars("growing_01"));
    EXPECT_NE(std::string::npos, log.find("malformed level records")) << log;
}

TEST_F(CloudSyncTest, AvailabilityIsAnsweredAndADeviceWithoutAStoreDoesNothing)
{
    CloudMessageRecorder recorder;
    EXPECT_TRUE(mSync->handleMessage(Kelvane::Message(Kelvane::MC_Game, 1098)));
    EXPECT_EQ("testValue", cloud("testKey"));

    CloudSync none(nullptr);
    none.initiCloudAvailability();
    EXPECT_FALSE(none.isCloudAvailable());
    EXPECT_TRUE(none.handleMessage(Kelvane::Message(Kelvane::MC_Game, 1098)));
    // The setting is switched on so that the calls below are stopped by the absent store and not
    // by the setting.
    setCloudSync(true);
    none.handleMessage(Kelvane::Message(Kelvane::MC_Game, 1035));
    none.sendPlayerDataToCloud();
    none.clearCloudData();
    none.update();
    // Exactly two answers: true from the fixture's sync and false from the one without a store.
    // The load, upload, clear and update calls add none.
    EXPECT_EQ((std::vector<bool>{true, false}), recorder.availability);
}
