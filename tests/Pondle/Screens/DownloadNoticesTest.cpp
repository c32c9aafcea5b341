// The bonus-pack banner over a whole download, the voice-over message's wrapping, and the weekly-level wait on
// the generated content.
#include <Pondle/Screens/IAPAssetsNotification.h>
#include <Pondle/Screens/NotificationSingleton.h>
#include <Pondle/Screens/Screen_IAPProcessing.h>
#include <Pondle/Screens/Screen_LOTWProcessing.h>

#include <gtest/gtest.h>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "DownloadScreensBench.h"

using Kelvane::ScreenManager;
using Pondle::IAPAssetsNotification;
using Pondle::Screen_IAPProcessing;
using Pondle::Screen_LOTWProcessing;

namespace PondleTest
{
    // Drives the bonus-pack banner, the voice-over overlay and two waiting screens through their
    // downloads by hand. Broadcast or directly passed messages play the part of the download
    // service, and explicit update steps play the part of time. Results are read from widget
    // states, from the screen queue and from the requests recorded so far. Times are mostly
    // checked just before and just after a limit, so the step sizes belong to the tests. The
    // waiting screens are pushed on the stack first, while the banner needs its layout built and
    // goNotify() called before it can follow a download.
    class DownloadNoticesTest : public DownloadScreensFixture
    {
    protected:
        // Without a key the message goes out bare, which is how the cases with an absent property
        // are made. The tests read the effect right after the call, so receivers have to act
        // within it.
        static void send(int id, const char* key = nullptr, const Kelvane::Property& value = Kelvane::Property())
        {
            Kelvane::Message message(Kelvane::MC_Game, id);
            if (key)
                message.setValueForKey(key, value);
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }
        // Advances in steps of 0.05 s until their sum reaches the given time; 0.55 s makes eleven
        // updates.
        static void run(IAPAssetsNotification& banner, float seconds)
        {
            for (float t = 0.0f; t < seconds; t += 0.05f)
                banner.update(0.05f);
        }
        // Searches the banner's own widgets, not the screen stack. The result is null if the
        // widget is of another type than T.
        template <class T>
        static T* in(IAPAssetsNotification& banner, int id)
        {
            return dynamic_cast<T*>(banner.getWidgetManager()->getWidget(id));
        }
        // Counts over everything recorded so far. resetScreens() does not start it again, so a
        // test with several entrances expects a growing number or compares with an earlier count.
        int count(int id) const { return static_cast<int>(messagesWithId(id).size()); }
    };

    // Offer → fade in → downloading → processing at the full byte count → fade out, and the pack select is told
    // once, after 0.6 s of fading out.
    TEST_F(DownloadNoticesTest, TheBannerFollowsAWholeDownloadAndAnnouncesThePackOnce)
    {
        IAPAssetsNotification banner;
        // Has to come first, as the lookups below find the widgets this creates.
        banner.buildUI("/Pondle/Data/Notifications/IAP_Assets_notification.xml");
        banner.mTextLabel = in<Kelvane::Widget_Label>(banner, IAPAssetsNotification::W_TEXT);
        auto* bar = in<Kelvane::Widget_ProgressBar>(banner, IAPAssetsNotification::W_PROGRESS);
        auto* size = in<Kelvane::Widget_Label>(banner, IAPAssetsNotification::W_SIZE);
        auto* processing = in<Kelvane::Widget_Label>(banner, IAPAssetsNotification::W_PROCESSING);
        auto* cancel = in<Kelvane::Widget_PushButton>(banner, IAPAssetsNotification::W_CANCEL);
        ASSERT_TRUE(banner.mTextLabel && bar && size && processing && cancel);

        banner.goNotify("Downloading...", "12.25", -1.0f);
        EXPECT_EQ(count(Pondle::MID_RequestPackAssetDownload), 1) << "the banner starts the download";
        // 12.25 is exact in binary and lies midway between 12.2 and 12.3, so rounding to the even
        // digit gives 12.2.
        EXPECT_EQ(size->mText, "Download size: 12.2 MB");
        EXPECT_EQ(banner.getDownloadState(), IAPAssetsNotification::DS_FADING_IN);
        banner.update(0.25f);
        EXPECT_EQ(cancel->mNormalColor.a, 0) << "the fade starts from nothing";
        banner.update(0.25f);
        // The alpha fits the time before each update: 0 after the first step of 0.25 s, then 0.5 *
        // 255 cut down to 127 after the second. That is why 0.2 s more is enough to show 255.
        EXPECT_EQ(cancel->mNormalColor.a, 127) << "half-way after a quarter second";
        run(banner, 0.2f);
        EXPECT_EQ(banner.getDownloadState(), IAPAssetsNotification::DS_DOWNLOADING);
        EXPECT_EQ(cancel->mNormalColor.a, 255);

        send(Pondle::MID_NotifyPackDownloadProgress, "downloadProgress", Kelvane::Property(0.4f));
        EXPECT_FLOAT_EQ(bar->mValue, 0.4f);
        EXPECT_FALSE(processing->isVisible());
        send(Pondle::MID_NotifyPackDownloadProgress, "downloadProgress", Kelvane::Property(1.25f));
        EXPECT_EQ(banner.getDownloadState(), IAPAssetsNotification::DS_PROCESSING) << "above 1 counts as all in";
        EXPECT_TRUE(processing->isVisible());
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(cancel->mEnabled);

        send(Pondle::MID_NotifyPackDownloadComplete);
        EXPECT_EQ(banner.getState(), Pondle::Notification::NS_LEAVING);
        // Stops one step short of the 0.6 s at which the pack is announced. The longer run after
        // it passes that point and goes on to the end of the fade, so a second announcement would
        // be counted too.
        run(banner, 0.55f);
        EXPECT_EQ(count(Pondle::MID_RequestOpenDownloadedPackLevels), 0) << "still fading";
        run(banner, 1.0f);
        EXPECT_EQ(count(Pondle::MID_RequestOpenDownloadedPackLevels), 1);
        EXPECT_EQ(banner.getDownloadState(), IAPAssetsNotification::DS_GONE);
        EXPECT_EQ(banner.getState(), Pondle::Notification::NS_IDLE);
    }

    // Every way a download ends early ends the banner; the failures and a full disk say why in one dialogue,
    // never two.
    TEST_F(DownloadNoticesTest, EarlyEndsCloseTheBannerWithOneDialogue)
    {
        struct Case
        {
            int id;
            int networkError; // -1: no key
            const char* body; // null: no dialogue
        };
        // Only a networkError of 1 blames the connection. An explicit 0 and an absent key both
        // give the general text, so the two are tested apart.
        const Case cases[] = {{Pondle::MID_NotifyPackDownloadError, 1, "No connection."},
                              {Pondle::MID_NotifyPackDownloadError, -1, "Something went wrong."},
                              {Pondle::MID_NotifyPackDownloadError, 0, "Something went wrong."},
                              {Pondle::MID_NotifyOutOfStorage, -1, "Not enough free space."},
                              {Pondle::MID_NotifyPackDownloadCancelled, -1, nullptr}};
        for (const Case& c : cases)
        {
            // The previous row leaves its dialogue on top, and that would suppress the one
            // expected here.
            resetScreens();
            IAPAssetsNotification banner;
            banner.buildUI("/Pondle/Data/Notifications/IAP_Assets_notification.xml");
            banner.goNotify("Downloading...", "3", -1.0f);
            banner.update(0.1f);
            const int before = banner.getState();
            if (c.networkError >= 0)
                send(c.id, "networkError", Kelvane::Property(c.networkError));
            else
                send(c.id);
            EXPECT_NE(banner.getState(), before) << c.id;
            if (!c.body)
            {
                EXPECT_EQ(queueText(), "") << "a cancellation opens nothing";
                continue;
            }
            // Fatal on a mismatch, because the next line reads the first queued entry. The
            // properties are taken from there since the dialogue has not been created yet.
            ASSERT_EQ(queueText(), "push 509") << c.id;
            const Kelvane::PropertyList& dialogue = ScreenManager::mPrepList[0].properties;
            EXPECT_EQ(dialogue.getValueForKey("Body")->asString(), c.body);
            EXPECT_EQ(dialogue.getValueForKey("Header")->asString(), "Whoops!");
            // One frame carries out the queued push. With the dialogue then on top, a further
            // error has to leave the queue empty.
            frames(1);
            banner.pushErrorDialogue("MEMORY");
            EXPECT_EQ(queueText(), "") << "a dialogue on top gets no second";
        }
    }

    TEST_F(DownloadNoticesTest, TheSizeCaptionFillsOnlyItsOneNumber)
    {
        // Only the first number conversion is filled. %d cuts 2.5 to 2, and %.0f also gives 2
        // because the tie goes to the even digit. %s, %n and a second %f stay as text, since there
        // is no value for them, while %% becomes a single percent sign.
        const std::pair<std::string, std::string> cases[] = {
            {"%.1f MB", "2.5 MB"},         {"%d MB", "2 MB"},      {"%s %n %f", "%s %n 2.500000"},
            {"100%% of %.0f", "100% of 2"}, {"%f and %f", "2.500000 and %f"}, {"no number", "no number"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(IAPAssetsNotification::fillMegabytes(c.first, 2.5), c.second) << c.first;
    }

    // The voice-over message: named language, progress, the success text at exactly 1, one more second shown.
    TEST_F(DownloadNoticesTest, TheVoiceOverMessageWrapsByLanguageAndLingersASecond)
    {
        // Korean is not grouped with Japanese and Chinese; like English it keeps the factor 1.
        const std::pair<int, float> scales[] = {
            {Kelvane::FRENCH_NTSC, 1.7f},    {Kelvane::ITALIAN, 1.7f},     {Kelvane::SPANISH_NTSC, 1.7f},
            {Kelvane::GERMAN, 1.4f},         {Kelvane::RUSSIAN, 1.4f},     {Kelvane::PORTUGUESE_BRAZILIAN, 1.4f},
            {Kelvane::JAPANESE, 0.85f},      {Kelvane::CHINESE_SIMPLIFIED, 0.85f},
            {Kelvane::CHINESE_TRADITIONAL, 0.85f}, {Kelvane::ENGLISH_NTSC, 1.0f}, {Kelvane::KOREAN, 1.0f}};
        for (const auto& c : scales)
            EXPECT_FLOAT_EQ(Pondle::NotificationSingleton::voWrapScale(c.first), c.second) << c.first;

        Pondle::NotificationSingleton* overlay = Pondle::NotificationSingleton::getInstancePtr();
        overlay->showVODownloadProgress();
        EXPECT_EQ(overlay->getVOLabel()->mText, "Downloading voices: English");
        EXPECT_TRUE(overlay->getVOProgressBar()->isVisible());
        overlay->notifyVODownloadProgress(0.5f);
        float dt = 1.0f / 60.0f;
        // The bar is read after an update, whereas the texts below are read straight after the
        // notify calls. The step is passed by address, so changing dt later changes the step.
        overlay->update(&dt);
        EXPECT_FLOAT_EQ(overlay->getVOProgressBar()->mValue, 0.5f);
        overlay->notifyVODownloadProgress(1.0f);
        EXPECT_EQ(overlay->getVOLabel()->mText, "Download complete.");
        overlay->notifyVODownloadFailed();
        EXPECT_EQ(overlay->getVOLabel()->mText, "Download failed.");
        // Nineteen frames of 1/60 s make about 0.32 s, well within the second for which the
        // message stays.
        for (int i = 0; i < 19; ++i)
            overlay->update(&dt);
        EXPECT_TRUE(overlay->getVOLabel()->isVisible()) << "kept after the end";
        dt = 0.05f;
        // Another 22 * 0.05 = 1.1 s passes the second whether or not the first 0.32 s are counted.
        for (int i = 0; i < 22; ++i)
            overlay->update(&dt);
        EXPECT_FALSE(overlay->getVOLabel()->isVisible());
        EXPECT_FALSE(overlay->getVOProgressBar()->isVisible());
    }

    // Adds what the weekly-level wait needs: opening it, faking the arrival of its content and
    // letting time pass.
    class WeeklyWaitTest : public DownloadNoticesTest
    {
    protected:
        Screen_LOTWProcessing* open()
        {
            return dynamic_cast<Screen_LOTWProcessing*>(push(Pondle::ST_LOTW_PROCESSING));
        }
        // Content means both the saved event value and a level row. Old rows are deleted first, so
        // repeated calls leave exactly one row and the fixed ID cannot clash.
        static void contentArrived()
        {
            Pondle::SaveKeys::setEventValue(PondleConstants::PDE_LOTWBaseAssetsDownloaded, 1);
            execute("DELETE FROM InspiredByLevelInfo");
            execute("INSERT INTO InspiredByLevelInfo (ID, ShortsInfoName, LevelName, PackName, Storyline, DisplayOrder, "
                    "IsNew) VALUES (1, 'S1', 'IB_1', 'LP_IB', 1000, 1, 1)");
        }
        // Updates the screen directly, so nothing it queues is carried out and the queue can be
        // read afterwards. The last step may overshoot the given time by up to dt.
        static void wait(Screen_LOTWProcessing& screen, float seconds, float dt = 1.0f / 60.0f)
        {
            for (float t = 0.0f; t < seconds; t += dt)
                screen.update(dt, true);
        }
    };

    // The wait turns its spinner and, once the content is there, opens the inspired-by select in every locale.
    TEST_F(WeeklyWaitTest, TheWaitSpinsForItsTimeAndGoesOnWhenTheContentIsThere)
    {
        for (bool usa : {true, false})
        {
            resetScreens();
            // Comes before the screen is opened, so the content is there for the whole wait and
            // only the time holds it back.
            contentArrived();
            Pondle::GameSettings::localeIsUSA = usa;
            Screen_LOTWProcessing* screen = open();
            ASSERT_TRUE(screen && screen->isLoaded());
            EXPECT_EQ(count(Pondle::MID_RequestConnectionTest), usa ? 1 : 2) << "asked once per entrance";
            Kelvane::Widget* spinner = widgetOf(screen, 30);
            screen->update(1.0f / 60.0f, true);
            EXPECT_NEAR(spinner->getLocalAngleZ(), 2.0f * Kelvane::MathConstants::PI / 180.0f, 1e-5f) << "2° a frame";
            // Together with the single frame above this is about 3.47 s, just short of the end of
            // the wait.
            wait(*screen, 3.45f);
            EXPECT_EQ(screen->getState(), Screen_LOTWProcessing::S_WAITING);
            // At 120° a second the spinner has turned about 416° by now, so it has passed the wrap
            // once and must be back in range.
            EXPECT_GT(spinner->getLocalAngleZ(), -Kelvane::MathConstants::PI);
            // Steps frame by frame, at most 0.1 s, and stops on the frame where the state changes.
            // S_CONTENT_READY lasts a single update, so a longer step loop would run past it.
            for (int i = 0; i < 6 && screen->getState() == Screen_LOTWProcessing::S_WAITING; ++i)
                screen->update(1.0f / 60.0f, true);
            EXPECT_GT(screen->getElapsed(), Screen_LOTWProcessing::WAIT_SECONDS);
            EXPECT_EQ(screen->getState(), Screen_LOTWProcessing::S_CONTENT_READY);
            EXPECT_FALSE(spinner->isVisible());
            screen->update(1.0f / 60.0f, true);
            EXPECT_EQ(screen->getState(), Screen_LOTWProcessing::S_FINISHED);
            // The order matters: the wait is taken off before the select goes on.
            EXPECT_EQ(queueText(), "pop push 548") << "locale USA: " << usa;
        }
    }

    // No content after the wait, or an offline answer at any time, shows the failure and its close button; an
    // online answer changes nothing.
    TEST_F(WeeklyWaitTest, NoContentOrNoNetworkShowTheFailure)
    {
        // With no rows in the table the wait has to end in the failure.
        execute("DELETE FROM InspiredByLevelInfo");
        Screen_LOTWProcessing* screen = open();
        ASSERT_TRUE(screen);
        Kelvane::Message online(Kelvane::MC_Game, Pondle::MID_NotifyConnectionTest);
        online.setValueForKey("IsConnected", Kelvane::Property(1));
        // False means the message is not consumed, so other receivers can still get it.
        EXPECT_FALSE(screen->messageRx(online));
        wait(*screen, 3.6f);
        EXPECT_EQ(screen->getState(), Screen_LOTWProcessing::S_FAILED);
        EXPECT_FALSE(widgetOf(screen, 20)->isVisible());
        EXPECT_TRUE(widgetOf(screen, 21)->isVisible());
        EXPECT_TRUE(widgetOf(screen, 40)->isVisible());

        resetScreens();
        // With the content present and only 1 s waited, neither missing content nor the time limit
        // can cause the failure; it has to come from the offline answer.
        contentArrived();
        screen = open();
        wait(*screen, 1.0f);
        Kelvane::Message offline(Kelvane::MC_Game, Pondle::MID_NotifyConnectionTest);
        offline.setValueForKey("IsConnected", Kelvane::Property(0));
        EXPECT_FALSE(screen->messageRx(offline)) << "the answer is left for others";
        EXPECT_EQ(screen->getState(), Screen_LOTWProcessing::S_FAILED);
        EXPECT_FALSE(widgetOf(screen, 30)->isVisible());
        Kelvane::Widget::WidgetActionRet ret;
        screen->handleEvent(40, ret, widgetOf(screen, 40));
        EXPECT_EQ(queueText(), "soft pop");
        EXPECT_TRUE(screen->messageRx(Kelvane::Message(Kelvane::MC_Game, Pondle::MID_NotifyPackDownloadComplete)))
            << "every other message is taken";
    }

    TEST_F(WeeklyWaitTest, TheSpinnerAngleWrapsWithoutAJump)
    {
        const float pi = Kelvane::MathConstants::PI;
        // 3.1 + 0.1 = 3.2 lies beyond pi, so a full turn comes off and leaves about -3.083, the
        // same direction on screen. The negative case mirrors it.
        EXPECT_NEAR(Screen_LOTWProcessing::wrappedAngle(3.1f, 0.1f), 3.2f - 2.0f * pi, 1e-5f);
        // Half a second at SPIN_RATE gives pi / 3, or 60°. The rate is therefore 120° a second,
        // the 2° a frame seen at 60 frames.
        EXPECT_NEAR(Screen_LOTWProcessing::wrappedAngle(0.0f, 0.5f * Screen_LOTWProcessing::SPIN_RATE), pi / 3.0f, 1e-5f);
        EXPECT_NEAR(Screen_LOTWProcessing::wrappedAngle(-3.0f, -0.2f), -3.2f + 2.0f * pi, 1e-5f);
    }

    // The content-pack wait asks for the pack downloads as it enters, fades in between 0.2 s and 0.7 s, and
    // after fifteen seconds stops the downloads and shows the error with its close button; cancel stops them too.
    TEST_F(DownloadNoticesTest, ThePackWaitFadesInGivesUpAfterFifteenSecondsAndCancelStopsTheDownloads)
    {
        auto* screen = dynamic_cast<Screen_IAPProcessing*>(push(Pondle::ST_IAP_PROCESSING));
        ASSERT_TRUE(screen && screen->isLoaded());
        EXPECT_EQ(count(Pondle::MID_RequestSetupPackAssetManager), 1);
        // The small tolerance keeps rounding in the sum from adding a step, as the times below add
        // up over several calls. The pointer is captured by value, so the lambda keeps to the
        // first screen and must not be used once screen is pushed anew.
        const auto step = [screen](float seconds) {
            for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
                screen->update(0.05f, true);
        };
        step(0.2f);
        EXPECT_FLOAT_EQ(widgetOf(screen, Screen_IAPProcessing::W_PANEL)->mTransparency, 0.0f);
        step(0.25f);
        // After 0.45 s in all, (0.45 - 0.2) / 0.5 = 0.5 of the fade is done. At 0.75 s it is
        // complete, and a value of 1 means fully shown.
        EXPECT_NEAR(widgetOf(screen, Screen_IAPProcessing::W_CANCEL)->mTransparency, 0.5f, 0.01f);
        step(0.3f);
        EXPECT_FLOAT_EQ(widgetOf(screen, Screen_IAPProcessing::W_WAITING_TEXT)->mTransparency, 1.0f);
        EXPECT_NE(widgetOf(screen, Screen_IAPProcessing::W_SPINNER)->getLocalAngleZ(), 0.0f);

        // Brings the total to 14.95 s, just under the limit; the next two steps reach 15.05 s and
        // cross it.
        step(14.2f);
        EXPECT_FALSE(screen->hasGivenUp());
        EXPECT_EQ(count(Pondle::MID_RequestStopPackDownload), 0);
        step(0.1f);
        EXPECT_TRUE(screen->hasGivenUp());
        EXPECT_EQ(count(Pondle::MID_RequestStopPackDownload), 1);
        for (int id : {Screen_IAPProcessing::W_WAITING_TEXT, Screen_IAPProcessing::W_SPINNER,
                       Screen_IAPProcessing::W_CANCEL})
            EXPECT_FALSE(widgetOf(screen, id)->isVisible()) << id;
        for (int id : {Screen_IAPProcessing::W_ERROR_TEXT, Screen_IAPProcessing::W_CLOSE})
            EXPECT_TRUE(widgetOf(screen, id)->isVisible()) << id;
        // Keeps updating after the limit, so a stop request sent on every later update would raise
        // the count.
        step(1.0f);
        EXPECT_EQ(count(Pondle::MID_RequestStopPackDownload), 1) << "given up once";

        for (int button : {Screen_IAPProcessing::W_CLOSE, Screen_IAPProcessing::W_CANCEL})
        {
            resetScreens();
            screen = dynamic_cast<Screen_IAPProcessing*>(push(Pondle::ST_IAP_PROCESSING));
            ASSERT_TRUE(screen);
            // The requests from the first part of the test and from the previous button are still
            // counted, so only the increase is compared.
            const int stops = count(Pondle::MID_RequestStopPackDownload);
            Kelvane::Widget::WidgetActionRet ret;
            // The event is passed in directly, so the close button can be tried without first
            // waiting for the error that shows it.
            screen->handleEvent(button, ret, widgetOf(screen, button));
            EXPECT_EQ(count(Pondle::MID_RequestStopPackDownload), stops + 1) << button;
            EXPECT_EQ(queueText(), "soft pop") << button;
        }
    }
}
