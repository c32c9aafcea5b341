#pragma once

#include <map>
#include <string>

namespace Kelvane
{
    class BitmapFont;

    /// The registry of the game's bitmap fonts by name: it creates and loads each font, fetches its page textures
    /// from the TextureManager once the font file has been read, and owns the fonts. Singleton, created on first
    /// use and never destroyed; one thread at a time.
    class FontManager
    {
    public:
        /// The manager, created empty on first use.
        static FontManager* getInstancePtr();

        /// Creates a font under `name` and loads it from the font file `path`; it is complete (glyphs and page
        /// textures) when this returns. A font already under `name` leaves the registry but is not deleted.
        void addFont(std::string name, std::string path);
        /// The font registered under `name` (owned by the manager), or null.
        BitmapFont* getFont(std::string name);
        /// Deletes every registered font and empties the registry; pointers to them become invalid.
        void removeAllFonts();
        /// The fonts' load callback (BitmapFont::FontLoadedParameters*): asks for the page textures.
        void _fontLoaded(void* params);

        /// Folder prefix put directly before each page file name (no separator added), e.g. "/Pondle/Fonts/".
        std::string mTexturePath;
        /// The registered fonts by name; owned.
        std::map<std::string, BitmapFont*> mFonts;

    private:
        FontManager() = default;
        FontManager(const FontManager&) = delete;
        FontManager& operator=(const FontManager&) = delete;
    };
}
