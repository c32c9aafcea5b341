/*
 * Turns a finger that goes down and lifts on the widget into a single tap. mFingerId holds the one
 * finger being followed, or -1 for none; a lift sets mTapped, which _takeTap() hands out once.
 */
#include <Kelvane/GUI/Widgets/TappableWidget.h>

namespace Kelvane
{
    TappableWidget::TappableWidget(int id, unsigned int type, Vector2 position, Vector2 size)
        : Widget(id, type, position, size, WO_PORTRAIT, 1), mFingerId(-1), mTapped(false)
    {
    }

    void TappableWidget::reset()
    {
        mFingerId = -1;
    }

    bool TappableWidget::acceptNewFingerDown(int fingerId, FingerInfo*)
    {
        if (mFingerId != -1)
            return false;
        mFingerId = fingerId;
        return true;
    }

    // False keeps the finger; one that is not being followed is given back.
    bool TappableWidget::releaseFingerMoved(int fingerId, FingerInfo*)
    {
        return fingerId != mFingerId;
    }

    bool TappableWidget::releaseFingerStayed(int fingerId, FingerInfo*)
    {
        return fingerId != mFingerId;
    }

    void TappableWidget::releaseFingerUp(int fingerId, FingerInfo*)
    {
        if (fingerId != mFingerId)
            return;
        mTapped = true;
        mFingerId = -1;
    }

    bool TappableWidget::releaseFingerLeft(int fingerId, FingerInfo*)
    {
        if (fingerId != mFingerId)
            return false;
        // Forgetting the finger here means that lifting it outside makes no tap.
        mFingerId = -1;
        return true;
    }

    void TappableWidget::notifyFingerLost(int fingerId, FingerInfo*)
    {
        notifyFingerEnded(fingerId);
    }

    void TappableWidget::notifyFingerEnded(int fingerId)
    {
        if (fingerId == mFingerId)
            mFingerId = -1;
    }

    // Reading clears the flag, so one tap is reported once; taps not yet collected merge into one.
    bool TappableWidget::_takeTap()
    {
        const bool tapped = mTapped;
        mTapped = false;
        return tapped;
    }
}
