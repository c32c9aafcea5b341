#pragma once

#include <Pondle/Screens/Common/RWScreen.h>

namespace PondleTest
{
    /// Stands on the screen stack for a screen a test does not build (the gameplay screen under a dialogue, a
    /// developer screen in a navigation test): it carries that screen's id, so the stack, navigation and searches
    /// by id behave as with the real screen, and does nothing else.
    class StandInScreen : public Pondle::RWScreen
    {
    public:
        explicit StandInScreen(unsigned int screenId) : Pondle::RWScreen(screenId) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
    };
}
