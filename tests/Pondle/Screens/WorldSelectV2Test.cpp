// The episode and pack select on the generated content: the pages it builds from the save database, the card
// scaling, and what its buttons and the platform's answers queue on the screen manager.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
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
            Kelvane::TextManager::mDictionary.clear();
            resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Kelvane::SoundManager::teardown();
            Kelvane::ScreenCoord::sScreenSize = Vector2(320.0f, 480.0f);
            Kelvane::Logger::mMinimalSeverityToLog = mSavedMinimum;
            GLTestFixture::TearDown();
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

    // The shipped level packs make twelve pages in stored order, the storylines' packs one after the other (the main
    // storyline's third and fourth packs, IDs 26 and 27, right after its first two, IDs 20 and 21) and the
    // downloadable packs, IDs 50 to 53, last; the secret pack (ID 9999) has no room in the widget ids and is skipped
    // with a log line.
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
            EXPECT_EQ(mScreen->pageScroller()->mPageCount, 12);
            const float c0 = c.screen.x * c.halfSpacingFactor;
            const struct
            {
                const char* name;
                int id;
            } packs[] = {{"LP_VARORE", 20}, {"LP_FLAMES", 21}, {"LP_BRAMBLE", 26},   {"LP_RIVER", 27},
                         {"LP_GROWING", 22}, {"LP_MIRE", 23},  {"LP_BONUS_VEXO", 24}, {"LP_VEXO_WINDS", 25},
                         {"LP_ARTIST", 50},  {"LP_DUNMARROW", 51}, {"LP_GOAT", 52},     {"LP_ORSOLO", 53}};
            for (int page = 0; page < 12; ++page)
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
        EXPECT_EQ(enterSelect(storyline).currentPage(), 4) << "the storyline's first pack, after the main storyline's four";

        PropertyList episode;
        episode.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_FLAMES"));
        Screen_WorldSelect_v2& select = enterSelect(episode);
        EXPECT_EQ(select.currentPage(), 1);
        select.exit();
        EXPECT_EQ(enterSelect().currentPage(), 1);
    }

    TEST_F(WorldSelectV2Test, NeighbourTapScrollsAndCentreTapOpensThePacksLevelGrid)
    {
        ASSERT_TRUE(runStatements(mFolder.file("brisko.db"), "UPDATE LevelPackInfo SET Unlocked = 1 WHERE PackName = 'LP_FLAMES'"));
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

    // The main storyline's second pack asks for 12 stars: short of them its card shows the lock and the stars it
    // lacks, and a press on it says so instead of opening it; once the storyline has them, the next visit stores
    // it open and it opens.
    TEST_F(WorldSelectV2Test, ALockedPackSaysWhatItLacksAndOpensOnceItsStorylineHasTheStars)
    {
        struct Case
        {
            int starredLevels; // of the first pack, three stars each
            bool locked;
            std::string counter;
            std::string queued;
        };
        std::vector<Kelvane::Language> languages;
        Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        for (const Case& c : {Case{3, true, "3 more stars", "push 509"}, Case{4, false, "0/24", "push 519"}})
        {
            SCOPED_TRACE(c.starredLevels);
            ASSERT_TRUE(runStatements(mFolder.file("brisko.db"),
                                      "UPDATE LevelInfo SET Stars = 3 WHERE PackName = 'LP_VARORE' AND ID <= " +
                                          std::to_string(c.starredLevels)));
            PropertyList flames;
            flames.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_FLAMES"));
            Screen_WorldSelect_v2& select = enterSelect(flames);
            ASSERT_EQ(select.currentPage(), 1);
            EXPECT_EQ(select.buttonInfos().at(713).locked, c.locked);
            const std::string card = static_cast<Kelvane::Widget_PushButton*>(widget(713))->mNormalTexture->getFileName();
            EXPECT_EQ(card.find("locked") != std::string::npos, c.locked) << card;
            EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(widget(613))->mText, c.counter);
            Kelvane::DatabaseIterator stored(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                             "SELECT Unlocked FROM LevelPackInfo WHERE PackName = 'LP_FLAMES'");
            ASSERT_TRUE(stored.next());
            EXPECT_EQ(stored.getIntAtIndex(0) != 0, !c.locked);

            for (int button : {713, 1013})
            {
                Kelvane::Widget::WidgetActionRet ret;
                select.handleEvent(button, ret, widget(button));
                EXPECT_EQ(selectQueueText(), c.queued);
                if (c.locked)
                {
                    EXPECT_EQ(ScreenManager::mPrepList.back().properties.getValueForKey("Body")->asString(),
                              "Collect 3 more stars to open this pack.");
                }
                ScreenManager::mPrepList.clear();
            }
        }
    }

    // In German the card's title bar carries the pack's German name and lies over the English name plate of the
    // card's picture: drawn headless, hiding the card changes no pixel where its plate is, and the bar stays on
    // the card rather than hanging below it, on the centred card as on one paged aside.
    TEST_F(WorldSelectV2Test, InGermanTheTitleBarCoversTheCardsEnglishNamePlate)
    {
        std::vector<Kelvane::Language> languages;
        Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
        Kelvane::TextManager::mCurrentLanguage = Kelvane::GERMAN;
        Kelvane::ScreenCoord::sScreenSize = Vector2(float(WIDTH), float(HEIGHT));
        PropertyList flames;
        flames.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_FLAMES"));
        Screen_WorldSelect_v2& select = enterSelect(flames);
        Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
        for (int frame = 0; frame < 10; ++frame)
            select.update(0.016f, true);
        Kelvane::Widget* card = widget(713);
        const auto* bar = dynamic_cast<const Kelvane::Widget_Label*>(widget(963));
        ASSERT_TRUE(card && bar);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->mText, "Glutstufen");
        const auto render = [&select, this] {
            clear(Kelvane::Color(0, 0, 0, 255));
            select.draw(0);
            select.draw(1);
            return readPixels();
        };
        // The centred card, then the same card a fifth of a screen aside, smaller.
        for (float aside : {0.0f, -WIDTH / 5.0f})
        {
            SCOPED_TRACE(aside);
            select.pageScroller()->mScrollPos = -(card->getWorldPosition2D().x + aside);
            select.update(0.0f, true);
            const Vector2 shift = select.camera()->getPosition() - Vector2(WIDTH * 0.5f, HEIGHT * 0.5f);
            const std::vector<Kelvane::Color> shown = render();
            // Without the card and its shadow under it, the backdrop shows wherever the bar does not cover them.
            Kelvane::Widget* shadow = widget(913);
            ASSERT_NE(shadow, nullptr);
            for (Kelvane::Widget* hidden : {card, shadow})
                hidden->setVisible(false);
            const std::vector<Kelvane::Color> without = render();
            for (Kelvane::Widget* hidden : {card, shadow})
                hidden->setVisible(true);
            // The plate of the card's picture (a 192-pixel square): 150 by 22 pixels, its middle at (93, 180.5),
            // in an outline 3 pixels wide (all but its outermost pixel).
            const Vector2 size = card->getSize();
            const Vector2 topLeft = card->getWorldPosition2D() - shift - size * 0.5f;
            const auto column = [&](float x) { return std::clamp(int(topLeft.x + size.x * x / 192.0f), 0, int(WIDTH)); };
            const auto row = [&](float y) { return std::clamp(int(topLeft.y + size.y * y / 192.0f), 0, int(HEIGHT)); };
            int covered = 0, showing = 0;
            for (int y = row(169.0f); y < row(192.0f); ++y)
                for (int x = column(17.0f); x < column(169.0f); ++x)
                    (PondleTest::sameColor(shown[size_t(y * WIDTH + x)], without[size_t(y * WIDTH + x)]) ? covered
                                                                                                           : showing) += 1;
            EXPECT_GT(covered, 1000);
            EXPECT_EQ(showing, 0) << "pixels of the English plate show past the bar";
            const float barBottom = bar->getWorldPosition2D().y + bar->getSize().y * 0.5f;
            EXPECT_LE(barBottom, card->getWorldPosition2D().y + size.y * 0.52f) << "the bar stays on its card";
        }
    }

    TEST_F(WorldSelectV2Test, MissingDownloadablePackAsksForTheNetworkFirst)
    {
        PropertyList properties;
        properties.setValueForKey("EpisodeToDisplay", Kelvane::Property("LP_ORSOLO"));
        Kelvane::Widget::WidgetActionRet ret;

        mPlatform.mConnected = false;
        Screen_WorldSelect_v2& offline = enterSelect(properties);
        ASSERT_EQ(offline.currentPage(), 11);
        mPlatform.mRequests.clear();
        offline.handleEvent(745, ret, widget(745));
        EXPECT_EQ(mPlatform.requestIds(), (std::vector<int>{Pondle::MID_RequestConnectionTest,
                                                           Pondle::MID_NotifyConnectionTest}));
        EXPECT_EQ(selectQueueText(), "push 509");
        EXPECT_FALSE(offline.waitingForConnection());

        mPlatform.mConnected = true;
        Screen_WorldSelect_v2& online = enterSelect(properties);
        online.handleEvent(1045, ret, widget(1045));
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
