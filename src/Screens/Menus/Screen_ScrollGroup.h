#pragma once

#include <map>
#include <utility>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Curve;
}

namespace Pondle
{
    /// The scroll-group transition: built with ST_SCROLL_GROUP it lays its pieces over the button pressed on the
    /// screen below (the face takes the button's look), slides them sideways to their own place, splits them to
    /// the top and bottom edges while a filler in the background colour stretches between, then pushes the next
    /// screen over itself; closing runs the same motions backwards and pops it. Built with another id it is the
    /// base of a screen that opens inside the transition: it draws the transition's pieces over its own content,
    /// found by id on the transition screen at every draw, and only fades its own widgets (id 100 and above) in
    /// and out. Main thread only.
    class Screen_ScrollGroup : public RWScreen
    {
    public:
        /// One piece of the transition group.
        struct TransitionInfo
        {
            /// What the piece is.
            enum SlideType
            {
                ST_UPPER = 0,
                ST_LOWER = 1,
                ST_FILLER = 2
            };
            int slideType = ST_UPPER;
            Kelvane::Vector2 homePos;  ///< layout position when recorded, points
            Kelvane::Vector2 pressPos; ///< x of the pressed button, y of homePos; homePos without one
        };

        /// Seconds of the whole transition each way, and of the fade of a screen opened inside it.
        static constexpr float TRANSITION_SECONDS = 0.5f;
        static constexpr float FADE_SECONDS = 0.125f;

        /// A transition screen when `screenId` is ST_SCROLL_GROUP, else the base of the screen `screenId`.
        explicit Screen_ScrollGroup(unsigned int screenId);
        ~Screen_ScrollGroup() override;

        /// "NextScreen", "BackgroundColor", "CurrentScreen" with "WidgetPressed", "BonusLevelType".
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Press curve and split anchors; the transition loads its layout, a subclass notes the pieces to draw.
        void enter() override;
        /// The transition shows the pressed button again.
        void exit() override;
        /// The widgets, then one step of the running transition (or the scroll indicators when idle).
        void update(float dt, bool isTop) override;
        /// Layer 1: every widget, then the transition's pieces over them.
        void draw(int layer) override;
        /// Once: runs the transition backwards (a subclass closes the transition below along with itself).
        void backKeyPressed() override;

        // Read by tests.
        float getTransitionTime() const { return mTransitionTime; }
        bool isClosing() const { return mIsClosing; }
        const Kelvane::Color& getBackgroundColor() const { return mBackgroundColor; }
        const std::vector<int>& getBorrowedWidgetIds() const { return mBorrowedWidgets; }
        /// The pressed button on the screen below, looked up now; null when it or its screen is gone.
        Kelvane::Widget* getPressedWidget() const;

    protected:
        /// The layout continuation of the transition screen.
        void _finishedLoadingWidgets(void* result);
        /// Transition: records the pieces and lays them over the pressed button. Subclass: the title strip.
        void _setupWidgets();
        /// Starts the opening: the transition's length, and every widget from id 100 up saved and made clear.
        void _readyTransition();
        /// This screen's widgets with ids in [lowest, highest], each the one WidgetManager::getWidget finds.
        std::map<int, Kelvane::Widget*> _widgetsInIdRange(int lowest, int highest) const;

        Kelvane::Vector2 mTileAnimation; ///< tile scroll of a subclass's title labels, texture units per update

    private:
        /// The three ramps of the motion at a given time left.
        struct Ramps
        {
            float sideways;
            float split;
            float fade;
        };

        void _curveLoadCallback(void* parameters);
        void _buildUI();
        void _setupTransitionGroup();
        void _layOverPressedButton(Kelvane::Widget* pressed);
        void _setupTitleStrip();
        Ramps _rampsAt(float timeLeft) const;
        /// Pushes, pops or ends at the switch points; `timeBefore` is the time left before this update's step.
        void _runSwitchPoints(float timeBefore);
        void _moveSlides(const Ramps& before, const Ramps& after);
        void _stretchFiller(const Ramps& before, const Ramps& after);
        void _fadeColors(float factor);
        void _updateScrollIndicators();
        static void _pauseScreensBelow(bool paused);

        bool mIsTransitionScreen;
        int mNextScreen; ///< -1 until given
        Kelvane::Color mBackgroundColor;
        int mPressedScreenId; ///< -1: no pressed button
        int mPressedWidgetId;
        int mCurrentTab;
        float mTransitionTime; ///< seconds left of the running transition; 0 idle
        bool mIsClosing;
        bool mBackKeyHandled;
        Kelvane::Vector2 mLowerClosedPos;
        Kelvane::Vector2 mUpperClosedPos;
        Kelvane::Vector2 mLowerOpenPos;
        Kelvane::Vector2 mUpperOpenPos;
        Kelvane::Color mFadeTargetColor;
        /// The pieces by widget id (this screen's own widgets, looked up at each use).
        std::map<int, TransitionInfo> mSlides;
        /// Each faded widget (this screen's own) with its colour and text colour.
        std::map<Kelvane::Widget*, std::pair<Kelvane::Color, Kelvane::Color>> mSavedColors;
        /// Ids of the transition screen's widgets drawn over a subclass's content, ascending.
        std::vector<int> mBorrowedWidgets;
        Kelvane::SharedPtr<Kelvane::Curve> mPressCurve;
    };
}
