// The native-message bridge on a booted headless game: each request's answers (broadcast before the bridge
// returns) and whether it is consumed, as a table; the pages it opens; the age gate's features.
#include <Pondle/Platform/BriskoGameViewController.h>

#include <climits>

#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>

#include "MessageLog.h"
#include "ShellFixture.h"

namespace PondleTest
{
    /// Notes the pages handed to the desktop's browser.
    class RecordingOpener : public ZVN::ZVNSystemURLOpener
    {
    public:
        void openURL(const std::string& url) override { opened.push_back(url); }
        std::vector<std::string> opened;
    };

    class NativeMessageBridgeTest : public ShellFixture
    {
    protected:
        void SetUp() override
        {
            ShellFixture::SetUp();
            Pondle::ShellServices shell = services();
            shell.urlOpener = &mOpener;
            shell.bundleVersion = "2.4";
            shell.buildNumber = "77";
            shell.buildDate = "2026-12-15";
            shell.buildInfo = "linux";
            shell.localeIdentifier = "en_US";
            makeController(shell);
            boot();
            ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
            mRecorder.reset(new MessageLog());
        }

        void TearDown() override
        {
            mRecorder.reset();
            for (const char* name : {"PONDLE_OPEN_LINKS_IN_BROWSER", "PONDLE_CORPORATE_SITE", "PONDLE_REDIRECT_BASE",
                                     "PONDLE_SOCIAL_PAGE_APP_LINK"})
                ::unsetenv(name);
            ShellFixture::TearDown();
            // The next programs' tests name the platform themselves.
            Pondle::PondleGame::setPlatformFactory(nullptr);
        }

        /// The bridge's answer to `id` with `properties`: consumed or not; the broadcasts are in mRecorder.
        bool request(int id, const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            mRecorder->clear();
            Kelvane::Message message(Kelvane::MC_Game, id);
            message.mProperties = properties;
            return mController->messageRx(message);
        }

        template <typename T>
        static Kelvane::PropertyList with(const char* key, T value)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey(key, Kelvane::Property(value));
            return properties;
        }

        RecordingOpener mOpener;
        std::unique_ptr<MessageLog> mRecorder;
    };
}

using PondleTest::NativeMessageBridgeTest;

TEST_F(NativeMessageBridgeTest, EachRequestIsAnsweredDuringTheBroadcastAndConsumedAsItsRowSays)
{
    for (bool& feature : Pondle::GameSettings::enabledFeatures)
        feature = false;
    struct Case
    {
        const char* what;
        int id;
        Kelvane::PropertyList properties;
        bool consumed;
        std::vector<int> answers;
    };
    const Case cases[] = {
        {"unknown ids pass on", 1004, {}, false, {}},
        {"unknown ids pass on", 1006, {}, false, {}},
        {"the editor's file list is consumed quietly", 1003, {}, true, {}},
        {"a retired id is consumed quietly", 1118, {}, true, {}},
        {"a level's load notice is consumed quietly", 1038, {}, true, {}},
        {"another dialogue's answer passes on", 1013, with("ID", 3), false, {}},
        {"version", 1016, {}, true, {1017}},
        {"build info", 1018, {}, true, {1019}},
        {"push registration is answered even when not allowed", 1022, {}, true, {1023}},
        {"an outside page out of range", 1026, with("URLName", 8), true, {}},
        {"an outside page below range", 1026, with("URLName", -1), true, {}},
        {"an in-game page out of range", 1082, with("URLName", 6), true, {}},
        {"connection test", 1027, {}, true, {1028}},
        {"launch check without push allowed", 1033, {}, true, {1034}},
        {"no micro-blog here", 1060, {}, false, {1061}},
        {"no share sheet here", 1066, with("message", "hi"), false, {1067}},
        {"country", 1133, {}, true, {1134}},
        {"the voice-over check asks for the download, nested", 1135, {}, true, {}},
        {"the pack download asks for the catalogue, nested", 1139, {}, true, {}},
        {"room for nothing", 1149, with("downloadSize", 0), false, {1141}},
        {"a negative size never fits", 1149, with("downloadSize", -1), false, {1141, 1150}},
        {"the time until a date", 1164, with("gulloTime", "2030-01-01 00:00:00"), true, {1165}},
        {"a movie request passes on", 1112, {}, false, {}},
        {"the movie frame passes on", 1113, with("ShrinkHeight", 40.0f), false, {}},
        {"the age gate", 1190, {}, true, {}},
    };
    for (const Case& c : cases)
    {
        const bool consumed = request(c.id, c.properties);
        EXPECT_EQ(consumed, c.consumed) << c.what;
        // Only the answers reach the recorder: the request was handed to the bridge, not broadcast.
        EXPECT_EQ(mRecorder->ids, c.answers) << c.what;
    }
    EXPECT_TRUE(mOpener.opened.empty()) << "nothing was allowed to leave the game";
    // The nested requests reached the downloads, which made the managers they needed.
    EXPECT_NE(mController->getDownloads()->voiceOverAssetManager(), nullptr);
    EXPECT_NE(mController->getDownloads()->iapAssetManager(), nullptr);
}

TEST_F(NativeMessageBridgeTest, TheAnswersCarryTheirValues)
{
    Pondle::GameSettings::enabledFeatures[2] = true;
    const std::pair<Kelvane::PropertyList, std::string> versions[] = {
        {{}, "2.4"}, {with("verbose", 2), "2.4"}, {with("verbose", 1), "v2.4 BUILD 77 (2026-12-15)"}};
    for (const auto& version : versions)
    {
        request(1016, version.first);
        ASSERT_EQ(mRecorder->ids, std::vector<int>{1017});
        EXPECT_EQ(mRecorder->properties[0]["version"].asString(), version.second);
    }
    request(1018, with("verbose", 1));
    EXPECT_EQ(mRecorder->properties[0]["buildInfo"].asString(), "linux");
    EXPECT_EQ(mRecorder->properties[0]["version"].asString(), "Version: 2.4 - PCL: 77\n2026-12-15");

    request(1133);
    EXPECT_EQ(mRecorder->properties[0]["CountryCode"].asString(), "US");
    request(1060);
    EXPECT_EQ(mRecorder->properties[0]["isAvailable"].asInt(), 0) << "no share service, whatever the age allows";
    request(1149, with("downloadSize", 1048576));
    EXPECT_TRUE(mRecorder->properties[0]["isDownloadAvailable"].asBool());
    EXPECT_FLOAT_EQ(mRecorder->properties[0]["downloadSize"].asFloat(), 1.0f);
    request(1149, with("downloadSize", INT_MIN));
    EXPECT_FALSE(mRecorder->properties[0]["isDownloadAvailable"].asBool());
    request(1164, with("gulloTime", "yesterday"));
    EXPECT_EQ(mRecorder->properties[0]["timeInterval"].asInt(), 0) << "not a date";
    request(1113, with("ShrinkHeight", 40.0f));
    EXPECT_FLOAT_EQ(mController->getMovieView().frame().height, 440.0f);
    EXPECT_FLOAT_EQ(mController->getMovieView().frame().width, 320.0f);
}

TEST_F(NativeMessageBridgeTest, PagesOpenInTheDesktopsBrowserOnlyWhenAllowedAndOnlyWhereSet)
{
    ::setenv("PONDLE_CORPORATE_SITE", "http://127.0.0.1:9", 1);
    ::setenv("PONDLE_REDIRECT_BASE", "http://127.0.0.1:8", 1);
    ::setenv("PONDLE_SOCIAL_PAGE_APP_LINK", "social://page/1", 1);
    request(1026, with("URLName", 4));
    EXPECT_TRUE(mOpener.opened.empty()) << "off unless the setting allows it";

    ::setenv("PONDLE_OPEN_LINKS_IN_BROWSER", "1", 1);
    request(1026, with("URLName", 4));
    request(1026, with("URLName", 5));
    request(1026, with("URLName", 0));
    request(1026, with("URLName", 6));
    request(1082, with("URLName", 1));
    request(1082, with("URLName", 3));
    EXPECT_EQ(mOpener.opened, (std::vector<std::string>{
                                  "http://127.0.0.1:9/corporate/terms-appapp.html", "http://127.0.0.1:9/corporate/pp.html",
                                  "http://127.0.0.1:8/trv/fb", "http://127.0.0.1:8/trv/tw",
                                  "http://127.0.0.1:9/corporate/pp.html"}))
        << "an application link opens its redirect page; the unset help site opens nothing";
}

TEST_F(NativeMessageBridgeTest, TheAgeGateSetsTheFeaturesByTheStoredAgeAndPassesTheChangeOn)
{
    using Pondle::GameSettings;
    // No row: the age is unknown and the features stay.
    const int save = Pondle::PondleGame::SAVE_DATABASE_KEY;
    ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(save, "PlayerData", "EventName = 'EDOB-aside'", "EventName = 'EDOB'"));
    ASSERT_FALSE(Pondle::SaveKeys::hasEvent(PondleConstants::PDE_EDOB));
    GameSettings::currentAge = 20;
    GameSettings::enabledFeatures[1] = true;
    request(1190);
    EXPECT_EQ(GameSettings::currentAge, 0);
    EXPECT_TRUE(GameSettings::enabledFeatures[1]) << "no row changes no feature";
    ASSERT_TRUE(Kelvane::DatabaseManager::updateEntry(save, "PlayerData", "EventName = 'EDOB'", "EventName = 'EDOB-aside'"));

    Pondle::RemoteNotifications& push = mController->getRemoteNotifications();
    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_EDOB, 12);
    request(1190);
    EXPECT_EQ(GameSettings::currentAge, 12);
    EXPECT_TRUE(GameSettings::enabledFeatures[0]);
    for (int feature = 1; feature <= 4; ++feature)
        EXPECT_FALSE(GameSettings::enabledFeatures[feature]) << feature;
    EXPECT_EQ(push.registrations(), 0);

    Pondle::SaveKeys::setEventValue(PondleConstants::PDE_EDOB, 13);
    request(1190);
    for (int feature = 0; feature <= 4; ++feature)
        EXPECT_TRUE(GameSettings::enabledFeatures[feature]) << feature;
    EXPECT_EQ(push.registrations(), 1) << "12 to 13 crosses the limit: push registration";
    EXPECT_EQ(push.enabledRemoteNotificationTypes(), Pondle::RemoteNotifications::TYPE_ALERT | Pondle::RemoteNotifications::TYPE_SOUND);

    request(1022);
    EXPECT_EQ(push.registrations(), 2) << "allowed and not registered yet";
    mController->didRegisterForRemoteNotifications({0x0a, 0xff});
    EXPECT_TRUE(mController->hasRegisteredForPush);
    request(1022);
    EXPECT_EQ(push.registrations(), 2) << "registered already";
    EXPECT_EQ(mRecorder->ids, std::vector<int>{1023});
}
