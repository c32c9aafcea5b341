/*
 * Reads the frame back through the engine's GL dispatch, turns it into top-row-first, opaque RGBA
 * bytes and encodes those as a PNG with stb. The overload that takes no pixels chains the read and
 * the write, so a failed read ends it before a file is opened. Reading needs a current GL context
 * on the calling thread; writing given pixels and numbering a path do not touch GL.
 */
#include <Pondle/Platform/Shell/FrameCapture.h>

#include <algorithm>
#include <cstdio>

#include <GLES/gl.h>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/GLDispatch.h>

// Other parts of a program may carry their own copy of the writer, so this one stays private to the file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Pondle
{
    bool FrameCapture::readTopRowFirst(int width, int height, std::vector<unsigned char>& pixels)
    {
        if (width <= 0 || height <= 0)
            return false;
        // Widened before multiplying, so the byte count is not worked out in int.
        const size_t stride = static_cast<size_t>(width) * 4;
        pixels.assign(stride * static_cast<size_t>(height), 0);
        // Rows are packed without padding, so each starts exactly one stride after the last. An
        // alignment of 8 would pad the rows of odd widths.
        Kelvane::gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
        Kelvane::gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run from the bottom; pictures are read from the top.
        std::vector<unsigned char> scratch(stride);
        // Swaps rows from the outside in: of 5 rows, 0 and 4 change places, then 1 and 3, and row
        // 2 stays.
        for (int row = 0; row < height / 2; ++row)
        {
            unsigned char* upper = pixels.data() + static_cast<size_t>(row) * stride;
            unsigned char* lower = pixels.data() + static_cast<size_t>(height - 1 - row) * stride;
            std::copy(upper, upper + stride, scratch.data());
            std::copy(lower, lower + stride, upper);
            std::copy(scratch.begin(), scratch.end(), lower);
        }
        // The frame is opaque whatever GL's alpha holds.
        for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
            pixels[alpha] = 255;
        return true;
    }

    bool FrameCapture::writePNG(const std::string& path, int width, int height)
    {
        std::vector<unsigned char> pixels;
        return readTopRowFirst(width, height, pixels) && writePNG(path, width, height, pixels);
    }

    bool FrameCapture::writePNG(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels)
    {
        // Dividing the buffer's size cannot overflow as width * height * 4 could, and the checks
        // before it keep zero out of the divisor. For 2 x 2, 16 bytes give 16 / 4 / 2 = 2 rows and
        // pass; 15 give 1 and fail.
        const bool filled = width > 0 && height > 0 &&
                            pixels.size() / 4 / static_cast<size_t>(width) >= static_cast<size_t>(height);
        const int written = filled ? stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) : 0;
        if (!written)
            Kelvane::Logger::printf("Shell", Kelvane::Logger::ERROR, "cannot write the frame to %s\n", path.c_str());
        return written != 0;
    }

    std::string FrameCapture::numberedPath(const std::string& path, long long frame)
    {
        char number[32];
        std::snprintf(number, sizeof(number), "-%06lld", frame);
        const size_t slash = path.find_last_of('/');
        const size_t dot = path.find_last_of('.');
        // A dot counts only in the last path component: "out.d/shot" has no extension and becomes
        // "out.d/shot-000042".
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return hasExtension ? path.substr(0, dot) + number + path.substr(dot) : path + number;
    }
}
