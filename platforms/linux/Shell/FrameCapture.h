#pragma once

#include <string>
#include <vector>

namespace Pondle
{
    /// Pictures of the frame: the current context's drawable read back, or written as a PNG.
    class FrameCapture
    {
    public:
        FrameCapture() = delete;

        /// Reads the `width` x `height` pixel drawable of the current context into `pixels` as RGBA bytes, top
        /// row first, alpha opaque; false for an empty size.
        static bool readTopRowFirst(int width, int height, std::vector<unsigned char>& pixels);
        /// Reads the `width` x `height` pixel drawable of the current context and writes it to `path` as an
        /// RGBA PNG, top row first; false (and a log line) when it cannot be written.
        static bool writePNG(const std::string& path, int width, int height);
        /// Writes `pixels` (RGBA bytes of a `width` x `height` picture, top row first) to `path` as a PNG; false
        /// (and a log line) when they do not fill that size or cannot be written.
        static bool writePNG(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels);
        /// `path` with the frame number put before its extension: "shot.png", 42 -> "shot-000042.png".
        static std::string numberedPath(const std::string& path, long long frame);
    };
}
