/*
 * Turns a set of creation flags into the state a texture starts with and can dump that state to
 * the debug log. Sampling, wrapping and the on/off options come from the flags, while the clip
 * values, multipliers and colorspace begin at fixed defaults.
 */
#include <Kelvane/Graphics/Textures/TextureSettings.h>

#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        const unsigned GL_NEAREST_VALUE = 0x2600;
        const unsigned GL_LINEAR_VALUE = 0x2601;
        const unsigned GL_REPEAT_VALUE = 0x2901;
        const unsigned GL_CLAMP_TO_EDGE_VALUE = 0x812F;
    }

    // With flags of 0 the texture samples with nearest and repeats on both axes. magFilter copies
    // minFilter and wrapV copies wrapU, so minFilter and wrapU must be declared earlier in the
    // class, because members are initialised in declaration order.
    TextureSettings::TextureSettings(unsigned flags)
        : reloadPending(false),
          parametersPending(false),
          stayInMemory(false),
          premultiplyAlpha((flags & TSF_PremultiplyAlpha) != 0),
          greyscale((flags & TSF_Greyscale) != 0),
          alphaClip(0.0f),
          clipColor(0, 0, 0, 255),
          clipTolerance(0.0f),
          colorspace(TIMC_R8G8B8A8),
          minFilter((flags & TSF_LinearFilter) ? GL_LINEAR_VALUE : GL_NEAREST_VALUE),
          magFilter(minFilter),
          wrapU((flags & TSF_ClampToEdge) ? GL_CLAMP_TO_EDGE_VALUE : GL_REPEAT_VALUE),
          wrapV(wrapU),
          colorMultiply((flags & TSF_ColorMultiply) != 0),
          redMultiplier(1.0f),
          greenMultiplier(1.0f),
          blueMultiplier(1.0f),
          alphaMultiplier(1.0f),
          overallFactor(1.0f)
    {
    }

    void TextureSettings::debugLog() const
    {
        // clipTolerance is cut to a whole number for %d, so 0.9 is logged as 0.
        Logger::printf("Kelvane", Logger::DEBUG,
                       "pA[%d] grey[%d] alphaClip[%f] outline[%d %d %d] greyTolerance[%d] minF[%d] magF[%d] "
                       "wrapU[%d] wrapV[%d] colorspace[%d] stayInMem[%d]",
                       premultiplyAlpha, greyscale, alphaClip, clipColor.r, clipColor.g, clipColor.b,
                       static_cast<int>(clipTolerance), minFilter, magFilter, wrapU, wrapV, colorspace, stayInMemory);
    }
}
