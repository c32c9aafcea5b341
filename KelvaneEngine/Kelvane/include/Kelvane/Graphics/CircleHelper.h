#pragma once

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// Draws a filled circle segment (a pie slice up to the whole disc) at once in immediate GL, outside any
    /// sprite batch, placed with the model-view matrix. Angles in degrees. Main thread only (shared statics).
    class CircleHelper
    {
    public:
        static constexpr int SEGMENTS = 32;
        /// Degrees per segment.
        static const float mSegStep;
        /// SEGMENTS triangles of three unit-disc vertices each.
        static Vector2 mVerts[SEGMENTS * 3];
        static Color mVertColors[SEGMENTS * 3];

        /// The segment from 0 to `sweepDegrees` (clamped to 0..360) of a disc of `radius` on `centre`, rotated by
        /// `angleDegrees`; starts at (0, radius) and runs counter-clockwise in a y-up frame; mirrored in y
        /// unless `keepY`.
        static void drawFilledCircleSegment(const Vector2& centre, float angleDegrees, float radius,
                                            float sweepDegrees, bool keepY, const Color& colour);
        /// Rebuilds the whole-disc triangles and gives every vertex `colour`.
        static void _resetVerts(const Color& colour);
    };
}
