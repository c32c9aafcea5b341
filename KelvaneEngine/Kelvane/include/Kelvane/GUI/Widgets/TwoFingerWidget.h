#pragma once

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// The base of the invisible gesture areas: up to two fingers, a primary one and a second one, and the
    /// spread between them. When the primary finger goes, the second one takes its place. The finger records
    /// belong to the manager, which tells the widget before they go.
    class TwoFingerWidget : public Widget
    {
    public:
        TwoFingerWidget(int id, unsigned int type, Vector2 position, Vector2 size);

        /// Forgets both fingers; their ids stay.
        void reset() override;

        /// The primary finger and its id; null and 0 when none.
        FingerInfo* mFinger;
        int mFingerId;
        /// The second finger and its id; null and 0 when none.
        FingerInfo* mSecondFinger;
        int mSecondFingerId;

    protected:
        /// Puts `finger` in the first free place; false when both are taken.
        bool _takeFinger(int fingerId, FingerInfo* finger);
        /// The second finger becomes the primary one and its place is emptied.
        void _promoteSecondFinger();
        /// The second place is emptied.
        void _dropSecondFinger();
        /// Whether `finger` is one of the two.
        bool _holds(const FingerInfo* finger) const;
        /// Distance between the two fingers now minus the distance at their previous positions, points; 0
        /// without two fingers.
        float _spreadChange() const;
    };
}
