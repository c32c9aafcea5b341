/*
 * Checks how BitmapFont loads an XML font file, finds glyphs in UTF-8 text, measures text and
 * wraps it. Most tests write one generated font, whose round metrics let expected sizes be added
 * up by hand, into a temporary directory, load it through loadText() and then question the font.
 * Parameterised suites run the same checks over tables of texts for measuring, wrapping and
 * unreadable files. The rest cover fitting text into a box by searching for a scale, adding glyphs
 * from other textures, and fonts that are empty, missing or incomplete.
 */
#include <Kelvane/Graphics/BitmapFont.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;

namespace
{
    // The font the tests measure with: every letter advances 10, the blank 5, the hyphen 6, "é" 12 (it is the
    // file's last glyph, so the line-break glyphs take its advance), line height 20, base 16, one page of
    // 128 x 64 pixels. "A" sits at (10, 20), 8 x 12 pixels, offset (1, 2). Kerning: A then V is -2.
    struct FontFileOptions
    {
        // Written to the file only when drawScaleAttribute is set; without the attribute the
        // loader has to supply its own default.
        float drawScale = 1.0f;
        bool drawScaleAttribute = false;
        bool kerning = true;
        bool questionMark = true;
    };

    // Builds the file as text so that a test can vary one feature and keep the rest. The char
    // count of 0 is followed by real glyphs, and the second info element comes after common, so a
    // loader that trusted the count or read every info would fail the tests.
    std::string fontFileText(const FontFileOptions& options)
    {
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\"?>\n<font>\n"
            << "  <info face=\"Measure Sans\" size=\"20\"/>\n"
            << "  <common lineHeight=\"20\" base=\"16\" scaleW=\"128\" scaleH=\"64\" pages=\"1\"";
        if (options.drawScaleAttribute)
            xml << " drawScale=\"" << options.drawScale << "\"";
        xml << "/>\n"
            << "  <info face=\"read only before common\"/>\n"
            << "  <pages><page id=\"0\" file=\"measure_0.png\"/></pages>\n"
            << "  <chars count=\"0\">\n";
        auto glyph = [&xml](unsigned id, int x, int y, int w, int h, int xo, int yo, int advance) {
            xml << "    <char id=\"" << id << "\" x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\""
                << h << "\" xoffset=\"" << xo << "\" yoffset=\"" << yo << "\" xadvance=\"" << advance
                << "\" page=\"0\" chnl=\"15\"/>\n";
        };
        // The blank has no picture but an advance of 5, the width that the wrapping cases below
        // add between words.
        glyph(32, 0, 0, 0, 0, 0, 16, 5);
        glyph(45, 0, 0, 5, 2, 0, 8, 6);
        if (options.questionMark)
            glyph(63, 0, 0, 6, 12, 0, 4, 7);
        for (unsigned c = 'A'; c <= 'Z'; ++c)
        {
            if (c == 'A')
                glyph(c, 10, 20, 8, 12, 1, 2, 10);
            else
                glyph(c, 0, 0, 9, 12, 0, 4, 10);
        }
        for (unsigned c = 'a'; c <= 'z'; ++c)
            glyph(c, 0, 0, 8, 9, 0, 7, 10);
        // Has to stay last: the loader gives the line-break glyphs the advance of the last glyph
        // in the file, and the tests expect 12 there.
        glyph(233, 0, 0, 10, 14, 0, 2, 12);
        xml << "  </chars>\n";
        if (options.kerning)
            xml << "  <kernings count=\"1\"><kerning first=\"65\" second=\"86\" amount=\"-2\"/></kernings>\n";
        xml << "</font>\n";
        return xml.str();
    }

    // Records what the font's load callback was told.
    struct FontLoadRecorder
    {
        std::vector<int> results;
        std::vector<BitmapFont*> fonts;
        void onLoaded(void* params)
        {
            BitmapFont::FontLoadedParameters* loaded = static_cast<BitmapFont::FontLoadedParameters*>(params);
            results.push_back(loaded->result);
            fonts.push_back(loaded->font);
        }
        // The callback is bound to this object, so the recorder has to live until the load has
        // reported.
        SharedPtr<Callback> callback() { return CreateMemberCallbackPtr(*this, &FontLoadRecorder::onLoaded); }
    };

    // A texture of a given pixel size that never touches GL.
    class FontTestTexture : public Texture
    {
    public:
        FontTestTexture(unsigned width, unsigned height) : Texture("sized", TT_Programmatic)
        {
            width_ = width;
            height_ = height;
        }
    };
}

// Gives each test its own temporary directory and quiets the log below warnings while it runs. The
// font under test is a local of the test, and the helpers fill it.
class BitmapFontTest : public ::testing::Test
{
protected:
    void SetUp() override { Logger::mMinimalSeverityToLog = Logger::WARN; }
    void TearDown() override { Logger::mMinimalSeverityToLog = savedSeverity; }

    // Loads the font file text into `font`; returns the callback results.
    std::vector<int> loadText(BitmapFont& font, const std::string& text, const std::string& name = "font.xml")
    {
        // The recorder is a local and its results are returned as soon as load() is back, so these
        // tests count on the callback running inside load().
        FontLoadRecorder recorder;
        font.load(dir.write(name, text), recorder.callback());
        for (BitmapFont* reported : recorder.fonts)
            EXPECT_EQ(&font, reported);
        return recorder.results;
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with an unloaded font and fails at its own checks too.
    void loadMeasureFont(BitmapFont& font, const FontFileOptions& options = FontFileOptions())
    {
        ASSERT_EQ(std::vector<int>{1}, loadText(font, fontFileText(options)));
    }

    PondleTest::TempDir dir;
    // Read when the fixture is constructed, which is before SetUp() changes the level, so
    // TearDown() puts the earlier one back.
    int savedSeverity = Logger::mMinimalSeverityToLog;
};

TEST_F(BitmapFontTest, LoadsFaceMetricsPagesAndGlyphs)
{
    BitmapFont font;
    loadMeasureFont(font);

    EXPECT_EQ("Measure Sans", font.mName); // the "info" after "common" is not read
    EXPECT_FLOAT_EQ(1.0f, font.mDrawScale);
    EXPECT_FLOAT_EQ(20.0f, font.mLineHeight);
    EXPECT_FLOAT_EQ(16.0f, font.mBase);
    EXPECT_EQ(std::vector<std::string>{"measure_0.png"}, font.mPageFiles);
    EXPECT_TRUE(font.mPageTextures.empty()); // the font manager supplies them

    const BitmapFont::GlyphInfo& a = font.mGlyphs.at('A');
    EXPECT_EQ(65u, a.id);
    // Texture coordinates are pixels over the page size from common: x is 10 / 128 and y is 20 /
    // 64, which is 0.3125.
    EXPECT_FLOAT_EQ(10.0f / 128.0f, a.uvRect.x);
    EXPECT_FLOAT_EQ(20.0f / 64.0f, a.uvRect.y);
    EXPECT_FLOAT_EQ(8.0f / 128.0f, a.uvRect.width);
    EXPECT_FLOAT_EQ(12.0f / 64.0f, a.uvRect.height);
    EXPECT_EQ(Vector2(8.0f, 12.0f), a.size);
    EXPECT_EQ(Vector2(1.0f, 2.0f), a.offset);
    EXPECT_FLOAT_EQ(10.0f, a.xAdvance);
    EXPECT_EQ(0, a.page);

    // The end of text and the line breaks get empty glyphs with the advance of the file's last glyph.
    for (unsigned code : {0u, 10u, 13u, 8232u})
    {
        SCOPED_TRACE(code);
        const BitmapFont::GlyphInfo& g = font.mGlyphs.at(code);
        EXPECT_EQ(code, g.id);
        EXPECT_EQ(Rect(), g.uvRect);
        EXPECT_EQ(Vector2(0.0f, 0.0f), g.size);
        EXPECT_FLOAT_EQ(12.0f, g.xAdvance);
    }
    // Kerning is kept under the two character codes in decimal, first and second joined by an
    // underscore, so the order of the pair matters.
    EXPECT_FLOAT_EQ(-2.0f, font.mKerning.at("65_86"));
}

TEST_F(BitmapFontTest, DrawScaleScalesEverySizeButNotTheTextureCoordinates)
{
    FontFileOptions options;
    options.drawScaleAttribute = true;
    options.drawScale = 0.5f;
    BitmapFont font;
    loadMeasureFont(font, options);

    EXPECT_FLOAT_EQ(0.5f, font.mDrawScale);
    // The scale is applied once, while loading: 20 * 0.5 = 10. Code that reads the metrics later
    // must not apply it again.
    EXPECT_FLOAT_EQ(10.0f, font.mLineHeight);
    EXPECT_FLOAT_EQ(8.0f, font.mBase);
    const BitmapFont::GlyphInfo& a = font.mGlyphs.at('A');
    EXPECT_EQ(Vector2(4.0f, 6.0f), a.size);
    EXPECT_EQ(Vector2(0.5f, 1.0f), a.offset);
    EXPECT_FLOAT_EQ(5.0f, a.xAdvance);
    // Still over the unscaled page, since the glyph's place in the texture does not depend on the
    // size it is drawn at.
    EXPECT_FLOAT_EQ(10.0f / 128.0f, a.uvRect.x);
    EXPECT_FLOAT_EQ(12.0f / 64.0f, a.uvRect.height);
    EXPECT_FLOAT_EQ(-1.0f, font.mKerning.at("65_86"));
    // A then V: 5 - 1 + 5.
    EXPECT_FLOAT_EQ(9.0f, font.measureString("AV", 1.0f).x);
}

struct FontMeasureCase
{
    // Becomes part of the test's name with other characters turned into "_", so two names in a
    // table must still differ after that.
    const char* name;
    std::string text;
    float scale;
    Vector2 expected;
};

// GoogleTest finds this by its name and parameter type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const FontMeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapFontMeasure : public BitmapFontTest, public ::testing::WithParamInterface<FontMeasureCase>
{
};

// The width is that of the widest line. The height is the number of breaks plus one, times 20 and
// the scale, except that an empty text has no height at all.
TEST_P(BitmapFontMeasure, WidestLineAndAllLines)
{
    BitmapFont font;
    loadMeasureFont(font);
    const FontMeasureCase& c = GetParam();
    const Vector2 size = font.measureString(c.text, c.scale);
    EXPECT_FLOAT_EQ(c.expected.x, size.x);
    EXPECT_FLOAT_EQ(c.expected.y, size.y);
}

// A character without a glyph adds no width here, although getGlyph() would answer "?": "a\x01b"
// is 20 wide, not 27. A cut or stray byte is skipped the same way but the line keeps its height of
// 20. Literals are split after a hex escape because the escape would otherwise swallow a following
// hex digit such as "c", and the text with a zero byte passes its length because the constructor
// would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontMeasure,
    ::testing::Values(FontMeasureCase{"empty", "", 1.0f, Vector2(0.0f, 0.0f)},
                      FontMeasureCase{"one line feed", "\n", 1.0f, Vector2(0.0f, 40.0f)},
                      FontMeasureCase{"carriage return and line feed are two breaks", "\r\n", 1.0f,
                                      Vector2(0.0f, 60.0f)},
                      FontMeasureCase{"line separator", "ab\xE2\x80\xA8" "c", 1.0f, Vector2(20.0f, 40.0f)},
                      FontMeasureCase{"kerned pair", "AV", 1.0f, Vector2(18.0f, 20.0f)},
                      FontMeasureCase{"unkerned order", "VA", 1.0f, Vector2(20.0f, 20.0f)},
                      FontMeasureCase{"scaled", "ab", 2.0f, Vector2(40.0f, 40.0f)},
                      FontMeasureCase{"widest line", "ab\ncde", 1.0f, Vector2(30.0f, 40.0f)},
                      FontMeasureCase{"trailing break counts the empty line", "ab\n", 1.0f, Vector2(20.0f, 40.0f)},
                      FontMeasureCase{"two-byte character", "\xC3\xA9", 1.0f, Vector2(12.0f, 20.0f)},
                      FontMeasureCase{"character without glyph is skipped", "a\x01" "b", 1.0f,
                                      Vector2(20.0f, 20.0f)},
                      FontMeasureCase{"sequence cut off by the end", "a\xC3", 1.0f, Vector2(10.0f, 20.0f)},
                      FontMeasureCase{"three-byte sequence cut short", "\xE2\x82", 1.0f, Vector2(0.0f, 20.0f)},
                      FontMeasureCase{"stray continuation byte", "\x80" "a", 1.0f, Vector2(10.0f, 20.0f)},
                      FontMeasureCase{"zero byte ends the text", std::string("a\0bc", 4), 1.0f,
                                      Vector2(10.0f, 20.0f)}),
    [](const ::testing::TestParamInfo<FontMeasureCase>& info) {
        // Test names may hold only letters, digits and "_". The cast matters because isalnum() is
        // undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(BitmapFontTest, KerningChangesTheMeasuredWidth)
{
    FontFileOptions plain;
    plain.kerning = false;
    BitmapFont unkerned;
    loadMeasureFont(unkerned, plain);
    BitmapFont kerned;
    loadMeasureFont(kerned);

    // 10 + 10 without kerning and 10 - 2 + 10 = 18 with it. The kerning scales along with the
    // advances, so scale 2 gives 36.
    EXPECT_FLOAT_EQ(20.0f, unkerned.measureString("AV", 1.0f).x);
    EXPECT_FLOAT_EQ(18.0f, kerned.measureString("AV", 1.0f).x);
    EXPECT_FLOAT_EQ(36.0f, kerned.measureString("AV", 2.0f).x);
    EXPECT_FLOAT_EQ(-2.0f, kerned._getKern(kerned.mGlyphs.at('A'), kerned.mGlyphs.at('V')));
    // The pair is looked up in reading order; V then A has no entry and gives 0.
    EXPECT_FLOAT_EQ(0.0f, kerned._getKern(kerned.mGlyphs.at('V'), kerned.mGlyphs.at('A')));
    // Measuring one character never kerns.
    EXPECT_FLOAT_EQ(10.0f, kerned.measureCharacter('A', 1.0f).x);
}

// getGlyph() takes the position by reference and leaves it on the last byte of the character it
// read, so a loop that adds one per round lands on the next character.
TEST_F(BitmapFontTest, GlyphLookupDecodesUTF8AndFallsBack)
{
    BitmapFont font;
    loadMeasureFont(font);

    const std::string accented = "\xC3\xA9" "a";
    unsigned pos = 0;
    // 0xC3 0xA9 carries the bits 3 and 41: 3 * 64 + 41 = 233.
    EXPECT_EQ(233u, font.getGlyph(pos, accented).id);
    EXPECT_EQ(1u, pos); // on the sequence's last byte
    // The bytes are in a static buffer shared by all fonts, so they are read here before another
    // lookup replaces them.
    EXPECT_EQ(0xC3, BitmapFont::mUTF8Bytes[0]);
    EXPECT_EQ(0xA9, BitmapFont::mUTF8Bytes[1]);
    pos = 2;
    EXPECT_EQ(unsigned('a'), font.getGlyph(pos, accented).id);

    // Missing characters become "?"; a sequence cut off by the end stands for its one byte, read in bounds.
    pos = 0;
    EXPECT_EQ(63u, font.getGlyph(pos, "\x01").id);
    const std::string cut = "a\xE2\x82";
    pos = 1;
    // 0xE2 opens a three-byte sequence but one byte follows, so the lead byte itself is the key
    // and the position stays where it was.
    EXPECT_EQ(0xE2u, font._getGlyphKey(pos, cut));
    EXPECT_EQ(1u, pos);
    // An overlong form is not a character either.
    pos = 0;
    // Decoded blindly, the two bytes would give 1 * 64 + 1 = 65, the letter "A".
    EXPECT_EQ(0xC1u, font._getGlyphKey(pos, "\xC1\x81"));
    EXPECT_EQ(0u, pos);
    // Past the end of the text: the terminating zero.
    pos = 3;
    // The position equals the length here, and the answer is the empty glyph that marks the end of
    // text, not the "?" fallback.
    EXPECT_EQ(0u, font.getGlyph(pos, "abc").id);

    // Without "?", the lowest glyph stands in: glyph 0, with the advance of the file's last glyph.
    FontFileOptions noQuestionMark;
    noQuestionMark.questionMark = false;
    BitmapFont bare;
    loadMeasureFont(bare, noQuestionMark);
    pos = 0;
    const BitmapFont::GlyphInfo& fallback = bare.getGlyph(pos, "\x01");
    EXPECT_EQ(0u, fallback.id);
    EXPECT_FLOAT_EQ(12.0f, fallback.xAdvance);
}

// Covers a font that was never loaded. The lookup returns a reference and so needs some glyph to
// refer to even when the table is empty: it answers one with no size and no advance. Measuring
// then gives zero, and fitting hands the text back unwrapped.
TEST_F(BitmapFontTest, AFontWithoutGlyphsAnswersSafely)
{
    BitmapFont font;
    unsigned pos = 0;
    const BitmapFont::GlyphInfo& glyph = font.getGlyph(pos, "A");
    EXPECT_FLOAT_EQ(0.0f, glyph.xAdvance);
    EXPECT_EQ(Vector2(0.0f, 0.0f), glyph.size);
    EXPECT_EQ(Vector2(0.0f, 0.0f), font.measureString("abc", 1.0f));
    EXPECT_EQ(Vector2(0.0f, 0.0f), font.measureCharacter('a', 1.0f));
    float scaleOut = 0.0f;
    EXPECT_EQ("abc", font.wrapStringInSize(scaleOut, "abc", 1.0f, Vector2(10.0f, 10.0f)));
}

TEST_F(BitmapFontTest, MeasureCharacter)
{
    BitmapFont font;
    loadMeasureFont(font);
    // A line break has no width but the height of a line, 20 * 2 = 40, although its glyph carries
    // an advance of 12.
    EXPECT_EQ(Vector2(0.0f, 40.0f), font.measureCharacter(10, 2.0f));
    EXPECT_EQ(Vector2(0.0f, 20.0f), font.measureCharacter(8232, 1.0f));
    EXPECT_EQ(Vector2(24.0f, 40.0f), font.measureCharacter(233, 2.0f));
    // No glyph means no height either, unlike measureString(), which still counts the line such a
    // character stands on.
    EXPECT_EQ(Vector2(0.0f, 0.0f), font.measureCharacter(1, 1.0f));
}

struct FontWrapCase
{
    const char* name;
    // 1 breaks between words, 0 between characters.
    int wrapMode;
    std::string text;
    float width;
    std::string expected;
    // Lines beyond the first; the test adds the one that a text starts with.
    int addedLines;
};

void PrintTo(const FontWrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapFontWrap : public BitmapFontTest, public ::testing::WithParamInterface<FontWrapCase>
{
};

// Runs both forms of wrapString(), with and without the line counter, which have to return the
// same text.
TEST_P(BitmapFontWrap, BreaksAndCountsLines)
{
    BitmapFont font;
    loadMeasureFont(font);
    const FontWrapCase& c = GetParam();
    font.mWrapMode = c.wrapMode;
    // Starts at 1 for the line that the text begins on, so the count afterwards is the total
    // number of lines.
    int lines = 1;
    EXPECT_EQ(c.expected, font.wrapString(lines, c.text, 1.0f, c.width));
    EXPECT_EQ(1 + c.addedLines, lines);
    EXPECT_EQ(c.expected, font.wrapString(c.text, 1.0f, c.width));
}

// In word mode a text that fits comes back untouched, as "abc def" does at 30 + 5 + 30 = 65;
// otherwise each word is written with a blank after it, even the last. A first word wider than the
// box still gets a break before it, which leaves an empty first line. In character mode "abcdef"
// breaks at 35 because a fourth letter would reach 40. "ab\r\ncd" at 15 gains four lines: one
// before b, one for each of the two break characters, and one before d.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontWrap,
    ::testing::Values(
        // Words: letters 10, blank 5.
        FontWrapCase{"words that fit together stay", 1, "abc def", 65.0f, "abc def", 0},
        FontWrapCase{"fitting text counts its line feeds", 1, "abc\ndef", 100.0f, "abc\ndef", 1},
        FontWrapCase{"two words each fitting a line", 1, "abc def", 40.0f, "abc \ndef ", 1},
        FontWrapCase{"a first word wider than the width", 1, "abcdef gh", 40.0f, "\nabcdef \ngh ", 2},
        FontWrapCase{"a word holding a line feed", 1, "abc de\nfgh ij", 40.0f, "abc \nde\nfgh \nij ", 3},
        FontWrapCase{"a word ending in a line feed", 1, "abcd ef\n gh", 40.0f, "abcd \nef\ngh ", 2},
        FontWrapCase{"adjacent blanks keep an empty word", 1, "ab  cd", 30.0f, "ab  \ncd ", 1},
        // A line holds its words and the blanks between them: one blank too wide wraps, an exact fit stays.
        FontWrapCase{"a second word one blank too wide", 1, "abc ab", 50.0f, "abc \nab ", 1},
        FontWrapCase{"a word one blank too wide after a wrap", 1, "abcd abc ab", 50.0f, "abcd \nabc \nab ", 2},
        FontWrapCase{"words filling a line exactly after a wrap", 1, "abcdef ab abc", 55.0f, "\nabcdef \nab abc ", 2},
        FontWrapCase{"a word one blank too wide after a line feed", 1, "abc de\nfgh i", 40.0f, "abc \nde\nfgh \ni ", 3},
        // Characters: no kerning, line feeds and carriage returns become line feeds.
        FontWrapCase{"characters of a fitting text, line feeds not counted", 0, "ab\ncd", 100.0f, "ab\ncd", 0},
        FontWrapCase{"characters", 0, "abcdef", 35.0f, "abc\ndef", 1},
        FontWrapCase{"carriage returns become line feeds", 0, "ab\r\ncd", 15.0f, "a\nb\n\nc\nd", 4},
        FontWrapCase{"multi-byte characters stay whole", 0, "\xC3\xA9\xC3\xA9", 20.0f, "\xC3\xA9\n\xC3\xA9", 1}),
    [](const ::testing::TestParamInfo<FontWrapCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A hyphen becomes a place to break by having a blank put after it for the word wrapping. The
// blank has to come out again, or a text that needed no break would come back changed.
TEST_F(BitmapFontTest, FittingBreaksAfterHyphensAndTakesTheBlanksOutAgain)
{
    BitmapFont font;
    loadMeasureFont(font);
    float scaleOut = 0.0f;

    // "one-" is 36 wide and "two" 30; the box holds either on a line, not both, and two lines.
    EXPECT_EQ("one-\ntwo ", font.wrapStringInSize(scaleOut, "one-two", 1.0f, Vector2(40.0f, 40.0f)));
    EXPECT_FLOAT_EQ(1.0f, scaleOut);

    // A text that fits comes back as it was, hyphens, a trailing hyphen and a trailing line feed included.
    const char* const unchanged[] = {"one-two", "ab-", "ab\n", "a - b", "a--b"};
    for (const char* text : unchanged)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, font.wrapStringInSize(scaleOut, text, 2.0f, Vector2(500.0f, 500.0f)));
        // A text that fits at the requested scale keeps it; the box is not filled by enlarging the
        // text.
        EXPECT_FLOAT_EQ(2.0f, scaleOut);
    }
    // Carriage returns are dropped where the answer holds a hyphen.
    EXPECT_EQ("a-b\nc", font.wrapStringInSize(scaleOut, "a-b\r\nc", 1.0f, Vector2(500.0f, 500.0f)));

    // The counter form does not touch the counter.
    int lines = 7;
    // Starts at 7, a number these two lines could not produce, so an untouched counter can be told
    // from one that was set or reset.
    EXPECT_EQ("one-\ntwo ", font.wrapStringInSize(lines, scaleOut, "one-two", 1.0f, Vector2(40.0f, 40.0f)));
    EXPECT_EQ(7, lines);
}

// The search compares the wrapped height with the box and tries other scales, because a smaller
// scale both lowers the lines and fits more words on each.
TEST_F(BitmapFontTest, FittingShrinksTheScaleUntilTheLinesFitTheBoxHeight)
{
    BitmapFont font;
    loadMeasureFont(font);
    const std::string text = "abc def ghi jkl mno pqr stu vwx";
    const Vector2 box(100.0f, 45.0f);
    float scaleOut = 0.0f;
    const std::string answer = font.wrapStringInSize(scaleOut, text, 1.0f, box);

    EXPECT_LT(scaleOut, 1.0f);
    EXPECT_GT(scaleOut, 0.0f);
    int lines = 1;
    // Wrapping again at the reported scale must give the same text, so a caller can draw the
    // answer at scaleOut without its lines changing.
    EXPECT_EQ(answer, font.wrapString(lines, text, scaleOut, box.x));
    const float height = static_cast<float>(lines) * font.mLineHeight * scaleOut;
    // The search stops when the height is near enough, so it is checked to within 5 and not for
    // equality.
    EXPECT_LT(std::fabs(height - box.y), 5.0f);
    // Each wrapped line ends in a blank that the wrapping does not count against the width but
    // measureString() does, hence one blank of leeway.
    EXPECT_LE(font.measureString(answer, scaleOut).x, box.x + font.measureCharacter(' ', scaleOut).x);

    // At scale 1 the text would need more lines than the box holds.
    int unscaledLines = 1;
    font.wrapString(unscaledLines, text, 1.0f, box.x);
    // At most three words fit across, 3 * 30 + 2 * 5 = 100, so eight words need at least three
    // lines, 60 against 45.
    EXPECT_GT(static_cast<float>(unscaledLines) * font.mLineHeight, box.y);
}

// "abc def" wraps into two lines of 20 in a box narrower than itself, and stays one line at the scales where it
// fits across: between the two no scale gives the box's height of 30, and the search closes on the jump. What it
// answers is at most as tall as the box allows, whichever side it closed from.
TEST_F(BitmapFontTest, WhereTheWrappingJumpsALineTheAnswerStillFitsTheBox)
{
    BitmapFont font;
    loadMeasureFont(font);
    // On one line the text is 65 wide at scale 1, so every width here wraps it there, at a height
    // of 40. Two lines come down to 30 at scale 0.75, but the text is then 48.75 wide and from
    // width 49 on fits on one line, only 15 high.
    for (int width = 48; width <= 64; ++width)
    {
        SCOPED_TRACE(width);
        float scaleOut = 0.0f;
        const std::string answer = font.wrapStringInSize(scaleOut, "abc def", 1.0f, Vector2(float(width), 30.0f));
        // The limit is the box height of 30 plus the 5 the search tolerates.
        EXPECT_LT(font.measureString(answer, scaleOut).y, 35.0f) << answer << " at " << scaleOut;
    }
}

// Calls the search directly with its upper scale first and its lower scale second, and boxes whose
// height it cannot meet. What is tested is that the calls return and that the scale stays within
// the given range.
TEST_F(BitmapFontTest, TheScaleSearchEndsEvenWhenNoScaleFits)
{
    BitmapFont font;
    loadMeasureFont(font);
    float scaleOut = 0.0f;
    // Lines of one word each: every scale gives the same number of lines, so no height matches the box.
    const std::string answer = font._recursiveBinaryMeasure(scaleOut, "ab\ncd\nef\ngh", 1.0f, 0.1f,
                                                            Vector2(100.0f, 1000.0f));
    // Four lines are at most 80 high at scale 1, far from 1000, so the search runs out of range
    // without a match and still has to return the text.
    EXPECT_EQ("ab\ncd\nef\ngh", answer);
    EXPECT_GE(scaleOut, 0.1f);
    // Allows 0.01 above the upper scale.
    EXPECT_LE(scaleOut, 1.01f);
    // Huge scales, where 0.01 is below the float's resolution, end too.
    font._recursiveBinaryMeasure(scaleOut, "ab", 4.0e7f, 1.0e7f, Vector2(1.0f, 1.0f));
    // Floats near 4.0e7 are 4 apart, so adding 0.01 there changes nothing, and a search that
    // relied on such steps to close its range would never finish.
    EXPECT_GE(scaleOut, 1.0e7f);
}

// addGlyphKey() works on a font that was never loaded; the line height and draw scale it needs are
// set by hand. A glyph taller than the line is first shrunk to it, then the draw scale is applied.
TEST_F(BitmapFontTest, AddedGlyphsAreShrunkToTheLineAndShareTheirTexturesPages)
{
    BitmapFont font;
    font.mLineHeight = 30.0f;
    font.mDrawScale = 0.5f;
    SharedPtr<Texture> icons(new FontTestTexture(128, 64));
    SharedPtr<Texture> other(new FontTestTexture(32, 32));

    font.addGlyphKey(0xE000, Rect(32.0f, 16.0f, 40.0f, 40.0f), Vector2(40.0f, 40.0f), Vector2(2.0f, 4.0f), 20.0f,
                     icons);
    const BitmapFont::GlyphInfo& tall = font.mGlyphs.at(0xE000);
    EXPECT_EQ(Vector2(15.0f, 15.0f), tall.size); // (30, 30) x draw scale
    // The advance shrinks with the glyph, by 30 / 40 = 0.75, and then by the draw scale, to 7.5.
    EXPECT_FLOAT_EQ(20.0f * 0.75f * 0.5f, tall.xAdvance);
    // The offset takes the draw scale only: 2 * 0.5 and 4 * 0.5, without the 0.75.
    EXPECT_EQ(Vector2(1.0f, 2.0f), tall.offset);
    // The rectangle is given in pixels and divided by the size of this texture: 32 / 128 and 16 /
    // 64 are both 0.25.
    EXPECT_EQ(Rect(0.25f, 0.25f, 40.0f / 128.0f, 40.0f / 64.0f), tall.uvRect);
    EXPECT_EQ(0, tall.page);

    font.addGlyphKey(0xE001, Rect(0.0f, 0.0f, 16.0f, 16.0f), Vector2(16.0f, 20.0f), Vector2(0.0f, 0.0f), 18.0f,
                     icons);
    // 20 is below the line height of 30, so only the draw scale applies. The comparison uses the
    // height before that scale.
    EXPECT_EQ(Vector2(8.0f, 10.0f), font.mGlyphs.at(0xE001).size);
    EXPECT_FLOAT_EQ(9.0f, font.mGlyphs.at(0xE001).xAdvance);
    // The same texture again reuses its page instead of adding a second one.
    EXPECT_EQ(0, font.mGlyphs.at(0xE001).page);

    font.addGlyphKey(0xE000, Rect(0.0f, 0.0f, 8.0f, 8.0f), Vector2(8.0f, 8.0f), Vector2(0.0f, 0.0f), 8.0f, other);
    EXPECT_EQ(1, font.mGlyphs.at(0xE000).page); // replaced, on a new page
    ASSERT_EQ(2u, font.mPageTextures.size());
    EXPECT_EQ(other.get(), font.mPageTextures[1].get());
    // Divided by the new texture's 32 pixels, 8 / 32 = 0.25; the size of the old page must not
    // linger after the replacement.
    EXPECT_EQ(Rect(0.0f, 0.0f, 0.25f, 0.25f), font.mGlyphs.at(0xE000).uvRect);
}

struct BrokenFontCase
{
    const char* name;
    std::string text;
};

void PrintTo(const BrokenFontCase& c, std::ostream* os)
{
    *os << c.name;
}

class BitmapFontBrokenFile : public BitmapFontTest, public ::testing::WithParamInterface<BrokenFontCase>
{
};

// A file that exists but cannot be used reports nothing at all, so a caller waiting for the
// callback gets no answer. The font must also keep nothing of what was read before the fault, such
// as the glyph that the cut-off text begins.
TEST_P(BitmapFontBrokenFile, LeavesTheFontEmptyWithoutCallingBack)
{
    BitmapFont font;
    EXPECT_TRUE(loadText(font, GetParam().text).empty());
    EXPECT_TRUE(font.mGlyphs.empty());
    EXPECT_TRUE(font.mPageFiles.empty());
    unsigned pos = 0;
    EXPECT_FLOAT_EQ(0.0f, font.getGlyph(pos, "a").xAdvance);
    EXPECT_EQ(Vector2(0.0f, 0.0f), font.measureString("abc", 1.0f));
}

// The last case is well-formed XML with a different root element, so it gets past the parser and
// has to be turned away by the loader.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontBrokenFile,
    ::testing::Values(BrokenFontCase{"empty", ""}, BrokenFontCase{"not XML", "\x89PNG\r\n\x1a\n garbage"},
                      BrokenFontCase{"cut off", "<font><common lineHeight=\"20\"/><chars><char id=\"65\""},
                      BrokenFontCase{"another document", "<ImageList><Image/></ImageList>"}),
    [](const ::testing::TestParamInfo<BrokenFontCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Unlike an unreadable file, an absent one does reach the callback, with result 3 where a good
// load gives 1.
TEST_F(BitmapFontTest, AMissingFileReportsNotFound)
{
    BitmapFont font;
    FontLoadRecorder recorder;
    font.load(dir.file("absent.xml"), recorder.callback());
    EXPECT_EQ(std::vector<int>{3}, recorder.results);
    EXPECT_TRUE(font.mGlyphs.empty());

    // Without a callback nothing is reported and nothing breaks.
    BitmapFont quiet;
    quiet.load(dir.file("absent.xml"), SharedPtr<Callback>());
    EXPECT_TRUE(quiet.mGlyphs.empty());
}

TEST_F(BitmapFontTest, IncompleteFontFilesLoadWithDefaults)
{
    // No "common", no "chars": draw scale 1, no line height, only the empty glyphs.
    BitmapFont bare;
    EXPECT_EQ(std::vector<int>{1}, loadText(bare, "<font><info face=\"Bare\"/></font>", "bare.xml"));
    EXPECT_EQ("Bare", bare.mName);
    EXPECT_FLOAT_EQ(1.0f, bare.mDrawScale);
    EXPECT_FLOAT_EQ(0.0f, bare.mLineHeight);
    // The codes 0, 10, 13 and 8232, which the loader adds whatever the file holds.
    EXPECT_EQ(4u, bare.mGlyphs.size());
    unsigned pos = 0;
    // There is neither "x" nor "?", so the lowest code stands in, which is the empty glyph 0.
    EXPECT_EQ(0u, bare.getGlyph(pos, "x").id);

    // A page size of 0 and a glyph on a page the file does not have.
    BitmapFont damaged;
    EXPECT_EQ(std::vector<int>{1},
              loadText(damaged,
                       "<font><common lineHeight=\"10\" base=\"8\" scaleW=\"0\" scaleH=\"64\"/>"
                       "<pages><page id=\"0\" file=\"p.png\"/></pages>"
                       "<chars><char id=\"65\" x=\"4\" y=\"4\" width=\"4\" height=\"4\" xadvance=\"5\" page=\"7\"/>"
                       "<char id=\"66\"/></chars>"
                       "<kernings><kerning first=\"65\"/></kernings></font>",
                       "damaged.xml"));
    const BitmapFont::GlyphInfo& a = damaged.mGlyphs.at('A');
    // Page 7 is not in the file; page 0 takes its place, so the index can be used on the list of
    // pages.
    EXPECT_EQ(0, a.page);
    // The page width of 0 would make a plain division infinite, and that would spread into every
    // quad drawn with this glyph.
    EXPECT_TRUE(std::isfinite(a.uvRect.x) && std::isfinite(a.uvRect.width));
    EXPECT_FLOAT_EQ(5.0f, a.xAdvance);
    EXPECT_FLOAT_EQ(0.0f, damaged.mGlyphs.at('B').xAdvance); // missing attributes read as 0
    // The pair has no second code and no amount; both read as 0, which gives the key "65_0" and no
    // shift.
    EXPECT_FLOAT_EQ(0.0f, damaged.mKerning.at("65_0"));
}
