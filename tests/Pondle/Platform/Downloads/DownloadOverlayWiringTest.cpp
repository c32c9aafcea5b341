// What the download coordinator shows on the notification overlay: the busy indicator while main downloads run
// and the voice-over message from the start of its download to its end.
#include <Pondle/Platform/Downloads/DownloadCoordinator.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Platform/Downloads/DownloadInstaller.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Downloads/VoiceAssetManager.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <VANTlib/ZVOAssetDownloader.h>
#include <VANTlib/ZVOAssetManager.h>

#include "LoopbackHttpServer.h"
#include "NotificationOverlayState.h"
#include "TempDir.h"

namespace PondleTest
{
    // The members are built before SetUp runs, so the coordinator and installer get the path of a
    // VANT folder that is not there yet. mAlerts and mInstaller must stay declared above
    // mDownloads, whose constructor takes them.
    class DownloadOverlayWiringTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            VANT::ZVOAssetManager::setServerURLs(mServer.url("/vant/api/"), mServer.url("/vant/api/"));
            std::filesystem::create_directory(mFolder.file("VANT"));
        }
        // The overlay is a singleton that outlives the fixture, so what a test switched on would
        // show up in the next one without this reset.
        void TearDown() override
        {
            resetNotificationOverlay();
            VANT::ZVOAssetManager::setServerURLs("", "");
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        LoopbackHttpServer mServer;
        TempDir mFolder;
        Pondle::ShellAlerts mAlerts;
        Pondle::DownloadInstaller mInstaller{mFolder.file("VANT"), nullptr, std::function<void()>()};
        Pondle::DownloadCoordinator mDownloads{mFolder.file("VANT"), mAlerts, mInstaller, [] { return std::int64_t(0); }};
    };

    // Notifications are handed straight to the coordinator, so no download runs. An empty user
    // info carries no voice-over flag and therefore counts as a main download.
    TEST_F(DownloadOverlayWiringTest, MainDownloadsSwitchTheBusyIndicatorOnTheOverlay)
    {
        Pondle::NotificationSingleton* overlay = Pondle::NotificationSingleton::getInstancePtr();
        // A value other than 0, so that the 0 read afterwards proves the start of the download
        // reset the clock.
        overlay->mBusyClock = 5.0f;
        mDownloads.handleDownloadNotification(VANT::DownloadStartedNotification, Kelvane::PropertyList(), {});
        EXPECT_TRUE(overlay->mBusyOn);
        EXPECT_TRUE(mDownloads.isBusyIndicatorShown());
        EXPECT_FLOAT_EQ(overlay->mBusyClock, 0.0f);
        // One start is matched by one end. A cancelled download ends it too, so the indicator does
        // not wait for a success.
        mDownloads.handleDownloadNotification(VANT::DownloadCancelledNotification, Kelvane::PropertyList(), {});
        EXPECT_FALSE(overlay->mBusyOn) << "the last main download ended";
    }

    // Follows one voice-over download through start, progress and failure, checking the overlay's
    // fields after each notification.
    TEST_F(DownloadOverlayWiringTest, AVoiceOverDownloadShowsItsMessageUntilItEnds)
    {
        Pondle::NotificationSingleton* overlay = Pondle::NotificationSingleton::getInstancePtr();
        bool consumed = false;
        // The request message has to come first: the voice-over manager is expected to exist once
        // it has been handled.
        ASSERT_TRUE(mDownloads.handleMessage(Kelvane::Message(Kelvane::MC_Game, Pondle::MID_RequestVoiceOverDownload),
                                             consumed));
        ASSERT_NE(mDownloads.voiceOverAssetManager(), nullptr);
        Kelvane::PropertyList voice;
        // This flag in the user info sets the notifications below apart from those of a main
        // download.
        voice.setValueForKey(Pondle::VoiceAssetManager::FLAG_KEY, Kelvane::Property("YES"));

        mDownloads.handleDownloadNotification(VANT::DownloadStartedNotification, voice, {});
        EXPECT_TRUE(overlay->mVODownloading);
        EXPECT_TRUE(overlay->getVOLabel()->isVisible());
        // A find result of 0 means the label's text begins with this key; more text may follow it.
        EXPECT_EQ(overlay->getVOLabel()->mText.find("DOWNLOADING_VO"), 0u);

        Kelvane::PropertyList half;
        half.setValueForKey("PercentKey", Kelvane::Property("0.5"));
        // Starts from 0.7 so that the change to 0 shows the update was applied. The reported half
        // is half of an unknown size, so the bar gets 0 and not 0.5.
        overlay->mVOProgress = 0.7f;
        mDownloads.handleDownloadNotification(VANT::DownloadProgressUpdateNotification, voice, half);
        EXPECT_FLOAT_EQ(overlay->mVOProgress, 0.0f) << "no size known: nothing of it counted";

        // Set away from 0 to show that the failure restarts the clock. The downloading flag drops
        // at once, while the label changes to the failure text.
        overlay->mVOClock = 3.0f;
        mDownloads.handleDownloadNotification(VANT::DownloadFailedNotification, voice, {});
        EXPECT_FALSE(overlay->mVODownloading);
        EXPECT_FLOAT_EQ(overlay->mVOClock, 0.0f) << "the failure stays one more second";
        EXPECT_EQ(overlay->getVOLabel()->mText.find("DOWNLOADING_FAILED"), 0u);
    }
}
