#pragma once

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// A vertex with two sets of texture coordinates, for geometry kept in GL buffers and drawn with two texture
    /// units: 28 bytes, read by GL with a stride of 28 (position at byte 0, unit 0's coordinates at 8, unit 1's
    /// at 16, colour at 24).
    struct PositionTwoTextureColorVert
    {
        float x; ///< position in world units
        float y;
        float u0; ///< texture coordinates of unit 0
        float v0;
        float u1; ///< texture coordinates of unit 1
        float v1;
        Color color; ///< RGBA8 vertex colour
    };

    static_assert(sizeof(PositionTwoTextureColorVert) == 28, "the two-texture vertex must be 28 bytes");
}
