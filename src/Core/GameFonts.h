#pragma once

#include <Kelvane/Text/TextManager.h>

namespace Pondle
{
    /// The game's three bitmap fonts, "normal", "outlined" and "outlined-huge-numbers", chosen by language, with
    /// the inline icon glyphs (stars, characters, social marks, hint bulb, currency signs) that texts show by code
    /// point. Static; main thread only.
    class GameFonts
    {
    public:
        /// The font files of one language, under /Pondle/Fonts/.
        struct FontFiles
        {
            const char* normal;
            const char* outlined;
            const char* hugeNumbers;
            bool copyrightGlyph; ///< the CJK fonts lack a "©" of their own
            bool smallIcons;     ///< icons sized for the fonts' smaller letters
            bool wrapsAtCharacters; ///< the script sets no spaces between words, so lines may break anywhere
        };

        /// The registered names of the three fonts.
        static const char* const NORMAL;
        static const char* const OUTLINED;
        static const char* const HUGE_NUMBERS;

        /// The files of `language`; every language without fonts of its own uses the Latin ones.
        static const FontFiles& filesFor(Kelvane::Language language);
        /// Replaces every registered font with the three of the current language and adds the icon glyphs; a
        /// font or image that cannot be read is reported by its loader and the rest goes on.
        static void reloadGameFonts();

    private:
        GameFonts() = delete;
    };
}
