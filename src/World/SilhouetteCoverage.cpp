/*
 * Counts the pure black and pure white texels of an image in two summed-area tables, then tells
 * from a few table reads whether a texture window is wholly one or the other. assign fills the
 * tables, and shadeOf compares a window's count with its area. Until an assign succeeds, and again
 * after clear, the answer is mixed.
 */
#include <Pondle/World/SilhouetteCoverage.h>

#include <algorithm>
#include <cmath>

namespace Pondle
{
    namespace
    {
        // Texels a window reaches beyond what its linear filter reads, for the rounding of interpolated
        // coordinates.
        constexpr int ROUNDING_TEXELS = 1;
    }

    void SilhouetteCoverage::assign(const std::vector<Kelvane::Color>& texels, int width, int height)
    {
        clear();
        // Bad sizes or too few texels leave the object cleared, so later queries answer mixed.
        if (width <= 0 || height <= 0 || texels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
            return;
        mWidth = width;
        mHeight = height;
        const size_t stride = static_cast<size_t>(width) + 1;
        mDark.assign(stride * (static_cast<size_t>(height) + 1), 0);
        mLit.assign(mDark.size(), 0);
        for (int y = 0; y < height; ++y)
        {
            // Each entry is the one above it plus the running count of its own row. Row 0 and
            // column 0 stay zero, so sum needs no special case at the edges.
            std::uint32_t darkRow = 0;
            std::uint32_t litRow = 0;
            for (int x = 0; x < width; ++x)
            {
                const Kelvane::Color& c = texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                darkRow += c.r == 0 && c.g == 0 && c.b == 0 ? 1 : 0;
                litRow += c.r == 255 && c.g == 255 && c.b == 255 ? 1 : 0;
                const size_t at = (static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1;
                mDark[at] = mDark[at - stride] + darkRow;
                mLit[at] = mLit[at - stride] + litRow;
            }
        }
    }

    void SilhouetteCoverage::clear()
    {
        mWidth = mHeight = 0;
        mDark.clear();
        mLit.clear();
    }

    SilhouetteCoverage::Shade SilhouetteCoverage::shadeOf(const Kelvane::AABB& window) const
    {
        // The texel clamp below would turn a NaN into 0 and judge the wrong window, so such input
        // is turned away first.
        const bool finite = std::isfinite(window.min.x) && std::isfinite(window.min.y) &&
                            std::isfinite(window.max.x) && std::isfinite(window.max.y);
        if (mWidth == 0 || !window.isValid() || !finite)
            return SC_Mixed;
        // A linear filter at coordinate u reads texels floor(u * size - 0.5) and the one after; clamped edges
        // repeat the outermost texel. `offset` texels from the first it reads, within the texture.
        const auto texel = [](float coordinate, int size, int offset) {
            const double at = std::floor(static_cast<double>(coordinate) * size - 0.5) + offset;
            // Clamping before the cast keeps far-off coordinates within int. At size 8, a window
            // from 0.5 to 0.75 reads from 3 - 1 = 2 to 5 + 2 = 7.
            return static_cast<int>(std::min<double>(size - 1, std::max(0.0, at)));
        };
        const int x0 = texel(window.min.x, mWidth, -ROUNDING_TEXELS);
        const int x1 = texel(window.max.x, mWidth, 1 + ROUNDING_TEXELS);
        const int y0 = texel(window.min.y, mHeight, -ROUNDING_TEXELS);
        const int y1 = texel(window.max.y, mHeight, 1 + ROUNDING_TEXELS);
        const std::uint32_t area = static_cast<std::uint32_t>((x1 - x0 + 1) * (y1 - y0 + 1));
        if (sum(mDark, x0, y0, x1, y1) == area)
            return SC_Dark;
        if (sum(mLit, x0, y0, x1, y1) == area)
            return SC_Lit;
        return SC_Mixed;
    }

    std::uint32_t SilhouetteCoverage::sum(const std::vector<std::uint32_t>& counts, int x0, int y0, int x1,
                                          int y1) const
    {
        const size_t stride = static_cast<size_t>(mWidth) + 1;
        const auto at = [&](int x, int y) { return counts[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
        // Takes off the left and upper parts and adds back the corner removed twice; unsigned
        // wrapping on the way cancels out.
        return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
    }
}
