/*
 * Turns the drawn particles of a set into ten-vertex blocks of one triangle strip, written to the
 * caller's array. The two public methods walk the used slots, choose a colour and a radius for
 * each particle, and hand one block to a helper: a teardrop stretched along the trail, or a round
 * octagon. Both helpers read the same corner offsets and texture coordinates from SpriteBatch, and
 * `count` moves on by one block per particle, so several calls can fill one array.
 */
#include <Pondle/Fluids/FluidParticleSet.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/PositionTextureColorVert2D.h>
#include <Pondle/Fluids/Cloud.h>
#include <Pondle/Fluids/FluidDescription.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::PositionTextureColorVert2D;
    using Kelvane::SpriteBatch;
    using Kelvane::Vector2;

    namespace
    {
        constexpr double HALF_PI = 1.57079632679489661923;

        // How far a teardrop narrows toward its tail once its trail is three radii long.
        constexpr float MIDDLE_NARROWING = 0.5f;
        constexpr float TAIL_NARROWING = 0.7f;

        // A cloud starts to darken toward its deep colour once it is this full, and is fully deep when full.
        constexpr float CLOUD_DEEPENING_START = 0.8f;
        // Spreads the last fifth of the fullness over 0 to 1: a cloud at 0.9 gets about 0.5.
        constexpr float CLOUD_DEEPENING_RATE = 5.0000005f;

        bool isDrawn(const FluidParticle& p) { return p.mAlive && !p.mPendingDelete && !p.mKilledByAcid; }

        void putVertex(PositionTextureColorVert2D& out, const Vector2& position, int corner, const Color& colour)
        {
            out.x = position.x;
            out.y = position.y;
            out.u = SpriteBatch::mTeardropUVs[corner].x;
            out.v = SpriteBatch::mTeardropUVs[corner].y;
            out.color = colour;
        }

        // Ten strip vertices: the tail corner, the two middle corners, the five head corners, with the first and
        // last repeated so that consecutive particles of one strip are joined by degenerate triangles only.
        void _drawIntoVertBuffer(PositionTextureColorVert2D* out, const Vector2& head, const Vector2& middle,
                                 const Vector2& tail, float radius, float extraRadius, const Color& colour)
        {
            const Vector2 trail = tail - head;
            const float length = trail.length();
            // 0 leaves the shape round and 1 narrows it fully. With radius 10 and a trail of 15, k
            // is 0.5, so the tail radius is 6.5, the middle 7.5 and the head 10. extraRadius is
            // added after the narrowing, which keeps an outline equally wide all round.
            const float k = length > 0.0f ? std::min(1.0f, length / (3.0f * radius)) : 0.0f;
            const float radii[3] = {radius * (1.0f - TAIL_NARROWING * k) + extraRadius,
                                    radius * (1.0f - MIDDLE_NARROWING * k) + extraRadius, radius + extraRadius};
            // Turned so that the octagon's first corner points from the head toward the tail.
            const float angle = static_cast<float>(std::atan2(static_cast<double>(trail.y), static_cast<double>(trail.x)) -
                                                   HALF_PI);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // Entry 0 is left for the copy made after the loop.
            PositionTextureColorVert2D* vertex = out + 1;
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector2& o = SpriteBatch::mTeardropOffsets[corner];
                const int part = corner == 0 ? 0 : corner < 3 ? 1 : 2;
                const Vector2& centre = part == 0 ? tail : part == 1 ? middle : head;
                const Vector2 turned(o.x * c - o.y * s, o.x * s + o.y * c);
                putVertex(*vertex++, centre + turned * radii[part], corner, colour);
            }
            // A block of ten is even, so each particle of the strip starts with the same winding
            // order.
            out[0] = out[1];
            out[9] = out[8];
        }

        void _drawIntoVertBufferNoTearDrop(PositionTextureColorVert2D* out, const Vector2& centre, float radius,
                                           const Color& colour)
        {
            for (int corner = 0; corner < 8; ++corner)
                putVertex(out[corner + 1], centre + SpriteBatch::mTeardropOffsets[corner] * radius, corner, colour);
            out[0] = out[1];
            out[9] = out[8];
        }

        int blendChannel(int from, int to, float t)
        {
            // The cast drops the fraction, so going from 10 to 15 at 0.5 gives 12. The difference
            // is signed, which lets a channel fall as well as rise.
            return from + static_cast<int>(t * static_cast<float>(to - from));
        }

        Color blend(const Color& from, const Color& to, float t)
        {
            return Color(blendChannel(from.r, to.r, t), blendChannel(from.g, to.g, t), blendChannel(from.b, to.b, t),
                         blendChannel(from.a, to.a, t));
        }

        float unitClamp(float value) { return std::min(1.0f, std::max(0.0f, value)); }
    }

    void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert2D* vertices, unsigned& count, int trailIndex,
                                              float extraRadius) const
    {
        // mHighestIndex is 0 for a pool without slots too, hence the second test before slot 0 is
        // read.
        for (int i = 0; i <= mHighestIndex && !mParticles.empty(); ++i)
        {
            const FluidParticle& p = at(i);
            if (!isDrawn(p))
                continue;
            const Color colour = extraRadius > 0.0f
                                     ? PondleConstants::FluidDescriptions[p.mFluidType].mOutlineColor
                                     : p.getColor();
            // Half the scale is the radius. The middle comes from half the trail index, rounded
            // down: 7 uses entries 3 and 7.
            _drawIntoVertBuffer(vertices + count, p.mPosition, p.mTrail[trailIndex / 2], p.mTrail[trailIndex],
                                p.scale().x * 0.5f, extraRadius, colour);
            count += VERTICES_PER_PARTICLE;
        }
    }

    void FluidParticleSet::drawIntoVertBufferNoTearDrop(PositionTextureColorVert2D* vertices, unsigned& count,
                                                        const Color& lowColor, const Color& highColor,
                                                        float densityMin, float densityMax, float extraRadius) const
    {
        const float range = densityMax - densityMin;
        for (int i = 0; i <= mHighestIndex && !mParticles.empty(); ++i)
        {
            const FluidParticle& p = at(i);
            if (!isDrawn(p))
                continue;
            // A density range of 0 would divide by 0 and a reversed one would flip the blend, so
            // both give lowColor.
            Color colour = blend(lowColor, highColor, range > 0.0f ? unitClamp((p.mDensity - densityMin) / range) : 0.0f);
            float factor = 1.0f;
            // The cast gives null both for a particle without a pool and for a pool that is not a
            // Cloud; such particles keep their density colour.
            if (extraRadius != 0.0f)
                factor = p.mBounceScale;
            else if (const Cloud* cloud = dynamic_cast<const Cloud*>(p.mPool); cloud && !cloud->mParticles.empty())
            {
                const float fullness = cloud->percentageFull();
                if (fullness >= CLOUD_DEEPENING_START)
                    colour = blend(colour, PondleConstants::FluidDescriptions[PondleConstants::FT_Cloud].mDeepColor,
                                   unitClamp((fullness - CLOUD_DEEPENING_START) * CLOUD_DEEPENING_RATE));
            }
            // The bounce scales the particle but not extraRadius, so an outline keeps its width.
            _drawIntoVertBufferNoTearDrop(vertices + count, p.mPosition, factor * p.scale().x * 0.5f + extraRadius,
                                          colour);
            count += VERTICES_PER_PARTICLE;
        }
    }
}
