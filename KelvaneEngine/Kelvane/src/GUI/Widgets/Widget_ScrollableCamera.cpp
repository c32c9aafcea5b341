/*
 * Scrolls a camera sideways over a row of pages, following a finger and settling on a page after
 * release. mScrollPos is the shared quantity: it is the negated camera x, so page p is in view
 * when it equals -_pageX(p). Finger callbacks change it during a drag and choose a target page on
 * release; setIndex() requests a jump or a timed move. update() runs the current state, works out
 * the page index, then places camera, widget, dots and movable groups. Pages have to be added with
 * rising x.
 */
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>

#include "GUI/Widgets/ScrollSettling.h"

namespace Kelvane
{
    namespace
    {
        // 30 points on a 768-point-wide screen.
        const float CAMERA_DRAG_THRESHOLD_OF_WIDTH = 0.0390625f;
        const int DOT_ID_BASE = 5000;

        void trace(const char* slot, int fingerId)
        {
            Logger::printf("Kelvane", Logger::DEBUG, "Widget_ScrollableCamera::%s(%d)\n", slot, fingerId);
        }
    }

    // The drag threshold is fixed here from the current screen width, so the screen size has to be
    // known before the widget is built.
    Widget_ScrollableCamera::Widget_ScrollableCamera(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_SCROLLABLE_CAMERA, position, size, WO_PORTRAIT, 1),
          mFinger(nullptr),
          mFingerId(-1),
          mIndex(0),
          mIndexPercentage(0.0f),
          mTargetIndex(0),
          mState(SC_IDLE),
          mPageCount(0),
          mScrollPos(0.0f),
          mFingerDeltaX(0.0f),
          mVelocity(0.0f),
          mDecay(0.6f),
          mCameraLocked(false),
          mSlowSettle(false),
          mTimedTarget(0),
          mTimedElapsed(0.0f),
          mTimedDuration(0.0f),
          mCamera(nullptr),
          mViewHomeX(0.0f),
          mDragThreshold(CAMERA_DRAG_THRESHOLD_OF_WIDTH * ScreenCoord::sScreenSize.x)
    {
    }

    Widget_ScrollableCamera::~Widget_ScrollableCamera() = default;

    void Widget_ScrollableCamera::initCamera(Camera* camera)
    {
        mCamera = camera;
        // Remembers the widget's place relative to the view's centre, so it has to be positioned
        // first. On a screen 768 wide, a widget at x 384 gets 0 and will sit exactly at the
        // camera's x.
        mViewHomeX = getLocalPosition2D().x - ScreenCoord::sScreenSize.x * 0.5f;
    }

    // With a screen 768 wide and the camera at x 1152, the view's left edge is at 768, so a finger
    // at world x 868 yields 100.
    float Widget_ScrollableCamera::_viewX(const Vector2& position) const
    {
        // The owner shifts every finger into the camera's world; the camera moves under a dragging finger, so
        // a drag is measured where the finger lies in the view, or each step would take back the one before.
        return mCamera ? position.x - (mCamera->getPosition().x - ScreenCoord::sScreenSize.x * 0.5f) : position.x;
    }

    void Widget_ScrollableCamera::setPaginationTextures(SharedPtr<Texture> active, SharedPtr<Texture> inactive)
    {
        // Existing dots take up the new textures at the next _updateSlider().
        mActiveDotTexture = active;
        mDotTexture = inactive;
    }

    void Widget_ScrollableCamera::addGroup(Widget_Group* page, bool withDot)
    {
        // The dot is made before the count goes up, so mPageCount is still the index of the page
        // being added.
        if (withDot)
            createFakeSliderIndex(mPageCount);
        mPages.push_back(page);
        ++mPageCount;
    }

    void Widget_ScrollableCamera::addMovableGroup(Widget_Group* group)
    {
        mMovableGroups.push_back(group);
        // update() places the group at this x minus mScrollPos, so the group should be added at
        // the spot it has when the scroll position is 0.
        mMovableHomeX.push_back(static_cast<int>(group->getWorldPosition2D().x));
    }

    float Widget_ScrollableCamera::_pageX(int page) const
    {
        return mPages[static_cast<std::size_t>(page)]->getLocalPosition2D().x;
    }

    void Widget_ScrollableCamera::setIndex(int index, float seconds)
    {
        // Clamps to the existing pages: -3 gives 0, and 9 with four pages gives 3. The inner max
        // keeps the result at 0 when there are no pages.
        const int page = index < 1 ? 0 : std::min(index, std::max(0, mPageCount - 1));
        if (mPageCount == 0)
        {
            Logger::printf("Kelvane", Logger::WARN, "Widget_ScrollableCamera::setIndex(%d): no pages\n", index);
            return;
        }
        if (seconds == 0.0f)
        {
            // A jump is accepted only at rest and carried out by the next update(). During a drag,
            // settling or timed move the request is dropped.
            if (mState == SC_IDLE)
            {
                mTargetIndex = page;
                mState = SC_JUMP;
            }
            return;
        }
        mTimedTarget = page;
        mState = SC_TIMED_MOVE;
        // Constant speed that covers the distance in the given time. From scroll position 0 to a
        // page at x 768 in 0.5 seconds it is -1536 per second. A timed move starts from any state
        // and replaces it.
        mVelocity = (-_pageX(page) - mScrollPos) / seconds;
        mTimedElapsed = 0.0f;
        mTimedDuration = seconds;
    }

    void Widget_ScrollableCamera::offsetSlider(Vector2 offset)
    {
        for (std::size_t i = 0; i < mDots.size(); ++i)
        {
            KELVANE_ASSERT_MSG(mDots[i] != nullptr, "slider != NULL");
            mDots[i]->applyPositionOffset2D(offset);
            // The home x has to be taken anew, because update() positions the dots from it and
            // would undo the shift.
            mDotHomeX[i] = static_cast<int>(mDots[i]->getWorldPosition2D().x);
        }
    }

    void Widget_ScrollableCamera::createFakeSliderIndex(int index)
    {
        const float side = 0.025f * ScreenCoord::sScreenSize.x;
        Widget_Label* dot = new Widget_Label(DOT_ID_BASE + index, ScreenCoord(-0.054f, 0.96f, 0.0f, 0.0f).toScreen(),
                                             Vector2(side, side), mDotTexture);
        dot->setPadding(0.0f, 0.0f, 0.0f, 0.0f);
        // Dots are spaced 1.3 widths apart, leaving a gap of 0.3 of a dot between neighbours.
        dot->applyPositionOffset2D(Vector2(static_cast<float>(index) * dot->getSize().x * 1.3f, 0.0f));
        dot->mAllowCustomize = true;
        dot->setLayer(10);
        dot->mTextColor = Color::White;
        if (mWidgetMgr)
            mWidgetMgr->addWidget(dot, 0);
        mDots.push_back(dot);
        // mDots and mDotHomeX run in parallel: entry i of one belongs to entry i of the other, so
        // both are extended and erased together.
        mDotHomeX.push_back(static_cast<int>(dot->getWorldPosition2D().x));
        _updateSlider();
    }

    void Widget_ScrollableCamera::_updateSlider()
    {
        // Dot i lights up for page i, so dots have to be created in page order, beginning with the
        // first page.
        for (std::size_t i = 0; i < mDots.size(); ++i)
            mDots[i]->setTexture(0, static_cast<int>(i) == mIndex ? mActiveDotTexture : mDotTexture);
    }

    bool Widget_ScrollableCamera::update(float dt, WidgetActionRet&)
    {
        if (mPageCount == 0)
            return false; // nothing to page across
        switch (mState)
        {
        case SC_DRAGGING:
            // The scroll position itself moves in _updateFinger(). The speed is kept for
            // _release(), which reads the swipe direction from it, and for settling, which starts
            // with it.
            mVelocity = mFingerDeltaX / dt;
            break;
        case SC_SETTLING:
        {
            // What is left of the swipe fades by mDecay with every update, while a share of the
            // remaining gap is added on top.
            mVelocity *= mDecay;
            mScrollPos += mVelocity * dt;
            const float gap = -_pageX(mTargetIndex) - mScrollPos;
            const bool end = mTargetIndex == 0 || mTargetIndex == mPageCount - 1;
            // A wide gap closes by half per update towards the first or last page and by a quarter
            // towards others. A gap of 80 gives a step of 40 or 20, or 12 with slow settling and a
            // decay of 0.6. Once the gap is not wide, the whole of it is taken.
            float step = gap;
            if (end && ScrollSettling::gapIsWide(gap, 3))
                step = gap * 0.5f;
            else if (!end && ScrollSettling::gapIsWide(gap, 1))
                step = gap * 0.25f * (mSlowSettle ? mDecay : 1.0f);
            // Settling ends when the gap is exactly 0, which needs the fading speed to no longer
            // move the position off the page.
            if (step != 0.0f)
                mScrollPos += step;
            else
            {
                mState = SC_IDLE;
                mIndex = mTargetIndex;
                _updateSlider();
            }
            break;
        }
        case SC_TIMED_MOVE:
            mTimedElapsed += dt;
            if (mTimedElapsed > mTimedDuration)
            {
                // Frame times rarely add up to the exact duration, so the last step lands on the
                // page itself instead of adding another movement.
                mScrollPos = -_pageX(mTimedTarget);
                mState = SC_IDLE;
            }
            else
                mScrollPos += mVelocity * dt;
            _updateSlider();
            break;
        case SC_JUMP:
            mScrollPos = -_pageX(mTargetIndex);
            mState = SC_IDLE;
            mIndex = mTargetIndex;
            _updateSlider();
            break;
        default:
            break;
        }
        _updatePagePosition();
        // The camera moves before the widget reads its x below, otherwise the widget would trail
        // it by one update. A locked camera stays put while the scroll position goes on changing.
        if (!mCameraLocked && mCamera)
            mCamera->setPosition(Vector2(-mScrollPos, mCamera->getPosition().y));
        // The widget keeps its place in the view, so that a finger anywhere on any page can drag.
        if (mCamera)
            setLocalPosition2D(Vector2(mCamera->getPosition().x + mViewHomeX, getLocalPosition2D().y));
        // Dots shift by the same distance as the camera and so appear fixed in the view. At scroll
        // position -768 a dot with home x 350 stands at 1118.
        for (std::size_t i = 0; i < mDots.size(); ++i)
            mDots[i]->setLocalPosition2D(
                Vector2(static_cast<float>(mDotHomeX[i]) - mScrollPos, mDots[i]->getLocalPosition2D().y));
        for (std::size_t i = 0; i < mMovableGroups.size(); ++i)
            mMovableGroups[i]->setLocalPosition2D(Vector2(static_cast<float>(mMovableHomeX[i]) - mScrollPos,
                                                          mMovableGroups[i]->getLocalPosition2D().y));
        return false;
    }

    // Turns the scroll position into a fractional page index. With pages at 0, 768 and 1536 and a
    // position of -1000, the search stops at j = 2, and 2 - 536 / 768 gives about 1.3, so mIndex
    // becomes 1.
    void Widget_ScrollableCamera::_updatePagePosition()
    {
        int j = 0;
        while (j < mPageCount && !(mScrollPos > -_pageX(j)))
            ++j;
        const float halfScreen = ScreenCoord(0.5f, 0.0f, 0.0f, 0.0f).toScreen().x;
        // Before the first page there is no neighbour to interpolate with, so the overshoot is
        // measured in half screens and the index goes below 0. The branch for the far end works
        // likewise.
        if (j == 0)
            mIndexPercentage = -(mScrollPos + _pageX(0)) / halfScreen;
        else if (j == mPageCount)
            mIndexPercentage = static_cast<float>(mPageCount - 1) - (mScrollPos + _pageX(mPageCount - 1)) / halfScreen;
        else
            mIndexPercentage =
                static_cast<float>(j) + (mScrollPos + _pageX(j)) / (_pageX(j - 1) - _pageX(j));
        // Adding 0.5 rounds to the nearest page, and the cap holds the index on the last page
        // during overshoot.
        mIndex = std::min(static_cast<int>(mIndexPercentage + 0.5f), mPageCount - 1);
    }

    void Widget_ScrollableCamera::_updateFinger(bool reset)
    {
        if (reset)
        {
            // A reset clears the last movement, so the scroll position below stays where it is and
            // a new drag does not inherit the old swipe.
            mFingerDeltaX = 0.0f;
            mVelocity = 0.0f;
        }
        else if (mFinger)
        {
            const float x = _viewX(mFinger->position);
            mFingerDeltaX = x - mLastPos.x;
            Logger::printf("Kelvane", Logger::VERBOSE, "curPos: %f, lastPos: %f\n", x, mLastPos.x);
            mLastPos = Vector2(x, mFinger->position.y);
        }
        float next = mScrollPos + mFingerDeltaX;
        // Past the first or last page the finger moves the view at half rate. With the first page
        // at 0, position 0 and a movement of 20, the full step would end at 20, so 10 is applied.
        if (mPageCount > 0 && (next > -_pageX(0) || next < -_pageX(mPageCount - 1)))
            next = mScrollPos + 0.5f * mFingerDeltaX;
        mScrollPos = next;
    }

    bool Widget_ScrollableCamera::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        if (!mEnabled)
            return false;
        trace("acceptNewFingerDown", fingerId);
        if (mFingerId == -1 && mState != SC_TIMED_MOVE)
        {
            mFingerId = fingerId;
            // The starting point is kept apart from mLastPos, because acceptNewFingerEntered()
            // measures the drag threshold from it.
            mLastPos = mDownPos = Vector2(_viewX(finger->position), finger->position.y);
            _updateFinger(true);
            mState = SC_DRAGGING; // a touch stops any settling
        }
        // The finger is not taken at this point, even though dragging has begun. It is claimed in
        // acceptNewFingerEntered() after it has moved far enough.
        return false;
    }

    bool Widget_ScrollableCamera::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        if (!mEnabled)
            return false;
        trace("acceptNewFingerEntered", fingerId);
        const float x = _viewX(finger->position);
        // Refuses a finger that has not yet travelled the threshold, a second finger while one is
        // being followed, and any finger during a timed move.
        if (std::fabs(x - mDownPos.x) < mDragThreshold || mFinger || mState == SC_TIMED_MOVE)
            return false;
        mFingerId = fingerId;
        mFinger = finger;
        _updateFinger(true);
        mState = SC_DRAGGING;
        // Movement counts from here on, so the distance spent on reaching the threshold does not
        // make the view jump.
        mLastPos = Vector2(x, finger->position.y);
        return true;
    }

    bool Widget_ScrollableCamera::releaseFingerStayed(int fingerId, FingerInfo* finger)
    {
        trace("releaseFingerStayed", fingerId);
        mFinger = finger;
        return false;
    }

    bool Widget_ScrollableCamera::releaseFingerMoved(int fingerId, FingerInfo* finger)
    {
        trace("releaseFingerMoved", fingerId);
        mFinger = finger;
        // A timed move runs to its end undisturbed: the finger is remembered, but it does not
        // scroll.
        if (mState != SC_TIMED_MOVE)
        {
            _updateFinger(false);
            mState = SC_DRAGGING;
        }
        return false;
    }

    void Widget_ScrollableCamera::_release()
    {
        mFingerId = -1;
        // Only a drag leads to settling. Lifting a finger during a timed move leaves that move
        // running.
        if (mState == SC_DRAGGING)
        {
            const int base = static_cast<int>(mIndexPercentage);
            // A leftward swipe has negative speed and goes to the next page, a rightward one to
            // the page on the left, and no speed picks the nearest. From 1.3 these give 2, 1 and
            // 1; the result is then clamped to the existing pages.
            int target = mVelocity < 0.0f ? base + 1
                                          : (mVelocity > 0.0f ? base : static_cast<int>(mIndexPercentage + 0.5f));
            target = target < 1 ? 0 : std::min(target, mPageCount - 1);
            mTargetIndex = target;
            mState = SC_SETTLING;
        }
        mFinger = nullptr;
    }

    void Widget_ScrollableCamera::releaseFingerUp(int fingerId, FingerInfo*)
    {
        trace("releaseFingerUp", fingerId);
        _release();
    }

    bool Widget_ScrollableCamera::releaseFingerLeft(int fingerId, FingerInfo*)
    {
        trace("releaseFingerLeft", fingerId);
        _release();
        return true;
    }

    void Widget_ScrollableCamera::notifyFingerLost(int fingerId, FingerInfo*)
    {
        trace("notifyFingerLost", fingerId);
        _release();
    }

    void Widget_ScrollableCamera::notifyFingerEnded(int fingerId)
    {
        // A touch that put the widget into dragging without it ever taking the finger settles like a release.
        if (mFingerId == fingerId && !mFinger)
            _release();
    }

    void Widget_ScrollableCamera::notifyWidgetDestroyed(Widget* widget)
    {
        // Removes the first match and, where there is one, the home x at the same position, which
        // keeps the parallel lists aligned.
        const auto forget = [widget](auto& list, std::vector<int>* homes) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i] == widget)
                {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    if (homes)
                        homes->erase(homes->begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            return false;
        };
        if (forget(mPages, nullptr))
        {
            --mPageCount;
            // Both targets must stay valid indices, since update() passes them to _pageX(). If the
            // last of three pages was the target, it becomes 1.
            mTargetIndex = std::min(mTargetIndex, std::max(0, mPageCount - 1));
            mTimedTarget = std::min(mTimedTarget, std::max(0, mPageCount - 1));
        }
        forget(mMovableGroups, &mMovableHomeX);
        forget(mDots, &mDotHomeX);
    }

    bool Widget_ScrollableCamera::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    void Widget_ScrollableCamera::draw(SpriteBatch* batch)
    {
        // Draws the page dots alone; the pages and movable groups are only positioned by this
        // class.
        for (Widget_Label* dot : mDots)
            dot->draw(batch);
    }
}
