#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>

namespace PondleTest
{
    // Image files built in code for texture tests. Pixels are row-major, top row first, `width` x `height`.

    /// PNG bytes (RGBA).
    std::string encodePNG(int width, int height, const std::vector<Kelvane::Color>& pixels);
    /// Lossless WebP bytes (RGBA).
    std::string encodeWebP(int width, int height, const std::vector<Kelvane::Color>& pixels);

    /// A ".keltex" container: the 16-byte header and `paddedPixels` as given (rows of the next power of two of
    /// the width, in the colour space's layout).
    std::string encodeKeltex(int width, int height, unsigned colorspace, const std::string& paddedPixels,
                             unsigned version = 1);
    /// A colour-space-0 ".keltex" of `pixels`, padded with transparent black to power-of-two dimensions.
    std::string encodeKeltexRGBA(int width, int height, const std::vector<Kelvane::Color>& pixels);
    /// A colour-space-1 ".keltex" of 16-bit R5G6B5 values (`width` x `height`), padded with zeros.
    std::string encodeKeltex565(int width, int height, const std::vector<uint16_t>& pixels);

    /// A version-2 PVR file: the 52-byte header (PVRTC `format` 0x18 or 0x19, alpha mask set when `alpha`,
    /// data length field `dataLength`) followed by `data`.
    std::string encodePVR(int width, int height, unsigned format, bool alpha, uint32_t dataLength,
                          const std::string& data);
}
