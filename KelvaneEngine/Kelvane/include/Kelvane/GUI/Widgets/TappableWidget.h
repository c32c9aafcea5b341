#pragma once

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// The base of the displays that report a tap: one finger at a time, kept while it moves (also outside the
    /// box), a tap when it is lifted on the widget, nothing when it leaves. Other fingers are let go.
    class TappableWidget : public Widget
    {
    public:
        TappableWidget(int id, unsigned int type, Vector2 position, Vector2 size);

        /// Forgets the finger.
        void reset() override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        void notifyFingerEnded(int fingerId) override;

        int mFingerId; ///< the finger on the widget, -1 when none
        bool mTapped;  ///< a tap waits to be reported

    protected:
        /// Whether a tap waits; it is forgotten.
        bool _takeTap();
    };
}
