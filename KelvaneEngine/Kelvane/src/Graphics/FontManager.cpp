/*
 * Keeps fonts by name and gives each one its page textures when its load reports back. A font that
 * is replaced or removed moves to a retired list instead of being deleted, so pointers handed out
 * by getFont() stay usable.
 */
#include <Kelvane/Graphics/FontManager.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    FontManager* FontManager::getInstancePtr()
    {
        // Created on the first call and not destroyed at exit.
        static FontManager* sInstance = new FontManager();
        return sInstance;
    }

    void FontManager::addFont(std::string name, std::string path)
    {
        // An earlier font under this name stays alive: whoever asked for it may still draw with it.
        auto earlier = mFonts.find(name);
        if (earlier != mFonts.end())
            _retire(earlier->second);
        BitmapFont* font = new BitmapFont();
        // Registered before the load, so getFont() can return a font whose textures are not there
        // yet.
        mFonts[name] = font;
        font->load(path, CreateMemberCallbackPtr(*this, &FontManager::_fontLoaded));
    }

    BitmapFont* FontManager::getFont(std::string name)
    {
        // A lookup with [] would insert a null entry for an unknown name.
        const std::map<std::string, BitmapFont*>::const_iterator found = mFonts.find(name);
        return found != mFonts.end() ? found->second : nullptr;
    }

    void FontManager::removeAllFonts()
    {
        for (std::map<std::string, BitmapFont*>::value_type& entry : mFonts)
            _retire(entry.second);
        mFonts.clear();
    }

    void FontManager::_retire(BitmapFont* font)
    {
        mRetiredFonts.emplace_back(font);
    }

    void FontManager::_fontLoaded(void* params)
    {
        BitmapFont::FontLoadedParameters* loaded = static_cast<BitmapFont::FontLoadedParameters*>(params);
        // After a failed load the font stays registered under its name, without page textures.
        if (loaded->result != FileManager::RC_Success)
            return;

        // Page i of the file becomes texture i, which the glyphs address by their page number.
        BitmapFont* font = loaded->font;
        for (const std::string& file : font->mPageFiles)
        {
            // Joined without a separator, so mTexturePath has to bring its own.
            const std::string path = mTexturePath + file;
            Logger::printf("Kelvane", Logger::DEBUG, "BitmapFont texture Filename: [%s]\n", path.c_str());
            font->mPageTextures.push_back(TextureManager::getManager()->getTexture(
                path, SharedPtr<Callback>(), FileManager::PP_PlatformSpecific, false));
        }
    }
}
