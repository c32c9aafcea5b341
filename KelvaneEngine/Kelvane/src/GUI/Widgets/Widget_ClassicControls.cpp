/*
 * Reports which side of the widget's centre the first finger is on, as 1 or -1, and how much the
 * distance to a second finger changed. Nothing is noted between updates: the finger handlers just
 * fill and empty the two slots, and update reads the current positions. It returns true even
 * without a finger, with both values 0, so the receiver also learns of the release.
 */
#include <Kelvane/GUI/Widgets/Widget_ClassicControls.h>

namespace Kelvane
{
    Widget_ClassicControls::Widget_ClassicControls(int id, Vector2 position, Vector2 size)
        : TwoFingerWidget(id, WT_CLASSIC_CONTROLS, position, size)
    {
        mAllowCustomize = false;
    }

    bool Widget_ClassicControls::update(float, WidgetActionRet& ret)
    {
        ret.valFloat = 0.0f;
        ret.valFloat2 = 0.0f;
        if (!mFinger)
            return true;
        const Vector2 d = mFinger->position - getWorldPosition2D();
        const bool landscape = mOrientation == WO_LANDSCAPE_DOWN || mOrientation == WO_LANDSCAPE_UP;
        // Landscape orientations compare along y, the others along x. A finger exactly on the
        // centre line counts as -1.
        float side = (landscape ? d.y : d.x) > 0.0f ? 1.0f : -1.0f;
        // These two orientations are mirrored: in WO_PORTRAIT_DOWN a finger 30 units along
        // positive x gives 1, turned into -1.
        if (mOrientation == WO_PORTRAIT_DOWN || mOrientation == WO_LANDSCAPE_DOWN)
            side = -side;
        ret.valFloat = side;
        ret.valFloat2 = _spreadChange();
        return true;
    }

    bool Widget_ClassicControls::acceptNewFingerDown(int fingerId, FingerInfo* finger)
    {
        return _takeFinger(fingerId, finger);
    }

    bool Widget_ClassicControls::acceptNewFingerEntered(int fingerId, FingerInfo* finger)
    {
        return _takeFinger(fingerId, finger);
    }

    bool Widget_ClassicControls::releaseFingerMoved(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_ClassicControls::releaseFingerStayed(int, FingerInfo*)
    {
        return false;
    }

    void Widget_ClassicControls::_release(const FingerInfo* finger)
    {
        // The remaining finger moves up to the first slot, so the side value now follows it.
        if (finger == mFinger)
            _promoteSecondFinger();
        else if (finger == mSecondFinger)
            _dropSecondFinger();
    }

    void Widget_ClassicControls::releaseFingerUp(int, FingerInfo* finger)
    {
        _release(finger);
    }

    bool Widget_ClassicControls::releaseFingerLeft(int, FingerInfo* finger)
    {
        _release(finger);
        return true;
    }

    void Widget_ClassicControls::notifyFingerLost(int, FingerInfo* finger)
    {
        _release(finger);
    }

    bool Widget_ClassicControls::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
