/*
 * Keeps track of the fingers on an area by id and leaves their meaning to the caller. A finger is
 * caught when it goes down, or slides in if allowed, ages with each move or stay, and moves to the
 * lost list when it goes. The caller sees both counts through update, asks for a lost finger's
 * last position, and calls lostFingerHandled to take the id off the list.
 */
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>

#include <algorithm>

#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    Widget_FingerCatcher::Widget_FingerCatcher(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_FINGER_CATCHER, position, size, WO_PORTRAIT, 1), mAcceptsEntered(false)
    {
    }

    Widget_FingerCatcher::~Widget_FingerCatcher() = default;

    void Widget_FingerCatcher::reset()
    {
        // Lost ids and recorded positions stay, so losses not yet handled can still be collected.
        mCaughtFingers.clear();
    }

    bool Widget_FingerCatcher::update(float, WidgetActionRet& ret)
    {
        ret.valInt = static_cast<int64_t>(mCaughtFingers.size());
        ret.valInt2 = static_cast<int64_t>(mLostFingers.size());
        return true;
    }

    void Widget_FingerCatcher::setProperties(const PropertyList& properties)
    {
        Widget::setProperties(properties);
        if (const Property* value = properties.getValueForKey("AcceptsEntered"))
            mAcceptsEntered = value->asBool();
    }

    bool Widget_FingerCatcher::_catch(int fingerId, FingerInfo* finger)
    {
        // Catching an id that is already held starts it again at age 0 with the new pointer.
        mCaughtFingers[fingerId] = CaughtFingerInfo{0, finger};
        mFingerPositions[fingerId] = finger->position;
        return true;
    }

    void Widget_FingerCatcher::_keep(int fingerId, FingerInfo* finger)
    {
        mFingerPositions[fingerId] = finger->position;
        const auto caught = mCaughtFingers.find(fingerId);
        if (caught != mCaughtFingers.end())
            ++caught->second.age;
    }

    void Widget_FingerCatcher::_lose(int fingerId, FingerInfo* finger)
    {
        // The id is listed only if it was really held, so a finger reported as left and then as up
        // is counted lost once.
        if (mCaughtFingers.erase(fingerId) != 0)
            mLostFingers.push_back(fingerId);
        // Kept after the loss, since the FingerInfo pointer is no longer stored and
        // getLostFingerPosition answers from here.
        mFingerPositions[fingerId] = finger->position;
    }

    bool Widget_FingerCatcher::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        return _catch(fingerId, finger);
    }

    bool Widget_FingerCatcher::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        return mAcceptsEntered && _catch(fingerId, finger);
    }

    bool Widget_FingerCatcher::releaseFingerMoved(int fingerId, FingerInfo* finger)
    {
        _keep(fingerId, finger);
        return false;
    }

    bool Widget_FingerCatcher::releaseFingerStayed(int fingerId, FingerInfo* finger)
    {
        _keep(fingerId, finger);
        return false;
    }

    void Widget_FingerCatcher::releaseFingerUp(int fingerId, FingerInfo* finger)
    {
        _lose(fingerId, finger);
    }

    bool Widget_FingerCatcher::releaseFingerLeft(int fingerId, FingerInfo* finger)
    {
        _lose(fingerId, finger);
        return true;
    }

    void Widget_FingerCatcher::notifyFingerLost(int fingerId, FingerInfo* finger)
    {
        _lose(fingerId, finger);
    }

    bool Widget_FingerCatcher::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }

    Vector2 Widget_FingerCatcher::getLostFingerPosition(int id) const
    {
        const auto found = mFingerPositions.find(id);
        // An id without a record gives the zero vector, which cannot be told from a real position
        // at the origin.
        return found == mFingerPositions.end() ? Vector2::Zero : found->second;
    }

    void Widget_FingerCatcher::lostFingerHandled(int id)
    {
        // Removes one entry per call; an id lost twice before handling must be handled twice.
        const auto found = std::find(mLostFingers.begin(), mLostFingers.end(), id);
        if (found != mLostFingers.end())
            mLostFingers.erase(found);
    }
}
