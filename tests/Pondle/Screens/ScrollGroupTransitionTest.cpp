// The scroll-group transition on the generated content: laid over the pressed button of the screen below, it
// slides and splits open at 60 updates a second, pushes the challenge list at its switch point, and closes with
// the list from one back press; its picture is read back at chosen times.
#include <Pondle/Screens/Screen_ScrollGroup.h>

#include <gtest/gtest.h>

#include <cmath>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Pondle/Screens/ScreenLoader.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Challenges.h>

#include "ScreenManagerState.h"
#include "ScrollGroupTestSupport.h"

using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::Screen_ScrollGroup;

namespace PondleTest
{
    class ScrollGroupTransitionTest : public ScrollGroupFixture
    {
    protected:
        /// The button screen, then the transition opened from its button as the game opens the challenges.
        Screen_ScrollGroup& openFromButton()
        {
            stackPressedButtonScreen();
            Pondle::ScreenSettings::goChallenges(PressedButtonScreen::BUTTON);
            ScreenManager::update(0.0f); // the push, entered; no time run yet
            auto* transition = dynamic_cast<Screen_ScrollGroup*>(ScreenManager::peekTop());
            EXPECT_NE(transition, nullptr);
            return *transition;
        }
        static Vector2 at(int id) { return widgetOf(Pondle::ST_SCROLL_GROUP, id)->getLocalPosition2D(); }
        static Vector2 screen() { return Kelvane::ScreenCoord::sScreenSize; }
    };

    // At 60 updates a second the pieces start on the pressed button (its look on the face), reach their own x
    // when 0.125 s have run, the split ends at 0.375 s with the filler between the pieces, and the list is pushed
    // in the first update that starts with 0.125 s or less left.
    TEST_F(ScrollGroupTransitionTest, OpensOverThePressedButtonAndPushesTheListAtItsSwitchPoint)
    {
        Screen_ScrollGroup& transition = openFromButton();
        EXPECT_EQ(transition.getBackgroundColor(), Kelvane::Color(0, 95, 99, 255));
        Kelvane::Widget* pressed = widgetOf(PressedButtonScreen::BUTTON_SCREEN, PressedButtonScreen::BUTTON);
        EXPECT_EQ(transition.getPressedWidget(), pressed);
        EXPECT_FALSE(pressed->isVisible());
        auto* face = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(Pondle::ST_SCROLL_GROUP, 10));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->mBaseSize, PressedButtonScreen::BUTTON_SIZE);
        EXPECT_EQ(face->getTexture(0).get(), static_cast<Kelvane::Widget_PushButton*>(pressed)->mNormalTexture.get());
        EXPECT_NEAR(at(10).y, PressedButtonScreen::BUTTON_AT.y, 0.01f) << "on the button's line";
        for (int id : {10, 16, 18, 20, 25, 26})
            EXPECT_NEAR(at(id).x, PressedButtonScreen::BUTTON_AT.x, 1.0f) << id << " starts over the button";

        frames(6); // 0.4 s left
        EXPECT_GT(std::abs(at(18).x - 0.75f * screen().x), 2.0f);
        frames(2); // 0.367 s left
        for (const auto& home : {std::pair<int, float>{10, 0.5f}, {16, 0.25f}, {18, 0.75f}, {25, 0.25f}, {26, 0.75f}})
            EXPECT_NEAR(at(home.first).x, home.second * screen().x, 0.01f) << home.first << " at its own x";

        frames(13); // 21 updates: 0.15 s left, the split not quite done
        EXPECT_LT(at(10).y, 0.975f * screen().y - 1.0f);
        frames(2); // 23: 0.117 s left, but the update started above 0.125 s
        EXPECT_EQ(pushes(), "");
        EXPECT_NEAR(at(10).y, 0.975f * screen().y, 0.01f) << "the face on the bottom edge";
        EXPECT_NEAR(at(26).y, 0.025f * screen().y, 0.01f) << "the upper piece on the top edge";
        Kelvane::Widget* filler = widgetOf(Pondle::ST_SCROLL_GROUP, 30);
        EXPECT_NEAR(filler->mBaseSize.x, screen().x, 0.01f);
        EXPECT_NEAR(filler->mBaseSize.y, at(16).y - at(26).y, 0.01f);
        EXPECT_NEAR(filler->getLocalPosition2D().y, (at(16).y + at(26).y) * 0.5f, 0.01f);

        frames(1); // 24: starts at 0.117 s left
        EXPECT_EQ(transition.getTransitionTime(), 0.0f);
        EXPECT_EQ(pushes(), "545");
        frames(1);
        EXPECT_EQ(stack(), "9000 533 545");
        const std::vector<int> borrowed =
            dynamic_cast<Screen_ScrollGroup*>(ScreenManager::peekTop())->getBorrowedWidgetIds();
        EXPECT_EQ(borrowed, (std::vector<int>{10, 16, 18, 20, 25, 26})) << "every piece but the filler";

        // The list's own widgets fade in over 0.125 s from its push.
        auto* caption = dynamic_cast<Kelvane::Widget_Label*>(widgetOf(Pondle::ST_CHALLENGES, 107));
        ASSERT_NE(caption, nullptr);
        EXPECT_LT(caption->mTextColor.a, 128);
        frames(7);
        EXPECT_EQ(caption->mTextColor, Kelvane::Color(255, 255, 255, 255));
    }

    // One back press on the list closes both screens from the same update: the list fades and pops itself once
    // its time is below 0.375 s, the transition pops at 0 and shows the pressed button again; further presses
    // (back button or platform key) do nothing.
    TEST_F(ScrollGroupTransitionTest, OneBackPressClosesTheListAndTheTransitionTogether)
    {
        Screen_ScrollGroup& transition = openFromButton();
        frames(30);
        ASSERT_EQ(stack(), "9000 533 545");
        auto* list = dynamic_cast<Pondle::Screen_Challenges*>(ScreenManager::peekTop());
        ASSERT_NE(list, nullptr);
        Kelvane::Widget::WidgetActionRet ret;
        list->handleEvent(150, ret, nullptr);
        EXPECT_TRUE(transition.isClosing());
        EXPECT_EQ(transition.getTransitionTime(), Screen_ScrollGroup::TRANSITION_SECONDS);
        list->backKeyPressed();
        transition.backKeyPressed();
        // The list draws the transition's pieces found there at each draw: one the transition has lost is skipped.
        Kelvane::Widget* cap = widgetOf(Pondle::ST_SCROLL_GROUP, 20);
        transition.mWidgetManager->destroyWidget(cap);
        drawScreens();
        frames(8);
        EXPECT_EQ(dynamic_cast<Kelvane::Widget_Label*>(widgetOf(Pondle::ST_CHALLENGES, 107))->mTextColor.a, 0)
            << "faded out";
        frames(1); // the ninth starts with 0.367 s left: the list's pop is queued
        EXPECT_EQ(stack(), "9000 533 545");
        frames(1);
        EXPECT_EQ(stack(), "9000 533");
        EXPECT_FALSE(widgetOf(PressedButtonScreen::BUTTON_SCREEN, PressedButtonScreen::BUTTON)->isVisible());
        frames(19);
        EXPECT_EQ(stack(), "9000 533") << "0.5 s not yet run out";
        frames(3);
        EXPECT_EQ(stack(), "9000");
        EXPECT_TRUE(widgetOf(PressedButtonScreen::BUTTON_SCREEN, PressedButtonScreen::BUTTON)->isVisible());
    }

    // The bonus storyline's layout. Without a pressed button, a back press during the opening closes from 0.5 s at once; the split moved the
    // pieces 0.475 h down and 0.4925 h up from their layout places, and the closing moves them the whole way
    // back; a transition left alone on the stack ends on the episode select.
    TEST_F(ScrollGroupTransitionTest, WithoutAPressedButtonItSplitsFromMidScreenAndEndsOnTheEpisodeSelect)
    {
        resetScreenManagerState();
        Pondle::ScreenLoader::registerWithScreenManager();
        Pondle::GameSettings::currentStoryline = PondleConstants::ST_Vexo;
        Kelvane::PropertyList properties;
        properties.setValueForKey("NextScreen", Kelvane::Property(static_cast<int>(Pondle::ST_CHALLENGES)));
        properties.setValueForKey("CurrentScreen", Kelvane::Property(1234));
        properties.setValueForKey("WidgetPressed", Kelvane::Property(PressedButtonScreen::BUTTON));
        ScreenManager::pushScreen(Pondle::ST_SCROLL_GROUP, properties);
        ScreenManager::commitScreenChanges();
        frames(1);
        auto& transition = dynamic_cast<Screen_ScrollGroup&>(*ScreenManager::peekTop());
        EXPECT_EQ(transition.getPressedWidget(), nullptr);
        EXPECT_EQ(widgetOf(Pondle::ST_SCROLL_GROUP, 16)->getTexture(0).get(),
                  Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/vexo_challenge_panel.png").get())
            << "the bonus storyline's pieces";
        frames(22);
        EXPECT_NEAR(at(10).y, 0.975f * screen().y, 0.01f);
        EXPECT_NEAR(at(26).y, (0.5175f - 0.4925f) * screen().y, 0.01f);

        transition.backKeyPressed();
        EXPECT_EQ(transition.getTransitionTime(), Screen_ScrollGroup::TRANSITION_SECONDS);
        frames(29);
        EXPECT_NEAR(at(10).y, 0.5f * screen().y, 0.01f) << "back on its layout line";
        EXPECT_EQ(pushes(), "");
        frames(2);
        EXPECT_EQ(pushes(), "541");
    }

    // The picture: closed, the face shows the button's look where the button was and mid-screen is empty; split
    // open, mid-screen is the background colour between the bars on the top and bottom edges.
    TEST_F(ScrollGroupTransitionTest, ItsPictureOpensFromTheButtonIntoTheBackgroundColour)
    {
        stackPressedButtonScreen();
        drawScreens();
        const int bx = int(PressedButtonScreen::BUTTON_AT.x), by = int(PressedButtonScreen::BUTTON_AT.y);
        const Kelvane::Color button = pixelAt(bx, by);
        ASSERT_GT(button.a, 200) << "the button draws";
        const Kelvane::Color clearColour(0, 0, 0, 0);

        Pondle::ScreenSettings::goChallenges(PressedButtonScreen::BUTTON);
        ScreenManager::update(0.0f); // entered, not yet moved
        drawScreens();
        EXPECT_TRUE(sameColor(button, pixelAt(bx, by))) << "the face in the button's look";
        EXPECT_TRUE(sameColor(clearColour, pixelAt(WIDTH / 2, HEIGHT / 2)));

        frames(23);
        drawScreens();
        EXPECT_TRUE(sameColor(Kelvane::Color(0, 95, 99, 255), pixelAt(WIDTH / 2, HEIGHT / 2)));
        EXPECT_TRUE(sameColor(Kelvane::Color(0, 95, 99, 255), pixelAt(bx, by))) << "the button stays hidden";
        for (int y : {int(0.015f * HEIGHT), int(0.985f * HEIGHT)})
        {
            const Kelvane::Color bar = pixelAt(WIDTH / 10, y);
            EXPECT_GT(bar.a, 200) << y;
            EXPECT_FALSE(sameColor(Kelvane::Color(0, 95, 99, 255), bar)) << y;
        }
    }
}
