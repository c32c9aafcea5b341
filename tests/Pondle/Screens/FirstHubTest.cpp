// The first-generation hub on the generated content and the project's own save database: one list entry per
// HubInfo row with counters from the rows' stored statements, taps by the player's stars, the water-demo
// and gift entries, and the rate prompt.
#include <Pondle/Screens/Screen_Hub.h>

#include <gtest/gtest.h>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenTypes.h>

#include <Pondle/Core/StoredQuery.h>

#include "HostileStatements.h"
#include "HubTestSupport.h"
#include "LogCapture.h"
#include "RunCost.h"

using Kelvane::ScreenManager;
using Pondle::GameSettings;
using Pondle::Screen_Hub;

namespace PondleTest
{
    class FirstHubTest : public HubContentFixture
    {
    protected:
        Screen_Hub& enterHub()
        {
            mHub = dynamic_cast<Screen_Hub*>(enterScreen(Pondle::ST_HUB));
            EXPECT_NE(mHub, nullptr);
            return *mHub;
        }
        Kelvane::Widget* widget(int id) const { return mHub->mWidgetManager->getWidget(id); }
        std::string text(int id) const
        {
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget(id));
            return label ? label->mText : "(none)";
        }
        void tap(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            mHub->handleEvent(id, ret, widget(id));
        }
        static int intValue(const std::string& query)
        {
            return Kelvane::DatabaseManager::sumColAsInt(Pondle::PondleGame::SAVE_DATABASE_KEY, query);
        }

        Screen_Hub* mHub = nullptr;
    };

    // The project's three rows, a first-time player: each row has its picture, frame, plain label, text lines and
    // play button a row step apart; the star counters come from the row's statements or the storyline's counts;
    // item counters only where items were found; the other storylines are locked.
    TEST_F(FirstHubTest, BuildsOneEntryPerRowWithItsCounters)
    {
        sql("UPDATE CollectibleInfo SET Unlocked = 1 WHERE ID IN (SELECT ID FROM CollectibleInfo LIMIT 2)");
        Screen_Hub& hub = enterHub();
        ASSERT_EQ(hub.getButtonInfos().size(), 3u);
        EXPECT_EQ(hub.getButtonInfos().at(2).storyline, 1001);
        EXPECT_EQ(hub.getButtonInfos().at(2).alertText, "HUB_TARBO_LOCKED");
        for (int row : {1, 2, 3})
            for (int base : {1900, 1000, 1800, 1100, 1200, 1300, 2000})
                EXPECT_NE(widget(base + row), nullptr) << base + row;
        const float step = widget(1002)->getWorldPosition2D().y - widget(1001)->getWorldPosition2D().y;
        EXPECT_GT(step, 0.0f);
        EXPECT_NEAR(widget(1003)->getWorldPosition2D().y - widget(1002)->getWorldPosition2D().y, step, 0.01f);

        const int collectibles = intValue("SELECT COUNT(*) FROM CollectibleInfo");
        EXPECT_EQ(text(1401), "0/" + std::to_string(GameSettings::getTotalStarCount(PondleConstants::ST_Pondle)));
        EXPECT_EQ(text(1601), "2/" + std::to_string(collectibles));
        EXPECT_EQ(text(1701), "\u2680") << "the fonts' collectible icon";
        const int tarboStars = intValue("SELECT 3 * COUNT(*) FROM LevelInfo WHERE IgnoreInStarCount = 0 AND PackName IN "
                                        "(SELECT PackName FROM LevelPackInfo WHERE Storyline = 1001 AND IsLevelPack = 1 "
                                        "AND ID >= 0)");
        EXPECT_EQ(text(1402), "0/" + std::to_string(tarboStars));
        EXPECT_EQ(widget(1602), nullptr) << "no item character";
        EXPECT_EQ(widget(1403), nullptr) << "no star character";
        EXPECT_EQ(widget(1603), nullptr) << "no challenge completed beyond the three given";

        EXPECT_EQ(widget(2401), nullptr);
        for (int row : {2, 3})
        {
            EXPECT_NE(widget(2400 + row), nullptr) << row;
            EXPECT_FALSE(widget(2000 + row)->mEnabled) << row;
            EXPECT_NE(widget(2300 + row), nullptr) << row;
        }
        EXPECT_TRUE(widget(2001)->mEnabled);
        for (int id : {1900, 1000, 2000, 2400})
            EXPECT_FALSE(widget(id)->isVisible()) << id;
        ASSERT_NE(hub.getScroller(), nullptr);
        EXPECT_TRUE(hub.getScroller()->mEnabled) << "three rows scroll";
    }

    // A stored statement that would change the database, read past the game's tables or run on and on is
    // refused and counts as no value.
    TEST_F(FirstHubTest, StoredStatementsRunOnlyReadOnly)
    {
        const int starsBefore = intValue("SELECT TOTAL(Stars) FROM LevelInfo");
        const std::string runaway = "SELECT COUNT(*) FROM LevelInfo a, LevelInfo b, LevelInfo c, LevelInfo d, "
                                    "LevelInfo e, LevelInfo f, LevelInfo g, LevelInfo h";
        for (const char* statement : {"UPDATE LevelInfo SET Stars = 3", "SELECT 1; DELETE FROM LevelInfo",
                                      "SELECT name FROM sqlite_master", runaway.c_str()})
        {
            SCOPED_TRACE(statement);
            Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE HubInfo SET StarSQL1 = ? WHERE ID = 2",
                                                    {Kelvane::DatabaseValue(std::string(statement))});
            const std::string log = loggedDuring([&] { enterHub(); });
            EXPECT_EQ(text(1402).substr(0, 1), "/") << "no earned count";
            EXPECT_FALSE(log.empty());
        }
        EXPECT_EQ(intValue("SELECT TOTAL(Stars) FROM LevelInfo"), starsBefore);
        EXPECT_EQ(intValue("SELECT COUNT(*) FROM LevelInfo") > 0, true);
    }

    // Rows whose stored statements once froze the hub for seconds and took it hundreds of megabytes, and rows
    // with those near them, each add a page whose counters are empty and a line naming the row; the project's
    // rows show their counters as before, and the hub is built within a tenth of a second and 16 MB for each
    // statement beyond what the project's rows take.
    TEST_F(FirstHubTest, RowsOfHostileStatementsShowEmptyCountersAndLeaveTheOthersIntact)
    {
        const PondleTest::RunCost plain = costOf([&] { enterHub(); });
        const std::string projectCounters[] = {text(1401), text(1601), text(1402)};

        const std::vector<HostileStatement> hostile = hostileStatements(Pondle::StoredQuery::LONGEST_STATEMENT);
        for (size_t i = 0; i < hostile.size(); ++i)
        {
            const Kelvane::DatabaseValue statement(hostile[i].statement);
            Kelvane::DatabaseManager::queryDatabase(
                Pondle::PondleGame::SAVE_DATABASE_KEY,
                "INSERT INTO HubInfo (ID, Storyline, StarCharacter, ItemCharacter, StarSQL1, StarSQL2, ItemSQL1, "
                "ItemSQL2, TextButton, DisplayOrder) VALUES (?, 1000, '*', '+', ?, ?, ?, ?, 'HUB_PLAY', ?)",
                {Kelvane::DatabaseValue(static_cast<int>(10 + i)), statement, statement, statement, statement,
                 Kelvane::DatabaseValue(static_cast<int>(10 + i))});
        }
        PondleTest::RunCost cost;
        const std::string log = loggedDuring([&] { cost = costOf([&] { enterHub(); }); });
        EXPECT_EQ(mHub->getButtonInfos().size(), 3u + hostile.size());
        EXPECT_EQ(text(1401), projectCounters[0]);
        EXPECT_EQ(text(1601), projectCounters[1]);
        EXPECT_EQ(text(1402), projectCounters[2]);
        for (size_t i = 0; i < hostile.size(); ++i)
        {
            const int row = static_cast<int>(10 + i);
            SCOPED_TRACE(hostile[i].name);
            EXPECT_EQ(text(1400 + row), "/") << "no stars counted";
            EXPECT_EQ(widget(1600 + row), nullptr) << "no items counted";
            EXPECT_NE(widget(1000 + row), nullptr);
            ASSERT_NE(widget(2000 + row), nullptr);
            EXPECT_TRUE(widget(2000 + row)->mEnabled);
            for (const char* column : {"StarSQL1", "StarSQL2", "ItemSQL1", "ItemSQL2"})
            {
                EXPECT_NE(log.find("stored statement refused (HubInfo row " + std::to_string(row) + " " + column + ")"),
                          std::string::npos)
                    << column;
            }
        }
        const double statements = 4.0 * static_cast<double>(hostile.size());
        EXPECT_LT(cost.cpuSeconds, plain.cpuSeconds + 0.1 * statements);
        EXPECT_LT(cost.sqliteBytes, plain.sqliteBytes + (16ll << 20));
    }

    // A star count that is no whole number of a sane size shows as the statement gave it; an item count past
    // an int shows no item counter.
    TEST_F(FirstHubTest, CountsPastAnyWholeNumberShowAsTheStatementGaveThem)
    {
        const std::pair<const char*, const char*> cases[] = {
            {"SELECT 1e30", "1.0e+30/"}, {"SELECT 1e999", "Inf/"}, {"SELECT -1e999", "-Inf/"}, {"SELECT 12.0", "12/"}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.first);
            Kelvane::DatabaseManager::queryDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE HubInfo SET StarSQL1 = ?, ItemSQL1 = ? WHERE ID = 1",
                                                    {Kelvane::DatabaseValue(std::string(c.first)),
                                                     Kelvane::DatabaseValue(std::string(c.first))});
            loggedDuring([&] { enterHub(); });
            EXPECT_EQ(text(1401).substr(0, std::string(c.second).size()), c.second);
            if (std::string(c.first) != "SELECT 12.0")
            {
                EXPECT_EQ(widget(1601), nullptr);
            }
        }
    }

    // Taps by the player's stars: a first-time player's main row starts the first level, the locked rows do
    // nothing; with a star every storyline row opens the episode select and clears its what's-new note.
    TEST_F(FirstHubTest, TapsOpenTheRowsTheStarsAllow)
    {
        struct Case
        {
            bool stars;
            int widget;
            std::string pushes;
            int storyline;
        };
        // A first-time player's main row starts the first level of the first pack (its pack intro comes first).
        const Case cases[] = {
            {false, 1001, "", 1000},    {false, 2002, "", 1000},   {false, 1003, "", 1000},
            {true, 2002, "541", 1001},  {true, 1003, "541", 1002}, {true, 2001, "541", 1000},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.widget) + (c.stars ? " with stars" : " without"));
            if (c.stars)
                earnStars();
            GameSettings::currentStoryline = PondleConstants::ST_Pondle;
            enterHub();
            mPlatform.mRequests.clear();
            tap(c.widget);
            EXPECT_EQ(pushes(), c.pushes);
            EXPECT_EQ(GameSettings::currentLevelPackName, c.widget == 1001 && !c.stars ? "LP_VARORE" : "");
            EXPECT_EQ(GameSettings::currentStoryline, c.storyline);
            const int row = c.widget % 100;
            const int alertsLeft = intValue("SELECT COUNT(*) FROM HubInfo WHERE ID = " + std::to_string(row) +
                                            " AND AlertText <> ''");
            if (!c.pushes.empty() && row != 1)
            {
                EXPECT_EQ(alertsLeft, 0) << "opening clears the note";
            }
            ScreenManager::mPrepList.clear();
        }
    }

    // The what's-new button shows the row's note as a one-button dialogue without clearing it.
    TEST_F(FirstHubTest, WhatsNewShowsTheNoteUntilTheRowIsOpened)
    {
        enterHub();
        tap(2302);
        EXPECT_EQ(pushes(), "509");
        const Kelvane::PropertyList& dialogue = ScreenManager::mPrepList.back().properties;
        EXPECT_EQ(dialogue.getValueForKey("ID")->asInt(), 15);
        EXPECT_EQ(dialogue.getValueForKey("DialogueType")->asInt(), 0);
        EXPECT_EQ(mGame.mEvents.back(), "navigation_action:whats_new_alert_id>");
        EXPECT_EQ(intValue("SELECT COUNT(*) FROM HubInfo WHERE ID = 2 AND AlertText = 'HUB_TARBO_LOCKED'"), 1);
    }

    // The water-demo entry asks whether its content is on the device and goes on by the answer; the gift entry
    // offers the gift page.
    TEST_F(FirstHubTest, WaterDemoAndGiftEntriesAskTheShellFirst)
    {
        sql("INSERT INTO HubInfo (ID, Storyline, TitleTexture, MainTexture, FrameTexture, TextButton, DisplayOrder) "
            "VALUES (80, -1, '', 'Hub/main_vexo.png', 'Hub/frame.png', 'HUB_PLAY', 4), "
            "(81, -1, '', 'Hub/main_vexo.png', 'Hub/frame.png', 'GIFT', 5)");
        struct Case
        {
            int exists;
            std::string pushes;
        };
        for (const Case& c : {Case{1, "543"}, Case{0, "542"}})
        {
            Screen_Hub& hub = enterHub();
            EXPECT_EQ(hub.getGiftEntryId(), 81);
            mPlatform.mRequests.clear();
            tap(1080);
            EXPECT_EQ(mPlatform.requestIds(), (std::vector<int>{Pondle::MID_RequestAssetExists}));
            Kelvane::Message answer(16, Pondle::MID_NotifyAssetExists);
            answer.setValueForKey("exists", Kelvane::Property(c.exists));
            EXPECT_TRUE(hub.messageRx(answer));
            EXPECT_EQ(pushes(), c.pushes);
        }
        Screen_Hub& hub = enterHub();
        tap(2081);
        EXPECT_EQ(pushes(), "509");
        EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("ID")->asInt(), 5);
        mPlatform.mRequests.clear();
        Kelvane::Message yes(16, Pondle::MID_DialogueAccepted);
        yes.setValueForKey("ID", Kelvane::Property(5));
        EXPECT_TRUE(hub.messageRx(yes));
        ASSERT_EQ(mPlatform.requestIds(), (std::vector<int>{Pondle::MID_RequestOpenPage}));
        EXPECT_EQ(mPlatform.mRequests[0].properties.getValueForKey("URLName")->asInt(), 2);
    }

    // The first update asks for a network test; online, with more finished levels than the threshold, the rate
    // prompt shows and the threshold moves ten levels on.
    TEST_F(FirstHubTest, RatePromptComesOnlineAfterEnoughFinishedLevels)
    {
        struct Case
        {
            bool connected;
            int finished; // spread over the levels
            int eligible;
            bool prompt;
        };
        const Case cases[] = {{true, 11, 1, true},  {true, 10, 1, false}, {false, 11, 1, false},
                              {true, 11, 0, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.finished) + (c.connected ? " online" : " offline"));
            mPlatform.mConnected = c.connected;
            sql("UPDATE LevelInfo SET TimesFinished = 0");
            sql("UPDATE LevelInfo SET TimesFinished = " + std::to_string(c.finished) +
                " WHERE rowid = (SELECT MIN(rowid) FROM LevelInfo)");
            sql("UPDATE PlayerData SET EventValue = 10 WHERE EventName = 'RateMePromptNumToPrompt'");
            sql("UPDATE PlayerData SET EventValue = " + std::to_string(c.eligible) +
                " WHERE EventName = 'RateMePromptEligible'");
            mPlatform.mRequests.clear();
            enterHub();
            EXPECT_EQ(mPlatform.requestIds().front(), Pondle::MID_RequestConnectionTest);
            EXPECT_EQ(mPushesAtEntry, c.prompt ? "509" : "");
            EXPECT_EQ(intValue("SELECT EventValue FROM PlayerData WHERE EventName = 'RateMePromptNumToPrompt'"),
                      c.prompt ? c.finished + 10 : 10);
        }
    }

    TEST_F(FirstHubTest, BackLeavesForTheMainMenuOnce)
    {
        enterHub();
        tap(50);
        EXPECT_EQ(pushes(), "526");
        ScreenManager::mPrepList.clear();
        mHub->backKeyPressed();
        EXPECT_EQ(pushes(), "");
    }
}
