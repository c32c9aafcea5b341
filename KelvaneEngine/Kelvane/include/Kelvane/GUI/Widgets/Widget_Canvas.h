#pragma once

#include <Kelvane/GUI/Widgets/TwoFingerWidget.h>

namespace Kelvane
{
    /// An invisible touch area that turns one finger into down, drag, tap and drag-end events and two fingers
    /// into a pinch, one event per update (valInt the event, valInt2 the primary finger's id):
    /// 1 down (valFloat, valFloat2 the start position), 2 drag (the primary finger's last movement), 3 tap and
    /// 4 drag end (the release position), 5 pinch (valFloat the change of spread, points). It holds on to its
    /// fingers also outside its box.
    class Widget_Canvas : public TwoFingerWidget
    {
    public:
        enum Event : int
        {
            CE_NONE = 0,
            CE_DOWN = 1,
            CE_DRAG = 2,
            CE_TAP = 3,
            CE_DRAG_END = 4,
            CE_PINCH = 5
        };

        Widget_Canvas(int id, Vector2 position, Vector2 size);

        /// Reports the waiting event, else a pinch while two fingers are held; true when it wrote one. Counts
        /// the primary finger's press time.
        bool update(float dt, WidgetActionRet& ret) override;
        /// The common keys, then "TapDuration" (seconds), "TapThreshold" (points), "AcceptsEntered" (1 or not).
        void setProperties(const PropertyList& properties) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        float mPressTime;        ///< seconds the primary finger has been down; -1 for one that slid on
        Vector2 mStartPosition;  ///< where the last finger went down; after a release, where it was lifted
        int mEvent;              ///< the Event waiting for the next update
        bool mAcceptsEntered;    ///< takes fingers that slide onto it
        float mTapDuration;      ///< a press at least this long (seconds) is no tap
        float mTapThreshold;     ///< a finger that travelled at least this far (points) is no tap

    private:
        /// A drag while the primary finger is the only one.
        void _noteHeld(const FingerInfo* finger);
        /// One of the two fingers went; true when it was one of them.
        bool _release(FingerInfo* finger);
    };
}
