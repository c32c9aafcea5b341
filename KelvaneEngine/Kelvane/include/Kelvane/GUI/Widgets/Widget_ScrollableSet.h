#pragma once

#include <vector>

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class Widget_Group;
    class Widget_Slider;

    /// A row of pages (groups) side by side, scrolled horizontally by the finger. A release always settles on a
    /// page: a flick moves one page on, a slow drag stays on the nearest page, the ends spring back. The owner
    /// can jump to a page, glide to it, and link a slider that shows and sets the position. Draws nothing; never
    /// fires.
    class Widget_ScrollableSet : public Widget
    {
    public:
        Widget_ScrollableSet(int id, Vector2 position, Vector2 size);
        ~Widget_ScrollableSet() override;

        void draw(SpriteBatch* batch) override;
        /// Places the pages, then glides, follows the finger, or coasts and settles.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        /// A finger noted at its down and never taken has ended: the next down is noted afresh.
        void notifyFingerEnded(int fingerId) override;
        /// A page or the slider leaving the manager is forgotten.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// Appends `page` (not owned), moved to its place in the row.
        void addGroup(Widget_Group* page);
        /// Shows page `index` (clamped) at once.
        void setIndex(int index);
        /// Glides to page `index` (clamped): a quarter of `seconds` still, `seconds` eased, a quarter held.
        void dollyTo(int index, float seconds);
        /// Links the page indicator (not owned); call after the pages are added.
        void linkSlider(Widget_Slider* slider);
        /// The linked slider moved: the pages follow at once and stop coasting.
        void sliderMoved(Widget_Slider* slider);

        FingerInfo* mFinger;       ///< owned finger or null
        int mFingerId;             ///< noted at the down or owned; -1 when none
        int mIndex;                ///< current page
        int mDragStartIndex;       ///< mIndex when the drag began
        int mPageCount;
        float mOffSet;             ///< page i sits at its home x + mOffSet; -i x page width shows page i
        float mFingerDeltaX;       ///< finger movement in x of the frame, points
        float mPageWidth;          ///< 0.7 x the widget's width at construction
        float mTimeSinceRelease;   ///< seconds
        float mVelocity;           ///< points per second
        float mDecay;              ///< velocity factor per update while coasting
        int mDollyTarget;          ///< page of the running glide, -1 when none
        float mDollyElapsed;       ///< glide progress in durations; -1 when none
        float mDollyDuration;      ///< seconds of the eased part
        std::vector<Widget_Group*> mPages;  ///< not owned
        std::vector<int> mPageHomeX;        ///< each page's x when added, truncated
        Widget_Slider* mSlider;             ///< not owned

    private:
        float _lowerLimit() const;
        int _clampIndex(int index) const;
        void _updateFinger(bool reset);
        void _glide(float dt);
        /// Coasting and settling after a release; true when the slider should follow.
        bool _settle(float dt);
        void _updateSlider();
        void _release();
    };
}
