#pragma once

#include <cstdint>
#include <vector>

#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>

namespace Pondle
{
    /// What the rock silhouette holds under a window of its texture: every texel the linear filter can read
    /// there black, every one white, or anything else. The terrain's shading adds the silhouette (or its
    /// inverse) to a colour and saturates, so under a window of one plain shade it changes nothing and the
    /// silhouette need not be sampled at all. Counts are summed over the texture once, so any window is judged
    /// in constant time.
    class SilhouetteCoverage
    {
    public:
        enum Shade
        {
            SC_Dark,  ///< every texel read is black
            SC_Lit,   ///< every texel read is white
            SC_Mixed  ///< anything else, or nothing known
        };

        /// Knows nothing: every window is mixed.
        SilhouetteCoverage() = default;

        /// Takes the silhouette's texels, `width` x `height`, row 0 at texture coordinate 0; only their colour
        /// counts, not their alpha.
        void assign(const std::vector<Kelvane::Color>& texels, int width, int height);
        /// Forgets the silhouette.
        void clear();

        /// The shade under `window`, in texture coordinates, with the reach of a linear filter and clamped
        /// edges; mixed for a window that is not valid or not a number.
        Shade shadeOf(const Kelvane::AABB& window) const;

    private:
        /// Texels of `counts` (a summed table) in columns x0..x1 and rows y0..y1, both inclusive.
        std::uint32_t sum(const std::vector<std::uint32_t>& counts, int x0, int y0, int x1, int y1) const;

        int mWidth = 0;
        int mHeight = 0;
        /// Black and white texels summed from the corner: entry (x, y) of a (width + 1) x (height + 1) table
        /// holds those of columns below x and rows below y.
        std::vector<std::uint32_t> mDark;
        std::vector<std::uint32_t> mLit;
    };
}
