#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Core/GameConstants.h>

namespace PondleConstants
{
    /// Everything that makes one fluid differ from another: physics, drawing and decorations.
    struct FluidDescription
    {
        int mType;
        Kelvane::SharedPtr<Kelvane::Texture> mTexture;      ///< drawn for every particle
        Kelvane::SharedPtr<Kelvane::Texture> mTexture2;     ///< loaded with the first, not drawn
        Kelvane::SharedPtr<Kelvane::Texture> mAlphaTexture; ///< loaded with the first, not drawn
        Kelvane::Color mColor;
        Kelvane::Color mOutlineColor;
        Kelvane::Color mDeepColor;     ///< a cloud's colour as it fills with water
        float mOutlineWidth;           ///< world units added to the radius in the outline pass
        float mColorDensityMin;
        float mColorDensityMax;
        float mScaleMin;               ///< drawn scale at low density, and at creation
        float mScaleMax;
        float mSize;                   ///< kernel radius h, world units
        float mSizeSquared;            ///< h squared: the neighbour cut-off
        float mGravityScale;           ///< negative: the fluid rises
        float mMass;
        float mStiffness;
        float mNearStiffness;
        float mRestDensity;
        float mViscosity;
        float mOrphanDensity;          ///< the orphan rule runs only when this is at most 999
        float mOrphanSpeedSquared;
        float mOrphanTime;             ///< seconds
        bool mSplashBubbles;
        float mSplashSpeedSquared;
        float mSplashChance;           ///< 0 .. 1
        int mSplashTextureFirst;
        int mSplashTextureLast;
        float mBubbleSizeMin;
        float mBubbleSizeMax;
        float mBubbleChance;           ///< 0 .. 1, per grid cell and spawn pass
        bool mBubbleRises;
        float mBubbleLift;
        float mBubbleWobble;
        int mBubbleTextureFirst;
        int mBubbleTextureLast;
        int mPartnerEvery;             ///< ids that are multiples of it get a partner decoration; 0 none
        int mPartnerTextureFirst;
        int mPartnerTextureLast;
        float mPartnerSizeMin;
        float mPartnerSizeMax;
    };

    /// The five fluids, indexed by FluidType. Texture handles start empty; the boot's fluid-texture step fills them.
    extern FluidDescription FluidDescriptions[FT_Count];
}
