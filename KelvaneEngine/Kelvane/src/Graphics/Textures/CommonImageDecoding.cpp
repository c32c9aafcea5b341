// The common image formats decode through libstb's stb_image. SOIL's bundled copy of it dates from 2007 and reads
// past the end of a truncated PNG; the current one checks every read against the buffer it is given.

#include <climits>

#include <Kelvane/Graphics/Textures/TextureDecoding.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// No GL of this engine's class takes a larger side; a corrupted header cannot ask for a huge allocation.
#define STBI_MAX_DIMENSIONS (1 << 16)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Kelvane
{
    unsigned char* decodeCommonImage(const unsigned char* data, size_t length, int maxSide, int& width, int& height,
                                     const char*& reason)
    {
        if (!data || length == 0 || length > static_cast<size_t>(INT_MAX))
        {
            reason = "empty or oversized file";
            return nullptr;
        }
        int channels = 0;
        int headerWidth = 0;
        int headerHeight = 0;
        if (!stbi_info_from_memory(data, static_cast<int>(length), &headerWidth, &headerHeight, &channels))
        {
            reason = stbi_failure_reason();
            return nullptr;
        }
        const unsigned long long potWidth = nextPowerOfTwo(static_cast<unsigned>(headerWidth));
        const unsigned long long potHeight = nextPowerOfTwo(static_cast<unsigned>(headerHeight));
        // A side limit of 0 or below is not known yet (no context asked): the pixel budget still holds.
        const bool sideTooLong = maxSide > 0 && (potWidth > static_cast<unsigned long long>(maxSide) ||
                                                 potHeight > static_cast<unsigned long long>(maxSide));
        if (headerWidth <= 0 || headerHeight <= 0 || sideTooLong || potWidth * potHeight > MAX_IMAGE_PIXELS)
        {
            reason = "image too large";
            return nullptr;
        }
        unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(length), &width, &height, &channels, 4);
        if (!pixels)
            reason = stbi_failure_reason();
        else if (width != headerWidth || height != headerHeight)
        {
            // What was decoded must be what the header promised and was checked.
            stbi_image_free(pixels);
            reason = "image size differs from its header";
            return nullptr;
        }
        return pixels;
    }

    void freeCommonImage(unsigned char* pixels)
    {
        stbi_image_free(pixels);
    }
}
