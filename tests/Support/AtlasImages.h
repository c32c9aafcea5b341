#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>

namespace PondleTest
{
    /// Loads the atlas image list `list` afresh, first dropping `images` (game paths): the texture manager keeps
    /// every texture by name for the whole program, so an image an earlier test asked for before its atlas was
    /// there would otherwise stay the missing-texture picture. `callback` hears the atlas load as
    /// TextureManager::loadTextureAtlas tells it.
    void loadAtlasAfresh(const std::string& list, const std::vector<std::string>& images,
                         Kelvane::SharedPtr<Kelvane::Callback> callback = Kelvane::SharedPtr<Kelvane::Callback>());
}
