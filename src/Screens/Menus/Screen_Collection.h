#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Menus/PressSquash.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Animation;
    class Widget_Group;
    class Widget_ScrollableGroup;
}

namespace Pondle
{
    /// The collectibles album (screen 504): one vertically scrolling page with a band per collection group, each
    /// with two rows of up to three collectible buttons and per row a reward-level button that unlocks when
    /// every collectible of the row is found; a found collectible opens a detail dialogue, the hidden-level
    /// button in the last band plays its level, a dog plays idle and tapped animations, and a label shows the
    /// bonus levels' stars. Everything is read once, when the layout arrives; group titles and level files are
    /// bound parameters. Main thread only.
    class Screen_Collection : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What the album keeps of a collectible or reward-level button.
        struct ButtonInfo
        {
            bool unlocked = false;  ///< found, or (reward level) the row is complete
            bool hasViewed = false;
            bool hasFrame = false;
            std::string textureName;   ///< the button's texture, under /Pondle/Textures/
            std::string fullImageName; ///< the collectible's full picture, under /Pondle/Textures/
            std::string levelFile;     ///< the reward level (reward-level buttons)
            std::string headerKey, bodyKey;
            float squashTime = 0.0f;   ///< seconds left of the press squash
        };

        /// The layout's and the screen's widgets.
        enum WidgetId : int
        {
            W_BACK = 0,
            W_BONUS_STARS = 1,
            W_CONTENT = 2,
            W_SCROLLER = 3,
            W_BACKGROUND = 4,
            W_TOP = 10,
            W_TOP_SECOND = 11,
            W_BAND_HEADER = 190,
            W_BAND_TITLE = 191,
            W_FIRST_BAND = 200,   ///< band i: 200 + 2i header, 201 + 2i title
            W_FOOTER = 300,
            W_COLLECTIBLE_TEMPLATE = 1900, ///< 1900 to 1905: slots 0-2 row 0, 3-5 row 1
            W_FIRST_COLLECTIBLE = 2000,    ///< 2000 + ID - 1
            W_LAST_COLLECTIBLE = 2999,
            W_REWARD_TEMPLATE = 2900,      ///< 2900 row 0, 2901 row 1
            W_FIRST_REWARD = 3000,         ///< 3000 + ID - 1
            W_LAST_REWARD = 3099,
            W_REWARD_LOOK = 3100,          ///< 3100 + stars (row 0), 3104 + stars (row 1)
            W_LABEL_TEMPLATE = 3900,       ///< 3900 to 3905
            W_FIRST_LABEL = 4000,          ///< 4000 + ID - 1
            W_DOG_ANCHOR = 5000,
            W_DOG = 5001,
            W_HIDDEN_LEVEL = 9999
        };

        static const char* const LAYOUT_PATH;
        static const char* const DETAIL_LAYOUT_PATH;
        /// The level the hidden-level button plays.
        static const char* const HIDDEN_LEVEL;

        /// Screen 504, listening to game messages, taking several fingers at once.
        Screen_Collection();

        /// "page_view", the press curve, the layout.
        void enter() override;
        /// Nothing to tear down: the widget manager owns every widget.
        void exit() override {}
        /// The album reads no properties.
        void loadPropertyList(const Kelvane::PropertyList&) override {}
        /// The press squash of the buttons, then the widgets.
        void update(float dt, bool isTop) override;
        /// Layer 1: widget layers 0 to 1, 2, then 3 to 100, in one batch.
        void draw(int layer) override;
        /// The back, dog, collectible, reward and hidden-level buttons; nothing while a detail dialogue is open.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// The back button sounds its own groups (142 down, 143 up); other buttons the game's.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// The detail dialogue's close (1015) ends the dialogue state and is consumed.
        bool messageRx(const Kelvane::Message& message) override;
        /// Once: back to the pack select when alone, else to the screen below.
        void backKeyPressed() override;

        /// The hidden level a detail dialogue of a collectible with thumbnail `textureName` offers; empty for none.
        static std::string hiddenLevelOfThumbnail(const std::string& textureName);

        // Read by tests.
        const std::vector<std::string>& getGroupTitles() const { return mGroupTitles; }
        const std::map<int, ButtonInfo>& getButtons() const { return mButtons; }
        bool isDialogueOpen() const { return mDialogueOpen; }
        Kelvane::Widget_ScrollableGroup* getScroller() const { return mScroller; }
        Kelvane::Widget_Animation* getCharacterWidget() const { return mCharacterWidget; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _showBonusStars();
        void _readGroupTitles();
        /// The footer, content group, background, scroller and dog; false when the layout lacks a widget.
        bool _framePage(float bandHeight);
        void _makeDog();
        void _buildBand(int band, float bandHeight);
        /// The collectibles of row `row` of `title`; false when one of them is not found.
        bool _buildCollectibles(const std::string& title, int row, const Kelvane::Vector2& offset);
        void _buildReward(const std::string& title, int row, int band, bool complete, const Kelvane::Vector2& offset);
        void _finishPage(float bandHeight);
        /// Adds `widget` (may be null) to the manager with `priority` and to the content group.
        void _addToContent(Kelvane::Widget* widget, int priority);
        void _openDetail(const ButtonInfo& info);
        static std::string _fullPictureName(const std::string& lowerBaseName);
        /// Height of widget `id` as drawn (base height times world scale); 0 without the widget.
        float _heightOf(int id) const;

        std::vector<std::string> mGroupTitles;
        std::map<int, ButtonInfo> mButtons;
        bool mDialogueOpen;
        bool mBackKeyHandled;
        PressSquash mSquash; ///< the press curve; the times live in the records
        Kelvane::Widget_Group* mContent;              ///< widget 2, owned by the widget manager
        Kelvane::Widget_ScrollableGroup* mScroller;   ///< widget 3, owned by the widget manager
        Kelvane::Widget_Animation* mCharacterWidget;  ///< widget 5001, owned by the widget manager
    };
}
