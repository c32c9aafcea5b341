// pondle_fontgen: rasterises a TrueType font into a bitmap-font file (XML) and its PNG page.
//
//   pondle_fontgen --ttf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --size 32 --out DIR --name NAME
//                  [--range FIRST-LAST]... [--face FACE] [--padding N] [--draw-scale S] [--outline N]
//                  [--no-kerning]
//
// Writes DIR/NAME.xml and DIR/NAME.png (the file names its page "NAME.png"). Ranges are inclusive code points,
// decimal or 0x-hex; without any, printable ASCII 32-126.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FontGenerator.h"

namespace
{
    // Exit code 2 stands for a wrong command line, here and for a bad range; failed reading,
    // generating or writing returns 1.
    int usage()
    {
        std::fprintf(stderr, "usage: pondle_fontgen --ttf FILE --size PIXELS --out DIR --name NAME [--range A-B]... "
                             "[--face FACE] [--padding N] [--draw-scale S] [--outline N] [--no-kerning]\n");
        return 2;
    }

    // Base 0 lets strtoul take the base from the prefix, so 65 and 0x41 give the same code. On
    // failure out is left as it was.
    bool parseCode(const std::string& text, unsigned& out)
    {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str(), &end, 0);
        // Empty text needs its own test, because strtoul stops at once on the terminator and would
        // report a valid 0. The upper limit is the last Unicode code point, which also makes the
        // cast to unsigned lossless.
        if (text.empty() || *end != '\0' || value > 0x10FFFF)
            return false;
        out = static_cast<unsigned>(value);
        return true;
    }

    bool addRange(const std::string& range, std::vector<unsigned>& codes)
    {
        // The search starts at the second character, so a leading minus is no separator: "-5" goes
        // whole to parseCode, where strtoul wraps it to a huge value that the limit refuses.
        const size_t dash = range.find('-', 1);
        unsigned first = 0, last = 0;
        if (dash == std::string::npos)
        {
            if (!parseCode(range, first))
                return false;
            last = first;
        }
        else if (!parseCode(range.substr(0, dash), first) || !parseCode(range.substr(dash + 1), last) || last < first)
        {
            return false;
        }
        // 0x41-0x43 appends 65, 66 and 67. Overlapping ranges may append a code twice;
        // generateFont removes the repeats.
        for (unsigned c = first; c <= last; ++c)
            codes.push_back(c);
        return true;
    }
}

int main(int argc, char** argv)
{
    std::string ttfPath, outDir, name;
    PondleTools::FontGenOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Tested before hasValue because it is the one option without a value and may stand last.
        // The options below advance i past their value.
        if (arg == "--no-kerning")
            options.kerning = false;
        else if (!hasValue)
            return usage();
        else if (arg == "--ttf")
            ttfPath = argv[++i];
        else if (arg == "--out")
            outDir = argv[++i];
        else if (arg == "--name")
            name = argv[++i];
        else if (arg == "--face")
            options.face = argv[++i];
        else if (arg == "--size")
            options.pixelHeight = std::strtof(argv[++i], nullptr);
        else if (arg == "--padding")
            options.padding = std::atoi(argv[++i]);
        else if (arg == "--draw-scale")
            options.drawScale = std::strtof(argv[++i], nullptr);
        else if (arg == "--outline")
            options.outline = std::atoi(argv[++i]);
        else if (arg == "--range")
        {
            if (!addRange(argv[++i], options.codePoints))
            {
                std::fprintf(stderr, "pondle_fontgen: bad range %s\n", argv[i]);
                return 2;
            }
        }
        else
            return usage();
    }
    // The name becomes a file name inside outDir, so it may hold no slash. The directory must
    // exist already, since nothing here creates it.
    if (ttfPath.empty() || outDir.empty() || name.empty() || name.find('/') != std::string::npos)
        return usage();
    // Defaults are filled in after the loop, so the options may come in any order.
    if (options.codePoints.empty())
        options.codePoints = PondleTools::asciiCodePoints();
    if (options.face.empty())
        options.face = name;
    // Set before generateFont, which writes it into the XML; the same string then names the PNG on
    // disk, so the two agree.
    options.pageFile = name + ".png";

    std::vector<unsigned char> ttf;
    if (!PondleTools::readWholeFile(ttfPath, ttf))
    {
        std::fprintf(stderr, "pondle_fontgen: cannot read %s\n", ttfPath.c_str());
        return 1;
    }
    PondleTools::GeneratedFont font;
    std::string error;
    if (!PondleTools::generateFont(ttf, options, font, error))
    {
        std::fprintf(stderr, "pondle_fontgen: %s: %s\n", ttfPath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<unsigned char> png = PondleTools::encodePagePng(font);
    const std::string xmlPath = outDir + "/" + name + ".xml";
    const std::string pngPath = outDir + "/" + options.pageFile;
    // The page is written first, so a failed encoding or PNG write leaves the XML unwritten.
    if (png.empty() || !PondleTools::writeWholeFile(pngPath, png.data(), png.size()) ||
        !PondleTools::writeWholeFile(xmlPath, font.xml.data(), font.xml.size()))
    {
        std::fprintf(stderr, "pondle_fontgen: cannot write %s and %s\n", xmlPath.c_str(), pngPath.c_str());
        return 1;
    }
    std::printf("%s: %d glyphs, %d kerning pairs, page %d x %d\n", xmlPath.c_str(), font.glyphCount,
                font.kerningCount, font.pageWidth, font.pageHeight);
    return 0;
}
