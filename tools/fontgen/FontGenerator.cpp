/*
 * Turns the bytes of a TrueType font into one packed RGBA page and the XML that describes it, with
 * stb doing the rasterising, packing and PNG encoding. generateFont drives the work: it measures
 * the glyphs, lets pack find the smallest page it tries that holds them, rasterises their
 * coverage, colours and premultiplies the page and then writes the XML. The list of Glyph records
 * carries sizes and places from step to step, so measuring must precede packing, and packing must
 * precede drawing and writing. encodePagePng takes the finished result, and the file helpers do
 * the disk access for the caller. Nothing is kept between calls.
 */
#include "FontGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

// The implementations are compiled here, static, so that they clash with no other copy of stb in a program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace PondleTools
{
    namespace
    {
        // The page grows from 64 by doubling and stops when both sides equal this value, so it
        // must be 64 times a power of two, or the growth would step over it. The error text in
        // generateFont spells the number out as well.
        const int kMaxPageSide = 4096;

        // Measured first, with x and y left at 0 until pack succeeds. The outline's width is not
        // stored: it is half the difference between width and inkWidth.
        struct Glyph
        {
            unsigned codePoint;
            int width, height;      // bitmap size in pixels, the outline included
            int inkWidth, inkHeight; // the rasterised glyph alone
            int xOffset, yOffset;   // from the pen position on the line's top
            int xAdvance;
            int x = 0, y = 0;       // place on the page
        };

        // The attributes are written in double quotes, so the double quote is escaped and an
        // apostrophe can stay. Bytes beyond ASCII pass through unchanged, which keeps UTF-8 text
        // whole.
        std::string escapeAttribute(const std::string& text)
        {
            std::string out;
            for (char c : text)
            {
                switch (c)
                {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default: out += c; break;
                }
            }
            return out;
        }

        // Places every glyph on a page of side x side pixels; false when they do not all fit.
        bool pack(std::vector<Glyph>& glyphs, int padding, int width, int height)
        {
            // With one node for each pixel of width, stb_rect_pack can place rectangles to the
            // exact pixel; with fewer it may round their widths up.
            std::vector<stbrp_node> nodes(static_cast<size_t>(width));
            std::vector<stbrp_rect> rects(glyphs.size());
            for (size_t i = 0; i < glyphs.size(); ++i)
            {
                rects[i].id = static_cast<int>(i);
                // Each glyph brings its own padding on all sides: a 10 x 14 box with padding 1
                // asks for 12 x 16, and two neighbours end up at least 2 pixels apart.
                rects[i].w = glyphs[i].width + 2 * padding;
                rects[i].h = glyphs[i].height + 2 * padding;
            }
            stbrp_context context;
            stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
            // The result is nonzero only when all rectangles were placed. The glyphs are not
            // touched before that, so a failed try leaves nothing behind.
            if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())))
                return false;
            for (const stbrp_rect& rect : rects)
            {
                // The id leads back to the glyph whatever order the packer used. Adding the
                // padding makes x and y point at the glyph's box, not at the empty strip around
                // it.
                glyphs[static_cast<size_t>(rect.id)].x = rect.x + padding;
                glyphs[static_cast<size_t>(rect.id)].y = rect.y + padding;
            }
            return true;
        }
    }

    namespace
    {
        // The strongest coverage within `radius` of (x, y), inside the glyph's own box.
        int strongestNear(const Glyph& glyph, const std::vector<unsigned char>& coverage, int pageWidth, int x, int y,
                          int radius)
        {
            int strongest = 0;
            // The bounds are clamped to the glyph's box, so the coverage of a neighbour on the
            // page can't leak into this border.
            for (int sy = std::max(glyph.y, y - radius); sy <= std::min(glyph.y + glyph.height - 1, y + radius); ++sy)
            {
                for (int sx = std::max(glyph.x, x - radius); sx <= std::min(glyph.x + glyph.width - 1, x + radius); ++sx)
                {
                    const int dx = sx - x, dy = sy - y;
                    // The extra radius in the limit rounds the disc out by about half a pixel. For
                    // radius 1 the limit is 2, so the diagonal neighbours count; for radius 2 it
                    // is 6, so an offset of (2, 1) with 5 counts and (2, 2) with 8 does not.
                    if (dx * dx + dy * dy <= radius * radius + radius)
                        strongest = std::max(strongest, int(coverage[size_t(sy) * pageWidth + sx]));
                }
            }
            return strongest;
        }

        // Gives every glyph a border of the outline colour: the border's alpha is the strongest coverage
        // within the outline's radius, and the ink is blended from the border colour to white by its own
        // coverage, so the letters read on any background.
        void drawOutlines(const std::vector<Glyph>& glyphs, const std::vector<unsigned char>& coverage, int pageWidth,
                          const FontGenOptions& options, std::vector<unsigned char>& rgba)
        {
            for (const Glyph& glyph : glyphs)
            {
                for (int y = glyph.y; y < glyph.y + glyph.height; ++y)
                {
                    for (int x = glyph.x; x < glyph.x + glyph.width; ++x)
                    {
                        const size_t i = size_t(y) * pageWidth + x;
                        const int ink = coverage[i];
                        // With an outline value of 28 and ink 128 this gives (28 * 127 + 255 *
                        // 128) / 255 = 141. Ink 0 keeps the outline colour and ink 255 gives pure
                        // white.
                        for (int c = 0; c < 3; ++c)
                            rgba[i * 4 + c] =
                                static_cast<unsigned char>((options.outlineRGB[c] * (255 - ink) + 255 * ink) / 255);
                        // Reads the separate coverage buffer, which stays unchanged, so borders
                        // already written to rgba can't widen the ones that follow.
                        const int border = strongestNear(glyph, coverage, pageWidth, x, y, options.outline);
                        rgba[i * 4 + 3] = static_cast<unsigned char>(std::max(border, ink));
                    }
                }
            }
        }
        // The engine blends sprites as premultiplied colour (one, one minus source alpha) and loads pages as they
        // are, so a clear pixel that kept its colour would add it around every glyph.
        void premultiply(std::vector<unsigned char>& rgba)
        {
            // Adding 127 rounds to the nearest value: colour 28 at alpha 100 gives 2927 / 255 =
            // 11, where plain division would give 10. Alpha stays as it is, so a second pass would
            // darken the colours again.
            for (size_t i = 0; i < rgba.size(); i += 4)
                for (size_t c = 0; c < 3; ++c)
                    rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * rgba[i + 3] + 127) / 255);
        }
    }

    std::vector<unsigned> asciiCodePoints()
    {
        // The space belongs in the list: it has no ink, but its advance moves the pen.
        std::vector<unsigned> codes;
        for (unsigned c = 32; c <= 126; ++c)
            codes.push_back(c);
        return codes;
    }

    bool generateFont(const std::vector<unsigned char>& ttf, const FontGenOptions& options, GeneratedFont& out,
                      std::string& error)
    {
        // Cleared first, so a failed call leaves an empty result and not the remains of an earlier
        // font.
        out = GeneratedFont();
        // stb keeps a pointer into ttf here, so the buffer must stay unchanged until the last
        // stbtt call.
        stbtt_fontinfo info;
        // stb_truetype trusts the font's own tables, so this is for fonts from the system's packages only; the size
        // check merely keeps the header read inside the buffer.
        const int fontStart = ttf.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
        // A negative offset means too few bytes or no known font header, and it is tested first so
        // that stbtt_InitFont never starts from it. Index 0 picks the first font of a collection.
        if (fontStart < 0 || !stbtt_InitFont(&info, ttf.data(), fontStart))
        {
            error = "not a TrueType font";
            return false;
        }
        // Written as a negated comparison so that NaN is refused too. Text that strtof can't read
        // arrives as 0 and also ends here.
        if (!(options.pixelHeight > 0.0f) || options.padding < 0 || options.outline < 0 || options.outline > 16)
        {
            error = "the pixel height must be positive, the padding not negative and the outline 0 to 16";
            return false;
        }

        // The scale turns font units into pixels so that ascent minus descent spans pixelHeight.
        // The descent is normally negative: ascent 1900, descent -500, line gap 100 and height 32
        // give a scale of 32 / 2400, a base of 25 and a line height of 33.
        const float scale = stbtt_ScaleForPixelHeight(&info, options.pixelHeight);
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        const int base = static_cast<int>(std::lround(ascent * scale));
        const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));

        std::vector<unsigned> codes = options.codePoints;
        // std::unique drops only adjacent repeats, so the sort must come first. It also puts the
        // characters and kerning pairs of the XML in ascending order.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

        std::vector<Glyph> glyphs;
        for (unsigned code : codes)
        {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
            // Index 0 is the font's glyph for missing characters; without this test each absent
            // code would get a copy of it.
            if (index == 0)
                continue;
            int advance = 0, leftBearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            // The box is relative to the pen on the baseline with y growing downwards, so y0 is
            // usually negative. With base 25 and y0 -18 the glyph starts 7 pixels below the line's
            // top.
            stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
            Glyph glyph;
            glyph.codePoint = code;
            glyph.inkWidth = std::max(0, x1 - x0);
            glyph.inkHeight = std::max(0, y1 - y0);
            // An outlined glyph's box grows by the border on every side; its ink stays where it was.
            const int border = glyph.inkWidth > 0 && glyph.inkHeight > 0 ? options.outline : 0;
            // Ink of 10 x 14 with outline 2 makes a box of 14 x 18. The offsets move back by the
            // same 2 pixels, while the advance stays that of the plain glyph, so text keeps its
            // spacing.
            glyph.width = glyph.inkWidth + 2 * border;
            glyph.height = glyph.inkHeight + 2 * border;
            glyph.xOffset = x0 - border;
            glyph.yOffset = base + y0 - border;
            glyph.xAdvance = static_cast<int>(std::lround(advance * scale));
            glyphs.push_back(glyph);
        }
        // Reached when the font lacks every requested code, or when none was requested.
        if (glyphs.empty())
        {
            error = "the font has none of the requested characters";
            return false;
        }

        int width = 64;
        int height = 64;
        // Each failed try doubles one side and packs again from scratch: 64 x 64, 128 x 64, 128 x
        // 128, 256 x 128 and so on. Both sides stay powers of two, and the page is square or twice
        // as wide as high.
        while (!pack(glyphs, options.padding, width, height))
        {
            if (width == kMaxPageSide && height == kMaxPageSide)
            {
                error = "the glyphs do not fit a 4096 x 4096 page";
                return false;
            }
            if (height < width)
                height *= 2;
            else
                width *= 2;
        }

        // Coverage has a buffer of its own because the outline needs the plain glyph shapes while
        // the colours are being written.
        std::vector<unsigned char> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (const Glyph& glyph : glyphs)
        {
            // Glyphs without ink, such as the space, have nothing to draw but keep their entry and
            // advance in the XML.
            if (glyph.inkWidth == 0 || glyph.inkHeight == 0)
                continue;
            const int border = (glyph.width - glyph.inkWidth) / 2;
            // Draws straight into the page: the page width is the row stride, and the start lies
            // inside the box by the border. The scale must be the one used for measuring, or the
            // ink would not match its box.
            stbtt_MakeCodepointBitmap(&info,
                                      &coverage[static_cast<size_t>(glyph.y + border) * width + glyph.x + border],
                                      glyph.inkWidth, glyph.inkHeight, width, scale, scale,
                                      static_cast<int>(glyph.codePoint));
        }
        out.pageWidth = width;
        out.pageHeight = height;
        out.rgba.resize(coverage.size() * 4);
        // Starts from white with coverage as alpha, which is the final look without an outline.
        // With one, drawOutlines replaces the pixels inside the glyph boxes, and the clear white
        // outside them becomes zero in premultiply.
        for (size_t i = 0; i < coverage.size(); ++i)
        {
            out.rgba[i * 4 + 0] = 255;
            out.rgba[i * 4 + 1] = 255;
            out.rgba[i * 4 + 2] = 255;
            out.rgba[i * 4 + 3] = coverage[i];
        }
        if (options.outline > 0)
            drawOutlines(glyphs, coverage, width, options, out.rgba);
        // Comes last, because drawOutlines writes colours that are not yet multiplied by alpha.
        premultiply(out.rgba);

        std::vector<std::string> kernings;
        if (options.kerning)
        {
            // Tries each ordered pair, a glyph with itself included, since kerning for AV and VA
            // can differ. The work grows with the square of the count: 95 glyphs mean 9025
            // lookups.
            for (const Glyph& first : glyphs)
            {
                for (const Glyph& second : glyphs)
                {
                    const int amount = static_cast<int>(std::lround(
                        stbtt_GetCodepointKernAdvance(&info, static_cast<int>(first.codePoint),
                                                      static_cast<int>(second.codePoint)) * scale));
                    // Amounts are rounded to whole pixels, so a pair below half a pixel is
                    // dropped: at a scale of 32 / 2400, -30 units is -0.4 and vanishes, while -100
                    // becomes -1.
                    if (amount == 0)
                        continue;
                    std::ostringstream line;
                    line << "    <kerning first=\"" << first.codePoint << "\" second=\"" << second.codePoint
                         << "\" amount=\"" << amount << "\" />\n";
                    // The lines are collected first because their count stands in the opening tag,
                    // ahead of them.
                    kernings.push_back(line.str());
                }
            }
        }

        std::ostringstream xml;
        xml << "<?xml version=\"1.0\"?>\n<font>\n";
        xml << "  <info face=\"" << escapeAttribute(options.face) << "\" size=\"" << std::lround(options.pixelHeight)
            << "\" padding=\"" << options.padding << "\" />\n";
        xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << width
            << "\" scaleH=\"" << height << "\" pages=\"1\"";
        // The exact comparison works because 1 has an exact float value, both as the default and
        // when parsed from "1".
        if (options.drawScale != 1.0f)
            xml << " drawScale=\"" << options.drawScale << "\"";
        xml << " />\n";
        xml << "  <pages>\n    <page id=\"0\" file=\"" << escapeAttribute(options.pageFile) << "\" />\n  </pages>\n";
        xml << "  <chars count=\"" << glyphs.size() << "\">\n";
        for (const Glyph& glyph : glyphs)
        {
            // The place and size cover the outline but not the padding, so a reader can copy the
            // rectangle as it stands.
            xml << "    <char id=\"" << glyph.codePoint << "\" x=\"" << glyph.x << "\" y=\"" << glyph.y
                << "\" width=\"" << glyph.width << "\" height=\"" << glyph.height << "\" xoffset=\"" << glyph.xOffset
                << "\" yoffset=\"" << glyph.yOffset << "\" xadvance=\"" << glyph.xAdvance
                << "\" page=\"0\" chnl=\"15\" />\n";
        }
        xml << "  </chars>\n";
        if (!kernings.empty())
        {
            xml << "  <kernings count=\"" << kernings.size() << "\">\n";
            for (const std::string& line : kernings)
                xml << line;
            xml << "  </kernings>\n";
        }
        xml << "</font>\n";

        out.xml = xml.str();
        out.glyphCount = static_cast<int>(glyphs.size());
        out.kerningCount = static_cast<int>(kernings.size());
        return true;
    }

    std::vector<unsigned char> encodePagePng(const GeneratedFont& font)
    {
        std::vector<unsigned char> png;
        if (font.rgba.empty())
            return png;
        // stb takes a plain function pointer, so the lambda can't capture and png travels through
        // the context argument. The callback appends, so it would also cope with data arriving in
        // pieces. If encoding fails it is not called, and png stays empty.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                std::vector<unsigned char>* bytes = static_cast<std::vector<unsigned char>*>(context);
                const unsigned char* begin = static_cast<const unsigned char*>(data);
                bytes->insert(bytes->end(), begin, begin + size);
            },
            &png, font.pageWidth, font.pageHeight, 4, font.rgba.data(), font.pageWidth * 4);
        return png;
    }

    bool readWholeFile(const std::string& path, std::vector<unsigned char>& out)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        // Stream buffer iterators copy the raw bytes without skipping whitespace. An empty file
        // gives an empty vector, which generateFont then refuses by its size check.
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }

    bool writeWholeFile(const std::string& path, const void* data, size_t length)
    {
        // Replaces a file that is already there; a missing folder makes the open fail.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
        return static_cast<bool>(file);
    }
}
