#pragma once

#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    /// The base of the widgets turned by one held finger (wheels and knobs): it holds one finger at a time,
    /// steps the kind with every routing pass of that finger (also the pass in which it leaves the box, which
    /// lets it go) and drops it when it is lifted or lost. The finger record belongs to the manager.
    class FingerWheel : public Widget
    {
    public:
        FingerWheel(int id, unsigned int type, Vector2 position, Vector2 size);

        /// Drops the finger.
        void reset() override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        /// Steps the held finger and keeps it.
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        /// Steps the held finger and lets it go; true for every finger.
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;

        FingerInfo* mFinger; ///< the holding finger, null when free

    protected:
        /// One routing pass of the held finger.
        virtual void _updateFinger() = 0;
        /// Whether a free wheel takes `finger`; every finger in the base.
        virtual bool _acceptsFinger(const FingerInfo& finger) const;
        /// The wheel has just taken a finger that went down on it (`wentDown`) or slid onto it.
        virtual void _fingerTaken(bool wentDown);
        /// The held finger's last movement along the widget's own y axis turned by the drawing angle, points.
        float _stepAlongAxis() const;
        /// `velocity` moved 80 % of the way toward the finger's speed `delta` / `dt` (unchanged for no time).
        static float _followFinger(float velocity, float delta, float dt);

    private:
        bool _take(FingerInfo* finger, bool wentDown);
    };
}
