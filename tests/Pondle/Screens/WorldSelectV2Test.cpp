// The episode and pack select on the generated content: the pages it builds from the save database, the card
// scaling, and what its buttons and the platform's answers queue on the screen manager.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/GUI/ScreenCoord.h>
#include <Kelvane/Graphics/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "ContentFolder.h"
#include "DatabaseBuilder.h"
#include "GLTestFixture.h"
#include "LogCapture.h"
#include "PlatformAnswerer.h"
#include "RecordingPondleGame.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::PropertyList;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::Screen_WorldSelect_v2;

namespace PondleTest
{
    /// The game object the select reports its analytics events to.
    using SelectTestGame = RecordingPondleGame;

    /// The screen operations queued so far, e.g. "pop*2 push 526".
    std::string selectQueueText()
    {
        std::string text;
        for (const ScreenManager::ScreenOperationDetails& operation : ScreenManager::mPrepList)
        {
            std::string one = operation.operation == ScreenManager::SO_Push
                                  ? "push " + std::to_string(operation.screenName)
                                  : (operation.operation == ScreenManager::SO_ForcedPop ? "pop" : "soft pop") +
                                        std::string(operation.count == 1 ? "" : "*" + std::to_string(operation.count));
            text += (text.empty() ? "" : " ") + one;
        }
        return text;
    }

    class WorldSelectV2Test : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            resetScreenManagerState();
            registerContentFolder(PONDLE_CONTENT_DIR);
            const std::string database = mFolder.file("brisko.db");
            std::filesystem::copy_file(std::string(PONDLE_CONTENT_DIR) + "/Pondle/Data/brisko.db", database);
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(database, Pondle::PondleGame::SAVE_DATABASE_KEY));
            Pondle::ScreenLoader::registerWithScreenManager();
            Kelvane::ScreenCoord::sScreenSize = Vector2(768.0f, 1024.0f);
            GameSettings::currentLevelPackViewIndex = 0;
            GameSettings::musicOn = true;
            mSavedMinimum = Kelvane::Logger::mMinimalSeverityToLog;
        }
        void TearDown() override
        {
            mScreen.reset();
            resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            Kelvane::Logger::mMinimalSeverityToLog = mSavedMinimum;
            GLTestFixture::TearDown();
        }

        /// Adds a downloadable pack of the second storyline, shown after the shipped packs.
        void addDownloadablePack(const std::string& name, int id)
        {
            ASSERT_TRUE(runStatements(
                mFolder.file("brisko.db"),
                "INSERT INTO LevelPackInfo (ID, Storyline, PackName, SubtitleText, MainTexture, IAP_item_id, "
                "Sandbox_Level) VALUES (" + std::to_string(id) + ", 1001, '" + name +
                    "', 'PACK_MIRE', 'white.png', 'CP_GOAT_ORSOLO', '/Pondle/Levels/Tarbo/mire_01')"));
        }

        /// A select made by the loader with `properties`, entered and updated once (the jump to its page).
        Screen_WorldSelect_v2& enterSelect(const PropertyList& properties = PropertyList())
        {
            mScreen.reset(static_cast<Screen_WorldSelect_v2*>(Pondle::ScreenLoader::createScreen(Pondle::ST_WORLD_SELECT_V2)));
            mScreen->loadPropertyList(properties);
            mScreen->enter();
            mScreen->update(0.016f, true);
            ScreenManager::mPrepList.clear();
            return *mScreen;
        }

        Kelvane::Widget* widget(int id) const { return mScreen->mWidgetManager->getWidget(id); }

        PlatformAnswerer mPlatform;
        SelectTestGame mGame;
        TempDir mFolder;
        std::unique_ptr<Screen_WorldSelect_v2> mScreen;
        int mSavedMinimum = 0;
    };

    // The shipped level packs make eight pages in stored order, the storylines' packs one after the other (the main
    // storyline's third and fourth packs, IDs 26 and 27, right after its first two, IDs 20 and 21); the secret pack
    // (ID 9999) has no room in the widget ids and is skipped with a log line.
    TEST_F(WorldSelectV2Test, BuildsOnePagePerShownPackAtBothSpacings)
    {
        struct Case
        {
            Vector2 screen;
            float halfSpacingFactor;
        };
        // 320 x 480 is exactly at the aspect threshold, which still takes the wider spacing.
        for (const Case& c : {Case{Vector2(768.0f, 1024.0f), 0.3285f}, Case{Vector2(320.0f, 480.0f), 0.365f}})
        {
            SCOPED_TRACE(c.screen.x);
            Kelvane::ScreenCoord::sScreenSize = c.screen;
            const std::string log = loggedDuring([&] { enterSelect(); });
            EXPECT_NE(log.find("LP_SECRET skipped"), std::string::npos) << log;
            ASSERT_TRUE(mScreen->widgetsLoaded());
            EXPECT_EQ(mScreen->pageScroller()->mPageCount, 8);
            const float c0 = c.screen.x * c.halfSpacingFactor;
            const struct
            {
                const char* name;
                int id;
            } packs[] = {{"LP_VARORE", 20}, {"LP_FLAMES", 21}, {"LP_BRAMBLE", 26},   {"LP_RIVER", 27},
                         {"LP_GROWING", 22}, {"LP_MIRE", 23},  {"LP_BONUS_VEXO", 24}, {"LP_VEXO_WINDS", 25}};
            for (int page = 0; page < 8; ++page)
            {
                const int id = packs[page].id;
                ASSERT_NE(widget(id + 1892), nullptr);
                EXPECT_NEAR(widget(id + 1892)->getLocalPosition2D().x, 1.0f + c0 * float(2 * page + 1), 0.01f);
                const Screen_WorldSelect_v2::ButtonInfo& card = mScreen->buttonInfos().at(id + 692);
                EXPECT_EQ(card.packName, packs[page].name);
                EXPECT_EQ(card.pageIndex, page);
                EXPECT_EQ(card.shadowWidgetId, id + 892);
                EXPECT_EQ(mScreen->buttonInfos().at(id + 992).packName, packs[page].name);
                for (int clone : {id + 592, id + 942, id + 992})
                    EXPECT_NE(widget(clone), nullptr) << clone;
            }
            // The first pack of each storyline is its first level pack; the main storyline's third is its third,
            // its fourth its fourth.
            EXPECT_EQ(mScreen->buttonInfos().at(712).packIndex, 0);
            EXPECT_EQ(mScreen->buttonInfos().at(713).packIndex, 1);
            EXPECT_EQ(mScreen->buttonInfos().at(718).packIndex, 2);
            EXPECT_EQ(mScreen->buttonInfos().at(719).packIndex, 3);
            EXPECT_EQ(mScreen->buttonInfos().at(714).packIndex, 0);
            // After the jump the first card is centred: grown, raised and with its counter at home.
            const Vector2 reference = widget(751)->getWorldScale2D();
            EXPECT_NEAR(mScreen->camera()->getPosition().x, 1.0f + c0, 0.01f);
            EXPECT_NEAR(widget(712)->getLocalScale2D().x, 1.12f * reference.x, 1e-4f);
            EXPECT_NEAR(widget(713)->getLocalScale2D().x, 0.9f * reference.x, 1e-4f);
            EXPECT_EQ(widget(712)->getLayer(), widget(701)->getLayer() + 1);
            EXPECT_EQ(widget(713)->getLayer(), widget(701)->getLayer());
            mScreen->exit();
            mScreen.reset();
        }
    }

    TEST_F(WorldSelectV2Test, OpensOnTheNamedStorylineOrPackAndRemembersThePage)
    {
        PropertyList storyline;
        storyline.setValueForKey("StorylineToDisplay", Kelvane::Property(1001));
        storyline.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_MIRE"));
        EXPECT_EQ(enterSelect(storyline).currentPage(), 3);

        PropertyList episode;
        episode.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_FLAMES"));
        Screen_WorldSelect_v2& select = enterSelect(episode);
        EXPECT_EQ(select.currentPage(), 1);
        select.exit();
        EXPECT_EQ(enterSelect().currentPage(), 1);
    }

    TEST_F(WorldSelectV2Test, NeighbourTapScrollsAndCentreTapOpensThePacksLevelGrid)
    {
        Screen_WorldSelect_v2& select = enterSelect();
        Kelvane::Widget::WidgetActionRet ret;
        select.handleEvent(1013, ret, widget(1013)); // the play button of page 1
        EXPECT_EQ(selectQueueText(), "");
        EXPECT_EQ(select.pageScroller()->mState, Kelvane::Widget_ScrollableCamera::SC_TIMED_MOVE);
        EXPECT_EQ(select.pageScroller()->mTimedTarget, 1);
        for (int frame = 0; frame < 30; ++frame)
            select.update(0.016f, true);
        ASSERT_EQ(select.currentPage(), 1);

        mGame.mEvents.clear();
        select.handleEvent(713, ret, widget(713));
        EXPECT_EQ(selectQueueText(), "push 519");
        EXPECT_EQ(GameSettings::currentLevelPackName, "LP_FLAMES");
        EXPECT_EQ(GameSettings::currentStoryline, 1000);
        EXPECT_EQ(GameSettings::currentLevelPackIndex, 1);
        ASSERT_EQ(mGame.mEvents.size(), 1u);
        EXPECT_EQ(mGame.mEvents[0].name, "navigation_action");
        EXPECT_EQ(mGame.mEvents[0].properties.getValueForKey("from_location")->asString(), "episode_select_page_1");
        EXPECT_EQ(mGame.mEvents[0].properties.getValueForKey("to_location")->asString(), "screen_levelselect_sandbox");
    }

    TEST_F(WorldSelectV2Test, MissingDownloadablePackAsksForTheNetworkFirst)
    {
        addDownloadablePack("LP_ORSOLO", 30);
        PropertyList properties;
        properties.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_ORSOLO"));
        Kelvane::Widget::WidgetActionRet ret;

        mPlatform.mConnected = false;
        Screen_WorldSelect_v2& offline = enterSelect(properties);
        ASSERT_EQ(offline.currentPage(), 7);
        mPlatform.mRequests.clear();
        offline.handleEvent(722, ret, widget(722));
        EXPECT_EQ(mPlatform.requestIds(), (std::vector<int>{Pondle::MID_RequestConnectionTest,
                                                           Pondle::MID_NotifyConnectionTest}));
        EXPECT_EQ(selectQueueText(), "push 509");
        EXPECT_FALSE(offline.waitingForConnection());

        mPlatform.mConnected = true;
        Screen_WorldSelect_v2& online = enterSelect(properties);
        online.handleEvent(1022, ret, widget(1022));
        EXPECT_EQ(selectQueueText(), "push 511");
        ScreenManager::mPrepList.clear();
        GameSettings::currentLevelPackName.clear();
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(
            Kelvane::Message(16, Pondle::MID_RequestOpenDownloadedPackLevels));
        EXPECT_EQ(GameSettings::currentLevelPackName, "LP_ORSOLO");
        EXPECT_EQ(selectQueueText(), "push 519");
    }

    TEST_F(WorldSelectV2Test, BackReturnsToTheHubOnce)
    {
        Screen_WorldSelect_v2& select = enterSelect();
        Kelvane::Widget::WidgetActionRet ret;
        select.handleEvent(1, ret, widget(1));
        EXPECT_EQ(selectQueueText(), "pop*0 pop*0 push 526");
        ScreenManager::mPrepList.clear();
        select.backKeyPressed();
        EXPECT_EQ(selectQueueText(), "");
    }

    TEST_F(WorldSelectV2Test, ConnectionAnswerNobodyWaitedForPassesOn)
    {
        enterSelect();
        mPlatform.mRequests.clear();
        Kelvane::Message answer(16, Pondle::MID_NotifyConnectionTest);
        answer.setValueForKey("IsConnected", Kelvane::Property(1));
        EXPECT_FALSE(mScreen->messageRx(answer));
        EXPECT_EQ(selectQueueText(), "");
    }
}
