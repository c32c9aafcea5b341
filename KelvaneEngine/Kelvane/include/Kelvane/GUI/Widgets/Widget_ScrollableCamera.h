#pragma once

#include <vector>

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class Camera;
    class Widget_Group;
    class Widget_Label;

    /// Pages a camera horizontally across a row of page groups laid out in world space: the finger drags the
    /// camera, a release settles on the next page in the direction of motion, and the owner can jump or glide to
    /// a page. Page-indicator dots (labels it makes) and movable groups keep their place on screen while the
    /// camera moves. Never fires.
    class Widget_ScrollableCamera : public Widget
    {
    public:
        enum State : int
        {
            SC_IDLE = 0,
            SC_DRAGGING = 1,
            SC_SETTLING = 2,
            SC_TIMED_MOVE = 3,
            SC_JUMP = 4
        };

        Widget_ScrollableCamera(int id, Vector2 position, Vector2 size);
        ~Widget_ScrollableCamera() override;

        /// Draws the dots.
        void draw(SpriteBatch* batch) override;
        /// Drags, settles, glides or jumps; then derives the page position and moves the camera, dots and groups.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        /// A finger noted at its down and never taken has ended: a drag it started settles.
        void notifyFingerEnded(int fingerId) override;
        /// Pages, groups and dots leaving the manager are forgotten.
        void notifyWidgetDestroyed(Widget* widget) override;
        bool assignFrom(const Widget& other) override;

        /// The camera moved by the widget (not owned). From then on the widget keeps its layout place in the
        /// camera's view, and takes the fingers it is offered as shifted into the camera's world.
        void initCamera(Camera* camera);
        /// The dot images of the current page and of the others.
        void setPaginationTextures(SharedPtr<Texture> active, SharedPtr<Texture> inactive);
        /// Appends `page` (not owned, placed in world space by the owner), with a dot when `withDot`.
        void addGroup(Widget_Group* page, bool withDot);
        /// Keeps `group` (not owned) fixed on screen.
        void addMovableGroup(Widget_Group* group);
        /// Page `index` (clamped): at the next update when `seconds` is 0 (only while idle), else in `seconds`.
        void setIndex(int index, float seconds);
        int getCurrentIndex() const { return mIndex; }
        float getCurrentIndexPercentage() const { return mIndexPercentage; }
        /// Moves the row of dots by `offset` points.
        void offsetSlider(Vector2 offset);
        /// Makes the dot of page `index` and adds it to the widget's manager.
        void createFakeSliderIndex(int index);

        FingerInfo* mFinger;
        int mFingerId;             ///< noted at the down or owned; -1 when none
        int mIndex;                ///< current page
        float mIndexPercentage;    ///< fractional page position
        int mTargetIndex;          ///< page to settle on or jump to
        int mState;                ///< a State
        int mPageCount;
        float mScrollPos;          ///< the camera's x is -mScrollPos
        float mFingerDeltaX;
        float mVelocity;           ///< points per second
        float mDecay;              ///< velocity factor per update while settling
        bool mCameraLocked;        ///< the widget leaves the camera alone
        bool mSlowSettle;          ///< quarter steps toward a middle page scaled by mDecay too
        int mTimedTarget;
        float mTimedElapsed;
        float mTimedDuration;
        std::vector<Widget_Group*> mPages;         ///< not owned
        std::vector<Widget_Group*> mMovableGroups; ///< not owned
        std::vector<int> mMovableHomeX;
        std::vector<Widget_Label*> mDots;          ///< owned by the manager
        std::vector<int> mDotHomeX;
        Camera* mCamera;                           ///< not owned
        SharedPtr<Texture> mActiveDotTexture;
        SharedPtr<Texture> mDotTexture;
        Vector2 mLastPos;          ///< in the view (x less the camera's offset)
        Vector2 mDownPos;          ///< in the view
        float mViewHomeX;          ///< x of the widget's centre from the middle of the view
        float mDragThreshold;      ///< x points a finger must move from mDownPos to be taken

    private:
        float _pageX(int page) const;
        float _viewX(const Vector2& position) const;
        void _updateFinger(bool reset);
        void _updatePagePosition();
        void _updateSlider();
        void _release();
    };
}
