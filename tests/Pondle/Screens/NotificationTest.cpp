// Banners on their clock, the overlay's queue and interruptions, and both drawn headless and read back.
#include <Pondle/Screens/Notifications/LOTWAssetsNotification.h>
#include <Pondle/Screens/Notifications/Notification.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "../../Kelvane/GUI/Widgets/WidgetKit.h"
#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"
#include "NotificationOverlayState.h"
#include "ScreenManagerState.h"

using Kelvane::Color;
using Kelvane::Vector2;
using Pondle::Notification;
using Pondle::NotificationSingleton;

namespace PondleTest
{
    // A linear curve through the given (position, value) keys, held constant outside them.
    Kelvane::SharedPtr<Kelvane::Curve> linearCurve(std::initializer_list<std::pair<float, float>> keys)
    {
        // Goes through the same XML loader as curves in data files, so no curve has to be built by
        // hand. Keys are written in the order given, and callers list them by rising position.
        std::string xml = "<Curve type=\"linear\"><PreLoop value=\"Constant\"/><PostLoop value=\"Constant\"/><Keys>";
        for (const auto& key : keys)
            xml += "<Key position=\"" + std::to_string(key.first) + "\" value=\"" + std::to_string(key.second) +
                   "\"/>";
        xml += "</Keys></Curve>";
        return Kelvane::SharedPtr<Kelvane::Curve>(Kelvane::Curve::loadFromXmlBuffer(xml.data(), xml.size(), 0.0f));
    }

    // A pop-up like the game's "standard" banner: scale and colour from 0 to 1 over half a clock unit.
    Notification::NotificationTransitionBehavior popUpBehaviour()
    {
        Notification::NotificationTransitionBehavior behaviour;
        behaviour.xScaleCurve = linearCurve({{0.0f, 0.0f}, {0.5f, 1.0f}});
        behaviour.yScaleCurve = linearCurve({{0.0f, 0.0f}, {0.5f, 1.0f}});
        behaviour.colorCurve = linearCurve({{0.0f, 0.0f}, {0.5f, 1.0f}});
        behaviour.baseScale = Vector2(1.0f, 1.0f);
        behaviour.backgroundColor = Color(255, 255, 255, 255);
        behaviour.textColor = Color(255, 255, 255, 255);
        // Has to follow the curves, since the length is taken from them: keys at 0 and 0.5 give a
        // length of 0.5.
        behaviour.calcTransitionLength();
        return behaviour;
    }

    // One path for both sides: serveBannerFiles stores the layout under it and greenBanner loads
    // it.
    const char* const kBannerLayout = "/Pondle/Data/Notifications/Test_Banner.xml";

    // A banner of one green label filling the middle of the screen.
    Notification* greenBanner(float speed)
    {
        // The caller owns the result, either in a unique_ptr or by handing it to the overlay. The
        // banner files must be served before this runs, because buildUI reads the layout at once.
        // Only an entrance is set, so the banner leaves by running it backwards.
        auto* banner = new Notification();
        banner->buildUI(kBannerLayout);
        banner->mInBehavior = popUpBehaviour();
        banner->mSpeed = speed;
        return banner;
    }

    void serveBannerFiles(MemoryFileHandler& files)
    {
        // Sixteen opaque green texels for a 4 by 4 picture. The label spans half the screen's
        // width and a fifth of its height around the centre, so the centre pixel lies inside it
        // and the corners lie outside.
        files.add("/Pondle/Textures/banner_green.png", encodePNG(4, 4, std::vector<Color>(16, Color(0, 255, 0, 255))));
        files.add(kBannerLayout, R"(<Widgets><Widget type="WT_LABEL" id="1" pos="0.5 0.5" size="0.5 0.2"
                                    texBGName="/Pondle/Textures/banner_green.png"/></Widgets>)");
    }
}

// Gives banners a GL target, their files from memory and no fonts, so a test can step a banner by
// hand and measure it by one pixel.
class NotificationBannerTest : public PondleTest::GLTestFixture
{
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // The layout's fractions are scaled by this size, so it must match the target for the
        // centre of the banner to fall on the centre pixel.
        Kelvane::ScreenCoord::sScreenSize = Vector2(WIDTH, HEIGHT);
        // Source colours are added without another multiplication by alpha. A banner faded to a
        // quarter therefore reads back as about 63 of 255 over the cleared target; blending by
        // source alpha would scale it a second time, to about 16.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        PondleTest::serveBannerFiles(mFiles);
    }

    // Draws the banner alone on a transparent target, so a result of zero means it covered
    // nothing. The batch has to be flushed before the pixel is read, or the sprites may still be
    // waiting in it.
    Color drawnCentre(Notification& banner)
    {
        clear(Color(0, 0, 0, 0));
        Kelvane::SpriteBatch batch;
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        banner.draw(batch);
        batch.flush();
        return pixelAt(WIDTH / 2, HEIGHT / 2);
    }

    PondleTest::MemoryFileHandler mFiles;
    // The band alone is measured: its text, in no font, draws nothing over the centre.
    PondleTest::NoFontsScope mNoFonts;
};

TEST_F(NotificationBannerTest, ABannerGrowsStaysForItsDurationAndLeavesByPlayingItsEntranceBackwards)
{
    std::unique_ptr<Notification> banner(PondleTest::greenBanner(2.0f));
    ASSERT_NE(banner->mTextLabel, nullptr) << "a layout of one label makes it the text label";
    // The last curve key sits at 0.5, and that is where the entrance ends.
    EXPECT_FLOAT_EQ(banner->mInBehavior.length, 0.5f);
    EXPECT_EQ(banner->getState(), Notification::NS_IDLE);
    banner->goNotify("Hello", 3.0f);
    EXPECT_EQ(banner->getState(), Notification::NS_ENTERING);
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), drawnCentre(*banner))) << "at clock 0 it has no size";

    // Speed 2: the half-unit entrance takes a quarter second; the clock moves 2 × 0.0625 per frame.
    const float dt = 0.0625f;
    // The first step applies the curves at clock 0 and moves it to 0.125; the second applies them
    // at 0.125, a quarter of the way to 0.5, which gives 0.25 × 255, about 63.
    banner->update(dt);
    banner->update(dt);
    const Color halfway = drawnCentre(*banner);
    EXPECT_NEAR(halfway.g, 63, 2) << "each step applies the curves before the clock moves: a quarter faded in";
    EXPECT_EQ(halfway.r, 0);
    // These steps apply the curves at 0.25, 0.375 and 0.5. Only the last one reaches full size and
    // colour, and it also ends the entrance.
    for (int i = 0; i < 3; ++i)
        banner->update(dt);
    EXPECT_EQ(banner->getState(), Notification::NS_SHOWN);
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 255, 0, 255), drawnCentre(*banner)));

    // Duration 3.0 clock units at speed 2: 1.5 seconds shown (24 frames), leaving on the frame the clock passes 3.
    int shownFrames = 0;
    // Only updates that still return the shown state are counted. 24 × 0.125 lands exactly on 3.0,
    // which does not end the stay; the 25th update passes it and returns the leaving state. The
    // step is a power of two, so these sums carry no rounding.
    while (banner->update(dt) == Notification::NS_SHOWN)
        ++shownFrames;
    EXPECT_EQ(shownFrames, 24);
    EXPECT_EQ(banner->getState(), Notification::NS_LEAVING);
    EXPECT_FLOAT_EQ(banner->getClock(), 0.5f) << "without an exit the clock starts at the entrance's length";
    int leavingFrames = 0;
    // The clock runs down from 0.5 in steps of 0.125 and is at 0 after four updates; the fifth
    // returns idle and ends the loop uncounted.
    while (banner->update(dt) == Notification::NS_LEAVING)
        ++leavingFrames;
    EXPECT_EQ(leavingFrames, 4);
    EXPECT_EQ(banner->getState(), Notification::NS_IDLE);
    EXPECT_FLOAT_EQ(banner->getClock(), 0.0f);
}

TEST_F(NotificationBannerTest, ColoursSaturateScaleTargetsShowAndAnEndlessBannerWaitsToBeToldToLeave)
{
    std::unique_ptr<Notification> banner(PondleTest::greenBanner(1.0f));
    const struct
    {
        float value;
        int channel;
    } cases[] = {{2.0f, 255}, {0.5f, 100}, {-1.0f, 0}};
    // The curve value multiplies each channel of 200 and the product is held within 0 to 255: 2.0
    // gives 400, cut to 255; 0.5 gives 100; -1.0 gives -200, raised to 0.
    for (const auto& c : cases)
    {
        // Both keys hold the same value, so the clock does not affect the colour. The behaviour's
        // length is not recalculated and stays at the 0.5 set by popUpBehaviour.
        banner->mInBehavior.colorCurve = PondleTest::linearCurve({{0.0f, c.value}, {0.5f, c.value}});
        banner->mInBehavior.backgroundColor = Color(200, 200, 200, 200);
        banner->goNotify("x", -1.0f);
        // Read before any update: goNotify itself already applies the curves at clock 0.
        EXPECT_EQ(banner->mTextLabel->mBGColor.r, c.channel) << c.value;
        EXPECT_EQ(banner->mTextLabel->mBGColor.a, c.channel) << c.value;
        while (banner->getState() == Notification::NS_ENTERING)
            banner->update(0.1f);
        // A hundred steps of 0.1 at speed 1 are ten clock units, far beyond the entrance, and the
        // banner must still be shown.
        for (int i = 0; i < 100; ++i)
            banner->update(0.1f);
        EXPECT_EQ(banner->getState(), Notification::NS_SHOWN) << "a negative duration stays";
        // A banner with no end has to be sent away; it is then run to idle so that the next case
        // starts from rest.
        banner->goToNextState();
        while (banner->getState() != Notification::NS_IDLE)
            banner->update(0.1f);
    }

    // With the flag set the scale curves act on the scale target, which the first X step makes visible.
    Kelvane::Widget_Label* target = new Kelvane::Widget_Label(10, Vector2(10, 10), Vector2(10, 10));
    target->setVisible(false);
    // The target is handed to the banner's widget manager, and the test does not delete it.
    banner->getWidgetManager()->addWidget(target, 0);
    banner->mScaleTarget = target;
    banner->mUseScaleTarget = true;
    // The loop left a constant colour curve behind, so the normal behaviour is put back before
    // scales are measured.
    banner->mInBehavior = PondleTest::popUpBehaviour();
    // The earlier runs scaled this label, so it is set to a known base, from which any change
    // would show.
    banner->mTextLabel->setLocalScale2D(Vector2(1.0f, 1.0f));
    banner->goNotify("x", 1.0f);
    banner->update(0.25f);
    // Curves are applied before the clock moves, so the first update still uses clock 0. This step
    // of zero time applies them at 0.25, halfway to 0.5, and gives the scale of 0.5.
    banner->update(0.0f);
    EXPECT_TRUE(target->isVisible());
    EXPECT_NEAR(target->getLocalScale2D().x, 0.5f, 1e-4f);
    EXPECT_NEAR(banner->mTextLabel->getLocalScale2D().x, 1.0f, 1e-4f) << "the label keeps its base scale";
}

TEST_F(NotificationBannerTest, ALayoutThatDoesNotLoadLeavesTheBannerIdle)
{
    mFiles.add("/Pondle/Data/Notifications/Broken.xml", "not a layout");
    Notification banner;
    const int saved = Kelvane::Logger::mMinimalSeverityToLog;
    // The load is meant to fail, so its error is kept out of the log; the level is put back right
    // after the call, before any check.
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
    banner.buildUI("/Pondle/Data/Notifications/Broken.xml");
    Kelvane::Logger::mMinimalSeverityToLog = saved;
    banner.goNotify("x", 1.0f);
    EXPECT_EQ(banner.update(0.1f), Notification::NS_IDLE);
}

// The overlay with test banners registered under the boot's kinds.
class NotificationOverlayTest : public NotificationBannerTest
{
protected:
    // The base set-up comes first because the banners are built from the files it serves. The
    // screen manager is reset before install, which hooks the overlay into its callbacks.
    void SetUp() override
    {
        NotificationBannerTest::SetUp();
        PondleTest::resetScreenManagerState();
        overlay = NotificationSingleton::getInstancePtr();
        overlay->clearNotifications();
        overlay->addNotification("standard", PondleTest::greenBanner(2.0f));
        overlay->addNotification("results", PondleTest::greenBanner(2.0f));
        overlay->addNotification("lotw_assets", PondleTest::greenBanner(2.0f));
        overlay->install();
    }
    void TearDown() override
    {
        // The overlay and its banners go while the screen manager and the GL context are still
        // there.
        PondleTest::resetNotificationOverlay();
        PondleTest::resetScreenManagerState();
        NotificationBannerTest::TearDown();
    }

    // The overlay's update takes its time step through a pointer, as a callback argument. A
    // sixteenth of a second at the banners' speed of 2 moves the clock by 0.125.
    void frame(float dt = 1.0f / 16.0f) { overlay->update(&dt); }

    // Reports an unlock through the achievement manager's callback, which the overlay fills on
    // install, so the test covers that connection too. The screen id decides the banner's kind:
    // the results portal gets "results", the default -1 gets "standard".
    void achievement(const std::string& text, int screen = -1)
    {
        Kelvane::AchievementManager::AchievementNotificationParameters record;
        record.text = text;
        record.displayTime = 3.0f;
        record.screenID = screen;
        Kelvane::AchievementManager::getInstancePtr()->mNotificationCallback->invoke(&record);
    }

    // Broadcasts the notice the way the game would; the size travels as text and the overlay keeps
    // it as text.
    void lotwAvailable()
    {
        Kelvane::Message message(Kelvane::MC_Game, Pondle::MID_NotifyLOTWDownloadAvailability);
        message.setValueForKey("isDownloadAvailable", Kelvane::Property(1));
        message.setValueForKey("downloadSize", Kelvane::Property(std::string("12.5")));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    }

    NotificationSingleton* overlay = nullptr;
};

TEST_F(NotificationOverlayTest, TwoAchievementsOfOneFrameShowOneAfterTheOtherAndTheResultsKindServesTheResultsPortal)
{
    // Both are reported before a frame runs, so one frame has to start the first and leave the
    // second waiting.
    achievement("First");
    achievement("Second", Pondle::ST_RESULTS_PORTAL);
    frame();
    EXPECT_EQ(overlay->getCurrentKind(), "standard");
    EXPECT_EQ(overlay->getPendingCount(), 1u);
    Notification* first = overlay->getCurrent();
    // Never together: the second starts in the frame the first goes idle.
    int frames = 0;
    // The limit of 200 frames ends the loop if the banner never changes, so a fault fails the
    // checks below instead of hanging the run.
    while (overlay->getCurrent() == first && frames < 200)
    {
        frame();
        ++frames;
    }
    EXPECT_EQ(overlay->getCurrentKind(), "results");
    EXPECT_EQ(overlay->getCurrent()->mTextLabel->mText, "Second");
    EXPECT_EQ(first->getState(), Notification::NS_IDLE);
    // At 16 frames a second: 5 frames in, 25 shown (the clock must pass 3.0), 5 out.
    EXPECT_EQ(frames, 35);
}

TEST_F(NotificationOverlayTest, AnAchievementInterruptsTheDownloadBannerWhichReturnsAfterIt)
{
    lotwAvailable();
    frame();
    ASSERT_EQ(overlay->getCurrentKind(), "lotw_assets");
    // The entrance takes five of these frames, so after ten the banner is standing.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(overlay->getCurrent()->getState(), Notification::NS_SHOWN);
    EXPECT_EQ(overlay->getLOTWSizeText(), "12.5");

    achievement("Unlocked");
    // Checked without a frame in between: the notice itself sends the less urgent banner away.
    EXPECT_EQ(overlay->getCurrent()->getState(), Notification::NS_LEAVING) << "it leaves at once";
    lotwAvailable();
    // The two waiting are the achievement and the interrupted download banner; the repeated notice
    // adds no third entry.
    EXPECT_EQ(overlay->getPendingCount(), 2u) << "the interrupted banner waits once, not twice";
    std::vector<std::string> kinds;
    // Notes the kind each time it changes to another banner, skipping moments with none. The loop
    // stops by hand once the download banner is back, since that one does not leave by itself.
    for (int i = 0; i < 200 && (overlay->getCurrent() || overlay->getPendingCount()); ++i)
    {
        const std::string before = overlay->getCurrentKind();
        frame();
        if (!overlay->getCurrentKind().empty() && overlay->getCurrentKind() != before)
            kinds.push_back(overlay->getCurrentKind());
        if (overlay->getCurrentKind() == "lotw_assets" && kinds.size() == 2)
            break;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"standard", "lotw_assets"}));
}

// A destroyed overlay hears no more notices and leaves none of its callbacks behind; the next use makes a new one.
TEST_F(NotificationOverlayTest, ADestroyedOverlayStopsListeningAndTakesItsCallbacksAlong)
{
    // Counts the notices that get past the overlay. It registers after the overlay was installed,
    // and answers false so that it keeps nothing from others.
    struct Listener : Kelvane::MessageReceiver
    {
        Listener() : Kelvane::MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            heard += message.mID == Pondle::MID_NotifyLOTWDownloadAvailability;
            return false;
        }
        int heard = 0;
    } listener;
    lotwAvailable();
    EXPECT_EQ(listener.heard, 0) << "the overlay consumes the notice";

    NotificationSingleton::destroyInstance();
    // All four hooks must be empty, because a callback left behind would call into the deleted
    // overlay on the next frame, touch or achievement.
    EXPECT_FALSE(Kelvane::ScreenManager::mPostUpdateCallback);
    EXPECT_FALSE(Kelvane::ScreenManager::mPostDrawCallback);
    EXPECT_FALSE(Kelvane::ScreenManager::mTouchFirstResponderCallback);
    EXPECT_FALSE(Kelvane::AchievementManager::getInstancePtr()->mNotificationCallback);
    lotwAvailable();
    EXPECT_EQ(listener.heard, 1);

    // The old pointer refers to the destroyed object, so the instance has to be fetched again
    // before it is used.
    overlay = NotificationSingleton::getInstancePtr();
    EXPECT_EQ(overlay->getNotification("standard"), nullptr) << "a new overlay, without the old one's banners";
}

TEST_F(NotificationOverlayTest, TheQueueServesTheMostUrgentFirstAndEqualPrioritiesWaitInTurn)
{
    // The lower number is the more urgent: the offer is queued first with priority 1, yet it is
    // shown after every entry with priority 0.
    overlay->notify("offer", "lotw_assets", -1.0f, 1, Vector2());
    overlay->notify("a", "standard", 0.5f, 0, Vector2());
    overlay->notify("b", "results", 0.5f, 0, Vector2());
    frame();
    EXPECT_EQ(overlay->getCurrent()->mTextLabel->mText, "a");
    // Arrives while "a" is showing and "b" is waiting, all with equal priority, so it must line up
    // behind "b".
    overlay->notify("c", "standard", 0.5f, 0, Vector2());
    EXPECT_NE(overlay->getCurrent()->getState(), Notification::NS_LEAVING) << "an equal priority does not interrupt";
    std::vector<std::string> order{"a"};
    // A stay of 0.5 at 0.125 a frame makes each short banner last about 15 frames: five in, five
    // shown, five out. Three of them fit well within the 200 allowed, and the loop ends when the
    // fourth text appears.
    for (int i = 0; i < 200 && order.size() < 4; ++i)
    {
        frame();
        if (overlay->getCurrent() && overlay->getCurrent()->mTextLabel->mText != order.back())
            order.push_back(overlay->getCurrent()->mTextLabel->mText);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "offer"}));
}

TEST_F(NotificationOverlayTest, AQueuedKindThatIsNotRegisteredIsDropped)
{
    // The entry must leave the queue even though no banner can show it, or it would block the ones
    // behind it.
    overlay->notify("lost", "nonesuch", 1.0f, 0, Vector2());
    frame();
    EXPECT_EQ(overlay->getCurrent(), nullptr);
    EXPECT_EQ(overlay->getPendingCount(), 0u);
    EXPECT_EQ(overlay->getNotification("nonesuch"), nullptr) << "looking it up does not register it";
}

TEST_F(NotificationOverlayTest, TheOverlayDrawsItsBannerAndAPressOnItIsKeptFromTheScreens)
{
    overlay->notify("shown", "standard", -1.0f, 0, Vector2());
    // Five frames complete the entrance, so the band has its full size before pixels and presses
    // are tested; the duration of -1 keeps it there.
    for (int i = 0; i < 10; ++i)
        frame();
    clear(Color(0, 0, 0, 0));
    overlay->draw(nullptr);
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 255, 0, 255), pixelAt(WIDTH / 2, HEIGHT / 2)));
    // This point lies above the band, and must stay clear: the overlay draws nothing outside its
    // banner.
    EXPECT_TRUE(PondleTest::sameColor(Color(0, 0, 0, 0), pixelAt(WIDTH / 2, 20)));

    Kelvane::ScreenManager::TouchResponderParameters press{0, Vector2(WIDTH / 2, HEIGHT / 2), Vector2(), 1, false};
    overlay->touchFirstResponder(&press);
    EXPECT_TRUE(press.consumed);
    // The point (5, 5) lies in the corner, outside the band, so this press is left for the
    // screens.
    Kelvane::ScreenManager::TouchResponderParameters outside{0, Vector2(5, 5), Vector2(), 2, false};
    overlay->touchFirstResponder(&outside);
    EXPECT_FALSE(outside.consumed);
}

// Runs on the banner fixture, so the messages reach the banner without an overlay installed. It
// walks one banner through offer, download, finish and a second offer.
TEST_F(NotificationBannerTest, TheDownloadBannerTurnsIntoItsProgressAndFadesOutOnceTheUpdateIsApplied)
{
    mFiles.add("/Pondle/Data/Notifications/Test_LOTW.xml",
               R"(<Widgets>
                    <Widget type="WT_LABEL" id="1" pos="0.5 0.4" size="0.8 0.05"/>
                    <Widget type="WT_LABEL" id="2" pos="0.5 0.5" size="0.8 0.05"/>
                    <Widget type="WT_PUSH_BUTTON" id="3" pos="0.3 0.6" size="0.2 0.05"/>
                    <Widget type="WT_PUSH_BUTTON" id="4" pos="0.7 0.6" size="0.2 0.05"/>
                    <Widget type="WT_PROGRESS_BAR" id="5" pos="0.5 0.6" size="0.6 0.03"/>
                    <Widget type="WT_PUSH_BUTTON" id="7" pos="0.9 0.6" size="0.05 0.05"/>
                    <Widget type="WT_LABEL" id="8" pos="0.5 0.5" size="0.9 0.3"/>
                    <Widget type="WT_LABEL" id="9" pos="0.5 0.55" size="0.4 0.05"/>
                  </Widgets>)");
    using Pondle::LOTWAssetsNotification;
    LOTWAssetsNotification banner;
    banner.buildUI("/Pondle/Data/Notifications/Test_LOTW.xml");
    // The layout has several labels, so the text label is set by hand; it is found automatically
    // only in a layout of one.
    banner.mTextLabel = dynamic_cast<Kelvane::Widget_Label*>(banner.getWidgetManager()->getWidget(1));
    auto* bar = dynamic_cast<Kelvane::Widget_ProgressBar*>(banner.getWidgetManager()->getWidget(5));
    auto* size = dynamic_cast<Kelvane::Widget_Label*>(banner.getWidgetManager()->getWidget(9));
    // Both are dereferenced below, so a missing widget or one of another type must end the test
    // here.
    ASSERT_TRUE(bar && size);
    // A negative progress leaves the key out, which is how the started and applied messages are
    // sent.
    auto send = [](int id, int progress = -1) {
        Kelvane::Message message(Kelvane::MC_Game, id);
        if (progress >= 0)
            message.setValueForKey("downloadProgress", Kelvane::Property(progress));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
    };

    // The extra text is the size of the offer; "4" becomes a total of four assets, against which
    // the progress counts.
    banner.goNotify("New levels", -1.0f, std::string("4"));
    EXPECT_EQ(banner.getAssetTotal(), 4);
    EXPECT_TRUE(size->isVisible());
    EXPECT_EQ(size->mText.find("%"), std::string::npos) << "the size fills the caption's number field";
    EXPECT_FALSE(bar->isVisible());
    banner.update(0.1f);
    EXPECT_EQ(banner.getState(), Pondle::Notification::NS_SHOWN) << "no entrance curves: shown at once";

    send(Pondle::MID_NotifyLOTWDownloadStarted);
    // 1.2 seconds give the fade from offer to progress time to finish before the widgets are
    // checked.
    for (int i = 0; i < 12; ++i)
        banner.update(0.1f);
    EXPECT_EQ(banner.getFadeStep(), LOTWAssetsNotification::FS_DOWNLOADING);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(size->isVisible());

    send(Pondle::MID_NotifyLOTWDownloadProgress, 2);
    // Two of four assets fill half the bar.
    EXPECT_FLOAT_EQ(bar->mValue, 0.5f);
    // Arrives with two of four assets in, so the banner must stay in its downloading step.
    send(Pondle::MID_NotifyLOTWUpdateApplied);
    EXPECT_EQ(banner.getFadeStep(), LOTWAssetsNotification::FS_DOWNLOADING) << "not all assets are in yet";
    // Five of four would be 1.25; the bar is held at 1.0 and the count still passes as complete.
    send(Pondle::MID_NotifyLOTWDownloadProgress, 5);
    EXPECT_TRUE(banner.isAllDone());
    EXPECT_FLOAT_EQ(bar->mValue, 1.0f) << "an overshoot keeps the bar full";
    // The same message as before now has an effect, because all assets are in: it starts the
    // closing fade, which 0.8 seconds of updates bring to idle.
    send(Pondle::MID_NotifyLOTWUpdateApplied);
    EXPECT_EQ(banner.getFadeStep(), LOTWAssetsNotification::FS_FINISHED);
    for (int i = 0; i < 8; ++i)
        banner.update(0.1f);
    EXPECT_EQ(banner.getFadeStep(), LOTWAssetsNotification::FS_DONE);
    EXPECT_EQ(banner.getState(), Pondle::Notification::NS_IDLE);

    // An offer without a size says a download is needed and shows no size.
    banner.goNotify("New levels", -1.0f, std::string("unknown"));
    EXPECT_FALSE(size->isVisible());
}
