#pragma once

#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    /// Transition id 1: a full-screen quad blended from transparent to opaque black and back, on the common
    /// timeline. The caption fades with it.
    class Transition_Fade : public Transition
    {
    public:
        /// Timing reset, the quad over the whole screen, no caption.
        void setup(float duration) override;
        /// The base keys, then "fadeIn" and "fadeOut". The cover is always black ("color" is not read).
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// One quad in mCurrentColor (blending one, one-minus-source-alpha), then the caption.
        void draw() override;

        float mAngle = 0.0f;
        Vector2 mQuadSize;
        Vector2 mQuadCentre;
        Color mCurrentColor = Color(0, 0, 0, 0); ///< the quad colour of the current frame
        Color mFromColor = Color(0, 0, 0, 0);    ///< at no cover
        Color mToColor = Color(0, 0, 0, 255);    ///< at full cover

    protected:
        void _showCovering(float t) override;
        void _showFullCover() override;
        void _showUncovering(float u) override;
        void _showDone() override;
    };
}
