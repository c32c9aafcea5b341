// The water-demo and bonus-pack download screens on the generated content: where widgets slide and how they
// fade, the download request behind the network test, and where each screen goes when it is done.
#include <Pondle/Screens/Screen_VexoDownload.h>
#include <Pondle/Screens/Screen_VudadDemo.h>

#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "DownloadScreensBench.h"
#include "StandInScreen.h"

using Kelvane::Color;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::Screen_VexoDownload;
using Pondle::Screen_VudadDemo;

namespace PondleTest
{
    // The helpers reach a screen through its base interfaces: `send` as a message receiver,
    // `press` as a widget event handler, `run` through plain updates. No test here has to simulate
    // a touch.
    class DownloadScreensTest : public DownloadScreensFixture
    {
    protected:
        /// `below` (bottom first, stand-ins) then `screenId` pushed and entered; the queue emptied.
        template <class Screen>
        Screen* open(unsigned int screenId, std::initializer_list<unsigned int> below = {})
        {
            // Several tests call `open` more than once, so each call starts from a reset and not
            // from the screens of the call before.
            resetScreens();
            // These go straight onto the stack and not through the queue, so they leave no push
            // behind that `queueText` would show.
            for (unsigned int id : below)
                ScreenManager::mScreenStack.push_back(new PondleTest::StandInScreen(id));
            // The cast gives null if another class answers to `screenId`. Just the entrance test
            // asserts on that; the others use the pointer at once.
            auto* screen = dynamic_cast<Screen*>(push(screenId));
            // Dropped so that a later `queueText` shows what the screen itself queued, not what
            // opening it left behind.
            ScreenManager::mPrepList.clear();
            return screen;
        }
        static void send(Kelvane::GameScreen& screen, int id, const char* key = nullptr,
                         const Kelvane::Property& value = Kelvane::Property())
        {
            Kelvane::Message message(Kelvane::MC_Game, id);
            // Without a key the message goes out with no properties, as the failure and completion
            // notices do.
            if (key)
                message.setValueForKey(key, value);
            // A cast to a reference throws when the screen is no message receiver, so a wrong
            // screen ends the test instead of swallowing the message.
            dynamic_cast<Kelvane::MessageReceiver&>(screen).messageRx(message);
        }
        static void press(Kelvane::GameScreen& screen, int id)
        {
            // The event goes directly to the handler. A hidden widget can therefore still be
            // pressed, which the double press on the download button relies on.
            Kelvane::Widget::WidgetActionRet ret;
            dynamic_cast<Kelvane::WidgetManagerEventHandler&>(screen).handleEvent(id, ret, widgetOf(&screen, id));
        }
        static void run(Kelvane::GameScreen& screen, float seconds)
        {
            // Steps of 1/60 s with the on-top flag set: 0.3 s is about 18 updates, and rounding in
            // the float sum can add one more.
            for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
                screen.update(1.0f / 60.0f, true);
        }
    };

    // `slideStart` and `fadedColor` are static and work on their arguments alone, so no screen is
    // opened here.
    TEST_F(DownloadScreensTest, WidgetsSlideInFromTheNearestEdge)
    {
        const Vector2 screen(320.0f, 480.0f);
        const Vector2 size(40.0f, 20.0f);
        struct Case
        {
            Vector2 target, start;
        };
        // A start lies one whole widget outside the edge, and the other coordinate is kept: x is
        // -40 on the left and 320 + 40 = 360 on the right, y is -20 above and 480 + 20 = 500
        // below.
        const Case cases[] = {{{96.0f, 200.0f}, {-40.0f, 200.0f}},   // 0.3 W: from the left
                              {{192.0f, 200.0f}, {360.0f, 200.0f}},  // 0.6 W: from the right
                              {{160.0f, 100.0f}, {160.0f, -20.0f}},  // centred, upper half: from above
                              {{160.0f, 400.0f}, {160.0f, 500.0f}}}; // centred, lower half: from below
        for (const Case& c : cases)
        {
            const Vector2 start = Screen_VudadDemo::slideStart(c.target, size, screen);
            EXPECT_FLOAT_EQ(start.x, c.start.x);
            EXPECT_FLOAT_EQ(start.y, c.start.y);
        }
        // The fraction says how much is gone, and colour and alpha shrink together. At 0.5 the red
        // 200 becomes 100 and the alpha 255 becomes 127.5, rounded to 128.
        const std::pair<float, Color> fades[] = {{0.0f, Color(200, 100, 50, 255)},
                                                 {0.5f, Color(100, 50, 25, 128)},
                                                 {1.0f, Color(0, 0, 0, 0)}};
        for (const auto& fade : fades)
            EXPECT_TRUE(sameColor(fade.second, Screen_VudadDemo::fadedColor(Color(200, 100, 50, 255), fade.first)));
    }

    // The entrance: a side widget half-way stands 29 % of the way out, the title pulses from half size, the
    // backdrop fades in; covered by a dialogue nothing moves; drawn headless the backdrop appears.
    TEST_F(DownloadScreensTest, TheEntranceSlidesFadesAndPulsesOnlyOnTop)
    {
        Screen_VudadDemo* screen = open<Screen_VudadDemo>(Pondle::ST_VUDAD_DEMO);
        // Stops the test before a null screen or one that was not entered is used below.
        ASSERT_TRUE(screen && screen->isEntered());
        Kelvane::Widget* download = widgetOf(screen, 4);
        Kelvane::Widget* title = widgetOf(screen, 7);
        ASSERT_TRUE(download && title);
        // A reference into the screen's own map, keyed by widget. It is read again after the
        // updates below, so the entry has to outlive the animation.
        const Screen_VudadDemo::TransitionInfo& slide = screen->getTransitions().at(download);
        ASSERT_EQ(slide.kinds, std::vector<Screen_VudadDemo::TransitionType>{Screen_VudadDemo::TT_SLIDE});
        EXPECT_LT(slide.start.x, 0.0f) << "download stands left of the middle";
        EXPECT_EQ(screen->getTransitions().at(title).kinds,
                  (std::vector<Screen_VudadDemo::TransitionType>{Screen_VudadDemo::TT_FADE, Screen_VudadDemo::TT_PULSE}));
        // The progress bar (6) and the spinner (8) stay hidden until a download runs.
        EXPECT_FALSE(widgetOf(screen, 6)->isVisible());
        EXPECT_FALSE(widgetOf(screen, 8)->isVisible());

        const float before = download->getLocalPosition2D().x;
        EXPECT_FLOAT_EQ(before, slide.start.x) << "the first update put it off-screen";
        // The second argument says whether the screen is on top. The quarter second passed here
        // must not count towards the entrance, or the half-way values below would be wrong.
        screen->update(0.25f, false);
        EXPECT_FLOAT_EQ(download->getLocalPosition2D().x, before) << "not on top: untouched";
        screen->update(0.25f, true);
        // The way left follows 1 - cos of a quarter turn: at the start 1 - cos 90° = 1, half-way 1
        // - cos 45° = 0.293, at the end 0. A slide from -40 to 60 would stand at 60 - 29.3 = 30.7
        // half-way.
        const float expected = slide.target.x + (1.0f - std::cos(0.25f * 3.14159265f)) * (slide.start.x - slide.target.x);
        EXPECT_NEAR(download->getLocalPosition2D().x, expected, 0.05f);
        // The scale runs from 0.5 to 1, so its middle is 0.75.
        EXPECT_NEAR(title->getLocalScale2D().x, 0.75f, 0.01f) << "half-way through the pulse";
        // With the 0.25 s above this makes 0.55 s on top, enough for the slide to land exactly on
        // its target and the title to reach full size.
        run(*screen, 0.3f);
        EXPECT_FLOAT_EQ(download->getLocalPosition2D().x, slide.target.x);
        EXPECT_NEAR(title->getLocalScale2D().x, 1.0f, 1e-4f);

        // The target starts fully transparent, so the alpha read below can only come from the
        // screen's own drawing.
        clear(Color(0, 0, 0, 0));
        screen->draw(1);
        const Color backdrop = pixelAt(20, 240);
        EXPECT_GT(int(backdrop.a), 200) << "the faded-in backdrop covers the screen";
    }

    // Download: the network test first; offline a dialogue; online the request once, with the spinner
    // turning; a failure goes back to the offer; only exactly 1.0 replaces the stack.
    TEST_F(DownloadScreensTest, TheWaterDemoDownloadsBehindTheNetworkTest)
    {
        // The hub lies below so that the two pops at the end have two screens to take: this one
        // and the hub.
        Screen_VudadDemo* screen = open<Screen_VudadDemo>(Pondle::ST_VUDAD_DEMO, {Pondle::ST_HUB});
        // Offline, the press queues the dialogue, and the download must not count as started.
        platform.mConnected = false;
        press(*screen, 4);
        EXPECT_EQ(queueText(), "push 509");
        EXPECT_FALSE(screen->isDownloadStarted());
        // The dialogue's push is thrown away, or it would still stand in the queue when the 0.9999
        // step expects an empty one.
        ScreenManager::mPrepList.clear();

        platform.mConnected = true;
        press(*screen, 4);
        // The second press comes while the first download is running and must not send a second
        // request.
        press(*screen, 4);
        ASSERT_EQ(messagesWithId(Pondle::MID_RequestVudadDemoDownload).size(), 1u);
        EXPECT_EQ(messagesWithId(Pondle::MID_RequestVudadDemoDownload)[0].properties.getValueForKey("AssetName")->asString(),
                  "Vudad-Demo-Content");
        EXPECT_EQ(game.eventText(0, {"context", "action"}), "game_action context=vudad_demo action=download_assets");
        EXPECT_TRUE(Pondle::downloading);
        EXPECT_FALSE(widgetOf(screen, 4)->isVisible());
        // Taken just before one single update, so the difference is exactly one spin step.
        const float angle = widgetOf(screen, 8)->getLocalAngleZ();
        screen->update(1.0f / 60.0f, true);
        EXPECT_NEAR(widgetOf(screen, 8)->getLocalAngleZ() - angle, Screen_VudadDemo::SPIN_STEP, 1e-5f);

        // A failure undoes what the press did: the flag is cleared, the button returns and the
        // spinner goes.
        send(*screen, Pondle::MID_NotifyVudadDemoDownloadFailed);
        EXPECT_FALSE(Pondle::downloading);
        EXPECT_TRUE(widgetOf(screen, 4)->isVisible());
        EXPECT_FALSE(widgetOf(screen, 8)->isVisible());
        // Started again, so that the progress notices below reach a running download.
        press(*screen, 4);
        // Just short of complete: the bar shows the value, but nothing is queued yet.
        send(*screen, Pondle::MID_NotifyVudadDemoDownloadProgress, "downloadProgress", Kelvane::Property(0.9999f));
        EXPECT_EQ(queueText(), "");
        EXPECT_NEAR(dynamic_cast<Kelvane::Widget_ProgressBar*>(widgetOf(screen, 6))->mValue, 0.9999f, 1e-6f);
        send(*screen, Pondle::MID_NotifyVudadDemoDownloadProgress, "downloadProgress", Kelvane::Property(1.0f));
        EXPECT_EQ(queueText(), "pop*2 push 543");
        // The last operation queued is the push, and it carries the property for the next screen.
        EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("UnloadCharacters")->asInt(), 1);
    }

    // Close: once, the download stopped, the widgets leave, the hub returns behind a fade.
    TEST_F(DownloadScreensTest, CloseLeavesOnceForTheHub)
    {
        Screen_VudadDemo* screen = open<Screen_VudadDemo>(Pondle::ST_VUDAD_DEMO);
        // Longer than the entrance, so closing starts from widgets at rest.
        run(*screen, 0.6f);
        press(*screen, 5);
        // The close button and the back key lead to the same exit. The second one finds the screen
        // already closing, hence one stop request and one set of operations.
        screen->backKeyPressed();
        EXPECT_EQ(messagesWithId(Pondle::MID_RequestStopVudadDemoDownload).size(), 1u);
        EXPECT_EQ(queueText(), "pop push 528 push 521");
        // The same transition records now run the other way, from the target outwards.
        EXPECT_FALSE(screen->getTransitions().begin()->second.entering);
        frames(60);
        EXPECT_EQ(stackText(), "528 521") << "the exit animation pops nothing more";

        // The bonus pack's close goes back one screen, or to the challenge list over the scroll group it came
        // from, popping itself once.
        Screen_VexoDownload* pack = open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD, {Pondle::ST_HUB});
        pack->backKeyPressed();
        pack->backKeyPressed();
        EXPECT_EQ(messagesWithId(Pondle::MID_RequestStopPackDownload).size(), 1u);
        EXPECT_EQ(queueText(), "soft pop");
        pack = open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD, {Pondle::ST_SCROLL_GROUP, Pondle::ST_GAME});
        // Set after the screen was opened, so the result shows that the flag is read on closing.
        // Of the three screens the two pops take the pack and the game, and the list lands on the
        // scroll group.
        Pondle::GameSettings::game2challenge = true;
        pack->backKeyPressed();
        EXPECT_EQ(queueText(), "pop pop push 545");
    }

    // The path keeps its folder and extension, and the language code goes in front of the
    // extension. The English logo carries no code.
    TEST_F(DownloadScreensTest, TheBonusPackLogoSpeaksThePlayersLanguage)
    {
        EXPECT_EQ(Screen_VexoDownload::localisedLogoPath("/Pondle/Textures/logo.png", "fr"),
                  "/Pondle/Textures/KLT_logo_fr.png");
        // Copied into a string, because the second `open` resets the screens this texture belongs
        // to.
        const std::string english = widgetOf(open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD), 1)->getTexture(0)->getFileName();
        // Changed before the second screen is opened, which then picks its logo by the new
        // language. The fixture's TearDown puts English back.
        Kelvane::TextManager::mCurrentLanguage = Kelvane::FRENCH_NTSC;
        Screen_VexoDownload* screen = open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD);
        EXPECT_NE(english.find("KLT_logo.png"), std::string::npos);
        EXPECT_NE(widgetOf(screen, 1)->getTexture(0)->getFileName().find("KLT_logo_fr.png"), std::string::npos);
        EXPECT_FALSE(widgetOf(screen, 9)->isVisible());
    }

    // The bonus pack: the request, the size caption while it runs, back to the offer on failure.
    TEST_F(DownloadScreensTest, TheBonusPackDownloadsAndRecoversFromAFailure)
    {
        Screen_VexoDownload* screen = open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD, {Pondle::ST_HUB});
        press(*screen, 4);
        EXPECT_EQ(messagesWithId(Pondle::MID_RequestPackDownload).size(), 1u);
        EXPECT_TRUE(screen->isSpinning());
        EXPECT_FALSE(Pondle::downloading) << "the water demo's flag is its own";
        EXPECT_TRUE(widgetOf(screen, 9)->isVisible());
        // Moves the bar off zero, so that the zero expected after the error proves a reset.
        send(*screen, Pondle::MID_NotifyPackDownloadProgress, "downloadProgress", Kelvane::Property(0.5f));
        EXPECT_FLOAT_EQ(dynamic_cast<Kelvane::Widget_ProgressBar*>(widgetOf(screen, 6))->mValue, 0.5f);
        send(*screen, Pondle::MID_NotifyPackDownloadError);
        EXPECT_FALSE(screen->isSpinning());
        EXPECT_FALSE(widgetOf(screen, 9)->isVisible());
        EXPECT_TRUE(widgetOf(screen, 4)->isVisible());
        EXPECT_FLOAT_EQ(dynamic_cast<Kelvane::Widget_ProgressBar*>(widgetOf(screen, 6))->mValue, 0.0f);
    }

    // Where a finished bonus-pack download leads, by what lies below and the challenge flag.
    TEST_F(DownloadScreensTest, CompletionReturnsToWhereThePlayerCameFrom)
    {
        struct Case
        {
            // The list is only a view of its elements. Written in braces inside `cases`, they live
            // as long as that array; a `Case` copied out of the test would point at nothing.
            std::initializer_list<unsigned int> below;
            bool game2challenge;
            const char* queue;
            int storyline; // -1: untouched
            bool challengeReady;
        };
        // The pops count the pack itself: four screens below make five and two make three. Over a
        // scroll group or a game only the pack goes. In the last row the game carries on and is
        // told that its challenge is ready.
        const Case cases[] = {
            {{Pondle::ST_MENU_BACKGROUND, Pondle::ST_WORLD_SELECT, Pondle::ST_SCROLL_GROUP, Pondle::ST_CHALLENGES},
             false, "pop*5 push 528 push 540", -1, false},
            {{Pondle::ST_MENU_BACKGROUND, Pondle::ST_HUB}, false, "pop*3 push 528 push 521", 1000, false},
            {{Pondle::ST_GAME, Pondle::ST_SCROLL_GROUP}, true, "pop push 545", -1, false},
            {{Pondle::ST_GAME}, false, "pop", -1, true},
        };
        for (const Case& c : cases)
        {
            Screen_VexoDownload* screen = open<Screen_VexoDownload>(Pondle::ST_VEXO_DOWNLOAD, c.below);
            Pondle::GameSettings::game2challenge = c.game2challenge;
            // Differs from the 1000 the hub row expects, so an untouched storyline can be told
            // from one that was set.
            Pondle::GameSettings::currentStoryline = 1001;
            // Drops what opening the screen recorded before the completion notice is sent.
            platform.mRequests.clear();
            send(*screen, Pondle::MID_NotifyPackDownloadComplete);
            EXPECT_EQ(queueText(), c.queue) << c.queue;
            EXPECT_TRUE(screen->isClosing());
            EXPECT_FALSE(Pondle::GameSettings::game2challenge) << c.queue;
            EXPECT_EQ(Pondle::GameSettings::currentStoryline, c.storyline < 0 ? 1001 : c.storyline) << c.queue;
            EXPECT_EQ(messagesWithId(Pondle::MID_NotifyChallengeReady).size(), c.challengeReady ? 1u : 0u) << c.queue;
            if (std::string(c.queue).find("push 540") != std::string::npos)
            {
                // In this row both pushes, not just the last, have to carry the property; the pops
                // are passed over.
                for (const auto& operation : ScreenManager::mPrepList)
                {
                    if (operation.operation == ScreenManager::SO_Push)
                    {
                        EXPECT_EQ(operation.properties.getValueForKey("goChallenges")->asInt(), 1);
                    }
                }
            }
        }
    }
}
