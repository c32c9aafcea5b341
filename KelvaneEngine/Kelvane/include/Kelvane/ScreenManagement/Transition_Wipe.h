#pragma once

#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    /// Transition id 0: a screen-sized quad that slides in from one side to cover the screen and out to another,
    /// eased in and out, on the common timeline. Without direction keys it enters from below and leaves upward.
    class Transition_Wipe : public Transition
    {
    public:
        /// Timing reset; the quad starts 1.5 screens below the centre line and ends 1.5 above it.
        void setup(float duration) override;
        /// The base keys, then "wipeDirection", "wipeDirectionIn", "wipeDirectionOut" (0 from the right, 1 from
        /// the left, 2 from below, 3 from above), "wipeIn" and "wipeOut".
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// The quad in mWipeColor, then the caption; blending is left as it is.
        void draw() override;

        Vector2 mStart;   ///< quad centre before covering
        Vector2 mMiddle;  ///< at full cover
        Vector2 mEnd;     ///< after uncovering
        Vector2 mCurrent; ///< of the current frame
        float mAngle = 0.0f;
        Vector2 mQuadSize;
        Color mWipeColor = Color(0, 0, 0, 255);

    protected:
        void _showCovering(float t) override;
        void _showFullCover() override;
        void _showUncovering(float u) override;
        void _showDone() override;
    };
}
