#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// A point on screen given as a fraction of the screen size plus an offset in points, so that layouts
    /// follow the view's size.
    struct ScreenCoord
    {
        /// The view's size in points (width, height); written by the platform shell at start-up, read by the
        /// screen manager, the sprite batch's default projection, cameras, comic strips and layouts.
        static Vector2 sScreenSize;
        /// The design resolution the game's art is laid out for, (320, 480) once the shell has set it.
        static Vector2 sDesignRes;
        /// sScreenSize / sDesignRes per axis.
        static Vector2 sResConvert;
        /// The physical screen size in millimetres (portrait).
        static Vector2 sRealScreenSize;
        /// Points per millimetre per axis: sScreenSize / sRealScreenSize; layouts turn millimetres into points.
        static Vector2 sRealScreenConvert;

        Vector2 relative; ///< fractions of the screen width and height
        Vector2 offset;   ///< points added after scaling

        /// The screen's origin (all zero).
        constexpr ScreenCoord() : relative(), offset() {}
        /// Fractions of the screen size and an offset in points.
        constexpr ScreenCoord(float relativeX, float relativeY, float offsetX, float offsetY)
            : relative(relativeX, relativeY), offset(offsetX, offsetY) {}
        /// Fractions of the screen size and an offset in points.
        constexpr ScreenCoord(const Vector2& relative_, const Vector2& offset_) : relative(relative_), offset(offset_) {}

        /// The point in screen points: relative x sScreenSize + offset.
        Vector2 toScreen() const;
        /// The same for `coord`.
        static Vector2 toScreen(const ScreenCoord& coord) { return coord.toScreen(); }
    };
}
