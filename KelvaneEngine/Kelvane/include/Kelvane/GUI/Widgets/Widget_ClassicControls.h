#pragma once

#include <Kelvane/GUI/Widgets/TwoFingerWidget.h>

namespace Kelvane
{
    /// An invisible on-screen control that reports every update on which side of its centre its primary finger
    /// is (valFloat -1 or +1 along the horizontal axis of its orientation, 0 without a finger) and how much two
    /// fingers have spread since the last routing pass (valFloat2, points). It never takes part in customise
    /// mode and keeps its fingers also outside its box.
    class Widget_ClassicControls : public TwoFingerWidget
    {
    public:
        Widget_ClassicControls(int id, Vector2 position, Vector2 size);

        /// Always reports; true.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

    private:
        /// `finger` goes: the primary one is replaced by the second.
        void _release(const FingerInfo* finger);
    };
}
