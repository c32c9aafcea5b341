#pragma once

#include <string>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/Boot/ScreenNavigation.h>

#include "HubTestSupport.h"

namespace Kelvane
{
    class Widget;
}

namespace PondleTest
{
    /// A menu screen (id BUTTON_SCREEN) holding one push button, BUTTON, in the wide button's look: the button a
    /// player presses to open the scroll-group transition.
    class PressedButtonScreen : public Pondle::RWScreen
    {
    public:
        static constexpr unsigned int BUTTON_SCREEN = 9000;
        static constexpr int BUTTON = 77;
        /// The button's centre and size, points.
        static const Kelvane::Vector2 BUTTON_AT;
        static const Kelvane::Vector2 BUTTON_SIZE;

        PressedButtonScreen();
        void enter() override {}
        void exit() override {}
        void update(float dt, bool) override { mWidgetManager->update(dt); }
        void draw(int layer) override;
    };

    /// The generated content's scroll-group screens over a PressedButtonScreen, with the game's level starts navigating
    /// through the screen manager and both draw layers drawn.
    class ScrollGroupFixture : public HubContentFixture
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// The screen manager with the game's screens and the button screen, and the button screen stacked.
        void stackPressedButtonScreen();
        /// `count` frames of 1/60 s through the screen manager.
        static void frames(int count);
        /// Every stacked screen drawn once into a cleared framebuffer.
        void drawScreens();
        /// The widget `id` of the top screen with id `screenId`; null when none.
        static Kelvane::Widget* widgetOf(unsigned int screenId, int id);
        /// The stacked screen ids, bottom first, e.g. "9000 533 545".
        static std::string stack();

        Pondle::ScreenNavigation mNavigation;
    };
}
