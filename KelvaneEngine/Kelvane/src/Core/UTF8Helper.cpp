/*
 * Decodes UTF-8 one sequence at a time and repairs text that is not well formed. The lead byte
 * gives the length, the payload bits are joined into a code point, and the result counts only once
 * the continuation bytes and the value range have been checked. The string overload of
 * decodeSequence checks the position and hands over to the pointer overload; wellFormed walks a
 * whole string through it.
 */
#include <Kelvane/Core/UTF8Helper.h>

namespace Kelvane
{
    int UTF8Helper::getNumCodeBytes(unsigned int leadByte)
    {
        // Only the low byte counts, so a sign-extended char reads like the byte it came from.
        const unsigned int b = leadByte & 0xFFu;
        if ((b & 0x80u) == 0)
            return 1;
        if ((b & 0xE0u) == 0xC0u)
            return 2;
        if ((b & 0xF0u) == 0xE0u)
            return 3;
        if ((b & 0xF8u) == 0xF0u)
            return 4;
        return 0;
    }

    // Checks nothing itself, so count bytes must be readable. E2 82 AC gives 0x2000 | 0x80 | 0x2C
    // = 0x20AC.
    int UTF8Helper::decimalForUTF8Bytes(const unsigned char* bytes, int count)
    {
        switch (count)
        {
        case 1: return bytes[0];
        case 2: return ((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
        case 3: return ((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        case 4:
            return ((bytes[0] & 0x07) << 18) | ((bytes[1] & 0x3F) << 12) | ((bytes[2] & 0x3F) << 6) |
                   (bytes[3] & 0x3F);
        default: return 0;
        }
    }

    int UTF8Helper::decodeSequence(const unsigned char* bytes, std::size_t available, int& codePoint)
    {
        if (!bytes || available == 0)
            return 0;
        const int count = getNumCodeBytes(bytes[0]);
        // A sequence cut off by the end of the buffer is refused here, before the loop could read
        // past it.
        if (count == 0 || static_cast<std::size_t>(count) > available)
            return 0;
        for (int i = 1; i < count; ++i)
        {
            if ((bytes[i] & 0xC0) != 0x80)
                return 0;
        }
        const int value = decimalForUTF8Bytes(bytes, count);
        // The shortest form only: anything else could smuggle a character past a byte-wise check.
        static const int minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused. codePoint
        // keeps its old value on failure.
        if (value < minimum[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        codePoint = value;
        return count;
    }

    int UTF8Helper::decodeSequence(const std::string& text, std::size_t pos, int& codePoint)
    {
        if (pos >= text.size())
            return 0;
        return decodeSequence(reinterpret_cast<const unsigned char*>(text.data()) + pos, text.size() - pos,
                              codePoint);
    }

    std::string UTF8Helper::wellFormed(const std::string& text)
    {
        std::string mended;
        mended.reserve(text.size());
        int codePoint = 0;
        for (std::size_t pos = 0; pos < text.size();)
        {
            const int count = decodeSequence(text, pos, codePoint);
            if (count == 0)
            {
                mended += "\xEF\xBF\xBD";
                // Stepping a single byte lets a valid sequence that starts right after the bad
                // byte still be found.
                ++pos;
                continue;
            }
            mended.append(text, pos, static_cast<std::size_t>(count));
            pos += static_cast<std::size_t>(count);
        }
        return mended;
    }
}
