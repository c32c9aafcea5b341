#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PondleContent
{
    /// A straight RGBA colour, 0..255 per channel.
    struct Rgba
    {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    /// Blends from `a` (t = 0) to `b` (t = 1), alpha included.
    Rgba mix(const Rgba& a, const Rgba& b, float t);
    /// `c` made lighter (amount > 0) or darker (amount < 0), -1..1.
    Rgba shade(const Rgba& c, float amount);

    /// Signed distance from a point to a shape, in pixels: negative inside, positive outside.
    typedef std::function<float(float x, float y)> Shape;

    /// Shapes by their signed distance, so that fills and outlines are anti-aliased alike.
    namespace Shapes
    {
        Shape circle(float cx, float cy, float radius);
        Shape ellipse(float cx, float cy, float rx, float ry);
        Shape roundedRect(float x, float y, float w, float h, float radius);
        /// A closed polygon of (x, y) pairs.
        Shape polygon(const std::vector<float>& points);
        /// A star of `points` tips between the two radii, a tip pointing up.
        Shape star(float cx, float cy, float outer, float inner, int points);
        /// A ring: the band of `width` around a circle.
        Shape ring(float cx, float cy, float radius, float width);
        /// The shape that covers both.
        Shape unite(Shape a, Shape b);
        /// The part of `a` outside `b`.
        Shape subtract(Shape a, Shape b);
    } // namespace Shapes

    /// An image drawn in code: row-major, top row first, blended "over".
    class Canvas
    {
    public:
        /// A transparent canvas of `width` x `height` pixels.
        Canvas(int width, int height);

        int width() const { return mWidth; }
        int height() const { return mHeight; }
        /// The pixel at (x, y); (x, y) must lie inside.
        const Rgba& at(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }
        /// Sets one pixel without blending; outside pixels are ignored.
        void set(int x, int y, const Rgba& c);
        /// Every pixel, row-major.
        const std::vector<Rgba>& pixels() const { return mPixels; }

        /// Overwrites every pixel with `c`.
        void clear(const Rgba& c);
        /// Top-to-bottom gradient over the whole canvas.
        void verticalGradient(const Rgba& top, const Rgba& bottom);
        /// Blends `c` over the shape, anti-aliased at its edge.
        void fill(const Shape& shape, const Rgba& c);
        /// Blends a vertical gradient over the shape, from `top` at row `y0` to `bottom` at row `y1`.
        void fillGradient(const Shape& shape, const Rgba& top, const Rgba& bottom, float y0, float y1);
        /// A filled shape with an outline of `width` pixels inside its edge: the flat-art look of the game.
        void fillOutlined(const Shape& shape, const Rgba& fill, const Rgba& outline, float width);
        /// Blends `c` scaled by `coverage(x, y)` (0..1) over every pixel.
        void paint(const std::function<float(float, float)>& coverage, const Rgba& c);
        /// Copies `source` with its top-left corner at (x, y), blending over.
        void draw(const Canvas& source, int x, int y);

        /// The image with each colour multiplied by its alpha: the form the screens blend their widgets in, for
        /// pictures whose soft edges would otherwise draw too bright.
        Canvas premultiplied() const;

        /// The image as PNG bytes.
        std::string encodePNG() const;
        /// The image as lossless WebP bytes.
        std::string encodeWebP() const;

    private:
        void _blend(size_t index, const Rgba& c, float coverage);

        int mWidth;
        int mHeight;
        std::vector<Rgba> mPixels;
    };
} // namespace PondleContent
