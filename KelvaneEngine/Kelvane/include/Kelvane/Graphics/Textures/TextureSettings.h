#pragma once

#include <string>

#include <Kelvane/Core/Color.h>

namespace Kelvane
{
    /// The pixel layout of a GL texture.
    enum TextureInMemoryColorspace : unsigned
    {
        TIMC_R8G8B8A8 = 0, ///< 4 bytes per pixel, GL_RGBA / GL_UNSIGNED_BYTE
        TIMC_R5G6B5 = 1,   ///< 16 bits, GL_RGB / GL_UNSIGNED_SHORT_5_6_5
        TIMC_R5G5B5A1 = 2, ///< 16 bits, GL_RGBA / GL_UNSIGNED_SHORT_5_5_5_1
        TIMC_R4G4B4A4 = 3  ///< 16 bits, GL_RGBA / GL_UNSIGNED_SHORT_4_4_4_4
    };

    /// How a texture is decoded and sampled: a plain value, copied into every texture and kept per name by the
    /// texture manager.
    struct TextureSettings
    {
        /// Bits of the constructor's flag word.
        enum Flags : unsigned
        {
            TSF_PremultiplyAlpha = 1u << 0,
            TSF_LinearFilter = 1u << 1, ///< else nearest
            TSF_ClampToEdge = 1u << 2,  ///< else repeat
            TSF_Greyscale = 1u << 3,
            TSF_ColorMultiply = 1u << 4
        };

        /// The engine's default word: linear filters, clamp to edge, no premultiply.
        static constexpr unsigned DEFAULT_FLAGS = TSF_LinearFilter | TSF_ClampToEdge;

        /// Settings from a flag word (see Flags); every other field takes its default.
        explicit TextureSettings(unsigned flags = DEFAULT_FLAGS);

        /// Writes the settings as one DEBUG line.
        void debugLog() const;

        bool reloadPending;     ///< pixel-affecting settings changed: decode again
        bool parametersPending; ///< only sampling parameters changed: apply them again
        bool stayInMemory;      ///< survives an ordinary memory warning
        bool premultiplyAlpha;
        bool greyscale;
        float alphaClip;        ///< 0..1: below it, pixels near the clip colour are cleared
        Color clipColor;        ///< only red, green and blue are compared
        float clipTolerance;
        TextureInMemoryColorspace colorspace;
        unsigned minFilter;     ///< GL_TEXTURE_MIN_FILTER value
        unsigned magFilter;     ///< GL_TEXTURE_MAG_FILTER value
        unsigned wrapU;         ///< GL_TEXTURE_WRAP_S value
        unsigned wrapV;         ///< GL_TEXTURE_WRAP_T value
        std::string uncompressedExtension; ///< without the dot; replaces an unsupported requested extension
        bool colorMultiply;
        float redMultiplier;
        float greenMultiplier;
        float blueMultiplier;
        float alphaMultiplier;
        float overallFactor;    ///< applied after greyscale or colour multiply
    };
}
