/*
 * Encodes pixel arrays into in-memory image files for texture tests. PNG and WebP go through stb
 * and libwebp, while the keltex and PVR containers are written by hand: a zeroed header is filled
 * at fixed offsets and the payload is appended. The two keltex pixel encoders first copy their
 * rows into a larger power-of-two buffer, then hand it to encodeKeltex() for the header.
 */
#include "ImageFiles.h"

#include <cstring>

#include <webp/encode.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// Only the PNG writer is used: stb's JPEG writer shifts negative ints, which the sanitizer stops.
#include <stb/stb_image_write.h>

namespace PondleTest
{
    namespace
    {
        // stb passes its context pointer back here with each chunk of output, so chunks are
        // appended and the string must outlive the write call.
        void appendToString(void* context, void* data, int size)
        {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        }

        // A power of two is kept as it is: 5 gives 8, 8 gives 8, and 0 gives 1. n must not exceed
        // 2^31, beyond which p would wrap to 0.
        unsigned nextPowerOfTwo(unsigned n)
        {
            unsigned p = 1;
            while (p < n)
                p <<= 1;
            return p;
        }

        // Overwrites in place, low byte first, so the string must already reach at + 2.
        void putU16(std::string& out, size_t at, unsigned v)
        {
            out[at] = static_cast<char>(v & 0xFF);
            out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        }

        void putU32(std::string& out, size_t at, uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

    std::string encodePNG(int width, int height, const std::vector<Kelvane::Color>& pixels)
    {
        std::string out;
        // The stride of width * 4 relies on a Color being exactly four bytes in r, g, b, a order;
        // `pixels` must hold width * height of them.
        stbi_write_png_to_func(appendToString, &out, width, height, 4, pixels.data(), width * 4);
        return out;
    }

    std::string encodeWebP(int width, int height, const std::vector<Kelvane::Color>& pixels)
    {
        uint8_t* output = nullptr;
        const size_t size = WebPEncodeLosslessRGBA(reinterpret_cast<const uint8_t*>(pixels.data()), width, height,
                                                   width * 4, &output);
        // libwebp allocated the output, so it is copied out before WebPFree() releases it.
        std::string out(reinterpret_cast<const char*>(output), size);
        WebPFree(output);
        return out;
    }

    std::string encodeKeltex(int width, int height, unsigned colorspace, const std::string& paddedPixels,
                             unsigned version)
    {
        // Bytes not set below stay zero. The header stores the real width and height in 16 bits
        // each, not the padded ones, and a reader has to round them up itself to find the row
        // length.
        std::string out(16, '\0');
        std::memcpy(&out[0], "KELT", 4);
        out[4] = static_cast<char>(version);
        out[5] = static_cast<char>(colorspace);
        putU16(out, 6, static_cast<unsigned>(width));
        putU16(out, 8, static_cast<unsigned>(height));
        return out + paddedPixels;
    }

    std::string encodeKeltexRGBA(int width, int height, const std::vector<Kelvane::Color>& pixels)
    {
        const unsigned potW = nextPowerOfTwo(static_cast<unsigned>(width));
        const unsigned potH = nextPowerOfTwo(static_cast<unsigned>(height));
        // A 5 x 3 image gets an 8 x 4 buffer of 128 bytes. Row r starts at r * 32 and receives 20
        // bytes, leaving 12 zero bytes at its right; the fourth row stays zero.
        std::string padded(static_cast<size_t>(potW) * potH * 4, '\0');
        for (int row = 0; row < height; ++row)
            std::memcpy(&padded[static_cast<size_t>(row) * potW * 4], &pixels[static_cast<size_t>(row) * width],
                        static_cast<size_t>(width) * 4);
        return encodeKeltex(width, height, 0, padded);
    }

    std::string encodeKeltex565(int width, int height, const std::vector<uint16_t>& pixels)
    {
        const unsigned potW = nextPowerOfTwo(static_cast<unsigned>(width));
        const unsigned potH = nextPowerOfTwo(static_cast<unsigned>(height));
        // The same padding at two bytes a pixel: 5 x 3 gives 64 bytes, with rows 16 bytes apart of
        // which 10 are filled. The values are copied in the host's byte order.
        std::string padded(static_cast<size_t>(potW) * potH * 2, '\0');
        for (int row = 0; row < height; ++row)
            std::memcpy(&padded[static_cast<size_t>(row) * potW * 2], &pixels[static_cast<size_t>(row) * width],
                        static_cast<size_t>(width) * 2);
        return encodeKeltex(width, height, 1, padded);
    }

    std::string encodePVR(int width, int height, unsigned format, bool alpha, uint32_t dataLength,
                          const std::string& data)
    {
        std::string out(52, '\0');
        putU32(out, 0, 52);
        // Height comes before width in this header, unlike the parameter order.
        putU32(out, 4, static_cast<uint32_t>(height));
        putU32(out, 8, static_cast<uint32_t>(width));
        putU32(out, 16, format | 0x8000u); // the flag bits above the format byte are not read
        // Written as given, not taken from data.size(), so a test can make the header disagree
        // with the payload.
        putU32(out, 20, dataLength);
        putU32(out, 24, format == 0x19 ? 4 : 2);
        putU32(out, 40, alpha ? 1 : 0);
        std::memcpy(&out[44], "PVR!", 4);
        putU32(out, 48, 1);
        return out + data;
    }
}
