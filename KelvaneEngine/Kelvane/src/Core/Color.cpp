#include <Kelvane/Core/Color.h>

#include <cmath>
#include <cstdlib>

#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Truncates v * 255 toward zero and clamps to 0..255; NaN gives 0 (a plain cast would be undefined).
        unsigned char floatChannel(float v)
        {
            const float scaled = v * 255.0f;
            if (!(scaled >= 0.0f))
                return 0;
            if (scaled >= 255.0f)
                return 255;
            return static_cast<unsigned char>(static_cast<int>(scaled));
        }

        int clampToChannel(long v)
        {
            return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
        }

        // Reads up to `count` blank-separated integers as "%d %d ..." would, stopping at the first
        // text that is not a number; values too large for a long saturate instead of overflowing.
        int readIntegers(const char* text, long* out, int count)
        {
            int read = 0;
            const char* p = text;
            while (read < count)
            {
                char* end = nullptr;
                const long v = std::strtol(p, &end, 10);
                if (end == p)
                    break;
                out[read++] = v;
                p = end;
            }
            return read;
        }

        Color parseChannels(const char* caller, const std::string& text, int count)
        {
            long v[4] = {0, 0, 0, 255};
            const int read = readIntegers(text.c_str(), v, count);
            for (int i = read; i < count; ++i)
                v[i] = 0;
            if (read < count)
                Logger::printf("Kelvane", Logger::WARN, "Color::%s: '%s' holds %d of %d numbers\n", caller,
                               text.c_str(), read, count);
            return Color(clampToChannel(v[0]), clampToChannel(v[1]), clampToChannel(v[2]),
                         count == 4 ? clampToChannel(v[3]) : 255);
        }
    }

    Color::Color(float r_, float g_, float b_, float a_)
        : r(floatChannel(r_)), g(floatChannel(g_)), b(floatChannel(b_)), a(floatChannel(a_))
    {
    }

    Color Color::fromHSV(float hue, float saturation, float value)
    {
        if (saturation == 0.0f)
            return Color(value, value, value, 1.0f);

        // A true division keeps whole multiples of 60 degrees on their sector boundary (f = 0); multiplying by
        // a rounded 1/60 would leave 360 a hair past 6 and pull the blue of magenta down to 254.
        const float x = hue / 60.0f;
        const float sectorFloor = std::floor(x);
        // Out-of-range or NaN hues take the last row instead of an undefined float-to-int conversion.
        const int sector = (sectorFloor >= -1.0e6f && sectorFloor <= 1.0e6f) ? static_cast<int>(sectorFloor) : -1;
        const float f = x - sectorFloor;
        const float p = value * (1.0f - saturation);
        const float q = value * (1.0f - f * saturation);
        const float t = value * (1.0f - (1.0f - f) * saturation);

        switch (sector)
        {
        case 0: return Color(value, t, p, 1.0f);
        case 1: return Color(q, value, p, 1.0f);
        case 2: return Color(p, value, t, 1.0f);
        case 3: return Color(p, q, value, 1.0f);
        case 4: return Color(t, p, value, 1.0f);
        default: return Color(value, p, q, 1.0f);
        }
    }

    Color Color::getClosestColor(const Color& colour, int& index, const Color* palette, int count)
    {
        Color result;
        float best = 200000.0f;
        for (int i = 0; i < count; ++i)
        {
            const float dr = static_cast<float>(colour.r) - static_cast<float>(palette[i].r);
            const float dg = static_cast<float>(colour.g) - static_cast<float>(palette[i].g);
            const float db = static_cast<float>(colour.b) - static_cast<float>(palette[i].b);
            const float distance = dr * dr + dg * dg + db * db;
            if (distance == 0.0f)
            {
                index = i;
                return palette[i];
            }
            if (distance < best)
            {
                best = distance;
                result = palette[i];
                index = i;
            }
        }
        return result;
    }

    Color Color::parseColorFromString(std::string text)
    {
        return parseChannels("parseColorFromString", text, 3);
    }

    Color Color::parseColorFromStringRGBA(const std::string& text)
    {
        return parseChannels("parseColorFromStringRGBA", text, 4);
    }
}
