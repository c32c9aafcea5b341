// The developer screens on the generated content: the debug menu's toggles and what applying them writes, its
// once-only back key, and the debug-info overlay's labels, refresh and drawing.
#include <Pondle/Screens/DeveloperScreenLoader.h>
#include <Pondle/Screens/Screen_DebugInfoOverlay.h>
#include <Pondle/Screens/Screen_DebugMenu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "MenuScreenBench.h"

using Kelvane::DatabaseManager;
using Kelvane::ScreenManager;
using Pondle::Screen_DebugMenu;

namespace PondleTest
{
    // The test program registers the developer screens as a developer build does.
    class DeveloperScreensTest : public MenuScreenFixture
    {
    protected:
        void SetUp() override
        {
            MenuScreenFixture::SetUp();
            Pondle::DeveloperScreenLoader::registerWithScreenManager();
        }
        static int sum(const char* column, const char* table, const char* where)
        {
            return DatabaseManager::sumColAsInt(1000, column, table, where);
        }
        Screen_DebugMenu* openMenu()
        {
            auto* menu = static_cast<Screen_DebugMenu*>(push(Pondle::ST_DEBUG_MENU));
            frames(20);
            return menu;
        }
        static void switchOn(Screen_DebugMenu* menu, int toggle)
        {
            dynamic_cast<Kelvane::Widget_Toggle*>(widgetOf(menu, toggle))->mOn = true;
        }
        static void press(Screen_DebugMenu* menu, int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            menu->handleEvent(id, ret, nullptr);
        }
    };
}

using PondleTest::DeveloperScreensTest;

TEST_F(DeveloperScreensTest, ToggleTextsFollowTheStoryline)
{
    EXPECT_STREQ(Screen_DebugMenu::toggleText(423, 1000), "Unlock all collectibles.");
    EXPECT_STREQ(Screen_DebugMenu::toggleText(423, 1002), "Complete all challenges and unlock bonus levels.");
    EXPECT_STREQ(Screen_DebugMenu::toggleText(424, 1002), "Unlock all evil objects.");
    EXPECT_EQ(Screen_DebugMenu::toggleText(424, 1001), nullptr);
    Pondle::GameSettings::currentStoryline = 1000;
    Screen_DebugMenu* menu = openMenu();
    EXPECT_EQ(dynamic_cast<Kelvane::Widget_Label*>(widgetOf(menu, 441))->mText, "Unlock all levels.");
    // The unused toggle 428 has an empty text, so it and its label are hidden.
    EXPECT_FALSE(widgetOf(menu, 428)->isVisible());
    EXPECT_FALSE(widgetOf(menu, 448)->isVisible());
    EXPECT_EQ(menu->slideTime(), 0.0f);
}

// Each database toggle, applied alone, writes its rows; the rate-me count is the finished sum minus one.
TEST_F(DeveloperScreensTest, ApplyWritesTheRowsOfEachToggle)
{
    Pondle::GameSettings::currentStoryline = 1000;
    execute("UPDATE LevelInfo SET Unlocked = 0, Stars = 0, TimesFinished = 0");
    execute("UPDATE LevelInfo SET TimesFinished = 1 WHERE rowid IN (SELECT rowid FROM LevelInfo LIMIT 10)");
    const int levels = sum("1", "LevelInfo", "");
    const int unbonused = sum("1", "LevelInfo", "PackName != 'LP_BONUS'");
    Screen_DebugMenu* menu = openMenu();
    switchOn(menu, 421);
    switchOn(menu, 422);
    press(menu, Screen_DebugMenu::BUTTON_APPLY);
    EXPECT_EQ(sum("Unlocked", "LevelInfo", "PackName != 'LP_BONUS'"), unbonused);
    EXPECT_EQ(sum("Stars", "LevelInfo", ""), 3 * levels);
    EXPECT_EQ(sum("EventValue", "PlayerData", "EventName = 'RateMePromptNumToPrompt'"),
              sum("1", "PlayerData", "EventName = 'RateMePromptNumToPrompt'") ? 9 : 0);
    frames(60);
    EXPECT_EQ(stackText(), "");
}

TEST_F(DeveloperScreensTest, BackWhileSlidingInIsUsedUpAndBackAtRestPops)
{
    auto* menu = static_cast<Screen_DebugMenu*>(push(Pondle::ST_DEBUG_MENU));
    frames(6, 1.0f / 60.0f);
    menu->backKeyPressed();
    frames(30);
    EXPECT_EQ(stackText(), "506");
    menu->backKeyPressed();
    frames(30);
    EXPECT_EQ(stackText(), "506");
    resetScreens();
    Pondle::DeveloperScreenLoader::registerWithScreenManager();
    menu = openMenu();
    menu->backKeyPressed();
    frames(30);
    EXPECT_EQ(stackText(), "");
}

TEST_F(DeveloperScreensTest, OverlayTextsAndRefresh)
{
    EXPECT_EQ(Pondle::Screen_DebugInfoOverlay::frameRateText(59), "FPS: 59");
    EXPECT_EQ(Pondle::Screen_DebugInfoOverlay::freeMemoryText(0).rfind("Free: 0", 0), 0u);
    ScreenManager::initDebugInfoOverlay(Pondle::ST_DEBUG_INFO_OVERLAY);
    ASSERT_NE(ScreenManager::mDebugInfoOverlay, nullptr);
    frames(1);
    auto* fps = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(ScreenManager::mDebugInfoOverlay, 1402));
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->mText, "FPS: 60");
    ScreenManager::destroyDebugInfoOverlay();
    EXPECT_EQ(ScreenManager::mDebugInfoOverlay, nullptr);
}

namespace PondleTest
{
    /// Pixels in the box of widget `id` of `screen` that differ from black, of `pixels` read back.
    int litPixelsIn(Kelvane::GameScreen* screen, int id, const std::vector<Kelvane::Color>& pixels, int width)
    {
        Kelvane::Widget* widget = screen->mWidgetManager->getWidget(id);
        const Kelvane::Vector2 centre = widget->getWorldPosition2D();
        const Kelvane::Vector2 half = widget->getSize() * 0.5f;
        const int height = static_cast<int>(pixels.size()) / width;
        int lit = 0;
        for (int y = std::max(0, int(centre.y - half.y)); y < std::min(height, int(centre.y + half.y)); ++y)
            for (int x = std::max(0, int(centre.x - half.x)); x < std::min(width, int(centre.x + half.x)); ++x)
            {
                const Kelvane::Color& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
                lit += (pixel.r + pixel.g + pixel.b) > 0 ? 1 : 0;
            }
        return lit;
    }
}

// Drawn headless: each of the three labels puts its text on the screen, and nothing is drawn on layer 0.
TEST_F(DeveloperScreensTest, OverlayDrawsItsFrameRateAndMemoryLabels)
{
    ScreenManager::initDebugInfoOverlay(Pondle::ST_DEBUG_INFO_OVERLAY);
    Kelvane::GameScreen* overlay = ScreenManager::mDebugInfoOverlay;
    ASSERT_NE(overlay, nullptr);
    frames(1);
    clear(Kelvane::Color(0, 0, 0, 255));
    overlay->draw(0);
    std::vector<Kelvane::Color> pixels = readPixels();
    for (int id : {1400, 1401, 1402})
        EXPECT_EQ(PondleTest::litPixelsIn(overlay, id, pixels, WIDTH), 0) << id;
    overlay->draw(1);
    pixels = readPixels();
    for (int id : {1400, 1401, 1402})
        EXPECT_GT(PondleTest::litPixelsIn(overlay, id, pixels, WIDTH), 40) << id;
    // Below the labels the screen stays as it was.
    size_t litBelow = 0;
    for (size_t i = size_t(WIDTH) * 100; i < pixels.size(); ++i)
        litBelow += (pixels[i].r + pixels[i].g + pixels[i].b) > 0 ? 1 : 0;
    EXPECT_EQ(litBelow, 0u);
    ScreenManager::destroyDebugInfoOverlay();
}

// The labels are laid out again only once the timer passes a second; exactly one second waits a frame more.
TEST_F(DeveloperScreensTest, OverlayRewritesItsLabelsOnlyOnceASecond)
{
    ScreenManager::initDebugInfoOverlay(Pondle::ST_DEBUG_INFO_OVERLAY);
    Kelvane::GameScreen* overlay = ScreenManager::mDebugInfoOverlay;
    frames(1);
    auto* fps = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(overlay, 1402));
    ASSERT_NE(fps, nullptr);
    fps->setText("stale");
    overlay->update(0.5f, false);
    overlay->update(0.5f, false);
    EXPECT_EQ(fps->mText, "stale");
    overlay->update(0.01f, false);
    EXPECT_EQ(fps->mText, "FPS: 60");
    ScreenManager::destroyDebugInfoOverlay();
}
