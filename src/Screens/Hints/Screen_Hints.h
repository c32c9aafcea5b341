#pragma once

#include <string>

#include <Pondle/Screens/Common/RWScreen.h>

namespace Pondle
{
    /// The hint dialogue (id 552): offers to spend a hint token on the level's visual hint, and, opened from the
    /// pause overlay's skip button, to skip the level instead. Confirming pops the dialogue and broadcasts
    /// MID_UseHintToken; the gameplay screen spends the token, unlocks the level's hint and opens the hint
    /// overlay. The game under it is paused while it is up. Main thread only.
    class Screen_Hints : public RWScreen
    {
    public:
        // Widget ids of "SN_Hints_Unlock.xml" and "SN_Hints_Unlock_Skip.xml".
        enum WidgetIds
        {
            W_TOKEN_COUNT = 100,
            W_MESSAGE = 110,
            W_USE_TOKEN = 132,
            W_SKIP_LEVEL = 133, ///< only in the layout with the skip button
            W_CLOSE = 200,
            W_CLOSE_2 = 201
        };
        static constexpr const char* LAYOUT_PATH = "/Pondle/Data/SN_Hints_Unlock.xml";
        static constexpr const char* SKIP_LAYOUT_PATH = "/Pondle/Data/SN_Hints_Unlock_Skip.xml";

        Screen_Hints();

        /// Reports the page view, then reads "UnlockStep" and "SkipButton" (both false when absent).
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Loads the layout and pauses the game.
        void enter() override;
        /// Resumes the game.
        void exit() override;
        void update(float dt, bool isTop) override;
        void draw(int layer) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Closes the dialogue, once.
        void backKeyPressed() override;

        bool isActive() const { return mActive; }
        bool hasSkipButton() const { return mSkipButton; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _pauseGame(bool paused);
        void _close();

        bool mActive;
        bool mUnlockStep;
        bool mSkipButton;
    };
}
