#pragma once

// The texture cache emptied after a test whose game drew in GL contexts of its own: its textures are names in
// those contexts, and once they are destroyed a texture served again from the cache draws as a blank quad in
// the next test's context.

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>

namespace PondleTest
{
    /// Lets go of the textures the game keeps beyond its screens (the fonts' pages, the level's background),
    /// then of every texture only the cache holds; what the next test asks for loads anew.
    inline void resetTextureCache()
    {
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        // Fonts outlive the registry, for the labels that may still draw with them, and so hold their pages:
        // the cache forgets those, so that the next fonts load pages of their own.
        Kelvane::FontManager* fonts = Kelvane::FontManager::getInstancePtr();
        for (const auto& font : fonts->mFonts)
            for (const Kelvane::SharedPtr<Kelvane::Texture>& page : font.second->mPageTextures)
                if (page.get())
                    textures->clearTexture(page->getFileName());
        fonts->removeAllFonts();
        Pondle::GameSettings::currentLevelBackgroundTexture = Kelvane::SharedPtr<Kelvane::Texture>();
        textures->memoryWarning(true);
    }
}
