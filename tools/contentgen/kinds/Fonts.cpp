// The game's bitmap fonts: for every font family of the languages, "normal", "outlined" and the huge outlined
// digits, rasterised from the system's fonts with the characters of the text tables; and the inline icon
// images that the game adds to the fonts as extra glyphs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <Kelvane/Core/Logger.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "FontGenerator.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        // Decodes UTF-8 into code points; a broken sequence is skipped byte by byte.
        void addCodePoints(const std::string& text, std::set<unsigned>& out)
        {
            // The read position moves on by a whole character or by one byte, so damaged text
            // costs only the bytes that can't be read and the loop still ends. The results go into
            // a set that may already hold codes, which lets several texts add to one family and
            // makes repeats harmless.
            for (size_t i = 0; i < text.size();)
            {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // The high bits of the first byte give the length of the sequence: 0xxxxxxx is one
                // byte, 110xxxxx two, 1110xxxx three and 11110xxx four. Any other value, such as a
                // continuation byte met on its own, gives 0 and counts as broken.
                const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
                // The second test catches a sequence cut off by the end of the text, so the loop
                // over the continuation bytes can't read past it.
                if (length == 0 || i + size_t(length) > text.size())
                {
                    ++i;
                    continue;
                }
                // The mask keeps the payload bits of the first byte, and each further byte adds
                // six. For the euro sign, E2 82 AC, the mask is 0x0F and leaves 2; adding 0x02
                // gives 0x82, and adding 0x2C gives 0x20AC.
                unsigned code = length == 1 ? c : c & (0xFF >> (length + 1));
                for (int k = 1; k < length; ++k)
                    code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
                // Control characters have no glyph to draw, so a line break or carriage return in
                // the text never reaches the font.
                if (code >= 32)
                    out.insert(code);
                i += size_t(length);
            }
        }

        // The texts of every column of the text table, by column name.
        std::map<std::string, std::string> textsByColumn(const std::string& table)
        {
            // The cells of a column are joined with nothing between them, because the caller only
            // wants to know which characters occur. With the header K, A, B and the rows k1, x, y
            // and k2, z, the result is "xz" for A and "y" for B.
            std::map<std::string, std::string> texts;
            std::istringstream lines(table);
            std::string line;
            std::vector<std::string> columns;
            while (std::getline(lines, line))
            {
                std::vector<std::string> fields;
                std::istringstream cells(line);
                std::string cell;
                while (std::getline(cells, cell, '\t'))
                    fields.push_back(cell);
                // The first line with any cell is the header. An empty line yields no cells, so
                // blank lines above the header are passed over.
                if (columns.empty())
                {
                    columns = fields;
                    continue;
                }
                // Cell 0 belongs to no text, so counting starts at 1. Short rows simply end early,
                // and cells beyond the last header are dropped because they have no column name.
                for (size_t i = 1; i < fields.size() && i < columns.size(); ++i)
                    texts[columns[i]] += fields[i];
            }
            return texts;
        }

        // The languages that share one normal font file, and the union of the characters they
        // need. The pointer refers to an entry of the game's language list, so that list must
        // outlive the family.
        struct FontFamily
        {
            const GameLanguage* language; // the first language that names these files
            std::set<unsigned> codes;
        };

        // Cuts the name at its last dot, so "abc.fnt" gives "abc_0.png". A name without a dot is
        // kept whole and gets the same ending.
        std::string pageName(const std::string& fontFile)
        {
            return fontFile.substr(0, fontFile.rfind('.')) + "_0.png";
        }

        // Rasterises one font and writes its XML description and its page image side by side in
        // the fonts folder. A font that can't be generated is logged under its file name and
        // nothing is written for it; the caller then carries on with the next one.
        bool writeFont(ContentTree& tree, const std::vector<unsigned char>& ttf, const std::string& file,
                       const std::set<unsigned>& codes, float pixels, int outline)
        {
            PondleTools::FontGenOptions options;
            options.pixelHeight = pixels;
            options.codePoints.assign(codes.begin(), codes.end());
            options.padding = 1;
            options.outline = outline;
            options.face = file.substr(0, file.rfind('.'));
            // The description and the image on disk have to agree on this name, so the same option
            // is used again for the path when the page is written.
            options.pageFile = pageName(file);
            // The base set alone has 198 codes, or 294 with Cyrillic, so such a font keeps its
            // kerning until the text tables bring it to 400. At that size there would be 160,000
            // ordered pairs to look at.
            options.kerning = codes.size() < 400; // pairs grow with the square of the glyphs
            PondleTools::GeneratedFont font;
            std::string error;
            if (!PondleTools::generateFont(ttf, options, font, error))
            {
                Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "%s: %s\n", file.c_str(), error.c_str());
                return false;
            }
            const std::vector<unsigned char> png = PondleTools::encodePagePng(font);
            return tree.write(std::string(kFontsFolder) + file, font.xml) &&
                   tree.write(std::string(kFontsFolder) + options.pageFile, std::string(png.begin(), png.end()));
        }

        // The characters a font gets whatever the text tables contain, so that text put together
        // at run time has letters, digits and punctuation to draw with.
        std::set<unsigned> baseCodes(bool cyrillic)
        {
            std::set<unsigned> codes;
            for (unsigned c = 32; c <= 126; ++c)
                codes.insert(c);
            // Latin-1 is taken from 161 on, which leaves out the control codes 127 to 159 and the
            // no-break space 160.
            for (unsigned c = 161; c <= 255; ++c)
                codes.insert(c);
            // Dashes, curly quotes, the ellipsis and the euro sign lie outside Latin-1. The
            // multiplication sign 0xD7 is already in the range above, and the set takes it only
            // once.
            for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu, 0x00D7u})
                codes.insert(c);
            // The range covers the Russian alphabet at 0x410 to 0x44F and also the letter io,
            // which stands apart from it at 0x401 and 0x451.
            if (cyrillic)
                for (unsigned c = 0x400; c <= 0x45F; ++c)
                    codes.insert(c);
            return codes;
        }

        // Inline icons drawn at the sizes the fonts expect them.
        struct IconImage
        {
            const char* file;
            int width, height;
            // A std::function, so that the table can hold plain drawing functions next to lambdas
            // that fix a colour or an outline.
            std::function<void(Canvas&)> draw;
        };

        // Like the other drawing functions here, it works mostly in fractions of the canvas, so
        // the table of sizes can change without touching the shapes; outline widths stay in
        // pixels. Both radii come from the width, which suits an image taller than it is wide.
        void drawStar(Canvas& c)
        {
            const float w = float(c.width()), h = float(c.height());
            c.fillOutlined(Shapes::star(w / 2, h * 0.55f, w * 0.48f, w * 0.22f, 5), Palette::kStar, Palette::kInk, 2);
        }

        // One face serves two icons that differ only in skin colour. The mouth runs from 0.35 to
        // 0.65 of the width, so its ends lie right below the centres of the eyes.
        void drawFace(Canvas& c, const Rgba& skin)
        {
            const float w = float(c.width()), h = float(c.height());
            c.fillOutlined(Shapes::circle(w / 2, h / 2, w * 0.45f), skin, Palette::kInk, 2);
            c.fill(Shapes::circle(w * 0.35f, h * 0.45f, w * 0.08f), Palette::kInk);
            c.fill(Shapes::circle(w * 0.65f, h * 0.45f, w * 0.08f), Palette::kInk);
            c.fill(Shapes::roundedRect(w * 0.35f, h * 0.62f, w * 0.3f, h * 0.06f, h * 0.03f), Palette::kInk);
        }

        // A sheet with four lines of writing. On the 40 pixel high icon the lines start at 10, 16,
        // 22 and 28, inside a sheet that reaches from 2 to 38.
        void drawPage(Canvas& c)
        {
            const float w = float(c.width()), h = float(c.height());
            c.fillOutlined(Shapes::roundedRect(w * 0.15f, h * 0.05f, w * 0.7f, h * 0.9f, 3), Palette::kPanel,
                           Palette::kInk, 2);
            for (int i = 0; i < 4; ++i)
                c.fill(Shapes::roundedRect(w * 0.28f, h * (0.25f + 0.15f * i), w * 0.44f, 2, 1), Palette::kRock);
        }

        // The ellipse and its tail are united before drawing, so the outline runs round the whole
        // bubble and not across the joint. The tail starts at 0.7 of the height, inside the
        // ellipse that ends at 0.83, and therefore leaves no gap.
        void drawBubble(Canvas& c, bool outlined)
        {
            const float w = float(c.width()), h = float(c.height());
            const Shape bubble =
                Shapes::unite(Shapes::ellipse(w / 2, h * 0.45f, w * 0.4f, h * 0.38f),
                              Shapes::polygon({w * 0.3f, h * 0.7f, w * 0.22f, h * 0.97f, w * 0.48f, h * 0.78f}));
            if (outlined)
                c.fillOutlined(bubble, Palette::kWhite, Palette::kInk, 3);
            else
                c.fill(bubble, Palette::kWhite);
        }

        // Heights are taken from the width as well, so the image has to be square. The white heart
        // is two overlapping circles with a triangle below them, united into one shape.
        void drawShare(Canvas& c)
        {
            const float w = float(c.width());
            c.fillOutlined(Shapes::roundedRect(1, 1, w - 2, w - 2, w * 0.2f), {66, 104, 178, 255}, Palette::kInk, 2);
            c.fill(Shapes::unite(Shapes::circle(w * 0.38f, w * 0.42f, w * 0.14f),
                                 Shapes::unite(Shapes::circle(w * 0.62f, w * 0.42f, w * 0.14f),
                                               Shapes::polygon(
                                                   {w * 0.25f, w * 0.48f, w * 0.75f, w * 0.48f, w * 0.5f, w * 0.78f}))),
                   Palette::kWhite);
        }

        // Expects a square image, since only the width is read. The two crossing bars run from 0.1
        // to 0.9 and the disc from 0.06 to 0.94, so the bars end inside its edge.
        void drawGlobe(Canvas& c)
        {
            const float w = float(c.width());
            c.fillOutlined(Shapes::circle(w / 2, w / 2, w * 0.44f), Palette::kWater, Palette::kInk, 2);
            c.fill(Shapes::ring(w / 2, w / 2, w * 0.2f, 2), Palette::kWhite);
            c.fill(Shapes::roundedRect(w * 0.1f, w / 2 - 1, w * 0.8f, 2, 1), Palette::kWhite);
            c.fill(Shapes::roundedRect(w / 2 - 1, w * 0.1f, 2, w * 0.8f, 1), Palette::kWhite);
        }

        // An eight-pointed star with a white centre, also measured by the width alone and so meant
        // for a square image.
        void drawFizzle(Canvas& c)
        {
            const float w = float(c.width());
            c.fillOutlined(Shapes::star(w / 2, w / 2, w * 0.46f, w * 0.3f, 8), Palette::kAcid, Palette::kInk, 2);
            c.fill(Shapes::circle(w / 2, w / 2, w * 0.14f), Palette::kWhite);
        }

        // The order of drawing matters: the glass reaches down to 0.72 of the width and the base
        // begins at 0.68, so the base has to come second to cover the lower edge of the glass.
        void drawBulb(Canvas& c)
        {
            const float w = float(c.width());
            c.fillOutlined(Shapes::circle(w / 2, w * 0.4f, w * 0.32f), {255, 236, 120, 255}, Palette::kInk, 3);
            c.fillOutlined(Shapes::roundedRect(w * 0.36f, w * 0.68f, w * 0.28f, w * 0.22f, 3), Palette::kMetal,
                           Palette::kInk, 3);
            c.fill(Shapes::circle(w * 0.42f, w * 0.32f, w * 0.08f), Palette::kWhite);
        }

        // The letter C is a ring with a block cut out of its right side. The smaller of the two
        // dimensions sets the radii, so the outer ring stays round and fits an image that isn't
        // square.
        void drawCopyright(Canvas& c)
        {
            const float w = float(c.width()), h = float(c.height());
            c.fill(Shapes::ring(w / 2, h / 2, std::min(w, h) * 0.42f, 3), Palette::kWhite);
            c.fill(Shapes::subtract(Shapes::ring(w / 2, h / 2, std::min(w, h) * 0.2f, 3),
                                    Shapes::roundedRect(w * 0.6f, h * 0.4f, w * 0.3f, h * 0.2f, 0)),
                   Palette::kWhite);
        }

        // A currency sign: the glyph of the Latin font, white, centred on its image.
        bool drawSign(const std::vector<unsigned char>& ttf, unsigned code, Canvas& c)
        {
            // A font with this single character is generated in memory, and its page is used as a
            // picture of the sign; no font file is written.
            PondleTools::FontGenOptions options;
            options.pixelHeight = float(c.height()) * 1.1f;
            options.codePoints = {code};
            options.kerning = false;
            PondleTools::GeneratedFont glyph;
            std::string error;
            if (!PondleTools::generateFont(ttf, options, glyph, error))
                return false;
            // The box starts inside out, so the first covered pixel sets all four edges. If no
            // pixel is covered, y1 stays below y0, the copy loop doesn't run and the canvas is
            // left as it was.
            int x0 = glyph.pageWidth, y0 = glyph.pageHeight, x1 = -1, y1 = -1;
            for (int y = 0; y < glyph.pageHeight; ++y)
                for (int x = 0; x < glyph.pageWidth; ++x)
                    if (glyph.rgba[(size_t(y) * glyph.pageWidth + x) * 4 + 3] > 0)
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            // The empty margin of the page is left out of the centring. A sign 10 pixels wide on
            // an 18 pixel image starts at (18 - 10) / 2 = 4; an odd pixel left over goes to the
            // right or the bottom.
            const int left = (c.width() - (x1 - x0 + 1)) / 2, top = (c.height() - (y1 - y0 + 1)) / 2;
            // Only the coverage is taken from the page. The colour is set to white throughout, so
            // soft edges stay white and merely fade.
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    c.set(left + x - x0, top + y - y0,
                          Rgba{255, 255, 255, glyph.rgba[(size_t(y) * glyph.pageWidth + x) * 4 + 3]});
            return true;
        }

        // Draws the icons made of shapes first, then the currency signs taken from the Latin font.
        // A failure is remembered in the result but doesn't stop the remaining images.
        bool writeIcons(ContentTree& tree, const std::vector<unsigned char>& latin)
        {
            const Rgba gnome{190, 120, 200, 255};
            const Rgba minion{250, 170, 70, 255};
            const std::vector<IconImage> icons = {
                {"star_char.png", 29, 42, drawStar},
                {"evil_gnome_char.png", 29, 40, [&](Canvas& c) { drawFace(c, gnome); }},
                {"minion_char.png", 29, 40, [&](Canvas& c) { drawFace(c, minion); }},
                {"file_char.png", 38, 40, drawPage},
                {"twitter_char_white.png", 50, 36, [](Canvas& c) { drawBubble(c, false); }},
                {"twitter_char_white-22.png", 40, 29, [](Canvas& c) { drawBubble(c, false); }},
                {"twitter_char_white_outlined.png", 50, 36, [](Canvas& c) { drawBubble(c, true); }},
                {"twitter_char_white_outlined-22.png", 40, 29, [](Canvas& c) { drawBubble(c, true); }},
                {"facebook_char.png", 32, 32, drawShare},
                {"language.png", 32, 32, drawGlobe},
                {"fizzle.png", 32, 32, drawFizzle},
                {"hint_bulb.png", 63, 63, drawBulb},
                {"circle-c.png", 29, 28, drawCopyright},
            };
            bool ok = true;
            for (const IconImage& icon : icons)
            {
                Canvas canvas(icon.width, icon.height);
                icon.draw(canvas);
                // The write stands before ok, because the other way round the first failure would
                // skip every write after it.
                ok = tree.write(std::string(kFontsFolder) + icon.file, canvas.encodePNG()) && ok;
            }
            struct Sign
            {
                const char* file;
                unsigned code;
                int width, height;
            };
            // Each file has its own image size, and the sign is rasterised to suit that height.
            // The yen sign therefore appears four times with one code and four different sizes.
            const Sign signs[] = {
                {"currency_dollar-34.png", '$', 18, 26},   {"currency_dollar-22.png", '$', 14, 20},
                {"currency_euro-34.png", 0x20AC, 22, 27},  {"currency_euro-22.png", 0x20AC, 19, 22},
                {"currency_yen-34.png", 0xA5, 27, 34},     {"currency_yen-22.png", 0xA5, 16, 20},
                {"currency_yen_new-34.png", 0xA5, 34, 34}, {"currency_yen_new-22.png", 0xA5, 15, 16},
                {"currency_pound-34.png", 0xA3, 19, 27},   {"currency_pound-22.png", 0xA3, 14, 20},
            };
            for (const Sign& sign : signs)
            {
                Canvas canvas(sign.width, sign.height);
                // A sign that can't be rasterised gets no file, while the next one is still tried,
                // since ok is tested last.
                ok = drawSign(latin, sign.code, canvas) &&
                     tree.write(std::string(kFontsFolder) + sign.file, canvas.encodePNG()) && ok;
            }
            return ok;
        }

        // Loads the two source fonts, gathers the characters for each family from the text tables,
        // then writes three fonts per family and the icons. Only a missing Latin font ends it at
        // once, because the icons and the CJK fallback both depend on that font.
        bool generateFonts(GenerationContext& context)
        {
            std::vector<unsigned char> latin, cjk;
            if (!PondleTools::readWholeFile(context.inputs.latinFont, latin))
            {
                Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "no font at %s\n",
                                        context.inputs.latinFont.c_str());
                return false;
            }
            if (!PondleTools::readWholeFile(context.inputs.cjkFont, cjk))
            {
                // Without it the CJK fonts still load, with the Latin characters only.
                Kelvane::Logger::printf("ContentGen", Kelvane::Logger::WARN, "no CJK font at %s\n",
                                        context.inputs.cjkFont.c_str());
                cjk = latin;
            }
            // The characters every language needs are those of its columns in both text tables.
            std::vector<unsigned char> tableBytes, subtitleBytes;
            // Both tables are read back from the generated tree, so they have to be written before
            // this function runs. Otherwise the fonts lack the characters that only the
            // translations use.
            PondleTools::readWholeFile(context.tree.fullPath(kTextTablePath), tableBytes);
            PondleTools::readWholeFile(context.tree.fullPath(kSubtitleTablePath), subtitleBytes);
            const std::map<std::string, std::string> texts =
                textsByColumn(std::string(tableBytes.begin(), tableBytes.end()));
            const std::map<std::string, std::string> subtitles =
                textsByColumn(std::string(subtitleBytes.begin(), subtitleBytes.end()));

            std::map<std::string, FontFamily> families;
            for (const GameLanguage& language : gameLanguages())
            {
                // A new entry starts with a null language, which is how the first language of a
                // family is recognised below.
                FontFamily& family = families[language.normalFont];
                if (!family.language)
                {
                    family.language = &language;
                    // The first language with this file decides about the Cyrillic base set, and
                    // later also about the source font and the other two file names. Languages
                    // that share a normal font should therefore agree on these.
                    family.codes = baseCodes(std::string(language.column) == "RUSSIAN");
                }
                for (const auto* source : {&texts, &subtitles})
                {
                    // A language with no column in one of the tables adds nothing from it and
                    // keeps what it already has.
                    const auto found = source->find(language.column);
                    if (found != source->end())
                        addCodePoints(found->second, family.codes);
                }
            }

            bool ok = true;
            for (const auto& entry : families)
            {
                const GameLanguage& language = *entry.second.language;
                const std::vector<unsigned char>& ttf = language.cjk ? cjk : latin;
                std::set<unsigned> digits;
                // The huge font is limited to these 21 characters, enough for numbers, times and
                // percentages, which keeps its large glyphs from filling a big page.
                addCodePoints("0123456789 +-x/:%.,!?", digits);
                ok = writeFont(context.tree, ttf, language.normalFont, entry.second.codes, 26.0f, 0) && ok;
                ok = writeFont(context.tree, ttf, language.outlineFont, entry.second.codes, 28.0f, 2) && ok;
                ok = writeFont(context.tree, ttf, language.hugeFont, digits, 52.0f, 3) && ok;
            }
            // The icons are written even if a font has failed, because writeIcons is called before
            // ok is looked at.
            return writeIcons(context.tree, latin) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("fonts", ORDER_ASSETS, generateFonts);
} // namespace PondleContent
