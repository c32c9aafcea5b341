/*
 * Turns a list of points into a textured triangle strip and hands it to the sprite batch. Points
 * gather in a fixed-size array; each draw takes a texture from the current animation frame,
 * rebuilds positions, texture coordinates and colours from scratch, and submits them only if the
 * build succeeded. Width and opacity come from two profile functions evaluated at the distance
 * travelled along the line. The normal draw, the forced-alpha draw and the refresh share the
 * vertex arrays, which hold whichever strip was built last.
 */
#include <Pondle/World/RibbonSprite.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Pondle/Interactive/FastMath.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    namespace
    {
        constexpr float RADIANS_TO_DEGREES = 57.295776f;

        // The argument order matters for NaN: 0 < NaN is false, so NaN becomes 0.
        float clampUnit(float v) { return std::min(1.0f, std::max(0.0f, v)); }

        float approxDistance(const Vector2& a, const Vector2& b) { return FastMath::quickSqrt((b - a).lengthSquared()); }

        // A channel times a 0 .. 255 factor over 255, truncated and kept in a byte.
        unsigned char scaledChannel(unsigned char channel, float factor)
        {
            const float v = static_cast<float>(channel) * factor / 255.0f;
            return static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, std::trunc(v))));
        }
    }

    RibbonSprite::RibbonSprite(const std::string& name, unsigned pointCapacity,
                               Kelvane::SharedPtr<Kelvane::Texture> texture, float minWidth, float maxWidth,
                               float widthPeak, float alphaPeak, std::string animationName, int layer)
        : Kelvane::Sprite(name, texture, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 0.0f, animationName, layer),
          mPointCapacity(pointCapacity), mMinWidth(minWidth), mMaxWidth(maxWidth), mWidthPeak(clampUnit(widthPeak)),
          mAlphaPeak(clampUnit(alphaPeak)), mVertexCapacity(static_cast<int>(2 * pointCapacity + 2))
    {
        _allocate();
    }

    RibbonSprite::RibbonSprite(const std::string& name, unsigned pointCapacity, float minWidth, float maxWidth,
                               float widthPeak, float alphaPeak, int layer)
        : Kelvane::Sprite(name, Vector2(0.0f, 0.0f), 0.0f, Vector2(10.0f, 10.0f), layer), mPointCapacity(pointCapacity),
          mMinWidth(minWidth), mMaxWidth(maxWidth), mWidthPeak(clampUnit(widthPeak)), mAlphaPeak(clampUnit(alphaPeak)),
          mVertexCapacity(static_cast<int>(2 * pointCapacity + 2))
    {
        _allocate();
    }

    // Runs once from each constructor, after the initialisers have set both capacities it reads.
    // The strip needs two vertices per point plus one repeated at each end, so 10 points take 22.
    // The object owns all five arrays, and a second call would leak them.
    void RibbonSprite::_allocate()
    {
        const size_t vertices = static_cast<size_t>(mVertexCapacity);
        mPoints = new Vector2[mPointCapacity];
        mPositions = new Vector2[vertices];
        mTexCoords = new Vector2[vertices];
        mColors = new Color[vertices];
        mForcedColors = new Color[vertices];
    }

    RibbonSprite::~RibbonSprite()
    {
        delete[] mPoints;
        delete[] mPositions;
        delete[] mTexCoords;
        delete[] mColors;
        delete[] mForcedColors;
    }

    bool RibbonSprite::addPoint(Vector2& p)
    {
        if (mPointCount >= mPointCapacity)
            return false;
        mPoints[mPointCount++] = p;
        return true;
    }

    bool RibbonSprite::addPointsFromVector(std::vector<Vector2>& points)
    {
        for (Vector2& p : points)
            if (!addPoint(p))
                return false;
        return true;
    }

    std::vector<Vector2> RibbonSprite::getPointPositions() const
    {
        return std::vector<Vector2>(mPoints, mPoints + mPointCount);
    }

    void RibbonSprite::setLastPointPosition(Vector2 p)
    {
        // With a count of 0 the unsigned subtraction would wrap far past the array.
        if (mPointCount > 0)
            mPoints[mPointCount - 1] = p;
    }

    void RibbonSprite::setAlphaPeakPercent(float peak, FadeSetting setting)
    {
        mAlphaPeak = clampUnit(peak);
        mFadeSetting = setting;
    }

    void RibbonSprite::setUVStartAndEndPercentage(float start, float end)
    {
        if (end <= start)
            return;
        mUVStart = start;
        mUVEnd = end;
    }

    void RibbonSprite::update(float dt)
    {
        Kelvane::Sprite::update(dt);
        // The offsets are added when a strip is built, so a change shows only from the next draw
        // or refresh.
        mScrollOffsetU += mScrollSpeedU * dt;
        mScrollOffsetV += mScrollSpeedV * dt;
    }

    // Rises along a quarter sine up to the peak and falls along a quarter cosine after it. With
    // widths 2 to 10, peak 0.5 and total 100, distance 25 gives 2 + 8 * sin(45 degrees) = 7.66,
    // and distance 75 gives 10 - 8 * (1 - cos(45 degrees)) = 7.66.
    float RibbonSprite::_getWidthForDistance(float d, float total) const
    {
        const float c = mWidthPeak;
        // While d stays within total, a peak of 1 never gets here, so 1 - c is not a zero divisor;
        // with a peak of 0 any positive distance does, so the division by c below is not reached.
        if (d / total > c)
            return mMaxWidth + (mMinWidth - mMaxWidth) *
                                   (1.0f - std::cos((d - c * total) / ((1.0f - c) * total) *
                                                    Kelvane::MathConstants::HALF_PI));
        return mMinWidth + (mMaxWidth - mMinWidth) * std::sin(d / (c * total) * Kelvane::MathConstants::HALF_PI);
    }

    // Linear on both sides of the peak. With alpha 0 to 1, peak 0.25 and total 100, distance 10
    // gives 10 / 25 = 0.4 and distance 70 gives 1 - 45 / 75 = 0.4.
    float RibbonSprite::_getAlphaForDistance(float d, float total) const
    {
        const float c = mAlphaPeak;
        if (d / total > c)
        {
            if (mFadeSetting == FS_FadeIn)
                return mMaxAlpha;
            return mMaxAlpha + (d - c * total) / ((1.0f - c) * total) * (mMinAlpha - mMaxAlpha);
        }
        if (mFadeSetting == FS_FadeOut)
            return mMaxAlpha;
        return mMinAlpha + d / (c * total) * (mMaxAlpha - mMinAlpha);
    }

    bool RibbonSprite::_updateRibbonDataForDraw(const Vector2* points, unsigned count, const Kelvane::Rect& rect)
    {
        // The points can come from a caller of drawWithForcedAlpha, so the count is checked
        // against what the strip arrays can hold before anything is written.
        if (count < 2 || count > mPointCapacity)
            return false;
        float total = 0.0f;
        bool hasLength = false;
        for (unsigned i = 1; i < count; ++i)
        {
            total += approxDistance(points[i - 1], points[i]);
            hasLength = hasLength || (points[i] - points[i - 1]).lengthSquared() > 0.0f;
        }
        // A polyline without length has no direction to build a band along (the quick root of 0 is not 0).
        if (!hasLength)
            return false;
        mTotalLength = total;
        mOutline.clear();

        const Color tint = getColor();
        float along = 0.0f;
        for (unsigned i = 0; i < count; ++i)
        {
            const Vector2 p = points[i];
            // The end points lack a neighbour, so one is mirrored through the point; both
            // neighbours are then in line and the band ends square to its segment.
            const Vector2 v = i + 1 < count ? points[i + 1] : p + (p - points[count - 2]);
            const Vector2 q = i > 0 ? points[i - 1] : p + (p - v);
            // Adds the same approximate lengths in the same order as the total, so the last point
            // arrives at a ratio of 1.
            if (i > 0)
                along += approxDistance(points[i - 1], p);
            // The first point skips the profile because with a peak of 0 the rising branch would
            // compute 0 / 0.
            const float width = i > 0 ? _getWidthForDistance(along, total)
                                      : (mWidthPeak == 0.0f ? mMaxWidth : mMinWidth);
            const float alpha = i > 0 ? _getAlphaForDistance(along, total)
                                      : (mAlphaPeak > 0.0f ? mMinAlpha : mMaxAlpha);
            const Color alphaColour(alpha, alpha, alpha, alpha);
            Color colour;
            colour.r = scaledChannel(tint.r, static_cast<float>(alphaColour.r));
            colour.g = scaledChannel(tint.g, static_cast<float>(alphaColour.g));
            colour.b = scaledChannel(tint.b, static_cast<float>(alphaColour.b));
            colour.a = scaledChannel(tint.a, static_cast<float>(alphaColour.a));

            // The band's direction halves the angle between the neighbours.
            const float a1 = std::atan2(v.y - p.y, v.x - p.x);
            const float a2 = std::atan2(q.y - p.y, q.x - p.x);
            float a3 = std::atan2((std::sin(a1) + std::sin(a2)) / 2.0f, (std::cos(a1) + std::cos(a2)) / 2.0f);
            const float degrees = a3 * RADIANS_TO_DEGREES;
            // On a straight stretch the two unit vectors cancel and atan2 may see only zero or a
            // rounding residue. Travelling along +x, a1 is 0 and a2 is pi; their mean, pi / 2, is
            // the perpendicular that is wanted.
            if (a3 == 0.0f || degrees == 90.0f || degrees == -90.0f)
                a3 = (a1 + a2) / 2.0f;
            const Vector2 b(std::cos(a3), std::sin(a3));
            const Vector2 o = v - p;
            const Vector2 half = b * (width / 2.0f);
            // A lies to the right of the direction of travel.
            const bool leftTurn = o.x * b.y - o.y * b.x >= 0.0f;
            // The bisector points into the bend and so changes sides between left and right bends;
            // without this swap A and B would trade places and the band would cross itself.
            // Travelling along +x with b = (0, 1), the cross product is positive and A is p -
            // half.
            const Vector2 a = leftTurn ? p - half : p + half;
            const Vector2 bSide = leftTurn ? p + half : p - half;

            const size_t va = 2 * i + 1;
            const size_t vb = 2 * i + 2;
            mPositions[va] = a;
            mPositions[vb] = bSide;
            mColors[va] = mColors[vb] = colour;
            // V advances by point index, not by distance, so unevenly spaced points stretch the
            // texture. With 5 points, a V range and rectangle of 0 to 1 and mVScale 2, point 2
            // gets 2 * 2 / 4 = 1 before scrolling.
            const float vCoord = rect.y +
                                 rect.height * mVScale *
                                     (mUVStart + (mUVEnd - mUVStart) * static_cast<float>(i) /
                                                     static_cast<float>(count - 1)) +
                                 mScrollOffsetV;
            mTexCoords[va] = Vector2(rect.x + rect.width + mScrollOffsetU, vCoord);
            mTexCoords[vb] = Vector2(rect.x + mScrollOffsetU, vCoord);
            mOutline.push_back(bSide);
        }
        // Testing before decrementing lets the unsigned index reach 0 without wrapping.
        for (unsigned i = count; i-- > 0;)
            mOutline.push_back(mPositions[2 * i + 1]);

        mVertexCount = static_cast<int>(2 * count + 2);
        const size_t last = 2 * count + 1;
        // Doubling the first and last vertex adds a triangle of no area at each end, the usual way
        // to let strips be chained without visible links.
        mPositions[0] = mPositions[1];
        mTexCoords[0] = mTexCoords[1];
        mPositions[last] = mPositions[last - 1];
        mTexCoords[last] = mTexCoords[last - 1];
        mColors[0] = mColors[last] = mColors[last - 1];
        return true;
    }

    // The projected position, angle and size are thrown away: the points are already world
    // positions, so only the frame's texture and rectangle matter.
    bool RibbonSprite::_currentFrame(Kelvane::SharedPtr<Kelvane::Texture>& texture, Kelvane::Rect& rect) const
    {
        const Kelvane::SharedPtr<Kelvane::SpriteAnimation>& animation = getCurrentAnimation();
        if (!isVisible() || !animation || animation->getFrames().empty())
            return false;
        Vector2 position;
        Vector2 size;
        float angle = 0.0f;
        animation->projectCurrentFrame(getWorldPosition2D(), getWorldAngleZ(), getWorldScale2D(), position, angle,
                                       size, rect, false);
        texture = animation->getTexture();
        return true;
    }

    void RibbonSprite::draw(Kelvane::SpriteBatch* batch)
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture;
        Kelvane::Rect rect;
        if (_currentFrame(texture, rect))
            _drawRibbon(batch, texture, mPoints, mPointCount, rect);
    }

    void RibbonSprite::draw(Kelvane::SpriteBatch* batch, Kelvane::Rect rect)
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture;
        Kelvane::Rect frameRect;
        // The frame still supplies the texture and the visibility test; only its rectangle gives
        // way to the caller's.
        if (_currentFrame(texture, frameRect))
            _drawRibbon(batch, texture, mPoints, mPointCount, rect);
    }

    void RibbonSprite::drawWithForcedAlpha(Kelvane::SpriteBatch* batch, const Vector2* points, unsigned count,
                                           float alpha)
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture;
        Kelvane::Rect rect;
        if (_currentFrame(texture, rect))
            _drawRibbonWithForcedAlpha(batch, texture, points, count, rect, alpha);
    }

    void RibbonSprite::refreshRibbonData()
    {
        // With a zero rectangle every texture coordinate collapses to the scroll offset, while
        // positions, colours, outline and length come out as in a draw.
        _updateRibbonDataForDraw(mPoints, mPointCount, Kelvane::Rect(0.0f, 0.0f, 0.0f, 0.0f));
    }

    void RibbonSprite::_drawRibbon(Kelvane::SpriteBatch* batch, Kelvane::SharedPtr<Kelvane::Texture> texture,
                                   const Vector2* points, unsigned count, const Kelvane::Rect& rect)
    {
        if (_updateRibbonDataForDraw(points, count, rect))
            batch->drawVerts(mLayer, texture, static_cast<unsigned>(mVertexCount), false, mPositions, mTexCoords,
                             mColors, Kelvane::VCBM_MODULATE);
    }

    void RibbonSprite::_drawRibbonWithForcedAlpha(Kelvane::SpriteBatch* batch,
                                                  Kelvane::SharedPtr<Kelvane::Texture> texture,
                                                  const Vector2* points, unsigned count, const Kelvane::Rect& rect,
                                                  float alpha)
    {
        if (!_updateRibbonDataForDraw(points, count, rect))
            return;
        const Color tint = getColor();
        const auto forced = [alpha](unsigned char channel) {
            return static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, std::trunc(channel * alpha))));
        };
        const Color colour(forced(tint.r), forced(tint.g), forced(tint.b), forced(tint.a));
        // Only the vertices in use are filled. The per-point colours in mColors were built as well
        // but are passed over here.
        std::fill(mForcedColors, mForcedColors + mVertexCount, colour);
        batch->drawVerts(mLayer, texture, static_cast<unsigned>(mVertexCount), false, mPositions, mTexCoords,
                         mForcedColors, Kelvane::VCBM_MODULATE);
    }
}
