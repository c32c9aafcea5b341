#pragma once

#include <map>
#include <string>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/LevelSelect/LevelSelectList.h>
#include <Pondle/Screens/LevelSelect/LevelToolTip.h>
#include <Pondle/Screens/Common/RWScreen.h>
#include <Pondle/Screens/LevelSelect/TriStarShare.h>

namespace Pondle
{
    /// The level grid of the current pack (screen 524), over the pack's live sandbox level (519). Up to twenty
    /// level buttons show each level's number and stars, a lock, or a calendar gift; a tap starts the level, a
    /// finger held on it shows its name; the reset button restarts the live level, the back button returns to
    /// the episode select, and a pack with every star offers sharing. The grid consumes no input, so every touch
    /// also reaches the live level below. Main thread only; the layout is read inside enter.
    class Screen_LevelSelect_Sandbox : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        using ButtonInfo = LevelButtonInfo;

        // Widget ids of the layout.
        enum WidgetIds
        {
            W_TITLE = 110,
            W_SHORT_TITLE = 111,
            W_BACK = 200,
            W_RESET = 230,
            W_LOOK_EVEN = 600,  ///< + stars; + 4 for a best score of BEST_SCORE or more
            W_LOOK_ODD = 605,
            W_LOOK_LOCKED = 610,
            W_TOOLTIP = 611
        };

        static constexpr int BEST_SCORE = 5000;
        static constexpr const char* DEFAULT_LAYOUT = "/Pondle/Data/SN_LevelSelect_Sandbox.xml";
        static constexpr const char* LOCATION = "screen_levelselect_sandbox";

        /// The screen with id 524, listening to category 16.
        Screen_LevelSelect_Sandbox();

        /// "page_view", the pack's first level unlocked, the layout and its list.
        void enter() override;
        void exit() override {}
        /// The share sheet stops everything; then the "sandbox" report, gifts, share fade, timeline, widgets.
        void update(float dt, bool isTop) override;
        /// The widgets on both layers; the gift sprites over them on layer 1.
        void draw(int layer) override;
        /// Every touch also reaches the live level below.
        bool consumesInput() override { return false; }
        /// Back to the episode select, once.
        void backKeyPressed() override;
        /// The end of the entering transition arms the gifts' opening.
        void notifyTransitionPhaseChange(unsigned int phase) override;
        /// Button sounds and the name tooltip.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Level buttons, reset, share and back.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The share flows' answers; true consumes.
        bool messageRx(const Kelvane::Message& message) override;

        /// The look widget of a playable row.
        static int playableLook(int row, int stars, int bestScore);

        // ---- observable state ----
        const std::map<int, ButtonInfo>& buttonInfos() const { return mList.buttonInfos(); }
        const CalendarGifts& gifts() const { return mList.gifts(); }
        const LevelToolTip& toolTip() const { return mToolTip; }
        const TriStarShare& share() const { return mShare; }
        const std::string& layoutPath() const { return mLayoutPath; }
        const std::string& levelToPlay() const { return mLevelToPlay; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _dressPlayable(int row, const LevelListRow& info, Kelvane::Widget_PushButton& button);
        void _updateShareButtons();
        void _onLevelButton(int widgetId, Kelvane::Widget* button);
        std::string _packContext() const;

        LevelSelectList mList;
        LevelToolTip mToolTip;
        TriStarShare mShare;
        std::string mLayoutPath;
        std::string mLevelToPlay;
        bool mSandboxEventSent;
        bool mBackKeyHandled;
    };
}
