// The gameplay screen's side of the hints: raw touches recorded through its finger input into a hint file, the
// level's hint loaded with the level, and a spent token unlocking the level's hint and opening the overlay.
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "ScreenManagerState.h"
#include <TempDir.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveDatabaseBuilder.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_VisualHints.h>
#include <Pondle/Screens/VisualHint.h>

using Kelvane::Vector2;

namespace
{
    const char* const VARORE = "/Pondle/Levels/Pondle/varore_01";

    class GameplayHintsTest : public PondleTest::GameplayScreenFixture
    {
    protected:
        void SetUp() override
        {
            GameplayScreenFixture::SetUp();
            PondleTest::resetScreenManagerState();
            Pondle::ScreenLoader::registerWithScreenManager();
            savedStore = Pondle::GameSettings::UserStoreBasePath;
            Pondle::GameSettings::UserStoreBasePath = store.path();
            ASSERT_TRUE(Pondle::SaveDatabaseBuilder::buildFromFolder(PONDLE_SAVE_SQL_DIR, store.file("save.db")));
            ASSERT_TRUE(Kelvane::DatabaseManager::openDatabase(store.file("save.db"),
                                                               Pondle::PondleGame::SAVE_DATABASE_KEY));
            Pondle::GameSettings::currency.init();
        }
        void TearDown() override
        {
            screen.reset();
            PondleTest::resetScreenManagerState();
            Kelvane::DatabaseManager::closeDatabase(Pondle::PondleGame::SAVE_DATABASE_KEY);
            Pondle::GameSettings::currency = Pondle::CurrencySystem();
            Pondle::GameSettings::UserStoreBasePath = savedStore;
            GameplayScreenFixture::TearDown();
        }

        static int levelHintsUnlocked()
        {
            return Kelvane::DatabaseManager::sumColAsInt(Pondle::PondleGame::SAVE_DATABASE_KEY, "HintsUnlocked",
                                                         "LevelInfo", "Filename = ?", {Kelvane::DatabaseValue(VARORE)});
        }

        PondleTest::TempDir store;
        std::string savedStore;
    };
}

TEST_F(GameplayHintsTest, ADragThatDigsIsRecordedAsAnArrowOfTheLevelsHintFile)
{
    serveLevel(80, 120, 60);
    Kelvane::PropertyList properties;
    properties.setValueForKey("CameFromEditor", Kelvane::Property(1));
    ASSERT_NE(nullptr, openLevel(properties));
    Pondle::VisualHint* hint = screen->getVisualHint();
    ASSERT_TRUE(hint->isRecording());
    EXPECT_FALSE(hint->hintFileExists());
    playUntilTouchable();
    // Screen (150, 390) is world (-2, -30), in the dirt; the finger digs its way to (170, 390), world (2, -30).
    screen->touchDown(1, Vector2(150.0f, 390.0f));
    frame();
    screen->touchMoved(1, Vector2(170.0f, 390.0f), Vector2(150.0f, 390.0f));
    frame();
    screen->touchUp(1, Vector2(170.0f, 390.0f));
    frame();
    frame();
    ASSERT_EQ(1u, hint->getRawSteps().size());
    const Pondle::VisualHint::StrokeInfo& arrow = hint->getRawSteps()[0][0];
    EXPECT_EQ(Pondle::VisualHint::HST_Arrow, arrow.type);
    ASSERT_GE(arrow.touches.size(), 2u);
    EXPECT_NEAR(-2.0f, arrow.touches.front().curPos.x, 1e-3f);
    EXPECT_NEAR(2.0f, arrow.touches.back().curPos.x, 1e-3f);
    EXPECT_NEAR(-25.0f, arrow.labelPos.y, 1e-3f);

    hint->saveRawHintFingerData();
    std::ifstream in(store.file("Pondle/Levels/unit_level_hints.xml"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("<Action Type=\"arrow\"")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("CurPos=\"2.000000 -30.000000\"")) << text.str();
}

TEST_F(GameplayHintsTest, ASpentTokenUnlocksTheLevelsHintAndOpensTheOverlay)
{
    serveLevel(80, 120, 20, std::string(VARORE) + ".png");
    serveLevel(80, 120, 20);
    files.add(std::string(VARORE) + "_hints.xml",
              "<HintSteps><Step><Info Type=\"arrow\" LabelPos=\"0 0\"/><Touch PrevPos=\"0 0\" CurPos=\"1 1\"/>"
              "</Step></HintSteps>");
    Kelvane::PropertyList properties;
    properties.setValueForKey("Level", Kelvane::Property(std::string(VARORE) + ".png"));
    ASSERT_NE(nullptr, openLevel(properties));
    // The hint is read with the level, before anyone asks for it.
    EXPECT_TRUE(screen->getVisualHint()->hintFileExists());
    EXPECT_TRUE(screen->getVisualHint()->hintsLoaded());
    EXPECT_FALSE(screen->getVisualHint()->isRecording());
    ASSERT_EQ(0, levelHintsUnlocked());

    Kelvane::Message spend(Kelvane::MC_Game, Pondle::MID_UseHintToken);
    EXPECT_FALSE(screen->messageRx(spend));
    EXPECT_EQ(2, Pondle::GameSettings::currency.getCount(Pondle::CurrencySystem::CT_HintTokens));
    EXPECT_EQ(1, levelHintsUnlocked());
    ASSERT_EQ(1u, Kelvane::ScreenManager::mPrepList.size());
    EXPECT_EQ(unsigned(Pondle::ST_VISUAL_HINTS), Kelvane::ScreenManager::mPrepList[0].screenName);

    // A replay keeps the hint in memory; the next level reads its own.
    screen->mReloading = true;
    screen->reloadLevel();
    EXPECT_TRUE(screen->getVisualHint()->hintsLoaded());
    screen->mReloading = false;
    screen->loadLevel(LEVEL, "");
    EXPECT_FALSE(screen->getVisualHint()->hintFileExists());
}

namespace
{
    /// A level with a hint on the HUD the game ships (its hint button and the tooltip's close area), ready for
    /// touches.
    class IdleTooltipTest : public GameplayHintsTest
    {
    protected:
        void SetUp() override
        {
            GameplayHintsTest::SetUp();
            serveLevel(80, 120, 60);
            std::ifstream in(std::string(PONDLE_CONTENT_DIR) + Pondle::Screen_Game::LAYOUT_PATH);
            std::stringstream layout;
            layout << in.rdbuf();
            ASSERT_FALSE(layout.str().empty());
            files.add(Pondle::Screen_Game::LAYOUT_PATH, layout.str());
            files.add("/Pondle/Levels/unit_level_hints.xml",
                      "<HintSteps><Step><Info Type=\"arrow\" LabelPos=\"0 0\"/><Touch PrevPos=\"0 0\" CurPos=\"1 1\"/>"
                      "</Step></HintSteps>");
            ASSERT_NE(nullptr, openLevel());
            ASSERT_TRUE(screen->getVisualHint()->hintFileExists());
            playUntilTouchable();
            tooltip = screen->_widget(Pondle::Screen_Game::W_TOOLTIP);
            ASSERT_NE(nullptr, tooltip);
        }

        /// Idles until the tooltip is due in the next frame.
        void idleUntilTheTooltipIsDue()
        {
            while (screen->mTooltipIdleTimer + FRAME <= Pondle::Screen_Game::TOOLTIP_IDLE_TIME)
                frame();
            ASSERT_FALSE(tooltip->isVisible());
        }

        /// A finger drawn through the dirt, from screen (150, 390) to (170, 390): world (-2, -30) to (2, -30),
        /// well clear of the tooltip under the hint button; it goes down before `firstFrame`.
        void strokeThroughTheDirt(const std::function<void()>& firstFrame)
        {
            screen->touchDown(1, Vector2(150.0f, 390.0f));
            firstFrame();
            screen->touchMoved(1, Vector2(170.0f, 390.0f), Vector2(150.0f, 390.0f));
            frame();
            frame();
            screen->touchUp(1, Vector2(170.0f, 390.0f));
            frame();
        }

        PondleConstants::MaterialType dirtUnderTheStroke()
        {
            Pondle::World& world = *screen->getWorld();
            return world.getMaterialForPosition(*world.getMaterialGrid(), Vector2(0.0f, -30.0f));
        }

        static constexpr float FRAME = 1.0f / 60.0f;
        Kelvane::Widget* tooltip = nullptr;
    };
}

TEST_F(IdleTooltipTest, StaysUpUntilAStrokeDigsAndATapOnItClosesIt)
{
    idleUntilTheTooltipIsDue();
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_TRUE(tooltip->isVisible()) << "an idle player is pointed at the hint button, until they act";
    ASSERT_EQ(PondleConstants::MT_Dirt, dirtUnderTheStroke());
    strokeThroughTheDirt([this] { frame(); });
    EXPECT_EQ(PondleConstants::MT_Empty, dirtUnderTheStroke()) << "the player's stroke digs";
    EXPECT_FALSE(tooltip->isVisible()) << "and puts the tooltip away";

    // After a retry the tooltip comes with the level; a tap on it closes it and leaves the level alone.
    screen->mTooltipShown = false;
    screen->mRetriesSinceTooltip = 3;
    screen->loadLevel(LEVEL, "");
    playUntilTouchable();
    frame();
    ASSERT_TRUE(tooltip->isVisible());
    const Vector2 onTooltip = tooltip->getWorldPosition2D();
    screen->touchDown(2, onTooltip);
    frame();
    screen->touchUp(2, onTooltip);
    frame();
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_TRUE(std::none_of(rules->touches.begin(), rules->touches.end(),
                             [](const PondleTest::ScriptedWorldServices::Touch& touch) { return touch.id == 2; }))
        << "the tap on the tooltip went into the level";
}

TEST_F(IdleTooltipTest, AStrokeStartedAsTheTooltipComesUpDigs)
{
    idleUntilTheTooltipIsDue();
    ASSERT_EQ(PondleConstants::MT_Dirt, dirtUnderTheStroke());
    strokeThroughTheDirt([this] {
        frame();
        EXPECT_TRUE(tooltip->isVisible()) << "the tooltip came up in the stroke's first frame";
    });
    EXPECT_EQ(PondleConstants::MT_Empty, dirtUnderTheStroke()) << "the player's first stroke digs";
    EXPECT_FALSE(tooltip->isVisible());
}

// A decided level has no one left to idle: the world runs on under the portal and the results, and the tooltip
// neither comes up there nor stays up from before the end.
TEST_F(IdleTooltipTest, NeverShowsOnceTheLevelIsDecided)
{
    struct Case
    {
        const char* name;
        bool won, shownFirst;
    };
    for (const Case& c : {Case{"won", true, false}, Case{"lost", false, false}, Case{"won under it", true, true}})
    {
        SCOPED_TRACE(c.name);
        screen->mTooltipShown = false;
        screen->mTooltipIdleTimer = 0.0f;
        rules->state = Pondle::GameStateView();
        screen->loadLevel(LEVEL, "");
        playUntilTouchable();
        idleUntilTheTooltipIsDue();
        if (c.shownFirst)
        {
            frame();
            ASSERT_TRUE(tooltip->isVisible());
        }
        rules->state.exists = true;
        (c.won ? rules->state.gameWon : rules->state.gameOver) = true;
        for (int i = 0; i < int(Pondle::Screen_Game::TOOLTIP_IDLE_TIME * 60.0f) + 60; ++i)
        {
            frame();
            ASSERT_FALSE(tooltip->isVisible()) << "frame " << i;
        }
        PondleTest::resetScreenManagerState();
    }
}

TEST_F(IdleTooltipTest, DoesNotPointAtTheHintButtonWhileTheHintShows)
{
    Kelvane::Message spend(Kelvane::MC_Game, Pondle::MID_UseHintToken);
    screen->messageRx(spend);
    Kelvane::ScreenManager::update(0.0f);
    auto* overlay = dynamic_cast<Pondle::Screen_VisualHints*>(
        Kelvane::ScreenManager::getScreenWithName(Pondle::ST_VISUAL_HINTS));
    ASSERT_NE(nullptr, overlay);
    ASSERT_TRUE(overlay->showingHints());
    for (int i = 0; i < int(Pondle::Screen_Game::TOOLTIP_IDLE_TIME * 60.0f) + 60; ++i)
        frame();
    EXPECT_FALSE(tooltip->isVisible());
    // The overlay goes before the gameplay screen that owns the hint it shows, as when the game leaves the level.
    PondleTest::resetScreenManagerState();
}
