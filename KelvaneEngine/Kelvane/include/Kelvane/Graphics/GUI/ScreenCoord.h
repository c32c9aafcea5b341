#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// A point on screen given as a fraction of the screen size plus an offset in points, so that layouts
    /// follow the view's size.
    struct ScreenCoord
    {
        /// The view's size in points (width, height); written by the platform shell at start-up, read by the
        /// screen manager, the sprite batch's default projection, cameras and comic strips.
        static Vector2 sScreenSize;

        float mRelativeX; ///< fraction of the screen width
        float mRelativeY; ///< fraction of the screen height
        float mOffsetX;   ///< points added after scaling
        float mOffsetY;   ///< points added after scaling

        /// The screen's origin (all zero).
        constexpr ScreenCoord() : mRelativeX(0.0f), mRelativeY(0.0f), mOffsetX(0.0f), mOffsetY(0.0f) {}
        /// Fractions of the screen size and an offset in points.
        constexpr ScreenCoord(float relativeX, float relativeY, float offsetX, float offsetY)
            : mRelativeX(relativeX), mRelativeY(relativeY), mOffsetX(offsetX), mOffsetY(offsetY) {}

        /// The point in screen points: relative x sScreenSize + offset.
        Vector2 toScreen() const;
    };
}
