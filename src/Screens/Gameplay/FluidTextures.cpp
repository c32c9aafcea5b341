/*
 * Gives the fluid descriptions their shared cloud and alpha textures and has those textures read
 * again on request.
 */
#include <Pondle/Screens/Gameplay/FluidTextures.h>

#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Fluids/FluidDescription.h>

namespace Pondle
{
    const char* const FluidTextures::CLOUD_TEXTURE = "/Pondle/Textures/vudad_cloud.webp";
    const char* const FluidTextures::ALPHA_TEXTURE = "/Pondle/Textures/vudad_alpha.webp";

    void FluidTextures::loadFluidTextures()
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        const Kelvane::SharedPtr<Kelvane::Texture> cloud = textures->getTexture(CLOUD_TEXTURE);
        const Kelvane::SharedPtr<Kelvane::Texture> alpha = textures->getTexture(ALPHA_TEXTURE);
        // Assigned by reference into the global descriptions, so the change outlives the loop. The
        // shared pointers keep both textures alive as long as a description holds them.
        for (PondleConstants::FluidDescription& fluid : PondleConstants::FluidDescriptions)
        {
            fluid.mTexture = cloud;
            fluid.mTexture2 = cloud;
            fluid.mAlphaTexture = alpha;
        }
    }

    void FluidTextures::reloadFluidTextures()
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (const char* name : {CLOUD_TEXTURE, ALPHA_TEXTURE})
        {
            // Asks for the same names as loadFluidTextures. A name without a texture is skipped,
            // and the empty callback means nobody is told when a reload is done.
            Kelvane::SharedPtr<Kelvane::Texture> texture = textures->getTexture(name);
            if (texture)
                texture->reload(Kelvane::SharedPtr<Kelvane::Callback>(), Kelvane::FileManager::PP_PlatformSpecific);
        }
    }
}
