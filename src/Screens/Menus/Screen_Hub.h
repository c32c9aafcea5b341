#pragma once

#include <map>
#include <string>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Label;
    class Widget_ScrollableGroup;
}

namespace Pondle
{
    /// The first-generation hub: a vertically scrolling list with one entry per HubInfo row (title, picture,
    /// frame, two text lines, star and item counters from the row's stored statements, play button, what's-new
    /// button, lock marker), the water-demo and gift entries, and the rate prompt once online. Main thread only.
    class Screen_Hub : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What a row's widget does when tapped.
        enum HubAction
        {
            HA_OPEN_PICTURE = 1000,
            HA_OPEN_PLAY = 2000,
            HA_WHATS_NEW = 2300
        };
        /// The base of the widget ids of one kind of row widget (the template's id).
        enum WidgetNameHub
        {
            WNH_MAIN_PICTURE = 1000,
            WNH_PLAY = 2000,
            WNH_WHATS_NEW = 2300
        };
        /// Each action acts on the rows of the widgets with that base.
        static const std::map<HubAction, WidgetNameHub> HUB_ACTION_TO_WIDGET_REF_MAP;

        /// What the hub keeps of a row.
        struct ButtonInfo
        {
            int storyline = 0;
            std::string alertText; ///< text key of the what's-new note; empty for none
        };

        /// The row of the water-demo entry and the storyline of special entries.
        static constexpr int VUDAD_DEMO_ROW = 80;
        static constexpr int SPECIAL_STORYLINE = -1;

        /// The hub (screen 521), listening to game messages.
        Screen_Hub();

        /// "ReloadFonts" (any value) reloads the game's fonts.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Layout (the list is built when it arrives), the hub's music, no current pack.
        void enter() override;
        void exit() override {}
        /// The widgets; the first update asks for a network test.
        void update(float dt, bool isTop) override;
        /// Layer 1: widget layers up to 5, 6 to 15, 16 and above, one batch each.
        void draw(int layer) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        bool messageRx(const Kelvane::Message& message) override;
        /// Once: back to the main menu.
        void backKeyPressed() override;

        // Read by tests.
        const std::map<int, ButtonInfo>& getButtonInfos() const { return mButtonInfos; }
        int getGiftEntryId() const { return mGiftEntryId; }
        Kelvane::Widget_ScrollableGroup* getScroller() const { return mScroller; }

    private:
        /// One HubInfo row as read.
        struct HubRow;

        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        /// The widgets of `row`, the `index`-th, one `step` below the previous; `noStars`: no main star yet.
        void _buildRow(const HubRow& row, int index, const Kelvane::Vector2& step, bool noStars);
        void _placeSecondLine(Kelvane::Widget_Label* line2, bool firstLine, bool stars, bool items);
        void _fillCounters(const HubRow& row, int index, const Kelvane::Vector2& step, bool showItems, int found,
                           int total);
        void _fitTitle(Kelvane::Widget_Label* title);
        void _boundAndScrollList();
        void _openRow(int row);
        void _showWhatsNew(int row);
        void _nextScreen();
        void _checkRatePrompt(const Kelvane::Message& answer);
        /// Adds `widget` (may be null) with `priority`; returns it.
        template <class W>
        W* _add(W* widget, int priority);

        std::map<int, ButtonInfo> mButtonInfos;
        int mGiftEntryId;
        bool mConnectionTestSent;
        bool mBackKeyHandled; ///< the hub leaves through its back handler once
        Kelvane::Widget_ScrollableGroup* mScroller; ///< widget 101, owned by the widget manager
    };
}
