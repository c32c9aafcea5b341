#pragma once

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// Draws one quad at once in immediate GL, outside any sprite batch, placed with the model-view matrix.
    /// Angles in degrees. Main thread only: the arrays are shared statics rewritten by every call.
    class QuadHelper
    {
    public:
        /// Unit quad corners in strip order: (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5).
        static const Vector2 mVerts[4];
        /// Texture coordinates of the last textured draw, in corner order.
        static Vector2 mCustomTexCoords[4];
        /// Corner colours of the last draw.
        static Color mColors[4];

        /// A textured quad of `size` centred on `centre`, rotated by `angleDegrees`; the corner at -y takes the
        /// UV rectangle's far v edge (upright in a y-up projection). The two unsigned values and the flag are unused.
        static void drawQuad(unsigned texture, const Vector2& centre, float angleDegrees, const Vector2& size,
                             const Rect& uvRect, unsigned, unsigned, const Color& colour, bool);
        /// The same.
        static void drawQuad(unsigned texture, const Vector2& centre, float angleDegrees, const Vector2& size,
                             const Rect& uvRect, const Color& colour);
        /// An untextured quad.
        static void drawQuadColored(const Vector2& centre, float angleDegrees, const Vector2& size,
                                    const Color& colour);

    private:
        static void _setColours(const Color& colour);
        static void _drawPlaced(const Vector2& centre, float angleDegrees, const Vector2& size);
    };
}
