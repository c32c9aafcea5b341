/*
 * Turns one or two fingers on an area into down, tap, drag, drag end and pinch events. The finger
 * handlers note at most one pending event in mEvent, a later one replacing an earlier one, and
 * update hands it out once and clears it. A pinch is not noted but derived in update whenever two
 * fingers are held and no event is pending.
 */
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>

#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    Widget_Canvas::Widget_Canvas(int id, Vector2 position, Vector2 size)
        : TwoFingerWidget(id, WT_CANVAS, position, size),
          mPressTime(0.0f),
          mStartPosition(0.0f, 0.0f),
          mEvent(CE_NONE),
          mAcceptsEntered(true),
          mTapDuration(0.25f),
          mTapThreshold(10.0f)
    {
    }

    void Widget_Canvas::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        if (const Property* value = properties.getValueForKey("TapDuration"))
            mTapDuration = value->asFloat();
        if (const Property* value = properties.getValueForKey("TapThreshold"))
            mTapThreshold = value->asFloat();
        if (const Property* value = properties.getValueForKey("AcceptsEntered"))
            mAcceptsEntered = value->asInt() == 1;
    }

    bool Widget_Canvas::update(float dt, WidgetActionRet& ret)
    {
        // A long press is no tap; a finger that slid on (-1) never taps by time.
        if (mFinger && mPressTime >= 0.0f)
            mPressTime += dt;
        const int event = mEvent;
        // Cleared before reporting, so each noted event goes out in a single update.
        mEvent = CE_NONE;
        switch (event)
        {
        case CE_DOWN:
        case CE_TAP:
        case CE_DRAG_END:
            ret.valInt = event;
            ret.valInt2 = mFingerId;
            ret.valFloat = mStartPosition.x;
            ret.valFloat2 = mStartPosition.y;
            return true;
        case CE_DRAG:
        {
            // The finger may have gone since the drag was noted; then it moved no further.
            const Vector2 moved = mFinger ? mFinger->position - mFinger->prevPosition : Vector2::Zero;
            ret.valInt = CE_DRAG;
            ret.valInt2 = mFingerId;
            ret.valFloat = moved.x;
            ret.valFloat2 = moved.y;
            return true;
        }
        default:
            break;
        }
        if (!mFinger || !mSecondFinger)
            return false;
        // Reported on every update with two fingers down, even when the spread did not change and
        // the value is 0.
        ret.valInt = CE_PINCH;
        ret.valInt2 = mFingerId;
        ret.valFloat = _spreadChange();
        return true;
    }

    bool Widget_Canvas::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        if (!_takeFinger(fingerId, finger))
            return false;
        mPressTime = 0.0f;
        mStartPosition = finger->position;
        mEvent = CE_DOWN;
        return true;
    }

    bool Widget_Canvas::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        if (!mAcceptsEntered || !_takeFinger(fingerId, finger))
            return false;
        mPressTime = -1.0f;
        return true;
    }

    void Widget_Canvas::_noteHeld(const FingerInfo* finger)
    {
        // A resting finger also counts as a drag, with zero movement. With two fingers nothing is
        // noted, which leaves update free to report the pinch.
        if (mFinger && !mSecondFinger && finger == mFinger)
            mEvent = CE_DRAG;
    }

    bool Widget_Canvas::releaseFingerMoved(int, FingerInfo* finger)
    {
        _noteHeld(finger);
        return false;
    }

    bool Widget_Canvas::releaseFingerStayed(int, FingerInfo* finger)
    {
        _noteHeld(finger);
        return false;
    }

    bool Widget_Canvas::_release(FingerInfo* finger)
    {
        if (!_holds(finger))
            return false;
        if (finger == mSecondFinger)
        {
            // Lifting the second finger ends the pinch without an event; the first one carries on
            // as a drag.
            _dropSecondFinger();
            return true;
        }
        // With the defaults, a press of 0.1 seconds that moved 4 units is a tap; one that moved 15
        // units ends as a drag.
        const bool tap = mPressTime < mTapDuration &&
                         Vector2::distance(mStartPosition, finger->position) < mTapThreshold;
        if (tap || !mSecondFinger)
        {
            mEvent = tap ? CE_TAP : CE_DRAG_END;
            // Reused to carry the release position to update, which reports it with the tap or
            // drag end.
            mStartPosition = finger->position;
        }
        else
            mEvent = CE_NONE;
        if (mSecondFinger)
            _promoteSecondFinger();
        else
            mFinger = nullptr;
        return true;
    }

    void Widget_Canvas::releaseFingerUp(int, FingerInfo* finger)
    {
        _release(finger);
    }

    bool Widget_Canvas::releaseFingerLeft(int, FingerInfo* finger)
    {
        return _release(finger);
    }

    void Widget_Canvas::notifyFingerLost(int, FingerInfo* finger)
    {
        _release(finger);
    }

    bool Widget_Canvas::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
