#pragma once

#include <map>
#include <memory>
#include <vector>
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
        /// textures) when this returns. A font already under `name` leaves the registry but stays alive.
        void addFont(std::string name, std::string path);
        /// The font registered under `name` (owned by the manager), or null.
        BitmapFont* getFont(std::string name);
        /// Empties the registry. The fonts stay alive until the manager goes, so a widget that laid its text out
        /// with one still draws safely until it looks its font up again (a language change swaps every font).
        void removeAllFonts();
        /// The fonts' load callback (BitmapFont::FontLoadedParameters*): asks for the page textures.
        void _fontLoaded(void* params);

        /// Folder prefix put directly before each page file name (no separator added), e.g. "/Pondle/Fonts/".
        std::string mTexturePath;
        /// The registered fonts by name; owned.
        std::map<std::string, BitmapFont*> mFonts;

    private:
        FontManager() = default;
        void _retire(BitmapFont* font);

        std::vector<std::unique_ptr<BitmapFont>> mRetiredFonts;
        FontManager(const FontManager&) = delete;
        FontManager& operator=(const FontManager&) = delete;
    };
}
