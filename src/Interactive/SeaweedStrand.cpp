/*
 * Simulates a hanging chain of particles whose speed is the gap between present and previous
 * position. Each update adds forces and damping, moves the particles, pulls the links back towards
 * their length and finally returns particle 0 to the root. handleTouchMoved only shifts previous
 * positions, so a touch shows in the movement of the next update.
 */
#include <Pondle/Interactive/SeaweedStrand.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Graphics/Textures/Texture.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const float CURRENT_PHASE = 0.57595867f;
        const float FINGER_SHARE = 0.06f;
        const float FINGER_MIN_FALLOFF = 0.3f;
    }

    SeaweedStrand::SeaweedStrand(int linkCount, float linkLength, const Vector2& root)
        : mLinkCount(std::max(2, linkCount)), mLinkLength(linkLength), mSwayAmplitude(0.0f), mClock(0.0f),
          mRootPosition(root), mParticles(static_cast<unsigned>(std::max(2, linkCount) + 1)), mDrift(0.0f),
          mDriftRatio(0.0f), mDamping(1.0f), mConstraintIterations(1), mSubsteps(1), mStiffness(1.0f)
    {
        for (int i = 0; i <= mLinkCount; ++i)
        {
            // _particle(i) counts from the root, so takeParticle has to hand out 0, 1, 2 and so on
            // in order here.
            const int index = mParticles.takeParticle();
            Kelvane::Particle& p = mParticles.mParticles[static_cast<size_t>(index)];
            p.mPosition = p.mPreviousPosition = root - Vector2(0.0f, linkLength * static_cast<float>(i));
            p.mInverseMass = 1.0f;
        }
    }

    SeaweedStrand::~SeaweedStrand() = default;

    Kelvane::Particle& SeaweedStrand::_particle(int i)
    {
        return mParticles.mParticles[static_cast<size_t>(i)];
    }

    const Vector2& SeaweedStrand::position(int i) const
    {
        return mParticles.mParticles[static_cast<size_t>(i)].mPosition;
    }

    void SeaweedStrand::update(float dt)
    {
        mClock += dt;
        for (int step = 0; step < mSubsteps; ++step)
        {
            _applyForces();
            mParticles.updateParticles(dt);
            for (int pass = 0; pass < mConstraintIterations; ++pass)
                _applyLinks();
        }
        Kelvane::Particle& root = _particle(0);
        // Both positions are reset, or the root would carry speed into the next update.
        root.mPosition = root.mPreviousPosition = mRootPosition;
    }

    void SeaweedStrand::_applyForces()
    {
        const Vector2 drift(mDriftRatio * mDrift, mDrift);
        // The product of the sines stays within -1 and 1, so mSwayAmplitude bounds the push. Only
        // particles 1 and 2 get it; the links pass it down.
        const float current = std::sin(mClock) * std::sin((mClock + CURRENT_PHASE) * 3.0f) * mSwayAmplitude;
        for (int i = 0; i <= mLinkCount; ++i)
        {
            Kelvane::Particle& p = _particle(i);
            p.mAcceleration += drift;
            if (i == 1 || i == 2)
                p.mAcceleration.x += current;
            // Scales the speed: an mDamping of 1 keeps it, 0.9 takes away a tenth per substep.
            p.mPreviousPosition = p.mPosition + (p.mPreviousPosition - p.mPosition) * mDamping;
        }
    }

    void SeaweedStrand::_applyLinks()
    {
        for (int i = 0; i < mLinkCount; ++i)
        {
            Kelvane::Particle& a = _particle(i);
            Kelvane::Particle& b = _particle(i + 1);
            Vector2 d = b.mPosition - a.mPosition;
            const float length = d.length();
            if (length > 1e-8f)
                d /= length;
            // With a length of 1.2, a link length of 1 and a stiffness of 1, each end moves 0.1
            // towards the other; a shorter link gives a negative value and pushes them apart.
            const Vector2 correction = d * ((length - mLinkLength) * mStiffness * 0.5f);
            // The root holds: the first link's whole correction moves the particle below it.
            if (i == 0)
            {
                b.mPosition -= correction * 2.0f;
                continue;
            }
            a.mPosition += correction;
            b.mPosition -= correction;
        }
    }

    void SeaweedStrand::handleTouchMoved(const Vector2& pos, const Vector2& prevPos)
    {
        const Vector2 motion = pos - prevPos;
        const float radius = 2.0f * mLinkLength;
        for (int i = 1; i <= mLinkCount; ++i)
        {
            Kelvane::Particle& p = _particle(i);
            const float distance = (p.mPosition - pos).length();
            if (distance > radius)
                continue;
            // At half the radius the falloff is 0.5, so the particle gains 3% of the finger's
            // motion; at the edge the minimum of 0.3 still gives 1.8%.
            const float falloff = std::min(1.0f, std::max(FINGER_MIN_FALLOFF, 1.0f - distance / radius));
            p.mPreviousPosition -= motion * (falloff * FINGER_SHARE);
        }
    }
}
