#pragma once

// The texture cache emptied after a test whose game drew in GL contexts of its own: its textures are names in
// those contexts, and once they are destroyed a texture served again from the cache draws as a blank quad in
// the next test's context.

#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>

namespace PondleTest
{
    /// Lets go of the textures the game keeps beyond its screens (the fonts' pages, the level's background),
    /// then of every texture only the cache holds; what the next test asks for loads anew.
    inline void resetTextureCache()
    {
        Kelvane::FontManager::getInstancePtr()->removeAllFonts();
        Pondle::GameSettings::currentLevelBackgroundTexture = Kelvane::SharedPtr<Kelvane::Texture>();
        Kelvane::TextureManager::getManager()->memoryWarning(true);
    }
}
