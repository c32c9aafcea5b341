#pragma once

#include <string>
#include <vector>

namespace PondleTools
{
    /// What to rasterise and how.
    struct FontGenOptions
    {
        float pixelHeight = 32.0f;           ///< the font's height from ascender to descender, in pixels
        std::vector<unsigned> codePoints;    ///< the characters to include; those the TTF lacks are skipped
        int padding = 1;                     ///< empty pixels around every glyph on the page
        std::string face;                    ///< the "face" written into the file
        std::string pageFile = "font_0.png"; ///< the page image's file name as the font file names it
        float drawScale = 1.0f;              ///< written as "drawScale" when not 1
        bool kerning = true;                 ///< whether to write the TTF's kerning pairs
        int outline = 0;                     ///< width in pixels of a dark border drawn around every glyph
        unsigned char outlineRGB[3] = {28, 32, 52}; ///< the border's colour
    };

    /// A rasterised font: the font file's text and its one page.
    struct GeneratedFont
    {
        std::string xml;                  ///< the font file (root "font")
        int pageWidth = 0;                ///< pixels, a power of two
        int pageHeight = 0;
        std::vector<unsigned char> rgba;  ///< page pixels, row-major, the glyph coverage as alpha, colour premultiplied
        int glyphCount = 0;
        int kerningCount = 0;
    };

    /// The printable ASCII characters 32..126.
    std::vector<unsigned> asciiCodePoints();

    /// Rasterises the TrueType font in `ttf` into `out`; false with `error` set when the data is not a usable font
    /// or the glyphs do not fit a 4096 x 4096 page.
    bool generateFont(const std::vector<unsigned char>& ttf, const FontGenOptions& options, GeneratedFont& out,
                      std::string& error);

    /// The page as PNG bytes; empty when encoding failed.
    std::vector<unsigned char> encodePagePng(const GeneratedFont& font);

    /// Reads a whole file; false when it cannot be read.
    bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);
    /// Writes `length` bytes to `path`; false when it cannot be written.
    bool writeWholeFile(const std::string& path, const void* data, size_t length);
}
