#pragma once

#include <cmath>

namespace Kelvane
{
    /// The settling rule the scrolling widgets share: content moves a share of its gap to a resting place each
    /// update and lands on it once the gap, in whole points, is no more than a landing distance.
    namespace ScrollSettling
    {
        /// Whether `gap` truncated to whole points still exceeds `landing` (|trunc(gap)| > landing).
        inline bool gapIsWide(float gap, int landing)
        {
            return std::fabs(gap) >= static_cast<float>(landing + 1);
        }

        /// One update from `value` toward `target`: `share` of the gap, or exactly `target` once it is narrow.
        inline float approach(float value, float target, float share, int landing)
        {
            const float gap = target - value;
            return gapIsWide(gap, landing) ? value + gap * share : target;
        }
    }
}
