#pragma once

#include <map>
#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Curve;
    class Widget_Group;
    class Widget_ScrollableGroup;
}

namespace Pondle
{
    /// The achievements shelf (screen 500): every achievement of the save database as a button on a shelf of
    /// three columns that scrolls vertically, open ones darkened. Tapping one pulses it and opens the modal
    /// dialogue with its name, picture and how-to text; a hidden button starts a special level; back returns to
    /// the episode and pack select. Reads the Achievements table, writes nothing. Main thread only.
    class Screen_Achievements : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What an achievement button stands for.
        struct ButtonInfo
        {
            bool complete = false;
            bool viewed = false;
            std::string image;           ///< ID + ".png"
            std::string nameKey;         ///< the ID, also its name's text key
            std::string lockedTextKey;   ///< ID + "_HOWTO"
            std::string earnedTextKey;   ///< the same text
            float pulseTime = 0.0f;      ///< seconds of pulse left
        };

        static const char* const LAYOUT_PATH;
        static const char* const PULSE_CURVE_PATH;
        /// Seconds a tapped button pulses.
        static constexpr float PULSE_SECONDS = 0.25f;
        /// Button ids are RowID + this; events from 400 to 499 are buttons.
        static constexpr int BUTTON_ID_BASE = 399;
        static constexpr int LAST_BUTTON_ID = 499;
        static constexpr int COLUMNS = 3;

        /// Screen 500, several fingers at once.
        Screen_Achievements();
        ~Screen_Achievements() override;

        /// "page_view", the pulse curve, the hub music's layer 7, the layout and shelf.
        void enter() override;
        void exit() override {}
        /// Pulses, then the widgets.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// Reads nothing.
        void loadPropertyList(const Kelvane::PropertyList&) override {}
        /// To the episode and pack select, once.
        void backKeyPressed() override;
        /// The back button sounds 142 and 143, every other push button the base's.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Back (0), the achievement buttons (400-499) and the hidden level (9999).
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Consumes nothing.
        bool messageRx(const Kelvane::Message&) override { return false; }

        /// Shelf rows for `achievements` buttons.
        static int rowsFor(int achievements) { return (achievements + COLUMNS - 1) / COLUMNS; }
        /// Whether a percentage counts as complete.
        static bool isComplete(float percent);

        const std::map<int, ButtonInfo>& buttonInfos() const { return mButtonInfos; }

    private:
        void _finishedLoadingWidgets(void* result);
        void _placeShelf(int rows, float rowHeight);
        void _placeShadowsAndPosts(int rows, float rowHeight);
        void _addPlanks(int rows, float rowHeight);
        void _addButtons(float rowHeight);
        void _openAchievement(int id, ButtonInfo& info);
        void _updatePulses(float dt);
        void _addToShelf(int id);
        Kelvane::Widget* _widget(int id) const;

        std::map<int, ButtonInfo> mButtonInfos;
        Kelvane::SharedPtr<Kelvane::Curve> mPulseCurve;
        Kelvane::Widget_Group* mShelf;
        Kelvane::Widget_ScrollableGroup* mScroller;
    };
}
