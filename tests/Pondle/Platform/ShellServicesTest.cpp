// The shell's services on a booted headless game: URL commands from outside, push registration and the age
// rules over it, push notifications, saving an image from the loopback server, the screen capture read back,
// dates in Los Angeles time.
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>

#include <filesystem>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Kelvane/Utilities/PushCommand.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Platform/Downloads/ShellAlerts.h>
#include <Pondle/Platform/Services/FacebookManager.h>
#include <Pondle/Platform/Shell/ShellOptions.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/MainThreadQueue.h>

#include "AgeGateAnswer.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "ShellFixture.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// The push commands the engine's dispatcher carried out.
    std::vector<std::string> gDispatchedPushCommands;
    // A free function with no object behind it, so it records into a global list. That list
    // outlives a test and has to be cleared before use.
    void notePushCommand(void* parameters)
    {
        gDispatchedPushCommands.push_back(static_cast<Kelvane::CommandData*>(parameters)->id);
    }

    // Every test here starts on a booted game with the age gate on top. Tests that need the hub
    // have to get past the gate first.
    class ShellServicesTest : public ShellFixture
    {
    protected:
        void SetUp() override
        {
            ShellFixture::SetUp();
            boot();
            // A fatal failure in SetUp keeps the test body from running, so no test goes on
            // without the gate it expects.
            ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
        }

        /// The files in the photo album once `count` have arrived or two seconds have passed.
        std::vector<std::string> photosAfterWaiting(size_t count)
        {
            std::vector<std::string> photos;
            // Runs the main thread's queued work until the condition holds or the time is up. In
            // the second case the caller gets what the last look found, so it has to check the
            // number itself.
            VANT::MainThreadQueue::shared().drainUntil(
                [&] {
                    // The condition is evaluated again and again; without this each look would add
                    // the same files once more and the count would be reached too early.
                    photos.clear();
                    // With an error code the iterator does not throw. If the album folder cannot
                    // be opened, it equals the end iterator at once and the list stays empty.
                    std::error_code error;
                    for (std::filesystem::directory_iterator entry(mController->photoAlbumPath(), error), end;
                         !error && entry != end; entry.increment(error))
                        photos.push_back(entry->path().string());
                    // More photos than asked for end the wait too, so a caller's exact size check
                    // can still catch one too many.
                    return photos.size() >= count;
                },
                // The wait ends as soon as the photos are there; the bound only has to outlast the 16 MB reply
                // the one-wide fetch queue reads first, which takes seconds under the sanitizers on a busy machine.
                30.0);
            return photos;
        }

        // Reads with a bound of 1u << 20, that is 1,048,576, far more than the few bytes the tests
        // save.
        static std::string contents(const std::string& path)
        {
            std::string text;
            VANT::readFileBounded(path, 1u << 20, text);
            return text;
        }
    };
}

using PondleTest::ShellServicesTest;

// Follows the command through three states: held while the age gate is up, carried out once when
// it is gone, and, for the weekly pack, passed on to the hub as a button press.
TEST_F(ShellServicesTest, EpisodeSelectOpensThePackSelectAtThePackAndIgnoresWhatIsNotAPackID)
{
    const std::string cases[] = {"pondleway://episodeselect?LP_BAD'--", "pondleway://episodeselect?../x",
                                 "pondleway://episodeselect", "pondleway://EpisodeSelect?LP_ORSOLO",
                                 "pondleway://referralstore", "pondleway://unknown?LP_ORSOLO", "not a url"};
    for (const std::string& url : cases)
    {
        // What the shell does not take as its own command it offers to the Facebook manager, so
        // the result must equal that manager's own answer for the same URL.
        EXPECT_EQ(mController->handleURL(url), mController->getFacebookManager()->handleURL(url)) << url;
        EXPECT_TRUE(ScreenManager::mPrepList.empty()) << url;
    }
    mController->handleURL("pondleway://episodeselect?LP_ORSOLO");
    EXPECT_TRUE(ScreenManager::mPrepList.empty()) << "the age gate is up: it comes first";
    // Removes the gate: the pops are queued, then committed, and the update with no elapsed time
    // settles the stack without a frame of the shell, which would already carry out the held
    // command.
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.0f);
    mController->handleURL("pondleway://episodeselect?LP_LOTW");
    EXPECT_TRUE(ScreenManager::mPrepList.empty()) << "the weekly pack is the hub's business";

    // The command held at the gate is carried out at the first frame without it, once.
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_WORLD_SELECT_V2));
    EXPECT_EQ(ScreenManager::mScreenStack.size(), 1u) << "the stack was replaced";
    // One more frame shows that the held command was dropped after use; otherwise the pack select
    // would be queued again here.
    refreshOnce();
    EXPECT_TRUE(ScreenManager::mPrepList.empty());

    // With the hub up, in the US, the command presses the hub's weekly-level button instead of doing nothing.
    Pondle::ScreenSettings::goMainMenu_v2(true);
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_MAIN_MENU_V2));
    // The press leaves no other trace the test can read, so the log line for a missing button
    // serves as the sign: present outside the US, absent inside it.
    const char* const nothingToPress = "no weekly-level button to press";
    Pondle::GameSettings::localeIsUSA = false;
    EXPECT_NE(PondleTest::loggedDuring([&] { mController->handleURL("pondleway://episodeselect?LP_LOTW"); })
                  .find(nothingToPress),
              std::string::npos)
        << "outside the US";
    Pondle::GameSettings::localeIsUSA = true;
    EXPECT_EQ(PondleTest::loggedDuring([&] { mController->handleURL("pondleway://episodeselect?LP_LOTW"); })
                  .find(nothingToPress),
              std::string::npos);
    // The locale is static and would otherwise stay set for the tests that run later in this
    // process.
    Pondle::GameSettings::localeIsUSA = false;
}

// Sends six requests that must save nothing, then one good one, and checks that just the good
// picture reaches the album.
TEST_F(ShellServicesTest, SaveImageFetchesOnlyWebAddressesOfTwoCharactersOrMoreWithinTheLimit)
{
    PondleTest::LoopbackHttpServer server;
    PondleTest::LoopbackHttpServer::Reply picture;
    picture.body = "PNG-bytes";
    server.setReply("/picture.png", picture);
    PondleTest::LoopbackHttpServer::Reply missing;
    missing.status = 404;
    missing.body = "not here";
    server.setReply("/missing.png", missing);
    PondleTest::LoopbackHttpServer::Reply huge;
    // One byte over the limit, the smallest body that must be refused.
    huge.body.assign(Pondle::BriskoGameViewController::IMAGE_DOWNLOAD_LIMIT + 1, 'x');
    server.setReply("/huge.png", huge);

    // The first four never reach the server: one character, no value, two characters that pass the
    // length rule but are no web address, and a file URL. The last two are fetched but not saved,
    // for their status and their size.
    for (const std::string& query : std::vector<std::string>{"img=a", "img", "img=ab", "img=file:///etc/passwd", "img=" + server.url("/missing.png"),
                                     "img=" + server.url("/huge.png")})
        mController->handleURL("pondleway://saveimage?" + query);
    // Asked for last on purpose. Fetches run one at a time, so once this picture is in the album
    // the earlier replies have been dealt with, and a wrongly saved one would make the count 2.
    mController->handleURL("pondleway://saveimage?img=" + server.url("/picture.png"));
    const std::vector<std::string> photos = photosAfterWaiting(1);
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(contents(photos[0]), "PNG-bytes");
    // An ASSERT, because the next line reads the current alert and needs one to be there.
    ASSERT_TRUE(mController->getAlerts().isShowing()) << "the player is told the picture is saved";
    EXPECT_EQ(mController->getAlerts().current().title, Kelvane::TextManager::getString("DOWNLOAD_SUCCESS"));
    EXPECT_EQ(server.requests().size(), 3u) << "only the three web addresses were asked for";
}

// Calls handleAgeChange with pairs of ages and compares how often push was registered and
// unregistered, and whether posting was switched off.
TEST_F(ShellServicesTest, AgeChangesSwitchPushAndSocialPostingWhenTheyCrossTheLimit)
{
    struct Case
    {
        int previous;
        int next;
        bool registeredBefore;
        int registrations;
        int unregistrations;
        int forbidsPosting;
    };
    // Going from 10 to 15 crosses the limit and registers once, unless push is registered already;
    // 15 to 10 unregisters; 15 to 20 crosses nothing. From 0 nothing happens. From -1, the gate's
    // first answer, 10 unregisters and forbids posting, while 15 changes nothing.
    const Case cases[] = {
        {10, 15, false, 1, 0, 0}, {10, 15, true, 0, 0, 0}, {15, 10, true, 0, 1, 0}, {15, 20, false, 0, 0, 0},
        {0, 10, false, 0, 0, 0},  {0, 15, false, 0, 0, 0}, {-1, 15, false, 0, 0, 0}, {-1, 10, true, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        // Set anew for each row, since the setting is stored and a -1 from one row would otherwise
        // show up in the next.
        Pondle::SaveKeys::setSetting(PondleConstants::SN_AllowFacebookPublishing, 1);
        Pondle::RemoteNotifications& push = mController->getRemoteNotifications();
        // The counters run on across rows and tests, so each row compares the difference and not
        // the total.
        const int registrations = push.registrations();
        const int unregistrations = push.unregistrations();
        mController->hasRegisteredForPush = c.registeredBefore;
        mController->handleAgeChange(c.previous, c.next);
        const std::string what = std::to_string(c.previous) + " to " + std::to_string(c.next);
        EXPECT_EQ(push.registrations() - registrations, c.registrations) << what;
        EXPECT_EQ(push.unregistrations() - unregistrations, c.unregistrations) << what;
        if (c.unregistrations)
        {
            EXPECT_FALSE(mController->hasRegisteredForPush) << what;
        }
        // Allowed is stored as 1 and forbidden as -1. The row from 15 to 10 keeps its 1: a later
        // drop in age ends push but leaves posting alone.
        EXPECT_EQ(Pondle::SaveKeys::getSetting(PondleConstants::SN_AllowFacebookPublishing, 0), c.forbidsPosting ? -1 : 1)
            << what << ": posting is forbidden (and the social network logged out) only for an age gate's first answer";
    }
}

// Covers two paths through the delegate: the device token, which sets or clears
// hasRegisteredForPush, and the notification payload, whose command URI goes on to the push
// dispatcher.
TEST_F(ShellServicesTest, PushTokensRegisterOnlyWithNotificationsOnAndCommandsReachTheDispatcher)
{
    Pondle::BriskoGameAppDelegate delegate(*mController);
    delegate.didBecomeActive();
    // The same token is delivered twice. It is ignored here and accepted below, after notification
    // types have been registered, so the types and not the token make the difference.
    delegate.didRegisterForRemoteNotifications({1, 2, 3});
    EXPECT_FALSE(mController->hasRegisteredForPush) << "no notification types enabled";
    mController->getRemoteNotifications().registerForRemoteNotificationTypes(6);
    delegate.didRegisterForRemoteNotifications({1, 2, 3});
    EXPECT_TRUE(mController->hasRegisteredForPush);
    delegate.didFailToRegisterForRemoteNotifications("no service");
    EXPECT_FALSE(mController->hasRegisteredForPush);

    Kelvane::PushCommand* commands = Kelvane::PushCommand::Get();
    commands->Register(Kelvane::CreateCallbackPtr(&PondleTest::notePushCommand), "shelltest", "", "");
    commands->ResumeNotifications();
    // Drops whatever earlier commands left in the global list, so the final comparison sees only
    // this test's.
    PondleTest::gDispatchedPushCommands.clear();
    Kelvane::PropertyList payload;
    payload.setValueForKey("PushCommandURI", Kelvane::Property(std::string("pondleway://shelltest:first")));
    delegate.didReceiveRemoteNotification(payload);
    EXPECT_FALSE(delegate.getNotifiedAchievement()) << "in front: nothing noted";
    delegate.willResignActive();
    // The command ends in the control character \x01, so it is not dispatched. The delegate still
    // notes that the game was opened from a notification, because it was in the background.
    payload.setValueForKey("PushCommandURI", Kelvane::Property(std::string("pondleway://shelltest:second\x01")));
    delegate.didReceiveRemoteNotification(payload);
    EXPECT_TRUE(delegate.getNotifiedAchievement()) << "opened from the notification";
    // A payload without a PushCommandURI must be accepted and dispatch nothing.
    delegate.didReceiveRemoteNotification(Kelvane::PropertyList());
    EXPECT_EQ(PondleTest::gDispatchedPushCommands, std::vector<std::string>{"first"}) << "control characters refused";
}

// Draws a frame with a blue top quarter over red, so a capture that is upside down or off by one
// row shows up in single pixels.
TEST_F(ShellServicesTest, TheScreenCaptureReadsAKnownFrameTopRowFirstAndKeepsOnlyTheLatest)
{
    const int width = 320;
    const int height = 480;
    // Clear respects the scissor box, so the test has to be off for the red to cover the whole
    // frame.
    Kelvane::gl().Disable(GL_SCISSOR_TEST);
    Kelvane::gl().ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    Kelvane::gl().Clear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom: the scissor box covers the top quarter of the screen.
    Kelvane::gl().Enable(GL_SCISSOR_TEST);
    // The box starts at row 480 * 3 / 4 = 360 from the bottom and is 120 rows high. Counted from
    // the top, these are image rows 0 to 119.
    Kelvane::gl().Scissor(0, height * 3 / 4, width, height / 4);
    Kelvane::gl().ClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    Kelvane::gl().Clear(GL_COLOR_BUFFER_BIT);
    Kelvane::gl().Disable(GL_SCISSOR_TEST);

    // A reference to the controller's single capture buffer, not a copy. It has to be checked
    // before the next capture, which overwrites what it shows.
    const std::vector<unsigned char>& first = mController->getUIImageFromScreen();
    ASSERT_EQ(mController->screenShotWidth(), width);
    ASSERT_EQ(mController->screenShotHeight(), height);
    ASSERT_EQ(first.size(), static_cast<size_t>(width * height * 4));
    const auto pixel = [&](const std::vector<unsigned char>& image, int x, int y) {
        // Four bytes per pixel, rows without padding. Pixel (319, 119) starts at (119 * 320 + 319)
        // * 4 = 153596. The bytes are returned as ints so that a failed check prints numbers.
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return std::vector<int>{image[at], image[at + 1], image[at + 2], image[at + 3]};
    };
    EXPECT_EQ(pixel(first, 0, 0), (std::vector<int>{0, 0, 255, 255})) << "the first row is the top of the screen";
    // The last blue pixel; the check after it takes the first pixel of the first red row, 120.
    // Together they fix the border to the row.
    EXPECT_EQ(pixel(first, 319, 119), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(first, 0, 120), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(first, 160, 479), (std::vector<int>{255, 0, 0, 255}));

    Kelvane::gl().ClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    Kelvane::gl().Clear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char>& second = mController->getUIImageFromScreen();
    EXPECT_EQ(pixel(second, 0, 0), (std::vector<int>{0, 255, 0, 255})) << "the latest capture replaced the first";
}

// Checks a pure calculation with `now` passed in, so the result depends neither on the clock nor
// on a booted game.
TEST(ShellDates, TheTimeUntilADateReadsItInLosAngelesTimeWithDaylightSavingTime)
{
    using Pondle::BriskoGameViewController;
    // 2026-01-01 08:00:00 UTC is midnight in Los Angeles (standard time, eight hours behind).
    const std::int64_t newYearInLA = 1767254400;
    struct Case
    {
        const char* date;
        std::int64_t now;
        int seconds;
    };
    // The result is the date minus now, in seconds: 23:59:00 on the eve of the new year gives -60.
    // The two March rows look an hour apart but their times differ by one second, because the hour
    // from 2:00 is skipped. Month 13 gives 0 and is not carried over into the next year.
    const Case cases[] = {
        {"2026-01-01 00:00:00", newYearInLA, 0},
        {"2026-01-01 00:00:10", newYearInLA, 10},
        {"2025-12-31 23:59:00", newYearInLA, -60},
        // 2026-07-01 00:00 in Los Angeles is 07:00 UTC (daylight time, seven hours behind).
        {"2026-07-01 00:00:00", 1782889200, 0},
        // Daylight time starts on 8 March 2026 at 2:00 and ends on 1 November 2026 at 2:00.
        {"2026-03-08 01:59:59", 1772963999, 0},
        {"2026-03-08 03:00:00", 1772964000, 0},
        {"2026-11-01 02:00:00", 1793527200, 0},
        {"2026-13-01 00:00:00", newYearInLA, 0},
        {"2026-01-01", newYearInLA, 0},
        {"2026-01-01 00:00:00 extra", newYearInLA, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BriskoGameViewController::timeIntervalForDate(c.date, c.now), c.seconds) << c.date;
}

namespace PondleTest
{
    // Separate from ShellServicesTest because that fixture boots in SetUp, while here the URL must
    // arrive before the game is booted.
    class ShellLaunchURLTest : public ShellFixture
    {
    };
}

using PondleTest::ShellLaunchURLTest;

// Follows a start URL through two waits, first for the game to load and then for the age gate to
// be answered.
TEST_F(ShellLaunchURLTest, AURLGivenAtStartIsCarriedOutOnceTheGameHasLoaded)
{
    Pondle::ShellOptions options;
    std::string error;
    // The lookup answers null for every name, so variables set on the machine running the test
    // cannot change the parsed options.
    ASSERT_TRUE(options.parse({"--data-dir", mLibrary.path(), "--url", "pondleway://episodeselect?LP_ORSOLO"},
                              [](const char*) -> const char* { return nullptr; }, error))
        << error;
    makeController(services());
    Pondle::BriskoGameAppDelegate delegate(*mController);
    // False here means not carried out yet, not lost: the pack select at the end comes from this
    // call.
    EXPECT_FALSE(delegate.openURL(options.url)) << "held while the game loads";
    boot();
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE)) << "a first start asks the age first";
    refreshOnce();
    // The stack and the queue are both checked, since a screen pushed too early could be in
    // either.
    EXPECT_FALSE(ScreenManager::getScreenWithName(Pondle::ST_WORLD_SELECT_V2)) << "the command does not skip the gate";
    EXPECT_FALSE(ScreenManager::isScreenInQueue(Pondle::ST_WORLD_SELECT_V2));

    // The player answers the gate; the command waited for it and is carried out over the hub that follows.
    auto* gate = dynamic_cast<Pondle::Screen_AgeGate*>(ScreenManager::peekTop());
    // The cast gives null if another screen is on top; the test has to stop before the gate is
    // used.
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->wheel(), nullptr);
    PondleTest::answerAgeGate(*gate, 13);
    ASSERT_TRUE(refreshUntilTop(Pondle::ST_WORLD_SELECT_V2));
    // Just the pack select remains: the command replaced the stack instead of laying a screen over
    // it.
    EXPECT_EQ(ScreenManager::mScreenStack.size(), 1u);
    EXPECT_FALSE(ScreenManager::getScreenWithName(Pondle::ST_AGE_GATE));
}
