/*
 * Holds up to two finger pointers for the widgets derived from it. The first slot fills before the
 * second, a third finger is turned away, and a derived class must promote or drop the second
 * finger as fingers go. The pointers decide what is held; the ids only travel along.
 */
#include <Kelvane/GUI/Widgets/TwoFingerWidget.h>

namespace Kelvane
{
    TwoFingerWidget::TwoFingerWidget(int id, unsigned int type, Vector2 position, Vector2 size)
        : Widget(id, type, position, size, WO_PORTRAIT, 1),
          mFinger(nullptr),
          mFingerId(0),
          mSecondFinger(nullptr),
          mSecondFingerId(0)
    {
    }

    void TwoFingerWidget::reset()
    {
        mFinger = mSecondFinger = nullptr;
    }

    bool TwoFingerWidget::_takeFinger(int fingerId, FingerInfo* finger)
    {
        if (!mFinger)
        {
            mFinger = finger;
            mFingerId = fingerId;
            return true;
        }
        if (!mSecondFinger)
        {
            mSecondFinger = finger;
            mSecondFingerId = fingerId;
            return true;
        }
        return false;
    }

    void TwoFingerWidget::_promoteSecondFinger()
    {
        // The copy comes before the drop, which clears the source. With no second finger this
        // empties the first slot as well.
        mFinger = mSecondFinger;
        mFingerId = mSecondFingerId;
        _dropSecondFinger();
    }

    void TwoFingerWidget::_dropSecondFinger()
    {
        mSecondFinger = nullptr;
        mSecondFingerId = 0;
    }

    bool TwoFingerWidget::_holds(const FingerInfo* finger) const
    {
        return finger && (finger == mFinger || finger == mSecondFinger);
    }

    float TwoFingerWidget::_spreadChange() const
    {
        if (!mFinger || !mSecondFinger)
            return 0.0f;
        // Fingers 100 apart before and 120 apart now give 20; closing fingers give a negative
        // value.
        return Vector2::distance(mFinger->position, mSecondFinger->position) -
               Vector2::distance(mFinger->prevPosition, mSecondFinger->prevPosition);
    }
}
