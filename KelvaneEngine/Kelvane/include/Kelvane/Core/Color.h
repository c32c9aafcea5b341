#pragma once

#include <string>

namespace Kelvane
{
    /// Four 8-bit channels red, green, blue, alpha (255 = full intensity / opaque), exactly four bytes,
    /// so an array of colours is an RGBA8 pixel buffer and a vertex colour of GL_UNSIGNED_BYTE x 4.
    struct Color
    {
        unsigned char r;
        unsigned char g;
        unsigned char b;
        unsigned char a;

        /// Opaque black.
        constexpr Color() : r(0), g(0), b(0), a(255) {}
        /// Each channel clamped to 0..255.
        constexpr Color(int r_, int g_, int b_, int a_)
            : r(clampChannel(r_)), g(clampChannel(g_)), b(clampChannel(b_)), a(clampChannel(a_)) {}
        /// Each value in 0..1 times 255, truncated toward zero, clamped to 0..255 (0.5 gives 127).
        Color(float r_, float g_, float b_, float a_);

        static const Color Red;
        static const Color Green;
        static const Color Blue;
        static const Color White;
        static const Color Black;
        static const Color Cyan;
        static const Color Yellow;
        static const Color Magenta;
        static const Color Grey;
        static const Color Purple;

        constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
        constexpr bool operator!=(const Color& o) const { return !(*this == o); }

        /// Opaque colour from hue in degrees and saturation and value in 0..1.
        static Color fromHSV(float hue, float saturation, float value);
        /// The palette entry nearest in red, green and blue (earliest wins ties); `index` receives its position,
        /// and is left untouched (result opaque black) when count < 1.
        static Color getClosestColor(const Color& colour, int& index, const Color* palette, int count);
        /// Reads "r g b" (integers, clamped); alpha 255. Missing numbers give 0 and log a warning.
        static Color parseColorFromString(std::string text);
        /// Reads "r g b a" (integers, clamped). Missing numbers give 0 and log a warning.
        static Color parseColorFromStringRGBA(const std::string& text);

    private:
        static constexpr unsigned char clampChannel(int v)
        {
            return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    };

    static_assert(sizeof(Color) == 4, "Color must be exactly four bytes");

    inline constexpr Color Color::Red{255, 0, 0, 255};
    inline constexpr Color Color::Green{0, 255, 0, 255};
    inline constexpr Color Color::Blue{0, 0, 255, 255};
    inline constexpr Color Color::White{255, 255, 255, 255};
    inline constexpr Color Color::Black{0, 0, 0, 255};
    inline constexpr Color Color::Cyan{0, 255, 255, 255};
    inline constexpr Color Color::Yellow{255, 255, 0, 255};
    inline constexpr Color Color::Magenta{255, 0, 255, 255};
    inline constexpr Color Color::Grey{128, 128, 128, 255};
    inline constexpr Color Color::Purple{155, 0, 255, 255};
}
