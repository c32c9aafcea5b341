#pragma once

#include <map>
#include <set>
#include <string>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Group;
    class Widget_PushButton;
}

namespace Pondle
{
    /// The downloaded inspired-by levels as one vertically scrolling list: per short film its title, a framed
    /// picture that opens the film's page (after a network test), up to three play buttons with the stars
    /// earned, and a marker on levels new since the list was last shown; above it the stars earned against the
    /// stars possible. The list is built from the save database once the layout has loaded; every widget of it
    /// is a copy of a template or anchor of the layout. Main thread only.
    class Screen_LevelSelect_InspiredBy : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// Ids of the layout and of the widgets the list makes (per short i and level c = 3 i + k).
        enum WidgetId : int
        {
            W_STAR_TOTAL = 100,
            W_LIST_GROUP = 101,
            W_SCROLLER = 102,
            W_BLOCK_PART = 11,
            W_BACK = 200,
            W_PLAY_FIRST = 1000,
            W_STARS_FIRST = 2000,
            W_WATCH_FIRST = 3000,
            W_PICTURE_FIRST = 4000,
            W_TITLE_FIRST = 5000,
            W_NEW_FIRST = 6000,
            W_BACKGROUND_FIRST = 7000,
            W_PLAY_TEMPLATE = 10100,
            W_STARS_TEMPLATE = 10104,
            W_NEW_TEMPLATE = 10109,
            W_WATCH_TEMPLATE = 10110,
            W_BACKGROUND_TEMPLATE = 10111,
            W_BLOCK = 10199,
            W_TITLE_TEMPLATE = 10300,
            W_WATCH_ODD = 10301,
            W_WATCH_EVEN = 10302,
            W_BACKGROUND_ANCHOR = 10303
        };
        /// A best score from which the level shows the best-score display instead of its stars.
        static constexpr int BEST_SCORE = 5000;

        /// The screen (548), listening to game messages.
        Screen_LevelSelect_InspiredBy();
        ~Screen_LevelSelect_InspiredBy() override;

        /// Loads the layout and starts the hub music.
        void enter() override;
        void exit() override {}
        /// Clears the short-button flag, then the timeline and the widgets.
        void update(float dt, bool isTop) override;
        /// Every widget.
        void draw(int layer) override;
        /// Ignores its properties.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Back to the main hub, once.
        void backKeyPressed() override;
        void notifyTransitionPhaseChange(unsigned int) override {}
        /// Button sounds (the back button's own), and the picture of a pressed watch button sinks with it.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// Back (200), a play button (1000..1999) starts its level, a watch button (3000..3999) asks for the
        /// network.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The network answer for a pending watch button; never consumed.
        bool messageRx(const Kelvane::Message& message) override;

        /// True when, since the last update, a watch button opened a short's page.
        bool getShortButtonHit() const { return mShortButtonHit; }
        /// The values a play or watch button's press needs; null for other ids.
        const Kelvane::PropertyList* buttonProperties(int widgetId) const;
        int getPendingWatchId() const { return mPendingWatchId; }

        /// The play-button template of level `k` of a short in `storyline`.
        static int playTemplate(int storyline, int k);
        /// The anchors (play, stars) of level `k` of a short with `count` levels.
        static std::pair<int, int> levelAnchors(int count, int k);
        /// The star display shown for `stars` earned with `bestScore`: 0..3, or 4 for a best score.
        static int shownValue(int stars, int bestScore);

    private:
        struct Short
        {
            std::string name, title, url, texture;
        };
        struct Level
        {
            int storyline = 0;
            std::string packName, levelName, levelFile;
            bool isNew = false;
            int shown = 0;
        };

        void _finishedLoadingWidgets(void* result);
        void _showStarTotal();
        void _addShortToScrollGroup(const Short& info, int i, float y);
        void _addLevelButtonToScrollGroup(const Short& info, const Level& level, int i, int k, int count, float y);
        void _addShortTitleToScrollGroup(const Short& info, int i, float y);
        void _addShortButtonToScrollGroup(const Short& info, int i, float y);
        void _addBackgroundToScrollGroup(int i, float y);
        /// Adds `widget` (owned by the manager from now on) with `priority`, made visible, to the list group.
        void _addToList(Kelvane::Widget* widget, int priority);
        /// `copy` placed on `anchor` moved by `offset` and sized to the anchor's scaled size.
        static void _placeOn(Kelvane::Widget& copy, const Kelvane::Widget& anchor, const Kelvane::Vector2& offset);
        Kelvane::Widget* _widget(int id) const;

        int mPendingWatchId = -1;
        std::map<int, Kelvane::PropertyList> mButtonProperties;
        bool mShortButtonHit = false;
        bool mLeaving = false;
        std::set<int> mPressedWatchButtons;
        Kelvane::Widget_Group* mList = nullptr;
    };
}
