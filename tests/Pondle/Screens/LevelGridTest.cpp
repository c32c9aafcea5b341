// The level grid over the live sandbox level: the pack's rows and their calendar states on a set clock, the
// unlocks and layout paths it reads and writes, the grid drawn headless over a live level and read back, and
// its input: taps, holds, touches that reach the level, back and the micro-blog share.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Screens/LevelList.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game_Sandbox.h>
#include <Pondle/Screens/Screen_LevelSelect.h>
#include <Pondle/Screens/Screen_LevelSelect_Sandbox.h>
#include <Pondle/Widgets/Widget_ToolTip.h>

#include "AtlasImages.h"
#include "ContentFolder.h"
#include "DatabaseBuilder.h"
#include "GameplayScreenTestSupport.h"
#include "PlatformAnswerer.h"
#include "ScreenManagerState.h"
#include "TempDir.h"

using Kelvane::Color;
using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::LevelList;
using Pondle::LevelListRow;
using Pondle::LevelRowState;

namespace PondleTest
{
    namespace
    {
        const char* const kPack = "LP_GRIDTEST";
        const Color kDirt(150, 90, 40, 255);

        // Row i sits on button 300 + i, four to a line of the default grid layout.
        const char* const kRows =
            "INSERT INTO LevelPackInfo (ID, Storyline, PackName, SubtitleText) VALUES (40, 1000, 'LP_GRIDTEST', 'PACK_VARORE');"
            "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, Type, StartDate, EndDate, BestScore) VALUES"
            " (1, 'g1', '/Pondle/Levels/Pondle/varore_01', 'LP_GRIDTEST', 3, 0, 0, NULL, NULL, 0),"
            " (2, 'g2', '/Pondle/Levels/Pondle/varore_02', 'LP_GRIDTEST', 2, 1, 0, NULL, NULL, 0),"
            " (3, 'g3', '/Pondle/Levels/Pondle/varore_03', 'LP_GRIDTEST', 0, 0, 0, NULL, NULL, 0),"
            " (4, 'g4', '/Pondle/Levels/Pondle/varore_04', 'LP_GRIDTEST', 0, 0, 2, '2999-01-01 00:00:00', NULL, 0),"
            " (5, 'g5', '/Pondle/Levels/Pondle/flames_01', 'LP_GRIDTEST', 1, 1, 0, NULL, NULL, 5000),"
            " (6, 'g6', '/Pondle/Levels/Pondle/flames_02', 'LP_GRIDTEST', 0, 0, 2, '2000-01-01 00:00:00', NULL, 0),"
            " (7, 'g7', '/Pondle/Levels/Pondle/flames_03', 'LP_GRIDTEST', 0, 1, 2, '2000-01-01 00:00:00', '2001-01-01 00:00:00', 0);";

        /// Runs `onTweet` when the platform is asked for a post, as the share sheet would capture the frame.
        class ShareSheet : public Kelvane::MessageReceiver
        {
        public:
            ShareSheet() : Kelvane::MessageReceiver(16) {}
            bool messageRx(const Kelvane::Message& message) override
            {
                if (message.mID == Pondle::MID_RequestTweet && onTweet)
                    onTweet(message);
                return false;
            }
            std::function<void(const Kelvane::Message&)> onTweet;
        };
    }

    class LevelGridTest : public GameplayScreenFixture
    {
    protected:
        void SetUp() override
        {
            GameplayScreenFixture::SetUp();
            resetScreenManagerState();
            registerContentFolder(PONDLE_CONTENT_DIR);
            mDatabase = mDir.file("save.db");
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, mDatabase));
            ASSERT_TRUE(runStatements(mDatabase, kRows));
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(mDatabase, Pondle::PondleGame::SAVE_DATABASE_KEY));
            GameSettings::currentLevelPackName = kPack;
            GameSettings::currentStoryline = 1000;
            GameSettings::twitterOpen = false;
            Pondle::ScreenLoader::registerWithScreenManager();
        }
        void TearDown() override
        {
            mGrid.reset();
            mSandbox.reset();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            resetScreenManagerState();
            GameSettings::twitterOpen = false;
            GameplayScreenFixture::TearDown();
        }

        /// The sandbox level on a served level; its enter queues the grid, which the test then builds itself.
        void openSandbox()
        {
            files.addTexture("/Pondle/Textures/materials_dirt.webp", encodeWebP(8, 8, std::vector<Color>(64, kDirt)));
            serveLevel(80, 120, 40);
            mRules = new ScriptedWorldServices();
            mSandbox.reset(new Pondle::Screen_Game_Sandbox(mRules));
            Kelvane::PropertyList properties;
            properties.setValueForKey("Level", Kelvane::Property(LEVEL));
            mSandbox->loadPropertyList(properties);
            mSandbox->enter();
            mGrid.reset(static_cast<Pondle::Screen_LevelSelect_Sandbox*>(
                Pondle::ScreenLoader::createScreen(Pondle::ST_LEVEL_SELECT_SANDBOX)));
            mGrid->enter();
            ScreenManager::mPrepList.clear();
        }

        /// One frame of both screens, the grid first as the screen manager runs the top screen first.
        void frames(int count, float dt = 1.0f / 60.0f)
        {
            for (int i = 0; i < count; ++i)
            {
                mGrid->update(dt, true);
                mSandbox->update(dt, false);
            }
        }

        /// A finger as the screen manager hands it down: the grid consumes nothing, so the level gets it too.
        void touch(char phase, Vector2 position)
        {
            ASSERT_FALSE(mGrid->consumesInput());
            for (Pondle::RWScreen* screen : {static_cast<Pondle::RWScreen*>(mGrid.get()),
                                             static_cast<Pondle::RWScreen*>(mSandbox.get())})
            {
                if (phase == 'd')
                    screen->touchDown(1, position);
                else if (phase == 'm')
                    screen->touchMoved(1, position, position);
                else
                    screen->touchUp(1, position);
            }
        }

        /// The stack drawn as the screen manager does: layer 0 bottom-up, then layer 1.
        void drawStack()
        {
            clear(Color(0, 0, 0, 255));
            Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
            for (int layer = 0; layer < 2; ++layer)
            {
                mSandbox->draw(layer);
                mGrid->draw(layer);
            }
        }

        Kelvane::Widget_PushButton* button(int id) const
        {
            return static_cast<Kelvane::Widget_PushButton*>(mGrid->mWidgetManager->getWidget(id));
        }
        /// The centre of `widget` in pixels (the screen is the GL surface's size).
        Vector2 centre(int id) const { return mGrid->mWidgetManager->getWidget(id)->getWorldPosition2D(); }

        int unlocked(const std::string& name, const std::string& pack)
        {
            return std::stoi(queryText(mDatabase, "SELECT Unlocked FROM LevelInfo WHERE Name = '" + name +
                                                      "' AND PackName = '" + pack + "'"));
        }

        TempDir mDir;
        std::string mDatabase;
        ScriptedWorldServices* mRules = nullptr;
        std::unique_ptr<Pondle::Screen_Game_Sandbox> mSandbox;
        std::unique_ptr<Pondle::Screen_LevelSelect_Sandbox> mGrid;
        PlatformAnswerer mPlatform;
    };

    TEST(LevelListTest, CalendarStatesOnASetClock)
    {
        struct Case
        {
            int type;
            bool stored;
            long long start, end, now;
            LevelRowState state;
            bool playable;
        };
        const Case cases[] = {
            {0, false, 0, 0, 500, LevelRowState::Plain, false},
            {0, true, 0, 0, 500, LevelRowState::Plain, true},
            {2, false, 1000, 0, 999, LevelRowState::Gift, false},
            {2, false, 1000, 0, 1000, LevelRowState::Opening, true},   // the start second opens
            {2, false, 0, 0, 1, LevelRowState::Opening, true},         // no start date: opens at once
            {2, false, 1000, 2000, 5000, LevelRowState::Opening, true}, // first seen after both dates still opens
            {2, true, 1000, 2000, 1999, LevelRowState::Open, true},
            {2, true, 1000, 2000, 2000, LevelRowState::Expired, false}, // the end second expires
            {2, true, 1000, 0, 99999, LevelRowState::Open, true},       // no end date never expires
        };
        for (const Case& c : cases)
        {
            LevelListRow row;
            row.type = c.type;
            row.storedUnlocked = c.stored;
            row.start = c.start;
            row.end = c.end;
            SCOPED_TRACE(testing::Message() << c.type << " " << c.stored << " " << c.start << " " << c.end << " " << c.now);
            EXPECT_EQ(LevelList::stateOf(row, c.now), c.state);
            EXPECT_EQ(LevelList::isPlayable(c.state, row), c.playable);
        }
    }

    TEST(LevelListTest, LayoutPathsStayInTheDataFolder)
    {
        const char* const fallback = "/Pondle/Data/SN_LevelSelect_Sandbox.xml";
        const std::pair<const char*, const char*> cases[] = {
            {"", fallback},
            {"Grid_Flames.xml", "/Pondle/Data/Grid_Flames.xml"},
            {"../Script/RW.txt", fallback},
            {"Packs/../../x.xml", fallback},
            {"/Pondle/Layouts/Grid.xml", fallback},
        };
        for (const auto& c : cases)
            EXPECT_EQ(LevelList::checkedLayoutPath(c.first, fallback), c.second) << c.first;
    }

    TEST_F(LevelGridTest, RowsComeInIdOrderAndUnlocksKeepToTheirPack)
    {
        // A level of the same name in another pack, and a pack whose rows were stored out of ID order.
        ASSERT_TRUE(runStatements(mDatabase, "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Type, Unlocked) VALUES"
                                             " (1, 'g4', '/Pondle/Levels/Pondle/varore_01', 'LP_OTHER', 2, 0),"
                                             " (3, 'o3', '/Pondle/Levels/Pondle/varore_03', 'LP_ORDER', 0, 0),"
                                             " (1, 'o1', '/Pondle/Levels/Pondle/varore_01', 'LP_ORDER', 0, 0),"
                                             " (2, 'o2', '/Pondle/Levels/Pondle/varore_02', 'LP_ORDER', 0, 0);"));
        const std::vector<LevelListRow> rows = LevelList::readRows("LP_ORDER");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].name + rows[1].name + rows[2].name, "o1o2o3");

        EXPECT_TRUE(LevelList::unlockLevel("g4", kPack));
        EXPECT_EQ(unlocked("g4", kPack), 1);
        EXPECT_EQ(unlocked("g4", "LP_OTHER"), 0);

        EXPECT_TRUE(LevelList::unlockFirstLevel("LP_ORDER"));
        EXPECT_EQ(unlocked("o1", "LP_ORDER"), 1);
        EXPECT_EQ(unlocked("o3", "LP_ORDER"), 0);
        EXPECT_FALSE(LevelList::unlockFirstLevel("LP_NONE"));

        // A name that tries to widen the condition is only a name.
        EXPECT_TRUE(LevelList::unlockLevel("x' OR '1'='1", kPack));
        EXPECT_EQ(unlocked("g3", kPack), 0);
        EXPECT_EQ(LevelList::packLayoutPath("SandboxLevelSelectXML", "LP_NONE' OR '1'='1", "fallback"), "fallback");
    }

    TEST_F(LevelGridTest, TheGridOverTheLiveLevelShowsItsRowsAndIsDrawnOverTheWorld)
    {
        openSandbox();
        ASSERT_TRUE(mSandbox->finishedLoading());
        EXPECT_EQ(mSandbox->mName, static_cast<unsigned>(Pondle::ST_GAME));
        EXPECT_TRUE(GameSettings::currentLevelIsSandbox);
        EXPECT_EQ(mGrid->layoutPath(), Pondle::Screen_LevelSelect_Sandbox::DEFAULT_LAYOUT);
        // The first level was unlocked at enter; the opening calendar level is written unlocked.
        EXPECT_EQ(unlocked("g1", kPack), 1);
        EXPECT_EQ(unlocked("g6", kPack), 1);

        const bool expectedPlayable[] = {true, true, false, false, true, true, false};
        ASSERT_EQ(mGrid->buttonInfos().size(), 7u);
        for (int row = 0; row < 7; ++row)
            EXPECT_EQ(mGrid->buttonInfos().at(row).unlocked, expectedPlayable[row]) << row;
        EXPECT_EQ(button(300)->mText, "1");
        EXPECT_EQ(button(303)->mText, "");
        EXPECT_EQ(mGrid->gifts().giftSprites().size(), 1u);
        EXPECT_EQ(mGrid->gifts().unlockSprites().size(), 1u);
        EXPECT_EQ(Pondle::Screen_LevelSelect_Sandbox::playableLook(1, 2, 0), 607);
        EXPECT_EQ(Pondle::Screen_LevelSelect_Sandbox::playableLook(0, 2, 0), 602);
        EXPECT_EQ(Pondle::Screen_LevelSelect_Sandbox::playableLook(1, 0, 5000), 609);
        EXPECT_EQ(Pondle::Screen_LevelSelect_Sandbox::playableLook(0, 7, 0), 600);

        frames(2);
        drawStack();
        // No pause button, stars, title or slider of the gameplay interface behind the grid.
        for (int id : {100, 101, 102, 105, 106, 110, 120, 200, 210, 230})
            EXPECT_FALSE(mSandbox->mWidgetManager->getWidget(id)->isVisible()) << id;
        // The looks of the generated layout: a tile shows its level's stars in gold along its bottom, so three
        // stars show more gold than two; a locked level shows a dark padlock and no gold; the best score is a
        // gold tile.
        const std::vector<Color> frame = readPixels();
        const auto isGold = [](const Color& c) { return c.r > 220 && c.g > 170 && c.g < 235 && c.b < 110; };
        const auto goldIn = [&](int id, float fromTop, float toTop) {
            const Kelvane::Widget* tile = button(id);
            const Vector2 half = tile->getSize() * 0.5f;
            const Vector2 at = tile->getWorldPosition2D();
            int count = 0;
            for (int y = int(at.y - half.y + fromTop * 2 * half.y); y < int(at.y - half.y + toTop * 2 * half.y); ++y)
                for (int x = int(at.x - half.x); x < int(at.x + half.x); ++x)
                    count += isGold(frame[size_t(y) * WIDTH + size_t(x)]);
            return count;
        };
        EXPECT_GT(goldIn(301, 0.55f, 1.0f), 20) << "two stars";
        EXPECT_GT(goldIn(300, 0.55f, 1.0f), goldIn(301, 0.55f, 1.0f) * 5 / 4) << "three stars against two";
        EXPECT_EQ(goldIn(302, 0.0f, 1.0f), 0) << "a locked level has no stars";
        const Vector2 lock = centre(302);
        const Color padlock = pixelAt(int(lock.x), int(lock.y) + 3);
        EXPECT_LT(padlock.r + padlock.g + padlock.b, 200) << "the padlock's body";
        EXPECT_GT(goldIn(304, 0.0f, 0.5f), 100) << "the best score's gold tile";
        // A pack of seven levels: the layout's buttons past them are hidden; the live level's dirt shows
        // between the buttons.
        for (int id = 307; id < 320; ++id)
            EXPECT_FALSE(button(id)->isVisible()) << id;
        const Color dirt = pixelAt(160, 440);
        EXPECT_NEAR(dirt.r, kDirt.r, 30);
        EXPECT_NEAR(dirt.g, kDirt.g, 30);
    }

    TEST_F(LevelGridTest, TheSandboxNeverEndsWhateverTheFluidReaches)
    {
        openSandbox();
        mRules->state.exists = true;
        mRules->state.gameWon = true;
        frames(240);
        EXPECT_FALSE(mSandbox->mGameEnded);
        for (const auto& operation : ScreenManager::mPrepList)
            EXPECT_NE(operation.screenName, static_cast<unsigned>(Pondle::ST_RESULTS_PORTAL));
    }

    TEST_F(LevelGridTest, TheOpeningGiftPlaysItsAnimationAndItsButtonGrowsBack)
    {
        // Frames of 0.25 s, or two of 0.125 s, bring the opening's countdown to exactly 0.
        for (const float step : {1.0f / 60.0f, 0.125f, 0.25f})
        {
            SCOPED_TRACE(step);
            // Each visit opens the calendar level anew: the last one wrote it unlocked.
            mGrid.reset();
            mSandbox.reset();
            ASSERT_TRUE(runStatements(mDatabase, "UPDATE LevelInfo SET Unlocked = 0 WHERE Name = 'g6';"));
            openSandbox();
            Kelvane::Widget_PushButton* opening = button(305);
            ASSERT_EQ(opening->mBaseSize.x, 0.0f);
            // The gift's file and frames load: it is fitted to its button by its longer side.
            const Kelvane::Sprite* gift = mGrid->gifts().unlockSprites().front();
            ASSERT_GT(gift->getCurrentSize().x, 0.0f);
            EXPECT_NEAR(gift->getCurrentSize().x * gift->getLocalScale2D().x, button(300)->mBaseSize.x, 0.5f);
            mGrid->notifyTransitionPhaseChange(4);
            frames(static_cast<int>(2.5f / step + 0.5f), step);
            // The gift opened, faded out over a second and was deleted; the button is back at its size.
            EXPECT_TRUE(mGrid->gifts().unlockSprites().empty());
            EXPECT_NEAR(opening->mBaseSize.x, button(300)->mBaseSize.x, 0.05f * button(300)->mBaseSize.x);
        }
    }

    TEST_F(LevelGridTest, ATapStartsALevelAHoldShowsItsNameAndTouchesReachTheLevel)
    {
        openSandbox();
        for (int i = 0; i < 120 && !mRules->acceptsTouches(*mSandbox->getWorld()); ++i)
            frames(1);
        struct Case
        {
            int button;
            int heldFrames;
            bool starts;
            bool nameShown;
        };
        // 0.4 s starts the level; 0.6 s shows the name and starts nothing; a locked level does neither, and its
        // tap notes that it is locked (below).
        for (const Case& c : {Case{300, 24, true, false}, Case{301, 36, false, true}, Case{302, 36, false, false}})
        {
            SCOPED_TRACE(c.button);
            mRules->touches.clear();
            GameSettings::currentLevelPackName = kPack;
            const Vector2 at = centre(c.button);
            touch('d', at);
            frames(1);
            for (int i = 0; i < c.heldFrames; ++i)
            {
                touch('m', at);
                frames(1);
            }
            const bool shown = mGrid->toolTip().widget().isVisible();
            const std::string before = mGrid->levelToPlay();
            touch('u', at);
            frames(3);
            EXPECT_EQ(shown, c.nameShown);
            EXPECT_EQ(mGrid->levelToPlay() != before, c.starts);
            const bool locked = c.button == 302;
            EXPECT_EQ(mGrid->toolTip().widget().isVisible(), locked);
            if (locked)
            {
                EXPECT_EQ(mGrid->toolTip().widget().mText, Kelvane::TextManager::getString("LEVEL_LOCKED"));
                frames(int(Pondle::LevelToolTip::LOCKED_NOTE_TIME * 60.0f) + 2);
                EXPECT_FALSE(mGrid->toolTip().widget().isVisible()) << "the note goes after a moment";
            }
            EXPECT_EQ(mGrid->toolTip().count(), 0);
            ASSERT_FALSE(mRules->touches.empty());
            EXPECT_EQ(mRules->touches.front().kind, 'd');
            if (c.starts)
            {
                EXPECT_EQ(mGrid->levelToPlay(), "/Pondle/Levels/Pondle/varore_01");
            }
        }
    }

    // The back button wears the back badge of the other screens, not a blank tile in the lock's grey, and the
    // title stays clear of it.
    TEST_F(LevelGridTest, TheBackButtonShowsTheBackBadge)
    {
        loadAtlasAfresh("/Pondle/Textures/ui_atlas.imagelist", {"/Pondle/Textures/btn_back.png"});
        openSandbox();
        frames(2);
        drawStack();
        const Vector2 at = centre(200) + Vector2(-14.0f, 0.0f); // beside the arrow, on the badge's face
        const Color face = pixelAt(int(at.x), int(at.y));
        EXPECT_TRUE(sameColor(Color(255, 150, 50, 255), face))
            << int(face.r) << " " << int(face.g) << " " << int(face.b);
        // The pack's title is fitted into a box that leaves the badge clear.
        const Kelvane::Widget* title = mGrid->mWidgetManager->getWidget(110);
        const Kelvane::Widget* back = mGrid->mWidgetManager->getWidget(200);
        EXPECT_GT(title->getWorldPosition2D().x - title->getSize().x * 0.5f,
                  back->getWorldPosition2D().x + back->getSize().x * 0.5f);
    }

    TEST_F(LevelGridTest, BackLeavesForTheEpisodeSelectOnce)
    {
        openSandbox();
        mGrid->backKeyPressed();
        mGrid->backKeyPressed();
        int pushes = 0;
        for (const auto& operation : ScreenManager::mPrepList)
            pushes += operation.operation == ScreenManager::SO_Push &&
                      operation.screenName == static_cast<unsigned>(Pondle::ST_WORLD_SELECT_V2);
        EXPECT_EQ(pushes, 1);
    }

    TEST_F(LevelGridTest, TheSharedPictureShowsTheShareButtonsFadedOut)
    {
        ASSERT_TRUE(runStatements(mDatabase, "UPDATE LevelInfo SET Stars = 3 WHERE PackName = 'LP_GRIDTEST'"));
        loadAtlasAfresh("/Pondle/Textures/ui_atlas.imagelist", {"/Pondle/Textures/btn_play.png"});
        openSandbox();
        const std::vector<int> asked = mPlatform.requestIds();
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(std::vector<int>(asked.end() - 2, asked.end()),
                  (std::vector<int>{Pondle::MID_RequestTwitterAvailable, Pondle::MID_RequestFacebookAvailable}));
        Kelvane::Message available(16, Pondle::MID_NotifyTwitterAvailable);
        available.setValueForKey("isAvailable", Kelvane::Property(1));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(available);
        ASSERT_TRUE(button(211)->isVisible());

        drawStack();
        const Vector2 at = centre(211) + Vector2(-12.0f, -10.0f);
        const Color shownColour = pixelAt(int(at.x), int(at.y));
        EXPECT_TRUE(sameColor(Color(255, 150, 50, 255), shownColour)) << "the play button's face";

        ShareSheet sheet;
        Color captured;
        int posts = 0;
        sheet.onTweet = [&](const Kelvane::Message& post) {
            ++posts;
            EXPECT_EQ(post.mProperties["capture_screen"].asInt(), 1);
            drawStack();
            captured = pixelAt(int(at.x), int(at.y));
            GameSettings::twitterOpen = true;
        };
        Kelvane::Widget::WidgetActionRet ret;
        mGrid->handleEvent(211, ret, button(211));
        ASSERT_TRUE(mGrid->share().active());
        EXPECT_FALSE(button(200)->mEnabled);
        frames(90);
        ASSERT_EQ(posts, 1);
        EXPECT_FALSE(sameColor(shownColour, captured));
        // While the sheet is open nothing moves; the buttons stay faded until it has closed.
        EXPECT_EQ(mGrid->share().state(), 3);
        GameSettings::twitterOpen = false;
        frames(30);
        EXPECT_EQ(posts, 1);
        EXPECT_EQ(mGrid->share().state(), 3);
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(Kelvane::Message(16, Pondle::MID_NotifyTweetNotSent));
        frames(70);
        EXPECT_FALSE(mGrid->share().active());
        EXPECT_TRUE(button(200)->mEnabled);
        EXPECT_EQ(Pondle::TriStarShare::buttonAlpha(0.3f), 255 - int(0.3f * 1.6666666f * 255.0f));
    }
}

namespace PondleTest
{
    /// The first-generation level select on the same pack, built by the loader from its id.
    class FirstGenerationLevelSelectTest : public LevelGridTest
    {
    protected:
        Pondle::Screen_LevelSelect& enterSelect()
        {
            mSelect.reset(static_cast<Pondle::Screen_LevelSelect*>(Pondle::ScreenLoader::createScreen(Pondle::ST_LEVEL_SELECT)));
            mSelect->enter();
            ScreenManager::mPrepList.clear();
            return *mSelect;
        }
        void TearDown() override
        {
            mSelect.reset();
            LevelGridTest::TearDown();
        }
        Kelvane::Widget_PushButton* selectButton(int id) const
        {
            return static_cast<Kelvane::Widget_PushButton*>(mSelect->mWidgetManager->getWidget(id));
        }

        std::unique_ptr<Pondle::Screen_LevelSelect> mSelect;
    };

    TEST_F(FirstGenerationLevelSelectTest, ListsThePackWithItsLooksAndHidesTheSpareButtons)
    {
        Pondle::Screen_LevelSelect& select = enterSelect();
        EXPECT_EQ(select.layoutPath(), Pondle::Screen_LevelSelect::DEFAULT_LAYOUT);
        ASSERT_EQ(select.buttonInfos().size(), 7u);
        for (int id = 300; id < 320; ++id)
            EXPECT_EQ(selectButton(id)->isVisible(), id < 307) << id;
        EXPECT_EQ(static_cast<Kelvane::Widget_Label*>(select.mWidgetManager->getWidget(100))->mText, "6/21");
        struct Look
        {
            int button;
            int look;
        };
        // Three stars on row 0, two on an odd row, a lock; the best score has no look of its own here.
        for (const Look& look : {Look{300, 603}, Look{301, 606}, Look{302, 608}, Look{304, 601}})
            EXPECT_EQ(selectButton(look.button)->mNormalTexture.get(), selectButton(look.look)->mNormalTexture.get())
                << look.button;
        EXPECT_EQ(Pondle::Screen_LevelSelect::playableLook(1, 2), 606);
        EXPECT_EQ(Pondle::Screen_LevelSelect::playableLook(0, 9), 600);
    }

    TEST_F(FirstGenerationLevelSelectTest, TwoGiftsOpenOneAfterTheOtherWithTheirBursts)
    {
        ASSERT_TRUE(runStatements(mDatabase, "INSERT INTO LevelInfo (ID, Name, Filename, PackName, Type, Unlocked, "
                                             "StartDate) VALUES (8, 'g8', '/Pondle/Levels/Pondle/flames_01', "
                                             "'LP_GRIDTEST', 2, 0, '2000-01-01 00:00:00')"));
        Pondle::Screen_LevelSelect& select = enterSelect();
        ASSERT_EQ(select.gifts().unlockSprites().size(), 2u);
        ASSERT_EQ(selectButton(305)->mBaseSize.x, 0.0f);
        select.notifyTransitionPhaseChange(4);
        // Frame by frame: which gift opens, and how many burst particles live.
        std::vector<int> openings;
        int mostParticles = 0;
        int frame = 0;
        for (; frame < 300 && !select.gifts().unlockSprites().empty(); ++frame)
        {
            select.update(1.0f / 60.0f, true);
            if (openings.empty() || openings.back() != select.gifts().unlockIndex())
                openings.push_back(select.gifts().unlockIndex());
            mostParticles = std::max(mostParticles, select.particles()->mLiveCount);
        }
        // Armed a quarter second after the transition; the second gift opens when the first one's animation
        // stops; both fades end and the gifts are deleted.
        EXPECT_EQ(openings, (std::vector<int>{-1, 0, 1, 2}));
        EXPECT_GE(mostParticles, 12);
        EXPECT_LE(mostParticles, 16);
        EXPECT_LT(frame, 300);
        EXPECT_NEAR(selectButton(305)->mBaseSize.x, selectButton(300)->mBaseSize.x, 0.05f * selectButton(300)->mBaseSize.x);
        // The bursts fall and die out.
        for (int i = 0; i < 120; ++i)
            select.update(1.0f / 60.0f, true);
        EXPECT_EQ(select.particles()->mLiveCount, 0);
    }

    TEST_F(FirstGenerationLevelSelectTest, LockedLevelsSquashAndACalendarGiftExplainsItsDate)
    {
        Pondle::Screen_LevelSelect& select = enterSelect();
        Kelvane::Widget::WidgetActionRet ret;
        select.handleEvent(302, ret, selectButton(302));
        EXPECT_GT(select.squash().timeLeft(selectButton(302)), 0.0f);
        EXPECT_TRUE(ScreenManager::mPrepList.empty());

        select.handleEvent(303, ret, selectButton(303));
        ASSERT_EQ(ScreenManager::mPrepList.size(), 1u);
        EXPECT_EQ(ScreenManager::mPrepList.front().screenName, static_cast<unsigned>(Pondle::ST_FULL_SCREEN_ALERT));
        EXPECT_TRUE(ScreenManager::mPrepList.front().properties.keyExists("Text"));

        select.handleEvent(300, ret, selectButton(300));
        EXPECT_EQ(select.selectedLevelFile(), "/Pondle/Levels/Pondle/varore_01");
    }
}
