/*
 * Builds a pipe from a list of path points: a closed outline for collision, and either sprites per
 * segment and corner or one textured strip. setProperties reads the settings, then runs
 * updateCollisionByPath before updateVisualsByPath, an order a smooth pipe needs because its strip
 * comes from the outline the first call stores. Both outline builders run out along the right side
 * and back along the left. With a repeat step set, the straight sprites stay hidden and draw or
 * drawBackground tiles their texture instead.
 */
#include <Pondle/Interactive/Pipe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/ObjectProperties.h>

using Kelvane::Logger;
using Kelvane::Sprite;
using Kelvane::Vector2;
using Kelvane::MathConstants::PI;
using Kelvane::MathConstants::TWO_PI;

namespace Pondle
{
    namespace
    {
        const float RAD_TO_DEG = 57.295776f;

        /// `v` made a unit vector with the fast inverse square root; as it is when no longer than 1e-8.
        Vector2 fastUnit(const Vector2& v)
        {
            const float squared = v.x * v.x + v.y * v.y;
            if (squared <= 1e-16f)
                return v;
            return v * FastMath::fastInverseSqrt(squared);
        }

        float cross(const Vector2& a, const Vector2& b)
        {
            return a.x * b.y - a.y * b.x;
        }

        float quickLength(const Vector2& v)
        {
            return FastMath::quickSqrt(v.x * v.x + v.y * v.y);
        }

        /// acos of `cosine`, kept defined where the quick lengths push it just past +-1.
        float safeAcos(float cosine)
        {
            return std::acos(std::max(-1.0f, std::min(1.0f, cosine)));
        }

        /// The right list followed by the left list: the polygon runs out along one side and back the other.
        std::vector<Vector2> closeOutline(std::vector<Vector2> right, const std::vector<Vector2>& leftReversed)
        {
            // Right R0 R1 R2 and left L0 L1 L2 become R0 R1 R2 L2 L1 L0. A smooth pipe has equally
            // long sides, and _buildStrip relies on entry j facing entry n - 1 - j there; each
            // bevel of a segmented pipe adds a point to one side only.
            right.insert(right.end(), leftReversed.rbegin(), leftReversed.rend());
            return right;
        }

        Vector2 bezier(const Vector2* p, float t)
        {
            // Cubic Bernstein weights, which add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375
            // and 0.125. Outside 0 .. 1 the same polynomial continues the curve, which
            // smoothOutline uses at both ends.
            const float s = 1.0f - t;
            return p[0] * (s * s * s) + p[1] * (3.0f * t * s * s) + p[2] * (3.0f * t * t * s) + p[3] * (t * t * t);
        }

        Vector2 parsePoint(const std::string& text)
        {
            // The zeros stay where sscanf finds no number, so "3" gives (3, 0).
            float x = 0.0f;
            float y = 0.0f;
            std::sscanf(text.c_str(), "%f %f", &x, &y);
            return Vector2(x, y);
        }
    }

    // The corner angle is held in degrees and converted where the outline is built; the flip
    // limits are radians (45 and 225 degrees), and so is the angle offset.
    Pipe::Pipe(const Vector2& position, float angle, const Vector2& scale)
        : InteractiveObject(position, angle, scale, true, false), mPipeType(PT_Segmented), mGenerateCollision(true),
          mPipeWidth(1.8f), mCornerAngle(45.0f), mFlipAngleMin(0.7853982f), mFlipAngleMax(3.926991f),
          mStraightSpriteName("/Pondle/Textures/pipes_texture.png"), mStraightRepeatStep(0.0f), mAngleOffset(0.0f),
          mSpritesAreForeground(true), mAddEndcaps(false), mCornerScaleFactor(3.5f), mEndSegmentMinDistance(0.0f),
          mSegmentsPerCurve(10), mStripVertexCount(0), mStripUVLength(6.0f), mLoaded(false)
    {
        mInteractiveType = IT_Pipe;
    }

    Pipe::~Pipe() = default;

    // ---------------------------------------------------------------------------------------------------------
    // Properties

    void Pipe::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        std::string text;
        if (keys.readText("PipeType", text))
        {
            // Case is ignored, and a word other than these two leaves the type as it was.
            const std::string type = Kelvane::StringHelper::toLower(text);
            if (type == "smooth")
                mPipeType = PT_Smooth;
            else if (type == "segmented")
                mPipeType = PT_Segmented;
        }
        keys.readFloat("PipeWidth", mPipeWidth);
        keys.readText("SegmentedSprite_StraightName", mStraightSpriteName);
        // Converted only when the key was read, so an offset already held in radians is not scaled
        // a second time.
        if (keys.readFloat("SegmentedSprite_AngleOffset", mAngleOffset))
            mAngleOffset *= PI / 180.0f;
        keys.readInt("Smooth_SegmentsPerCurve", mSegmentsPerCurve);
        if (keys.readText("Smooth_Texture", text))
            mSmoothTexture = Kelvane::TextureManager::getManager()->getTexture(text);
        if (keys.readText("PathPoints", text))
        {
            mPipePath.clear();
            for (const std::string& point : Kelvane::StringHelper::split(text, ','))
                mPipePath.push_back(parsePoint(point));
            // The type, width, sprite name and curve settings read above feed these builds and
            // must come first.
            updateCollisionByPath(mPipePath);
            updateVisualsByPath(mPipePath);
        }
        // Only 1 counts as true for these flags: 0 and 2 both give false, and a missing key keeps
        // the present value. GenerateCollision is read after the path, so an outline may exist by
        // now; _initFinished drops it.
        int flag = 0;
        if (keys.readInt("GenerateCollision", flag))
            mGenerateCollision = flag == 1;
        if (keys.readText("SegmentedCorners", text))
            _readCorners(text);
        if (keys.readInt("SegmentedSpritesAreForeground", flag))
            mSpritesAreForeground = flag == 1;
        if (keys.readInt("SegmentedSpritesAddEndcaps", flag))
            mAddEndcaps = flag == 1;
        keys.readFloat("SegmentedSprite_StraightRepeatStep", mStraightRepeatStep);
        keys.readFloat("SegmentedSprite_CornerScaleFactor", mCornerScaleFactor);
        keys.readFloat("SegmentedSprite_EndSegmentMinDistance", mEndSegmentMinDistance);
    }

    void Pipe::_readCorners(const std::string& text)
    {
        // An entry is an angle, a colon and a texture name without ".png", for example "90:elbow".
        // Entries without exactly two parts are skipped, an unreadable angle counts as 0, and a
        // repeated angle replaces the earlier name.
        for (const std::string& entry : Kelvane::StringHelper::split(text, ','))
        {
            const std::vector<std::string> parts = Kelvane::StringHelper::split(entry, ':');
            if (parts.size() != 2)
                continue;
            float angle = 0.0f;
            std::sscanf(parts[0].c_str(), "%f", &angle);
            mCorners[angle] = parts[1];
        }
    }

    void Pipe::_initFinished()
    {
        // Set before the early return for every pipe: from here on updateCollisionByPath also
        // refuses shapes to a smooth pipe that keeps no collision.
        mLoaded = true;
        if (mGenerateCollision)
            return;
        mLocalShapes.clear();
        mGlobalShapes.clear();
    }

    // ---------------------------------------------------------------------------------------------------------
    // Collision outline

    std::vector<Vector2> Pipe::segmentedOutline(const std::vector<Vector2>& path, float width, float cornerAngle)
    {
        const size_t n = path.size();
        if (n < 2)
            return std::vector<Vector2>();
        const float half = width * 0.5f;
        std::vector<Vector2> right, left;
        for (size_t i = 0; i < n; ++i)
        {
            const bool first = i == 0;
            const bool last = i == n - 1;
            // Both vectors point backwards along the path: b along the segment arriving at this
            // point, f along the one leaving it. An end point has one segment, so the other vector
            // is zero and drops out of the sum.
            const Vector2 f = first ? Vector2::Zero : fastUnit(last ? path[n - 2] - path[n - 1] : path[i] - path[i + 1]);
            const Vector2 b = last ? Vector2::Zero : fastUnit(first ? path[0] - path[1] : path[i - 1] - path[i]);
            const Vector2 sum = f + b;
            // The sum turned a quarter counterclockwise points to the right of travel (y up). The
            // path (0, 0), (10, 0) with width 2 gives m of about (0, -1) and the outline (0, -1),
            // (10, -1), (10, 1), (0, 1).
            const Vector2 m = fastUnit(Vector2(-sum.y, sum.x));
            float distance = half;
            bool bevelLeft = false;
            bool bevelRight = false;
            if (!first && !last)
            {
                // a is the angle between m and the normal of the leaving segment, which is half
                // the turn. Dividing half by its cosine keeps the sides half a width from both
                // segments: a 90 degree turn has a = 45 degrees and a distance of 1.414 times
                // half.
                const float a = safeAcos(cross(f, m) / (quickLength(f) * quickLength(m)));
                const float side = cross(f, b);
                distance = half / std::cos(a);
                Logger::printf("TRV", Logger::DEBUG, "i: %i angle: %f distance: %f dot: %f\n", static_cast<int>(i),
                               a * RAD_TO_DEG, distance, side);
                if (a > cornerAngle)
                {
                    // At a 120 degree turn a is 60 degrees and a single point would lie 2 times
                    // half away. Two points, each a / 2 off a segment's normal, need only about
                    // 1.155 times half.
                    distance = half / std::cos(a * 0.5f);
                    // A positive side means a right turn, whose outer side is the left. Going
                    // along +x and then +y gives f = (0, -1), b = (-1, 0) and side = -1, so the
                    // right is bevelled.
                    bevelLeft = side > 0.0f;
                    bevelRight = !bevelLeft;
                }
            }
            const Vector2 towardB = fastUnit(m + Vector2(-b.y, b.x));
            const Vector2 towardF = fastUnit(m + Vector2(-f.y, f.x));
            if (bevelRight)
            {
                // The point near the arriving segment goes first, which keeps both lists in path
                // order; closeOutline does the reversing.
                right.push_back(path[i] + towardB * distance);
                right.push_back(path[i] + towardF * distance);
            }
            else
            {
                right.push_back(path[i] + m * distance);
            }
            if (bevelLeft)
            {
                left.push_back(path[i] - towardB * distance);
                left.push_back(path[i] - towardF * distance);
            }
            else
            {
                left.push_back(path[i] - m * distance);
            }
        }
        return closeOutline(right, left);
    }

    std::vector<Vector2> Pipe::smoothOutline(const std::vector<Vector2>& path, float width, int segments)
    {
        std::vector<Vector2> right, left;
        const size_t n = path.size();
        // A single sample would make the step below divide by zero.
        if (segments < 2)
            return std::vector<Vector2>();
        const float step = 1.0f / static_cast<float>(segments - 1);
        // A curve takes four points and shares its last with the next: 7 points make two curves,
        // and an 8th is left unused. Fewer than 4 points give an empty outline.
        for (size_t k = 0; 3 * k + 3 < n; ++k)
        {
            const Vector2* points = &path[3 * k];
            // Both ends are sampled: 10 segments give t = 0, 1/9 .. 1. A joint is therefore
            // sampled by both its curves, and two curves yield 20 points a side.
            for (int j = 0; j < segments; ++j)
            {
                const float t = static_cast<float>(j) * step;
                const Vector2 here = bezier(points, t);
                // The mean of the directions from the previous sample and to the next. At t = 0
                // and t = 1 one of these samples lies outside the curve, where bezier simply
                // continues it, so the ends need no special case.
                const Vector2 tangent =
                    (fastUnit(bezier(points, t + step) - here) + fastUnit(here - bezier(points, t - step))) * 0.5f;
                // Turns the tangent to the right of travel, the side segmentedOutline also lists
                // first. The mean of two unit vectors is shorter than 1 in a bend, hence the
                // second fastUnit.
                const Vector2 offset = fastUnit(Vector2(tangent.y, -tangent.x)) * (width * 0.5f);
                right.push_back(here + offset);
                left.push_back(here - offset);
            }
        }
        return closeOutline(right, left);
    }

    void Pipe::updateCollisionByPath(const std::vector<Vector2>& path)
    {
        std::vector<Vector2> outline;
        if (mPipeType == PT_Smooth)
        {
            // Computed even when no collision is wanted, because the strip is drawn from this
            // outline.
            mSmoothOutline = smoothOutline(path, mPipeWidth, mSegmentsPerCurve);
            outline = mSmoothOutline;
        }
        else if (mGenerateCollision)
        {
            outline = segmentedOutline(path, mPipeWidth, mCornerAngle * PI / 180.0f);
        }
        // A pipe told to keep no collision keeps none, whatever path it is given later.
        if (!mGenerateCollision && (mPipeType == PT_Segmented || mLoaded))
        {
            // A smooth pipe that is still loading does not get here: it keeps its outline until
            // _initFinished clears it.
            mLocalShapes.clear();
            mGlobalShapes.clear();
            return;
        }
        // Only the first shape is replaced; further ones stay as they are.
        if (mLocalShapes.empty())
            mLocalShapes.push_back(outline);
        else
            mLocalShapes[0] = outline;
        updateShapes();
    }

    // ---------------------------------------------------------------------------------------------------------
    // Visuals

    void Pipe::updateVisualsByPath(const std::vector<Vector2>& path)
    {
        if (mPipeType == PT_Smooth)
        {
            // The path argument is not used for a smooth pipe, so updateCollisionByPath must have
            // run with the same path before.
            _buildStrip();
            return;
        }
        // Removal comes before the length check, so a path too short to draw does not keep the
        // sprites of the former one.
        removeAllSprites();
        if (path.size() < 2)
            return;
        _buildSegmentSprites(path);
    }

    void Pipe::_addGeneratedSprite(Sprite* sprite, const Vector2& position, float angle, const Vector2& scale,
                                   DrawLayer layer)
    {
        // addSprite has to append to the list the same flag selects, since list.back() must be the
        // entry just added. The wanted layer then replaces the DL_Back passed here.
        addSprite(sprite, position, angle, scale, mSpritesAreForeground, DL_Back);
        std::vector<SpriteInfo>& list = mSpritesAreForeground ? mForegroundSprites : mBackgroundSprites;
        list.back().loaded = true;
        list.back().layer = layer;
    }

    void Pipe::_buildSegmentSprites(const std::vector<Vector2>& path)
    {
        // The caller has checked for at least two points, which keeps n - 2 below from wrapping
        // around.
        const size_t n = path.size();
        Vector2 firstEnd = path[0];
        Vector2 lastEnd = path[n - 1];
        Kelvane::SharedPtr<Kelvane::Texture> straight = Kelvane::TextureManager::getManager()->getTexture(mStraightSpriteName);
        for (size_t i = 0; i + 1 < n; ++i)
        {
            Vector2 a = path[i];
            Vector2 b = path[i + 1];
            Vector2 d = b - a;
            const bool first = i == 0;
            // Only end segments have a minimum length. With the path (0, 0), (1, 0), (5, 0) and a
            // minimum of 2, the first segment becomes (-1, 0) to (1, 0), and firstEnd moves along
            // so that an end cap follows it. If the path is one segment, its start moves.
            if ((first || i == n - 2) && d.length() < mEndSegmentMinDistance)
            {
                // Coincident points give no direction, so the zero difference is not divided by
                // its length.
                if (d.length() > 1e-8f)
                    d = d / d.length();
                d *= mEndSegmentMinDistance;
                // Short end segments are lengthened away from the pipe's inner point.
                if (first)
                {
                    a = b - d;
                    firstEnd = a;
                }
                else
                {
                    b = a + d;
                    lastEnd = b;
                }
            }
            // With the default limits a line gets the same orientation whichever way it runs. In
            // an unrotated pipe, a segment to the right has alpha 0 and phi 270 degrees, above
            // 225, so it is turned to 180; one to the left has alpha 180 and phi 90 and stays at
            // 180.
            float alpha = std::atan2(d.y, d.x);
            float phi = alpha + getWorldAngleZ() - PI * 0.5f;
            // The limits are compared as plain numbers, so phi must first lie in 0 .. 2 PI.
            while (phi < 0.0f)
                phi += TWO_PI;
            while (phi >= TWO_PI)
                phi -= TWO_PI;
            if (phi < mFlipAngleMin || phi > mFlipAngleMax)
                alpha += PI;
            Sprite* sprite = new Sprite("PipeSprite" + std::to_string(i + 1), straight, Vector2::Zero, Vector2::One, 0.0f,
                                        "IDLE", 0);
            // With a repeat step the sprite only carries the transform and texture that
            // _drawRepeatingSegments reads.
            sprite->setVisible(mStraightRepeatStep == 0.0f);
            _addGeneratedSprite(sprite, (a + b) * 0.5f, alpha, Vector2(d.length(), mPipeWidth), DL_Back);
        }
        _buildCornerSprites(path, firstEnd, lastEnd);
    }

    std::string Pipe::_cornerFor(float turnDegrees) const
    {
        // Corners are keyed by the angle between the two segments, not by the turn: a straight run
        // is 180. With corners at 90 and 135, a turn of 30 wants 150 and takes 135. There is no
        // tolerance, so the nearest is used however far off, and the name is empty when no corners
        // were read.
        const float wanted = 180.0f - turnDegrees;
        float best = 360.0f;
        std::string name;
        for (const auto& corner : mCorners)
        {
            const float difference = std::fabs(corner.first - wanted);
            if (difference < best)
            {
                best = difference;
                name = corner.second;
            }
        }
        return name;
    }

    void Pipe::_buildCornerSprites(const std::vector<Vector2>& path, const Vector2& firstEnd, const Vector2& lastEnd)
    {
        const size_t n = path.size();
        // Without end caps the range covers inner points only, so the reads of path[j - 1] and
        // path[j + 1] stay in bounds: 4 points give j = 1 and 2, and 2 points give none.
        const size_t from = mAddEndcaps ? 0 : 1;
        const size_t to = mAddEndcaps ? n : n - 1;
        for (size_t j = from; j < to; ++j)
        {
            const Vector2 position = j == 0 ? firstEnd : j == n - 1 ? lastEnd : path[j];
            Vector2 u(1.0f, 0.0f);
            Vector2 v(1.0f, 0.0f);
            if (!mAddEndcaps)
            {
                u = fastUnit(path[j] - path[j - 1]);
                v = fastUnit(path[j + 1] - path[j]);
            }
            // The vectors are only roughly unit length after the fast root, so the dot product is
            // still divided by their lengths.
            float turn = safeAcos((u.x * v.x + u.y * v.y) / (quickLength(u) * quickLength(v))) * RAD_TO_DEG;
            turn = std::min(180.0f, std::fabs(turn));
            const std::string name = _cornerFor(turn);
            // An empty or one-character name leaves this point without a sprite.
            if (name.size() < 2)
                continue;
            Sprite* sprite = new Sprite("ElbowSprite" + std::to_string(j + 1),
                                        Kelvane::TextureManager::getManager()->getTexture(name + ".png"), Vector2::Zero,
                                        Vector2::One, 0.0f, "IDLE", 0);
            const float size = mPipeWidth * mCornerScaleFactor;
            // A right turn mirrors the picture across its width, so one texture serves both turns:
            // u = (1, 0) and v = (0, -1) give a cross product of -1 and a flip.
            const float flip = cross(u, v) < 0.0f ? -1.0f : 1.0f;
            _addGeneratedSprite(sprite, position, std::atan2(v.y, v.x) + mAngleOffset, Vector2(flip * size, size),
                                DL_Mid);
        }
    }

    void Pipe::_buildStrip()
    {
        const std::vector<Vector2>& outline = mSmoothOutline;
        const size_t n = outline.size();
        if (n != mStripLocal.size())
        {
            mStripLocal.assign(n, Vector2::Zero);
            mStripWorld.assign(n, Vector2::Zero);
            mStripUV.assign(n, Vector2::Zero);
        }
        // A count of 0 makes draw skip the strip; the outline itself stays available for
        // collision.
        if (n < 2 || !mSmoothTexture)
        {
            mStripVertexCount = 0;
            return;
        }
        const Vector2 minUV = mSmoothTexture->getMinUV();
        const Vector2 maxUV = mSmoothTexture->getMaxUV();
        float along = 0.0f;
        for (size_t j = 0; j < n / 2; ++j)
        {
            const size_t k = n - 1 - j;
            // The texture advances by the mean length of the two sides, so it stretches evenly in
            // bends. With the default 6 units per 1.0 of u, sides of 2 and 4 add 0.5. The sum is
            // not wrapped and can pass maxUV.
            if (j > 0)
                along += ((outline[j] - outline[j - 1]).length() + (outline[k] - outline[k + 1]).length()) * 0.5f /
                         mStripUVLength;
            // Right and left points alternate, R0 L0 R1 L1, the zigzag order of a triangle strip.
            // The world copies use the pipe's transform at the time of the build.
            mStripLocal[2 * j] = outline[j];
            mStripWorld[2 * j] = transformPoint(outline[j]);
            mStripUV[2 * j] = Vector2(minUV.x + along, minUV.y);
            mStripLocal[2 * j + 1] = outline[k];
            mStripWorld[2 * j + 1] = transformPoint(outline[k]);
            mStripUV[2 * j + 1] = Vector2(minUV.x + along, maxUV.y);
        }
        mStripVertexCount = static_cast<int>(n);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Drawing

    void Pipe::_drawRepeatingSegments(Kelvane::SpriteBatch* batch)
    {
        // Sends what is already queued before the tiled quads. The same pair at the end leaves the
        // batch started, as the callers go on to draw the base class with it.
        batch->flush();
        batch->start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        for (const std::vector<SpriteInfo>* list : {&mForegroundSprites, &mBackgroundSprites})
        {
            for (const SpriteInfo& info : *list)
            {
                Sprite* sprite = info.sprite;
                // Picks the straight segments by the name _buildSegmentSprites gives them; the
                // "ElbowSprite" corners do not match. The two names must change together.
                if (std::string(sprite->getName()).find("PipeSprite") == std::string::npos || !sprite->getCurrentAnimation())
                    continue;
                const Kelvane::SharedPtr<Kelvane::Texture> texture = sprite->getCurrentAnimation()->getTexture();
                if (!texture)
                    continue;
                const Vector2 size = sprite->getWorldScale2D() * sprite->getCurrentSize();
                const Vector2 minUV = texture->getMinUV();
                const Vector2 maxUV = texture->getMaxUV();
                // The quad shows size.x / mStraightRepeatStep copies along its length: 12 units
                // with a step of 4 span three texture widths. Both callers check that the step is
                // above 0 before this division.
                const Kelvane::Rect uv(0.0f, 0.0f, size.x / mStraightRepeatStep * (maxUV.x - minUV.x), maxUV.y - minUV.y);
                batch->drawQuad(0, texture, sprite->getWorldPosition2D(), sprite->getWorldAngleZ(), size, uv,
                                Kelvane::Color::White);
            }
        }
        batch->flush();
        batch->start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    }

    void Pipe::drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        // Handles background sprites only; draw has the matching test for foreground ones, so the
        // segments are tiled in one of the two passes.
        if (mStraightRepeatStep > 0.0f && !mSpritesAreForeground && layer == DL_Back)
            _drawRepeatingSegments(batch);
        InteractiveObject::drawBackground(batch, layer, debug, lineWidth);
    }

    void Pipe::draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth)
    {
        // The count is above 0 only after a build that found a texture. The vertices are already
        // in world space, so no transform is passed.
        if (mPipeType == PT_Smooth && layer == DL_Mid && mStripVertexCount >= 1)
            batch->drawVerts(mSmoothTexture, static_cast<unsigned>(mStripVertexCount), true, mStripWorld.data(),
                             mStripUV.data(), nullptr, Kelvane::VCBM_MODULATE);
        else if (mStraightRepeatStep > 0.0f && mSpritesAreForeground && layer == DL_Back)
            _drawRepeatingSegments(batch);
        InteractiveObject::draw(batch, layer, debug, lineWidth);
    }
}
