// The gameplay screen's side of the hints: raw touches recorded through its finger input into a hint file, the
// level's hint loaded with the level, and a spent token unlocking the level's hint and opening the overlay.
#include "GameplayScreenTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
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
