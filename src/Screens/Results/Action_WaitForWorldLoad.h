#pragma once

#include <Kelvane/Animation/ActionTimeline.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>

namespace Pondle
{
    /// Holds its track until the gameplay screen's level has loaded and takes touches. The screen outlives the
    /// action (the results screen that queues it sits above the gameplay screen for the whole level).
    class Action_WaitForWorldLoad : public Kelvane::IAction
    {
    public:
        explicit Action_WaitForWorldLoad(Screen_Game& screen) : mScreen(screen) {}
        /// True once the screen has finished loading.
        bool execute(float) override { return mScreen.finishedLoading(); }

        Screen_Game& mScreen;
    };
}
