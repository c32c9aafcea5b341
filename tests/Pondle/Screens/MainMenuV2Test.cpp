// The main hub on the generated content and the project's own save database: the pages it builds and draws,
// the logo per language, the no-stars mode, paging, what its buttons send with the network up and down, the
// level-of-the-week countdown and the daily dose on a set clock.
#include <Pondle/Screens/Menus/Screen_MainMenu_v2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Screens/Menus/HubQueries.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Menus/HubCalendar.h>
#include <Pondle/Screens/Results/PortalSettings.h>
#include <Pondle/Screens/Boot/ScreenLoader.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "HubTestSupport.h"
#include "LogCapture.h"
#include "MemoryFileHandler.h"

using Kelvane::Color;
using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::Screen_MainMenu_v2;

namespace PondleTest
{
    class MainMenuV2Test : public HubContentFixture
    {
    protected:
        /// The hub pushed on the screen manager (as the boot does with `firstLoad`) and updated once.
        Screen_MainMenu_v2& enterHub(bool firstLoad = false)
        {
            PropertyList properties;
            if (firstLoad)
                properties.setValueForKey("FirstLoad", Kelvane::Property(1));
            mHub = dynamic_cast<Screen_MainMenu_v2*>(enterScreen(Pondle::ST_MAIN_MENU_V2, properties));
            EXPECT_NE(mHub, nullptr);
            return *mHub;
        }

        Kelvane::Widget* widget(int id) const { return mHub->mWidgetManager->getWidget(id); }

        /// A shorts page after the storylines' pages, its link `link`.
        static void addShortsPage(const std::string& link)
        {
            Kelvane::DatabaseManager::queryDatabase(
                Pondle::PondleGame::SAVE_DATABASE_KEY,
                "INSERT INTO HubInfo (ID, Storyline, TitleTexture, MainTexture, FrameTexture, ItemSQL1, DisplayOrder) "
                "VALUES (8, 1002, '', '', '', ?, 3)",
                {Kelvane::DatabaseValue(link)});
        }

        /// The hub drawn headless into a cleared frame.
        std::vector<Color> render()
        {
            clear(Color(0, 0, 0, 0));
            mHub->draw(0);
            mHub->draw(1);
            return readPixels();
        }

        Screen_MainMenu_v2* mHub = nullptr;
    };

    // The boot's first entry on the project's own database: a first-time player sees the three storylines' pages
    // in DisplayOrder 0.7 screen widths apart, cannot page, has no dots and no arrows, and the intro slides in.
    TEST_F(MainMenuV2Test, BootsToTheHubOfAFirstTimePlayer)
    {
        GameSettings::currency = Pondle::CurrencySystem();
        Pondle::ScreenSettings::goMainMenu_v2(true);
        ScreenManager::update(0.016f);
        auto* hub = dynamic_cast<Screen_MainMenu_v2*>(ScreenManager::peekTop());
        ASSERT_NE(hub, nullptr);
        mHub = hub;
        ASSERT_TRUE(hub->widgetsLoaded());
        EXPECT_TRUE(hub->hasNoStars());
        EXPECT_EQ(hub->getSubscreenIds(), (std::vector<int>{1000, 1001, 1199}));
        for (int page = 0; page < 3; ++page)
        {
            Kelvane::Widget* group = widget(hub->getSubscreenIds()[page] + 902);
            ASSERT_NE(group, nullptr);
            EXPECT_NEAR(group->getLocalPosition2D().x, WIDTH * (0.35f + 0.7f * page), 0.01f);
        }
        for (int id : {752, 753, 951, 302, 303, 501, 1152, 1153, 1351})
            EXPECT_NE(widget(id), nullptr) << id;
        EXPECT_FALSE(hub->getPageScroller()->mEnabled);
        EXPECT_TRUE(hub->getPageScroller()->mDots.empty());
        EXPECT_FALSE(widget(30)->isVisible());
        EXPECT_FALSE(widget(31)->isVisible());
        EXPECT_EQ(hub->getHubState(), Screen_MainMenu_v2::HS_INTRO_SLIDE) << "the first loaded update ends the wait";
        EXPECT_FLOAT_EQ(hub->getCamera()->getPosition().x, -WIDTH * 0.5f);

        // The slide passes the first page by 200 points, settles on it and hands the camera to the scroller; the
        // sky is behind every view it passes, left of the first page and right of the second.
        Pondle::PortalSettings* before = Pondle::PortalSettings::getInstance();
        float farthest = -1e9f;
        for (int frame = 0; frame < 80; ++frame)
        {
            hub->update(1.0f / 60.0f, true);
            farthest = std::max(farthest, hub->getCamera()->getPosition().x);
            if (frame % 8 == 0 && hub->getHubState() == Screen_MainMenu_v2::HS_INTRO_SLIDE)
            {
                const std::vector<Color> pixels = render();
                const long bare = std::count_if(pixels.begin(), pixels.end(), [](const Color& c) { return c.a < 255; });
                EXPECT_EQ(bare, 0) << "frame " << frame << ", camera at " << hub->getCamera()->getPosition().x;
            }
        }
        EXPECT_NEAR(farthest, WIDTH * 0.35f + 200.0f, 2.0f);
        EXPECT_EQ(hub->getHubState(), Screen_MainMenu_v2::HS_BROWSING);
        EXPECT_FALSE(widget(4000)->isVisible());
        EXPECT_NE(std::find(mPlatform.requestIds().begin(), mPlatform.requestIds().end(),
                            Pondle::MID_RequestConnectionTest),
                  mPlatform.requestIds().end());
        // The hint dialogue shows the tokens the save database holds, read once the hub browses.
        EXPECT_EQ(GameSettings::currency.getCount(Pondle::CurrencySystem::CT_HintTokens), 3);
        GameSettings::currency = Pondle::CurrencySystem();

        // Leaving keeps no page for a first-time player; the next visit reads the portal settings afresh.
        GameSettings::currentScreenIndex = 7;
        hub->exit();
        EXPECT_EQ(GameSettings::currentScreenIndex, 7);
        enterHub();
        EXPECT_NE(Pondle::PortalSettings::getInstance(), before);
    }

    // Drawn headless: the sky, the page picture and the logo of the language, English's for Spanish, Japanese
    // and Portuguese.
    TEST_F(MainMenuV2Test, DrawsThePageAndTheLogoOfTheLanguage)
    {
        struct Case
        {
            Kelvane::Language language;
            const char* logo;
        };
        const Case cases[] = {{Kelvane::ENGLISH_NTSC, "PQX_Logo_en"},
                              {Kelvane::FRENCH_NTSC, "PQX_Logo_fr"},
                              {Kelvane::SPANISH_NTSC, "PQX_Logo_en"},
                              {Kelvane::GERMAN, "PQX_Logo_de"},
                              {Kelvane::JAPANESE, "PQX_Logo_en"}};
        Kelvane::Widget* logo = nullptr;
        std::map<std::string, Color> logoColours;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.logo);
            Kelvane::TextManager::mCurrentLanguage = c.language;
            enterHub();
            logo = widget(101);
            ASSERT_NE(logo, nullptr);
            const std::string texture = logo->getTexture(0)->getFileName();
            EXPECT_NE(texture.find(c.logo), std::string::npos) << texture;
            const std::vector<Color> pixels = render();
            // The logo's face, left of its lettering.
            const Vector2 at = logo->getWorldPosition2D() - mHub->getCamera()->getPosition() +
                               Vector2(WIDTH * 0.5f, HEIGHT * 0.5f) + Vector2(-WIDTH * 0.26f, -4.0f);
            const Color face = pixels[size_t(at.y) * WIDTH + size_t(at.x)];
            EXPECT_EQ(face.a, 255);
            if (logoColours.count(c.logo))
            {
                EXPECT_TRUE(sameColor(logoColours[c.logo], face));
            }
            logoColours[c.logo] = face;
            // Sky at the top corner; the page picture (a light panel) fills the middle of the first page.
            EXPECT_GT(pixels[size_t(2) * WIDTH + 2].b, 200);
            const Color middle = pixels[size_t(HEIGHT * 0.5f) * WIDTH + WIDTH / 2];
            EXPECT_EQ(middle.a, 255);
        }
        EXPECT_FALSE(sameColor(logoColours["PQX_Logo_en"], logoColours["PQX_Logo_fr"]));
        EXPECT_FALSE(sameColor(logoColours["PQX_Logo_en"], logoColours["PQX_Logo_de"]));
    }

    // Drawn headless, each on its page: the two storylines' home characters stand inside their cards, the second
    // (drawn at twice the first's skeleton scale) as much as the first.
    TEST_F(MainMenuV2Test, EachHomeCharacterStandsInsideItsCard)
    {
        enterHub();
        for (int idx = 0; idx < 2; ++idx)
        {
            SCOPED_TRACE(idx);
            auto* character = dynamic_cast<Kelvane::Widget_Animation*>(widget(1101 + idx));
            const Kelvane::Widget* card = widget(752 + idx);
            ASSERT_TRUE(character && card);
            const Vector2 centre = card->getWorldPosition2D();
            mHub->getCamera()->setPosition(Vector2(centre.x, mHub->getCamera()->getPosition().y));
            const Vector2 origin = mHub->getCamera()->getPosition() - Vector2(WIDTH * 0.5f, HEIGHT * 0.5f);
            const std::vector<Color> drawn = render();
            character->setVisible(false);
            const std::vector<Color> without = render();
            character->setVisible(true);
            const Vector2 half(card->mBaseSize.x * card->getWorldScale2D().x * 0.5f,
                               card->mBaseSize.y * card->getWorldScale2D().y * 0.5f);
            int inside = 0, outside = 0;
            for (size_t i = 0; i < drawn.size(); ++i)
                if (!sameColor(drawn[i], without[i]))
                {
                    const Vector2 at = origin + Vector2(float(i % WIDTH), float(i / WIDTH)) - centre;
                    (std::fabs(at.x) <= half.x && std::fabs(at.y) <= half.y ? inside : outside) += 1;
                }
            EXPECT_GT(inside, int(half.x * half.y)) << "the character fills a good part of its card";
            EXPECT_EQ(outside, 0) << "and nothing of it lies past the card";
        }
    }

    // Drawn headless: the home character of the first page stands at its place (the anchor's, offset) and rocks
    // while it idles; hiding its widget takes every pixel it drew away.
    TEST_F(MainMenuV2Test, DrawsTheHomeCharacterWhereItStandsAndItRocks)
    {
        enterHub();
        auto* character = dynamic_cast<Kelvane::Widget_Animation*>(widget(1101));
        ASSERT_NE(character, nullptr);
        ASSERT_NE(character->mActor, nullptr);
        ASSERT_TRUE(character->mActor->mDescriptionLoaded && character->mActor->mSkeletonInitialised);
        const std::vector<Color> drawn = render();
        character->setVisible(false);
        const std::vector<Color> without = render();
        character->setVisible(true);

        const Vector2 at = character->getWorldPosition2D() - mHub->getCamera()->getPosition() +
                           Vector2(WIDTH * 0.5f, HEIGHT * 0.5f);
        int changed = 0;
        int astray = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (!sameColor(drawn[i], without[i]))
            {
                ++changed;
                const Vector2 offset(float(i % WIDTH) - at.x, float(i / WIDTH) - at.y);
                astray += offset.x * offset.x + offset.y * offset.y > 100.0f * 100.0f ? 1 : 0;
            }
        EXPECT_GT(changed, 3000) << "the character's picture covers a good part of its page";
        EXPECT_EQ(astray, 0) << "and stays around its place";

        for (int frame = 0; frame < 30; ++frame)
            mHub->update(1.0f / 60.0f, true);
        const std::vector<Color> later = render();
        int moved = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            moved += sameColor(drawn[i], later[i]) ? 0 : 1;
        EXPECT_GT(moved, 100) << "half a second of idling turns it";
    }

    // A drag carried more than 0.175 of a page past the next page drops the finger; the view glides back to
    // that page in 0.425 s. A slide by the arrows moves one page in 0.15 s.
    TEST_F(MainMenuV2Test, PagingByDragAndBySlideSettlesOnTheNextPage)
    {
        earnStars();
        Screen_MainMenu_v2& hub = enterHub();
        ASSERT_FALSE(hub.hasNoStars());
        Kelvane::Widget_ScrollableCamera* scroller = hub.getPageScroller();
        ASSERT_EQ(scroller->mPageCount, 3);
        EXPECT_TRUE(widget(31)->isVisible());
        EXPECT_FALSE(widget(30)->isVisible());

        // The finger is moved on the screen, as a player moves it; the hub shifts it into its world.
        const float y = HEIGHT * 0.4f;
        float x = WIDTH * 0.97f;
        hub.touchDown(1, Vector2(x, y));
        float furthest = 0.0f;
        for (int step = 0; step < 2 || (step < 40 && scroller->mState == Kelvane::Widget_ScrollableCamera::SC_DRAGGING);
             ++step)
        {
            const float next = x - 8.0f;
            hub.touchMoved(1, Vector2(next, y), Vector2(x, y));
            x = next;
            hub.update(1.0f / 60.0f, true);
            furthest = std::max(furthest, scroller->getCurrentIndexPercentage());
        }
        EXPECT_EQ(hub.getCurrentPage(), 1);
        EXPECT_GT(furthest, 1.175f);
        EXPECT_LT(furthest, 1.4f) << "stopped soon after the limit";
        EXPECT_EQ(scroller->mState, Kelvane::Widget_ScrollableCamera::SC_TIMED_MOVE);
        EXPECT_EQ(scroller->mTimedTarget, 1);
        EXPECT_FLOAT_EQ(scroller->mTimedDuration, 0.425f);
        hub.touchUp(1, Vector2(x, y));
        for (int frame = 0; frame < 30; ++frame)
            hub.update(1.0f / 60.0f, true);
        EXPECT_NEAR(scroller->getCurrentIndexPercentage(), 1.0f, 0.01f);
        EXPECT_NEAR(hub.getCamera()->getPosition().x, WIDTH * 1.05f, 1.0f);
        EXPECT_EQ(hub.getCurrentSubscreen(), Screen_MainMenu_v2::SUBSCREEN_TARBO);
        int seen = 0;
        Kelvane::DatabaseIterator row(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                      "SELECT EventValue FROM PlayerData WHERE EventName = 'Player_Seen_Tarbo'");
        if (row.isValid() && row.next())
            seen = row.getIntAtIndex(0);
        EXPECT_EQ(seen, 1);

        Kelvane::Widget::WidgetActionRet ret;
        hub.handleEvent(31, ret, widget(31));
        EXPECT_EQ(scroller->mTimedTarget, 2);
        EXPECT_FLOAT_EQ(scroller->mTimedDuration, 0.15f);
        for (int frame = 0; frame < 15; ++frame)
            hub.update(1.0f / 60.0f, true);
        EXPECT_EQ(hub.getCurrentPage(), 2);
        EXPECT_EQ(hub.getCurrentSubscreen(), Screen_MainMenu_v2::SUBSCREEN_STORY_EXTRA);
        EXPECT_FALSE(widget(31)->isVisible());

        // The page is kept for the next visit, which opens on it at once.
        hub.exit();
        EXPECT_EQ(GameSettings::currentScreenIndex, 2);
        EXPECT_EQ(enterHub().getPageScroller()->getCurrentIndex(), 2);
    }

    // A tap on the part of a neighbour page that shows at the edge, its picture or its play button, glides to that
    // page and opens nothing; the third storyline's page opens the episode select of its packs.
    TEST_F(MainMenuV2Test, ATapOnANeighbourPagePagesAndTheThirdStorylineOpensItsPacks)
    {
        earnStars();
        Screen_MainMenu_v2& hub = enterHub();
        const auto tap = [&hub](const Vector2& at) {
            hub.touchDown(1, at);
            hub.update(1.0f / 60.0f, true);
            hub.touchUp(1, at);
            for (int frame = 0; frame < 30; ++frame)
                hub.update(1.0f / 60.0f, true);
        };
        // Each page's picture stands where the first page's does in the view once it is paged to.
        const auto offCentre = [this, &hub](int picture) {
            return widget(picture)->getWorldPosition2D().x - hub.getCamera()->getPosition().x;
        };
        const float first = offCentre(752);
        tap(Vector2(WIDTH * 0.97f, HEIGHT * 0.4f));
        EXPECT_EQ(hub.getCurrentPage(), 1);
        EXPECT_NEAR(offCentre(753), first, 1.0f);
        tap(Vector2(WIDTH * 0.03f, HEIGHT * 0.4f));
        EXPECT_EQ(hub.getCurrentPage(), 0);
        EXPECT_EQ(pushes(), "");

        tap(Vector2(WIDTH * 0.97f, HEIGHT * 0.4f));
        tap(Vector2(WIDTH * 0.97f, HEIGHT * 0.4f));
        EXPECT_EQ(hub.getCurrentPage(), 2);
        EXPECT_NEAR(offCentre(752 + Pondle::HubQueries::THIRD_STORYLINE_PAGE - 1000), first, 1.0f);
        EXPECT_EQ(pushes(), "");
        tap(widget(501)->getWorldPosition2D() - (hub.getCamera()->getPosition() - Vector2(WIDTH, HEIGHT) * 0.5f));
        EXPECT_EQ(pushes(), "541");
        EXPECT_EQ(GameSettings::currentStoryline, int(PondleConstants::ST_Vexo));
    }

    // Every outside link waits for the network test that the platform answers inside the broadcast.
    TEST_F(MainMenuV2Test, EachButtonSendsWhatItShouldOnlineAndOffline)
    {
        earnStars();
        addShortsPage("https://127.0.0.1/shorts");
        sql("INSERT INTO HubInfo (ID, Storyline, TitleTexture, MainTexture, FrameTexture, ItemSQL1, DisplayOrder) "
            "VALUES (9, 1003, '', '', '', 'http://127.0.0.1/promo', 4)");
        const int test = Pondle::MID_RequestConnectionTest, answer = Pondle::MID_NotifyConnectionTest;
        const int page = Pondle::MID_RequestOpenPage;
        struct Case
        {
            int button;
            bool connected;
            std::vector<int> requests;
            std::string event;  // the last analytics event, "name:button>to"
            std::string opened; // the link the game opened
            std::string pushes;
        };
        const Case cases[] = {
            {3, true, {test, answer, Pondle::MID_RequestReferralStore}, "navigation_action:referral_store>referral_store", "", ""},
            {3, false, {test, answer, Pondle::MID_RequestReferralStore}, "navigation_action:referral_store>referral_store", "", ""},
            {4, true, {test, answer, page}, "navigation_action:facebook>Facebook", "", ""},
            {4, false, {test, answer}, "", "", "509"},
            {5, true, {test, answer, page}, "navigation_action:twitter>Twitter", "", ""},
            {5, false, {test, answer}, "", "", "509"},
            {4356, true, {test, answer}, "navigation_action:promos>exteral_promo", "http://127.0.0.1/promo", ""},
            {4356, false, {test, answer}, "", "", "509"},
            {4355, true, {test, answer}, "navigation_action:shorts>external_pondle_shorts", "https://127.0.0.1/shorts", ""},
            {4355, false, {test, answer}, "navigation_action:shorts>external_pondle_shorts", "", "509"},
            {2, true, {Pondle::MID_RequestAssetCatalogCheck, Pondle::MID_RequestDownloadAvailability},
             "navigation_action:settings>screen_settings", "", "535 534"},
            {302, true, {}, "navigation_action:pondle_play>screen_episodeselect", "", "541"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.button) + (c.connected ? " online" : " offline"));
            mPlatform.mConnected = c.connected;
            Screen_MainMenu_v2& hub = enterHub();
            mPlatform.mRequests.clear();
            mGame.mEvents.clear();
            mGame.mOpened.clear();
            Kelvane::Widget::WidgetActionRet ret;
            hub.handleEvent(c.button, ret, widget(c.button));
            std::vector<int> requests = mPlatform.requestIds();
            // The catalogue request and the rating rule follow a successful test; they are not the button's.
            requests.erase(std::remove(requests.begin(), requests.end(), int(Pondle::MID_RequestLOTWDownloadAfterTest)),
                           requests.end());
            EXPECT_EQ(requests, c.requests);
            EXPECT_EQ(mGame.mEvents.empty() ? "" : mGame.mEvents.back(), c.event);
            EXPECT_EQ(mGame.mOpened.empty() ? "" : mGame.mOpened.back(), c.opened);
            EXPECT_EQ(pushes(), c.pushes);
            if (c.button == 4 && c.connected)
            {
                EXPECT_EQ(mPlatform.mRequests.back().properties.getValueForKey("URLName")->asInt(), 0);
            }
        }
    }

    // A hub button that would lead nowhere on this machine is not offered: the referral store without its address,
    // the social buttons below the age that allows them.
    TEST_F(MainMenuV2Test, OffersOnlyTheOutsideButtonsThisMachineAndThePlayerAllow)
    {
        earnStars();
        const struct
        {
            bool referral;
            bool ageAllowsSocial;
        } cases[] = {{true, true}, {false, true}, {true, false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.referral ? "referral" : "no referral") + (c.ageAllowsSocial ? ", social" : ""));
            GameSettings::referralStoreAvailable = c.referral;
            for (int feature : {2, 3})
                GameSettings::enabledFeatures[feature] = c.ageAllowsSocial;
            enterHub();
            EXPECT_EQ(widget(3)->isVisible(), c.referral);
            EXPECT_EQ(widget(4)->isVisible(), c.ageAllowsSocial);
            EXPECT_EQ(widget(5)->isVisible(), c.ageAllowsSocial);
            EXPECT_TRUE(widget(2)->isVisible()) << "the settings are always there";
        }
    }

    // Only web addresses are opened; anything else stored in a hub row is refused with a log line.
    TEST_F(MainMenuV2Test, HubLinksOpenOnlyWhenTheyAreWebAddresses)
    {
        earnStars();
        addShortsPage("");
        for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "SELECT COUNT(*) FROM LevelInfo",
                                 "httpx://127.0.0.1", ""})
        {
            SCOPED_TRACE(link);
            Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE HubInfo SET ItemSQL1 = ? WHERE Storyline = 1002",
                                                    {Kelvane::DatabaseValue(std::string(link))});
            Screen_MainMenu_v2& hub = enterHub();
            mGame.mOpened.clear();
            Kelvane::Widget::WidgetActionRet ret;
            const std::string log = loggedDuring([&] { hub.handleEvent(4355, ret, widget(4355)); });
            EXPECT_TRUE(mGame.mOpened.empty());
            EXPECT_NE(log.find("is not a web address"), std::string::npos) << log;
        }
    }

    // The countdown label reads the answered time left: the key and count of the remaining time, with the
    // text-table entry filled with that one number.
    TEST_F(MainMenuV2Test, CountdownShowsTheTimeLeftTheShellAnswers)
    {
        // The featured level is a level of the save database; whether it was played decides the keys.
        sql("INSERT INTO LOWInfo (ID, Storyline, PackName, LevelName, ExpirationDate) SELECT 1, 0, PackName, Name, "
            "'2030-01-08 00:00:00' FROM LevelInfo WHERE PackName = 'LP_VARORE' ORDER BY ID LIMIT 1");
        struct Case
        {
            int seconds;
            int timesPlayed;
            std::string text;
        };
        const Case cases[] = {
            {0, 0, "0 hours left to play"},     {3600, 0, "1 hour left to play"},
            {3601, 1, "New level in 2 hours"},  {43200, 0, "1 day left to play"},
            {431999, 0, "5 days left to play"}, {432000, 0, "New featured level!"},
            {432000, 1, "New level in 5 days"}, {864000, 1, "New level in 7 days"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.seconds);
            sql("UPDATE LevelInfo SET TimesPlayed = " + std::to_string(c.timesPlayed) +
                " WHERE Name = (SELECT LevelName FROM LOWInfo) AND PackName = (SELECT PackName FROM LOWInfo)");
            mPlatform.mSecondsLeft = c.seconds;
            Screen_MainMenu_v2& hub = enterHub();
            Kelvane::Message applied(16, Pondle::MID_NotifyLOTWUpdateApplied);
            applied.setValueForKey("AssetStoryLine", Kelvane::Property(0));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(applied);
            EXPECT_EQ(hub.getLOTWSecondsLeft(), c.seconds);
            EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widget(3401))->mText, c.text);
            EXPECT_EQ(mPlatform.mRequests.back().id, Pondle::MID_NotifyTimeUntilDate);
        }
    }

    // The streak on the set clock, through the hub's loads: it grows only on the next calendar day and the
    // achievement is reported by the load that brings it to three, once.
    TEST_F(MainMenuV2Test, DailyDoseFollowsTheSetClock)
    {
        // The project's own database holds the achievement.
        Kelvane::AchievementManager::getInstancePtr()->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                                       "Achievements");
        struct Case
        {
            int count;
            const char* stamp;
            int year, month, day;
            int newCount;
            std::string newStamp;
            bool reported;
        };
        const Case cases[] = {
            {1, "12/30/14:364", 2014, 12, 31, 2, "12/31/14:365", false},
            {2, "12/31/14:365", 2015, 1, 1, 3, "01/01/15:1", true},
            {1, "12/30/14:364", 2015, 1, 1, 1, "01/01/15:1", false},
            {1, "02/27/15:058", 2015, 3, 1, 1, "03/01/15:60", false},
            {1, "03/01/15:60", 2015, 3, 1, 1, "03/01/15:60", false},
            {3, "03/01/15:60", 2015, 3, 1, 3, "03/01/15:60", false},
            {3, "03/01/15:60", 2015, 4, 20, 4, "04/20/15:110", false},
            {0, "", 2015, 2, 3, 1, "02/03/15:034", false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.stamp + std::string(" to ") + c.newStamp);
            std::tm local{};
            local.tm_year = c.year - 1900;
            local.tm_mon = c.month - 1;
            local.tm_mday = c.day;
            local.tm_hour = 12;
            local.tm_isdst = -1;
            const std::time_t now = std::mktime(&local);
            Pondle::HubCalendar::setClock([now] { return now; });
            Kelvane::DatabaseManager::queryDatabase(
                Pondle::PondleGame::SAVE_DATABASE_KEY,
                "UPDATE PlayerData SET EventValue = ?, EventStringValue = ? WHERE EventName = 'DailyDose'",
                {Kelvane::DatabaseValue(c.count), Kelvane::DatabaseValue(std::string(c.stamp))});
            Kelvane::AchievementManager::getInstancePtr()->loadAchievements(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                                           "Achievements");
            mPlatform.mRequests.clear();
            enterHub();
            Kelvane::DatabaseIterator row(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                          "SELECT EventValue, EventStringValue FROM PlayerData "
                                          "WHERE EventName = 'DailyDose'");
            ASSERT_TRUE(row.isValid() && row.next());
            EXPECT_EQ(row.getIntAtIndex(0), c.newCount);
            EXPECT_EQ(row.getStringAtIndex(1), c.newStamp);
            const std::vector<int> ids = mPlatform.requestIds();
            EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), c.reported ? 1 : 0) << "achievement messages";
        }
    }

    // A layout without a widget the pages need builds nothing, says which, and the hub neither updates nor
    // draws its widgets.
    TEST_F(MainMenuV2Test, LayoutWithoutARequiredWidgetBuildsNothing)
    {
        MemoryFileHandler files;
        files.add("/Pondle/Data/SN_MainMenu_v2.xml",
                  "<Widgets><Widget type=\"WT_LABEL\" id=\"101\" pos=\"0.5 0.5\" size=\"0.2 0.2\"/></Widgets>");
        const std::string log = loggedDuring([&] { enterHub(); });
        EXPECT_FALSE(mHub->widgetsLoaded());
        EXPECT_NE(log.find("lacks widget 16"), std::string::npos) << log;
        EXPECT_NE(log.find("lacks widget 751"), std::string::npos) << log;
        EXPECT_EQ(mHub->getPageScroller(), nullptr);
        for (const Color& pixel : render())
            ASSERT_EQ(pixel.a, 0);
    }
}
