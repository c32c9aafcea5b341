#include "AtlasImages.h"

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace PondleTest
{
    void loadAtlasAfresh(const std::string& list, const std::vector<std::string>& images)
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        textures->unloadTextureAtlas(list);
        for (const std::string& image : images)
            textures->clearTexture(image);
        textures->loadTextureAtlas(list, Kelvane::SharedPtr<Kelvane::Callback>());
    }
}
