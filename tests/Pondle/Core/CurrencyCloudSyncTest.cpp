// The hint tokens in the cloud mirror: a count from another device is taken over once, and a token spent here
// goes up with the next upload.
#include <gtest/gtest.h>

#include <memory>

#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/CloudSync.h>
#include <Pondle/Core/CurrencySystem.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/InMemoryCloudStore.h>
#include <Pondle/Core/PlayerDataSerializer.h>
#include "SaveDataFixture.h"

namespace
{
    using Pondle::CurrencySystem;
    using Pondle::GameSettings;

    // Starts each test with the setting on, an empty cloud and the game already loaded, so that a
    // fetch or an upload takes effect at once.
    class CurrencyCloudSyncTest : public PondleTest::SaveDataFixture
    {
    protected:
        void SetUp() override
        {
            SaveDataFixture::SetUp();
            Pondle::PlayerDataSerializer::resetAll();
            openShippedDatabase();
            // The currency is static, so it is replaced to drop an earlier test's count, and set
            // up again once the database is open.
            GameSettings::currency = CurrencySystem();
            GameSettings::currency.init();
            GameSettings::setCloudSyncSetting(true);
            mBacking = std::make_shared<Pondle::InMemoryCloudBacking>();
            mThisDevice.reset(new Pondle::InMemoryCloudStore(mBacking));
            mOtherDevice.reset(new Pondle::InMemoryCloudStore(mBacking));
            mSync.reset(new Pondle::CloudSync(mThisDevice.get()));
            mSync->initiCloudAvailability();
            mSync->handleMessage(Kelvane::Message(Kelvane::MC_Game, 1035));
        }
        void TearDown() override
        {
            // Destroyed before the store it points to; the static currency and records are then
            // put back for the next test.
            mSync.reset();
            GameSettings::currency = CurrencySystem();
            Pondle::PlayerDataSerializer::resetAll();
            SaveDataFixture::TearDown();
        }
        // Looks the key up before reading it, since operator[] would create it.
        std::string cloudTokens() { return mBacking->values.count("CurrencyInfo") ? mBacking->values["CurrencyInfo"] : "<absent>"; }

        std::shared_ptr<Pondle::InMemoryCloudBacking> mBacking;
        std::unique_ptr<Pondle::InMemoryCloudStore> mThisDevice;
        std::unique_ptr<Pondle::InMemoryCloudStore> mOtherDevice;
        std::unique_ptr<Pondle::CloudSync> mSync;
    };
}

TEST_F(CurrencyCloudSyncTest, AnotherDevicesCountIsTakenOnceAndSpendingGoesUp)
{
    // The 7 replaces the local count and is also written to PlayerData, so it would survive a
    // restart.
    mOtherDevice->setString("CurrencyInfo", "H:7;");
    mSync->getRemotePlayerData();
    EXPECT_EQ(7, GameSettings::currency.getCount(CurrencySystem::CT_HintTokens));
    EXPECT_EQ("7", query("SELECT EventValue FROM PlayerData WHERE EventName = 'HintCurrency'"));

    // Spending one takes 7 to 6, and the upload replaces the cloud's "H:7;" with "H:6;".
    GameSettings::currency.decreaseCount(CurrencySystem::CT_HintTokens);
    mSync->updateLocalPlayerDataAndSendToCloud();
    EXPECT_EQ("H:6;", cloudTokens());

    // Adopted once: a larger count from elsewhere is recorded, not taken.
    mOtherDevice->setString("CurrencyInfo", "H:12;");
    // The cloud now says 12, but one count has already been taken over, so the local 6 stands.
    mSync->getRemotePlayerData();
    EXPECT_EQ(6, GameSettings::currency.getCount(CurrencySystem::CT_HintTokens));
}
