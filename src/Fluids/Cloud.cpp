/*
 * Groups cloud particles with the water drops they hold, and works out rain, the magnet's pull and
 * the bounce for that group. Particles are added first, since their number sets how many drops
 * fit; each added particle or drop gets a pointer back to this pool. Rain marks drops as taken
 * instead of removing them, so the lists change only by adding or by a reset. The bounce keeps its
 * clock and scale in the particles themselves, and the pool only advances them.
 */
#include <Pondle/Fluids/Cloud.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Math/VectorTools.h>
#include <Pondle/Fluids/FluidParticle.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const char* const BOUNCE_CURVE = "/Pondle/Curves/zero_to_one_with_bounce.xml";
        // A bounce squashes a particle by up to this much of its size and lasts until BOUNCE_END seconds.
        constexpr float BOUNCE_DEPTH = 0.18f;
        constexpr float BOUNCE_START = 0.1f;
        constexpr float BOUNCE_END = 2.0f;
        // Scales seconds to the curve's 0 to 1 range: BOUNCE_END 2.0 * 0.5 = 1.0, so a bounce ends
        // just as the curve does.
        constexpr float BOUNCE_TIME_SCALE = 0.5f;
        // The magnet's spring: rest length a fraction of the distance, so the pull grows with it.
        constexpr float MAGNET_REST_FRACTION = 0.9f;
        constexpr float MAGNET_STIFFNESS = 30.0f;
        constexpr float MAGNET_DAMPING = 1.0f;

        // What rain may still take of a cloud's held drops.
        bool isTakeable(const FluidParticle* p) { return p->mAlive && !p->mRained; }

        void growBounds(Kelvane::AABB& bounds, const FluidParticle& p)
        {
            // The scale is the full width and height, so a particle at x = 5 with width 2 covers 4
            // to 6.
            const Vector2 half = p.scale() * 0.5f;
            bounds.expandToInclude(p.mPosition - half);
            bounds.expandToInclude(p.mPosition + half);
        }
    }

    Cloud::Cloud()
    {
        Kelvane::CurveManager::getManager()->getCurve(&mBounceCurve, BOUNCE_CURVE,
                                                      Kelvane::SharedPtr<Kelvane::Callback>());
    }

    Cloud::~Cloud() = default;
    Cloud::Cloud(const Cloud& other) = default;
    Cloud& Cloud::operator=(const Cloud& other) = default;

    void Cloud::reset()
    {
        mParticles.clear();
        mVudad.clear();
        mActive = mHasVudad = mBurning = false;
        mBounds.clear();
    }

    void Cloud::addCloudParticle(FluidParticle* p)
    {
        mParticles.push_back(p);
        p->mPool = this;
        // The first particle starts the box afresh, so no earlier extent is mixed in.
        if (mParticles.size() == 1)
            mBounds.clear();
        growBounds(mBounds, *p);
        mBounds.valid = 1;
    }

    void Cloud::addVudadToCloud(FluidParticle* p)
    {
        // A pool without cloud particles counts as full (0 >= 0), so drops offered before any
        // particle are turned away.
        if (!p || isFull())
            return;
        mVudad.push_back(p);
        mHasVudad = true;
        p->mPool = this;
    }

    bool Cloud::canRain() const
    {
        return mHasVudad && std::any_of(mVudad.begin(), mVudad.end(), isTakeable);
    }

    FluidParticle* Cloud::consumeLowestVudadParticle()
    {
        FluidParticle* lowest = nullptr;
        int takeable = 0;
        for (FluidParticle* p : mVudad)
        {
            if (!isTakeable(p))
                continue;
            ++takeable;
            if (!lowest || p->mPosition.y < lowest->mPosition.y)
                lowest = p;
        }
        // With one takeable drop, this call takes the last; with none, there was nothing left.
        // Either way the flag drops now, and canRain can answer without a search.
        if (takeable <= 1)
            mHasVudad = false;
        // The drop stays in the list and still counts towards isFull; the mark only stops it being
        // chosen again.
        if (lowest)
            lowest->mRained = true;
        return lowest;
    }

    void Cloud::magnetFluidsToPosition(Vector2 point, float radius)
    {
        const float radiusSquared = radius * radius;
        for (FluidParticle* p : mVudad)
        {
            if (!p->mAlive)
                continue;
            // Squared distances are compared first, so the square root is taken only for drops in
            // range.
            const float d2 = (p->mPosition - point).lengthSquared();
            if (d2 > radiusSquared)
                continue;
            const float d = std::sqrt(d2);
            // At distance 2 the rest length is 1.8, leaving a stretch of 0.2. The force adds to
            // whatever acceleration the drop already has.
            p->mAcceleration += Kelvane::VectorTools::calculateSpringForce(
                p->mPosition, p->mVelocity, point, Vector2(0.0f, 0.0f), MAGNET_REST_FRACTION * d, MAGNET_STIFFNESS,
                MAGNET_DAMPING);
        }
    }

    void Cloud::bounceCloud()
    {
        const float start = mBounceCurve ? mBounceCurve->evaluate(BOUNCE_START * BOUNCE_TIME_SCALE) : 0.0f;
        for (FluidParticle* p : mParticles)
        {
            // Zero means at rest, which is why a bounce starts at BOUNCE_START and not at 0:
            // updateCloudBounce would skip it otherwise.
            if (p->mBounceTime != 0.0f)
                continue;
            p->mBounceTime = BOUNCE_START;
            p->mBounceScale = 1.0f + BOUNCE_DEPTH * (1.0f - start);
        }
    }

    void Cloud::updateCloudBounce(float dt)
    {
        for (FluidParticle* p : mParticles)
        {
            if (p->mBounceTime <= 0.0f)
                continue;
            p->mBounceTime += dt;
            const float t = std::min(1.0f, std::max(0.0f, p->mBounceTime * BOUNCE_TIME_SCALE));
            const float v = mBounceCurve ? mBounceCurve->evaluate(t) : 1.0f;
            // A curve value of 0 gives scale 1.18 and a value of 1 gives 1.0. Without a curve the
            // value is 1, so the particle returns to its plain size at once.
            p->mBounceScale = 1.0f + BOUNCE_DEPTH * (1.0f - v);
            // The clock is cleared after the scale is set, so the particle keeps the scale from
            // the curve's end and may bounce again.
            if (p->mBounceTime >= BOUNCE_END)
                p->mBounceTime = 0.0f;
        }
    }
}
