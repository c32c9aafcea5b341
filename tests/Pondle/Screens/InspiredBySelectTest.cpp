// The inspired-by level select built from fixture rows of the save database: the order of shorts and levels,
// the anchors and star displays chosen, the star total, the new markers seen once, and the watch buttons behind
// the network test.
#include <Pondle/Screens/Screen_LevelSelect_InspiredBy.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "DownloadScreensBench.h"

using Kelvane::Vector2;
using Pondle::Screen_LevelSelect_InspiredBy;

namespace PondleTest
{
    class InspiredBySelectTest : public DownloadScreensFixture
    {
    protected:
        void SetUp() override
        {
            DownloadScreensFixture::SetUp();
            execute("DELETE FROM InspiredByShortsInfo");
            execute("DELETE FROM InspiredByLevelInfo");
            // Three shorts listed by DisplayOrder, highest first: Lake (four levels), River (two), Rain (one);
            // the River's link is not a web page.
            execute("INSERT INTO InspiredByShortsInfo (ID, Name, Title, URL, Texture, DisplayOrder) VALUES "
                    "(1, 'Rain', 'RAIN_TITLE', 'https://127.0.0.1/rain', '/Pondle/Textures/MM_PondleShort_TitleCard.webp', 1),"
                    "(2, 'Lake', 'LAKE_TITLE', 'http://127.0.0.1/lake', 'MM_shortstitle.webp', 3),"
                    "(3, 'River''s end', 'RIVER_TITLE', 'file:///etc/passwd', '../../secret.webp', 2)");
            execute("INSERT INTO InspiredByLevelInfo (ID, Storyline, PackName, DisplayOrder, LevelName, ShortsInfoName, "
                    "IsNew) VALUES "
                    "(1, 1000, 'LP_IB', 4, 'IB_L4', 'Lake', 0), (2, 1000, 'LP_IB', 1, 'IB_L1', 'Lake', 1),"
                    "(3, 1001, 'LP_IB', 3, 'IB_L3', 'Lake', 0), (4, 1000, 'LP_IB', 2, 'IB_L2', 'Lake', 0),"
                    "(5, 1001, 'LP_IB', 1, 'IB_R1', 'River''s end', 1), (6, 1001, 'LP_IB', 2, 'IB_R2', 'River''s end', 0),"
                    "(7, 1002, 'LP_IB', 1, 'IB_N1', 'Rain', 0)");
            execute("INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, BestScore) VALUES "
                    "(9001, 'IB_L1', '/Pondle/Levels/IB_L1.xml', 'LP_IB', 3, 4999),"
                    "(9002, 'IB_L2', '/Pondle/Levels/IB_L2.xml', 'LP_IB', 2, 5000),"
                    "(9003, 'IB_L3', '/Pondle/Levels/IB_L3.xml', 'LP_IB', 1, 0),"
                    "(9004, 'IB_R1', '/Pondle/Levels/IB_R1.xml', 'LP_IB', 3, 0)");
        }

        Screen_LevelSelect_InspiredBy* open()
        {
            return dynamic_cast<Screen_LevelSelect_InspiredBy*>(push(Pondle::ST_LEVEL_SELECT_INSPIRED_BY));
        }
        /// Whether button `id` shows the unpressed texture of button `templateId` (and has one).
        static bool sameTexture(Kelvane::GameScreen* screen, int id, int templateId)
        {
            const auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(screen, id));
            const auto* look = dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(screen, templateId));
            if (!button || !look || !look->mNormalTexture || !button->mNormalTexture)
                return false;
            // The same image: one texture, or the same file loaded again under its folder's name.
            return button->mNormalTexture.get() == look->mNormalTexture.get() ||
                   (!look->mNormalTexture->getFileName().empty() &&
                    button->mNormalTexture->getFileName() == look->mNormalTexture->getFileName());
        }
        static Vector2 at(Kelvane::GameScreen* screen, int id) { return widgetOf(screen, id)->getLocalPosition2D(); }
    };

    TEST_F(InspiredBySelectTest, ChoosesTemplatesAnchorsAndDisplaysByTheRules)
    {
        const int templates[][3] = {{1000, 0, 10100}, {1000, 1, 10101}, {1001, 0, 10103},
                                    {1001, 1, 10102}, {1002, 0, 10101}, {1001, 2, 10103}};
        for (const auto& t : templates)
            EXPECT_EQ(Screen_LevelSelect_InspiredBy::playTemplate(t[0], t[1]), t[2]) << t[0] << " " << t[1];
        const int anchors[][4] = {{3, 0, 10220, 10223}, {3, 2, 10222, 10225}, {2, 0, 10210, 10212},
                                  {2, 1, 10211, 10213}, {1, 0, 10200, 10201}, {4, 1, 10200, 10201}};
        for (const auto& a : anchors)
            EXPECT_EQ(Screen_LevelSelect_InspiredBy::levelAnchors(a[0], a[1]), std::make_pair(a[2], a[3]));
        EXPECT_EQ(Screen_LevelSelect_InspiredBy::shownValue(3, 4999), 3);
        EXPECT_EQ(Screen_LevelSelect_InspiredBy::shownValue(1, 5000), 4);
    }

    // The list from the fixture rows: shorts by DisplayOrder descending, levels ascending and at most three, the
    // stars earned, the markers of new levels (shown once), play buttons that start their level.
    TEST_F(InspiredBySelectTest, BuildsTheListFromTheRows)
    {
        Screen_LevelSelect_InspiredBy* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widgetOf(screen, 100))->mText, "9/21")
            << "3 + 2 + 1 + 3 stars of seven levels";
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widgetOf(screen, 5000))->mText, "LAKE_TITLE*S*");
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widgetOf(screen, 5001))->mText, "RIVER_TITLE*S*");
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widgetOf(screen, 5002))->mText, "RAIN_TITLE*S*");

        // The Lake's four levels: the first three by DisplayOrder, all on the single-level anchors.
        const char* const lake[] = {"IB_L1", "IB_L2", "IB_L3"};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(screen->buttonProperties(1000 + k)->getValueForKey("levelName")->asString(), lake[k]);
        EXPECT_EQ(screen->buttonProperties(1003)->getValueForKey("levelName")->asString(), "IB_R1")
            << "the Lake's fourth is not shown; 1003 is the River's first";
        EXPECT_EQ(at(screen, 1000).x, at(screen, 1002).x);
        EXPECT_EQ(at(screen, 1000).x, widgetOf(screen, 10200)->getLocalPosition2D().x);
        const int displays[] = {10107, 10108, 10105}; // 3 stars, best score, 1 star
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(sameTexture(screen, 2000 + k, displays[k])) << k;
        EXPECT_TRUE(sameTexture(screen, 1000, 10100)) << "main storyline, even";
        EXPECT_TRUE(sameTexture(screen, 1001, 10101)) << "main storyline, odd";
        EXPECT_TRUE(sameTexture(screen, 1002, 10103)) << "bonus storyline, even";

        // The River (odd): its two levels on the two-level anchors, shifted right by half the block width.
        const float shift = 0.5f * widgetOf(screen, 10199)->mBaseSize.x;
        EXPECT_FLOAT_EQ(at(screen, 1003).x, widgetOf(screen, 10210)->getLocalPosition2D().x + shift);
        EXPECT_FLOAT_EQ(at(screen, 1004).x, widgetOf(screen, 10211)->getLocalPosition2D().x + shift);
        EXPECT_FLOAT_EQ(at(screen, 3001).x, widgetOf(screen, 10301)->getLocalPosition2D().x) << "odd: anchor 10301";
        EXPECT_FLOAT_EQ(at(screen, 3000).x, widgetOf(screen, 10302)->getLocalPosition2D().x);
        EXPECT_TRUE(sameTexture(screen, 2004, 10104)) << "no LevelInfo row: no stars";
        EXPECT_EQ(screen->buttonProperties(1004)->getValueForKey("levelFile")->asString(), "");
        const float h = widgetOf(screen, 10199)->mBaseSize.y + widgetOf(screen, 11)->mBaseSize.y;
        EXPECT_FLOAT_EQ(at(screen, 5001).y - at(screen, 5000).y, h);
        EXPECT_EQ(dynamic_cast<Kelvane::Widget_PushButton*>(widgetOf(screen, 4000))->mNormalTexture.get(),
                  Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/MM_shortstitle.webp").get())
            << "the short's picture";

        // New markers: the Lake's first and the River's first level, and none on the next showing.
        EXPECT_NE(widgetOf(screen, 6000), nullptr);
        EXPECT_NE(widgetOf(screen, 6003), nullptr);
        EXPECT_EQ(widgetOf(screen, 6001), nullptr);
        EXPECT_EQ(Kelvane::DatabaseManager::numResults(Pondle::PondleGame::SAVE_DATABASE_KEY, "*", "InspiredByLevelInfo",
                                                       "IsNew != 0"),
                  0);

        Kelvane::Widget::WidgetActionRet ret;
        screen->handleEvent(1000, ret, widgetOf(screen, 1000));
        EXPECT_EQ(Pondle::GameSettings::currentInspiredByShortName, "Lake");
        EXPECT_EQ(Pondle::GameSettings::currentLevelName, "IB_L1");
        EXPECT_EQ(Pondle::GameSettings::currentStoryline, 1000);

        resetScreens();
        screen = open();
        EXPECT_EQ(widgetOf(screen, 6000), nullptr) << "seen";
    }

    // Watch buttons: the network test first, the latest press wins, only web pages open, offline a dialogue.
    TEST_F(InspiredBySelectTest, WatchButtonsOpenOnlyWebPagesBehindTheNetworkTest)
    {
        Screen_LevelSelect_InspiredBy* screen = open();
        ASSERT_NE(screen, nullptr);
        platform.mConnected = false;
        Kelvane::Widget::WidgetActionRet ret;
        screen->handleEvent(3000, ret, widgetOf(screen, 3000));
        EXPECT_EQ(screen->getPendingWatchId(), -1);
        EXPECT_TRUE(game.opened.empty());
        EXPECT_NE(queueText().find("push 509"), std::string::npos);

        // The shell answers later: the second press replaces the first.
        platform.mConnected = true;
        Kelvane::Message answer(Kelvane::MC_Game, Pondle::MID_NotifyConnectionTest);
        answer.setValueForKey("IsConnected", Kelvane::Property(1));
        screen->handleEvent(3000, ret, widgetOf(screen, 3000));
        ASSERT_EQ(game.opened, std::vector<std::string>{"http://127.0.0.1/lake"});
        EXPECT_TRUE(screen->getShortButtonHit());
        screen->update(0.0f, true);
        EXPECT_FALSE(screen->getShortButtonHit()) << "for one frame";
        screen->handleEvent(3001, ret, widgetOf(screen, 3001));
        EXPECT_EQ(game.opened.size(), 1u) << "not a web page";
        screen->handleEvent(3002, ret, widgetOf(screen, 3002));
        EXPECT_EQ(game.opened.back(), "https://127.0.0.1/rain");
        EXPECT_FALSE(screen->messageRx(answer)) << "no press pending: ignored, never consumed";
        EXPECT_EQ(game.opened.size(), 2u);

        // A press sinks the picture once however the finger leaves.
        const Vector2 rest = at(screen, 4000);
        screen->handleFocus(widgetOf(screen, 3000), Kelvane::FE_FINGER_DOWN);
        screen->handleFocus(widgetOf(screen, 3000), Kelvane::FE_FINGER_ENTERED);
        EXPECT_FLOAT_EQ(at(screen, 4000).x, rest.x + 0.016f * 320.0f);
        screen->handleFocus(widgetOf(screen, 3000), Kelvane::FE_FINGER_LOST);
        screen->handleFocus(widgetOf(screen, 3000), Kelvane::FE_FINGER_UP);
        EXPECT_FLOAT_EQ(at(screen, 4000).x, rest.x);
    }

    // Drawn headless: the list's first block is on screen and the back button answers once.
    TEST_F(InspiredBySelectTest, DrawsTheFirstShortAndGoesBackOnce)
    {
        Screen_LevelSelect_InspiredBy* screen = open();
        frames(2);
        clear(Kelvane::Color(0, 0, 0, 0));
        screen->draw(1);
        const Vector2 play = widgetOf(screen, 1000)->getWorldPosition2D();
        EXPECT_EQ(pixelAt(int(play.x), int(play.y)).a, 255);
        screen->backKeyPressed();
        screen->backKeyPressed();
        EXPECT_EQ(queueText(), "pop push 526");
    }
}
