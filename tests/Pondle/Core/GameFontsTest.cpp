// The game's fonts: the files of each language, the icon sets, the glyphs sized after the outlined "O", and
// the no-break space; fonts built in code and served from memory, their pages loaded on the headless context.
#include <Pondle/Core/GameFonts.h>

#include <gtest/gtest.h>

#include <sstream>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Text/TextManager.h>

#include "GLTestFixture.h"
#include "ImageFiles.h"
#include "MemoryFileHandler.h"

using Kelvane::BitmapFont;
using Kelvane::FontManager;
using Kelvane::Vector2;
using Pondle::GameFonts;

namespace PondleTest
{
    /// A font file whose face is its own file name: line height 100 (no icon is shrunk to the line), a space 7
    /// wide and an "O" 30 x 40 with offset (1, 2).
    std::string gameFontFile(const std::string& file)
    {
        // The three characters are the space (32), the question mark (63) and the "O" (79). The
        // face carries the file name, so a test can tell from a loaded font's mName which file it
        // came from. All files share page_0.png.
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"" << file << "\" size=\"40\"/>\n"
            << "  <common lineHeight=\"100\" base=\"80\" scaleW=\"64\" scaleH=\"64\" pages=\"1\"/>\n"
            << "  <pages><page id=\"0\" file=\"page_0.png\"/></pages>\n  <chars count=\"3\">\n"
            << "    <char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"80\" xadvance=\"7\" page=\"0\"/>\n"
            << "    <char id=\"63\" x=\"0\" y=\"0\" width=\"10\" height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\" page=\"0\"/>\n"
            << "    <char id=\"79\" x=\"0\" y=\"0\" width=\"30\" height=\"40\" xoffset=\"1\" yoffset=\"2\" xadvance=\"32\" page=\"0\"/>\n"
            << "  </chars>\n</font>\n";
        return xml.str();
    }

    // Puts every font and icon file the tests need into memory and saves the current language,
    // which is static state that the tests overwrite.
    class GameFontsTest : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            mSavedLanguage = Kelvane::TextManager::mCurrentLanguage;
            // One white 2 x 2 picture serves as the font page and as every icon, so the glyph
            // sizes the tests expect cannot be the pixel sizes of the pictures.
            const std::string picture = encodePNG(2, 2, std::vector<Kelvane::Color>(4, Kelvane::Color(255, 255, 255, 255)));
            mFiles.add("/Pondle/Fonts/page_0.png", picture);
            // Font files are added for six languages. French, German and Italian, which the tests
            // also select, have to resolve to one of these sets, or their files would not be
            // found.
            for (Kelvane::Language language : {Kelvane::ENGLISH_NTSC, Kelvane::JAPANESE, Kelvane::KOREAN,
                                               Kelvane::CHINESE_SIMPLIFIED, Kelvane::CHINESE_TRADITIONAL, Kelvane::RUSSIAN})
            {
                const GameFonts::FontFiles& files = GameFonts::filesFor(language);
                for (const char* file : {files.normal, files.outlined, files.hugeNumbers})
                    mFiles.add(std::string("/Pondle/Fonts/") + file, gameFontFile(file));
            }
            for (const char* icon : {"star_char.png", "evil_gnome_char.png", "file_char.png", "minion_char.png",
                                     "twitter_char_white.png", "twitter_char_white_outlined.png",
                                     "twitter_char_white-22.png", "twitter_char_white_outlined-22.png",
                                     "facebook_char.png", "language.png", "fizzle.png", "hint_bulb.png",
                                     "currency_dollar-34.png", "currency_euro-34.png", "currency_yen-34.png",
                                     "currency_yen_new-34.png", "currency_pound-34.png", "currency_dollar-22.png",
                                     "currency_euro-22.png", "currency_yen-22.png", "currency_yen_new-22.png",
                                     "currency_pound-22.png", "circle-c.png"})
                mFiles.add(std::string("/Pondle/Fonts/") + icon, picture);
        }
        void TearDown() override
        {
            // The fonts go before the base class tears down, because their pages were loaded on
            // its graphics context.
            FontManager::getInstancePtr()->removeAllFonts();
            Kelvane::TextManager::mCurrentLanguage = mSavedLanguage;
            GLTestFixture::TearDown();
        }

        // Looks the glyph up with at, so a missing one fails loudly instead of being created
        // empty. The reference belongs to the loaded font, so it has to be fetched again after a
        // reload.
        const BitmapFont::GlyphInfo& glyph(const char* font, unsigned code)
        {
            return FontManager::getInstancePtr()->getFont(font)->mGlyphs.at(code);
        }

        MemoryFileHandler mFiles;
        Kelvane::Language mSavedLanguage = Kelvane::ENGLISH_NTSC;
    };
}

using PondleTest::GameFontsTest;

// Japanese and Chinese set no spaces between words, so their fonts wrap lines at any character.
TEST_F(GameFontsTest, EachLanguageGetsItsFilesItsIconSetAndTheCopyrightSignWhereItLacksOne)
{
    const struct
    {
        Kelvane::Language language;
        const char* normal;
        const char* huge;
        bool copyright;
        Vector2 starSize;
        Vector2 starOffset;
        int wrapMode;
    } cases[] = {
        {Kelvane::RUSSIAN, "russian.fnt", "russian-outline-huge.fnt", false, {29, 42}, {0, 0}, 1},
        {Kelvane::JAPANESE, "japanese.fnt", "japanese-outline-huge.fnt", true, {23, 34}, {0, -5}, 0},
        {Kelvane::KOREAN, "KoreanFont.fnt", "KoreanFont-outline-huge.fnt", true, {29, 42}, {0, 0}, 1},
        {Kelvane::CHINESE_TRADITIONAL, "ChineseTrad-26.fnt", "ChineseTrad-50-outline.fnt", true, {23, 34}, {0, -5}, 0},
        {Kelvane::FRENCH_NTSC, "LeftHook.fnt", "LeftHook-outline-huge.fnt", false, {29, 42}, {0, 0}, 1},
        {Kelvane::GERMAN, "LeftHook.fnt", "LeftHook-outline-huge.fnt", false, {29, 42}, {0, 0}, 1},
    };
    for (const auto& c : cases)
    {
        // The language is set first, since the reload picks the files by it.
        Kelvane::TextManager::mCurrentLanguage = c.language;
        GameFonts::reloadGameFonts();
        FontManager* fonts = FontManager::getInstancePtr();
        // Each round reloads on top of the one before, so a count of 3 also shows that the old
        // fonts were replaced; otherwise the second round would have 6. The assertion ends the
        // test there, before the lookups below.
        ASSERT_EQ(fonts->mFonts.size(), 3u) << c.normal;
        EXPECT_EQ(fonts->getFont("normal")->mName, c.normal);
        EXPECT_EQ(fonts->getFont("outlined-huge-numbers")->mName, c.huge);
        EXPECT_EQ(fonts->getFont("normal")->mGlyphs.count(169), c.copyright ? 1u : 0u) << c.normal;
        const BitmapFont::GlyphInfo& star = glyph("normal", 9734);
        EXPECT_FLOAT_EQ(star.size.x, c.starSize.x) << c.normal;
        EXPECT_FLOAT_EQ(star.size.y, c.starSize.y) << c.normal;
        EXPECT_FLOAT_EQ(star.offset.y, c.starOffset.y) << c.normal;
        // The advance is 29 in both sets, so even the star that is 23 wide takes up 29.
        EXPECT_FLOAT_EQ(star.xAdvance, 29.0f) << c.normal;
        for (const char* name : {"normal", "outlined", "outlined-huge-numbers"})
            EXPECT_EQ(fonts->getFont(name)->mWrapMode, c.wrapMode) << c.normal << " " << name;
    }
}

TEST_F(GameFontsTest, IconsSizedAfterTheOutlinedLetterTakeItsHeightAndOffset)
{
    // The two languages stand for the two icon sets, which must agree on the icons below.
    for (Kelvane::Language language : {Kelvane::ENGLISH_NTSC, Kelvane::JAPANESE})
    {
        Kelvane::TextManager::mCurrentLanguage = language;
        GameFonts::reloadGameFonts();
        // Code 10030 is checked in both fonts, because the one in "normal" is also sized after the
        // outlined "O" and not after a letter of its own font.
        const struct
        {
            const char* font;
            unsigned code;
        } sizedAfterO[] = {{"outlined", 10030}, {"normal", 10030}, {"outlined", 9992}, {"outlined", 10047},
                           {"outlined", 9764}};
        for (const auto& c : sizedAfterO)
        {
            const BitmapFont::GlyphInfo& icon = glyph(c.font, c.code);
            // Width and advance are both 40, the height of the "O", and not its width of 30 or its
            // advance of 32. The offset (1, 2) is copied from the letter.
            EXPECT_FLOAT_EQ(icon.size.x, 40.0f) << c.font << " " << c.code;
            EXPECT_FLOAT_EQ(icon.size.y, 40.0f) << c.font << " " << c.code;
            EXPECT_FLOAT_EQ(icon.offset.x, 1.0f) << c.font << " " << c.code;
            EXPECT_FLOAT_EQ(icon.offset.y, 2.0f) << c.font << " " << c.code;
            EXPECT_FLOAT_EQ(icon.xAdvance, 40.0f) << c.font << " " << c.code;
        }
    }
    // The loop ended with Japanese, so these two glyphs come from that language's fonts.
    EXPECT_FLOAT_EQ(glyph("normal", 65509).size.y, 40.0f) << "the small set's new yen sign too";
    EXPECT_FLOAT_EQ(glyph("normal", 36).xAdvance, 14.0f) << "the small dollar sign";
}

TEST_F(GameFontsTest, ReloadingKeepsThreeFontsAndTheNoBreakSpaceMeasuresLikeASpace)
{
    Kelvane::TextManager::mCurrentLanguage = Kelvane::ITALIAN;
    GameFonts::reloadGameFonts();
    // The second reload of the same language must replace the three fonts and not add to them.
    GameFonts::reloadGameFonts();
    EXPECT_EQ(FontManager::getInstancePtr()->mFonts.size(), 3u);
    const BitmapFont::GlyphInfo& space = glyph("normal", 32);
    // The font files hold no character 160, so this glyph was added by the reload. It takes the
    // measures of the space, for example the advance of 7 and the vertical offset of 80.
    const BitmapFont::GlyphInfo& noBreak = glyph("normal", 160);
    // The id has to be 160 and not the 32 of the glyph it was modelled on.
    EXPECT_EQ(noBreak.id, 160u);
    EXPECT_FLOAT_EQ(noBreak.xAdvance, space.xAdvance);
    EXPECT_FLOAT_EQ(noBreak.size.x, space.size.x);
    EXPECT_FLOAT_EQ(noBreak.offset.y, space.offset.y);
    EXPECT_EQ(noBreak.page, space.page);
    // Just the normal font is given the no-break space; the outlined one stays without it.
    EXPECT_EQ(FontManager::getInstancePtr()->getFont("outlined")->mGlyphs.count(160), 0u);
}
