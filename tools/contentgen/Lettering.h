#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace PondleContent
{
    /// Writes text onto pictures with TrueType fonts: a main font and a fallback for the characters it lacks (the
    /// ideographs and Hangul of the CJK languages). Without a usable main font it writes nothing.
    class Lettering
    {
    public:
        /// The fonts at `fontPath` and, when given, `fallbackPath` (a font or the first face of a collection).
        explicit Lettering(const std::string& fontPath, const std::string& fallbackPath = "");
        ~Lettering();
        Lettering(const Lettering&) = delete;
        Lettering& operator=(const Lettering&) = delete;

        /// `text` (UTF-8) centred on (cx, cy), `height` pixels tall, in `colour`; shrunk to `maxWidth` pixels
        /// when it would be wider (0 for no limit).
        void write(Canvas& canvas, const std::string& text, float cx, float cy, float height, const Rgba& colour,
                   float maxWidth = 0.0f) const;
        /// `text` as write() puts it, in `ink` inside an `outline` ring `thickness` pixels wide: the game's
        /// outlined look, legible on light and dark grounds alike.
        void writeOutlined(Canvas& canvas, const std::string& text, float cx, float cy, float height, const Rgba& ink,
                           const Rgba& outline, float thickness, float maxWidth = 0.0f) const;

    private:
        struct Face;
        std::unique_ptr<Face> mMain;
        std::unique_ptr<Face> mFallback;
    };
} // namespace PondleContent
