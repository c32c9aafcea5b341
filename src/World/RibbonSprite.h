#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>

namespace Pondle
{
    /// A band of varying width drawn along a polyline as one textured triangle strip: the width swells from
    /// the ends to a peak, the opacity can fade in and out along the length, and the texture can scroll.
    /// Points are world positions. The strip arrays are sized once for the point capacity; drawing allocates
    /// nothing but the outline's growth.
    class RibbonSprite : public Kelvane::Sprite
    {
    public:
        /// Where the opacity profile rises and falls.
        enum FadeSetting
        {
            FS_FadeIn = 0,        ///< rises to the alpha peak, then stays at the maximum
            FS_FadeOut = 1,       ///< the maximum up to the alpha peak, then falls
            FS_FadeInAndOut = 2
        };

        /// A ribbon showing texture through a one-frame animation animationName; widths in world units, the
        /// peaks fractions (0 .. 1) of the length.
        RibbonSprite(const std::string& name, unsigned pointCapacity, Kelvane::SharedPtr<Kelvane::Texture> texture,
                     float minWidth, float maxWidth, float widthPeak, float alphaPeak, std::string animationName,
                     int layer);
        /// A ribbon without texture or animation (it builds strips but draws nothing by itself).
        RibbonSprite(const std::string& name, unsigned pointCapacity, float minWidth, float maxWidth, float widthPeak,
                     float alphaPeak, int layer);
        ~RibbonSprite() override;
        RibbonSprite(const RibbonSprite&) = delete;
        RibbonSprite& operator=(const RibbonSprite&) = delete;

        void clearPointList() { mPointCount = 0; }
        /// Appends p; false when the list is full.
        bool addPoint(Kelvane::Vector2& p);
        /// Appends in order until full; false when some point did not fit (those before it stay).
        bool addPointsFromVector(std::vector<Kelvane::Vector2>& points);
        /// A copy of the points in use.
        std::vector<Kelvane::Vector2> getPointPositions() const;
        /// Replaces the last point in use; nothing without points.
        void setLastPointPosition(Kelvane::Vector2 p);
        void setMinWidth(float width) { mMinWidth = width; }
        void setMaxWidth(float width) { mMaxWidth = width; }
        float getMinWidth() const { return mMinWidth; }
        void setMinAlpha(float alpha) { mMinAlpha = alpha; }
        void setMaxAlpha(float alpha) { mMaxAlpha = alpha; }
        /// The alpha peak, clamped to 0 .. 1, and where the opacity fades.
        void setAlphaPeakPercent(float peak, FadeSetting setting);
        /// The V range from the first point to the last; ignored unless end > start.
        void setUVStartAndEndPercentage(float start, float end);

        /// The sprite's own update, then the texture scrolls; dt in seconds.
        void update(float dt);
        /// Draws the own points with the current frame's texture rectangle.
        void draw(Kelvane::SpriteBatch* batch) override;
        /// Draws the own points with rect as the texture rectangle.
        void draw(Kelvane::SpriteBatch* batch, Kelvane::Rect rect);
        /// Draws count given points (not the own ones) with one opacity alpha (0 .. 1) for every vertex.
        void drawWithForcedAlpha(Kelvane::SpriteBatch* batch, const Kelvane::Vector2* points, unsigned count,
                                 float alpha);
        /// Builds the strip of the own points with a zero texture rectangle, without drawing.
        void refreshRibbonData();

        /// The width at distance d along a polyline of length total.
        float _getWidthForDistance(float d, float total) const;
        /// The opacity at distance d along a polyline of length total.
        float _getAlphaForDistance(float d, float total) const;
        /// Builds the strip for count points; false (nothing changed) for fewer than 2 points or no length.
        bool _updateRibbonDataForDraw(const Kelvane::Vector2* points, unsigned count, const Kelvane::Rect& rect);
        void _drawRibbon(Kelvane::SpriteBatch* batch, Kelvane::SharedPtr<Kelvane::Texture> texture,
                         const Kelvane::Vector2* points, unsigned count, const Kelvane::Rect& rect);
        void _drawRibbonWithForcedAlpha(Kelvane::SpriteBatch* batch, Kelvane::SharedPtr<Kelvane::Texture> texture,
                                        const Kelvane::Vector2* points, unsigned count, const Kelvane::Rect& rect,
                                        float alpha);

        Kelvane::Vector2* mPoints;
        unsigned mPointCount = 0;
        unsigned mPointCapacity;
        float mMinWidth;
        float mMaxWidth;
        float mMinAlpha = 1.0f;
        float mMaxAlpha = 1.0f;
        float mWidthPeak;
        float mAlphaPeak;
        FadeSetting mFadeSetting = FS_FadeInAndOut;
        float mTotalLength = 0.0f;
        std::vector<Kelvane::Vector2> mOutline; ///< the last strip's outline: forward along B, back along A
        int mVertexCapacity;
        int mVertexCount = 0;
        Kelvane::Vector2* mPositions;
        Kelvane::Vector2* mTexCoords;
        float mUVStart = 0.0f;
        float mUVEnd = 1.0f;
        Kelvane::Color* mColors;
        Kelvane::Color* mForcedColors;
        float mScrollOffsetU = 0.0f;
        float mScrollOffsetV = 0.0f;
        float mScrollSpeedU = 0.0f; ///< per second, set by the owner
        float mScrollSpeedV = 0.0f;
        float mVScale = 1.0f;       ///< factor on the texture rectangle's height along the ribbon

    private:
        void _allocate();
        /// The current frame's texture and rectangle; false when the ribbon cannot draw now.
        bool _currentFrame(Kelvane::SharedPtr<Kelvane::Texture>& texture, Kelvane::Rect& rect) const;
    };
}
