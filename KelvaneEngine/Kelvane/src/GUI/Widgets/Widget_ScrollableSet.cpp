/*
 * Shows a row of pages side by side and scrolls them horizontally, coming to rest on one page. A
 * single offset, mOffSet, places all pages: zero shows the first, and each further page lies one
 * mPageWidth lower. In update() a running glide comes before a held finger, and a held finger
 * before settling. A linked slider works both ways: its movements arrive through sliderMoved(),
 * and the set's own scrolling goes back through _updateSlider() or _glide(). Pages should be added
 * before linkSlider(), which derives the slider's steps from their number.
 */
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>

#include "GUI/Widgets/ScrollSettling.h"

namespace Kelvane
{
    namespace
    {
        const float PAGE_WIDTH_OF_SET = 0.7f;

        float clamp01(float value)
        {
            return std::min(1.0f, std::max(0.0f, value));
        }
    }

    Widget_ScrollableSet::Widget_ScrollableSet(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_SCROLLABLE_SET, position, size, WO_PORTRAIT, 1),
          mFinger(nullptr),
          mFingerId(-1),
          mIndex(0),
          mDragStartIndex(0),
          mPageCount(0),
          mOffSet(0.0f),
          mFingerDeltaX(0.0f),
          mPageWidth(PAGE_WIDTH_OF_SET * getSize().x),
          mTimeSinceRelease(0.0f),
          mVelocity(0.0f),
          mDecay(0.9f),
          mDollyTarget(-1),
          mDollyElapsed(-1.0f),
          mDollyDuration(-1.0f),
          mSlider(nullptr)
    {
    }

    Widget_ScrollableSet::~Widget_ScrollableSet() = default;

    void Widget_ScrollableSet::draw(SpriteBatch*)
    {
    }

    // The offset that shows the last page: three pages 700 apart give -1400. One page gives zero,
    // which callers must not divide by.
    float Widget_ScrollableSet::_lowerLimit() const
    {
        return mPageWidth * static_cast<float>(1 - mPageCount);
    }

    int Widget_ScrollableSet::_clampIndex(int index) const
    {
        return index < 1 ? 0 : std::min(index, std::max(0, mPageCount - 1));
    }

    // The page's own y counts as a distance from the set's y. Its home x is read back after
    // placing, cut to a whole number, and leaves out mOffSet, which update() adds.
    void Widget_ScrollableSet::addGroup(Widget_Group* page)
    {
        const Vector2 origin = getWorldPosition2D();
        page->setLocalPosition2D(Vector2(origin.x + static_cast<float>(mPageCount) * mPageWidth,
                                         origin.y + page->getWorldPosition2D().y));
        mPages.push_back(page);
        mPageHomeX.push_back(static_cast<int>(page->getWorldPosition2D().x));
        ++mPageCount;
    }

    void Widget_ScrollableSet::setIndex(int index)
    {
        mIndex = _clampIndex(index);
        mOffSet = -static_cast<float>(mIndex) * mPageWidth;
        _updateSlider();
    }

    // Elapsed time is counted in fractions of the duration and runs from -0.25 to 1.25, which
    // holds the view still for a quarter at each end. A glide of 2 seconds thus takes 3 in all.
    void Widget_ScrollableSet::dollyTo(int index, float seconds)
    {
        if (seconds <= 0.0f)
        {
            setIndex(index); // nothing to glide over
            return;
        }
        mDollyTarget = _clampIndex(index);
        mDollyDuration = seconds;
        mDollyElapsed = -0.25f;
    }

    // Five pages make four intervals and a step of 0.0025, so each page lies exactly 100 steps
    // from the next and getValue() can land on it.
    void Widget_ScrollableSet::linkSlider(Widget_Slider* slider)
    {
        mSlider = slider;
        // With fewer than two pages there is nothing to step between.
        const int intervals = mPageCount - 1;
        slider->mSlideStep = intervals > 0 ? 0.01f / static_cast<float>(intervals) : 0.01f;
        slider->mStepCount = std::max(0, intervals);
        slider->linkScrollSet(this);
    }

    // With three pages 700 apart, a value of 0.5 gives offset -700 and page 1. Clearing the
    // velocity keeps an earlier drag from carrying the pages away from the slider.
    void Widget_ScrollableSet::sliderMoved(Widget_Slider* slider)
    {
        if (slider != mSlider)
            return;
        const float value = slider->getValue();
        mOffSet = value * mPageWidth * static_cast<float>(1 - mPageCount);
        mIndex = static_cast<int>(value * static_cast<float>(mPageCount - 1) + 0.5f);
        mVelocity = 0.0f;
    }

    // A slider held by a finger is the one in control, so it is not written to. The test for a
    // zero limit avoids dividing by it when there is one page.
    void Widget_ScrollableSet::_updateSlider()
    {
        if (!mSlider || mSlider->mFinger)
            return;
        const float lower = _lowerLimit();
        mSlider->setValue(mOffSet > 0.0f || lower == 0.0f ? 0.0f : clamp01(mOffSet / lower));
    }

    bool Widget_ScrollableSet::update(float dt, WidgetActionRet&)
    {
        for (std::size_t i = 0; i < mPages.size(); ++i)
            mPages[i]->setLocalPosition2D(
                Vector2(static_cast<float>(mPageHomeX[i]) + mOffSet, mPages[i]->getWorldPosition2D().y));
        if (mPageCount == 0)
            return false;
        if (mDollyTarget != -1)
        {
            _glide(dt);
            return false;
        }
        if (mFinger)
        {
            mVelocity = mFingerDeltaX / dt;
            _updateSlider();
            return false;
        }
        if (_settle(dt))
            _updateSlider();
        return false;
    }

    // Coasts, then draws the offset to the chosen page, more strongly past either end than between
    // pages. Returns whether the slider needs updating.
    bool Widget_ScrollableSet::_settle(float dt)
    {
        mVelocity *= mDecay;
        mOffSet += mVelocity * dt;
        bool flicked = false;
        // Time is zero only in the first update after a release, so a flick counts once. The index
        // may briefly become -1 or mPageCount; the target then lies past the end, and the limit
        // branches below restore the index once the offset crosses over.
        if (mTimeSinceRelease == 0.0f && mIndex == mDragStartIndex && mVelocity != 0.0f)
        {
            // A quick release moves one page on, whichever page is nearest.
            mIndex += mVelocity < 0.0f ? 1 : -1;
            flicked = true;
        }
        mTimeSinceRelease += dt;

        const float lower = _lowerLimit();
        const float target = -static_cast<float>(mIndex) * mPageWidth;
        if (mOffSet > 0.0f)
        {
            mOffSet = ScrollSettling::approach(mOffSet, 0.0f, 0.5f, 3);
            mIndex = 0;
        }
        else if (mOffSet < lower)
        {
            mOffSet = ScrollSettling::approach(mOffSet, lower, 0.5f, 3);
            mIndex = mPageCount - 1;
        }
        else if (mOffSet != target)
            mOffSet = ScrollSettling::approach(mOffSet, target, 0.25f, 1);
        else
            return flicked;
        return true;
    }

    // A sine curve eases the movement in and out: from page 0 to page 2, elapsed 0.5 gives s = 0.5
    // and an offset of one page width. mIndex keeps the starting page until the end.
    void Widget_ScrollableSet::_glide(float dt)
    {
        const float e = mDollyElapsed;
        const float halfPi = MathConstants::HALF_PI;
        const float angle = e <= 0.0f ? -halfPi : (e >= 1.0f ? halfPi : e * MathConstants::PI - halfPi);
        const float s = 0.5f + 0.5f * std::sin(angle);
        const float from = static_cast<float>(mIndex);
        const float to = static_cast<float>(mDollyTarget);
        mOffSet = mPageWidth * (-from + (-to + from) * s);
        mDollyElapsed += dt / mDollyDuration;
        if (mDollyElapsed >= 1.25f)
        {
            mIndex = mDollyTarget;
            mDollyTarget = -1;
            mDollyElapsed = -1.0f;
        }
        // When the glide has just ended, mDollyTarget is already -1, but mDollyElapsed is -1 too,
        // so the value below comes from the offset and not from the cleared target.
        if (!mSlider || mSlider->mFinger || mPageCount < 2)
            return;
        const float intervals = static_cast<float>(mPageCount - 1);
        mSlider->setValue(mDollyElapsed >= 1.0f ? clamp01(static_cast<float>(mDollyTarget) / intervals)
                                                : clamp01(std::fabs(mOffSet / mPageWidth) / intervals));
    }

    void Widget_ScrollableSet::_updateFinger(bool reset)
    {
        if (mDollyTarget != -1)
            return;
        if (reset)
        {
            mVelocity = 0.0f;
            mFingerDeltaX = 0.0f;
        }
        else if (mFinger)
            mFingerDeltaX = mFinger->position.x - mFinger->prevPosition.x;
        float next = mOffSet + mFingerDeltaX;
        if (next > 0.0f || next < _lowerLimit())
            next = mOffSet + 0.5f * mFingerDeltaX;
        mOffSet = next;
        // Half a page is added before the cut to a whole number: at -1100 with pages 700 apart,
        // 1450 / 700 gives page 2.
        const int nearest =
            static_cast<int>((std::abs(static_cast<int>(next)) + 0.5f * mPageWidth) / mPageWidth);
        mIndex = std::min(nearest, std::max(0, mPageCount - 1));
    }

    bool Widget_ScrollableSet::acceptNewFingerDown(int fingerId, FingerInfo*)
    {
        if (mEnabled && mFingerId == -1 && mDollyTarget == -1)
        {
            mFingerId = fingerId;
            mDragStartIndex = mIndex;
            _updateFinger(true);
        }
        return false; // the finger stays free for the widgets on the pages
    }

    bool Widget_ScrollableSet::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        if (!mEnabled || mFinger)
            return false;
        mFingerId = fingerId;
        mDragStartIndex = mIndex;
        mFinger = finger;
        _updateFinger(true);
        return true;
    }

    bool Widget_ScrollableSet::releaseFingerMoved(int, FingerInfo* finger)
    {
        mFinger = finger;
        _updateFinger(false);
        return false;
    }

    bool Widget_ScrollableSet::releaseFingerStayed(int, FingerInfo* finger)
    {
        mFinger = finger;
        _updateFinger(false);
        return false;
    }

    // The zero time arms the flick test in _settle(); mVelocity is left as the last update
    // measured it.
    void Widget_ScrollableSet::_release()
    {
        mFingerId = -1;
        mTimeSinceRelease = 0.0f;
        mFinger = nullptr;
    }

    void Widget_ScrollableSet::releaseFingerUp(int, FingerInfo*)
    {
        _release();
    }

    bool Widget_ScrollableSet::releaseFingerLeft(int, FingerInfo*)
    {
        _release();
        return true;
    }

    void Widget_ScrollableSet::notifyFingerLost(int, FingerInfo*)
    {
        _release();
    }

    void Widget_ScrollableSet::notifyFingerEnded(int fingerId)
    {
        if (mFingerId == fingerId && !mFinger)
            mFingerId = -1;
    }

    void Widget_ScrollableSet::notifyWidgetDestroyed(Widget* widget)
    {
        if (mSlider && widget == mSlider)
            mSlider = nullptr;
        for (std::size_t i = 0; i < mPages.size(); ++i)
            if (widget == mPages[i])
            {
                // Both lists share one index, so a page and its home position must go together.
                mPages.erase(mPages.begin() + static_cast<std::ptrdiff_t>(i));
                mPageHomeX.erase(mPageHomeX.begin() + static_cast<std::ptrdiff_t>(i));
                --mPageCount;
                mIndex = _clampIndex(mIndex);
                return;
            }
    }

    bool Widget_ScrollableSet::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
