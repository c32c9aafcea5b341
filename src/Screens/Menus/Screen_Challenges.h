#pragma once

#include <map>
#include <string>

#include <Pondle/Screens/Menus/Screen_ScrollGroup.h>

namespace Kelvane
{
    class DatabaseIterator;
    class Widget_Label;
    class Widget_PushButton;
}

namespace Pondle
{
    /// The challenge list of the bonus character's pack, opened inside the scroll-group transition: every three
    /// VexoChallengeInfo rows make a group on its own panel (number, three rows with a title and a level button,
    /// a reward line, a reward button and a badge), scrolled vertically. A group whose three challenges are
    /// completed unlocks its bonus level (the group-th LP_BONUS_VEXO row) and its reward button starts it. Each
    /// build reads the save database afresh. Main thread only.
    class Screen_Challenges : public Screen_ScrollGroup
    {
    public:
        /// The most groups the widget id blocks hold: past it the decorations would take the level buttons' ids.
        static constexpr int MAX_GROUPS = 25;
        /// The pack whose levels are the groups' bonus levels, in row order.
        static const char* const BONUS_PACK;

        /// The list (screen 545); its widget manager takes a new finger while others are down.
        Screen_Challenges();
        ~Screen_Challenges() override;

        /// The base's steps, "page_view", then the layout (the list is built when it arrives).
        void enter() override;
        /// Nothing: the transition screen shows the pressed button again.
        void exit() override {}
        /// The "CurrentTabValue" it is pushed with is not needed.
        void loadPropertyList(const Kelvane::PropertyList&) override {}
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        // Read by tests.
        const std::map<int, int>& getChallengeButtons() const { return mChallengeButtons; }
        const std::map<int, std::string>& getRewardButtons() const { return mRewardButtons; }
        int getGroupCount() const { return mGroupCount; }

    private:
        /// The layout's template widgets (null where the layout has none).
        struct Templates;
        /// Reads one row of the challenge query.
        struct ChallengeRow;

        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _buildGroups(const Templates& templates);
        /// Group `group`'s widgets from three rows of `rows`; false when the rows ran out.
        bool _buildGroup(const Templates& templates, int group, Kelvane::DatabaseIterator& rows);
        /// Row `row` of group `group`, `dy` points below the templates; true when the challenge is completed.
        bool _buildRow(const Templates& templates, int group, int row, float dy, const ChallengeRow& challenge);
        void _buildReward(const Templates& templates, int group, float dy, bool completed);
        /// The bonus level of a completed group: unlocked in the save database; returns the reward icon.
        std::string _rewardLookup(int group, Kelvane::Widget_PushButton* rewardButton);
        void _assembleScroll();
        template <class W>
        W* _add(W* widget, int priority);

        std::string mPanelTexturePath;
        std::map<int, int> mChallengeButtons;       ///< level button id -> challenge ID
        std::map<int, std::string> mRewardButtons;  ///< reward button id -> bonus level file
        int mGroupCount;
    };
}
