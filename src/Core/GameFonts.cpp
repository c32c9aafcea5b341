/*
 * Loads the three fonts of the current language and adds icons, currency signs and a no-break
 * space to them as extra glyphs. reloadGameFonts drives it all: it picks the file set, replaces
 * the fonts in the FontManager, then walks the constant icon tables, which come in a large and a
 * small set. Some icons carry their own measurements and others borrow those of the outlined "O",
 * so the fonts are loaded first, the letter is measured next, and the icons sized after it follow.
 * The glyphs belong to the fonts, so each reload adds them anew.
 */
#include <Pondle/Core/GameFonts.h>

#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

namespace Pondle
{
    namespace
    {
        // File names are appended directly, so the closing slash is needed: "star_char.png"
        // becomes "/Pondle/Fonts/star_char.png".
        const char* const kFontFolder = "/Pondle/Fonts/";
        const unsigned kSpace = 32;
        const unsigned kNoBreakSpace = 160;
        const unsigned kCopyright = 169;
        const char kReferenceLetter[] = "O";

        enum Target
        {
            // Icons go to one of these two fonts; the huge-number font gets none. An icon wanted
            // in both needs two entries, as 10031 has.
            ON_NORMAL,
            ON_OUTLINED
        };

        /// One icon glyph: the image's rectangle (from its top-left corner), and the drawn size, offset and
        /// advance in font pixels, or, sized after the outlined "O", its height for all three and its offset.
        struct IconGlyph
        {
            // The character code that text must contain for the icon to be drawn.
            unsigned code;
            Target target;
            const char* image;
            float width, height;
            // When true, the five numbers below are ignored and the Reference passed to addIcon is
            // used instead.
            bool sizedAfterLetter;
            float sizeX, sizeY, offsetX, offsetY, advance;
        };

        // The arguments run image size, drawn size, offset, advance. The small set's 9734 takes 29
        // by 42 pixels of its image, draws them at 23 by 34 with an offset of (0, -5), and still
        // advances 29.
        IconGlyph fixed(unsigned code, Target target, const char* image, float w, float h, float sw, float sh, float ox,
                        float oy, float advance)
        {
            return IconGlyph{code, target, image, w, h, false, sw, sh, ox, oy, advance};
        }

        // The zeros are placeholders that addIcon does not read, because the flag before them is
        // true.
        IconGlyph afterLetter(unsigned code, Target target, const char* image, float w, float h)
        {
            return IconGlyph{code, target, image, w, h, true, 0, 0, 0, 0, 0};
        }

        // Glyphs added before the reference letter is looked up: the same order in both sets.
        const IconGlyph kLargeFirst[] = {
            fixed(9734, ON_NORMAL, "star_char.png", 29, 42, 29, 42, 0, 0, 29),
            fixed(9760, ON_NORMAL, "evil_gnome_char.png", 29, 40, 29, 40, 0, 0, 29),
            fixed(9856, ON_NORMAL, "file_char.png", 38, 40, 38, 40, 0, 0, 38),
            fixed(9832, ON_NORMAL, "minion_char.png", 29, 40, 29, 40, 0, 0, 29),
            fixed(10031, ON_NORMAL, "twitter_char_white.png", 50, 36, 50, 36, -8, 1, 50),
            fixed(10031, ON_OUTLINED, "twitter_char_white_outlined.png", 50, 36, 50, 36, -8, 1, 50),
        };
        // Like kLargeFirst, this list is added with an empty reference, so it may hold only fixed
        // entries; one made by afterLetter would get size and advance zero.
        const IconGlyph kSmallFirst[] = {
            fixed(9734, ON_NORMAL, "star_char.png", 29, 42, 23, 34, 0, -5, 29),
            fixed(9760, ON_NORMAL, "evil_gnome_char.png", 29, 40, 29, 40, 0, 0, 29),
            fixed(9856, ON_NORMAL, "file_char.png", 38, 40, 31, 32, 0, -5, 38),
            fixed(9832, ON_NORMAL, "minion_char.png", 29, 40, 29, 40, 0, 0, 29),
            fixed(10031, ON_NORMAL, "twitter_char_white-22.png", 40, 29, 40, 29, -8, -4, 40),
            fixed(10031, ON_OUTLINED, "twitter_char_white_outlined-22.png", 40, 29, 40, 29, -8, -4, 40),
        };
        // Then, in the large set: the social and menu icons, the currency signs, the no-break space.
        const IconGlyph kLargeMarks[] = {
            afterLetter(10030, ON_OUTLINED, "facebook_char.png", 32, 32),
            afterLetter(10030, ON_NORMAL, "facebook_char.png", 32, 32),
            afterLetter(9992, ON_OUTLINED, "language.png", 32, 32),
            afterLetter(10047, ON_OUTLINED, "fizzle.png", 32, 32),
            afterLetter(9764, ON_OUTLINED, "hint_bulb.png", 63, 63),
        };
        // All the currency signs, here and in the small set, go to the normal font alone. The
        // advance is independent of the drawn width: the euro is 22 wide but advances 19.
        const IconGlyph kLargeCurrencies[] = {
            fixed(36, ON_NORMAL, "currency_dollar-34.png", 18, 26, 18, 26, 0, 7, 17),
            fixed(8364, ON_NORMAL, "currency_euro-34.png", 22, 27, 22, 27, -2, 6, 19),
            fixed(165, ON_NORMAL, "currency_yen-34.png", 27, 34, 27, 34, -2, 6, 34),
            fixed(65509, ON_NORMAL, "currency_yen_new-34.png", 34, 34, 34, 34, 0, 8, 38),
            fixed(163, ON_NORMAL, "currency_pound-34.png", 19, 27, 19, 27, -1, 7, 17),
        };
        // In the small set: the social mark, the currency signs, the no-break space, then the menu icons.
        const IconGlyph kSmallSocial[] = {
            afterLetter(10030, ON_NORMAL, "facebook_char.png", 32, 32),
            afterLetter(10030, ON_OUTLINED, "facebook_char.png", 32, 32),
        };
        // 65509 is the one sign here sized after the letter, so its 15 by 16 image is drawn as a
        // square.
        const IconGlyph kSmallCurrencies[] = {
            fixed(36, ON_NORMAL, "currency_dollar-22.png", 14, 20, 14, 20, 0, 5, 14),
            fixed(8364, ON_NORMAL, "currency_euro-22.png", 19, 22, 19, 22, -1, 4, 17),
            fixed(165, ON_NORMAL, "currency_yen-22.png", 16, 20, 16, 20, -1, 4, 17),
            afterLetter(65509, ON_NORMAL, "currency_yen_new-22.png", 15, 16),
            fixed(163, ON_NORMAL, "currency_pound-22.png", 14, 20, 14, 20, 0, 5, 15),
        };
        const IconGlyph kSmallMenu[] = {
            afterLetter(9992, ON_OUTLINED, "language.png", 32, 32),
            afterLetter(10047, ON_OUTLINED, "fizzle.png", 32, 32),
            afterLetter(9764, ON_OUTLINED, "hint_bulb.png", 63, 63),
        };

        const GameFonts::FontFiles kLatin = {"LeftHook.fnt", "LeftHook-outline.fnt", "LeftHook-outline-huge.fnt", false,
                                             false, false};
        const GameFonts::FontFiles kJapanese = {"japanese.fnt", "japanese-outline.fnt", "japanese-outline-huge.fnt", true,
                                                true, true};
        const GameFonts::FontFiles kKorean = {"KoreanFont.fnt", "KoreanFont-outline.fnt", "KoreanFont-outline-huge.fnt",
                                              true, false, false};
        const GameFonts::FontFiles kChineseSimplified = {"ChineseSimple-26.fnt", "ChineseSimple-26-outline.fnt",
                                                         "ChineseSimple-50-outline.fnt", true, true, true};
        const GameFonts::FontFiles kChineseTraditional = {"ChineseTrad-26.fnt", "ChineseTrad-26-outline.fnt",
                                                          "ChineseTrad-50-outline.fnt", true, true, true};
        const GameFonts::FontFiles kRussian = {"russian.fnt", "russian-outline.fnt", "russian-outline-huge.fnt", false,
                                               false, false};

        /// What icons sized after the letter take from it.
        struct Reference
        {
            // Stays zero when there is no letter to measure.
            float height = 0.0f;
            Kelvane::Vector2 offset;
        };

        // Adds one icon to its target font, or does nothing when the font or the image is
        // unavailable, so one missing picture does not stop the rest.
        void addIcon(const IconGlyph& icon, const Reference& letter)
        {
            Kelvane::FontManager* fonts = Kelvane::FontManager::getInstancePtr();
            Kelvane::BitmapFont* font = fonts->getFont(icon.target == ON_NORMAL ? GameFonts::NORMAL : GameFonts::OUTLINED);
            Kelvane::SharedPtr<Kelvane::Texture> image =
                Kelvane::TextureManager::getManager()->getTexture(std::string(kFontFolder) + icon.image);
            if (!font || !image)
                return; // the font manager or the texture manager has said why
            const Kelvane::Rect rect(0.0f, 0.0f, icon.width, icon.height);
            // The letter's height serves as width, height and advance, so these icons are always
            // square: with a letter 24 high, the 63 by 63 hint bulb is drawn 24 by 24 and advances
            // 24.
            if (icon.sizedAfterLetter)
                font->addGlyphKey(icon.code, rect, Kelvane::Vector2(letter.height, letter.height), letter.offset,
                                  letter.height, image);
            else
                font->addGlyphKey(icon.code, rect, Kelvane::Vector2(icon.sizeX, icon.sizeY),
                                  Kelvane::Vector2(icon.offsetX, icon.offsetY), icon.advance, image);
        }

        // N is deduced from the argument, so this takes a real array and not a pointer, and the
        // tables can grow without a count to update.
        template <std::size_t N>
        void addIcons(const IconGlyph (&icons)[N], const Reference& letter)
        {
            for (const IconGlyph& icon : icons)
                addIcon(icon, letter);
        }

        // Measures the "O" of the outlined font, also for icons that go to the normal font.
        // Without that font the height is zero, and letter-sized icons in the normal font then
        // take up no room.
        Reference referenceLetter()
        {
            Reference reference;
            const Kelvane::BitmapFont* outlined = Kelvane::FontManager::getInstancePtr()->getFont(GameFonts::OUTLINED);
            if (!outlined)
                return reference;
            unsigned position = 0;
            const Kelvane::BitmapFont::GlyphInfo& letter = outlined->getGlyph(position, kReferenceLetter);
            reference.height = letter.size.y;
            reference.offset = letter.offset;
            return reference;
        }

        /// A no-break space that measures and draws exactly as the space does.
        void addNoBreakSpace()
        {
            Kelvane::BitmapFont* normal = Kelvane::FontManager::getInstancePtr()->getFont(GameFonts::NORMAL);
            // The count check comes first because operator[] on a missing key would insert an
            // empty glyph for the space.
            if (!normal || normal->mGlyphs.count(kSpace) == 0)
                return;
            // A copy, not a reference, so that changing the id below leaves the space's own glyph
            // intact.
            Kelvane::BitmapFont::GlyphInfo copy = normal->mGlyphs[kSpace];
            copy.id = kNoBreakSpace;
            normal->mGlyphs[kNoBreakSpace] = copy;
        }
    }

    const char* const GameFonts::NORMAL = "normal";
    const char* const GameFonts::OUTLINED = "outlined";
    const char* const GameFonts::HUGE_NUMBERS = "outlined-huge-numbers";

    // Returns a reference to one of the constants above, so the caller has nothing to free. A
    // language without a case of its own gets the Latin set.
    const GameFonts::FontFiles& GameFonts::filesFor(Kelvane::Language language)
    {
        switch (language)
        {
        case Kelvane::JAPANESE:
            return kJapanese;
        case Kelvane::KOREAN:
            return kKorean;
        case Kelvane::CHINESE_SIMPLIFIED:
            return kChineseSimplified;
        case Kelvane::CHINESE_TRADITIONAL:
            return kChineseTraditional;
        case Kelvane::RUSSIAN:
            return kRussian;
        default:
            return kLatin;
        }
    }

    // Call it again after each change of TextManager::mCurrentLanguage, which is read only here.
    // The FontManager must already exist, since its pointer is used unchecked.
    void GameFonts::reloadGameFonts()
    {
        Kelvane::FontManager* fonts = Kelvane::FontManager::getInstancePtr();
        fonts->mTexturePath = kFontFolder;
        // Clears the old fonts before the same three names are registered again for the new
        // language.
        fonts->removeAllFonts();
        const FontFiles& files = filesFor(Kelvane::TextManager::mCurrentLanguage);
        fonts->addFont(NORMAL, std::string(kFontFolder) + files.normal);
        fonts->addFont(OUTLINED, std::string(kFontFolder) + files.outlined);
        fonts->addFont(HUGE_NUMBERS, std::string(kFontFolder) + files.hugeNumbers);
        // Only the true case needs handling, as the fonts have just been added and carry no
        // setting from the previous language. A font that failed to load is skipped.
        if (files.wrapsAtCharacters)
            for (const char* name : {NORMAL, OUTLINED, HUGE_NUMBERS})
                if (Kelvane::BitmapFont* font = fonts->getFont(name))
                    font->mWrapMode = 0;

        const Reference none;
        if (files.copyrightGlyph)
            addIcon(fixed(kCopyright, ON_NORMAL, "circle-c.png", 29, 28, 29, 28, 0, 0, 30), none);
        if (files.smallIcons)
        {
            addIcons(kSmallFirst, none);
            // Must come after the outlined font is loaded and before the first list containing
            // afterLetter entries.
            const Reference letter = referenceLetter();
            addIcons(kSmallSocial, letter);
            addIcons(kSmallCurrencies, letter);
            // Depends only on the space from the font file, not on the icons around it.
            addNoBreakSpace();
            addIcons(kSmallMenu, letter);
        }
        else
        {
            addIcons(kLargeFirst, none);
            const Reference letter = referenceLetter();
            addIcons(kLargeMarks, letter);
            // These entries are all fixed, so the letter passed here has no effect on them.
            addIcons(kLargeCurrencies, letter);
            addNoBreakSpace();
        }
    }
}
