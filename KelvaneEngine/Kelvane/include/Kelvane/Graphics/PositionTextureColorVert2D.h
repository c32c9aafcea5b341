#pragma once

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// A vertex for geometry kept in GL buffers and drawn with one texture unit: 20 bytes, read by GL with a
    /// stride of 20 (position at byte 0, texture coordinates at 8, colour at 16).
    struct PositionTextureColorVert2D
    {
        float x; ///< position in the units of the projection in use
        float y;
        float u; ///< texture coordinates
        float v;
        Color color; ///< RGBA8 vertex colour
    };

    static_assert(sizeof(PositionTextureColorVert2D) == 20, "the 2-D buffer vertex must be 20 bytes");
}
