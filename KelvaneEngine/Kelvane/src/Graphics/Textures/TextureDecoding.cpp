/*
 * Turns encoded or raw texture bytes into pixel data laid out for GL. One path takes decoded
 * four-byte pixels, applies colour and alpha rules to each, and writes them into a power-of-two
 * image, at four bytes per pixel or packed into two. The other two read container headers, check
 * the stated size against the bytes present, and hand back a pointer into the caller's own buffer.
 * No state is kept between calls, and refused input is reported as a null pointer.
 */
#include <Kelvane/Graphics/Textures/TextureDecoding.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Kelvane
{
    namespace
    {
        const unsigned KELT_HEADER_SIZE = 16;
        const unsigned PVR_HEADER_SIZE = 52;
        // Larger than any texture a GL of this class takes; keeps the size arithmetic far from overflow.
        const unsigned MAX_IMAGE_SIDE = 1u << 16;

        // Little-endian read built from single bytes, so neither the alignment of p nor the byte
        // order of the host matters: 0x34 0x12 gives 0x1234. The caller must have checked the
        // length first.
        unsigned readU16(const unsigned char* p)
        {
            return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
        }

        uint32_t readU32(const unsigned char* p)
        {
            return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        }

        // trunc() to an int, clamped so that out-of-range products stay defined; callers keep the low 8 bits.
        int truncToInt(float value)
        {
            // Written as a negated comparison so that NaN, which fails every ordering test, also
            // lands here and becomes 0. The bound is the largest float below 2^31; the next one up
            // would no longer fit an int.
            if (!(value > -2147483520.0f))
                return value != value ? 0 : INT32_MIN;
            if (value >= 2147483520.0f)
                return INT32_MAX;
            return static_cast<int>(value);
        }

        struct Pixel
        {
            int r, g, b, a;
        };

        struct PixelRule
        {
            ProcessImageOptions options;
            bool applyAlpha;
            float alphaClip;
            int clipMagnitude; // cr² + cg² + cb² of the clip colour
            int clipThreshold; // trunc(tolerance² × 3)
            float redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, factor;

            // Works on ints wider than a byte, so a multiplied channel may leave the range 0 to
            // 255 here; the cut to eight bits comes later, in low8. The colour step runs first, so
            // clipping and premultiplying see the changed colour and, for a multiply, the changed
            // alpha.
            Pixel apply(Pixel p) const
            {
                if (options == PIO_ColorMultiply)
                {
                    p.r = truncToInt(p.r * redMultiplier * factor);
                    p.g = truncToInt(p.g * greenMultiplier * factor);
                    p.b = truncToInt(p.b * blueMultiplier * factor);
                    p.a = truncToInt(p.a * alphaMultiplier * factor);
                }
                else if (options == PIO_Greyscale)
                {
                    const int grey = truncToInt((p.r * 0.3f + p.g * 0.59f + p.b * 0.11f) * factor);
                    p.r = p.g = p.b = grey;
                }
                // Full alpha would scale by one, so the pixel leaves early. This also means that a
                // fully opaque pixel is not tested against the clip colour.
                if (!applyAlpha || p.a == 255)
                    return p;
                // The constant is 1/255. With alpha 128, f is about 0.502, and a red of 200
                // becomes 100.
                const float f = p.a * 0.003921569f;
                if (f < alphaClip)
                {
                    // Compares squared lengths of the two colours, not the distance between them,
                    // so different hues of equal length count as a match. With a tolerance of 10
                    // the threshold is 300. A match turns the pixel fully transparent, but only
                    // when its alpha is below alphaClip.
                    const long long d = static_cast<long long>(p.r) * p.r + static_cast<long long>(p.g) * p.g +
                                        static_cast<long long>(p.b) * p.b - clipMagnitude;
                    if (std::llabs(d) <= clipThreshold)
                        return Pixel{0, 0, 0, 0};
                }
                return Pixel{truncToInt(p.r * f), truncToInt(p.g * f), truncToInt(p.b * f), p.a};
            }
        };

        // Keeps the low eight bits and does not saturate: 400 becomes 144, and -1 becomes 255.
        unsigned char low8(int v)
        {
            return static_cast<unsigned char>(static_cast<unsigned>(v) & 0xFFu);
        }

        // Drops the low bits of each channel without rounding. For R5G6B5, red 255, green 128 and
        // blue 8 give 0xF800 | 0x0400 | 0x0001, which is 0xFC01.
        uint16_t pack(const Pixel& p, TextureInMemoryColorspace colorspace)
        {
            const unsigned r = low8(p.r), g = low8(p.g), b = low8(p.b), a = low8(p.a);
            switch (colorspace)
            {
            case TIMC_R5G6B5:
                return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            case TIMC_R5G5B5A1:
                // One bit is left for alpha, and it is set from 129 upwards; 128 still counts as
                // transparent.
                return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a > 128 ? 1 : 0));
            case TIMC_R4G4B4A4:
            default:
                return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
            }
        }
    }

    // Copies the highest set bit of n - 1 into all lower bits, then adds one. For 5, 4 (100) fills
    // to 7 (111) and gives 8. The subtraction keeps exact powers as they are, so 8 stays 8. Zero
    // wraps round and comes back as 0.
    unsigned nextPowerOfTwo(unsigned n)
    {
        n -= 1;
        n |= n >> 1;
        n |= n >> 2;
        n |= n >> 4;
        n |= n >> 8;
        n |= n >> 16;
        return n + 1;
    }

    unsigned bytesPerPixel(TextureInMemoryColorspace colorspace)
    {
        return colorspace == TIMC_R8G8B8A8 ? 4u : 2u;
    }

    // Expects tightly packed four-byte pixels. The result is either buffer.data itself, changed in
    // place, or a new[] array that the caller must delete[], so compare the pointers before
    // freeing either. Null means that the input was missing or had a side outside 1 to 65536. A
    // 100 x 60 image comes back as 128 x 64, with the picture in the first rows and columns and
    // zeros in the rest.
    unsigned char* processImageBufferAndMakePOT(TextureBuffer& buffer, TextureInMemoryColorspace colorspace,
                                                ProcessImageBufferOptions bufferOptions, ProcessImageOptions imageOptions,
                                                ProcessImageAlpha alpha, float alphaClip, Color clipColor,
                                                float clipTolerance, float redMultiplier, float greenMultiplier,
                                                float blueMultiplier, float alphaMultiplier, float factor)
    {
        if (!buffer.data || buffer.width <= 0 || buffer.height <= 0 ||
            static_cast<unsigned>(buffer.width) > MAX_IMAGE_SIDE || static_cast<unsigned>(buffer.height) > MAX_IMAGE_SIDE)
            return nullptr;
        const size_t width = static_cast<size_t>(buffer.width);
        const size_t height = static_cast<size_t>(buffer.height);
        const size_t potW = nextPowerOfTwo(static_cast<unsigned>(width));
        const size_t potH = nextPowerOfTwo(static_cast<unsigned>(height));
        const unsigned char* input = buffer.data;

        PixelRule rule;
        rule.options = imageOptions;
        rule.alphaClip = alphaClip;
        rule.clipMagnitude = clipColor.r * clipColor.r + clipColor.g * clipColor.g + clipColor.b * clipColor.b;
        rule.clipThreshold = truncToInt(clipTolerance * clipTolerance * 3.0f);
        rule.redMultiplier = redMultiplier;
        rule.greenMultiplier = greenMultiplier;
        rule.blueMultiplier = blueMultiplier;
        rule.alphaMultiplier = alphaMultiplier;
        rule.factor = factor;

        if (colorspace == TIMC_R8G8B8A8)
        {
            // Reuse needs both sides to be powers of two already, since otherwise the row length
            // changes. Any buffer option other than PIBO_None forces a fresh array.
            const bool inPlace = width == potW && height == potH && bufferOptions == PIBO_None;
            unsigned char* output = inPlace ? buffer.data : new unsigned char[potW * potH * 4]();
            // No pixel needs changing here, so whole rows are copied. For a width of 100 padded to
            // 128, row 1 moves from byte 400 to byte 512.
            if (imageOptions == PIO_None && (alpha == PIA_Straight || alpha == buffer.alphaState))
            {
                if (output != input)
                {
                    for (size_t row = 0; row < height; ++row)
                        std::memcpy(output + row * potW * 4, input + row * width * 4, width * 4);
                }
                return output;
            }
            // This path premultiplies every processed pixel whatever `alpha` says (the two-byte path honours it);
            // no settings combine greyscale or colour multiply with straight alpha.
            rule.applyAlpha = true;
            for (size_t row = 0; row < height; ++row)
            {
                for (size_t column = 0; column < width; ++column)
                {
                    const unsigned char* in = input + (row * width + column) * 4;
                    unsigned char* out = output + (row * potW + column) * 4;
                    // The pixel is read in full before anything is written, which is what lets in
                    // and out be the same address.
                    const Pixel p = rule.apply(Pixel{in[0], in[1], in[2], in[3]});
                    out[0] = low8(p.r);
                    out[1] = low8(p.g);
                    out[2] = low8(p.b);
                    out[3] = low8(p.a);
                }
            }
            return output;
        }

        // The two-byte result always gets its own array, so the input stays unchanged on this
        // path.
        unsigned char* output = new unsigned char[potW * potH * 2]();
        rule.applyAlpha = alpha == PIA_Premultiply;
        for (size_t row = 0; row < height; ++row)
        {
            for (size_t column = 0; column < width; ++column)
            {
                const unsigned char* in = input + (row * width + column) * 4;
                const uint16_t packed = pack(rule.apply(Pixel{in[0], in[1], in[2], in[3]}), colorspace);
                std::memcpy(output + (row * potW + column) * 2, &packed, 2);
            }
        }
        return output;
    }

    // Returns a pointer into data just past the header; it must not be freed on its own and lasts
    // only as long as data does. On failure width, height and uploadSize are untouched, but
    // internalFormat may already have been written.
    unsigned char* loadPVR(unsigned char* data, unsigned long length, int& width, int& height,
                           unsigned& internalFormat, unsigned& uploadSize)
    {
        if (!data || length < PVR_HEADER_SIZE || std::memcmp(data + 44, "PVR!", 4) != 0)
            return nullptr;
        const unsigned format = readU32(data + 16) & 0xFFu;
        const bool fourBitsPerPixel = format == 0x19;
        if (format != 0x18 && format != 0x19)
            return nullptr;
        const uint32_t h = readU32(data + 4);
        const uint32_t w = readU32(data + 8);
        if (w == 0 || h == 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE)
            return nullptr;
        const bool hasAlpha = readU32(data + 40) != 0;
        if (fourBitsPerPixel)
            internalFormat = hasAlpha ? 0x8C02u : 0x8C00u; // GL_COMPRESSED_RGBA/RGB_PVRTC_4BPPV1_IMG
        else
            internalFormat = hasAlpha ? 0x8C03u : 0x8C01u; // GL_COMPRESSED_RGBA/RGB_PVRTC_2BPPV1_IMG

        uint64_t size = 0;
        // The size is worked out from the dimensions, not taken from the header, and covers the
        // base level only. A zero word here leaves uploadSize at 0 and the call still succeeds.
        if (readU32(data + 20) != 0)
        {
            // A block is 8 bytes and covers 4 x 4 pixels at four bits or 8 x 4 at two, with at
            // least two blocks each way. So 64 x 64 takes 16 * 16 * 8 = 2048 bytes at four bits
            // and 1024 at two, while 4 x 4 at four bits still takes 32.
            const uint64_t blocksWide = fourBitsPerPixel ? (w / 4 > 2 ? w / 4 : 2) : (w / 8 > 2 ? w / 8 : 2);
            const uint64_t blocksHigh = h / 4 > 2 ? h / 4 : 2;
            size = blocksWide * blocksHigh * 8;
        }
        if (size > length - PVR_HEADER_SIZE)
            return nullptr;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        uploadSize = static_cast<unsigned>(size);
        return data + PVR_HEADER_SIZE;
    }

    // Like loadPVR, returns a pointer into the caller's buffer. The outputs are written only after
    // every check has passed. Width and height come back as stored, not padded.
    unsigned char* loadKELT(unsigned char* data, unsigned long length, int& width, int& height,
                            TextureInMemoryColorspace& colorspace)
    {
        if (!data || length < KELT_HEADER_SIZE || std::memcmp(data, "KELT", 4) != 0 || data[4] != 1)
            return nullptr;
        // Values above TIMC_R4G4B4A4 are refused, so a colour space added after it needs this test
        // changed too.
        const unsigned space = data[5];
        if (space > TIMC_R4G4B4A4)
            return nullptr;
        const unsigned w = readU16(data + 6);
        const unsigned h = readU16(data + 8);
        if (w == 0 || h == 0)
            return nullptr;
        // The pixels are stored already padded to powers of two: 100 x 60 at two bytes needs 128 *
        // 64 * 2 = 16384 bytes after the header. The product is 64-bit because 65536 x 65536 x 4
        // does not fit in 32.
        const uint64_t pixelBytes = static_cast<uint64_t>(nextPowerOfTwo(w)) * nextPowerOfTwo(h) *
                                    bytesPerPixel(static_cast<TextureInMemoryColorspace>(space));
        if (pixelBytes > length - KELT_HEADER_SIZE)
            return nullptr;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        colorspace = static_cast<TextureInMemoryColorspace>(space);
        return data + KELT_HEADER_SIZE;
    }
}
