/*
 * Turns a real TrueType font into a bitmap font page with its XML description and checks the
 * result from both ends. A fixture reads the font's bytes and skips the test when they can't be
 * read. Its helper writes the generated XML to a temporary folder and loads it through the
 * engine's BitmapFont, so metrics and kerning are compared as the engine sees them. Pixels are
 * checked straight in the generated RGBA buffer, using positions taken from the loaded glyphs.
 * Generation has to succeed before loading, so those steps use ASSERT.
 */
#include "FontGenerator.h"

#include <string>
#include <vector>

#include <algorithm>

#include <gtest/gtest.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include "TempDir.h"
#include <Kelvane/Core/Logger.h>

using namespace Kelvane;

namespace
{
    const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

class FontGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Logger::mMinimalSeverityToLog = Logger::WARN;
        if (!PondleTools::readWholeFile(kDejaVuSans, ttf))
            GTEST_SKIP() << kDejaVuSans << " is missing (fonts-dejavu-core, scripts/install-deps.sh)";
    }
    // Runs even when SetUp skips the test, so the log level is put back either way.
    void TearDown() override { Logger::mMinimalSeverityToLog = savedSeverity; }

    // Writes the generated font and loads it; the result the load callback reported, or 0.
    int load(const PondleTools::GeneratedFont& generated, BitmapFont& font)
    {
        struct Result
        {
            // Stays 0 if the callback never runs, so a silent failure can't pass for the 1 that
            // the tests expect.
            int value = 0;
            void onLoaded(void* params) { value = static_cast<BitmapFont::FontLoadedParameters*>(params)->result; }
        } result;
        // The callback points at a local object and its value is read on the next line, so the
        // load has to report before it returns. Only the XML is written here; the page image named
        // in it is not.
        font.load(dir.write("generated.xml", generated.xml), CreateMemberCallbackPtr(result, &Result::onLoaded));
        return result.value;
    }

    std::vector<unsigned char> ttf;
    PondleTest::TempDir dir;
    // Initialised when the fixture is constructed, before SetUp changes the level, so it holds the
    // earlier one.
    int savedSeverity = Logger::mMinimalSeverityToLog;
};

TEST_F(FontGeneratorTest, RasterisesGlyphsAndKerningIntoAFontTheEngineReads)
{
    PondleTools::FontGenOptions options;
    options.pixelHeight = 24.0f;
    options.codePoints = PondleTools::asciiCodePoints();
    options.codePoints.push_back(233);      // é
    options.codePoints.push_back(0x10FFFD); // a private-use character the font does not have
    options.face = "DejaVu Sans";
    options.pageFile = "dejavu24.png";
    PondleTools::GeneratedFont generated;
    std::string error;
    ASSERT_TRUE(PondleTools::generateFont(ttf, options, generated, error)) << error;

    // 95 characters from asciiCodePoints plus é. The private-use character is left out of the
    // count and does not make the whole call fail.
    EXPECT_EQ(96, generated.glyphCount);
    EXPECT_GT(generated.kerningCount, 0);
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 384 & 383 is
    // 256.
    EXPECT_EQ(0, generated.pageWidth & (generated.pageWidth - 1));
    EXPECT_EQ(0, generated.pageHeight & (generated.pageHeight - 1));
    ASSERT_EQ(static_cast<size_t>(generated.pageWidth) * generated.pageHeight * 4, generated.rgba.size());

    BitmapFont font;
    ASSERT_EQ(1, load(generated, font));
    EXPECT_EQ("DejaVu Sans", font.mName);
    EXPECT_EQ(std::vector<std::string>{"dejavu24.png"}, font.mPageFiles);
    EXPECT_EQ(96u + 4u, font.mGlyphs.size());
    EXPECT_GT(font.mLineHeight, 20.0f);
    EXPECT_GT(font.mBase, 0.0f);
    EXPECT_LT(font.mBase, font.mLineHeight);

    // The pair A, V is kerned closer in DejaVu Sans, and the measured width shows it.
    const BitmapFont::GlyphInfo& a = font.mGlyphs.at('A');
    const BitmapFont::GlyphInfo& v = font.mGlyphs.at('V');
    EXPECT_LT(font._getKern(a, v), 0.0f);
    EXPECT_LT(font.measureString("AV", 1.0f).x, a.xAdvance + v.xAdvance);

    // The glyph's area on the page holds its coverage; the padding around it stays clear.
    const int x0 = static_cast<int>(a.uvRect.x * generated.pageWidth + 0.5f);
    // The cast truncates, so half a pixel is added first: a product that comes out as 36.9999 must
    // give row 37, not 36.
    const int y0 = static_cast<int>(a.uvRect.y * generated.pageHeight + 0.5f);
    const int w = static_cast<int>(a.size.x);
    const int h = static_cast<int>(a.size.y);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    auto alphaAt = [&generated](int x, int y) {
        // Four bytes a pixel, alpha last: on a page 256 wide, pixel (3, 2) has its alpha at (2 *
        // 256 + 3) * 4 + 3 = 2063.
        return generated.rgba[(static_cast<size_t>(y) * generated.pageWidth + x) * 4 + 3];
    };
    int covered = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            covered += alphaAt(x, y) > 128 ? 1 : 0;
    EXPECT_GT(covered, w * h / 8);
    // A glyph in the first column has no pixel to its left; x0 - 1 would read the end of the row
    // above, or before the buffer on row 0.
    if (x0 > 0)
    {
        for (int y = y0; y < y0 + h; ++y)
            EXPECT_EQ(0, alphaAt(x0 - 1, y));
    }

    const std::vector<unsigned char> png = PondleTools::encodePagePng(generated);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n"), std::string(png.begin(), png.begin() + 8));
}

TEST_F(FontGeneratorTest, DrawScaleAndKerningOptionsReachTheFile)
{
    PondleTools::FontGenOptions options;
    options.pixelHeight = 32.0f;
    options.codePoints = {'A', 'V'};
    options.drawScale = 0.5f;
    PondleTools::GeneratedFont generated;
    std::string error;
    ASSERT_TRUE(PondleTools::generateFont(ttf, options, generated, error)) << error;
    BitmapFont halved;
    ASSERT_EQ(1, load(generated, halved));
    EXPECT_FLOAT_EQ(0.5f, halved.mDrawScale);
    // Shows that this pair does yield kerning, which gives the empty table in the second half its
    // meaning.
    EXPECT_FALSE(halved.mKerning.empty());

    options.kerning = false;
    ASSERT_TRUE(PondleTools::generateFont(ttf, options, generated, error)) << error;
    // The same output object is passed again, so a zero also shows that the count from the first
    // run was replaced.
    EXPECT_EQ(0, generated.kerningCount);
    BitmapFont unkerned;
    ASSERT_EQ(1, load(generated, unkerned));
    EXPECT_TRUE(unkerned.mKerning.empty());
}

TEST_F(FontGeneratorTest, AnOutlineWidensEveryGlyphAndRingsItsInkInTheOutlineColour)
{
    PondleTools::FontGenOptions options;
    options.pixelHeight = 32.0f;
    options.codePoints = {'O', ' '};
    options.kerning = false;
    PondleTools::GeneratedFont plainPage, outlinedPage;
    std::string error;
    ASSERT_TRUE(PondleTools::generateFont(ttf, options, plainPage, error)) << error;
    options.outline = 3;
    ASSERT_TRUE(PondleTools::generateFont(ttf, options, outlinedPage, error)) << error;
    BitmapFont plain, outlined;
    ASSERT_EQ(1, load(plainPage, plain));
    ASSERT_EQ(1, load(outlinedPage, outlined));

    // The box grows by the border on each side and moves out by it; the pen advance stays; a blank stays blank.
    const BitmapFont::GlyphInfo& o = plain.mGlyphs.at('O');
    const BitmapFont::GlyphInfo& ringed = outlined.mGlyphs.at('O');
    // A border of 3 on both sides adds 6 to each dimension, while the offset moves by 3 only.
    EXPECT_FLOAT_EQ(o.size.x + 6, ringed.size.x);
    EXPECT_FLOAT_EQ(o.size.y + 6, ringed.size.y);
    EXPECT_FLOAT_EQ(o.offset.x - 3, ringed.offset.x);
    EXPECT_FLOAT_EQ(o.offset.y - 3, ringed.offset.y);
    EXPECT_FLOAT_EQ(o.xAdvance, ringed.xAdvance);
    EXPECT_FLOAT_EQ(plain.mGlyphs.at(' ').size.x, outlined.mGlyphs.at(' ').size.x);

    // The round letter leaves its box's corner clear; along its middle row the border comes first, opaque and
    // in the outline colour, then the white ink.
    const int x0 = static_cast<int>(ringed.uvRect.x * outlinedPage.pageWidth + 0.5f);
    const int y0 = static_cast<int>(ringed.uvRect.y * outlinedPage.pageHeight + 0.5f);
    EXPECT_EQ(0, outlinedPage.rgba[(static_cast<size_t>(y0) * outlinedPage.pageWidth + x0) * 4 + 3]);
    const int y = y0 + int(ringed.size.y) / 2;
    auto pixel = [&](int x) { return &outlinedPage.rgba[(static_cast<size_t>(y) * outlinedPage.pageWidth + x) * 4]; };
    int x = x0;
    // The bound is tested before the pixel is read. Stopping at 250 steps over the soft outer edge
    // of the border.
    while (x < x0 + int(ringed.size.x) && pixel(x)[3] < 250)
        ++x;
    ASSERT_LT(x, x0 + int(ringed.size.x));
    // The colour is premultiplied by the alpha, as the engine blends it.
    EXPECT_EQ((options.outlineRGB[0] * pixel(x)[3] + 127) / 255, pixel(x)[0]);
    // Adding 127 rounds the division to the nearest whole: colour 200 at alpha 251 gives 50327 /
    // 255 = 197, where plain truncation would give 196.
    EXPECT_EQ((options.outlineRGB[2] * pixel(x)[3] + 127) / 255, pixel(x)[2]);
    // Goes on from the border pixel found above. High red marks the white ink only while the
    // outline colour's own red stays below 250.
    while (x < x0 + int(ringed.size.x) && pixel(x)[0] < 250)
        ++x;
    ASSERT_LT(x, x0 + int(ringed.size.x));
    EXPECT_EQ(255, pixel(x)[3]);

    // No channel of any page pixel outweighs its alpha: a clear pixel adds nothing where it is drawn.
    for (const PondleTools::GeneratedFont* page : {&plainPage, &outlinedPage})
        for (size_t i = 0; i < page->rgba.size(); i += 4)
            ASSERT_LE(std::max({page->rgba[i], page->rgba[i + 1], page->rgba[i + 2]}), page->rgba[i + 3]) << i / 4;

    // A border of 3 was accepted above; 17 is refused. This comes last because the call is handed
    // outlinedPage, which the checks above still read.
    options.outline = 17;
    EXPECT_FALSE(PondleTools::generateFont(ttf, options, outlinedPage, error));
}

TEST_F(FontGeneratorTest, RefusesDataThatIsNotAUsableFont)
{
    PondleTools::FontGenOptions options;
    options.codePoints = PondleTools::asciiCodePoints();
    PondleTools::GeneratedFont generated;
    std::string error;
    EXPECT_FALSE(PondleTools::generateFont({}, options, generated, error));
    // Checked after the first refusal, while the string started out empty; later it could still
    // hold this message.
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PondleTools::generateFont({'n', 'o', 't'}, options, generated, error));
    // Long enough to hold a TrueType header, unlike the three bytes before it, so the content has
    // to be rejected and not just the length.
    const std::vector<unsigned char> text(64, 'x');
    EXPECT_FALSE(PondleTools::generateFont(text, options, generated, error));

    // The font is good here, but it has none of the requested characters, which leaves nothing to
    // draw.
    options.codePoints = {0x10FFFD};
    EXPECT_FALSE(PondleTools::generateFont(ttf, options, generated, error));
    // The same object went through all four refused calls, so none of them left a partial
    // description behind. Encoding a page that was never made gives no bytes.
    EXPECT_TRUE(generated.xml.empty());
    EXPECT_TRUE(PondleTools::encodePagePng(generated).empty());
}
