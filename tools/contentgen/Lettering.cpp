/*
 * Draws text by rasterising each glyph and blending it into the canvas pixel by pixel. The text is
 * decoded to code points, each is given to the main or the fallback face, and a first pass
 * measures the total width before a second one draws. Outlined text is built from repeated plain
 * writes. Faces are loaded once in the constructor and only read afterwards.
 */
#include "Lettering.h"

#include <cmath>
#include <vector>

// The font rasteriser is header-only; the generator's lettering keeps its own private copy of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <Kelvane/Core/UTF8Helper.h>

#include "FontGenerator.h"

namespace PondleContent
{
    struct Lettering::Face
    {
        // The font info points into these bytes instead of copying them, so both live together in
        // one heap object and the buffer must not change after open.
        std::vector<unsigned char> bytes;
        stbtt_fontinfo info{};

        static std::unique_ptr<Face> open(const std::string& path)
        {
            std::unique_ptr<Face> face(new Face());
            if (path.empty() || !PondleTools::readWholeFile(path, face->bytes) || face->bytes.size() <= 12)
                return nullptr;
            // Index 0 gives offset 0 for a plain font and the first face's offset for a
            // collection; a negative value means the data is not a recognised font.
            const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
            if (offset < 0 || stbtt_InitFont(&face->info, face->bytes.data(), offset) == 0)
                return nullptr;
            return face;
        }

        // Glyph index 0 is the font's "missing character" glyph, so it counts as not having the
        // character.
        bool has(unsigned code) const { return stbtt_FindGlyphIndex(&info, int(code)) != 0; }
    };

    namespace
    {
        // The code points of UTF-8 `text`; a byte that starts no well-formed sequence is skipped.
        std::vector<unsigned> codePoints(const std::string& text)
        {
            std::vector<unsigned> codes;
            for (size_t i = 0; i < text.size();)
            {
                int code = 0;
                const int length = Kelvane::UTF8Helper::decodeSequence(text, i, code);
                if (length > 0)
                    codes.push_back(unsigned(code));
                // Stepping one byte past a malformed sequence keeps the loop moving to the end of
                // the text.
                i += size_t(length > 0 ? length : 1);
            }
            return codes;
        }
    }

    Lettering::Lettering(const std::string& fontPath, const std::string& fallbackPath)
        : mMain(Face::open(fontPath)), mFallback(Face::open(fallbackPath))
    {
    }

    // Defined here because unique_ptr needs the complete Face type to delete it, and the header
    // only declares it.
    Lettering::~Lettering() = default;

    void Lettering::write(Canvas& canvas, const std::string& text, float cx, float cy, float height, const Rgba& colour,
                          float maxWidth) const
    {
        if (!mMain)
            return;
        struct Glyph
        {
            const Face* face;
            unsigned code;
        };
        std::vector<Glyph> glyphs;
        // The fallback is used only when it has a character the main font lacks; if neither does,
        // the main font draws its missing-character glyph.
        for (unsigned code : codePoints(text))
            glyphs.push_back({!mMain->has(code) && mFallback && mFallback->has(code) ? mFallback.get() : mMain.get(),
                              code});
        // Font units differ between faces, so each face needs its own scale to reach the same
        // pixel height.
        const auto scaleOf = [height](const Face& face) { return stbtt_ScaleForPixelHeight(&face.info, height); };
        float width = 0.0f;
        for (const Glyph& glyph : glyphs)
        {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&glyph.face->info, int(glyph.code), &advance, &bearing);
            width += float(advance) * scaleOf(*glyph.face);
        }
        // Text measuring 300 pixels with a limit of 200 gets a fit of about 0.67, which shrinks
        // its height too, and starts 100 pixels left of cx.
        const float fit = maxWidth > 0.0f && width > maxWidth ? maxWidth / width : 1.0f;
        float x = cx - width * fit * 0.5f;
        for (const Glyph& glyph : glyphs)
        {
            const stbtt_fontinfo& info = glyph.face->info;
            const float scale = scaleOf(*glyph.face) * fit;
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            // Descent is negative, so this centres the span from ascent to descent on cy. With
            // ascent 1500, descent -500 and scale 0.02 the baseline lies 10 pixels below cy, and
            // the span runs from 20 above to 20 below.
            const int baseline = int(cy + (float(ascent) + float(descent)) * scale * 0.5f);
            int w = 0, h = 0, ox = 0, oy = 0;
            unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, scale, scale, int(glyph.code), &w, &h, &ox, &oy);
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                {
                    const int px = int(x) + ox + gx;
                    const int py = baseline + oy + gy;
                    if (px < 0 || py < 0 || px >= canvas.width() || py >= canvas.height())
                        continue;
                    const float coverage = float(bitmap[gy * w + gx]) / 255.0f;
                    // Glyph coverage and the colour's own alpha multiply, so edges stay smooth and
                    // a translucent colour lets the picture show through.
                    canvas.set(px, py, mix(canvas.at(px, py), colour, coverage * float(colour.a) / 255.0f));
                }
            stbtt_FreeBitmap(bitmap, nullptr);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, int(glyph.code), &advance, &bearing);
            // The pen stays fractional and is truncated only when placing pixels, so rounding does
            // not add up along the line.
            x += float(advance) * scale;
        }
    }

    // The limit applies to the letters of each stamp, which all shrink alike; the ring adds up to
    // `thickness` pixels on either side of it.
    void Lettering::writeOutlined(Canvas& canvas, const std::string& text, float cx, float cy, float height,
                                  const Rgba& ink, const Rgba& outline, float thickness, float maxWidth) const
    {
        // The outline is the text stamped round a ring; sixteen steps leave no gaps at the widths pictures use.
        const int steps = 16;
        for (int i = 0; i < steps; ++i)
        {
            const float angle = 6.2831853f * float(i) / float(steps);
            write(canvas, text, cx + thickness * std::cos(angle), cy + thickness * std::sin(angle), height, outline,
                  maxWidth);
        }
        // The ink goes last so that it covers the stamps' overlap inside the letters.
        write(canvas, text, cx, cy, height, ink, maxWidth);
    }
} // namespace PondleContent
