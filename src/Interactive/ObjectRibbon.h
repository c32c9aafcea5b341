#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class SpriteBatch;
    class Texture;
}

namespace Pondle
{
    /// How an object's ribbon is made: a textured band of varying width along a polyline (world units).
    struct RibbonSettings
    {
        std::string name;
        unsigned capacity = 2;                    ///< most points; more are dropped
        Kelvane::SharedPtr<Kelvane::Texture> texture;  ///< empty: the sprite file's
        float minWidth = 1.0f;
        float maxWidth = 1.0f;
        float widthPeak = 0.0f;                   ///< fractions of the length
        float alphaPeak = 0.0f;
        std::string spriteFile;                   ///< loaded without a callback, then `animation` plays
        std::string animation = "IDLE";
        int layer = 0;
        float scrollSpeedV = 0.0f;                ///< texture scroll along the band, per second
        bool fadeOutOnly = false;                 ///< full opacity up to the alpha peak, then fading to 0
    };

    /// A ribbon an object owns and draws: the stem of a plant, the band of a vacuum.
    class ObjectRibbon
    {
    public:
        virtual ~ObjectRibbon();
        /// Replaces the points; those beyond the capacity are dropped.
        virtual void setPoints(const std::vector<Kelvane::Vector2>& points) = 0;
        /// Moves the last point (nothing without points).
        virtual void setLastPoint(const Kelvane::Vector2& point) = 0;
        /// The part of the texture shown from the first point (`start`) to the last (`end`).
        virtual void setTextureRange(float start, float end) = 0;
        /// Widths at the ends and at the peak, world units.
        virtual void setWidths(float minWidth, float maxWidth) = 0;
        virtual void playAnimation(const std::string& name) = 0;
        virtual void setVisible(bool visible) = 0;
        /// Advances the animation and the texture scroll by `dt` seconds.
        virtual void update(float dt) = 0;
        /// The path length measured when the ribbon last built its vertices, world units.
        virtual float pathLength() const = 0;
        /// Queues the ribbon, its texture clipped to `clip` (fractions of the texture rectangle).
        virtual void draw(Kelvane::SpriteBatch* batch, const Kelvane::Rect& clip) = 0;
    };
}
