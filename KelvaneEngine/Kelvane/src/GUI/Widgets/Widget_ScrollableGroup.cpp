/*
 * Scrolls a group inside a smaller viewport by moving the group itself, with drag, coasting and
 * spring-back at the ends. The finger callbacks turn a drag into steps that _updateFinger() adds
 * to mOffset, and update() places the group at its home position plus mOffset. While a finger is
 * held, update() only measures its velocity; after release it coasts on that velocity and pulls
 * the offset back inside the limits set by setGroup().
 */
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>

#include "GUI/Widgets/ScrollSettling.h"

namespace Kelvane
{
    namespace
    {
        // The drag threshold as a fraction of the screen width: 20 points on a 768-point screen.
        const float DRAG_THRESHOLD_OF_WIDTH = 0.026041666f;

        // The square root approximated by halving the exponent in the float's bits; thresholds measured with it
        // were tuned against exactly this approximation.
        float quickSqrt(float q)
        {
            // Exact for powers of four and slightly high between them: 256 gives 16, but 400 gives
            // 20.5 instead of 20.
            int32_t bits = 0;
            std::memcpy(&bits, &q, sizeof bits);
            const int32_t one = 0x3F800000;
            bits = ((bits - one) >> 1) + one;
            float root = 0.0f;
            std::memcpy(&root, &bits, sizeof root);
            return root;
        }

        // Past a limit a step moves half as far, and not at all once it would go `overdrag` past.
        float dragAxis(float offset, float delta, float low, float high, float overdrag)
        {
            // With a limit of 100 and an overdrag of 200, a step of 20 from 90 would reach 110, so
            // the whole step is halved and ends at 100. From 290 it would reach 310, and the
            // offset stays put.
            const float next = offset + delta;
            if (next > high)
                return next > high + overdrag ? offset : offset + delta * 0.5f;
            if (next < low)
                return next >= low - overdrag ? offset + delta * 0.5f : offset;
            return next;
        }

        // Outside its limits the offset halves the gap each update, landing once it is under 4 points.
        float springAxis(float offset, float low, float high)
        {
            if (offset <= high && offset >= low)
                return offset;
            return ScrollSettling::approach(offset, offset > high ? high : low, 0.5f, 3);
        }
    }

    Widget_ScrollableGroup::Widget_ScrollableGroup(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_SCROLLABLE_GROUP, position, size, WO_PORTRAIT, 1),
          mGroup(nullptr),
          mDecay(0.9f),
          mDirectionMask(1.0f, 1.0f),
          mOverdrag(200),
          mDragThreshold(DRAG_THRESHOLD_OF_WIDTH * ScreenCoord::sScreenSize.x),
          mFingerId(-1),
          mFinger(nullptr)
    {
        mHomePosition = position;
    }

    Widget_ScrollableGroup::~Widget_ScrollableGroup() = default;

    void Widget_ScrollableGroup::draw(SpriteBatch*)
    {
    }

    // Offset zero is the centred group, so half the spare size lies each way: 500 in a viewport of
    // 300 may move by 100. The sizes are read only here, so call it again when either changes.
    void Widget_ScrollableGroup::setGroup(Widget_Group* group)
    {
        mGroup = group;
        mGroupSize = group ? group->getSize() : Vector2::Zero;
        const Vector2 spare = mGroupSize - getSize();
        // An axis on which the group is smaller than the viewport does not scroll.
        mMaxOffset = Vector2(spare.x > 0.0f ? spare.x * 0.5f : 0.0f, spare.y > 0.0f ? spare.y * 0.5f : 0.0f);
        mMinOffset = -mMaxOffset;
    }

    void Widget_ScrollableGroup::setDirectionMask(Vector2 mask)
    {
        mDirectionMask = mask;
    }

    Vector2 Widget_ScrollableGroup::_clamp(Vector2 value) const
    {
        const auto axis = [](float v, float low, float high) { return v <= low ? low : std::min(v, high); };
        return Vector2(axis(value.x, mMinOffset.x, mMaxOffset.x), axis(value.y, mMinOffset.y, mMaxOffset.y));
    }

    // The difference of the two world positions does not depend on the current scroll. A child at
    // +80 from the group's position needs an offset of -80, cut to the limits near an edge.
    void Widget_ScrollableGroup::snapTo(int widgetId)
    {
        Widget* child = mGroup ? mGroup->getWidget(widgetId) : nullptr;
        if (!child)
        {
            Logger::printf("Kelvane", Logger::WARN, "Widget_ScrollableGroup::snapTo: no widget %d in the group\n",
                           widgetId);
            return;
        }
        mOffset = _clamp(mGroup->getWorldPosition2D() - child->getWorldPosition2D()) * mDirectionMask;
    }

    // Takes -1 to 1 per axis with zero as the centre: with 200 to spare, 0.5 gives -50.
    void Widget_ScrollableGroup::snapTo(Vector2 relative)
    {
        mOffset = _clamp(-relative * (mGroupSize - getSize()) * 0.5f) * mDirectionMask;
    }

    // A reset clears the step, so a new touch stops the coasting without moving the offset.
    // Otherwise the step stays in mFingerDelta, from which update() works out the velocity.
    void Widget_ScrollableGroup::_updateFinger(bool reset)
    {
        if (reset)
        {
            mVelocity = Vector2::Zero;
            mFingerDelta = Vector2::Zero;
        }
        else if (mFinger)
            mFingerDelta = mFinger->position - mFinger->prevPosition;
        mFingerDelta *= mDirectionMask;
        const float overdrag = static_cast<float>(mOverdrag);
        const Vector2 next(dragAxis(mOffset.x, mFingerDelta.x, mMinOffset.x, mMaxOffset.x, overdrag),
                           dragAxis(mOffset.y, mFingerDelta.y, mMinOffset.y, mMaxOffset.y, overdrag));
        mOffset = next * mDirectionMask;
    }

    // The group is placed first, so a change made below shows one update later. Decay applies per
    // call, not per second: 600 points a second drops to 540, which moves 10.8 points at a dt of
    // 0.02.
    bool Widget_ScrollableGroup::update(float dt, WidgetActionRet&)
    {
        if (!mGroup)
            return false;
        mGroup->setLocalPosition2D(mHomePosition + mOffset);
        if (mFinger)
        {
            mVelocity = mFingerDelta / dt;
            return false;
        }
        mVelocity *= mDecay;
        mOffset += mVelocity * dt;
        mOffset = Vector2(springAxis(mOffset.x, mMinOffset.x, mMaxOffset.x),
                          springAxis(mOffset.y, mMinOffset.y, mMaxOffset.y));
        return false;
    }

    // Only the id and the start point are noted; mFinger stays null until acceptNewFingerEntered()
    // finds the drag long enough.
    bool Widget_ScrollableGroup::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        if (mEnabled && mFingerId == -1)
        {
            mFingerId = fingerId;
            mDragStart = finger->position;
            _updateFinger(true);
        }
        return false; // the finger stays free for the widgets in the group
    }

    bool Widget_ScrollableGroup::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        if (!mEnabled || mFinger)
            return false;
        const Vector2 moved = finger->position - mDragStart;
        // Shorter movements are left to the widgets in the group, so a slightly unsteady tap does
        // not scroll.
        if (quickSqrt(moved.x * moved.x + moved.y * moved.y) < mDragThreshold)
            return false;
        mFingerId = fingerId;
        mFinger = finger;
        _updateFinger(true);
        return true;
    }

    bool Widget_ScrollableGroup::releaseFingerMoved(int, FingerInfo* finger)
    {
        mFinger = finger;
        _updateFinger(false);
        return false;
    }

    bool Widget_ScrollableGroup::releaseFingerStayed(int, FingerInfo* finger)
    {
        mFinger = finger;
        _updateFinger(false);
        return false;
    }

    void Widget_ScrollableGroup::_forgetFinger()
    {
        mFingerId = -1;
        mFinger = nullptr;
    }

    void Widget_ScrollableGroup::releaseFingerUp(int, FingerInfo*)
    {
        _forgetFinger();
    }

    bool Widget_ScrollableGroup::releaseFingerLeft(int, FingerInfo*)
    {
        _forgetFinger();
        return true;
    }

    void Widget_ScrollableGroup::notifyFingerLost(int, FingerInfo*)
    {
        _forgetFinger();
    }

    // Frees the id of a finger that was noted but never dragged; otherwise acceptNewFingerDown()
    // would turn the next touch away.
    void Widget_ScrollableGroup::notifyFingerEnded(int fingerId)
    {
        if (mFingerId == fingerId && !mFinger)
            mFingerId = -1;
    }

    void Widget_ScrollableGroup::notifyWidgetDestroyed(Widget* widget)
    {
        if (widget == mGroup)
            mGroup = nullptr;
    }

    bool Widget_ScrollableGroup::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
