#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/LevelSelect/PackLocks.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Camera;
    class Curve;
    class Widget_Group;
    class Widget_PushButton;
    class Widget_ScrollableCamera;
}

namespace Pondle
{
    /// The episode and pack select: one page per visible level pack of the save database, each with the pack's
    /// title card, drop shadow, title bar, star counter and play button, laid side by side on a strip that a
    /// page scroller swipes through. The card nearest the centre grows and comes to the front; tapping the card
    /// or play button in view opens the pack's level grid, tapping a neighbour's scrolls to it. A pack of the
    /// downloadable content pack is fetched first (after a connection test) when it is not on the device. A locked
    /// pack's card shows its lock and the stars still missing, and a press on it says why it stays shut.
    /// Main thread only; the layout and the database are read inside enter.
    class Screen_WorldSelect_v2 : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// What a title card or play button stands for.
        struct ButtonInfo
        {
            std::string packName;      ///< LevelPackInfo.PackName
            int storyline = 1000;      ///< LevelPackInfo.Storyline
            int packIndex = -1;        ///< position among the level packs of its storyline and content item
            int itemIndex = -1;        ///< index of the pack's content item within its storyline
            int pageIndex = -1;        ///< page that shows the pack
            int shadowWidgetId = -1;   ///< the card's drop shadow; only in a title card's entry
            bool locked = false;       ///< the pack cannot be opened yet
            int starsMissing = 0;      ///< stars its storyline still lacks, while locked
        };

        /// Press offset of a title card, times the screen size.
        static const Kelvane::Vector2 TITLECARD_PRESSED_OFFSET;
        /// Slide of a star counter whose card is away from the centre, times the screen size.
        static const Kelvane::Vector2 STAR_COUNTER_SLIDE_AMOUNT;
        /// Title-bar position relative to its card, times the card's scaled size.
        static const Kelvane::Vector2 TITLE_BAR_UNLOCKED_OFFSET;

        /// The lowest and highest pack ID the widget id scheme has room for.
        static constexpr int FIRST_PACK_ID = 10;
        static constexpr int LAST_PACK_ID = 57;
        /// The layout file of the screen.
        static const char* const LAYOUT_PATH;

        /// The screen with id 541, listening to category 16.
        Screen_WorldSelect_v2();
        /// Deletes the camera.
        ~Screen_WorldSelect_v2() override;

        /// Camera, layout and pages, press curve, hub music and cloud speeds.
        void enter() override;
        /// Stores the page in view for the next visit; stops the hub music unless a button kept it.
        void exit() override;
        /// Keeps the fingers of a covered screen (unlike the base).
        void beingStacked() override {}
        /// Download check, page report, widgets, camera, card scaling, clouds, paging and music.
        void update(float dt, bool isTop) override;
        /// Layer 1 only, through the camera, in four bands of widget layers.
        void draw(int layer) override;
        /// "StorylineToDisplay", "EpisodeToDisplay", "ShowBrimquartfullDownloadPrompt".
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Touches are shifted into the camera's world; ignored during the download prompt or a timed glide.
        void touchDown(int id, Kelvane::Vector2 position) override;
        void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition) override;
        void touchUp(int id, Kelvane::Vector2 position) override;
        /// Back to the main hub, once.
        void backKeyPressed() override;
        void notifyTransitionPhaseChange(unsigned int) override {}
        /// Button sounds and the press feedback of title cards.
        void handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event) override;
        /// The actions of the fixed buttons, title cards and play buttons.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        /// Dialogue answers, connection test, finished pack download, text rebuild; true consumes.
        bool messageRx(const Kelvane::Message& message) override;

        // ---- observable state ----

        int currentPage() const { return mCurrentPage; }
        bool widgetsLoaded() const { return mWidgetsLoaded; }
        bool waitingForConnection() const { return mWaitingForConnection; }
        const std::map<int, ButtonInfo>& buttonInfos() const { return mButtonInfos; }
        Kelvane::Camera* camera() const { return mCamera; }
        Kelvane::Widget_ScrollableCamera* pageScroller() const { return mPageScroller; }

    private:
        // ---- building (enter and exit) ----
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _curveLoadCallback(void* parameters);
        /// One row of the pack query.
        struct PackRow
        {
            int id = 0;
            int storyline = 0;
            std::string packName;
            std::string item;
            std::string subtitleKey;
            std::string texture;       ///< MainTexture, or LockedTexture while the pack is locked
            PackLocks::State lock;
        };
        std::vector<PackRow> _readPacks();
        void _buildPage(const PackRow& pack, float halfSpacing);
        void _addFixedGroup();
        void _createPlayButton(int index, Kelvane::Widget_Group* group, Kelvane::Vector2 offset);
        void _playMusicForCurrentScreen();
        void _initializeCloudSpeeds();
        static int _itemIndex(int storyline, const std::string& item);
        static int _packIndex(int storyline, const std::string& item, const std::string& packName);

        // ---- per frame ----
        void _updateScrollScaleBounce();
        void _moveClouds(float dt);
        void _limitDragToOnePage();
        bool _touchesIgnored() const;
        Kelvane::Vector2 _cameraShift() const;
        void _titlecardTouchLost(int widgetId, Kelvane::Widget_PushButton* button);
        void _offsetTitlecard(int widgetId, float direction);

        // ---- navigation ----
        std::string _location() const;
        void _onPackButton(int widgetId, const ButtonInfo& info);
        void _goLevelSelect(const ButtonInfo& info, const std::string& location);
        void _goToQuartfullOrsolomireLevelSelect();
        void _rebuildTextInHubForStoryLine(int storyline);
        void _resetRatePrompt();
        void _requestConnectionTest();

        Kelvane::Widget_ScrollableCamera* mPageScroller;
        Kelvane::Camera* mCamera;
        int mCurrentPage;
        int mSettledPage;
        int mLastReportedPage;
        bool mWaitingForConnection;
        int mPendingButton;
        int mGoatButton;
        bool mCatalogueCheckSent;
        bool mStopMusicOnExit;
        int mStorylineToDisplay;
        std::string mEpisodeToDisplay;
        bool mShowDownloadPrompt;
        float mDownloadPromptTimer;
        bool mWidgetsLoaded;
        bool mBackKeyHandled;
        int mPagesBuilt;
        bool mInitialPageChosen;
        std::vector<float> mCloudSpeeds;
        std::map<int, ButtonInfo> mButtonInfos;
        std::map<int, int> mPageStorylines;
        Kelvane::Vector2 mStarCounterHomes[99];
        Kelvane::SharedPtr<Kelvane::Curve> mPressCurve;
    };
}
