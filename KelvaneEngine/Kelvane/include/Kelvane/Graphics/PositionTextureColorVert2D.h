#pragma once

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// A vertex of a prebuilt GL buffer drawn with one texture: position and texture coordinates as floats, then
    /// an RGBA8 colour; read by GL with a stride of 20.
    struct PositionTextureColorVert2D
    {
        float x;
        float y;
        float u;
        float v;
        Color color;
    };

    static_assert(sizeof(PositionTextureColorVert2D) == 20, "the 2-D buffer vertex must be 20 bytes");

    /// A vertex of a prebuilt GL buffer drawn with two texture units: position, coordinates for unit 0, for
    /// unit 1, then an RGBA8 colour; read by GL with a stride of 28.
    struct PositionTwoTextureColorVert
    {
        float x;
        float y;
        float u0;
        float v0;
        float u1;
        float v1;
        Color color;
    };

    static_assert(sizeof(PositionTwoTextureColorVert) == 28, "the two-texture buffer vertex must be 28 bytes");
}
