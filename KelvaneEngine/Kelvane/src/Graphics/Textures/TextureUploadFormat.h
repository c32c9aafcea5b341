/*
 * Translates the engine's in-memory pixel layout into the format and type pair that OpenGL ES
 * takes for pixel data.
 */
#pragma once

#include <GLES/gl.h>

#include <Kelvane/Graphics/Textures/TextureSettings.h>

namespace Kelvane
{
    /// The GL format and type that store pixels of `colorspace` (anything unknown is R8G8B8A8).
    inline void uploadFormatFor(TextureInMemoryColorspace colorspace, unsigned& format, unsigned& type)
    {
        // Format and type must change together: GL takes the packed 5_6_5 type with GL_RGB, and
        // the 5_5_5_1 and 4_4_4_4 types with GL_RGBA.
        switch (colorspace)
        {
        case TIMC_R5G6B5:
            format = GL_RGB;
            type = GL_UNSIGNED_SHORT_5_6_5;
            break;
        case TIMC_R5G5B5A1:
            format = GL_RGBA;
            type = GL_UNSIGNED_SHORT_5_5_5_1;
            break;
        case TIMC_R4G4B4A4:
            format = GL_RGBA;
            type = GL_UNSIGNED_SHORT_4_4_4_4;
            break;
        default:
            format = GL_RGBA;
            type = GL_UNSIGNED_BYTE;
            break;
        }
    }
}
