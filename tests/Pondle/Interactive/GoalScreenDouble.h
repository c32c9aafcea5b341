#pragma once

#include <algorithm>
#include <vector>

#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Interactive/GoalScreens.h>

namespace ObjectTest
{
    /// A screen standing in for the results portal or the gameplay screen, on the screen stack while it lives;
    /// it records what the goal objects tell it.
    class GoalRecordingScreen : public Kelvane::GameScreen, public Pondle::ResultsMeter,
                                public Pondle::PauseAndResetControl
    {
    public:
        explicit GoalRecordingScreen(unsigned int id) : Kelvane::GameScreen(id)
        {
            Kelvane::ScreenManager::mScreenStack.push_back(this);
        }
        ~GoalRecordingScreen() override
        {
            auto& stack = Kelvane::ScreenManager::mScreenStack;
            stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
        }
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        void addFluidToMeter(bool) override { ++drops; }
        void gameEnded(int state) override { endStates.push_back(state); }
        void setEnabledPauseAndReset(bool enabled) override { buttonsEnabled = enabled; }

        int drops = 0;
        std::vector<int> endStates;
        bool buttonsEnabled = true;
    };
}
