/*
 * Unloads the atlas list and clears the named textures before it loads the list again, because a
 * texture still held by name would be reused.
 */
#include "AtlasImages.h"

#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace PondleTest
{
    void loadAtlasAfresh(const std::string& list, const std::vector<std::string>& images,
                         Kelvane::SharedPtr<Kelvane::Callback> callback)
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        textures->unloadTextureAtlas(list);
        for (const std::string& image : images)
            textures->clearTexture(image);
        textures->loadTextureAtlas(list, callback);
    }
}
