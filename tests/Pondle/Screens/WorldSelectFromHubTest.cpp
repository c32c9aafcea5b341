// The episode select reached the way a player with a star reaches it: the hub's play button, the fade of the
// screen manager, then what is drawn and what the player's taps on the drawn screen lead to.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <gtest/gtest.h>

#include <vector>

#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Screen_MainMenu_v2.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "HubTestSupport.h"
#include "ValuePrinters.h"

using Kelvane::Color;
using Kelvane::ScreenManager;
using Kelvane::Vector2;

namespace PondleTest
{
    class WorldSelectFromHubTest : public HubContentFixture
    {
    protected:
        void SetUp() override
        {
            HubContentFixture::SetUp();
            Pondle::GameSettings::currentLevelPackViewIndex = 0;
        }

        /// Frames of 1/60 s until screen `id` is on top and no transition runs; false when 3 s pass first.
        static bool settleOn(unsigned int id)
        {
            for (int frame = 0; frame < 180; ++frame)
            {
                ScreenManager::update(1.0f / 60.0f);
                if (!ScreenManager::isTransitioning() && ScreenManager::peekTop() &&
                    ScreenManager::peekTop()->mName == id)
                    return true;
            }
            return false;
        }

        /// A finger put down and lifted at (x, y), fractions of the view, then a frame to act on it.
        void tap(float x, float y)
        {
            ScreenManager::touchDown(1, Vector2(x, y));
            ScreenManager::update(1.0f / 60.0f);
            ScreenManager::touchUp(1, Vector2(x, y));
            ScreenManager::update(1.0f / 60.0f);
        }

        /// The frame as the screen manager draws it.
        std::vector<Color> frame()
        {
            clear(Color(0, 0, 0, 255));
            ScreenManager::draw(ScreenManager::DM_All);
            return readPixels();
        }

        static Color at(const std::vector<Color>& pixels, float x, float y)
        {
            return pixels[size_t(int(y * HEIGHT)) * WIDTH + size_t(int(x * WIDTH))];
        }

        /// Whether hiding widget `id` of `select` changes the pixel at (x, y) (fractions of the view): the widget
        /// is drawn there.
        bool drawnAt(Pondle::Screen_WorldSelect_v2& select, int id, float x, float y)
        {
            Kelvane::Widget* widget = select.mWidgetManager->getWidget(id);
            if (!widget || !widget->isVisible())
                return false;
            const Color shown = at(frame(), x, y);
            widget->setVisible(false);
            const Color hidden = at(frame(), x, y);
            widget->setVisible(true);
            return shown != hidden;
        }
    };

    // With a star the hub's play button replaces the stack by the episode select under a fade. Once the fade has
    // ended the backdrop fills the whole view, the first pack's card is drawn in the middle, the back button at
    // its place at the top left; a tap on the card opens the pack's level grid, and back leads to the hub again.
    TEST_F(WorldSelectFromHubTest, PlayWithAStarShowsTheCardsWhichLeadIntoThePackAndBackLeadsHome)
    {
        earnStars();
        auto* hub = dynamic_cast<Pondle::Screen_MainMenu_v2*>(enterScreen(Pondle::ST_MAIN_MENU_V2));
        ASSERT_NE(hub, nullptr);
        ScreenManager::mLayerCount = 2; // as the shell draws: the screens' own layer 1 too
        Kelvane::Widget::WidgetActionRet ret;
        hub->handleEvent(302, ret, hub->mWidgetManager->getWidget(302));
        ASSERT_TRUE(settleOn(Pondle::ST_WORLD_SELECT_V2));
        auto* select = dynamic_cast<Pondle::Screen_WorldSelect_v2*>(ScreenManager::peekTop());
        ASSERT_NE(select, nullptr);
        ASSERT_TRUE(select->widgetsLoaded());

        const std::vector<Color> pixels = frame();
        for (float x : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
            EXPECT_NE(at(pixels, x, 0.9f), Color(0, 0, 0, 255)) << "the backdrop is missing at x = " << x;
        EXPECT_TRUE(drawnAt(*select, 712, 0.5f, 0.45f)) << "the first pack's card is not drawn in the middle";
        EXPECT_TRUE(drawnAt(*select, 1, 0.1f, 0.06f)) << "the back button is not drawn at the top left";
        EXPECT_TRUE(drawnAt(*select, 1012, 0.5f, 0.78f)) << "the first pack's play button is not drawn";

        tap(0.5f, 0.45f);
        ASSERT_TRUE(settleOn(Pondle::ST_LEVEL_SELECT_SANDBOX));
        EXPECT_EQ(Pondle::GameSettings::currentLevelPackName, "LP_VARORE");
        ScreenManager::mBackKeyPressed = true;
        ASSERT_TRUE(settleOn(Pondle::ST_WORLD_SELECT_V2));

        tap(0.1f, 0.06f);
        EXPECT_TRUE(settleOn(Pondle::ST_MAIN_MENU_V2));
    }
}
