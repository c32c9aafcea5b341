// Archive-description items that reload textures and rebuild atlases.
#include "Graphics/Textures/ZipUtilitiesTextures.h"

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/ZipUtilities.h>

namespace Kelvane
{
    namespace
    {
        /// "Texture" items with a non-zero "reload": TextureManager::reloadTextureFromDisk.
        void handleTextures(XMLDocument::NamedIterator items)
        {
            for (; items.mCurrentNode != nullptr; ++items)
            {
                // Unlike atlases, a texture is reloaded only when the item asks for it.
                Property reload;
                Property path;
                if (!items.getAttribute("reload", reload) || reload.asInt() == 0 || !items.getAttribute("path", path))
                    continue;
                TextureManager::getManager()->reloadTextureFromDisk(path.asString(), SharedPtr<Callback>());
            }
        }

        /// "Atlas" items unless "reload" is 0: TextureManager::reloadTextureAtlas.
        void handleAtlases(XMLDocument::NamedIterator items)
        {
            for (; items.mCurrentNode != nullptr; ++items)
            {
                Property reload;
                if (items.getAttribute("reload", reload) && reload.asInt() == 0)
                    continue;
                Property path;
                if (!items.getAttribute("path", path))
                    continue;
                TextureManager::getManager()->reloadTextureAtlas(path.asString(), SharedPtr<Callback>());
            }
        }
    }

    void ZipUtilitiesTextures::install()
    {
        ZipUtilities::setListHandler("Textures", "Texture", &handleTextures);
        ZipUtilities::setListHandler("Atlases", "Atlas", &handleAtlases);
    }
}
