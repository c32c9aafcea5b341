#pragma once

namespace Pondle
{
    /// The textures of the five fluid descriptions: every fluid draws with the one cloud texture and carries the
    /// one alpha texture, shared through the texture manager. Static; main thread only.
    class FluidTextures
    {
    public:
        static const char* const CLOUD_TEXTURE;
        static const char* const ALPHA_TEXTURE;

        /// Fills mTexture and mTexture2 of every fluid with the cloud texture and mAlphaTexture with the alpha one.
        static void loadFluidTextures();
        /// Has both textures read their files again (after texture memory was released); the fluids keep
        /// pointing at the same texture objects.
        static void reloadFluidTextures();

    private:
        FluidTextures() = delete;
    };
}
