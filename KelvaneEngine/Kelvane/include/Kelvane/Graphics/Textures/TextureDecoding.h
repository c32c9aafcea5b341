#pragma once

#include <cstddef>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Textures/TextureSettings.h>

namespace Kelvane
{
    /// 0 lets the converter work in the input buffer when the image is already power-of-two sized; any other
    /// value forces a new buffer.
    enum ProcessImageBufferOptions : unsigned
    {
        PIBO_None = 0,
        PIBO_ForceNewBuffer = 1
    };

    /// What the converter does to every pixel's colour.
    enum ProcessImageOptions : unsigned
    {
        PIO_None = 0,
        PIO_Greyscale = 1,
        PIO_ColorMultiply = 2
    };

    /// How alpha stands, or is to stand.
    enum ProcessImageAlpha : unsigned
    {
        PIA_Premultiply = 0,
        PIA_Straight = 1 ///< leave alpha unchanged
    };

    /// A decoded image as the converter takes it.
    struct TextureBuffer
    {
        unsigned char* data;  ///< rows of `width` pixels, R, G, B, A bytes each
        unsigned sourceFormat; ///< 0: R8G8B8A8 bytes (the only form the engine passes)
        unsigned alphaState;  ///< a ProcessImageAlpha; decoded images are straight (1)
        int width;
        int height;
    };

    /// The smallest power of two >= n (n itself when it is one); 0 for 0.
    unsigned nextPowerOfTwo(unsigned n);

    /// Converts `buffer` to `colorspace` (4 or 2 bytes per pixel), enlarged with transparent black to
    /// power-of-two dimensions, applying greyscale or colour multiply, premultiplication and alpha clipping.
    /// Returns buffer.data itself when it could be done in place, else a new[] buffer the caller frees with
    /// delete[]; null for an image without pixels or size.
    unsigned char* processImageBufferAndMakePOT(TextureBuffer& buffer, TextureInMemoryColorspace colorspace,
                                                ProcessImageBufferOptions bufferOptions, ProcessImageOptions imageOptions,
                                                ProcessImageAlpha alpha, float alphaClip, Color clipColor,
                                                float clipTolerance, float redMultiplier, float greenMultiplier,
                                                float blueMultiplier, float alphaMultiplier, float factor);

    /// Reads a version-2 PVR file of PVRTC data (`length` bytes). Returns a pointer into `data` at the top-level
    /// image and fills the size, the GL compressed format and the bytes to upload; null when the header is not
    /// PVRTC or the file is shorter than its header or image.
    unsigned char* loadPVR(unsigned char* data, unsigned long length, int& width, int& height,
                           unsigned& internalFormat, unsigned& uploadSize);

    /// Reads a ".keltex" container (`length` bytes). Returns a pointer into `data` at the padded pixels and fills
    /// the image size and colour space; null for another magic or version, an unknown colour space, or a file
    /// shorter than its header or pixels.
    unsigned char* loadKELT(unsigned char* data, unsigned long length, int& width, int& height,
                            TextureInMemoryColorspace& colorspace);

    /// Decodes a common-format image (PNG, JPEG, BMP, TGA, GIF, PSD, ...) of `length` bytes to RGBA bytes, rows
    /// top first; free the result with freeCommonImage. Null, with `reason` set, for a file it cannot decode,
    /// truncated or corrupted ones included: the decoder never reads past `length`. The size is read from the
    /// header first: an image whose power-of-two copy would have a side above `maxSide` (GL's largest texture)
    /// (0 or below: not known) or more than MAX_IMAGE_PIXELS pixels is refused before anything is allocated.
    unsigned char* decodeCommonImage(const unsigned char* data, size_t length, int maxSide, int& width, int& height,
                                     const char*& reason);
    /// The most pixels an image (as its power-of-two copy) may have: 4096 x 4096, 64 MB as RGBA.
    const unsigned long long MAX_IMAGE_PIXELS = 4096ull * 4096ull;
    /// Frees what decodeCommonImage returned (null is allowed).
    void freeCommonImage(unsigned char* pixels);

    /// Bytes per pixel of a colour space: 4 for R8G8B8A8, else 2.
    unsigned bytesPerPixel(TextureInMemoryColorspace colorspace);
}
