/*
 * Draws anti-aliased flat art in memory and encodes it as PNG or lossless WebP. A Shape is a
 * function giving the signed distance from a point to an edge; the fills sample it at pixel
 * centres, turn the distance into coverage and blend the colour through _blend, which draw also
 * uses to lay one canvas on another. Pixels hold straight, not premultiplied, alpha throughout the
 * drawing. Later calls paint over earlier ones, so their order decides what stays visible.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <webp/encode.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace PondleContent
{
    namespace
    {
        uint8_t toByte(float v)
        {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
        }

        // Coverage of a pixel whose centre lies `distance` from the edge: a one-pixel ramp.
        float coverageOf(float distance)
        {
            // A centre right on the edge gets 0.5; coverage is full from half a pixel inside and
            // zero from half a pixel outside.
            return std::clamp(0.5f - distance, 0.0f, 1.0f);
        }

        float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
        {
            const float dx = bx - ax, dy = by - ay;
            const float lengthSquared = dx * dx + dy * dy;
            // t is the nearest spot along the segment, held to 0..1 so that points beyond an end
            // measure to that end. A segment of no length counts as the point a.
            const float t =
                lengthSquared > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
        }
    } // namespace

    Rgba mix(const Rgba& a, const Rgba& b, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return Rgba{toByte(a.r + (b.r - a.r) * t), toByte(a.g + (b.g - a.g) * t), toByte(a.b + (b.b - a.b) * t),
                    toByte(a.a + (b.a - a.a) * t)};
    }

    Rgba shade(const Rgba& c, float amount)
    {
        // The target keeps the alpha of c, so only the colour moves: grey 100 becomes 178 at 0.5
        // and 50 at -0.5.
        const Rgba target = amount >= 0 ? Rgba{255, 255, 255, c.a} : Rgba{0, 0, 0, c.a};
        return mix(c, target, std::fabs(amount));
    }

    namespace Shapes
    {
        Shape circle(float cx, float cy, float radius)
        {
            return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
        }

        Shape ellipse(float cx, float cy, float rx, float ry)
        {
            // Scaled circle distance: exact enough for anti-aliasing of the gentle ellipses we draw.
            const float scale = std::min(rx, ry);
            // Off the edge this is not the true distance: with radii 20 and 10, a point 5 pixels
            // beyond the long end yields 2.5. Neither radius may be zero, as both are divisors.
            return [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * scale; };
        }

        Shape roundedRect(float x, float y, float w, float h, float radius)
        {
            const float cx = x + w / 2, cy = y + h / 2;
            return [=](float px, float py)
            {
                // qx and qy measure from the rectangle shrunk by the radius. Beyond a corner of it
                // the hypot rounds the edge; inside it the larger of the two counts. For a 20x20
                // square with radius 4, the centre gives -6 - 4 = -10, its distance to the side.
                // The radius should not exceed half the shorter side.
                const float qx = std::fabs(px - cx) - (w / 2 - radius);
                const float qy = std::fabs(py - cy) - (h / 2 - radius);
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            };
        }

        Shape polygon(const std::vector<float>& points)
        {
            // Captures the points by value, since the shape may be called long after the caller's
            // vector is gone. An empty list yields 1e9, which covers nothing.
            return [points](float px, float py)
            {
                const size_t n = points.size() / 2;
                float nearest = 1e9f;
                bool inside = false;
                for (size_t i = 0, j = n - 1; i < n; j = i++)
                {
                    const float xi = points[2 * i], yi = points[2 * i + 1];
                    const float xj = points[2 * j], yj = points[2 * j + 1];
                    nearest = std::min(nearest, segmentDistance(px, py, xi, yi, xj, yj));
                    // Even-odd test: each edge crossed by a ray to the right flips the answer. The
                    // first condition also guarantees that yi and yj differ, which keeps the
                    // division valid.
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            };
        }

        Shape star(float cx, float cy, float outer, float inner, int points)
        {
            std::vector<float> corners;
            for (int i = 0; i < points * 2; ++i)
            {
                // Starts straight up, as y grows downwards, and alternates outer and inner
                // corners. Five points make ten corners, 36 degrees apart.
                const float angle = -1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
                const float radius = (i % 2 == 0) ? outer : inner;
                corners.push_back(cx + radius * std::cos(angle));
                corners.push_back(cy + radius * std::sin(angle));
            }
            return polygon(corners);
        }

        Shape ring(float cx, float cy, float radius, float width)
        {
            // The band lies half on each side of the circle: radius 10 and width 4 cover 8 to 12.
            return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - width / 2; };
        }

        Shape unite(Shape a, Shape b)
        {
            return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
        }

        Shape subtract(Shape a, Shape b)
        {
            // Negating b turns it inside out, and the larger distance keeps just what lies inside
            // both.
            return [a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); };
        }
    } // namespace Shapes

    // Sizes below 1 are raised to 1, so there is always a pixel. The pixel count uses mWidth and
    // mHeight, so the class must keep declaring them before mPixels.
    Canvas::Canvas(int width, int height)
        : mWidth(std::max(1, width)), mHeight(std::max(1, height)), mPixels(size_t(mWidth) * mHeight, Rgba{0, 0, 0, 0})
    {
    }

    void Canvas::set(int x, int y, const Rgba& c)
    {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight)
            mPixels[size_t(y) * mWidth + x] = c;
    }

    void Canvas::clear(const Rgba& c)
    {
        std::fill(mPixels.begin(), mPixels.end(), c);
    }

    void Canvas::verticalGradient(const Rgba& top, const Rgba& bottom)
    {
        for (int y = 0; y < mHeight; ++y)
        {
            // Dividing by the height less one lets the last row reach the bottom colour exactly; a
            // single row takes the top colour.
            const Rgba row = mix(top, bottom, mHeight > 1 ? float(y) / float(mHeight - 1) : 0.0f);
            std::fill(mPixels.begin() + size_t(y) * mWidth, mPixels.begin() + size_t(y + 1) * mWidth, row);
        }
    }

    void Canvas::_blend(size_t index, const Rgba& c, float coverage)
    {
        const float alpha = c.a / 255.0f * coverage;
        // Besides saving work, this keeps out above zero for the divisions below.
        if (alpha <= 0.0f)
            return;
        Rgba& d = mPixels[index];
        const float below = d.a / 255.0f * (1.0f - alpha);
        const float out = alpha + below;
        // Dividing by the combined alpha keeps the colour straight: opaque white at coverage 0.5
        // on a clear pixel stays 255 white with alpha 128, not a darkened grey.
        d.r = toByte((c.r * alpha + d.r * below) / out);
        d.g = toByte((c.g * alpha + d.g * below) / out);
        d.b = toByte((c.b * alpha + d.b * below) / out);
        d.a = toByte(out * 255.0f);
    }

    void Canvas::paint(const std::function<float(float, float)>& coverage, const Rgba& c)
    {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
                _blend(size_t(y) * mWidth + x, c, coverage(x + 0.5f, y + 0.5f));
    }

    void Canvas::fill(const Shape& shape, const Rgba& c)
    {
        paint([&](float x, float y) { return coverageOf(shape(x, y)); }, c);
    }

    void Canvas::fillGradient(const Shape& shape, const Rgba& top, const Rgba& bottom, float y0, float y1)
    {
        for (int y = 0; y < mHeight; ++y)
        {
            // Rows outside y0..y1 take the nearer end colour, because mix clamps. When y1 is not
            // below y0 on the canvas, the whole shape takes the top colour.
            const Rgba row = mix(top, bottom, y1 > y0 ? (y + 0.5f - y0) / (y1 - y0) : 0.0f);
            for (int x = 0; x < mWidth; ++x)
                _blend(size_t(y) * mWidth + x, row, coverageOf(shape(x + 0.5f, y + 0.5f)));
        }
    }

    void Canvas::fillOutlined(const Shape& shape, const Rgba& fillColour, const Rgba& outline, float width)
    {
        fill(shape, outline);
        // Adding the width to the distance shrinks the shape: with width 3, a point 2 pixels deep
        // gives 1 and keeps the outline colour. The fill is blended over the outline colour, so a
        // translucent fill lets it show through.
        fill([&](float x, float y) { return shape(x, y) + width; }, fillColour);
    }

    void Canvas::draw(const Canvas& source, int x, int y)
    {
        for (int sy = 0; sy < source.height(); ++sy)
        {
            for (int sx = 0; sx < source.width(); ++sx)
            {
                const int dx = x + sx, dy = y + sy;
                if (dx >= 0 && dy >= 0 && dx < mWidth && dy < mHeight)
                    _blend(size_t(dy) * mWidth + dx, source.at(sx, sy), 1.0f);
            }
        }
    }

    std::string Canvas::encodePNG() const
    {
        std::string bytes;
        // The encoder hands its output to the callback, which appends it to bytes. Rgba is four
        // single bytes in r, g, b, a order, so the vector serves directly as image rows.
        stbi_write_png_to_func(
            [](void* context, void* data, int size)
            { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size)); },
            &bytes, mWidth, mHeight, 4, mPixels.data(), mWidth * 4);
        return bytes;
    }

    // Works on a copy and leaves alpha alone: white at alpha 128 becomes 128, 128, 128. Do this
    // after all drawing, since _blend expects straight colours.
    Canvas Canvas::premultiplied() const
    {
        Canvas out = *this;
        for (Rgba& p : out.mPixels)
        {
            const float alpha = p.a / 255.0f;
            p = Rgba{toByte(p.r * alpha), toByte(p.g * alpha), toByte(p.b * alpha), p.a};
        }
        return out;
    }

    // Returns an empty string when setting up, importing or encoding fails.
    std::string Canvas::encodeWebP() const
    {
        // Exact: the encoder would otherwise repaint the colours under clear pixels to pack them better, and a
        // picture blended premultiplied shows whatever colour lies there.
        WebPConfig config;
        WebPPicture picture;
        if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
            return std::string();
        config.lossless = 1;
        config.exact = 1;
        // Lossless encoding works from ARGB pixels, so this must be set before the import fills
        // the picture.
        picture.use_argb = 1;
        picture.width = mWidth;
        picture.height = mHeight;
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        std::string bytes;
        if (WebPPictureImportRGBA(&picture, reinterpret_cast<const uint8_t*>(mPixels.data()), mWidth * 4) &&
            WebPEncode(&config, &picture))
            bytes.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
        // Both are released whether or not encoding succeeded; the bytes were copied out of the
        // writer beforehand.
        WebPPictureFree(&picture);
        WebPMemoryWriterClear(&writer);
        return bytes;
    }
} // namespace PondleContent
